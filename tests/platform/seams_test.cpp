// The seam registry, its never-blocking defaults and the scripted fakes.
#include "platform/FakeSeams.h"
#include "platform/Seams.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Every test starts and ends on the default seams. TearDown also puts the program's own app title
// back, so a test that sets another title does not carry it into later tests.
class SeamsTest : public ::testing::Test {
protected:
    void SetUp() override { resetSeams(); }
    void TearDown() override {
        resetSeams();
        setAppTitle("Skellmar");
    }
};

// The default box never waits for a user. It answers with the button at the default position:
// vbYesNoCancel with vbDefaultButton3 gives vbCancel. A default past the last button, as in the
// final row, falls back to the first button.
TEST_F(SeamsTest, DefaultMessageBoxAnswersTheDefaultButton) {
    const struct { int buttons; int def; int answer; } cases[] = {
        {vbOKOnly, vbDefaultButton1, vbOK},      {vbOKOnly, vbDefaultButton2, vbOK},
        {vbOKCancel, vbDefaultButton2, vbCancel}, {vbYesNo, vbDefaultButton1, vbYes},
        {vbYesNo, vbDefaultButton2, vbNo},        {vbYesNoCancel, vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore, vbDefaultButton2, vbRetry}, {vbRetryCancel, vbDefaultButton1, vbRetry},
        {vbYesNo, vbDefaultButton3, vbYes},       // no third button: the first
    };
    for (const auto& c : cases) {
        MessageBoxRequest r;
        r.text = "Question";
        r.buttons = c.buttons;
        r.defaultButton = c.def;
        // The streamed pair names the failing row, because every row otherwise reports alike.
        EXPECT_EQ(MsgBox(r), c.answer) << c.buttons << "/" << c.def;
    }
}

// Each default must return at once without input. Dialogs answer nullopt as if cancelled, help and
// beep just return, and print throws instead of waiting.
TEST_F(SeamsTest, DefaultsNeverBlock) {
    EXPECT_EQ(seams().inputBox->ask({"p", "t", "d"}), std::nullopt);
    EXPECT_EQ(seams().fileDialog->open({}), std::nullopt);
    EXPECT_EQ(seams().fileDialog->save({}), std::nullopt);
    EXPECT_EQ(seams().folderPicker->pick("t", "/"), std::nullopt);
    seams().help->showContext("SkellmarHelp.hlp", 10300);
    seams().beep->beep(800, 10);
    try {
        seams().printer->print({});
        // Reached only if print returned instead of throwing.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No printer is installed");
    }
    // next stays in [0, 1), and seeding with the same value repeats the draw, so a seeded run can
    // be replayed.
    const double r = seams().random->next();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
    seams().random->seed(7);
    const double a = seams().random->next();
    seams().random->seed(7);
    EXPECT_EQ(seams().random->next(), a);
    // The real clock is checked only loosely: a plausible year, and a timer count that lies within
    // one day's worth of seconds.
    const DateTime now = Now();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(seams().clock->timerSeconds(), 0.0);
    EXPECT_LT(seams().clock->timerSeconds(), 86401.0);
}

// Clearing a seam, by assignment or by reset, does not leave it null. Reading it back gives a
// default object again, so callers never meet a null seam.
TEST_F(SeamsTest, ClearedMembersFallBackToDefaults) {
    seams().messageBox = nullptr;
    seams().clock.reset();
    EXPECT_NE(seams().messageBox, nullptr);
    EXPECT_NE(seams().clock, nullptr);
}

// Pins the flag constants so that their sum gives one combined number, the form MsgBox takes apart
// in the test below.
static_assert(vbYesNo + vbQuestion + vbDefaultButton2 == 292);
static_assert((vbOKCancel | vbCritical) == 17);

// MsgBox splits one combined number into buttons, icon, default button and help flag. Without a
// title it uses the app title, and an explicit third argument replaces that title.
TEST_F(SeamsTest, MsgBoxSplitsTheClassicNumberAndUsesTheAppTitle) {
    ScopedFakeSeams fakes;
    setAppTitle("Velkorn");
    fakes.box.answers.push_back(vbNo);
    // The fake answers from its script in order. The second call, with the script used up, still
    // gets vbOK for an OK-only box.
    EXPECT_EQ(MsgBox("Overwrite?", vbYesNo + vbQuestion + vbDefaultButton2 + vbMsgBoxHelpButton), vbNo);
    EXPECT_EQ(MsgBox("Done", vbOKOnly + vbInformation, "Printing File..."), vbOK);
    ASSERT_EQ(fakes.box.asked.size(), 2u);
    const auto& q = fakes.box.asked[0];
    EXPECT_EQ(q.title, "Velkorn");
    EXPECT_EQ(q.text, "Overwrite?");
    EXPECT_EQ(q.buttons, vbYesNo);
    EXPECT_EQ(q.icon, vbQuestion);
    EXPECT_EQ(q.defaultButton, vbDefaultButton2);
    EXPECT_TRUE(q.helpButton);
    EXPECT_EQ(fakes.box.asked[1].title, "Printing File...");
    EXPECT_EQ(fakes.box.asked[1].icon, vbInformation);
    EXPECT_FALSE(fakes.box.asked[1].helpButton);
    setAppTitle("Skellmar");
    EXPECT_EQ(appTitle(), "Skellmar");
}

// The fakes answer from scripts and record each request. A call that finds its script empty
// answers nullopt, as the second ask and the save show, yet its request is still recorded.
TEST_F(SeamsTest, ScopedFakesScriptAndRecord) {
    {
        ScopedFakeSeams fakes;
        fakes.input.answers.push_back("typed");
        EXPECT_EQ(seams().inputBox->ask({"Prompt", "Title", "def"}), "typed");
        EXPECT_EQ(seams().inputBox->ask({"Again", "Title", ""}), std::nullopt);
        EXPECT_EQ(fakes.input.asked.at(1).prompt, "Again");

        fakes.files.openAnswers.push_back("/data/a.fwd");
        FileDialogRequest req;
        req.filter = "FWD|*.fwd";
        EXPECT_EQ(seams().fileDialog->open(req), "/data/a.fwd");
        EXPECT_EQ(seams().fileDialog->save(req), std::nullopt);
        EXPECT_EQ(fakes.files.openAsked.at(0).filter, "FWD|*.fwd");
        EXPECT_EQ(fakes.files.saveAsked.size(), 1u);

        fakes.folders.answers.push_back("/out");
        EXPECT_EQ(seams().folderPicker->pick("Pick", "/start"), "/out");
        EXPECT_EQ(fakes.folders.asked.at(0).startFolder, "/start");

        seams().help->showContext("h.hlp", 10042);
        seams().help->showContents("h.hlp");
        EXPECT_EQ(fakes.help.contexts.at(0), (std::pair<std::string, int>{"h.hlp", 10042}));
        EXPECT_EQ(fakes.help.contents.at(0), "h.hlp");

        PrintJob job;
        job.pages = {{"line"}};
        seams().printer->print(job);
        EXPECT_EQ(fakes.printer.jobs.at(0).pages.at(0).at(0), "line");
        // Once failWith is set, print throws and the job is not recorded, so jobs stays at one.
        fakes.printer.failWith = "Printer out of paper";
        EXPECT_THROW(seams().printer->print(job), std::runtime_error);
        EXPECT_EQ(fakes.printer.jobs.size(), 1u);

        fakes.clock.current = DateTime{2008, 1, 15, 9, 30, 0};
        EXPECT_EQ(Now(), (DateTime{2008, 1, 15, 9, 30, 0}));
        // The fake timer returns its current value and then advances by timerStep: first 100, then
        // 100.5.
        fakes.clock.timer = 100;
        fakes.clock.timerStep = 0.5;
        EXPECT_EQ(seams().clock->timerSeconds(), 100.0);
        EXPECT_EQ(seams().clock->timerSeconds(), 100.5);

        // The sequence wraps: the third call returns the first value again.
        fakes.random.sequence = {0.25, 0.75};
        EXPECT_EQ(seams().random->next(), 0.25);
        EXPECT_EQ(seams().random->next(), 0.75);
        EXPECT_EQ(seams().random->next(), 0.25);

        fakes.process.result = {true, 3, "", false, ""};
        std::vector<std::string> seen;
        // onRun runs on every call. After runAndWait, seen holds {"/data/a.fwd,3"}; startDetached
        // then overwrites it with its empty argument list. So the empty check at the end shows the
        // detached call reached onRun too.
        fakes.process.onRun = [&](const std::string& p, const std::vector<std::string>& a) { seen = a; };
        EXPECT_EQ(seams().process->runAndWait("Velkorn", {"/data/a.fwd,3"}).exitCode, 3);
        EXPECT_TRUE(seams().process->startDetached("Velkorn", {}));
        ASSERT_EQ(fakes.process.calls.size(), 2u);
        EXPECT_EQ(fakes.process.calls[0].program, "Velkorn");
        EXPECT_EQ(fakes.process.calls[0].args, std::vector<std::string>{"/data/a.fwd,3"});
        EXPECT_TRUE(fakes.process.calls[1].detached);
        EXPECT_EQ(seen, std::vector<std::string>{});

        seams().beep->beep(440, 100);
        EXPECT_EQ(fakes.beep.beeps.size(), 1u);
    }
    // Scope left: defaults again.
    EXPECT_EQ(dynamic_cast<FakeMessageBox*>(seams().messageBox.get()), nullptr);
    // Like the message box above, the clock is a default object again once the fakes' scope has
    // ended.
    EXPECT_EQ(dynamic_cast<FakeClock*>(seams().clock.get()), nullptr);
}

// Each process test gets a fresh temporary folder. dir can be initialised from tmp because members
// initialise in declaration order and tmp comes first.
class ProcessTest : public SeamsTest {
protected:
    skmtest::TempDir tmp;
    fs::path dir = tmp.path();
};

TEST_F(ProcessTest, RunsProgramsWithArgumentsPassedVerbatim) {
    // The name holds shell syntax: it must arrive as one argument and run nothing.
    const std::string odd = (dir / "a b; touch injected $(x) *").string();
    const ProcessResult r = seams().process->runAndWait("touch", {odd});
    EXPECT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(fs::exists(odd));
    // injected is looked for in the working directory, where a shell splitting the argument at ';'
    // would have created it.
    EXPECT_FALSE(fs::exists("injected"));
    // Exit codes come back unchanged: false gives 1, and sh with exit 7 gives 7.
    EXPECT_EQ(seams().process->runAndWait("false", {}).exitCode, 1);
    EXPECT_EQ(seams().process->runAndWait("sh", {"-c", "exit 7"}).exitCode, 7);
}

TEST_F(ProcessTest, StandardErrorComesBackAndTheTimeLimitEndsAProgram) {
    const ProcessResult failed = seams().process->runAndWait("sh", {"-c", "echo 'cannot read x' >&2; exit 2"},
                                                             std::chrono::seconds(10));
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_FALSE(failed.timedOut);
    // errorOutput holds exactly what the program wrote to standard error, trailing newline
    // included.
    EXPECT_EQ(failed.errorOutput, "cannot read x\n");

    const auto t0 = std::chrono::steady_clock::now();
    const ProcessResult hung = seams().process->runAndWait("sleep", {"30"}, std::chrono::milliseconds(300));
    // The 300 ms limit must end a 30 s sleep well within 5 s. A run that timed out still counts as
    // started and reports a nonzero exit code.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(hung.started);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_NE(hung.exitCode, 0);

    // A program that closes its standard error but runs on is still ended at the limit.
    const ProcessResult quiet =
        seams().process->runAndWait("sh", {"-c", "exec 2>&-; sleep 30"}, std::chrono::milliseconds(300));
    EXPECT_TRUE(quiet.timedOut);

    // What the program started ends with it: a child left running would hold the output
    // open, and whoever reads it waiting, until it ended by itself.
    const fs::path childPid = dir / "child.pid";
    // The path after the script becomes $0 for sh, so the script writes the background sleep's pid
    // there. wait keeps sh alive until the limit ends it.
    const ProcessResult parent = seams().process->runAndWait(
        "sh", {"-c", "sleep 30 & echo $! > \"$0\"; wait", childPid.string()}, std::chrono::milliseconds(300));
    EXPECT_TRUE(parent.timedOut);
    std::ifstream pidFile(childPid);
    long child = 0;
    ASSERT_TRUE(pidFile >> child);
    // Gone, or a zombie waiting for the system to reap it.
    const auto running = [&] {
        // The stat line begins with the pid, the name in parentheses and then the state letter. A
        // file that cannot be read fails the extraction and counts as not running.
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string pidText, name, state;
        return stat >> pidText >> name >> state && state != "Z";
    };
    // Polls up to 200 times at 10 ms, about two seconds, because the child may take a moment to
    // end after its parent.
    for (int i = 0; i < 200 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(running()) << "the child " << child << " of the stopped program runs on";
}

TEST_F(ProcessTest, MissingProgramIsNotStarted) {
    // A missing program gives started false and an error text carrying the system's message.
    // startDetached reports the same failure as false.
    const ProcessResult r = seams().process->runAndWait((dir / "no-such-program").string(), {});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;
    EXPECT_FALSE(seams().process->startDetached((dir / "no-such-program").string(), {}));
}

TEST_F(ProcessTest, StartDetachedReturnsAtOnce) {
    const fs::path marker = dir / "detached";
    ASSERT_TRUE(seams().process->startDetached("touch", {marker.string()}));
    // startDetached returns without waiting, so the marker is polled for up to 500 times 10 ms,
    // five seconds.
    for (int i = 0; i < 500 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(marker));
}

}  // namespace
