// The FWD information page without widgets: the page check, the typed boxes, the maker
// table, reading the FWD's configuration and making a chosen file ready for reading.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "setup/FWDInfo.h"
#include "tests/support/NumberVariants.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace fs = std::filesystem;
using namespace setup;

namespace {

// Short names for the colours the page check answers: W for a plain box, O for what is missing or
// repeated, P for a serial ending in a hyphen or dash, C for the Next button when the page is
// complete.
constexpr calibdata::pages::Colour W = calibdata::pages::ColourWindowBackground;
constexpr calibdata::pages::Colour O = calibdata::pages::ColourLightOrange;
constexpr calibdata::pages::Colour P = ColourLightPeach;
constexpr calibdata::pages::Colour C = calibdata::pages::ColourLightCyan;

// Seven sensors with distinct serials, non-zero gains, a load cell gain and an FWD folder name:
// every check passes, and each case changes one part of it.
CheckInput sevenSensors() {
    CheckInput in;
    in.sensorCount = 7;
    in.serialCells = {"S1", "S2", "S3", "S4", "S5", "S6", "S7"};
    in.gainCells = {"1.0000", "1.0100", "1.0200", "1.0300", "1.0400", "1.0500", "1.0600"};
    in.loadCellGain = 1.0023;
    in.unitFolderText = "F25-1234";
    return in;
}

TEST(FWDPageCheck, VerdictsOverSerialsGainsLoadCellAndUnitFolder) {
    struct Case {
        const char* name;
        void (*change)(CheckInput&);
        bool complete;
        std::vector<calibdata::pages::Colour> serialColours;
        std::vector<calibdata::pages::Colour> gainColours;
        bool duplicateHint, hyphenHint;
        calibdata::pages::Colour pageButton;
        calibdata::pages::Colour gainBox, unitBox, next;  // txtFWDLCGain, txtFWDUnitFolder, cmdNext
    };
    const std::vector<calibdata::pages::Colour> allW(7, W);
    // Only the later of two equal serials is marked, and two empty serials count as equal, so only
    // the second is marked; a repeated serial colours the page button but keeps the page complete;
    // an empty or half-typed gain cell, a zero load cell gain or a missing, placeholder or blank
    // FWD folder makes it incomplete and colours Next orange; a trailing hyphen or en dash marks
    // peach, a leading one does not, and a repeated serial ending in a hyphen shows peach first
    // and orange second.
    const Case cases[] = {
        {"complete", [](CheckInput&) {}, true, allW, allW, false, false, calibdata::pages::ColourGreen, W, W, C},
        {"A1, A2, A1", [](CheckInput& in) { in.serialCells[0] = "A1"; in.serialCells[1] = "A2"; in.serialCells[2] = "A1"; },
         true, {W, W, O, W, W, W, W}, allW, true, false, O, W, W, C},
        {"two empty serials", [](CheckInput& in) { in.serialCells[3] = ""; in.serialCells[5] = ""; }, true,
         {W, W, W, W, W, O, W}, allW, true, false, O, W, W, C},
        {"trailing hyphen and en dash", [](CheckInput& in) { in.serialCells[0] = "G123-"; in.serialCells[1] = "G123\x96"; in.serialCells[2] = "-G123"; },
         true, {P, P, W, W, W, W, W}, allW, false, true, calibdata::pages::ColourGreen, W, W, C},
        {"duplicate ending in a hyphen", [](CheckInput& in) { in.serialCells[0] = "X-"; in.serialCells[1] = "X-"; }, true,
         {P, O, W, W, W, W, W}, allW, true, true, O, W, W, C},
        {"empty gain cell", [](CheckInput& in) { in.gainCells[4] = ""; }, false, allW, {W, W, W, W, O, W, W}, false, false, O,
         W, W, O},
        {"gain being typed", [](CheckInput& in) { in.gainCells[1] = "1.0x"; }, false, allW, {W, O, W, W, W, W, W}, false,
         false, O, W, W, O},
        {"zero load cell gain", [](CheckInput& in) { in.loadCellGain = 0; }, false, allW, allW, false, false, O, O, W, O},
        {"placeholder unit folder", [](CheckInput& in) { in.unitFolderText = std::string(kFolderPlaceholder); }, false, allW,
         allW, false, false, O, W, O, O},
        {"empty unit folder", [](CheckInput& in) { in.unitFolderText = ""; }, false, allW, allW, false, false, O, W, O, O},
        {"blank unit folder", [](CheckInput& in) { in.unitFolderText = "  "; }, false, allW, allW, false, false, O, W, O, O},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckInput in = sevenSensors();
        c.change(in);
        const CheckResult r = CheckFWDData(in);
        EXPECT_EQ(r.complete, c.complete);
        EXPECT_EQ(r.serialColours, c.serialColours);
        EXPECT_EQ(r.gainColours, c.gainColours);
        EXPECT_EQ(r.duplicateHint, c.duplicateHint);
        EXPECT_EQ(r.hyphenHint, c.hyphenHint);
        EXPECT_EQ(r.pageButton, c.pageButton);
        // The count of seven is in range in every case, so the count check is never marked here.
        EXPECT_FALSE(r.countIncomplete);
        EXPECT_EQ(r.countColour, calibdata::pages::ColourButtonFace);
        EXPECT_EQ(r.loadCellGainColour, c.gainBox);
        // The load cell gain box carries its tip only while it is marked.
        EXPECT_EQ(r.loadCellGainTip, c.gainBox == O ? kLoadCellGainZeroTip : "");
        EXPECT_EQ(r.unitFolderColour, c.unitBox);
        EXPECT_EQ(r.nextColour, c.next);
    }
}

TEST(FWDPageCheck, JoinedTextsAndWhatItTakesOver) {
    CheckInput in = sevenSensors();
    in.gainCells[6] = "";
    const CheckResult r = CheckFWDData(in);
    EXPECT_EQ(r.serialsJoined, "S1, S2, S3, S4, S5, S6, S7");
    // The joined texts write each gain in its shortest form ("1.0100" gives "1.01") and an empty
    // cell as 0.
    EXPECT_EQ(r.gainsJoined, "1, 1.01, 1.02, 1.03, 1.04, 1.05, 0");
    auto state = std::make_unique<calibdata::CalibState>();
    state->DeviceDesignationName = "Dynatest 8000";
    calibdata::PDDXFile warmUp;
    // ApplyCheck copies the joined texts into the data set and each sensor's serial and gain into
    // the state; the last argument is the name the FWD takes when the folder box holds one.
    ApplyCheck(r, *state, warmUp, "F25-1234");
    EXPECT_EQ(Element(warmUp, "Device Information", "SensorSerialNumbers"), "S1, S2, S3, S4, S5, S6, S7");
    EXPECT_EQ(Element(warmUp, "Device Calibration", "SensorCalibrationCenterGain"), "1, 1.01, 1.02, 1.03, 1.04, 1.05, 0");
    EXPECT_EQ(state->SensorData(2).Serial, "S3");
    EXPECT_EQ(state->SensorData(2).InitialGain, 1.02);
    EXPECT_EQ(state->SensorData(6).InitialGain, 0);
    // The unit folder is set: the FWD takes the name the page headers hold.
    EXPECT_EQ(state->DeviceDesignationName, "F25-1234");

    // With the folder box at its placeholder, the FWD keeps its designation name.
    in.unitFolderText = std::string(kFolderPlaceholder);
    state->DeviceDesignationName = "Dynatest 8000";
    ApplyCheck(CheckFWDData(in), *state, warmUp, "F25-1234");
    EXPECT_EQ(state->DeviceDesignationName, "Dynatest 8000");
}

TEST(FWDPageCheck, SensorCountOutsideSixToTwelveIsIncomplete) {
    for (int n : {0, 5, 13}) {
        SCOPED_TRACE(n);
        CheckInput in = sevenSensors();
        in.sensorCount = n;
        const CheckResult r = CheckFWDData(in);
        EXPECT_FALSE(r.complete);
        EXPECT_TRUE(r.countIncomplete);
        EXPECT_EQ(r.countColour, O);
        EXPECT_EQ(r.nextColour, O);
        // Only the cells given are read: with seven cells, a count of 5 gives five serials and 13
        // gives seven.
        EXPECT_EQ(r.serials.size(), static_cast<std::size_t>(std::min(n, 7)));
    }
    // Twelve, the largest count, is complete once twelve serials and gains are given.
    CheckInput twelve = sevenSensors();
    twelve.sensorCount = 12;
    for (int i = 7; i < 12; ++i) {
        twelve.serialCells.push_back("S" + std::to_string(i + 1));
        twelve.gainCells.push_back("1");
    }
    const CheckResult r = CheckFWDData(twelve);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.countColour, calibdata::pages::ColourButtonFace);
    EXPECT_EQ(r.serials.size(), 12u);
}

TEST(FWDPageCheck, TheReadButtonIsNextOnlyWhenValuesBeforeTheFolderAreMissing) {
    CheckInput in = sevenSensors();
    in.unitFolderText = "";
    // A missing FWD folder alone does not make the read button next; a zero load cell gain as well
    // does.
    EXPECT_FALSE(CheckFWDData(in).readButtonNext);
    in.loadCellGain = 0;
    EXPECT_TRUE(CheckFWDData(in).readButtonNext);
}

// One gain rule for both boxes: what each tells of a typed text and whether the focus stays.
// A load cell gain of 0 is kept for the page check to mark (the focus may leave); a sensor's
// 0 is refused in the editor; a text that is no number keeps the focus in either.
TEST(FWDBoxes, TheGainRuleTellsAndHoldsTheFocusByBox) {
    struct Case {
        GainField field;
        const char* typed;
        Typed kind;
        std::string_view message;
        bool keepFocus;
    } cases[] = {
        {GainField::LoadCell, "1.0023", Typed::Accepted, "", false},
        {GainField::LoadCell, "0", Typed::Zero, kLoadCellGainZeroMessage, false},
        {GainField::LoadCell, "gain", Typed::Invalid, kInvalidGainMessage, true},
        {GainField::LoadCell, "", Typed::Invalid, kInvalidGainMessage, true},
        {GainField::Sensor, "1.01", Typed::Accepted, "", false},
        {GainField::Sensor, "0.0", Typed::Zero, kSensorGainZeroMessage, true},
        {GainField::Sensor, "1.0.0", Typed::Invalid, kInvalidGainMessage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field == GainField::LoadCell ? "load cell " : "sensor ") + c.typed);
        // Typed::Zero is told apart from Invalid for both fields, and the message for a zero
        // depends on the field.
        const GainBox g = CheckGain(c.field, c.typed);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.message, c.message);
        EXPECT_EQ(g.keepFocus, c.keepFocus);
    }
    EXPECT_EQ(kLoadCellGainZeroMessage, "The Gain cannot be zero.\r\nPlease type in a valid Gain value.");
    EXPECT_EQ(kSensorGainZeroMessage, "The Gain cannot be zero.\r\nPlease type in a numeric Gain value.");
}

TEST(FWDBoxes, LoadCellGainDatesAndSensorGains) {
    // An accepted gain is the number of the text the box shows, not the one typed.
    struct GainCase {
        const char* text;
        Typed kind;
        const char* shown;
        double value;
    };
    // The load cell box shows at least three decimals and at most four: "1.23" shows "1.230",
    // "1.23456" shows "1.2346", "0.99996" shows "1.000", and "1.00345" shows "1.0035" with the
    // half rounded up; the value is the shown text's number, and "1e400", beyond a double, is
    // Invalid.
    const GainCase lc[] = {{"1.23", Typed::Accepted, "1.230", 1.23},     {"1.23456", Typed::Accepted, "1.2346", 1.2346},
                           {"1.00345", Typed::Accepted, "1.0035", 1.0035}, {"0.99996", Typed::Accepted, "1.000", 1.0},
                           {"0", Typed::Zero, "", 0},                      {"0.000", Typed::Zero, "", 0},
                           {"gain", Typed::Invalid, "", 0},                {"", Typed::Invalid, "", 0},
                           {"1e400", Typed::Invalid, "", 0}};
    for (const GainCase& c : lc) {
        SCOPED_TRACE(c.text);
        const GainBox g = CheckLoadCellGain(c.text);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.text, c.shown);
        EXPECT_EQ(g.value, c.value);
    }
    // A sensor gain always shows four decimals: "0.99995" becomes "1.0000" with the value 1.0, and
    // "-1e999" overflows and is Invalid.
    const GainCase sensor[] = {{"1.01", Typed::Accepted, "1.0100", 1.01}, {"0.99995", Typed::Accepted, "1.0000", 1.0},
                               {"1.00345", Typed::Accepted, "1.0035", 1.0035}, {"0", Typed::Zero, "", 0},
                               {"1.0.0", Typed::Invalid, "", 0}, {"-1e999", Typed::Invalid, "", 0}};
    for (const GainCase& c : sensor) {
        SCOPED_TRACE(c.text);
        const GainBox g = CheckSensorGain(c.text);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.text, c.shown);
        EXPECT_EQ(g.value, c.value);
    }

    // The date box pads a one-digit day to two digits, while ShownDate writes it unpadded and
    // writes nothing for a default DateTime; a day past the month's end is Invalid, and an empty
    // box is Empty, not Invalid.
    const DateBox d = CheckDateBox("5-Mar-2005");
    EXPECT_EQ(d.kind, Typed::Accepted);
    EXPECT_EQ(d.text, "05-Mar-2005");
    EXPECT_EQ(d.date, (plat::DateTime{2005, 3, 5}));
    EXPECT_EQ(CheckDateBox("").kind, Typed::Empty);
    EXPECT_EQ(CheckDateBox("31-Feb-2006").kind, Typed::Invalid);
    EXPECT_EQ(CheckDateBox("soon").kind, Typed::Invalid);
    EXPECT_EQ(ShownDate(plat::DateTime{2005, 3, 5}), "5-Mar-2005");
    EXPECT_EQ(ShownDate(plat::DateTime{}), "");
}

// ---- Makers ---------------------------------------------------------------------------------

TEST(FWDMakers, TableOnANewAndOnAnOpenedOrRestoredCalibration) {
    struct Case {
        std::int32_t maker;
        std::int16_t levels, drops;
        std::int32_t code;  // -1: left as it was (5)
        const char* filter;
        std::int16_t stand;  // 9: left as it was
        bool smoothing;
    };
    // Each row gives a maker's load levels, drops per level, converter code, file filter, sensor
    // stand and smoothing flag; the code -1 marks maker 2, which leaves the code as it was, maker
    // 3 leaves the stand as it was while the others set 0, and only maker 2 sets
    // SmoothingVerified.
    const Case cases[] = {
        {0, 4, 6, 1, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All files|*.*", 0, false},
        {1, 4, 6, 4, "HW_INI.TXT File|*.TXT|*.TST File|*.TST|PDDX Files|*.ddx|All files|*.*", 0, false},
        {2, 3, 8, -1, "CFG files|*.cfg|SetUp.Par Files|*.Par|DAT files|*.dat|PDDX Files|*.ddx|All files|*.*", 0, true},
        {3, 3, 8, 9, "FVO.INI File|*.INI|PDDX Files|*.ddx|All files|*.*", 9, false},
    };
    for (const Case& c : cases) {
        // Load levels and drops are set only on a new calibration, and an opened or restored one
        // keeps 5 and 10; the code, filter, stand and smoothing follow the maker in every kind.
        for (int kind = 0; kind < 3; ++kind) {  // new, opened, restored
            SCOPED_TRACE(std::to_string(c.maker) + " kind " + std::to_string(kind));
            auto s = std::make_unique<calibdata::CalibState>();
            s->NumberLoadLevels = 5;
            s->NumberDropsPerLoadLevel = 10;
            s->ConverterFileTypeCode = 5;
            s->SensorStand = 9;
            s->InterimOpen = kind == 1;
            s->InterimCalRestored = kind == 2;
            ASSERT_TRUE(ChooseMaker(*s, c.maker).has_value());
            EXPECT_EQ(s->Manufacturer, c.maker);
            EXPECT_EQ(s->NumberLoadLevels, kind == 0 ? c.levels : 5);
            EXPECT_EQ(s->NumberDropsPerLoadLevel, kind == 0 ? c.drops : 10);
            EXPECT_EQ(s->ConverterFileTypeCode, c.code < 0 ? 5 : c.code);
            EXPECT_EQ(s->FWDFileFilter, c.filter);
            EXPECT_EQ(s->SensorStand, c.stand);
            EXPECT_EQ(s->SmoothingVerified, c.smoothing);
        }
    }
    auto s = std::make_unique<calibdata::CalibState>();
    // -1 is no maker: ChooseMaker answers nothing but still stores -1.
    EXPECT_FALSE(ChooseMaker(*s, -1).has_value());
    EXPECT_EQ(s->Manufacturer, -1);
    EXPECT_EQ(MakerFor(3)->sensorTypes, (std::vector<std::string>{"Geophone", "Seismometer"}));
    EXPECT_TRUE(MakerFor(2)->jilsHelp);
}

TEST(FWDMakers, TheSensorTypesBeforeAndAfterAMakerIsChosen) {
    // Before any maker the list holds the plural of each type; a maker's row names them singly.
    EXPECT_EQ(SensorTypeEntriesBeforeMaker(), (std::vector<std::string>{"Geophones", "Seismometers"}));
    // Every maker row from 0 to 3 names Geophone first.
    for (std::int32_t maker = 0; maker <= 3; ++maker)
        EXPECT_EQ(MakerFor(maker)->sensorTypes.front(), "Geophone") << maker;
}

TEST(FWDMakers, OnlyAMakerThatLeavesTheSensorTypeOpenAsksForIt) {
    // Only maker 3 asks; -1 and 4, outside the table, ask nothing.
    const std::pair<std::int32_t, bool> cases[] = {{-1, false}, {0, false}, {1, false}, {2, false}, {3, true}, {4, false}};
    for (const auto& [maker, asks] : cases) {
        const auto question = SensorTypeQuestion(maker);
        EXPECT_EQ(question.has_value(), asks) << maker;
        if (question) {
            EXPECT_EQ(*question, "Please choose the sensor type for the FWD");
        }
    }
}

TEST(FWDMakers, JilsFilterForTheNextOpeningAndTheMakerFromAName) {
    const std::string datFirst = "DAT files|*.dat|CFG files|*.cfg|SetUp.Par Files|*.Par|PDDX Files|*.ddx|All files|*.*";
    const std::string parFirst = "SetUp.Par Files|*.Par|DAT files|*.dat|CFG files|*.cfg|PDDX Files|*.ddx|All files|*.*";
    // "cfg" and "CFG" put DAT files first; any other text, the mixed-case "Cfg" included, puts
    // SetUp.Par files first.
    EXPECT_EQ(JilsFilterAfter("cfg"), datFirst);
    EXPECT_EQ(JilsFilterAfter("CFG"), datFirst);
    EXPECT_EQ(JilsFilterAfter("Cfg"), parFirst);
    EXPECT_EQ(JilsFilterAfter("DAT"), parFirst);

    // The maker comes from the designation text with its case kept: "KUAB 150 Carl" is 3 although
    // it holds "Carl", and "dynatest" in lower case and "" name no maker.
    EXPECT_EQ(MakerFromName("Dynatest 8000"), 0);
    EXPECT_EQ(MakerFromName("KUAB 150 Carl"), 3);
    EXPECT_EQ(MakerFromName("Carl Bro PRI"), 1);
    EXPECT_EQ(MakerFromName("JILS-20"), 2);
    EXPECT_EQ(MakerFromName("dynatest"), std::nullopt);
    EXPECT_EQ(MakerFromName(""), std::nullopt);
}

// ---- Reading ---------------------------------------------------------------------------------

class FWDReadTest : public testing::Test {
protected:
    // state, warmUp and sensorDate carry over between the reads of one test, so a second read adds
    // to what the first set.
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile warmUp;
    plat::DateTime sensorDate;

    // Writes the text as a file in the temporary folder and returns its path as a string.
    std::string file(const std::string& name, const std::string& text) {
        plat::writeFileAtomic(dir.path() / name, text);
        return (dir.path() / name).string();
    }
};

TEST_F(FWDReadTest, AFileSetsTheFWDsVariables) {
    const std::string f = file("warmup.ddx",
                               "[Operations Information]\r\nOperatorName = Pat Quinn\r\n\r\n"
                               "[Device Information]\r\nDeviceDesignationName = Dynatest 8000\r\nDeviceModelNumber = F25\r\n"
                               "DeviceSerialNumber = 1234\r\nLoadCellSerialNumber =   LC77  \r\n"
                               "SensorSerialNumbers = A 1,  B2,C3\r\n\r\n"
                               "[Device Configuration]\r\nNumberOfDeflectionSensors = 4\r\n\r\n"
                               "[Device Calibration]\r\nLoadCellCalibrationCenterDate = 01-Feb-2004\r\n"
                               "LoadCellCalibrationCenterGain = 1.0023\r\nSensorCalibrationCenterDate = 05-Mar-2005\r\n"
                               "SensorCalibrationCenterGain = 1.01, 1.02\r\n");
    state->Manufacturer = 3;
    // The read trims values, splits the serials at commas while keeping inner spaces ("A 1"), pads
    // a count of 4 with an empty serial and zero gains, takes the maker from the designation name
    // over the 3 set before, and hands the sensors' date back through sensorDate.
    ReadFWDConfig(*state, warmUp, sensorDate, f);
    EXPECT_EQ(state->OperatorName, "Pat Quinn");
    EXPECT_EQ(state->DeviceDesignationName, "Dynatest 8000");
    EXPECT_EQ(state->Manufacturer, 0);
    EXPECT_EQ(state->DeviceModelNumber, "F25");
    EXPECT_EQ(state->DeviceSerialNumber, "1234");
    EXPECT_EQ(state->LoadCell.Serial, "LC77");
    EXPECT_EQ(state->LoadCell.InitialGain, 1.0023);
    EXPECT_EQ(state->LoadCell.CalibrationCenterDate, (plat::DateTime{2004, 2, 1}));
    EXPECT_EQ(state->NumberOfDeflectionSensors, 4);
    const char* serials[] = {"A 1", "B2", "C3", ""};
    const double gains[] = {1.01, 1.02, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state->SensorData(i).Serial, serials[i]) << i;
        EXPECT_EQ(state->SensorData(i).InitialGain, gains[i]) << i;
    }
    EXPECT_EQ(sensorDate, (plat::DateTime{2005, 3, 5}));
}

TEST_F(FWDReadTest, TwoJilsFilesMergeAndAnUnknownNameKeepsTheMaker) {
    const std::string cfg = file("jils.cfgcvt.ddx", "[Device Information]\r\nDeviceDesignationName = JILS 20\r\n\r\n"
                                                    "[Device Calibration]\r\nLoadCellCalibrationCenterGain = 0.987\r\n");
    const std::string dat = file("jils.datcvt.ddx", "[Device Information]\r\nSensorSerialNumbers = J1, J2, J3, J4, J5, J6, J7\r\n\r\n"
                                                    "[Device Configuration]\r\nNumberOfDeflectionSensors = 7\r\n");
    // Each JILS conversion holds part of the configuration; the second read keeps what the first
    // set and adds the rest.
    ReadFWDConfig(*state, warmUp, sensorDate, cfg);
    ReadFWDConfig(*state, warmUp, sensorDate, dat);
    EXPECT_EQ(state->Manufacturer, 2);
    EXPECT_EQ(state->LoadCell.InitialGain, 0.987);
    EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
    EXPECT_EQ(state->SensorData(6).Serial, "J7");
    EXPECT_EQ(Element(warmUp, "Device Information", "DeviceDesignationName"), "JILS 20");

    auto other = std::make_unique<calibdata::CalibState>();
    other->Manufacturer = 1;
    calibdata::PDDXFile fresh;
    // A designation that names no maker leaves the maker as it was.
    ReadFWDConfig(*other, fresh, sensorDate, file("plain.ddx", "[Device Information]\r\nDeviceDesignationName = Unit 7\r\n"));
    EXPECT_EQ(other->Manufacturer, 1);
}

TEST_F(FWDReadTest, ACountAboveTwelveOrAGainThatIsNoNumberIsAnError) {
    state->NumberOfDeflectionSensors = 7;
    // 13 is above the twelve sensors the page offers: the read throws PDDXCountError and the count
    // keeps 7.
    EXPECT_THROW(ReadFWDConfig(*state, warmUp, sensorDate,
                               file("many.ddx", "[Device Configuration]\r\nNumberOfDeflectionSensors = 13\r\n")),
                 calibdata::PDDXCountError);
    EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
    try {
        ReadFWDConfig(*state, warmUp, sensorDate,
                      file("gain.ddx", "[Device Configuration]\r\nNumberOfDeflectionSensors = 6\r\n\r\n"
                                       "[Device Calibration]\r\nSensorCalibrationCenterGain = 1.0, abc\r\n"));
        ADD_FAILURE() << "a gain that is no number was read";
    } catch (const std::runtime_error& e) {
        // The error counts sensors from 1: the second gain, "abc", gives "sensor 2".
        EXPECT_NE(std::string(e.what()).find("sensor 2"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadFWDConfig(*state, warmUp, sensorDate,
                               file("lc.ddx", "[Device Calibration]\r\nLoadCellCalibrationCenterGain = one\r\n")),
                 std::runtime_error);
}

// The FWD's configuration and the center configuration of a continued calibration are taken
// from the text that was read and checked: a file of the name that says otherwise on disk, or
// none, is not read.
TEST_F(FWDReadTest, AContinueTakesTheConfigurationsFromTheCheckedText) {
    const std::string text = "[Device Information]\r\nDeviceDesignationName = Dynatest 8000\r\nDeviceSerialNumber = 1234\r\n"
                             "SensorSerialNumbers = A1,B2\r\n\r\n[Device Configuration]\r\nNumberOfDeflectionSensors = 2\r\n";
    // With no file at the path, and with one that says otherwise, the values come from the parsed
    // text.
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "another file on disk" : "no file on disk");
        const std::string path = (dir.path() / "InterimCal.DDX").string();
        if (onDisk)
            file("InterimCal.DDX", "[Device Information]\r\nDeviceSerialNumber = 9999\r\n\r\n"
                                   "[Device Configuration]\r\nNumberOfDeflectionSensors = 5\r\n");
        auto s = std::make_unique<calibdata::CalibState>();
        calibdata::PDDXFile data;
        // PDDXSource::parse carries the text with its path, and TakeFWDConfig reads only the text.
        TakeFWDConfig(*s, data, sensorDate, calibdata::PDDXSource::parse(text, path));
        EXPECT_EQ(s->DeviceSerialNumber, "1234");
        EXPECT_EQ(s->NumberOfDeflectionSensors, 2);
        EXPECT_EQ(s->SensorData(1).Serial, "B2");
    }
}

// A key of an FWD configuration given twice with two values refuses it naming the key, before
// anything is set.
TEST_F(FWDReadTest, AKeyGivenTwiceWithTwoValuesIsRefused) {
    state->NumberOfDeflectionSensors = 7;
    const std::string f = file("twice.ddx", "[Device Configuration]\r\nNumberOfDeflectionSensors = 6\r\n"
                                            "numberofdeflectionsensors = 9\r\n");
    try {
        // The two spellings differ only in case and count as one key; the exception names the
        // later spelling.
        ReadFWDConfig(*state, warmUp, sensorDate, f);
        ADD_FAILURE() << "the key given twice was read";
    } catch (const calibdata::PDDXKeyGivenTwiceError& e) {
        EXPECT_EQ(e.twice().key, "numberofdeflectionsensors");
    }
    EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
    // FWDConfigRefusal turns the same file into the message that names both values.
    const auto refused = FWDConfigRefusal(warmUp, f);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("the key is given twice, with the values \"6\" and \"9\""), std::string::npos) << *refused;
}

TEST_F(FWDReadTest, AMissingFileReadsAsOneWithoutValues) {
    state->NumberOfDeflectionSensors = 7;
    ReadFWDConfig(*state, warmUp, sensorDate, file("first.ddx", "[Device Information]\r\nDeviceModelNumber = F25\r\n"));
    // A path with no file, and an empty path, read as a file with no values, so the model from the
    // first read stays.
    EXPECT_NO_THROW(ReadFWDConfig(*state, warmUp, sensorDate, (dir.path() / "none.ddx").string()));
    EXPECT_EQ(state->DeviceModelNumber, "F25");
    ReadFWDConfig(*state, warmUp, sensorDate, "");
    EXPECT_EQ(state->DeviceModelNumber, "F25");
}

TEST_F(FWDReadTest, APreparedFileIsReadAndPrintedOrItsProblemSaid) {
    plat::ScopedFakeSeams seams;
    struct Case {
        const char* name;
        std::string text;  // "" names a file that is not there
        bool autoPrint;
        std::optional<std::string> problem;
        const char* model;  // DeviceModelNumber after
        bool printed;
    };
    const Case cases[] = {
        {"read", "[Device Information]\r\nDeviceModelNumber = F25\r\n", false, std::nullopt, "F25", false},
        {"read and printed", "[Device Information]\r\nDeviceModelNumber = F20\r\n", true, std::nullopt, "F20", true},
        {"no file: nothing read, printing says why", "", true, std::nullopt, "F20", false},
        {"a gain that is no number", "[Device Information]\r\nDeviceModelNumber = F30\r\n\r\n"
                                     "[Device Calibration]\r\nLoadCellCalibrationCenterGain = one\r\n",
         true,
         "There was a problem reading the PDDX file.\r\n{path}: LoadCellCalibrationCenterGain in [Device Calibration]: "
         "the load cell gain is not a number: \"one\"",
         "F20", false},
        {"a sensor count the page does not offer", "[Device Information]\r\nDeviceModelNumber = F40\r\n\r\n"
                                                   "[Device Configuration]\r\nNumberOfDeflectionSensors = 3\r\n",
         true, "There was a problem reading the PDDX file.\r\nThe number of sensors, 3, is not one of 6 to 12.", "F20",
         false},
    };
    // The cases run in order on one state: once the second case sets F20, every later refusal or
    // missing file leaves F20 in the state, and each refusal leaves it in the data set too.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.printer.jobs.clear();
        seams.box.asked.clear();
        state->AutoPrint = c.autoPrint;
        // A new name for each case, so a case without text names a file that was never written.
        const std::string name = "prepared" + std::to_string(++n) + "cvt.ddx";
        const std::string path = c.text.empty() ? (dir.path() / name).string() : file(name, c.text);
        std::optional<std::string> problem = c.problem;
        // 6 is the length of "{path}", which is replaced by the case's path.
        if (problem && problem->find("{path}") != std::string::npos) problem->replace(problem->find("{path}"), 6, path);
        EXPECT_EQ(ReadPreparedFWDFile(*state, warmUp, path), problem);
        EXPECT_EQ(state->DeviceModelNumber, c.model) << "a refused file sets nothing";
        if (c.problem) {
            EXPECT_EQ(Element(warmUp, "Device Information", "DeviceModelNumber"), "F20");
        }
        // Only a file that is read while AutoPrint is set is printed, once; a missing file prints
        // nothing.
        EXPECT_EQ(seams.printer.jobs.size(), c.printed ? 1u : 0u);
    }
    // The sensors' date goes into the state.
    calibdata::PDDXFile fresh;
    // A fresh data set; the sensors' date goes into SensorCalibrationDate, unlike ReadFWDConfig,
    // which hands it back through its own argument.
    EXPECT_EQ(ReadPreparedFWDFile(*state, fresh,
                                  file("dated.ddx", "[Device Calibration]\r\nSensorCalibrationCenterDate = 05-Mar-2005\r\n")),
              std::nullopt);
    EXPECT_EQ(state->SensorCalibrationDate, (plat::DateTime{2005, 3, 5}));
}

TEST(FWDReadDialog, StartsInTheTransferFolderWithTheMakersFilter) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->LocationOfFWDDataTransfer = "/data/FWD files/";
    ChooseMaker(*s, 3);
    // The dialog starts in the folder the last transfer came from, uses the filter ChooseMaker set
    // for maker 3, and names no file.
    const plat::FileDialogRequest req = ReadFWDConfigDialog(*s);
    EXPECT_EQ(req.title, "Open FWD Warm-up or config file");
    EXPECT_EQ(req.initialDir, "/data/FWD files/");
    EXPECT_EQ(req.filter, "FVO.INI File|*.INI|PDDX Files|*.ddx|All files|*.*");
    EXPECT_EQ(req.fileName, "");
}

// ---- A chosen file made ready -----------------------------------------------------------------

class PrepareTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir data, bin, fwd;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile warmUp;

    // Each test has its own program folder, executable folder and FWD folder; the executable
    // folder is global, so TearDown clears it.
    void SetUp() override {
        state->ProgramFolder = data.path();
        state->InterimBaseName = "InterimCal20240315";
        state->CurrentProcStep = calibdata::StepCode::SetupNewCalibration;
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        // The conversion is the file's own bytes.
        seams.process.onRun = [](const std::string&, const std::vector<std::string>& args) {
            // The converter's first argument is the input path, a comma and the converter code
            // (",1" at a later check); cutting at the last comma keeps a path holding commas
            // whole.
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            // The scripted conversion writes the input's bytes to the name OutputFileNameFor
            // gives, so the conversion equals the chosen file.
            plat::writeFileAtomic(calibdata::OutputFileNameFor(input), plat::readFileBytes(input));
        };
    }
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }

    std::string fwdFile(const std::string& folder, const std::string& name, const std::string& bytes = "x") {
        fs::create_directories(fwd.path() / folder);
        plat::writeFileAtomic(fwd.path() / folder / name, bytes);
        return (fwd.path() / folder / name).string();
    }

    using Files = std::map<std::string, std::string>;
    // Every file of a folder with its bytes.
    static Files filesIn(const fs::path& folder) {
        Files files;
        std::error_code ec;
        // With an error_code, a missing folder gives an empty map instead of throwing, which the
        // checks rely on when no interim folder was made.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            files[it->path().filename().string()] = plat::readFileBytes(it->path());
        return files;
    }
    Files interimFiles() const { return filesIn(data.path() / "InterimCal20240315"); }
    // Starts a case from exactly the given interim files, removing what an earlier case left.
    void resetInterim(const Files& files) {
        fs::remove_all(data.path() / "InterimCal20240315");
        fs::create_directories(data.path() / "InterimCal20240315");
        for (const auto& [name, bytes] : files) plat::writeFileAtomic(data.path() / "InterimCal20240315" / name, bytes);
    }
    // A configuration of n sensors as the converter writes it (the scripted converter takes the
    // chosen file's bytes as its conversion).
    static std::string sensorsFile(int n) {
        std::string serials, gains;
        for (int i = 1; i <= n; ++i) {
            // For n of 3 the serials are "S1, S2, S3" and the gains "1.01, 1.02, 1.03".
            serials += (i > 1 ? ", S" : "S") + std::to_string(i);
            gains += (i > 1 ? ", 1.0" : "1.0") + std::to_string(i);
        }
        return "[Device Information]\r\nSensorSerialNumbers = " + serials +
               "\r\n\r\n[Device Configuration]\r\nNumberOfDeflectionSensors = " + std::to_string(n) +
               "\r\n\r\n[Device Calibration]\r\nSensorCalibrationCenterGain = " + gains + "\r\n";
    }
};

TEST_F(PrepareTest, AMakersFileIsConvertedInTheInterimFolder) {
    state->Manufacturer = 0;
    // The folder's name holds the file's name: the folder is the file's parent all the same.
    const std::string chosen = fwdFile("T1.F25 copies", "T1.F25");
    // Maker 0's file goes through the converter: the transfer folder is the chosen file's parent
    // with a trailing "/", the extension is F25 and the converter code 1.
    PreparedFile p = PrepareFWDFile(*state, chosen);
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_EQ(state->LocationOfFWDDataTransfer, (fwd.path() / "T1.F25 copies").string() + "/");
    EXPECT_EQ(state->FWDDataFileExtension, "F25");
    EXPECT_EQ(state->ConverterFileTypeCode, 1);
    EXPECT_TRUE(p.converted);
    // Converted aside in the interim folder, from a copy there.
    const fs::path interim = data.path() / "InterimCal20240315";
    EXPECT_EQ(fs::path(p.path).parent_path(), interim);
    ASSERT_EQ(seams.process.calls.size(), 1u);
    // The converter runs once, on the copy in the interim folder, with the code set above after a
    // comma.
    EXPECT_EQ(seams.process.calls[0].args[0], p.aside.copy.string() + ",1");
    EXPECT_EQ(p.aside.copyTarget, interim / "T1.F25");
    // Read, the copy and its conversion stand under the file's own names.
    EXPECT_EQ(ReadPreparedFWDFile(*state, warmUp, p), std::nullopt);
    EXPECT_TRUE(p.aside.empty());
    EXPECT_EQ(interimFiles(), (Files{{"T1.F25", "x"}, {"T1cvt.DDX", "x"}}));
}

// Read FWD Configuration with a maker's file: the chosen file's copy and conversion replace
// the interim folder's files of that name only when the file is read. A file refused (its
// sensor count not one the page offers, a converter that fails) or an earlier conversion kept
// leaves the folder as it was, so that the next read asks no question for a refused file.
TEST_F(PrepareTest, AConfigurationFilesConversionIsTakenOnlyWhenTheFileIsRead) {
    const Files earlier{{"FVO.INI", "the earlier configuration"}, {"FVOcvt.DDX", "the earlier conversion"}};
    const std::string six = sensorsFile(6), three = sensorsFile(3);
    struct Case {
        const char* name;
        Files before;
        std::string file;  // the FVO.INI chosen, which the scripted converter takes as it is
        bool converterFails;
        std::vector<int> answers;
        std::optional<std::string> problem;  // nullopt: read
        Files after;
    };
    const std::string threeSensors =
        std::string(kReadProblem) + "\r\nThe number of sensors, 3, is not one of 6 to 12.";
    // A replace question comes only when earlier files are in the interim folder, and the answers
    // list answers it: vbYes replaces, vbNo keeps the earlier conversion and reads nothing; on any
    // problem the folder keeps what it held before and the count keeps 7.
    const Case cases[] = {
        {"read", {}, six, false, {}, std::nullopt, {{"FVO.INI", six}, {"FVOcvt.DDX", six}}},
        {"refused for its sensor count", {}, three, false, {}, threeSensors, {}},
        {"an earlier read's files replaced", earlier, six, false, {plat::vbYes}, std::nullopt,
         {{"FVO.INI", six}, {"FVOcvt.DDX", six}}},
        {"refused, an earlier read's files there", earlier, three, false, {plat::vbYes}, threeSensors, earlier},
        {"the converter fails", earlier, six, true, {plat::vbYes},
         std::string(kReadProblem) + "\r\nVelkorn: FVO.INI: line 3: cut", earlier},
        {"the earlier conversion kept", earlier, six, false, {plat::vbNo}, std::string(kReadProblem), earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetInterim(c.before);
        state->Manufacturer = 3;
        state->NumberOfDeflectionSensors = 7;
        const std::string chosen = fwdFile("x", "FVO.INI", c.file);
        seams.box.answers.assign(c.answers.begin(), c.answers.end());
        seams.box.asked.clear();
        // A failing converter gives 2 and one line on its output; the problem quotes that line
        // without its newline.
        seams.process.result = {true, c.converterFails ? 2 : 0, "", false,
                                c.converterFails ? "Velkorn: FVO.INI: line 3: cut\n" : ""};
        PreparedFile p = PrepareFWDFile(*state, chosen);
        // A preparation that fails reports its own message, and nothing is read.
        std::optional<std::string> problem = p.ok ? ReadPreparedFWDFile(*state, warmUp, p) : p.message;
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(state->NumberOfDeflectionSensors, c.problem ? 7 : 6);
        // The question count equals the answers given, so no other message is asked.
        EXPECT_EQ(seams.box.asked.size(), c.answers.size()) << "the replace question, and nothing else";
        EXPECT_EQ(interimFiles(), c.after);
        EXPECT_EQ(filesIn(fwd.path() / "x"), (Files{{"FVO.INI", c.file}})) << "the chosen file untouched";
    }
}

// A KUAB FVO.INI of three sensors is refused, and nothing of it stays: read again, it is
// converted again without a question. A file of six sensors is read and its files kept, so
// that the next read asks whether to replace its conversion.
TEST_F(PrepareTest, ARefusedConfigurationIsReadAgainWithoutAQuestion) {
    state->Manufacturer = 3;
    auto read = [&](const std::string& content) {
        PreparedFile p = PrepareFWDFile(*state, fwdFile("x", "FVO.INI", content));
        return p.ok ? ReadPreparedFWDFile(*state, warmUp, p) : p.message;
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each refusal leaves the interim folder empty, so the second attempt is converted again
        // without a question.
        EXPECT_EQ(read(sensorsFile(3)), std::string(kReadProblem) + "\r\nThe number of sensors, 3, is not one of 6 to 12.");
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_EQ(interimFiles(), Files{});
    }
    EXPECT_EQ(read(sensorsFile(6)), std::nullopt);
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_EQ(interimFiles(), (Files{{"FVO.INI", sensorsFile(6)}, {"FVOcvt.DDX", sensorsFile(6)}}));
    // With six sensors read, their files stay; the next read finds the conversion there, asks
    // once, and with vbNo reads nothing, so the count keeps 6.
    seams.box.answers.assign({plat::vbNo});
    EXPECT_EQ(read(sensorsFile(8)), std::string(kReadProblem));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text.rfind("The file " + (data.path() / "InterimCal20240315" / "FVOcvt.DDX").string() +
                                                " already exist.",
                                            0),
              0u)
        << seams.box.asked[0].text;
    EXPECT_EQ(state->NumberOfDeflectionSensors, 6);
}

TEST_F(PrepareTest, APDDXFileIsReadAsItIs) {
    state->Manufacturer = 3;
    const std::string chosen = fwdFile("x", "unit.DDX");
    const PreparedFile p = PrepareFWDFile(*state, chosen);
    ASSERT_TRUE(p.ok);
    // A PDDX file is read from where it was chosen, with converter code 0 and no converter run.
    EXPECT_EQ(p.path, chosen);
    EXPECT_EQ(state->ConverterFileTypeCode, 0);
    EXPECT_FALSE(p.converted);
    EXPECT_TRUE(seams.process.calls.empty());
}

TEST_F(PrepareTest, AFailedConversionIsReportedWithTheConvertersLine) {
    state->Manufacturer = 0;
    // No scripted output is written, and the failing result's line follows kReadProblem and CRLF
    // in the message.
    seams.process.onRun = nullptr;
    seams.process.result = {true, 2, "", false, "Velkorn: /data/T1.F25: no drop records\n"};
    const PreparedFile p = PrepareFWDFile(*state, fwdFile("x", "T1.F25"));
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.message, "There was a problem reading the PDDX file.\r\nVelkorn: /data/T1.F25: no drop records");
}

TEST_F(PrepareTest, KeepingAnEarlierConversionReadsNothing) {
    state->Manufacturer = 0;
    fs::create_directories(data.path() / "InterimCal20240315");
    // An earlier conversion of the same name is in the interim folder; answering vbNo keeps it,
    // and the converter never runs.
    plat::writeFileAtomic(data.path() / "InterimCal20240315" / "T1cvt.DDX", "old");
    seams.box.answers.push_back(plat::vbNo);
    const PreparedFile p = PrepareFWDFile(*state, fwdFile("x", "T1.F25"));
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.message, "There was a problem reading the PDDX file.");
    EXPECT_TRUE(seams.process.calls.empty());
}

TEST_F(PrepareTest, JilsChoosesTheFilterForTheNextOpening) {
    state->Manufacturer = 2;
    PrepareFWDFile(*state, fwdFile("x", "unit.cfg"));
    // A JILS .cfg file gets code 10 and the file ending "PAr" gets 7; the filter for the next
    // opening follows the extension as given.
    EXPECT_EQ(state->ConverterFileTypeCode, 10);
    EXPECT_EQ(state->FWDFileFilter, JilsFilterAfter("cfg"));
    PrepareFWDFile(*state, fwdFile("x", "SETUp.PAr"));
    EXPECT_EQ(state->ConverterFileTypeCode, 7);
    EXPECT_EQ(state->FWDFileFilter, JilsFilterAfter("PAr"));
}


// The FWD's configuration data set: every number in turn with a decimal comma, a thousands
// separator, "&H" or a letter for a digit, and every date in a form the files do not write,
// refuses the file in one message naming it and the key, and changes nothing. The plain file
// reads as before.
TEST_F(FWDReadTest, EveryNumberOrDateInAnotherGrammarRefusesTheFileNamingItsKey) {
    plat::ScopedFakeSeams seams;
    const std::string sample =
        "[Operations Information]\r\nOperatorName = Pat Quinn\r\n\r\n"
        "[Device Information]\r\nDeviceDesignationName = Dynatest 8000\r\nDeviceModelNumber = F25\r\n"
        "DeviceSerialNumber = FWD-1234\r\nLoadCellSerialNumber = LC77\r\n"
        "SensorSerialNumbers = A1, B2, C3, D4, E5, F6\r\n\r\n"
        "[Device Configuration]\r\nNumberOfDeflectionSensors = 6\r\n\r\n"
        "[Device Calibration]\r\nLoadCellCalibrationCenterDate = 01-Feb-2004\r\n"
        "LoadCellCalibrationCenterGain = 1.0023\r\nSensorCalibrationCenterDate = 3/5/2005\r\n"
        "SensorCalibrationCenterGain = 1.01, 1.02, 0.998, 1, 1.003, 1012.5\r\n";
    using Site = skmtest::SiteVariants;
    std::vector<Site> sites = skmtest::EveryNumberVariant(sample);
    // Eight number sites: the sensor count, the load cell gain and six sensor gains.
    ASSERT_EQ(sites.size(), 8u);  // the count and the seven gains
    // The dates as another locale, a hand or a cut copy writes them.
    for (const char* key : {"LoadCellCalibrationCenterDate", "SensorCalibrationCenterDate"}) {
        // at is where the value starts, after the key and " = " (3 characters); size runs to the
        // CR that ends the line.
        const std::size_t at = sample.find(std::string(key) + " = ") + std::string(key).size() + 3;
        const std::size_t size = sample.find('\r', at) - at;
        // Each date site takes six forms the files do not write, and its last member places the
        // value by key, offset and length.
        sites.push_back({key,
                         sample.substr(at, size),
                         {{"day first", "13/5/2005"},
                          {"points", "5.3.2005"},
                          {"a month of another language", "05-Okt-2005"},
                          {"a day that is none", "2/30/2005"},
                          {"a letter for a digit", "3/5/2OO5"},
                          {"cut", "3/5/"}},
                         {key, 1, at, size}});
    }

    const std::string path = file("config.ddx", sample);
    // The unchanged sample reads, its month-first sensor date included, and 1012.5 shows that a
    // gain is taken whole.
    ASSERT_EQ(ReadPreparedFWDFile(*state, warmUp, path), std::nullopt);
    EXPECT_EQ(state->LoadCell.InitialGain, 1.0023);
    EXPECT_EQ(state->LoadCell.CalibrationCenterDate, (plat::DateTime{2004, 2, 1}));
    EXPECT_EQ(state->SensorCalibrationDate, (plat::DateTime{2005, 3, 5}));
    EXPECT_EQ(state->NumberOfDeflectionSensors, 6);
    EXPECT_EQ(state->SensorData(5).InitialGain, 1012.5);
    EXPECT_EQ(state->SensorData(2).InitialGain, 0.998);

    // A fresh state and an empty data set, the state copied as start, so each refusal can be
    // checked to change nothing.
    state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile page;  // the page's data set, empty as at the start
    const std::unique_ptr<calibdata::CalibState> start = std::make_unique<calibdata::CalibState>(*state);
    for (const Site& site : sites) {
        for (const skmtest::NumberVariant& v : site.variants) {
            SCOPED_TRACE(site.key + " \"" + site.plain + "\" with " + v.kind + ": \"" + v.text + "\"");
            // Each variant rewrites the same config.ddx, so the refusal must name that path and
            // the site's key.
            const std::string changed = file("config.ddx", skmtest::WithNumber(sample, site.where, v.text));
            const std::optional<std::string> refusal = ReadPreparedFWDFile(*state, page, changed);
            ASSERT_TRUE(refusal.has_value()) << "read as another value";
            EXPECT_NE(refusal->find(path), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find(site.key), std::string::npos) << *refusal;
            // The state is compared whole with its starting copy.
            EXPECT_TRUE(*state == *start) << "a refused file changed the FWD's variables";
        }
    }
}

}  // namespace
