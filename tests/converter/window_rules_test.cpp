// The decisions of the converter's windows, without widgets: proposed names, the Add Tests
// answer, batch conversion with its question and summary, the grid's rows and edits, and
// the settings dialog's rules.
#include "converter/Batch.h"
#include "converter/Configuration.h"
#include "converter/ConverterPDDX.h"
#include "converter/GridRows.h"
#include "converter/ReviewRules.h"
#include "converter/WindowTexts.h"

#include "calibdata/ConverterFileType.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/Palette.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace velkorn;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------
// Names, answers and places

TEST(ReviewRules, DefaultOutputNameCutsAtTheLastDotOfTheFileName) {
    // source is the converted file; proposed is DefaultOutputName's result; caption is
    // FileNamePart's result.
    struct Case {
        const char* source;
        const char* proposed;
        const char* caption;
    };
    // Only a dot in the file name counts: "run.x.F25" loses just ".F25", a name without a dot
    // gains ".DDX", and ".hidden" becomes ".DDX" because its leading dot counts too. The caption
    // is the name without its folder, extension kept.
    for (const Case& c : {
             Case{"/data/run1.fwd", "/data/run1.DDX", "run1.fwd"},
             Case{"/data/run1", "/data/run1.DDX", "run1"},
             Case{"/data/a.b/run", "/data/a.b/run.DDX", "run"},  // the folder's "." never counts
             Case{"/data/a.b/run.x.F25", "/data/a.b/run.x.DDX", "run.x.F25"},
             Case{"BlankPDDX.DDX", "BlankPDDX.DDX", "BlankPDDX.DDX"},
             Case{"/data/.hidden", "/data/.DDX", ".hidden"},
         }) {
        EXPECT_EQ(DefaultOutputName(c.source), c.proposed) << c.source;
        EXPECT_EQ(FileNamePart(c.source), c.caption) << c.source;
    }
}

// A cancel (nullopt), empty text and blanks alone mean no drops; surrounding blanks are trimmed.
TEST(ReviewRules, DropCountAnswers) {
    struct Case {
        std::optional<std::string> answer;
        DropCountAnswer::Kind kind;
        int count;
    };
    // Whole numbers from 0 to 32767 are accepted. 32768, negatives, decimals, words and exponents
    // are Invalid, and count stays 0 for every kind but Count.
    for (const Case& c : {
             Case{std::nullopt, DropCountAnswer::NoDrops, 0},
             Case{"", DropCountAnswer::NoDrops, 0},
             Case{"   ", DropCountAnswer::NoDrops, 0},
             Case{"3", DropCountAnswer::Count, 3},
             Case{" 12 ", DropCountAnswer::Count, 12},
             Case{"0", DropCountAnswer::Count, 0},
             Case{"32767", DropCountAnswer::Count, 32767},
             Case{"32768", DropCountAnswer::Invalid, 0},
             Case{"999999", DropCountAnswer::Invalid, 0},
             Case{"-1", DropCountAnswer::Invalid, 0},
             Case{"2.5", DropCountAnswer::Invalid, 0},
             Case{"three", DropCountAnswer::Invalid, 0},
             Case{"1e3", DropCountAnswer::Invalid, 0},
         }) {
        const DropCountAnswer a = ParseDropCount(c.answer);
        EXPECT_EQ(a.kind, c.kind) << c.answer.value_or("<cancel>");
        EXPECT_EQ(a.count, c.count) << c.answer.value_or("<cancel>");
    }
}

// The cascade places step by 400 from 10: place n is 10 + 400·n, so 0, 1 and 2 give 10, 410 and
// 810.
TEST(ReviewRules, QuestionsAndCascadePlaces) {
    EXPECT_EQ(UnsavedQuestionText("/d/run1.DDX"), "PDDX file has not been saved.\r\nDo you want to save /d/run1.DDX?");
    EXPECT_EQ(DropCountPrompt("3"), "How many drops are associated with Test Location 3");
    EXPECT_EQ(CascadeTwips(0), 10);
    EXPECT_EQ(CascadeTwips(1), 410);
    EXPECT_EQ(CascadeTwips(2), 810);
}

// ---------------------------------------------------------------------------------------
// Batch conversion

// A small F25 file: a header, one station with two drops.
const std::string kWindowF25 =
    "5001,FWDwin 2.1.3\r\n5002,F25,\"8002-123\"\r\n5020,150,0,200,300,N0\r\n5301,header\r\n"
    "5301,x,x,x,x,0.0,x,x,\"L1\",03,3,5,9,30\r\n1,700,100,80,60\r\n2,710,101,81,61\r\n";
// More fields on one line than the reader holds: the reader fails.
const std::string kBrokenF25 = "5001,FWDwin\r\n" + std::string(60, ',') + "\r\n";

// Four files: two good F25 files whose names differ in case, a text file of another extension, and
// RUN3.F25, which the reader fails on. The type is set to F25 and command-line mode is off for
// every test.
class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        write("RUN2.f25", kWindowF25);
        write("NOTES.TXT", "not an FWD file");
        write("RUN3.F25", kBrokenF25);
        write("run1.F25", kWindowF25);
        state.CurrentFileType = toCode(calibdata::ConverterFileType::DynatestF25);
        state.CommandLineMode = false;
    }
    // Written in binary so the CR LF pairs reach the file as given.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    }
    std::string folder() const { return dir.path().string(); }

    skmtest::TempDir dir;
    ConverterRunState state;
    plat::ScopedFakeSeams fakes;
};

// The plan comes from the path of any one file: its folder and extension, with every file of that
// extension regardless of case. They are sorted by name ignoring case (run1, RUN2, RUN3), and
// NOTES.TXT is left out. Each name is listed on its own line after a bullet.
TEST_F(Batch, ListsTheFilesByNameAndAsksWithTheBullet) {
    const BatchPlan plan = PlanBatch(folder() + "/RUN3.F25");
    EXPECT_EQ(plan.Folder, folder());
    EXPECT_EQ(plan.Extension, "F25");
    EXPECT_EQ(plan.Files, (std::vector<std::string>{"run1.F25", "RUN2.f25", "RUN3.F25"}));
    EXPECT_EQ(BatchQuestionText(plan),
              "The following files were found with the same extension. \r\n"
              "     \x95 run1.F25\r\n     \x95 RUN2.f25\r\n     \x95 RUN3.F25\r\n"
              " Do you wish to convert all of the files to PDDX Standard?\r\n\r\n"
              "Click <Yes> to continue or <No> to cancel...");
}

// Names "F0001.FWD", "F0002.FWD", ... for a plan of `count` files.
BatchPlan NumberedPlan(std::size_t count) {
    // The plan's members are, in order, the folder, the extension and the file names. The names
    // are padded to four digits, so 7 gives "F0007.FWD".
    BatchPlan plan{"/data", "FWD", {}};
    for (std::size_t i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        plan.Files.push_back("F" + std::string(4 - n.size(), '0') + n + ".FWD");
    }
    return plan;
}

// A folder of any size is asked about in at most 20 lines of names: a longer list shows its
// first files and then how many more there are.
TEST(BatchQuestion, ListsTheFirstFilesThenHowManyMore) {
    // The heading and closing question are the same for every plan; only the list between them
    // changes.
    const std::string head = "The following files were found with the same extension. \r\n";
    const std::string tail =
        " Do you wish to convert all of the files to PDDX Standard?\r\n\r\nClick <Yes> to continue or <No> to cancel...";
    struct Case {
        std::size_t files;
        std::size_t listed;  // names shown, the first ones in order
        std::string more;    // the line after them, or empty
    };
    // Up to 20 files, all are listed. Past that, 19 are listed and the 20th line counts the rest:
    // 21 files give "... and 2 more", and 500 give 481 more (500 - 19).
    for (const Case& c : {Case{1, 1, ""}, Case{2, 2, ""}, Case{20, 20, ""}, Case{21, 19, "     ... and 2 more files\r\n"},
                          Case{500, 19, "     ... and 481 more files\r\n"},
                          Case{3000, 19, "     ... and 2981 more files\r\n"}}) {
        SCOPED_TRACE(c.files);
        const BatchPlan plan = NumberedPlan(c.files);
        std::string expected = head;
        for (std::size_t i = 0; i < c.listed; ++i) expected += "     \x95 " + plan.Files[i] + "\r\n";
        expected += c.more + tail;
        EXPECT_EQ(BatchQuestionText(plan), expected);
    }
}

// Escape answers No while the default is Yes, so defaultAnswer, which returns the answer the
// question gives by default, is Yes even though Escape means No.
TEST(BatchQuestion, IsYesOrNoWithYesTheDefaultAndEscapeAnsweringNo) {
    const BatchPlan plan = NumberedPlan(500);
    const plat::MessageBoxRequest q = BatchQuestion(plan);
    EXPECT_EQ(q.title, "Batch Processing of FWD Files");
    EXPECT_EQ(q.text, BatchQuestionText(plan));
    EXPECT_EQ(q.buttons, plat::vbYesNo);
    EXPECT_EQ(q.defaultButton, plat::vbDefaultButton1);
    EXPECT_EQ(q.escapeAnswer, plat::vbNo);
    EXPECT_EQ(plat::defaultAnswer(q), plat::vbYes);
}

// The index counts from 0 and is shown from 1: index 2 of 500 reads "file 3 of 500".
TEST(BatchProgress, SaysWhichFileOfHowMany) {
    struct Case {
        std::size_t index, total;
        const char* text;
    };
    for (const Case& c : {Case{0, 1, "Converting file 1 of 1"}, Case{2, 500, "Converting file 3 of 500"},
                          Case{2999, 3000, "Converting file 3000 of 3000"}})
        EXPECT_EQ(BatchProgressText(c.index, c.total), c.text) << "file " << c.index << " of " << c.total;
}

TEST(BatchProgress, AFileOfThePlanIsFoundInItsFolder) {
    // Folder and name are joined with one slash, and a root folder "/" does not get a second one.
    EXPECT_EQ(BatchFilePath(BatchPlan{"/data/fwd", "F25", {"a.F25", "b.F25"}}, 1), "/data/fwd/b.F25");
    EXPECT_EQ(BatchFilePath(BatchPlan{"/", "F25", {"a.F25"}}, 0), "/a.F25");
}

// The callback receives each full path in plan order, the failing file included. Outputs are the
// input's stem plus "cvt.DDX" in the same folder. NOTES.TXT is never tried. The summary counts 2
// converted, names RUN3.F25 with its cause, and no message box is raised.
TEST_F(Batch, AFailedFileIsSkippedAndNamedInTheSummary) {
    std::vector<std::string> seen;
    state.DirectOutput = true;
    const BatchSummary summary =
        RunBatch(state, PlanBatch(folder() + "/run1.F25"), [&](const std::string& p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<std::string>{folder() + "/run1.F25", folder() + "/RUN2.f25", folder() + "/RUN3.F25"}));
    EXPECT_EQ(summary.Converted, 2);
    ASSERT_EQ(summary.Failed.size(), 1u);
    EXPECT_EQ(summary.Failed[0].File, "RUN3.F25");
    EXPECT_FALSE(summary.Failed[0].Cause.empty());
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "run1cvt.DDX"));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "RUN2cvt.DDX"));
    EXPECT_FALSE(fs::exists(dir.path() / "RUN3cvt.DDX"));
    EXPECT_FALSE(fs::exists(dir.path() / "NOTEScvt.DDX"));
    EXPECT_EQ(BatchSummaryText(summary), "2 of 3 files converted to PDDX.\r\n\r\nNot converted:\r\n     \x95 RUN3.F25: " +
                                             summary.Failed[0].Cause);
    EXPECT_TRUE(fakes.box.asked.empty());
}

// Output left over from an earlier run is removed when this run's input fails, so no stale result
// stays beside it.
TEST_F(Batch, AnOlderOutputOfAFailedFileDoesNotSurvive) {
    write("RUN3cvt.DDX", "an older output");
    state.DirectOutput = true;
    RunBatch(state, PlanBatch(folder() + "/RUN3.F25"));
    EXPECT_FALSE(fs::exists(dir.path() / "RUN3cvt.DDX"));
}

// Names that differ only in case are other files: each input's own output is written and
// kept, and the summary counts the files written.
TEST_F(Batch, NamesDifferingInCaseAreOtherFiles) {
    // This RUN1.F25 differs from run1.F25 (test location 111), so the check that its output holds
    // 111 and not 0.0 shows that one file's output was not taken from the other.
    write("RUN1.F25", "5301,a\r\n5301,x,x,x,x,111,x,x,L1,2003,3,5,9,30\r\n1,700\r\n");
    write("RUN3.F25", kWindowF25);
    state.DirectOutput = true;
    const BatchSummary summary = RunBatch(state, PlanBatch(folder() + "/RUN1.F25"));
    EXPECT_EQ(summary.Converted, 4);
    EXPECT_TRUE(summary.Failed.empty());
    EXPECT_EQ(BatchSummaryText(summary), "4 of 4 files converted to PDDX.");
    for (const char* name : {"RUN1cvt.DDX", "run1cvt.DDX", "RUN2cvt.DDX", "RUN3cvt.DDX"})
        EXPECT_TRUE(fs::is_regular_file(dir.path() / name)) << name;
    EXPECT_NE(plat::readFileBytes(dir.path() / "RUN1cvt.DDX").find("TestLocation = 111, 0, 0"), std::string::npos);
    EXPECT_EQ(plat::readFileBytes(dir.path() / "RUN1cvt.DDX").find("TestLocation = 0.0, 0, 0"), std::string::npos);
}

// Two inputs whose names differ only in the extension's case have one output: the second is
// not converted over the first's output, and says why.
TEST_F(Batch, ASecondInputOfTheSameOutputIsNotWrittenOverTheFirst) {
    // RUN3.F25 and RUN3.f25 both map to RUN3cvt.DDX. RUN3.F25 (now a good file) is converted
    // first, so RUN3.f25 fails with a cause naming both, and the output lacks its 333. Three files
    // convert: run1, RUN2 and RUN3.F25.
    write("RUN3.f25", "5301,a\r\n5301,x,x,x,x,333\r\n1,700\r\n");
    write("RUN3.F25", kWindowF25);
    state.DirectOutput = true;
    const BatchSummary summary = RunBatch(state, PlanBatch(folder() + "/RUN3.F25"));
    EXPECT_EQ(summary.Converted, 3);
    ASSERT_EQ(summary.Failed.size(), 1u);
    EXPECT_EQ(summary.Failed[0].File, "RUN3.f25");
    EXPECT_EQ(summary.Failed[0].Cause, "its output RUN3cvt.DDX was written from RUN3.F25 in this batch");
    EXPECT_EQ(plat::readFileBytes(dir.path() / "RUN3cvt.DDX").find("333"), std::string::npos);
}

// Carl Bro History has no reader, so each of the three files fails with "unknown file type" and
// raises its own message box. The last line shows that a count of 1 reads "file", not "files".
TEST_F(Batch, ATypeWithoutAReaderFailsEveryFile) {
    state.DirectOutput = true;
    state.CurrentFileType = toCode(calibdata::ConverterFileType::CarlBroHistory);
    const BatchSummary summary = RunBatch(state, PlanBatch(folder() + "/RUN3.F25"));
    EXPECT_EQ(summary.Converted, 0);
    ASSERT_EQ(summary.Failed.size(), 3u);
    EXPECT_EQ(summary.Failed[0].Cause, "unknown file type");
    EXPECT_EQ(fakes.box.asked.size(), 3u);  // the message for every file
    EXPECT_EQ(BatchSummaryText({1, {}, {}}), "1 of 1 file converted to PDDX.");
}

// A converted file whose values only carried along were written as missing is listed under
// its name with each value's line and what the file holds there, escaped as the causes are.
TEST_F(Batch, AConvertedFileListsItsValuesWrittenAsMissing) {
    // The control byte in a.DAT's temperature is shown escaped as \x01. The file is still counted
    // as converted and is listed, under the warnings heading, with its line indented eight blanks.
    const std::string dat = "JILS\r\nSensors: 1 2\r\nTemp: 7,5\x01\r\n9.2 3 4\r\n9.1 3 4\r\n";
    write("a.DAT", dat);
    write("b.DAT", "JILS\r\nSensors: 1 2\r\nTemp: 72\r\n9.2 3 4\r\n");
    state.DirectOutput = true;
    state.CurrentFileType = toCode(calibdata::ConverterFileType::JilsDat);
    const BatchSummary summary = RunBatch(state, PlanBatch(folder() + "/a.DAT"));
    EXPECT_EQ(summary.Converted, 2);
    EXPECT_TRUE(summary.Failed.empty());
    ASSERT_EQ(summary.Warned.size(), 1u);
    EXPECT_EQ(summary.Warned[0].File, "a.DAT");
    EXPECT_EQ(BatchSummaryText(summary),
              "2 of 2 files converted to PDDX.\r\n\r\nConverted, with warnings (a value only carried along that could "
              "not be read written as missing, or a line the format does not read passed over):\r\n     \x95 a.DAT:\r\n        line 3: the air temperature \"7,5\\x01\" is not one number; "
              "written as missing");
}

// A file warned for a line passed over is listed under a heading that says so, as is one
// whose value was written as missing: the heading names both kinds, each line says which.
TEST_F(Batch, AFileWarnedForALinePassedOverIsListedUnderAHeadingThatSaysSo) {
    // a.DAT has a line passed over and b.DAT a value written as missing. Both are listed under the
    // same heading, each warning line saying which kind it is.
    write("a.DAT", "JILS\r\nSensors: 1 2\r\nTemp: 72\r\nsome words\r\n9.2 3 4\r\n");
    write("b.DAT", "JILS\r\nSensors: 1 2\r\nTemp: 7,5\r\n9.2 3 4\r\n");
    state.DirectOutput = true;
    state.CurrentFileType = toCode(calibdata::ConverterFileType::JilsDat);
    const BatchSummary summary = RunBatch(state, PlanBatch(folder() + "/a.DAT"));
    ASSERT_EQ(summary.Warned.size(), 2u);
    EXPECT_EQ(BatchSummaryText(summary),
              "2 of 2 files converted to PDDX.\r\n\r\nConverted, with warnings (a value only carried along that could "
              "not be read written as missing, or a line the format does not read passed over):\r\n     \x95 a.DAT:\r\n"
              "        line 4: the line \"some words\" starts with \"some\", which is no keyword of a JILS DAT file and "
              "no number; passed over\r\n     \x95 b.DAT:\r\n        line 3: the air temperature \"7,5\" is not one "
              "number; written as missing");
}

// Only warnings that begin with the file and ": " are shown, without that prefix, with the tab
// escaped as \t and with CR LF between lines. kWarningLinesShown - 1 lines are shown, then the
// rest are counted, the entry of another file among them: 31 entries leave 31 -
// (kWarningLinesShown - 1).
TEST(WarningList, ListsTheFirstLinesAndCountsTheRest) {
    std::vector<std::string> warnings;
    for (int line = 1; line <= 30; ++line) warnings.push_back("d/a.DAT: line " + std::to_string(line) + ": x\t");
    warnings.push_back("elsewhere: y");
    const std::string text = WarningListText("d/a.DAT", warnings, "  ");
    std::string want;
    for (std::size_t line = 1; line < kWarningLinesShown; ++line) want += "  line " + std::to_string(line) + ": x\\t\r\n";
    want += "  ... and " + std::to_string(warnings.size() - (kWarningLinesShown - 1)) + " more";
    EXPECT_EQ(text, want);
    // When no warning belongs to the file, the text is shown whole, with its control byte escaped.
    EXPECT_EQ(WarningListText("d/a.DAT", {"elsewhere: y\x01"}, ""), "elsewhere: y\\x01");
}

// A folder that cannot be listed throws from PlanBatch, before any file is converted.
TEST_F(Batch, AFolderThatCannotBeListedIsAnError) {
    EXPECT_THROW(PlanBatch(folder() + "/gone/run1.F25"), std::exception);
}

// ---------------------------------------------------------------------------------------
// The grid's rows

std::size_t elementCount(const calibdata::PDDXFile& p) {
    // The element count of the whole file, summed over every section, for comparison with the
    // grid's row count.
    std::size_t n = 0;
    for (const calibdata::PDDXSection& s : p.Sections()) n += s.Elements().Count();
    return n;
}

// Looks up an element by section name and key and returns a reference to it, so tests can edit it
// in place or compare addresses.
calibdata::PDDXElement& element(calibdata::PDDXFile& p, std::string_view section, std::string_view key) {
    return p.Sections()[section].Elements()[key];
}

// Three test locations of 40 drops each give well over 150 rows, enough to check the last row as
// well as the first. Rows count from 1, and each has section, key and value columns.
TEST(GridRows, OneRowPerElementInOrderAndAnIndexBack) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    for (int i = 0; i < 3; ++i) {
        p.AddTestLocation();
        AddDropData(p, 40);  // well past 150 rows in all
    }
    GridRows rows;
    rows.Attach(&p);
    ASSERT_EQ(static_cast<std::size_t>(rows.RowCount()), elementCount(p));
    ASSERT_GT(rows.RowCount(), 150);
    EXPECT_EQ(rows.CellText(1, 0), "Pavement Deflection Data Exchange File");
    EXPECT_EQ(rows.CellText(1, 1), "PDDXVersionNumber");
    EXPECT_EQ(rows.CellText(1, 2), "1.0");
    EXPECT_EQ(rows.CellText(rows.RowCount(), 0), "Test Location 3");
    EXPECT_EQ(rows.CellText(rows.RowCount(), 1), "DropData_40");
    // Row 0 and the row past the last have no element, and their cells read as empty text.
    EXPECT_EQ(rows.RowElement(0), nullptr);
    EXPECT_EQ(rows.RowElement(rows.RowCount() + 1), nullptr);
    EXPECT_EQ(rows.CellText(0, 0), "");
    // Each row must point at the element at the same place in section order, and RowOf must give
    // that row back.
    int r = 1;
    for (const calibdata::PDDXSection& s : p.Sections())
        for (calibdata::PDDXElement& e : s.Elements()) {
            ASSERT_EQ(rows.RowElement(r), &e);
            ASSERT_EQ(rows.RowOf(&e), r++);
        }
    calibdata::PDDXFile other(VelkornPDDXSchema());
    // An element of another file has row 0, the same as having no row.
    EXPECT_EQ(rows.RowOf(&element(other, "Units", "GPSUnits")), 0);
    // The last row edits like the first.
    EXPECT_TRUE(rows.CommitEdit(rows.RowCount(), "1,2,3"));
    EXPECT_EQ(element(p, "Test Location 3", "DropData_40").Value(), "1,2,3");
}

// Colours: flagged and empty is yellow, while filled in or unflagged is white. A filled-in flagged
// element stays yellow until Attach recomputes the colours.
TEST(GridRows, EditsFlagsAndColours) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    // x is given a value before the grid attaches, so it is flagged but filled in when the flags
    // are checked.
    element(p, "Device Configuration", "DeflectionSensorXAxisDistances").setValue("0, 8, 12");
    GridRows rows;
    // The host hands every change back to the grid, as the review window does.
    int changes = 0;
    // The grid hears of a change only through this hook, which forwards it to ElementChange;
    // changes counts the events raised.
    p.ConnectElementChange([&](calibdata::PDDXElement& e) {
        ++changes;
        rows.ElementChange(e);
    });
    rows.Attach(&p);
    calibdata::PDDXElement& radius = element(p, "Device Configuration", "LoadPlateRadius");
    calibdata::PDDXElement& x = element(p, "Device Configuration", "DeflectionSensorXAxisDistances");
    calibdata::PDDXElement& y = element(p, "Device Configuration", "DeflectionSensorYAxisDistances");
    calibdata::PDDXElement& site = element(p, "Location Identification", "SiteName");
    for (int r = 1; r <= rows.RowCount(); ++r)
        ASSERT_EQ(rows.ValueColor(r), calibdata::pages::ColourWhite) << "nothing flagged yet";

    // Flagging checks radius, x and y, but not the site name; exactly three rows end flagged.
    rows.ElementCheckFlags();
    EXPECT_TRUE(radius.Flagged() && x.Flagged() && y.Flagged());
    EXPECT_FALSE(site.Flagged());
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&radius)), calibdata::pages::ColourYellow);  // flagged and empty
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&x)), calibdata::pages::ColourWhite);       // flagged but filled in
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&y)), calibdata::pages::ColourYellow);
    int flagged = 0;
    for (int r = 1; r <= rows.RowCount(); ++r) flagged += rows.RowElement(r)->Flagged();
    EXPECT_EQ(flagged, 3);

    // An unchanged text changes nothing and raises nothing.
    EXPECT_FALSE(rows.CommitEdit(rows.RowOf(&x), "0, 8, 12"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&x)), calibdata::pages::ColourWhite);
    // A flagged element filled in stays yellow until the grid is attached again.
    EXPECT_TRUE(rows.CommitEdit(rows.RowOf(&radius), "5.9"));
    EXPECT_EQ(radius.Value(), "5.9");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&radius)), calibdata::pages::ColourYellow);
    // An element that is not flagged ends white.
    EXPECT_TRUE(rows.CommitEdit(rows.RowOf(&site), "Test road"));
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&site)), calibdata::pages::ColourWhite);
    rows.Attach(&p);
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&radius)), calibdata::pages::ColourWhite);
    EXPECT_EQ(rows.ValueColor(rows.RowOf(&y)), calibdata::pages::ColourYellow);
    // An element that is not in the grid changes nothing.
    calibdata::PDDXFile other(VelkornPDDXSchema());
    // ElementChange returns 0 for an element that has no row; after Attach(nullptr) the grid has
    // no rows.
    EXPECT_EQ(rows.ElementChange(element(other, "Device Configuration", "LoadPlateRadius")), 0);
    rows.Attach(nullptr);
    EXPECT_EQ(rows.RowCount(), 0);
}

// A column's width is the sum of the advances of the bytes of its widest text. The 70 W's of the
// site name at 3 each give 210; in the other columns every advance is 1, so the width equals the
// text's length. An empty grid keeps the width of the heading "Value", 5.
TEST(GridRows, ColumnWidthsComeFromTheWidestTexts) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    element(p, "Location Identification", "SiteName").setValue(std::string(70, 'W'));
    GridRows rows;
    rows.Attach(&p);
    // One advance for each byte value, indexed by the byte.
    std::array<double, 256> advance{};
    advance.fill(1.0);
    advance['W'] = 3.0;
    const std::array<double, 3> w = rows.ColumnWidths(advance);
    EXPECT_EQ(w[0], double(std::string_view("Pavement Deflection Data Exchange File").size()));
    EXPECT_EQ(w[1], double(std::string_view("LoadCellDynamicCalibrationFactor").size()));
    EXPECT_EQ(w[2], 210.0);
    GridRows none;
    none.Attach(nullptr);
    EXPECT_EQ(none.ColumnWidths(advance)[2], 5.0);  // the heading "Value"
}

// ---------------------------------------------------------------------------------------
// The settings dialog's rules

TEST(Configuration, JilsDefaultDistancesBySensorCount) {
    // Default distances exist only for 7, 8 and 9 sensors; 6 and 10 give empty text.
    struct Case {
        std::int16_t count;
        const char* x;
        const char* y;
    };
    // Each count adds its distance to the previous list: 8 adds 60, and 9 adds -12 with the odd
    // spacing of its entry, which must be matched exactly.
    for (const Case& c : {
             Case{6, "", ""},
             Case{7, "0, 8, 12, 18, 24, 36, 48", "0, 0, 0, 0, 0, 0, 0"},
             Case{8, "0, 8, 12, 18, 24, 36, 48, 60", "0, 0, 0, 0, 0, 0, 0, 0"},
             Case{9, "0, 8, 12, 18, 24, 36, 48, 60,-12", "0, 0, 0, 0, 0, 0, 0, 0,  0"},
             Case{10, "", ""},
         }) {
        const JilsDistances d = JilsDefaultDistances(c.count);
        EXPECT_EQ(d.XAxis, c.x) << c.count;
        EXPECT_EQ(d.YAxis, c.y) << c.count;
    }
}

// The folders and the type are always stored. The count and the load plate radius are stored only
// for JILS (type 6), so KUAB's count of 9 is ignored. JILS without a count keeps the earlier 7.
TEST(Configuration, OkStoresTheFoldersTheTypeAndTheJilsDefaultsOnlyForJils) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::optional<std::int16_t> count;
        std::int16_t sensors;   // NumSensors after OK
        const char* radius;     // LoadPlateRadius after OK
    };
    for (const Case& c : {
             Case{"KUAB keeps the JILS defaults", 8, 9, 7, "6"},
             Case{"JILS with a count", 6, 9, 9, "5.9"},
             Case{"JILS without a count keeps the old count", 6, std::nullopt, 7, "5.9"},
             Case{"a type without an option is kept", 9, std::nullopt, 7, "6"},
         }) {
        ConverterSettings s;
        s.NumSensors = 7;
        s.LoadPlateRadius = "6";
        // In order: input, history and configuration folders, type, optional sensor count, radius,
        // and x and y distances.
        ConfigurationInput in{"/in", "/hist", "/cfg", c.type, c.count, "5.9", "0, 8", "0, 0"};
        ApplyConfiguration(s, in);
        EXPECT_EQ(s.InputPath, "/in") << c.name;
        EXPECT_EQ(s.HistoryPath, "/hist") << c.name;
        EXPECT_EQ(s.ConfigPath, "/cfg") << c.name;
        EXPECT_EQ(s.FileType, c.type) << c.name;
        EXPECT_EQ(s.NumSensors, c.sensors) << c.name;
        EXPECT_EQ(s.LoadPlateRadius, c.radius) << c.name;
    }
    // Only codes 0, 1, 2, 3, 6 and 8 have a configuration option, and codes out of range (-1, 11)
    // have none.
    for (std::int32_t code = -1; code <= 11; ++code)
        EXPECT_EQ(HasConfigurationOption(code), code == 0 || code == 1 || code == 2 || code == 3 || code == 6 || code == 8)
            << code;
}

}  // namespace
