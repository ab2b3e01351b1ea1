// The conversion of a trial file the operator chose, made aside: a refused file leaves the
// folder of the trial's files as it was (an earlier trial's copy and converted file of the
// same names included), a taken one replaces them, what a Browse left aside goes at the next,
// only regular files are removed or replaced, the chosen file is never touched, and the
// converter's lines name the chosen file.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

using namespace calibdata;

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

void writeConversionFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Every regular file of a folder with its bytes (none when the folder is missing); any other
// entry as "<not a file>".
Files filesIn(const fs::path& folder) {
    Files files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files[it->path().filename().string()] =
            fs::is_regular_file(fs::symlink_status(it->path())) ? plat::readFileBytes(it->path()) : "<not a file>";
    return files;
}

std::string converterInput(const std::vector<std::string>& args) {
    return args.at(0).substr(0, args.at(0).rfind(','));
}

class TrialFileConversionTest : public testing::Test {
protected:
    skmtest::TempDir data;
    skmtest::TempDir bin;
    skmtest::TempDir fwd;
    plat::ScopedFakeSeams seams;
    std::unique_ptr<CalibState> state = std::make_unique<CalibState>();
    fs::path interim;

    void SetUp() override {
        state->ProgramFolder = data.path();
        state->InterimBaseName = "InterimCal20240315";
        state->CurrentProcStep = StepCode::SensorRefFWDData;
        state->ConverterFileTypeCode = 1;
        interim = data.path() / "InterimCal20240315";
        fs::create_directories(interim);
        lifecycle::SetExecutableFolder(bin.path());
        seams.process.onRun = [](const std::string&, const std::vector<std::string>& args) {
            writeConversionFile(OutputFileNameFor(converterInput(args)), "[Deflection Data]\r\n");
        };
    }
    void TearDown() override { lifecycle::SetExecutableFolder({}); }

    void resetInterim(const Files& files) {
        fs::remove_all(interim);
        fs::create_directories(interim);
        for (const auto& [name, bytes] : files) writeConversionFile(interim / name, bytes);
    }
};

const Files kEarlier{{"T1.F25", "trial 1's drops"}, {"T1cvt.DDX", "trial 1's conversion"}, {"InterimCal.DDX", "kept"}};

// Refused after each outcome: the folder is as before; taken: the trial's files are the
// chosen file's copy and its conversion, under the trial's names, and nothing is left aside.
TEST_F(TrialFileConversionTest, ARefusedFileLeavesTheTrialsFilesAndATakenOneReplacesThem) {
    struct Case {
        const char* name;
        Files before;            // the interim folder before the Browse
        bool fromInterim;        // the file is chosen from the interim folder itself
        std::vector<int> answers;
        bool converterFails;     // it fails after writing half its output
        ConversionOutcome outcome;
        Files taken;             // the interim folder after the trial is taken
    };
    const Case cases[] = {
        {"a new file", {}, false, {}, false, ConversionOutcome::Converted,
         {{"T1.F25", "the chosen drops"}, {"T1cvt.DDX", "[Deflection Data]\r\n"}}},
        {"a converter that fails half way", {}, false, {}, true, ConversionOutcome::Failed, {}},
        {"an earlier trial's copy and output replaced", kEarlier, false, {plat::vbYes}, false,
         ConversionOutcome::Converted,
         {{"T1.F25", "the chosen drops"}, {"T1cvt.DDX", "[Deflection Data]\r\n"}, {"InterimCal.DDX", "kept"}}},
        {"an earlier output in another spelling", {{"T1cvt.ddx", "trial 1's conversion"}}, false, {plat::vbYes},
         false, ConversionOutcome::Converted, {{"T1.F25", "the chosen drops"}, {"T1cvt.ddx", "[Deflection Data]\r\n"}}},
        {"an earlier trial's files and a converter that fails", kEarlier, false, {plat::vbYes}, true,
         ConversionOutcome::Failed, {}},
        {"the replace question declined", kEarlier, false, {plat::vbNo}, false, ConversionOutcome::Declined, {}},
        {"a file chosen from the interim folder", {{"T1.F25", "the chosen drops"}}, true, {}, false,
         ConversionOutcome::Converted, {{"T1.F25", "the chosen drops"}, {"T1cvt.DDX", "[Deflection Data]\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool take : {false, true}) {
            if (take && c.outcome != ConversionOutcome::Converted) continue;
            resetInterim(c.before);
            const fs::path chosen = c.fromInterim ? interim / "T1.F25" : fwd.path() / "T1.F25";
            if (!c.fromInterim) writeConversionFile(chosen, "the chosen drops");
            const Files fwdBefore = filesIn(fwd.path());
            const Files before = filesIn(interim);
            seams.box.answers.assign(c.answers.begin(), c.answers.end());
            seams.process.calls.clear();
            seams.process.result = {true, c.converterFails ? 1 : 0, "", false, c.converterFails ? "line 3: cut\n" : ""};

            TrialFileConversion conversion(*state, chosen.string());
            ASSERT_EQ(conversion.result().outcome, c.outcome) << conversion.result().reason;
            // Nothing of the trial's files changed while the file was converted and read.
            EXPECT_EQ(filesIn(interim).size(), before.size() + (c.outcome == ConversionOutcome::Declined ? 0 : 2));
            for (const auto& [name, bytes] : before) EXPECT_EQ(filesIn(interim).at(name), bytes) << name;
            if (c.outcome == ConversionOutcome::Declined) {
                EXPECT_TRUE(seams.process.calls.empty());
                EXPECT_EQ(conversion.path(), (interim / "T1cvt.DDX").string());
            }
            if (take) {
                EXPECT_EQ(TakeTrialFiles(conversion.Keep()), "");
                EXPECT_EQ(filesIn(interim), c.taken);
            } else {
                EXPECT_EQ(conversion.Discard(), "");
                EXPECT_EQ(filesIn(interim), before);
            }
            EXPECT_EQ(filesIn(fwd.path()), fwdBefore);
        }
    }
}

// Taking a trial's files replaces the converted file before the copy: the conversion is what
// a later reading takes, so a take stopped between its renames (the program killed) leaves
// the new file's conversion with the earlier copy, never the new copy beside the earlier
// trial's conversion. Looked at before each file call of the take, as a kill there leaves it.
TEST_F(TrialFileConversionTest, TakingReplacesTheConvertedFileBeforeTheCopy) {
    struct Seen : TrialFileCallHook {
        fs::path folder;
        std::vector<std::string> calls;
        std::vector<Files> states;
        void before(std::string_view call, const fs::path& path) override {
            calls.push_back(std::string(call) + " " + path.filename().string());
            states.push_back(filesIn(folder));
        }
    };
    resetInterim(kEarlier);
    const fs::path chosen = fwd.path() / "T1.F25";
    writeConversionFile(chosen, "the chosen drops");
    seams.box.answers.assign({plat::vbYes});
    TrialFileConversion conversion(*state, chosen.string());
    ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Converted) << conversion.result().reason;
    const AsideTrialFiles aside = conversion.Keep();

    Seen seen;
    seen.folder = interim;
    SetTrialFileCallHook(&seen);
    const std::string problems = TakeTrialFiles(aside);
    SetTrialFileCallHook(nullptr);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"rename " + aside.converted.filename().string(),
                                                    "rename " + aside.copy.filename().string()}));
    seen.states.push_back(filesIn(interim));  // the take done
    for (std::size_t k = 0; k < seen.states.size(); ++k) {
        SCOPED_TRACE("before file call " + std::to_string(k + 1));
        const Files& at = seen.states[k];
        const bool newCopy = at.at("T1.F25") == "the chosen drops";
        const bool newConversion = at.at("T1cvt.DDX") == "[Deflection Data]\r\n";
        EXPECT_TRUE(newConversion || !newCopy) << "the new copy beside the earlier trial's conversion";
    }
    EXPECT_EQ(filesIn(interim), (Files{{"T1.F25", "the chosen drops"}, {"T1cvt.DDX", "[Deflection Data]\r\n"},
                                       {"InterimCal.DDX", "kept"}}));
}

// The field relative calibrations convert where the file lies: the aside files lie beside it,
// a refusal leaves the folder as it was, and a taken file adds (or replaces) the converted one.
TEST_F(TrialFileConversionTest, AFileConvertedWhereItLiesKeepsItsFolder) {
    state->CurrentProcStep = StepCode::MonthlyTrialResults;
    writeConversionFile(fwd.path() / "M1.F25", "the chosen drops");
    writeConversionFile(fwd.path() / "other.F25", "another file");
    const Files before = filesIn(fwd.path());
    {
        TrialFileConversion conversion(*state, (fwd.path() / "M1.F25").string());
        ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Converted);
        EXPECT_EQ(filesIn(fwd.path()).size(), 4u);
        EXPECT_EQ(conversion.Discard(), "");
        EXPECT_EQ(filesIn(fwd.path()), before);
    }
    {
        // Not kept: the end of the conversion discards too.
        TrialFileConversion conversion(*state, (fwd.path() / "M1.F25").string());
        ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Converted);
    }
    EXPECT_EQ(filesIn(fwd.path()), before);
    TrialFileConversion conversion(*state, (fwd.path() / "M1.F25").string());
    EXPECT_EQ(TakeTrialFiles(conversion.Keep()), "");
    Files taken = before;
    taken["M1cvt.DDX"] = "[Deflection Data]\r\n";
    EXPECT_EQ(filesIn(fwd.path()), taken);
    EXPECT_EQ(filesIn(interim), Files{});
}

// The converter names its input, the aside copy: the message names the chosen file instead,
// also when the chosen file has the earlier trial's name.
TEST_F(TrialFileConversionTest, TheConvertersLineNamesTheChosenFile) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier trial's files" : "into an empty folder");
        resetInterim(earlier ? kEarlier : Files{});
        seams.box.answers.assign({plat::vbYes});
        const fs::path chosen = fwd.path() / "T1.F25";
        writeConversionFile(chosen, "the chosen drops");
        std::string input;
        seams.process.onRun = [&](const std::string&, const std::vector<std::string>& args) {
            input = converterInput(args);
            seams.process.result = {true, 1, "", false, "Velkorn: " + input + ": line 24: cut\n"};
        };
        TrialFileConversion conversion(*state, chosen.string());
        ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Failed);
        EXPECT_NE(input, chosen.string());
        EXPECT_EQ(conversion.result().reason, "Velkorn: " + chosen.string() + ": line 24: cut");
        EXPECT_EQ(conversion.result().errorLine, conversion.result().reason);
        // A reading's refusal that names the aside conversion names the chosen file too.
        EXPECT_EQ(conversion.NamingChosen("PDDX file \"" + OutputFileNameFor(input) + "\": no drops"),
                  "PDDX file \"" + chosen.string() + "\": no drops");
    }
}

// The converter records its input's path: the conversion taken names the trial's copy, as
// one made under the trial's name would, in whatever folder the trial's files lie.
TEST_F(TrialFileConversionTest, TheConversionNamesTheTrialsFileNotTheAsideCopy) {
    seams.process.onRun = [](const std::string&, const std::vector<std::string>& args) {
        const std::string input = converterInput(args);
        writeConversionFile(OutputFileNameFor(input), "[Operator Information]\r\nFileName = " +
                                                          PathWithoutExtension(input) + ".DDX\r\n");
    };
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "converted where it lies" : "in the interim folder");
        state->CurrentProcStep = field ? StepCode::MonthlyTrialResults : StepCode::SensorRefFWDData;
        resetInterim({});
        const fs::path chosen = fwd.path() / "T1.F25";
        writeConversionFile(chosen, "the chosen drops");
        const fs::path folder = field ? fwd.path() : interim;
        TrialFileConversion conversion(*state, chosen.string());
        ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Converted) << conversion.result().reason;
        EXPECT_EQ(TakeTrialFiles(conversion.Keep()), "");
        EXPECT_EQ(plat::readFileBytes(folder / "T1cvt.DDX"),
                  "[Operator Information]\r\nFileName = " + (folder / "T1").string() + ".DDX\r\n");
        fs::remove(folder / "T1cvt.DDX");
    }
}

// A link or a folder under an aside name is no file of the conversion's: it stays after a
// refusal and after the next Browse's clean-up, and a trial's name held by one is not replaced.
TEST_F(TrialFileConversionTest, OnlyRegularFilesAreRemovedOrReplaced) {
    skmtest::TempDir elsewhere;
    const fs::path outside = elsewhere.path() / "outside.F25";
    enum class Place { AsideCopy, AsideConversion, TrialsCopy, TrialsConversion };
    struct Case {
        const char* name;
        Place place;
        bool link;  // else an empty folder
    };
    const Case cases[] = {
        {"a link under the aside copy's name", Place::AsideCopy, true},
        {"a folder under the aside copy's name", Place::AsideCopy, false},
        {"a link under the aside conversion's name", Place::AsideConversion, true},
        {"a folder under the aside conversion's name", Place::AsideConversion, false},
        {"a link under the trial's copy's name", Place::TrialsCopy, true},
        {"a folder under the trial's converted file's name", Place::TrialsConversion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetInterim({});
        writeConversionFile(outside, "not the calibration's");
        const fs::path chosen = fwd.path() / "T1.F25";
        writeConversionFile(chosen, "the chosen drops");
        auto place = [&](const fs::path& at) {
            std::error_code ec;
            fs::remove(at, ec);
            if (c.link) fs::create_symlink(outside, at);
            else fs::create_directory(at);
        };
        const bool aside = c.place == Place::AsideCopy || c.place == Place::AsideConversion;
        if (c.place == Place::TrialsCopy) place(interim / "T1.F25");
        if (c.place == Place::TrialsConversion) place(interim / "T1cvt.DDX");
        fs::path placed = c.place == Place::TrialsCopy ? interim / "T1.F25" : interim / "T1cvt.DDX";
        // The converter's run puts the entry under the aside name (and writes its output
        // beside it, or in its place).
        seams.process.onRun = [&](const std::string&, const std::vector<std::string>& args) {
            const fs::path input = converterInput(args);
            const fs::path output = OutputFileNameFor(input.string());
            writeConversionFile(output, "[Deflection Data]\r\n");
            if (c.place == Place::AsideCopy) placed = input;
            if (c.place == Place::AsideConversion) placed = output;
            if (aside) place(placed);
        };
        seams.box.answers.assign({plat::vbYes});
        {
            TrialFileConversion conversion(*state, chosen.string());
            if (aside) {
                conversion.Discard();
                RemoveFilesLeftAside(*state);
            } else {
                ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Converted) << conversion.result().reason;
                EXPECT_NE(TakeTrialFiles(conversion.Keep()), "");
            }
        }
        const fs::file_status st = fs::symlink_status(placed);
        EXPECT_EQ(c.link ? fs::is_symlink(st) : fs::is_directory(st), true) << placed;
        EXPECT_EQ(plat::readFileBytes(outside), "not the calibration's");
        EXPECT_EQ(plat::readFileBytes(chosen), "the chosen drops");
        std::error_code ec;
        fs::remove(placed, ec);
    }
}

// A Browse killed on the way leaves files under aside names; the next Browse and the start's
// clean-up remove them, but those of a file still pending and every other file.
TEST_F(TrialFileConversionTest, FilesLeftAsideGoAtTheNextBrowse) {
    resetInterim(kEarlier);
    writeConversionFile(interim / "~Browse7-T1.F25", "left by a killed Browse");
    writeConversionFile(interim / "~Browse7-T1cvt.DDX", "left by a killed Browse");
    writeConversionFile(interim / "~Browse-T1.F25", "not an aside name");
    writeConversionFile(interim / "~Browse8-T2.F25", "pending");
    const AsideTrialFiles pending{interim / "~Browse8-T2.F25", interim / "T2.F25", {}, interim / "T2cvt.DDX"};
    const fs::path chosen = fwd.path() / "T3.F25";
    writeConversionFile(chosen, "the chosen drops");
    {
        TrialFileConversion conversion(*state, chosen.string(), pending);
        ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Converted);
    }
    Files expected = kEarlier;
    expected["~Browse-T1.F25"] = "not an aside name";
    expected["~Browse8-T2.F25"] = "pending";
    EXPECT_EQ(filesIn(interim), expected);
    RemoveFilesLeftAside(*state);
    expected.erase("~Browse8-T2.F25");
    EXPECT_EQ(filesIn(interim), expected);
    for (const char* name : {"~Browse1-a.F25", "~Browse12-", "~Browse3-acvt.DDX"}) EXPECT_TRUE(IsAsideName(name)) << name;
    for (const char* name : {"~Browse-a.F25", "~Browse1a.F25", "~browse1-a.F25", "T1.F25", "~Browse12"})
        EXPECT_FALSE(IsAsideName(name)) << name;
}

}  // namespace
