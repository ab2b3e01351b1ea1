// The start page: the list of interim calibrations, selecting, opening and deleting one,
// starting a new calibration or a review, and reading an updated center configuration.
#include "tests/shell/PageFixture.h"
#include "tests/shell/SavedCalibration.h"
#include "tests/support/RecordingPages.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmAbout.h"
#include "tests/support/TempDir.h"
#include "tests/support/Children.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <fstream>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using skmtest::Log;

namespace {

// Creates any missing parent folders first, so a test can write straight into a calibration's
// folder (as in "InterimCal20050301/InterimCal.DDX"). Binary mode keeps the "\r\n" line ends
// exactly as given, and the temporary stream is closed at the end of the statement, so the bytes
// are on disk before the page reads them.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Builds the smallest interim text the list reads: three keys in two sections with CRLF line ends.
// For example, ("01-Mar-2005", "A", "B") gives "[Operations
// Information]\r\nEndDate=01-Mar-2005\r\n[Device
// Information]\r\nDeviceOwner=A\r\nDeviceSerialNumber=B\r\n". It fills a row, but it is not a
// whole save, so choosing its row shows a message saying why it cannot be continued.
std::string interimText(const std::string& endDate, const std::string& owner, const std::string& serial) {
    return "[Operations Information]\r\nEndDate=" + endDate + "\r\n[Device Information]\r\nDeviceOwner=" + owner +
           "\r\nDeviceSerialNumber=" + serial + "\r\n";
}

// Start-page tests over the state, temp folder (dir), seams, fakes, host and context inherited
// from PageFixture. Each test writes its files first and then calls load(), because the page fills
// its list only when it is built.
class AboutTest : public skmtest::PageFixture {
protected:
    // The page under test. It stays null until load() runs, so no helper may be used before that.
    shell::frmAbout* about = nullptr;
    // A plain second page that is put in front after loading, so a test can tell from
    // host.frontPage() whether an action brought the start page forward.
    shell::Page* other = nullptr;

    // Pointing the program folder at the temp folder means only the files a test writes are
    // listed. The fake clock's day, 2005-03-05, is the day whose free name (InterimCal20050305) a
    // deletion hands out.
    void SetUp() override {
        state->ProgramFolder = dir.path();
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
    }
    // Loads the page (which fills the list) over the files written so far.
    void load() {
        // The page is built only here, after the test's files exist, so its list reflects them.
        about = new shell::frmAbout(ctx);
        // Recorded in the fakes' page set so the fakes can reach the start page.
        fakes.pages.about = about;
        other = new shell::Page(ctx, QStringLiteral("frmOther"), 11370, 7215);
        host.resize(758, 481);
        host.addPage(about);
        host.addPage(other);
        host.show();
        // Bringing the other page forward leaves the start page behind, so any later return of
        // frontPage() == about was caused by the test's action.
        host.bringToFront(other);
        // Clears whatever loading logged, so expectations on fakes.log see only the calls made by
        // the test's own actions.
        fakes.log.clear();
    }
    template <class W>
    W* child(const char* name) { return skmtest::Child<W>(about, name); }
    QTableWidget* grid() { return child<QTableWidget>("grdInterim"); }
    // Returns an empty string for a missing item, so a row the page left blank can be read without
    // a null check.
    std::string cell(int r, int c) {
        const QTableWidgetItem* item = grid()->item(r, c);
        return item ? item->text().toStdString() : std::string();
    }
    // Emits the grid's signal directly for column 0 instead of clicking with the mouse, so the
    // selection handler runs whatever the cell geometry is.
    void clickRow(int r) { emit grid()->cellClicked(r, 0); }
    // isHidden reads the frame's own flag, which stays meaningful while the start page sits behind
    // the other page.
    bool frameShown() { return !child<QGroupBox>("fraInterimCals")->isHidden(); }
    // A real mouse click through QTest, so a disabled button ignores it. Tests rely on this to
    // show that a button stays off.
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
};

// With no files the frame stays hidden and the center configuration can be read. The grid still
// keeps a single empty row rather than none.
TEST_F(AboutTest, NoInterimCalibration) {
    load();
    EXPECT_FALSE(frameShown());
    EXPECT_FALSE(state->InterimOpen);
    EXPECT_TRUE(child<QPushButton>("cmdReadCalCenterA")->isEnabled());
    EXPECT_EQ(child<QPushButton>("cmdReadCalCenterA")->toolTip(), "Used to read in a new center calibration configuration file.");
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(child<QLabel>("Label2_1")->text(), "A program for calibration of Falling Weight Deflectometers");
    EXPECT_TRUE(child<QLabel>("lblVersion")->text().startsWith("Version "));
}

// The header texts are compared with their exact space padding, so any change to the padding fails
// this test.
TEST_F(AboutTest, OneFileFillsOneRowUnderTheHeadings) {
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "State DOT", "8002-12"));
    load();
    EXPECT_TRUE(frameShown());
    EXPECT_TRUE(state->InterimOpen);
    EXPECT_FALSE(child<QPushButton>("cmdReadCalCenterA")->isEnabled());
    EXPECT_EQ(child<QPushButton>("cmdReadCalCenterA")->toolTip(),
              "No interim calibrations must be deleted or completed to enable this button.");
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "InterimCal20050301.DDX");
    EXPECT_EQ(cell(0, 1), "01-Mar-2005");
    EXPECT_EQ(cell(0, 2), "State DOT");
    EXPECT_EQ(cell(0, 3), "8002-12");
    EXPECT_EQ(grid()->horizontalHeaderItem(0)->text(), "Interim File Name         ");
    EXPECT_EQ(grid()->horizontalHeaderItem(1)->text(), "       Date       ");
    EXPECT_EQ(grid()->horizontalHeaderItem(2)->text(), "  FWD Owner  ");
    EXPECT_EQ(grid()->horizontalHeaderItem(3)->text(), "  FWD Serial Number   ");
}

// A save whose name is written in other letter case keeps the center configuration from
// being updated as any other: it is listed, to be chosen, continued or deleted.
TEST_F(AboutTest, ALowerCaseNameIsListedAndChosenAsAnyOther) {
    // A whole save, so choosing its row raises no message.
    write(dir.path() / "interimcal20050301.DDX", skmtest::SavedCalibrationText());
    load();
    EXPECT_TRUE(frameShown());
    EXPECT_FALSE(child<QPushButton>("cmdReadCalCenterA")->isEnabled());
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "interimcal20050301.DDX");
    EXPECT_EQ(cell(0, 2), "State DOT");
    clickRow(0);
    // The streamed text is evaluated only when the expectation fails, that is, when asked is not
    // empty, so indexing [0] is reached only when an element exists.
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
    EXPECT_EQ(about->selectedFile(), "interimcal20050301.DDX");
    EXPECT_TRUE(child<QPushButton>("cmdOpenInterimCal")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdDeleteInterim")->isEnabled());
}

// Only the .DDX file is listed; the .bak beside it never shows up as a second row.
TEST_F(AboutTest, ABackupBesideTheCalibrationIsNotListed) {
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "A", "B"));
    write(dir.path() / "InterimCal20050301.bak", interimText("28-Feb-2005", "A", "B"));
    load();
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "InterimCal20050301.DDX");
}

// Two rows are listed while a third name, not on disk, is the calibration in hand. Choosing a row
// must only select it and leave the in-hand names untouched.
TEST_F(AboutTest, ClickingARowHighlightsItAndRenamesNothing) {
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "A", "1"));
    write(dir.path() / "InterimCal20050302.DDX", interimText("02-Mar-2005", "B", "2"));
    state->InterimFileName = "InterimCal20050305.DDX";  // the calibration in hand
    state->InterimBaseName = "InterimCal20050305";
    load();
    const QColor cyan = plat::basicColor(calibdata::pages::ColourLightCyan);
    // Clicking row 1 and then row 0 checks that the highlight also leaves the row chosen earlier,
    // not just that it lands on the new one.
    for (int clicked : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "row " << clicked << " clicked");
        clickRow(clicked);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(grid()->item(r, c)->background().color() == cyan, r == clicked) << r << "," << c;
    }
    // The last click was row 0, so row 0's file is the selection.
    EXPECT_EQ(about->selectedFile(), "InterimCal20050301.DDX");
    EXPECT_TRUE(child<QPushButton>("cmdOpenInterimCal")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdDeleteInterim")->isEnabled());
    EXPECT_EQ(state->InterimFileName, "InterimCal20050305.DDX");
    EXPECT_EQ(state->InterimBaseName, "InterimCal20050305");
}

// Start-up enables Open and Delete when calibrations are listed; they act on the row chosen,
// so they wait for one rather than do nothing.
TEST_F(AboutTest, OpenAndDeleteWaitForARowToBeChosen) {
    write(dir.path() / "InterimCal20050301.DDX", skmtest::SavedCalibrationText());
    load();
    // Before any row is chosen, enabling the interim buttons still leaves Open and Delete off.
    about->SetInterimButtonsEnabled(true);
    EXPECT_FALSE(child<QPushButton>("cmdOpenInterimCal")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdDeleteInterim")->isEnabled());
    clickRow(0);
    about->SetInterimButtonsEnabled(true);
    EXPECT_TRUE(child<QPushButton>("cmdOpenInterimCal")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdDeleteInterim")->isEnabled());
    // Disabling turns Open off even though a row is chosen.
    about->SetInterimButtonsEnabled(false);
    EXPECT_FALSE(child<QPushButton>("cmdOpenInterimCal")->isEnabled());
}

// Reached with no row chosen however (the handlers called as the program's other pages may),
// Open and Delete ask nothing and change nothing: with no calibration named, a deletion would
// rename the calibration in hand and clear its counters.
TEST_F(AboutTest, OpenAndDeleteWithNoRowChosenDoNothing) {
    // A whole save, so nothing here fails merely because the file cannot be read.
    write(dir.path() / "InterimCal20050301.DDX", skmtest::SavedCalibrationText());
    state->RefTrials = 2;
    load();
    // Two Yes answers are queued, so if either handler did ask, it would go ahead. The
    // expectations below then catch any question or change.
    seams.box.answers = {plat::vbYes, plat::vbYes};
    // The handlers are called directly, which bypasses the disabled buttons that a click would
    // have to get through.
    about->cmdDeleteInterim_Click();
    about->cmdOpenInterimCal_Click();
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_EQ(state->RefTrials, 2);
    EXPECT_EQ(state->InterimFileName, "");
    // The empty log shows that neither handler reached any other page.
    EXPECT_TRUE(fakes.log.empty());
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050301.DDX"));
}

TEST_F(AboutTest, DeleteAskedAndNoChangesNothing) {
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "State DOT", "8002-12"));
    // The calibration's folder, named by the file's base name, which a confirmed delete removes
    // together with the file.
    write(dir.path() / "InterimCal20050301" / "InterimCal.DDX", "copy");
    state->RefTrials = 2;
    load();
    clickRow(0);
    seams.box.asked.clear();  // the file is no save: choosing it said why
    seams.box.answers.push_back(plat::vbNo);
    // Delete asks before it acts; answering No must keep both the file and its folder.
    click("cmdDeleteInterim");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    const plat::MessageBoxRequest& q = seams.box.asked[0];
    EXPECT_EQ(q.text,
              "Are you sure you want to delete the selected interim calibration data?\r\nInterimCal20050301.DDX\r\n"
              "Date: 01-Mar-2005\r\nFWD Owner: State DOT\r\nFWD Serial Number: 8002-12");
    EXPECT_EQ(q.buttons, plat::vbYesNo);
    EXPECT_EQ(q.icon, plat::vbExclamation);
    // The default button is the second one, No, so pressing Enter cancels the delete.
    EXPECT_EQ(q.defaultButton, plat::vbDefaultButton2);
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050301.DDX"));
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050301"));
    EXPECT_EQ(state->RefTrials, 2);
    EXPECT_TRUE(child<QPushButton>("cmdDeleteInterim")->isEnabled());
}

// With the clock on 2005-03-05 and no InterimCal20050305.DDX on disk, the calibration in hand is
// renamed to that day's first name. The lower-case "interimcal20050305.ddx.bak" does not take that
// name.
TEST_F(AboutTest, DeletingTheOnlyCalibrationNamesTheNextFreeFileOfToday) {
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "State DOT", "8002-12"));
    write(dir.path() / "InterimCal20050301" / "InterimCal.DDX", "copy");
    write(dir.path() / "interimcal20050305.ddx.bak", "x");
    state->LoadCellRefTrials = 1;
    state->RefTrials = 2;
    state->RelTrials = 3;
    load();
    clickRow(0);
    seams.box.answers.push_back(plat::vbYes);
    click("cmdDeleteInterim");
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20050301.DDX"));
    // The calibration's folder goes together with its file.
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20050301"));
    EXPECT_FALSE(frameShown());
    EXPECT_FALSE(state->InterimOpen);
    EXPECT_TRUE(child<QPushButton>("cmdReadCalCenterA")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdDeleteInterim")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdOpenInterimCal")->isEnabled());
    EXPECT_EQ(state->InterimFileName, "InterimCal20050305.DDX");
    EXPECT_EQ(state->InterimBaseName, "InterimCal20050305");
    // All three trial counters, 1 + 2 + 3 before the delete, are cleared.
    EXPECT_EQ(state->LoadCellRefTrials + state->RefTrials + state->RelTrials, 0);
}

// Today's first name is already taken on disk, so once the in-hand "-1" file is deleted, the next
// free name is "-1" again.
TEST_F(AboutTest, DeletingTheCalibrationInHandTakesTheNextCounter) {
    write(dir.path() / "InterimCal20050305.DDX", interimText("05-Mar-2005", "A", "1"));
    write(dir.path() / "InterimCal20050305-1.DDX", interimText("05-Mar-2005", "B", "2"));
    state->InterimFileName = "InterimCal20050305-1.DDX";
    state->InterimBaseName = "InterimCal20050305-1";
    state->RefTrials = 3;
    load();
    // '-' (0x2D) sorts before '.' (0x2E), so "InterimCal20050305-1.DDX" is row 0 and
    // "InterimCal20050305.DDX" is row 1.
    clickRow(0);  // sorted by name: "-1" before "."
    ASSERT_EQ(about->selectedFile(), "InterimCal20050305-1.DDX");
    seams.box.answers.push_back(plat::vbYes);
    click("cmdDeleteInterim");
    EXPECT_EQ(state->InterimFileName, "InterimCal20050305-1.DDX");  // free again
    // Deleting the calibration in hand clears its counters, here RefTrials goes from 3 to 0.
    EXPECT_EQ(state->RefTrials, 0);
    EXPECT_TRUE(frameShown());
    // The remaining file keeps the frame shown, with its single row.
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "InterimCal20050305.DDX");
}

// The deleted file is not the one in hand, so the in-hand names and RefTrials = 3 stay as they
// were.
TEST_F(AboutTest, DeletingAnotherCalibrationLeavesTheOneInHandAlone) {
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "A", "1"));
    write(dir.path() / "InterimCal20050305.DDX", interimText("05-Mar-2005", "B", "2"));
    state->InterimFileName = "InterimCal20050305.DDX";
    state->InterimBaseName = "InterimCal20050305";
    state->RefTrials = 3;
    load();
    clickRow(0);
    seams.box.answers.push_back(plat::vbYes);
    click("cmdDeleteInterim");
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20050301.DDX"));
    EXPECT_EQ(state->InterimFileName, "InterimCal20050305.DDX");
    EXPECT_EQ(state->InterimBaseName, "InterimCal20050305");
    EXPECT_EQ(state->RefTrials, 3);
}

// Another spelling of the name in hand, beside its file, is another calibration: deleting it
// leaves the one in hand and its counters alone.
TEST_F(AboutTest, DeletingAnotherSpellingLeavesTheOneInHandAlone) {
    // Two files whose names differ only in letter case, so this needs a folder that tells case
    // apart.
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "A", "1"));
    write(dir.path() / "interimcal20050301.ddx", interimText("01-Mar-2005", "B", "2"));
    state->InterimFileName = "InterimCal20050301.DDX";
    state->InterimBaseName = "InterimCal20050301";
    state->RefTrials = 3;
    load();
    // Upper-case 'I' sorts before lower-case 'i', so the lower-case file is row 1.
    clickRow(1);
    ASSERT_EQ(about->selectedFile(), "interimcal20050301.ddx");
    seams.box.answers.push_back(plat::vbYes);
    click("cmdDeleteInterim");
    EXPECT_FALSE(fs::exists(dir.path() / "interimcal20050301.ddx"));
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050301.DDX"));
    EXPECT_EQ(state->InterimFileName, "InterimCal20050301.DDX");
    EXPECT_EQ(state->RefTrials, 3);
}

// A row that cannot be continued is never a dead end: choosing it says why, naming the file,
// in words of its kind (a key given twice with both values, a calibration never saved, a
// folder named like a save, an empty file, a date key holding a clock time, an entry that
// cannot be read); Open says the same and asks nothing; Delete asks and deletes it, and the
// center configuration can be updated again.
struct StuckFile {
    // The case's name, used for the test name and for printing.
    const char* name;
    // Builds the entry at the path given, which may be a file, a folder or a link.
    std::function<void(const fs::path& file)> make;
    std::vector<std::string> says;  // what choosing the row and Open say (kProgramFolderWord: the folder)
};

// A placeholder that the test replaces with the temp folder's path before it searches the message.
const fs::path kProgramFolderWord = "{folder}";

// Swaps the value of EndDate for another one. It finds "\r\nEndDate", then the '=', skips any
// spaces after it, and keeps everything from the next '\r' on. For example,
// "...\r\nEndDate=05-Mar-2005\r\n..." with "14:30" gives "...\r\nEndDate=14:30\r\n...". The key
// must be preceded by CRLF and its value must end at a '\r'.
std::string withEndDate(const std::string& save, const std::string& value) {
    const std::size_t at = save.find("\r\nEndDate");
    const std::size_t eq = save.find('=', at);
    const std::size_t from = save.find_first_not_of(' ', eq + 1);
    return save.substr(0, from) + value + save.substr(save.find('\r', from));
}

// Each row builds one entry that the list shows but that cannot be continued, together with the
// fragments its message must contain.
const StuckFile kStuckFiles[] = {
    {"KeyGivenTwiceInAnotherCase",
     [](const fs::path& f) {
         // Two keys that differ only in case in the same section count as one key given twice, and
         // the message quotes both values, 3 and 4.
         write(f, interimText("01-Mar-2005", "State DOT", "8002-12") +
                      "[FWD Calibration Center]\r\nNumberLoadLevels=3\r\nnumberloadlevels=4\r\n");
     },
     {"Key \"numberloadlevels\" in section [FWD Calibration Center]:", "\"3\"", "\"4\"", "mend the file"}},
    {"KeyOfTheListGivenTwice",
     [](const fs::path& f) {
         // A second [Device Information] section repeats DeviceOwner, so the key is given twice
         // with "State DOT" and "County".
         write(f, interimText("01-Mar-2005", "State DOT", "8002-12") + "[Device Information]\r\nDeviceOwner=County\r\n");
     },
     {"Key \"DeviceOwner\" in section [Device Information]:", "\"State DOT\"", "\"County\""}},
    {"NoEndDate",
     [](const fs::path& f) { write(f, interimText("", "A", "1") + "[FWD Calibration Center]\r\nCalibrationCenter=X\r\n"); },
     {"Cannot continue the interim calibration", "unfinished calibration"}},
    {"AFolderNamedLikeASave", [](const fs::path& f) { fs::create_directories(f); },
     {"Cannot continue the interim calibration", "It is a folder, not a file"}},
    {"AFolderNamedLikeASaveWithFiles", [](const fs::path& f) { write(f / "InterimCal.DDX", skmtest::SavedCalibrationText()); },
     {"It is a folder, not a file", "everything in it"}},
    {"AnEmptyFile", [](const fs::path& f) { write(f, ""); }, {"Cannot continue the interim calibration", "The file is empty"}},
    {"AnEndDateHoldingATime", [](const fs::path& f) { write(f, withEndDate(skmtest::SavedCalibrationText(), "14:30")); },
     {"Cannot read the interim calibration file", "Key \"EndDate\" in section [Operations Information]:", "14:30",
      "mend the file"}},
    {"ALinkToNothing", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "nowhere.DDX", f); },
     {"Cannot continue the interim calibration",
      "It is a link whose target, " + (kProgramFolderWord / "nowhere.DDX").string() + ", is gone",
      "\"Delete Interim Calibration\", which removes the link."}},
    {"ALinkToItself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
     {"Cannot continue the interim calibration", "It is a link that leads round in a loop of links",
      "\"Delete Interim Calibration\", which removes the link."}},
    {"ALinkToAFolderElsewhere",
     [](const fs::path& f) {
         // A real folder with a save in it, outside the entry's own name.
         write(f.parent_path() / "Elsewhere" / "InterimCal.DDX", skmtest::SavedCalibrationText());
         // The entry is a link to that folder; deleting it must remove only the link.
         fs::create_symlink(f.parent_path() / "Elsewhere", f);
     },
     {"It is a link to the folder " + (kProgramFolderWord / "Elsewhere").string() + ", not a file",
      "which removes the link and leaves the folder as it is."}},
};

// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const StuckFile& c, std::ostream* os) { *os << c.name; }

// Runs the start-page checks once for each row of kStuckFiles; GetParam() yields the row.
class StuckInterimFile : public AboutTest, public skmtest::WithCase<StuckFile> {
protected:
    // The base SetUp runs first, so the program folder already points at dir when the entry is
    // made. The converter executable and review mode match what a successful open needs, so any
    // refusal comes from the entry itself. The entry is made before load() so the list includes
    // it.
    void SetUp() override {
        AboutTest::SetUp();
        write(exe.path() / calibdata::lifecycle::ConverterExecutableName(), "x");
        calibdata::lifecycle::SetExecutableFolder(exe.path());
        state->ReviewMode = true;
        GetParam().make(file());
        load();
    }
    // Clears the executable folder so later tests do not see this test's temp folder, which is
    // removed with exe.
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }
    skmtest::TempDir exe;
    // The single entry every case builds, under the name of a save.
    const fs::path file() const { return dir.path() / "InterimCal20050301.DDX"; }
};

TEST_P(StuckInterimFile, ChoosingAndOpenSayWhyAndDeleteDeletes) {
    const StuckFile& c = GetParam();
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "InterimCal20050301.DDX");
    EXPECT_FALSE(child<QPushButton>("cmdReadCalCenterA")->isEnabled());
    clickRow(0);
    EXPECT_TRUE(child<QPushButton>("cmdOpenInterimCal")->isEnabled());
    // Choosing the row alone shows exactly one message.
    ASSERT_EQ(seams.box.asked.size(), 1u);
    // Copied rather than referenced, because asked is cleared further down.
    const plat::MessageBoxRequest why = seams.box.asked[0];
    EXPECT_EQ(why.title, "Cannot Read Interim Calibration File");
    EXPECT_EQ(why.buttons, plat::vbOKOnly);
    // The message names the entry by its full path.
    EXPECT_NE(why.text.find(file().string()), std::string::npos) << why.text;
    for (std::string word : c.says) {
        // Puts the temp folder's path in place of the placeholder before searching.
        if (const std::size_t at = word.find(kProgramFolderWord.string()); at != std::string::npos)
            word.replace(at, kProgramFolderWord.string().size(), dir.path().string());
        EXPECT_NE(why.text.find(word), std::string::npos) << word << "\n" << why.text;
    }
    // Every message points the operator to Delete.
    EXPECT_NE(why.text.find("\"Delete Interim Calibration\""), std::string::npos) << why.text;

    // Open: the same words, no question, and nothing begins.
    seams.box.asked.clear();
    // Open repeats the same message, asks nothing, calls no other page and puts nothing in hand.
    click("cmdOpenInterimCal");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, why.title);
    EXPECT_EQ(seams.box.asked[0].text, why.text);
    EXPECT_TRUE(fakes.log.empty());
    EXPECT_EQ(state->InterimFileName, "");
    // symlink_status counts a link as present even when its target is gone or it leads in a loop.
    EXPECT_TRUE(fs::exists(fs::symlink_status(file())));

    // Delete: its question, then the entry and its folder are gone and the center
    // configuration can be updated again.
    seams.box.asked.clear();
    // OK answers the why-message that choosing the row again shows; Yes answers the delete
    // question.
    seams.box.answers = {plat::vbOK, plat::vbYes};
    // What lies beside the entry (what a link leads to) is left as it is.
    std::vector<fs::path> beside;
    // Lists everything else in the folder, leaving out the entry, anything inside it, and the
    // calibration folder named by its base name. Each of these must survive the delete. The
    // iterator does not follow directory links by default, so a linked folder's contents are
    // reached only by their own path, as with "Elsewhere".
    for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it)
        if (!it->path().string().starts_with(file().string()) && it->path().filename() != "InterimCal20050301")
            beside.push_back(it->path());
    clickRow(0);
    click("cmdDeleteInterim");
    for (const fs::path& entry : beside) EXPECT_TRUE(fs::exists(fs::symlink_status(entry))) << entry;
    // Two messages: the why-message from choosing the row, then the delete question.
    ASSERT_EQ(seams.box.asked.size(), 2u);
    // rfind with position 0 returns 0 only when the text starts with the question and file name,
    // so this is a starts-with check.
    EXPECT_EQ(seams.box.asked.back().text.rfind("Are you sure you want to delete the selected interim calibration data?\r\n"
                                                "InterimCal20050301.DDX", 0), 0u) << seams.box.asked.back().text;
    // The entry itself is gone, whether it was a file, a folder or a link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
    EXPECT_FALSE(frameShown());
    EXPECT_TRUE(child<QPushButton>("cmdReadCalCenterA")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Files, StuckInterimFile, skmtest::rowsOf(kStuckFiles), skmtest::caseName<StuckFile>);

// A whole save, so choosing its row is silent and Open goes straight to its question.
TEST_F(AboutTest, OpenAskedAndNoChangesNothing) {
    write(dir.path() / "InterimCal20050301.DDX", skmtest::SavedCalibrationText());
    load();
    clickRow(0);
    seams.box.answers.push_back(plat::vbNo);
    click("cmdOpenInterimCal");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Continue an Interim Calibration");
    // The date shown is read from the save, which carries the fake clock's day.
    EXPECT_EQ(seams.box.asked[0].text, "Are you sure you want to use the following interim calibration?\r\n"
                                       "InterimCal20050301.DDX\r\nDate: 03-05-2005\r\nFWD Owner: State DOT\r\n"
                                       "FWD Serial Number: 8002-12");
    // A question icon with the second button (No) as the default.
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbQuestion);
    EXPECT_EQ(seams.box.asked[0].defaultButton, plat::vbDefaultButton2);
    EXPECT_EQ(state->InterimFileName, "");
    EXPECT_TRUE(fakes.log.empty());
}

// With the converter executable in place and review mode on, answering Yes makes the chosen file
// the calibration in hand.
TEST_F(AboutTest, OpenYesMakesTheChosenFileTheCalibrationInHand) {
    skmtest::TempDir exe;
    write(exe.path() / calibdata::lifecycle::ConverterExecutableName(), "x");
    calibdata::lifecycle::SetExecutableFolder(exe.path());
    write(dir.path() / "InterimCal20050301.DDX", skmtest::SavedCalibrationText());
    state->ReviewMode = true;
    state->SetupPending = true;
    load();
    clickRow(0);
    seams.box.answers.push_back(plat::vbYes);
    click("cmdOpenInterimCal");
    EXPECT_EQ(state->InterimFileName, "InterimCal20050301.DDX");
    EXPECT_EQ(state->InterimBaseName, "InterimCal20050301");
    // Continuing a save clears the pending setup.
    EXPECT_FALSE(state->SetupPending);
    // These three calls are only looked for somewhere in the log, not in a set order.
    EXPECT_NE(std::find(fakes.log.begin(), fakes.log.end(), "frmSetup.SetReadCalCenterVisible(false)"), fakes.log.end());
    EXPECT_NE(std::find(fakes.log.begin(), fakes.log.end(), "frmSetup.SetWriteCalCenterVisible(false)"), fakes.log.end());
    EXPECT_NE(std::find(fakes.log.begin(), fakes.log.end(), "frmMainMenu.SetStatusFrameVisible(true)"), fakes.log.end());
    // Only EXPECT checks come before this line, so the reset is reached even when one of them
    // fails.
    calibdata::lifecycle::SetExecutableFolder({});
}

// A restore that stops half-way (message 304): the start page is in front, nothing the
// restore read enables a step, and the calibration's folder is as it was before.
class FailedRestore : public AboutTest, public skmtest::WithCase<bool> {};

// The parameter says whether the calibration's folder already held files before the open.
TEST_P(FailedRestore, LeavesTheFolderAsItWasAndEnablesNoStep) {
    const bool folderBefore = GetParam();
    skmtest::TempDir exe;
    write(exe.path() / calibdata::lifecycle::ConverterExecutableName(), "x");
    calibdata::lifecycle::SetExecutableFolder(exe.path());
    // A save the continue takes, whose restore stops on its way: a page call fails once the
    // setup page has taken the center configuration (and written the folder's copy) and
    // allowed the calibration.
    write(dir.path() / "InterimCal20050301.DDX", skmtest::SavedCalibrationText());
    // The calibration's folder, named by the file's base name.
    const fs::path folder = dir.path() / "InterimCal20050301";
    if (folderBefore) {
        // The earlier contents that the failed restore must bring back.
        write(folder / "OrvaneCenterConfig.Ini", "[FWD Calibration Center]\r\nCalibrationCenter=Before\r\n");
        write(folder / "Drop 001.txt", "1\r\n");
    }
    // As the setup page does: taking the center configuration writes the folder's copy.
    fakes.on["frmSetup.TakeCalCenterConfig"] = [&](const std::string&) {
        // The half-read copy and a scratch file; neither may remain after the failure.
        write(folder / "OrvaneCenterConfig.Ini", "[FWD Calibration Center]\r\nCalibrationCenter=Half read\r\n");
        write(folder / "Scratch.tmp", "x");
    };
    // Turns a step's switch on, so the test can check that the failure turns it off again.
    fakes.on["frmSetup.AllowCalibration"] = [&](const std::string&) { fakes.pages.mainMenu->SetCalLoadCellEnabled(true); };
    // The named page call fails, which stops the restore part-way through.
    fakes.failIn = "frmSetup.SelectGeneralSection";
    state->ReviewMode = true;
    load();
    clickRow(0);
    // Yes to the continue question, then OK to the message 304 that reports the failure.
    seams.box.answers = {plat::vbYes, plat::vbOK};
    click("cmdOpenInterimCal");

    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_EQ(seams.box.asked[1].title, "Cannot Read Interim Calibration File (304)");
    EXPECT_EQ(state->ErrMsgNumber, 304);
    // The start page is back in front, with no procedure or step chosen and setup not done.
    EXPECT_EQ(host.frontPage(), about);
    EXPECT_EQ(state->CurrentProcedure, 0);
    EXPECT_EQ(state->CurrentProcStep, 0);
    EXPECT_FALSE(state->SetupDone);
    // The last word on every step's switch is "off".
    for (const char* item : {"frmMainMenu.SetCalLoadCellEnabled", "frmMainMenu.SetRefCalDefAccelEnabled",
                             "frmMainMenu.SetRelativeCalEnabled", "frmMaster.SetLoadCellMenuEnabled",
                             "frmMaster.SetSensorsMenuEnabled", "frmMaster.SetSetupMenuEnabled"}) {
        // For each switch, the last logged call with its prefix must be "(false)". A switch never
        // logged leaves last empty and fails the check, so every switch has to be turned off
        // explicitly.
        const std::string prefix = std::string(item) + "(";
        std::string last;
        for (const std::string& e : fakes.log)
            if (e.rfind(prefix, 0) == 0) last = e;
        EXPECT_EQ(last, prefix + "false)") << item;
    }
    // An existing folder returns to its earlier contents and loses the scratch file; a folder that
    // did not exist before is removed.
    if (folderBefore) {
        EXPECT_EQ(plat::readFileBytes(folder / "OrvaneCenterConfig.Ini"),
                  "[FWD Calibration Center]\r\nCalibrationCenter=Before\r\n");
        EXPECT_TRUE(fs::exists(folder / "Drop 001.txt"));
        EXPECT_FALSE(fs::exists(folder / "Scratch.tmp"));
    } else {
        EXPECT_FALSE(fs::exists(folder));
    }
    // The file itself is kept for the operator to look at.
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050301.DDX"));
    calibdata::lifecycle::SetExecutableFolder({});
}

// The two cases, without and with an earlier folder.
const bool kFolderBefore[] = {false, true};

INSTANTIATE_TEST_SUITE_P(Folder, FailedRestore, skmtest::rowsOf(kFolderBefore),
                         [](const testing::TestParamInfo<skmtest::CaseRow>& i) {
                             // Names the cases "None" and "Existing" after the parameter.
                             return skmtest::caseOf<bool>(i) ? "Existing" : "None";
                         });

// In review mode, starting asks message 100 with OK and Cancel, a help button, and Cancel as the
// default.
TEST_F(AboutTest, StartInReviewModeAsksMessage100) {
    state->ReviewMode = true;
    load();
    about->SetReviewMode(true);
    EXPECT_FALSE(child<QLabel>("Label1")->isHidden());
    EXPECT_EQ(child<QPushButton>("cmdStartNewCal")->text(), "Start Cal. &Review");

    seams.box.answers.push_back(plat::vbCancel);
    click("cmdStartNewCal");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(state->ErrMsgNumber, 100);
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKCancel);
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbQuestion);
    EXPECT_EQ(seams.box.asked[0].defaultButton, plat::vbDefaultButton2);
    EXPECT_TRUE(seams.box.asked[0].helpButton);
    // On Cancel only the setup's read button is hidden, and nothing else begins.
    EXPECT_EQ(fakes.log, (Log{"frmSetup.SetReadCalCenterVisible(false)"}));

    fakes.log.clear();
    seams.box.answers.push_back(plat::vbOK);
    click("cmdStartNewCal");
    // On OK the setup page comes forward and reads a center configuration itself.
    EXPECT_EQ(fakes.log, (Log{"frmSetup.SetReadCalCenterVisible(false)", "frmSetup.BringToFront", "frmSetup.cmdReadCalCenter_Click"}));
}

// Message 101 comes first; Cancel there means no file dialog opens at all.
TEST_F(AboutTest, UpdateCenterConfigurationCancelled) {
    load();
    seams.box.answers.push_back(plat::vbCancel);
    click("cmdReadCalCenterA");
    EXPECT_EQ(state->ErrMsgNumber, 101);
    EXPECT_EQ(seams.box.asked.at(0).icon, plat::vbExclamation);
    EXPECT_TRUE(seams.files.openAsked.empty());

    seams.box.answers.push_back(plat::vbOK);
    // OK to the message, but the file dialog is cancelled, so nothing is read and the location
    // stays empty.
    seams.files.openAnswers.push_back(std::nullopt);
    click("cmdReadCalCenterA");
    ASSERT_EQ(seams.files.openAsked.size(), 1u);
    EXPECT_EQ(seams.files.openAsked[0].filter, "FWD Cal. Center Files|*.ini");
    // The dialog starts in the program folder with no file name filled in.
    EXPECT_EQ(seams.files.openAsked[0].initialDir, dir.path().string());
    EXPECT_EQ(seams.files.openAsked[0].fileName, "");
    EXPECT_TRUE(fakes.log.empty());
    EXPECT_EQ(state->LocationOfFWDDataTransfer, "");
    // Outside review mode the pages stay where they were.
    EXPECT_EQ(host.frontPage(), other);  // board mode: the page stays where it was

    state->ReviewMode = true;
    seams.box.answers.push_back(plat::vbOK);
    seams.files.openAnswers.push_back(std::nullopt);
    click("cmdReadCalCenterA");
    // In review mode the start page comes forward even though the dialog was cancelled.
    EXPECT_EQ(host.frontPage(), about);
}

TEST_F(AboutTest, UpdateCenterConfigurationReadsTheChosenFile) {
    load();
    seams.box.answers.push_back(plat::vbOK);
    // A folder named like the file shows that the location is cut after the last backslash, giving
    // "C:\\Centers\\A.ini\\", not at the first ".ini".
    seams.files.openAnswers.push_back("C:\\Centers\\A.ini\\A.ini");
    click("cmdReadCalCenterA");
    EXPECT_EQ(state->LocationOfFWDDataTransfer, "C:\\Centers\\A.ini\\");
    // The folder is set and validated for both the data folder and the simulation location before
    // the file itself is read, selected and allowed.
    EXPECT_EQ(fakes.log, (Log{"frmSetup.SetFWDDataFolder(C:\\Centers\\A.ini\\)", "frmSetup.SetSimDataLocation(C:\\Centers\\A.ini\\)",
                              "frmSetup.txtFWDDataFolder_validate", "frmSetup.txtSimDataLocation_validate",
                              "frmSetup.ReadCalCenterConfig(C:\\Centers\\A.ini\\A.ini)", "frmSetup.optCalCenter_Click",
                              "frmSetup.AllowCalibration"}));
    EXPECT_EQ(host.frontPage(), about);
    EXPECT_EQ(seams.box.asked.size(), 1u);
}

// The fake read throws, so the failure must be reported to the operator rather than passed on.
TEST_F(AboutTest, AFailedReadOfTheCenterConfigurationIsTold) {
    load();
    fakes.on["frmSetup.ReadCalCenterConfig"] = [](const std::string&) {
        throw std::runtime_error("Key \"Notes\" missing");
    };
    seams.box.answers.push_back(plat::vbOK);
    seams.files.openAnswers.push_back("/data/centers/A.ini");
    click("cmdReadCalCenterA");
    ASSERT_EQ(seams.box.asked.size(), 2u);
    // The second message names the chosen file.
    EXPECT_NE(seams.box.asked[1].text.find("/data/centers/A.ini"), std::string::npos);
    // Nothing is logged after the failed read, so the steps that follow a successful read never
    // run.
    EXPECT_EQ(fakes.log.back(), "frmSetup.ReadCalCenterConfig(/data/centers/A.ini)");
}

// Both operation frames are hidden at once and come back by themselves.
TEST_F(AboutTest, OperationsHiddenForAWhile) {
    load();
    about->HideOperationsForAWhile(10);
    EXPECT_TRUE(child<QGroupBox>("frmCenterCal")->isHidden());
    EXPECT_TRUE(child<QGroupBox>("fraFieldCal")->isHidden());
    // QTRY_VERIFY keeps processing events until the condition holds or its default timeout runs
    // out.
    QTRY_VERIFY(!child<QGroupBox>("frmCenterCal")->isHidden());
    EXPECT_FALSE(child<QGroupBox>("fraFieldCal")->isHidden());
}

// Starting a relative calibration makes exactly one call, to the relative page's Start.
TEST_F(AboutTest, RelativeCalibration) {
    load();
    click("cmdRelativeCal");
    EXPECT_EQ(fakes.log, (Log{"frmRelative.Start"}));
}

}  // namespace
