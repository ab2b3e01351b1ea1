// The calibration center page without widgets: the display formats of its boxes, the colours
// and tips of its check, the name and operator keys, the centers list, and the steps around
// reading another center configuration.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/PageServices.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "setup/CenterPage.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace setup;
using calibdata::CalibState;

namespace {

// The colours the page's boxes and buttons take, shortened so each case table below stays one row
// per case: window background where nothing is asked, light orange where something must be
// updated, light yellow for a warning, green for a ready button, button face for the plain read
// button.
constexpr Colour kW = calibdata::pages::ColourWindowBackground;
constexpr Colour kO = calibdata::pages::ColourLightOrange;
constexpr Colour kY = calibdata::pages::ColourLightYellow;
constexpr Colour kG = calibdata::pages::ColourGreen;
constexpr Colour kF = calibdata::pages::ColourButtonFace;

// Binary mode writes the text byte for byte, so the "\r\n" line ends the cases give reach the file
// as they are and are not translated on the way out.
void writeCenterPageFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// A date with only year, month and day set; the time fields keep what plat::DateTime starts them
// at, so only whole days matter in the age checks.
plat::DateTime centerDay(int y, int m, int d) {
    plat::DateTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    return t;
}

// The fixed day every box and age check below is measured against, so no result depends on the
// clock the test runs under.
const plat::DateTime kToday = centerDay(2024, 3, 15);

// Each row sets one or two fields on a fresh state, builds the boxes with the daily calibration
// valid, and compares one box's text exactly, leading spaces included: an ID of 7 shows "07", and
// the daily -1 g box shows one decimal beside a +1 g of exactly 1 V (" -1,000.0") but none beside
// a +1 g above it ("  -1,200").
TEST(CenterPageBoxes, EachBoxShowsItsValueInTheFixedFormat) {
    struct Case {
        const char* name;
        // Function pointers, not std::function: the lambdas capture nothing, and the table
        // stays constant data instead of 62 instantiations built at run time.
        void (*set)(CalibState&);
        // A captureless lambda with an `auto&` parameter converts to this pointer type, its
        // parameter deduced as const CenterBoxes&.
        std::string (*box)(const CenterBoxes&);
        const char* shown;
    };
    // Static constexpr: captureless lambdas are constexpr since C++17, so the whole table is built
    // at compile time.
    static constexpr Case cases[] = {
        {"ID of one digit", [](CalibState& s) { s.CalCenterIDCode = 7; }, [](auto& b) { return b.centerID; }, "07"},
        {"load cell coefficient 0", [](CalibState& s) { s.ReferenceLoadCellCalibrationCoefficients(2) = 0; },
         [](auto& b) { return b.refLoadCellCalA[2]; }, "  0"},
        {"load cell coefficient positive", [](CalibState& s) { s.ReferenceLoadCellCalibrationCoefficients(1) = 0.0015; },
         [](auto& b) { return b.refLoadCellCalA[1]; }, "  1.50000E-03"},
        {"load cell coefficient negative", [](CalibState& s) { s.ReferenceLoadCellCalibrationCoefficients(4) = -20; },
         [](auto& b) { return b.refLoadCellCalA[4]; }, " -2.00000E+01"},
        {"certificate coefficient 0", [](CalibState& s) { s.AccelRefCalibrationCoefficients(0) = 0; },
         [](auto& b) { return b.cert[0]; }, "  0.000E+00"},
        {"certificate coefficient negative", [](CalibState& s) { s.AccelRefCalibrationCoefficients(3) = -0.1234; },
         [](auto& b) { return b.cert[3]; }, " -1.234E-01"},
        {"daily +1 g of exactly 1 V", [](CalibState& s) { s.AccelDailyCalibrationPlus1GVoltage = 1.0; },
         [](auto& b) { return b.dailyP1GDC; }, "  1,000.0"},
        {"daily -1 g beside a +1 g of 1 V",
         [](CalibState& s) { s.AccelDailyCalibrationPlus1GVoltage = 1.0; s.AccelDailyCalibrationMinus1GVoltage = -1.0; },
         [](auto& b) { return b.dailyM1GDC; }, " -1,000.0"},
        {"daily +1 g above 1 V", [](CalibState& s) { s.AccelDailyCalibrationPlus1GVoltage = 1.2; },
         [](auto& b) { return b.dailyP1GDC; }, "   1,200"},
        {"daily -1 g beside a +1 g above 1 V",
         [](CalibState& s) { s.AccelDailyCalibrationPlus1GVoltage = 1.2; s.AccelDailyCalibrationMinus1GVoltage = -1.2; },
         [](auto& b) { return b.dailyM1GDC; }, "  -1,200"},
        {"certificate +1 g below 0.1 V", [](CalibState& s) { s.AccelRefPlus1GDC = 0.05; },
         [](auto& b) { return b.certP1GDC; }, "  050"},
        {"certificate -1 g", [](CalibState& s) { s.AccelRefMinus1GDC = -1.0123; },
         [](auto& b) { return b.certM1GDC; }, " -1,012"},
        {"reference gravity", [](CalibState&) {}, [](auto& b) { return b.nistGravity; }, "  9.80665"},
        {"field gravity", [](CalibState&) {}, [](auto& b) { return b.fieldGravity; }, "  9.806650"},
        {"Celsius", [](CalibState& s) { s.AccelDailyCalibrationTemperatureUnit = "Celsius"; },
         [](auto& b) { return b.dailyTempUnit; }, " \xB0" "C"},
        {"any other unit", [](CalibState& s) { s.AccelDailyCalibrationTemperatureUnit = "Fahrenheit"; },
         [](auto& b) { return b.dailyTempUnit; }, " \xB0" "F"},
        {"temperature", [](CalibState& s) { s.AccelDailyCalibrationTemp = 21.36; }, [](auto& b) { return b.dailyTemp; },
         "  21.4"},
        {"slope", [](CalibState& s) { s.AccelNewSlopeFactor = 0.99876; }, [](auto& b) { return b.slopeFactor; },
         "  0.9988"},
        {"English trigger units", [](CalibState& s) { s.EnglishUnits = true; }, [](auto& b) { return b.triggerUnits; },
         "pound-force"},
        {"metric trigger units", [](CalibState& s) { s.EnglishUnits = false; }, [](auto& b) { return b.triggerUnits; },
         "kN"},
        {"load cell excitation", [](CalibState& s) { s.ReferenceLoadCellExcitationVolts = 5; },
         [](auto& b) { return b.refLoadCellExcitation; }, " 05"},
        {"accelerometer excitation", [](CalibState& s) { s.AccelExcitationVolts = 12; },
         [](auto& b) { return b.accelerometerExcitation; }, " 12"},
        {"shunt voltages", [](CalibState& s) { s.ReferenceLoadCellPlusVoltage = 1.23456; },
         [](auto& b) { return b.refLoadCellBPlus; }, "  1.2346"},
        {"negative shunt voltage", [](CalibState& s) { s.ReferenceLoadCellMinusVoltage = -1.5; },
         [](auto& b) { return b.refLoadCellBMinus; }, " -1.5000"},
        // A value that rounds to zero at the box's digits shows without a sign.
        {"unbalanced zero that rounds to zero", [](CalibState& s) { s.ReferenceLoadCellUnbalancedZero = -0.00004; },
         [](auto& b) { return b.refLoadCellUnbalancedZero; }, " 0.0000"},
        {"negative unbalanced zero", [](CalibState& s) { s.ReferenceLoadCellUnbalancedZero = -0.00005; },
         [](auto& b) { return b.refLoadCellUnbalancedZero; }, " -0.0001"},
        {"temperature that rounds to zero", [](CalibState& s) { s.AccelDailyCalibrationTemp = -0.04; },
         [](auto& b) { return b.dailyTemp; }, "  0.0"},
        {"daily -1 g that rounds to zero",
         [](CalibState& s) { s.AccelDailyCalibrationPlus1GVoltage = 1.2; s.AccelDailyCalibrationMinus1GVoltage = -0.0004; },
         [](auto& b) { return b.dailyM1GDC; }, "  0"},
        {"load cell date", [](CalibState& s) { s.ReferenceLoadCellCalibrationDate = centerDay(2023, 6, 2); },
         [](auto& b) { return b.refLoadCellCalDate; }, " 02-Jun-2023"},
        {"daily time", [](CalibState& s) { s.AccelDailyCalibrationTime = plat::DateTime{2024, 3, 15, 9, 5, 7}; },
         [](auto& b) { return b.dailyTime; }, " 09:05:07"},
        {"serial numbered equipment",
         [](CalibState& s) {
             // Four distinct short values, so the expected text shows each on its own labelled
             // line, in this order, a tab before each value and "\r\n" between lines but not after
             // the last.
             s.SignalConditionerSerialNumber = "SC1";
             s.AtoDBoardSerialNumber = "K2";
             s.AccelerometerSerialNumber = "A3";
             s.ReferenceLoadCellName = "L4";
         },
         [](auto& b) { return b.serialEquipment; },
         "     Signal Conditioner: \tSC1\r\n    KUSB DAQ Board: \tK2\r\n          Accelerometer: \tA3\r\n"
         " Reference Load Cell: \tL4"},
    };
    // A fresh state per case keeps one case's fields out of the next one's text; rows that set
    // nothing, the two gravities, show what a new state starts with.
    for (const Case& c : cases) {
        auto s = std::make_unique<CalibState>();
        c.set(*s);
        EXPECT_EQ(c.box(CenterPageBoxes(*s, kToday, true)), c.shown) << c.name;
    }
}

// The limit is counted in days, not by calendar date: from 16 Mar 2023 to 15 Mar 2024 is 365 days
// across 29 Feb 2024 and stays unmarked, one day earlier is 366 and turns yellow with the
// out-of-date tip.
TEST(CenterPageBoxes, AReferenceLoadCellOlderThanAYearIsMarked) {
    struct Case {
        plat::DateTime calibrated;
        Colour colour;
        std::string_view tip;
    };
    const Case cases[] = {
        {centerDay(2023, 3, 16), kW, ""},  // 365 days: still current
        {centerDay(2023, 3, 15), kY, kLoadCellOutOfDateTip},  // 366 days
        {centerDay(2024, 3, 15), kW, ""},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<CalibState>();
        s->ReferenceLoadCellCalibrationDate = c.calibrated;
        const CenterBoxes b = CenterPageBoxes(*s, kToday, true);
        // The date goes into the failure message so a failing row names the day it was calibrated.
        EXPECT_EQ(b.loadCellDate, c.colour) << plat::Format(c.calibrated, "dd-mmm-yyyy");
        EXPECT_EQ(b.loadCellDateTip, c.tip) << plat::Format(c.calibrated, "dd-mmm-yyyy");
    }
}

// The same default state is built twice; only the validity flag passed differs, so the orange
// boxes, orange button and its tip come from that flag alone.
TEST(CenterPageBoxes, AnExpiredDailyCalibrationTurnsItsBoxesAndButtonOrange) {
    auto s = std::make_unique<CalibState>();
    const CenterBoxes valid = CenterPageBoxes(*s, kToday, true);
    EXPECT_EQ(valid.daily, kW);
    EXPECT_EQ(valid.accelButton, kG);
    EXPECT_EQ(valid.accelButtonTip, "");
    const CenterBoxes expired = CenterPageBoxes(*s, kToday, false);
    EXPECT_EQ(expired.daily, kO);
    EXPECT_EQ(expired.accelButton, kO);
    EXPECT_EQ(expired.accelButtonTip, "Accelerometer must be calibrated before continuing.");
}

// Six of the eight combinations of named, daily and load-cell-only: approval needs a name and
// either a valid daily calibration or load-cell-only mode, and without a name the operator box is
// orange and approval off whatever the other two say.
TEST(CenterPageCheck, TheOperatorAndTheDailyCalibrationOrLoadCellOnlyOpenTheConfirmation) {
    struct Case {
        bool named, daily, loadCellOnly;
        Colour operatorBox;
        bool approve;
    };
    const Case cases[] = {
        {true, true, false, kW, true},   {true, false, true, kW, true},   {true, false, false, kW, false},
        {false, true, false, kO, false}, {false, true, true, kO, false}, {false, false, false, kO, false},
    };
    for (const Case& c : cases) {
        const CenterCheck r = CheckCenterPage(c.named, c.daily, c.loadCellOnly);
        // The three flags as digits, e.g. "101" for named, no daily, load cell only, so a failing
        // row names itself.
        const std::string at = std::to_string(c.named) + std::to_string(c.daily) + std::to_string(c.loadCellOnly);
        EXPECT_EQ(r.operatorBox, c.operatorBox) << at;
        EXPECT_EQ(r.operatorTip, c.named ? "" : "An FWD Calibration Center Operator Name is required before continuing.")
            << at;
        // The page button and the approve tip follow approval alone: green with the confirming tip
        // when enabled, orange with the update tip otherwise.
        EXPECT_EQ(r.approveEnabled, c.approve) << at;
        EXPECT_EQ(r.pageButton, c.approve ? kG : kO) << at;
        EXPECT_EQ(r.approveTip, c.approve ? "Click to confirm FWD Calibration Center information."
                                          : "All orange cells must be updated before continuing.")
            << at;
    }
}

// In review mode (true) the button reports no caption and turns yellow, with a tip that the
// existing file is restored later; otherwise it carries the update caption in the plain button
// face colour.
TEST(CenterPageCheck, TheReadButtonSaysWhatReadingDoesInEachMode) {
    const ReadCenterLook review = ReadCenterButton(true);
    EXPECT_EQ(review.tip, "Read in the OrvaneCenterConfig.ini file to be used. The existing OrvaneCenterConfig.ini "
                          "will be restored when Skellmar closes.");
    EXPECT_FALSE(review.caption);
    EXPECT_EQ(review.colour, kY);
    const ReadCenterLook board = ReadCenterButton(false);
    EXPECT_EQ(board.tip, "Read in the updated OrvaneCenterConfig.ini file.");
    EXPECT_TRUE(board.caption);
    EXPECT_EQ(board.colour, kF);
    EXPECT_EQ(kReadCenterCaption, "&Update FWD Cal Center Configuration");
}

// The flag is whether position B is used; false labels the boxes with the A pair.
TEST(CenterPageCheck, TheShuntBoxesNameThePositionUsed) {
    EXPECT_EQ(ShuntLabels(true).plus, "+B Voltage:");
    EXPECT_EQ(ShuntLabels(true).minus, "-B Voltage:");
    EXPECT_EQ(ShuntLabels(false).plus, "+A Voltage:");
    EXPECT_EQ(ShuntLabels(false).minus, "-A Voltage:");
}

// The maker is cleared to 0 only when a setup is pending, and the return tells whether the FWD
// page was started afresh; with no setup pending the maker of 3 is kept.
TEST(CenterPageCheck, ConfirmingDuringANewSetupStartsTheFWDPageWithoutAMaker) {
    for (bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "setup pending" : "no setup pending");
        auto s = std::make_unique<CalibState>();
        s->SetupPending = pending;
        s->Manufacturer = 3;
        EXPECT_EQ(StartFWDPageAfresh(*s), pending);
        EXPECT_EQ(s->Manufacturer, pending ? 0 : 3);
    }
}

// Each test gets its own temporary program folder and a fresh state whose interim base name puts
// the interim folder inside it; the folder is not created here, so each test chooses whether it
// exists.
class CenterPageFiles : public testing::Test {
protected:
    skmtest::TempDir dir;
    std::unique_ptr<CalibState> s = std::make_unique<CalibState>();
    fs::path interimFolder;

    void SetUp() override {
        s->ProgramFolder = dir.path();
        s->InterimBaseName = "InterimCal20240315";
        interimFolder = dir.path() / "InterimCal20240315";
    }
    std::string key(const fs::path& file, const char* name) {
        return plat::IniFile::load(file).get("FWD Calibration Center", name, "<none>");
    }
};

TEST_F(CenterPageFiles, NameAndOperatorAreTakenAndWrittenAsSingleKeys) {
    // The folder exists before the texts are taken, so each take also writes its key into the
    // interim copy.
    fs::create_directories(interimFolder);
    TakeCenterText(*s, CenterText::Name, "Harlow Yard");
    TakeCenterText(*s, CenterText::Operator, "P. Quint");
    EXPECT_EQ(s->CalibrationCenter, "Harlow Yard");
    EXPECT_EQ(s->CalibrationCenterOperator, "P. Quint");
    const fs::path copy = interimFolder / "OrvaneCenterConfig.Ini";
    EXPECT_EQ(key(copy, "CalibrationCenter"), "Harlow Yard");
    EXPECT_EQ(key(copy, "CalibrationCenterOperator"), "P. Quint");
}

TEST_F(CenterPageFiles, BeforeTheInterimFolderExistsOnlyTheValueIsTaken) {
    TakeCenterText(*s, CenterText::Operator, "P. Quint");
    EXPECT_EQ(s->CalibrationCenterOperator, "P. Quint");
    EXPECT_FALSE(fs::exists(interimFolder));
}

TEST_F(CenterPageFiles, AFailedWriteNamesTheFileAndTheKeyAndKeepsTheValue) {
    // A folder where the interim copy should be: the key cannot be written into it.
    fs::create_directories(interimFolder / "OrvaneCenterConfig.Ini");
    // The error must name both the file and the quoted key that could not be written.
    try {
        TakeCenterText(*s, CenterText::Name, "Kell Yard");
        FAIL() << "no error";
    } catch (const plat::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("OrvaneCenterConfig.Ini"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"CalibrationCenter\""), std::string::npos) << e.what();
    }
    // The value stays in the state although the write failed: the state is changed before the file
    // is written.
    EXPECT_EQ(s->CalibrationCenter, "Kell Yard");
}

TEST_F(CenterPageFiles, ConfirmingWritesTheInterimCopyInReviewAndTheProgramFoldersFileOtherwise) {
    fs::create_directories(interimFolder);
    // The program folder's file is written in lower case and expected back under that same
    // spelling, while the review path uses the interim copy's name.
    writeCenterPageFile(dir.path() / "orvanecenterconfig.ini", "[FWD Calibration Center]\r\n");
    s->ReviewMode = true;
    EXPECT_EQ(ApprovedCenterConfigPath(*s), interimFolder / "OrvaneCenterConfig.Ini");
    s->ReviewMode = false;
    EXPECT_EQ(ApprovedCenterConfigPath(*s), dir.path() / "orvanecenterconfig.ini");
}

// Three stages in one test: no file gives a "missing" status, a file with no fake table gives the
// reader's error in the status, and a fake table gives its rows with an empty status.
TEST_F(CenterPageFiles, TheCentersListIsReadOrSaysWhyItIsEmpty) {
    plat::ScopedFakeSeams seams;
    const std::string database = (dir.path() / "OrvaneCenters.mdb").string();
    const CentersList missing = ReadCentersList(database);
    EXPECT_TRUE(missing.rows.empty());
    EXPECT_EQ(missing.status, "The centers database " + database + " is missing.");

    writeCenterPageFile(database, "not read: the fake tables stand for it");
    const CentersList unreadable = ReadCentersList(database);
    EXPECT_TRUE(unreadable.rows.empty());
    EXPECT_EQ(unreadable.status,
              "The centers list could not be read from " + database + ": no table \"OrvaneCenters\"");

    // The fake table seam stands for the database, so the file on disk only has to exist; a row
    // keeps at most its first two columns, and a short row of one column stays as it is.
    seams.tables.tables[{database, "OrvaneCenters"}] = {{"ID", "Name", "Town"}, {{"7", "Kell Yard", "Kell"}, {"12"}}};
    const CentersList read = ReadCentersList(database);
    EXPECT_EQ(read.status, "");
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0], (std::vector<std::string>{"7", "Kell Yard"}));
    EXPECT_EQ(read.rows[1], (std::vector<std::string>{"12"}));
}

// A refused ID leaves both the code and the name as they were (3, "Before") and returns a message
// naming the ID and the database; an empty ID is taken as 0, surrounding spaces are dropped, and
// "99999" or "32768" lie beyond the 16-bit code's largest value, 32767.
TEST(CenterPageList, AClickedCenterIsTakenUnlessItsIDIsNoWholeNumber) {
    struct Case {
        const char* id;
        bool taken;
        std::int16_t code;
        const char* idBox;
    };
    const Case cases[] = {{"7", true, 7, "07"},      {"", true, 0, "00"},       {"123", true, 123, "123"},
                          {"abc", false, 3, "03"},   {"99999", false, 3, "03"}, {" 12 ", true, 12, "12"},
                          // The rule of CalCenterIDCode in a center configuration: never a
                          // fraction rounded, nor another grammar's number.
                          {"7.5", false, 3, "03"},   {"7.0", false, 3, "03"},   {"&H7", false, 3, "03"},
                          {"7e0", false, 3, "03"},   {"7,5", false, 3, "03"},   {"32768", false, 3, "03"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ID \"" << c.id << "\"");
        auto s = std::make_unique<CalibState>();
        s->CalCenterIDCode = 3;
        s->CalibrationCenter = "Before";
        // An empty result means the center was taken; otherwise it holds the message to show.
        const auto refused = ChooseCenter(*s, c.id, "Kell Yard", "/data/OrvaneCenters.mdb");
        EXPECT_EQ(!refused, c.taken) << c.id;
        EXPECT_EQ(s->CalCenterIDCode, c.code) << c.id;
        EXPECT_EQ(s->CalibrationCenter, c.taken ? "Kell Yard" : "Before") << c.id;
        // The ID box shows at least two digits: 0 gives "00", 123 gives "123".
        EXPECT_EQ(CenterIDText(*s), c.idBox) << c.id;
        if (refused) {
            EXPECT_EQ(*refused, "The center ID \"" + std::string(c.id) + "\" in /data/OrvaneCenters.mdb is not a whole number.");
        }
    }
}

TEST_F(CenterPageFiles, TheReviewBackupCopiesTheInterimCopyBesideItWhenThereIsOne) {
    // The first call runs before any folder or file exists and must neither throw nor create the
    // folder.
    BackUpCenterConfig(*s);  // no folder, no file: nothing, and no error
    EXPECT_FALSE(fs::exists(interimFolder));
    fs::create_directories(interimFolder);
    writeCenterPageFile(interimFolder / "OrvaneCenterConfig.Ini", "[FWD Calibration Center]\r\nCalCenterIDCode=4\r\n");
    // An existing backup is overwritten with the current interim copy, not kept.
    writeCenterPageFile(interimFolder / "OrvaneCenterConfigOld.Ini", "old backup");
    BackUpCenterConfig(*s);
    EXPECT_EQ(plat::readFileBytes(interimFolder / "OrvaneCenterConfigOld.Ini"),
              "[FWD Calibration Center]\r\nCalCenterIDCode=4\r\n");
}

TEST_F(CenterPageFiles, TheOpenDialogStartsInTheProgramFolder) {
    const plat::FileDialogRequest r = CenterConfigDialog(*s);
    EXPECT_EQ(r.title, "Open");
    EXPECT_EQ(r.filter, "FWD Cal. Center Files|*.ini");
    // The dialog starts in the program folder, given as a plain string with no file name proposed.
    EXPECT_EQ(r.initialDir, dir.path().string());
    EXPECT_EQ(r.fileName, "");
    EXPECT_TRUE(r.mustExist);
}

// Four files: one without the center section, one whose ID is out of range, one with only two
// keys, and one built from the full text with two edits, which alone is taken.
TEST_F(CenterPageFiles, AChosenFileThatIsNoCenterConfigurationIsRefused) {
    const fs::path none = dir.path() / "notes.ini";
    writeCenterPageFile(none, "[Other]\r\nA=1\r\n");
    const fs::path badValue = dir.path() / "bad.ini";
    writeCenterPageFile(badValue, skmtest::CenterConfigWith({{"CalCenterIDCode", "99999"}}));
    const fs::path missing = dir.path() / "missing.ini";
    writeCenterPageFile(missing, "[FWD Calibration Center]\r\nCalCenterIDCode=12\r\nCalibrationCenter=Harlow\r\n");
    const fs::path good = dir.path() / "good.ini";
    writeCenterPageFile(good, skmtest::CenterConfigWith({{"CalCenterIDCode", "12"}, {"CalibrationCenter", "Harlow"}}));
    const auto refusedNone = RefuseCenterFile(none);
    ASSERT_TRUE(refusedNone);
    EXPECT_NE(refusedNone->find("holds no section \"FWD Calibration Center\""), std::string::npos) << *refusedNone;
    EXPECT_FALSE(RefuseCenterFile(good));
    // A board reading tries the file whole before it changes anything, as a review does.
    const auto refusedValue = RefuseCenterFile(badValue);
    ASSERT_TRUE(refusedValue);
    EXPECT_NE(refusedValue->find("CalCenterIDCode"), std::string::npos) << *refusedValue;
    // A file with the section but without its other keys is refused naming a missing key and its
    // section in brackets.
    const auto refusedMissing = RefuseCenterFile(missing);
    ASSERT_TRUE(refusedMissing);
    EXPECT_NE(refusedMissing->find("the key \"ReferenceLoadCellCalibrationDate\" is missing from its section [FWD Calibration Center]"), std::string::npos) << *refusedMissing;
}

TEST_F(CenterPageFiles, TheChosenFilesFolderBecomesTheTransferFolder) {
    s->LocationOfFWDDataTransfer = "/elsewhere/";
    // The folder keeps its trailing separator and replaces the transfer folder set before.
    EXPECT_EQ(TakeChosenFolder(*s, "/data/stand/OrvaneCenterConfig.ini"), "/data/stand/");
    EXPECT_EQ(s->LocationOfFWDDataTransfer, "/data/stand/");
}

// The stored calibration is found only in review mode with a setup pending and a file in the
// chosen folder; its lower-case name is matched as written.
TEST_F(CenterPageFiles, AReviewRestoresTheStoredCalibrationOfTheChosenFolderOnly) {
    const std::string folder = dir.path().string() + "/";
    writeCenterPageFile(dir.path() / "interimcal.ddx", "[FWD Calibration Center]\r\n");
    struct Case {
        bool review, pending, found;
    };
    // Three of the four combinations; each without both review and pending finds nothing though
    // the file is there.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "review " << c.review << ", pending " << c.pending);
        s->ReviewMode = c.review;
        s->SetupPending = c.pending;
        const auto interim = ReviewInterimFile(*s, folder);
        EXPECT_EQ(interim.has_value(), c.found) << c.review << c.pending;
        if (interim) {
            EXPECT_EQ(*interim, dir.path() / "interimcal.ddx");
        }
    }
    // Chained assignment sets both flags true, so only the empty folder makes the last call find
    // nothing.
    s->ReviewMode = s->SetupPending = true;
    EXPECT_FALSE(ReviewInterimFile(*s, folder + "empty/"));
}

// Update FWD Cal Center Configuration reads the chosen file once: what the reading takes is
// the text that was tried before anything began, whatever becomes of the file on disk in the
// meantime (changed by another program, or gone).
TEST_F(CenterPageFiles, TheChosenFileIsReadOnceAndWhatWasTriedIsTaken) {
    const fs::path chosen = dir.path() / "chosen.ini";
    const std::string tried = skmtest::CenterConfigWith({{"CalibrationCenterOperator", "Tried"}});
    // Each action runs inside the folder step, after the chosen file has been tried and before the
    // read step, so it tests what the read takes.
    const struct {
        const char* name;
        std::function<void()> meanwhile;
    } cases[] = {
        {"changed on disk", [&] { writeCenterPageFile(chosen, skmtest::CenterConfigWith({{"CalibrationCenterOperator", "Changed"}})); }},
        {"changed into no center configuration", [&] { writeCenterPageFile(chosen, "[Other]\r\nA=1\r\n"); }},
        {"gone", [&] { fs::remove(chosen); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tried text is written afresh per case, since the earlier case changed or removed the
        // file.
        writeCenterPageFile(chosen, tried);
        // Fresh seams per case, with one message box answer and one file chosen in the open dialog
        // queued.
        plat::ScopedFakeSeams seams;
        seams.box.answers = {plat::vbOK};  // message 101: read another file
        seams.files.openAnswers.push_back(chosen.string());
        auto state = std::make_unique<CalibState>();
        state->ProgramFolder = dir.path();
        calibdata::pages::Pages pages;
        calibdata::PDDXFile pdx;
        std::vector<std::string> steps;
        CenterReadFlow flow;
        flow.showChosenFolder = [&](const std::string&) {
            steps.push_back("folder");
            c.meanwhile();
        };
        flow.focusAccelCalButton = [] {};
        // The read step gets the text checked earlier, not a path to open again; its source still
        // names the chosen file.
        flow.readCenterConfig = [&](const CheckedCenterConfig& checked) {
            steps.push_back("read");
            EXPECT_EQ(checked.source().path(), chosen.string());
            ReadCenterConfigFile(*state, pdx, checked, plat::DateTime{2005, 3, 5, 14, 30, 0});
        };
        flow.showCenterPage = [&] { steps.push_back("shown"); };
        // No simulation folder and no review restore, so the flow goes straight from folder to
        // read to shown.
        flow.simulationFolder = [] { return std::string(); };
        flow.restoreForReview = [](const std::string&) { return false; };
        ReadChosenCenterConfig(*state, pages, flow);
        EXPECT_EQ(steps, (std::vector<std::string>{"folder", "read", "shown"}));
        // The operator comes from the tried text, whatever the action did to the file on disk.
        EXPECT_EQ(state->CalibrationCenterOperator, "Tried");
        // A second message would mean the changed or missing file was read again and refused.
        EXPECT_EQ(seams.box.asked.size(), 1u) << "message 101 only: nothing was refused";
    }
}

}  // namespace
