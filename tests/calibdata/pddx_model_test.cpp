/*
 * Exercises the PDDX data model and its text writer: a PDDXFile built from a schema holds named
 * sections, each holding elements found by case-insensitive key, and PDDXText renders the whole
 * file as CR LF text. The tests cover the default template's layout, look-up and duplicate rules
 * under two schema policies, change events and the order they fire in, the counters that number
 * test locations, calibration records and drops, the output rules for empty values and line
 * breaks, and section packing. Each test builds its own PDDXFile. The one exception is the global
 * ElementHasValue flag, which one test sets and then reads. Expected output is compared either
 * against inline strings or against golden files under SKM_TEST_DATA_DIR.
 */
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXWriter.h"
#include "tests/support/TemplateRows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace calibdata;

namespace {

// Reads the golden file whole and in binary mode so its CR LF pairs reach the comparison
// unchanged; if the file cannot be opened, nothing is read and the result is an empty string, so
// the comparing test fails instead of crashing.
std::string readGolden(const std::string& name) {
    std::ifstream in(std::string(SKM_TEST_DATA_DIR) + "/calibdata/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Goes through operator[] at both levels, so a missing section or key throws PDDXKeyNotFound
// rather than returning a default.
const std::string& value(PDDXFile& f, const char* section, const char* key) {
    return f.Sections()[section].Elements()[key].Value();
}
// Assigning through setValue fires the element's ValueChange handlers and the file's ElementChange
// handlers, the same as any other assignment.
void set(PDDXFile& f, const char* section, const char* key, const std::string& v) {
    f.Sections()[section].Elements()[key].setValue(v);
}

// ---------------------------------------------------------------------------------------
// Template

// Every element of the template, in order: section, key, data type, initial value.
std::vector<skmtest::TemplateRow> templateRows() {
    // The explicit rows are merged with the helper's shared rows (the middle group is empty), and
    // the merged list must reach the 107 rows checked below.
    return skmtest::WithSharedRows({
        {"Pavement Deflection Data Exchange File", "PDDXVersionNumber", 2, "1.0"},
        {"Pavement Deflection Data Exchange File", "DelimiterSymbol", 2, ","},
        {"Pavement Deflection Data Exchange File", "DecimalSymbol", 2, "."},
        {"Operations Information", "FileName", 2, ""},
        {"Operations Information", "StartTime", 3, ""},
        {"Operations Information", "EndTime", 3, ""},
        {"Operations Information", "StartDate", 4, ""},
        {"Operations Information", "EndDate", 4, ""},
        {"Operations Information", "OperatorName", 2, ""},
        {"Operations Information", "WeatherCondition", 2, ""},
    }, {}, {
        {"FWD Calibration Center", "VersionNumber", 2, ""},
        {"FWD Calibration Center", "CalibrationCenter", 2, ""},
        {"FWD Calibration Center", "CalCenterIDCode", 1, ""},
        {"FWD Calibration Center", "CalibrationCenterOperator", 2, ""},
        {"FWD Calibration Center", "SignalConditionerSerialNumber", 2, ""},
        {"FWD Calibration Center", "AtoDBoardSerialNumber", 2, ""},
        {"FWD Calibration Center", "ReferenceLoadCellName", 2, ""},
        {"FWD Calibration Center", "ReferenceLoadCellCalibrationDate", 4, ""},
        {"FWD Calibration Center", "ReferenceLoadCellExcitationVolts", 1, ""},
        {"FWD Calibration Center", "ReferenceLoadCellGain", 2, ""},
        {"FWD Calibration Center", "ReferenceLoadCell+BVoltage", 1, ""},
        {"FWD Calibration Center", "ReferenceLoadCell-BVoltage", 1, ""},
        {"FWD Calibration Center", "ReferenceLoadCell+AVoltage", 1, ""},
        {"FWD Calibration Center", "ReferenceLoadCell-AVoltage", 1, ""},
        {"FWD Calibration Center", "ReferenceLoadCellUnbalancedZero", 1, ""},
        {"FWD Calibration Center", "ReferenceLoadCellUnits", 5, ""},
        {"FWD Calibration Center", "ReferenceLoadCellCalibrationCoefficients", 1, ""},
        {"FWD Calibration Center", "ReferenceLoadCellSensitivity", 1, ""},
        {"FWD Calibration Center", "ShuntCalibrationMultiplier", 1, ""},
        {"FWD Calibration Center", "UniversalTestMachineName", 2, ""},
        {"FWD Calibration Center", "UniversalCalibrationDate", 4, ""},
        {"FWD Calibration Center", "UniversalCalibrationCoefficients", 1, ""},
        {"FWD Calibration Center", "AccelerometerSerialNumber", 2, ""},
        {"FWD Calibration Center", "AccelerometerModelNumber", 2, ""},
        {"FWD Calibration Center", "AccelReferenceCalibrationDate", 4, ""},
        {"FWD Calibration Center", "AccelRef+1GDC", 1, ""},
        {"FWD Calibration Center", "AccelRef-1GDC", 1, ""},
        {"FWD Calibration Center", "AccelRefCalibrationCoefficients", 1, ""},
        {"FWD Calibration Center", "AccelDailyCalibrationDate", 4, ""},
        {"FWD Calibration Center", "AccelDailyCalibrationTime", 3, ""},
        {"FWD Calibration Center", "AccelDailyCalibrationTemperatureUnit", 5, ""},
        {"FWD Calibration Center", "AccelDailyCalibrationTemp", 1, ""},
        {"FWD Calibration Center", "AccelExcitationVolts", 1, ""},
        {"FWD Calibration Center", "AccelGain", 2, ""},
        {"FWD Calibration Center", "AccelNewSlopeFactor", 1, ""},
        {"FWD Calibration Center", "AccelOldSlopeFactor", 2, ""},
        {"FWD Calibration Center", "AccelDailyCalibration+1GVoltage", 1, ""},
        {"FWD Calibration Center", "AccelDailyCalibration-1GVoltage", 1, ""},
        {"FWD Calibration Center", "AccelDailyCalibration+1GFlipVoltage", 1, ""},
        {"FWD Calibration Center", "AccelSensitivity", 1, ""},
        {"FWD Calibration Center", "LocationOfFWDDataTransfer", 2, ""},
        {"FWD Calibration Center", "EnglishUnits", 2, ""},
        {"FWD Calibration Center", "TypeOfCalibration", 2, ""},
        {"FWD Calibration Center", "Notes", 2, ""},
    });
}

TEST(PDDXTemplate, EveryElementInOrder) {
    // The size is asserted first so a wrong row list fails here, before the row-by-row comparison
    // gives a flood of mismatches.
    const std::vector<skmtest::TemplateRow> kTemplate = templateRows();
    ASSERT_EQ(kTemplate.size(), 107u);
    // A default-constructed PDDXFile uses the built-in template, giving exactly 9 sections before
    // anything is added.
    PDDXFile f;
    EXPECT_EQ(f.Sections().Count(), 9u);
    skmtest::ExpectTemplate(f, kTemplate);
}

// Descriptions are never written; the first section's three elements carry "desc" and
// "FileName" carries "blah", every other element none.
TEST(PDDXTemplate, Descriptions) {
    PDDXFile f;
    for (const PDDXSection& s : f.Sections())
        for (const PDDXElement& e : s.Elements()) {
            // The section is tested first, so all three elements of the first section expect
            // "desc" whatever their key; among the rest only FileName expects "blah".
            const char* expected = s.Handle() == "Pavement Deflection Data Exchange File" ? "desc"
                                   : e.Handle() == "FileName"                              ? "blah"
                                                                                           : "";
            EXPECT_EQ(e.Description(), expected) << e.Handle();
        }
}

TEST(PDDXTemplate, FreshDataSetMatchesGoldenFile) {
    PDDXFile f;
    // The whole rendered text of an untouched file must match byte for byte, CR LF pairs included.
    EXPECT_EQ(PDDXText(f), readGolden("pddx_fresh.pddx"));
}

// ---------------------------------------------------------------------------------------
// Look-up

TEST(PDDXLookup, IgnoresCase) {
    PDDXFile f;
    const PDDXSection& s = f.Sections()["device calibration"];
    // Addresses are compared, so the look-up must return the stored section itself: "device
    // calibration" lands on index 5, and its NumberCalibrations element on index 19.
    EXPECT_EQ(&s, &f.Sections().At(5));
    EXPECT_EQ(&s.Elements()["numbercalibrations"], &s.Elements().At(19));
    EXPECT_EQ(&f.Sections()["DEFLECTION DATA"].Elements()["numberoftestlocations"],
              &f.Sections()["Deflection Data"].Elements()["NumberOfTestLocations"]);
}

TEST(PDDXLookup, MissingNameOrKeyThrowsKeyNotFound) {
    PDDXFile f;
    // Test Location sections and DropData elements exist only after AddTestLocation or
    // AddDropData, so both look-ups throw on a fresh file.
    EXPECT_THROW(f.Sections()["Test Location 1"], PDDXKeyNotFound);
    EXPECT_THROW(f.Sections()["Units"].Elements()["DropData_1"], PDDXKeyNotFound);
    // Find is the non-throwing form and signals a miss with nullptr.
    EXPECT_EQ(f.Sections().Find("nope"), nullptr);
    // The exception must carry the key exactly as the caller spelled it, both in key() and
    // somewhere in what().
    try {
        f.Sections()["Units"].Elements()["Nope"];
        FAIL();
    } catch (const PDDXKeyNotFound& e) {
        EXPECT_EQ(e.key(), "Nope");
        EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos);
    }
}

TEST(PDDXLookup, RenamedHandleChangesOutputNotLookup) {
    PDDXFile f;
    PDDXElement& e = f.Sections()["Units"].Elements()["LoadUnits"];
    // setHandle changes only the written name; the element stays indexed under its original key.
    e.setHandle("Force");
    e.setValue("lbf");
    EXPECT_EQ(&f.Sections()["Units"].Elements()["LoadUnits"], &e);
    EXPECT_FALSE(f.Sections()["Units"].Elements().Contains("Force"));
    // The header is followed directly by Force and then a blank line, so Force is the only Units
    // element with a value and hence the only one written.
    EXPECT_NE(PDDXText(f).find("[Units]\r\nForce = lbf\r\n\r\n"), std::string::npos);
}

TEST(PDDXLookup, ThousandsOfSectionsStayFindable) {
    PDDXFile f;
    // Each AddTestLocation(0) takes the counter plus one as its number, so 3000 calls give Test
    // Location 1 to 3000, sitting after the 9 template sections (3009 in all).
    for (int i = 0; i < 3000; ++i) f.AddTestLocation(0);
    EXPECT_EQ(f.Sections().Count(), 3009u);
    EXPECT_EQ(f.Sections()["test location 2999"].Handle(), "Test Location 2999");
    EXPECT_EQ(f.Sections().At(9).Handle(), "Test Location 1");
    EXPECT_EQ(value(f, "Deflection Data", "NumberOfTestLocations"), "3000");
}

// ---------------------------------------------------------------------------------------
// Duplicates

TEST(PDDXDuplicates, ElementDifferingOnlyInCaseIsADuplicate) {
    PDDXFile f;
    PDDXSection& s = f.Sections()["Operations Information"];
    set(f, "Operations Information", "FileName", "a.ddx");
    // "Filename" differs from "FileName" only in case, so under the default policy it counts as a
    // duplicate; the section keeps its 7 elements and the existing value is untouched.
    EXPECT_THROW(s.AddElement("Filename", "", pddxText, "other"), PDDXDuplicateKey);
    EXPECT_EQ(s.Elements().Count(), 7u);
    EXPECT_EQ(s.Elements()["FileName"].Value(), "a.ddx");
}

TEST(PDDXDuplicates, DuplicateElementRaisesNoEvent) {
    PDDXFile f;
    int events = 0;
    f.ConnectElementChange([&](PDDXElement&) { ++events; });
    // The duplicate check runs before any handler hears of a new element, so a rejected add
    // produces no events.
    EXPECT_THROW(f.Sections()["Units"].AddElement("loadunits", "", pddxUnit, "x"), PDDXDuplicateKey);
    EXPECT_EQ(events, 0);
}

TEST(PDDXDuplicates, DuplicateSectionIsKeptSilentlyButItsElementsCollide) {
    PDDXFile f;
    PDDXSection& first = f.AddTestLocation(1);
    first.Elements()["TestComment"].setValue("keep");
    // The section is kept; re-adding its elements fails as a duplicate.
    EXPECT_THROW(f.AddTestLocation(1), PDDXDuplicateKey);
    EXPECT_EQ(f.Sections().Count(), 10u);
    EXPECT_EQ(f.Sections()["Test Location 1"].Elements()["TestComment"].Value(), "keep");
    // AddSection with a name differing only in case hands back the very same section object.
    EXPECT_EQ(&f.AddSection("test location 1"), &first);
}

// A second program's policy: duplicate sections fail, duplicate elements are ignored,
// empty sections are written.
const PDDXSchema& otherSchema() {
    // Built once by an immediately invoked lambda and kept in a function-local static, so every
    // caller shares one schema that outlives the files using it.
    static const PDDXSchema s = [] {
        PDDXSchema x;
        x.Sections = {{"Head", {{"Version", "", pddxText, "1.3.2"}}},
                      {"Deflection Data", {{"NumberOfTestLocations", "", pddxNumber, "0"}}},
                      {"Empty", {{"Nothing", "", pddxText, ""}}}};
        // Test location elements are borrowed from the default schema, which is why
        // AddTestLocation still works on this schema.
        x.TestLocation = SkellmarPDDXSchema().TestLocation;
        x.Policy.DuplicateSectionIsError = true;
        x.Policy.DuplicateElementIsError = false;
        x.Policy.WriteEmptySections = true;
        x.Policy.SectionCounter = PDDXCounterRule::BlankIsZero;
        return x;
    }();
    return s;
}

TEST(PDDXDuplicates, OtherPolicy) {
    PDDXFile f(otherSchema());
    PDDXSection& head = f.Sections()["Head"];
    // With duplicate elements ignored, AddElement returns the existing element and keeps its value
    // "1.3.2"; the "9" passed in is discarded.
    PDDXElement& kept = head.AddElement("VERSION", "", pddxText, "9");
    EXPECT_EQ(&kept, &head.Elements()["Version"]);
    EXPECT_EQ(kept.Value(), "1.3.2");
    f.AddTestLocation(1);
    // Here a repeated section is itself the error, so the second call fails before any element is
    // touched.
    EXPECT_THROW(f.AddTestLocation(1), PDDXDuplicateKey);
    // NumberOfTestLocations stays 0 because an explicit location number does not advance the
    // counter, and "[Empty]" is written as a bare header because this policy writes sections that
    // have no values.
    EXPECT_EQ(PDDXText(f),
              "[Head]\r\nVersion = 1.3.2\r\n\r\n"
              "[Deflection Data]\r\nNumberOfTestLocations = 0\r\n\r\n"
              "[Empty]\r\n\r\n"
              "[Test Location 1]\r\nNumberOfDrops = 0\r\n\r\n");
}

// ---------------------------------------------------------------------------------------
// Events

TEST(PDDXEvents, ValueChangeThenElementChangeOnEveryAssignment) {
    PDDXFile f;
    std::vector<std::string> log;
    PDDXElement& e = f.Sections()["Units"].Elements()["LoadUnits"];
    // Two value handlers are connected so the log shows they run in connection order, and before
    // the file-level ElementChange handler.
    e.ConnectValueChange([&] { log.push_back("ValueChange:" + e.Value()); });
    e.ConnectValueChange([&] { log.push_back("ValueChange2"); });
    f.ConnectElementChange([&](PDDXElement& x) { log.push_back("ElementChange:" + x.Handle() + "=" + x.Value()); });
    e.setValue("lbf");
    // Assigning the same value again still fires every handler; there is no check for an unchanged
    // value.
    e.setValue("lbf");
    // Expected log: the two ValueChange entries, then one ElementChange entry, repeated once per
    // assignment.
    const std::vector<std::string> want = {"ValueChange:lbf", "ValueChange2", "ElementChange:LoadUnits=lbf",
                                           "ValueChange:lbf", "ValueChange2", "ElementChange:LoadUnits=lbf"};
    EXPECT_EQ(log, want);
}

TEST(PDDXEvents, NewElementsReportTheirFirstValueAndDisconnectStops) {
    PDDXFile f;
    std::vector<std::string> log;
    PDDXHandlerId id = f.ConnectElementChange([&](PDDXElement& x) {
        // Parent is already set when the handler sees a new element, so SectionName can be used
        // inside it.
        ASSERT_NE(x.Parent(), nullptr);
        log.push_back(x.SectionName() + "/" + x.Handle() + "=" + x.Value());
    });
    f.AddTestLocation(0);
    // The counter is bumped before the section's elements are created, so its change comes first;
    // after it, each of the nine new elements reports its initial value once, with NumberOfDrops
    // starting at "0".
    const std::vector<std::string> want = {
        "Deflection Data/NumberOfTestLocations=1", "Test Location 1/TestLocation=",
        "Test Location 1/GPSLocation=",            "Test Location 1/TestLane=",
        "Test Location 1/TestType=",               "Test Location 1/DropHistoryType=",
        "Test Location 1/TestTemperatures=",       "Test Location 1/TestTime=",
        "Test Location 1/TestComment=",            "Test Location 1/NumberOfDrops=0"};
    EXPECT_EQ(log, want);
    f.Disconnect(id);
    // After Disconnect this call fires no handler, so the log length stays at ten.
    f.AddTestLocation(0);
    EXPECT_EQ(log.size(), want.size());
}

// A handler that fails on an element's first value leaves no half-made element behind.
TEST(PDDXEvents, FailingHandlerOnFirstValueAddsNothing) {
    PDDXFile f;
    f.ConnectElementChange([](PDDXElement& x) {
        if (x.Handle() == "Extra") throw std::runtime_error("viewer failed");
    });
    PDDXSection& s = f.Sections()["Units"];
    // The handler's exception propagates out of AddElement, and the element is not left in the
    // section.
    EXPECT_THROW(s.AddElement("Extra", "", pddxText, "v"), std::runtime_error);
    EXPECT_FALSE(s.Elements().Contains("Extra"));
    // The count of 10 and the unchanged last element show the section is exactly as it was before
    // the failed add.
    EXPECT_EQ(s.Elements().Count(), 10u);
    EXPECT_EQ(s.Elements().At(9).Handle(), "DropHistoryDataFrequencyUnits");
}

// ---------------------------------------------------------------------------------------
// Counters

TEST(PDDXCounters, TestLocationsCalibrationRecordsAndDrops) {
    PDDXFile f;
    // A zero argument means "next number": the name takes counter plus one, and the counter is
    // updated to that value.
    EXPECT_EQ(f.AddTestLocation(0).Handle(), "Test Location 1");
    EXPECT_EQ(value(f, "Deflection Data", "NumberOfTestLocations"), "1");
    EXPECT_EQ(f.AddTestLocation(0).Handle(), "Test Location 2");
    EXPECT_EQ(value(f, "Deflection Data", "NumberOfTestLocations"), "2");
    // An explicit number is used as given and leaves the counter at 2, so gaps and out-of-order
    // numbers are allowed.
    EXPECT_EQ(f.AddTestLocation(5).Handle(), "Test Location 5");
    EXPECT_EQ(value(f, "Deflection Data", "NumberOfTestLocations"), "2");

    // Calibration records follow the same rule, named "Device Calibration_N" and counted in the
    // NumberCalibrations element of the "Device Calibration" section.
    EXPECT_EQ(f.AddOrvaneHistory(0).Handle(), "Device Calibration_1");
    PDDXSection& cal = f.AddOrvaneHistory(0);
    EXPECT_EQ(cal.Handle(), "Device Calibration_2");
    EXPECT_EQ(value(f, "Device Calibration", "NumberCalibrations"), "2");
    ASSERT_EQ(cal.Elements().Count(), 10u);
    EXPECT_EQ(cal.Elements().At(0).Handle(), "LoadCellSerialNumber");
    EXPECT_EQ(cal.Elements().At(9).Handle(), "CalCenterIDCode");
    // A new calibration record has ten elements, all of them empty.
    for (const PDDXElement& e : cal.Elements()) EXPECT_EQ(e.Value(), "");

    PDDXSection& loc = f.Sections()["Test Location 1"];
    // Drops work the same way inside a location: DropData_N elements are appended after the
    // template elements, and NumberOfDrops is advanced only for number 0.
    EXPECT_EQ(loc.AddDropData(0).Handle(), "DropData_1");
    EXPECT_EQ(loc.Elements()["NumberOfDrops"].Value(), "1");
    EXPECT_EQ(loc.AddDropData(12).Handle(), "DropData_12");
    EXPECT_EQ(loc.Elements()["NumberOfDrops"].Value(), "1");
    ASSERT_EQ(loc.Elements().Count(), 11u);
    EXPECT_EQ(loc.Elements().At(8).Handle(), "NumberOfDrops");
    EXPECT_EQ(loc.Elements().At(9).Handle(), "DropData_1");
    EXPECT_EQ(loc.Elements().At(10).Handle(), "DropData_12");
    // Drop elements are typed pddxNumber.
    EXPECT_EQ(loc.Elements().At(10).DataType(), pddxNumber);
    // History data names take both numbers exactly as passed, a negative one included, and never
    // touch the drop counter.
    EXPECT_EQ(loc.AddHistoryData(3, -4).Handle(), "DropHistoryData_3_-4");
    EXPECT_EQ(loc.Elements()["NumberOfDrops"].Value(), "1");
}

struct CounterCase {
    const char* counterText;  // text of the counter before the call
    const char* wantName;     // section added, or "" when the call fails
    const char* wantCounter;  // counter text after the call
    // Names which result the add must have; the case table below chooses one per row.
    enum { Ok, Conversion, Overflow } outcome;
};

// Google Test calls this overload to name the parameter in failure messages, so a failing row
// shows its counter text.
void PrintTo(const CounterCase& c, std::ostream* os) { *os << "counter \"" << c.counterText << '"'; }

class PDDXLocationCounter : public ::testing::TestWithParam<CounterCase> {};

// Every row sets the counter text, tries one AddTestLocation(0), and then checks the counter text
// and the section count. Success rewrites the counter as plain decimal (" 7 " becomes "8");
// failure leaves the text exactly as it was and adds no section.
TEST_P(PDDXLocationCounter, ReadsCounterAsWholeNumber) {
    const CounterCase& c = GetParam();
    PDDXFile f;
    set(f, "Deflection Data", "NumberOfTestLocations", c.counterText);
    std::size_t before = f.Sections().Count();
    switch (c.outcome) {
    case CounterCase::Ok:
        EXPECT_EQ(f.AddTestLocation(0).Handle(), c.wantName);
        break;
    case CounterCase::Conversion:
        EXPECT_THROW(f.AddTestLocation(0), PDDXConversionError);
        break;
    case CounterCase::Overflow:
        EXPECT_THROW(f.AddTestLocation(0), PDDXOverflowError);
        break;
    }
    EXPECT_EQ(value(f, "Deflection Data", "NumberOfTestLocations"), c.wantCounter);
    EXPECT_EQ(f.Sections().Count(), before + (c.outcome == CounterCase::Ok ? 1 : 0));
}

// Blank and all-space counters read as 0; surrounding spaces and leading zeros are accepted. The
// new number may be at most 32767, so "32766" gives Test Location 32767 while "32767" overflows,
// as does a 20-digit value.
const CounterCase kCounterCases[] = {
    CounterCase{"", "Test Location 1", "1", CounterCase::Ok},
    CounterCase{"   ", "Test Location 1", "1", CounterCase::Ok},
    CounterCase{" 7 ", "Test Location 8", "8", CounterCase::Ok},
    CounterCase{"007", "Test Location 8", "8", CounterCase::Ok},
    // A counter is a whole number of the grammar: never a fraction rounded,
    // nor another grammar's number.
    CounterCase{"2.5", "", "2.5", CounterCase::Conversion},
    CounterCase{"2.6", "", "2.6", CounterCase::Conversion},
    CounterCase{"7.0", "", "7.0", CounterCase::Conversion},
    CounterCase{"1e1", "", "1e1", CounterCase::Conversion},
    CounterCase{"&H10", "", "&H10", CounterCase::Conversion},
    CounterCase{"+4", "", "+4", CounterCase::Conversion},  // "0+4" is no number
    CounterCase{"0000000000000000000000099", "Test Location 100", "100", CounterCase::Ok},
    CounterCase{"99999999999999999999", "", "99999999999999999999", CounterCase::Overflow},
    CounterCase{"32766", "Test Location 32767", "32767", CounterCase::Ok},
    CounterCase{"32767", "", "32767", CounterCase::Overflow},
    CounterCase{"99999", "", "99999", CounterCase::Overflow},
    CounterCase{"abc", "", "abc", CounterCase::Conversion},
    CounterCase{"-3", "", "-3", CounterCase::Conversion},  // "0-3" is no number
    CounterCase{"1,5", "", "1,5", CounterCase::Conversion},
};

// Each table row runs as its own named test.
INSTANTIATE_TEST_SUITE_P(
    Cases, PDDXLocationCounter,
    ::testing::ValuesIn(kCounterCases),
    skmtest::CaseName());

TEST(PDDXCounters, DropCounterFailuresChangeNothing) {
    struct Case {
        const char* drops;
        bool overflow;
    } cases[] = {{"", false}, {"x", false}, {"32767", true}, {"3.5", false}, {"&H3", false}, {"99999999999999999999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drops);
        PDDXFile f;
        PDDXSection& loc = f.AddTestLocation(0);
        loc.Elements()["NumberOfDrops"].setValue(c.drops);
        if (c.overflow) {
            EXPECT_THROW(loc.AddDropData(0), PDDXOverflowError);
        } else {
            EXPECT_THROW(loc.AddDropData(0), PDDXConversionError);
        }
        // On every failure the counter text is unchanged and the location keeps its nine template
        // elements, so nothing is appended.
        EXPECT_EQ(loc.Elements()["NumberOfDrops"].Value(), c.drops);
        EXPECT_EQ(loc.Elements().Count(), 9u);
    }
}

TEST(PDDXCounters, DuplicateDropLeavesCounterAlone) {
    PDDXFile f;
    PDDXSection& loc = f.AddTestLocation(0);
    // The explicit number 2 leaves the counter at "0"; setting it to "1" by hand makes the next
    // automatic drop number 2, which already exists.
    loc.AddDropData(2);
    loc.Elements()["NumberOfDrops"].setValue("1");
    EXPECT_THROW(loc.AddDropData(0), PDDXDuplicateKey);
    // The duplicate throws before the counter is written, so the counter is updated only after the
    // element has been added.
    EXPECT_EQ(loc.Elements()["NumberOfDrops"].Value(), "1");
}

TEST(PDDXCounters, AddInterimGainUsesLoadCellTrials) {
    PDDXFile f;
    CalibState st;
    st.LoadCellRefTrials = 3;
    // The gain is added to the existing unnumbered "Device Calibration" section, not to a new
    // record.
    PDDXSection& s = f.AddInterimGain(st);
    EXPECT_EQ(s.Handle(), "Device Calibration");
    // With LoadCellRefTrials = 3 three elements are appended after the section's twenty: the trial
    // count, then a date and a factors element whose names end in " 3".
    ASSERT_EQ(s.Elements().Count(), 23u);
    EXPECT_EQ(s.Elements().At(20).Handle(), "LoadCellCalibrationCenterReferenceTrials");
    EXPECT_EQ(s.Elements().At(21).Handle(), "LoadCellCalibrationCenterReferenceDate 3");
    EXPECT_EQ(s.Elements().At(21).DataType(), pddxDate);
    EXPECT_EQ(s.Elements().At(22).Handle(), "LoadCellCalibrationCenterAdjustmentFactors 3");
}

TEST(PDDXModel, RemoveElementDropsItFromLookupAndOutput) {
    PDDXFile f;
    PDDXSection& s = f.Sections()["Pavement Deflection Data Exchange File"];
    // Removal matches the key without regard to case and returns whether something was removed, so
    // a second removal reports false.
    EXPECT_TRUE(s.RemoveElement("delimitersymbol", "", 0, ""));
    EXPECT_FALSE(s.RemoveElement("DelimiterSymbol", "", 0, ""));
    EXPECT_EQ(s.Elements().Count(), 2u);
    EXPECT_EQ(s.Elements()["DecimalSymbol"].Value(), ".");
    // The remaining elements close up, so DecimalSymbol moves from index 2 to index 1.
    EXPECT_EQ(s.Elements().At(1).Handle(), "DecimalSymbol");
    s.AddElement("DelimiterSymbol", "", pddxText, ";");
    // A re-added element goes to the end, not back to its former place.
    EXPECT_EQ(s.Elements().At(2).Handle(), "DelimiterSymbol");
}

// ---------------------------------------------------------------------------------------
// Output

TEST(PDDXOutput, LocationsAndRecordsMatchGoldenFile) {
    PDDXFile f;
    PDDXSection& one = f.AddTestLocation(0);
    f.AddTestLocation(0);
    // A calibration record whose values are all empty writes nothing, not even its header.
    f.AddOrvaneHistory(0);  // all empty: not written
    one.Elements()["TestLocation"].setValue("0.000");
    one.AddDropData(0).setValue("1,2,3");
    EXPECT_EQ(PDDXText(f), readGolden("pddx_locations.pddx"));
}

// The section writer's test: PDDX_SectionName sets the shared flag for each element.
TEST(PDDXOutput, SectionNameSetsElementHasValue) {
    PDDXFile f;
    PDDXElements& e = f.Sections()["Pavement Deflection Data Exchange File"].MutableElements();
    // ElementHasValue is a shared global, so it is cleared first to show that the call itself set
    // it: "1.0" sets it true and an empty value sets it false.
    ElementHasValue = false;
    e["PDDXVersionNumber"].PDDX_SectionName();
    EXPECT_TRUE(ElementHasValue);
    e["PDDXVersionNumber"].setValue("");
    e["PDDXVersionNumber"].PDDX_SectionName();
    EXPECT_FALSE(ElementHasValue);
}

TEST(PDDXOutput, EmptyValuesDisappearAndTakeTheirSectionAlong) {
    PDDXFile f;
    set(f, "Device Configuration", "NumberOfDeflectionSensors", "");
    set(f, "Pavement Deflection Data Exchange File", "DelimiterSymbol", "");
    EXPECT_EQ(PDDXText(f), "[Pavement Deflection Data Exchange File]\r\nPDDXVersionNumber = 1.0\r\n"
                           "DecimalSymbol = .\r\n\r\n");
    set(f, "Pavement Deflection Data Exchange File", "PDDXVersionNumber", "");
    set(f, "Pavement Deflection Data Exchange File", "DecimalSymbol", "");
    EXPECT_EQ(PDDXText(f), "");
}

// Values are written after " = " as they stand, spaces, quotes and non-ASCII bytes included, but
// each CR, LF or CR LF pair becomes one blank. So "a\r\n\r\n[Units]..." gives two blanks and
// cannot start a line that would read as a section header.
TEST(PDDXOutput, ValuesWrittenAsTheyStandButLineBreaksBecomeBlanks) {
    struct Case {
        const char* value;
        const char* line;
    } cases[] = {
        {"  padded  ", "Notes =   padded  \r\n"},
        {"\"quoted\"", "Notes = \"quoted\"\r\n"},
        {"a\r\nb", "Notes = a b\r\n"},
        {"a\nb\rc", "Notes = a b c\r\n"},
        {"a\r\n\r\n[Units]\r\nLoadUnits=x", "Notes = a  [Units] LoadUnits=x\r\n"},
        {"\n", "Notes =  \r\n"},
        {"\xE9t\xE9", "Notes = \xE9t\xE9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        PDDXFile f;
        set(f, "FWD Calibration Center", "Notes", c.value);
        std::string text = PDDXText(f);
        // The value line is expected right after the header and followed by a blank line, so Notes
        // is the only FWD Calibration Center element written.
        EXPECT_NE(text.find("[FWD Calibration Center]\r\n" + std::string(c.line) + "\r\n"), std::string::npos);
        // Every line break in the file is one of the writer's CR LF pairs.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                EXPECT_EQ(text[i + 1], '\n');
            }
            if (text[i] == '\n') {
                EXPECT_EQ(text[i - 1], '\r');
            }
        }
        // The blank substitution happens only in the output; the stored value keeps its line
        // breaks.
        EXPECT_EQ(f.Sections()["FWD Calibration Center"].Elements()["Notes"].Value(), c.value);
    }
}

// Added sections follow all template sections in the order they were added, not sorted by number,
// so Test Location 2 comes before Device Calibration_1, which comes before Test Location 1.
TEST(PDDXOutput, GainedSectionsFollowTheTemplateInOrderAdded) {
    PDDXFile f;
    f.AddTestLocation(2).Elements()["TestComment"].setValue("b");
    f.AddOrvaneHistory(0).Elements()["CalCenterIDCode"].setValue("7");
    f.AddTestLocation(1).Elements()["TestComment"].setValue("a");
    set(f, "FWD Calibration Center", "Notes", "n");
    std::string t = PDDXText(f);
    std::size_t center = t.find("[FWD Calibration Center]"), loc2 = t.find("[Test Location 2]"),
                cal = t.find("[Device Calibration_1]"), loc1 = t.find("[Test Location 1]");
    ASSERT_NE(loc1, std::string::npos);
    EXPECT_LT(center, loc2);
    EXPECT_LT(loc2, cal);
    EXPECT_LT(cal, loc1);
}

}  // namespace

// A packed section writes the same text as before and gives back the same elements, in
// order, when next asked for; one that cannot be packed stays as it is.
TEST(PDDXPacking, PackedSectionsWriteAndReadBackTheSame) {
    // The cases mix real drops with names that only resemble them (leading zero, lower case, no
    // number, a large number, letters), plus history data, a multi-line value, an all-blank value
    // and a 300-character value.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> extra;  // handle, value added after the template
    } cases[] = {
        {"template only", {}},
        {"drops", {{"DropData_1", "700, 100, 80"}, {"DropData_2", ""}, {"DropData_12", "1,2"}}},
        {"handles that only look like drops",
         {{"DropData_01", "a"}, {"dropdata_3", "b"}, {"DropData_", "c"}, {"DropData_99999", "d"}, {"DropData_x", "e"}}},
        {"history and odd values",
         {{"DropHistoryData_2_1", "10, 1"}, {"Notes", "a\r\nb"}, {"Blank", "   "}, {"Long", std::string(300, 'x')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PDDXFile f;
        PDDXSection& s = f.AddTestLocation(0);
        s.Elements()["TestLocation"].setValue("0.025, 0, 0");
        s.Elements()["TestType"].setValue("\xE9t\xE9");
        // Every extra element is typed pddxNumber, and TestTime is switched to pddxText, so
        // packing has to keep each element's own type.
        for (const auto& [handle, v] : c.extra) s.AddElement(handle, "", pddxNumber, v);
        s.Elements()["TestTime"].setDataType(pddxText);
        // A snapshot of handle, type and value in order, compared after unpacking.
        std::vector<std::tuple<std::string, std::int32_t, std::string>> before;
        for (const PDDXElement& e : s.Elements()) before.emplace_back(e.Handle(), e.DataType(), e.Value());
        const std::string text = PDDXText(f);

        // Neither writing the file nor writing the section on its own unpacks it.
        ASSERT_TRUE(s.Pack());
        EXPECT_TRUE(s.Packed());
        EXPECT_EQ(PDDXText(f), text);
        std::string sectionText;
        s.PDDX_Output(sectionText);
        // OutputSize may be up to two bytes above the length of the section's own text, but never
        // below it.
        EXPECT_GE(s.OutputSize(), sectionText.size());
        EXPECT_LE(s.OutputSize(), sectionText.size() + 2);
        EXPECT_TRUE(s.Packed());

        std::vector<std::tuple<std::string, std::int32_t, std::string>> after;
        // Asking for the elements unpacks the section; the rebuilt elements must point back to it
        // as their parent.
        for (const PDDXElement& e : s.Elements()) {
            after.emplace_back(e.Handle(), e.DataType(), e.Value());
            EXPECT_EQ(e.Parent(), &s);
        }
        EXPECT_FALSE(s.Packed());
        EXPECT_EQ(after, before);
        EXPECT_EQ(PDDXText(f), text);
        // Found by key again, without regard to case.
        EXPECT_EQ(s.Elements()["testlocation"].Value(), "0.025, 0, 0");
    }
}

// Any handler, description, flag, renamed handle or a data type of 256 makes Pack refuse. The
// section then stays unpacked, and the element keeps its address.
TEST(PDDXPacking, SectionsWithHandlersDescriptionsOrFlagsAreNotPacked) {
    struct Case {
        const char* name;
        void (*change)(PDDXElement&);
    } cases[] = {
        {"handler", [](PDDXElement& e) { e.ConnectValueChange([] {}); }},
        {"description", [](PDDXElement& e) { e.setDescription("why"); }},
        {"flag", [](PDDXElement& e) { e.setFlagged(true); }},
        {"data type", [](PDDXElement& e) { e.setDataType(256); }},
        {"renamed", [](PDDXElement& e) { e.setHandle("Other"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PDDXFile f;
        PDDXSection& s = f.AddTestLocation(0);
        PDDXElement& e = s.Elements()["TestLane"];
        c.change(e);
        EXPECT_FALSE(s.Pack());
        EXPECT_FALSE(s.Packed());
        EXPECT_EQ(&s.Elements()["TestLane"], &e);
    }
}

// With packing on, each test location is packed when the next is added; the data set reads
// and writes as one that holds every element, also after changes to a packed section.
TEST(PDDXPacking, DataSetPackingNumberedSectionsWritesTheSame) {
    // The two files are built identically, and only one has packing of numbered sections turned
    // on, so their texts can be compared directly.
    PDDXFile plain, packing;
    packing.setPackNumberedSections(true);
    for (PDDXFile* f : {&plain, &packing}) {
        for (int i = 1; i <= 40; ++i) {
            PDDXSection& s = f->AddTestLocation(0);
            s.Elements()["TestLocation"].setValue(std::to_string(i * 25) + ", 0, 0");
            // Location i gets i % 5 drops, so every fifth location has none.
            for (int d = 1; d <= i % 5; ++d) s.AddDropData(0).setValue(std::to_string(500 + d) + ", 12, 11");
        }
        f->AddOrvaneHistory(0).Elements()["LoadCellSerialNumber"].setValue("LC1");
        // Changes to a section packed meanwhile.
        f->Sections()["Test Location 3"].AddDropData(0).setValue("late");
        f->Sections()["Test Location 7"].Elements()["TestComment"].setValue("changed");
    }
    // Location 40 reports packed while the calibration record does not, and the plain file never
    // packs.
    EXPECT_TRUE(packing.Sections()["Test Location 40"].Packed());
    EXPECT_FALSE(packing.Sections()["Device Calibration_1"].Packed());
    EXPECT_FALSE(plain.Sections()["Test Location 1"].Packed());
    EXPECT_EQ(PDDXText(packing), PDDXText(plain));
    // Location 3 had 3 % 5 = 3 drops, and the late drop makes 4, showing that the counter still
    // advances after packing.
    EXPECT_EQ(packing.Sections()["Test Location 3"].Elements()["NumberOfDrops"].Value(), "4");
}
