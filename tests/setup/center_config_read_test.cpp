// Reading a center configuration file back: every key of the table into its variable, the
// defaults of missing keys, lists longer and shorter than needed, the notes, the version
// flag of the data folder's interim calibration, the levels and drops of a restored
// calibration, the rewritten interim copy, a value that cannot be converted, and the setup
// keys a stored calibration gives its review.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CommentLines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"
#include "setup/CenterConfigRead.h"
#include "setup/CenterPage.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextEdits.h"
#include "tests/support/TypedComments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

using skmtest::replaceAll;

const std::string kCenter = "[FWD Calibration Center]\r\n";

// The review's reading of a stored calibration's setup values, of its text read once as the
// review reads it.
std::string reviewSetupKeys(calibdata::CalibState& s, const fs::path& file) {
    return setup::ReadReviewSetupKeys(s, plat::IniFile::load(file), file.string());
}

class CenterConfigRead : public testing::Test {
protected:
    void SetUp() override {
        calibdata::SetProgramVersion({2, 2, 14, "01-Mar-2005"});
        s->ProgramFolder = dir.path();
    }
    void TearDown() override { calibdata::SetProgramVersion({}); }

    // Reads `text` as a center configuration file; the hooks record what they were told.
    void read(const std::string& text, const std::string& name = "center.ini") {
        const fs::path file = dir.path() / name;
        writeText(file, text);
        setup::CenterReadHooks hooks;
        hooks.shuntPosition = [this](bool b) { told.push_back(std::string("shunt ") + (b ? "B" : "A")); };
        hooks.units = [this](bool e) { told.push_back(std::string("units ") + (e ? "English" : "metric")); };
        hooks.loadCellTrigger = [this](const std::string& t) { told.push_back("load cell trigger " + t); };
        hooks.accelerometerSerial = [this] { told.push_back("accelerometer " + s->AccelerometerSerialNumber); };
        hooks.accelTrigger = [this](const std::string& t) { told.push_back("accel trigger " + t); };
        setup::ReadCenterConfigFile(*s, pdx, file.string(), plat::DateTime{2005, 3, 5, 14, 30, 0}, hooks);
    }

    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> s = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile pdx;
    std::vector<std::string> told;
};

TEST_F(CenterConfigRead, EveryKeyOfTheTableReachesItsVariable) {
    read("[Pavement Deflection Data Exchange File]\r\nPDDXVersionNumber=1.1\r\nDecimalSymbol=.\r\nDelimiterSymbol=;\r\n" +
         kCenter +
         "CalCenterIDCode=12\r\nCalibrationCenter=Harlow Yard\r\nCalibrationCenterOperator=P. Quint\r\n"
         "SignalConditionerSerialNumber=SC-9\r\nAtoDBoardSerialNumber=KB-4\r\nReferenceLoadCellName=RLC-2\r\n"
         "ReferenceLoadCellExcitationVolts=10\r\nReferenceLoadCellGain=250\r\n"
         "ReferenceLoadCell+BVoltage=2.25\r\nReferenceLoadCell-BVoltage=-2.125\r\n"
         "ReferenceLoadCell+AVoltage=9\r\nReferenceLoadCell-AVoltage=-9\r\nEnglishUnits=False\r\n"
         "ReferenceLoadCellUnbalancedZero=0.0031\r\nReferenceLoadCellCalibrationDate=07-09-2004\r\n"
         "ReferenceLoadCellUnits=kN\r\nReferenceLoadCellCalibrationCoefficients=0.5, 44.4 ,0,-1.5E-3,7\r\n"
         "ReferenceLoadCellSensitivity=2.2\r\nShuntCalibrationMultiplier=0.998\r\n"
         "AccelerometerSerialNumber=AC-11\r\nAccelerometerModelNumber=M-5\r\nAccelExcitationVolts=12\r\n"
         "AccelGain=2\r\nAccelReferenceCalibrationDate=1/15/2004\r\nAccelRef+1GDC=1.0125\r\n"
         "AccelRef-1GDC=-0.9875\r\nAccelRefCalibrationCoefficients=0.01,0.98,0.002,-0.0003\r\n"
         "AccelDailyCalibrationDate=05-Mar-2005\r\nAccelDailyCalibrationTime=08:05\r\n"
         "AccelDailyCalibration+1GVoltage=1.01\r\nAccelDailyCalibration-1GVoltage=-0.99\r\n"
         "AccelDailyCalibration+1GFlipVoltage=1.011\r\nAccelDailyCalibrationTemp=21.5\r\n"
         "AccelDailyCalibration+1GStdDev=0.0015\r\nAccelDailyCalibration-1GStdDev=0.0021\r\n"
         "AccelDailyCalibration+1GFlipStdDev=0.0018\r\n"
         "AccelDailyCalibrationTemperatureUnit=Celsius\r\nAccelNewSlopeFactor=1.0025\r\nAccelSensitivity=0.3\r\n"
         "LocationOfFWDDataTransfer=/data/fwd/\r\nNotes=First line,second,, third   one\r\n");
    const calibdata::CalibState& c = *s;
    EXPECT_EQ(c.PDDXVersionNumber, "1.1");
    EXPECT_EQ(c.DecimalSymbol, ".");
    EXPECT_EQ(c.DelimiterSymbol, ";");
    EXPECT_EQ(c.CalCenterIDCode, 12);
    EXPECT_EQ(c.CalibrationCenter, "Harlow Yard");
    EXPECT_EQ(c.CalibrationCenterOperator, "P. Quint");
    EXPECT_EQ(c.SignalConditionerSerialNumber, "SC-9");
    EXPECT_EQ(c.AtoDBoardSerialNumber, "KB-4");
    EXPECT_EQ(c.ReferenceLoadCellName, "RLC-2");
    EXPECT_EQ(c.ReferenceLoadCellExcitationVolts, 10);
    EXPECT_EQ(c.ReferenceLoadCellGain, "250");
    // The B keys win when they are there.
    EXPECT_TRUE(c.UseBCalPosition);
    EXPECT_EQ(c.ReferenceLoadCellPlusVoltage, 2.25);
    EXPECT_EQ(c.ReferenceLoadCellMinusVoltage, -2.125);
    EXPECT_FALSE(c.EnglishUnits);
    EXPECT_EQ(c.ReferenceLoadCellUnbalancedZero, 0.0031);
    EXPECT_EQ(c.ReferenceLoadCellCalibrationDate, (plat::DateTime{2004, 7, 9, 0, 0, 0}));
    EXPECT_EQ(c.ReferenceLoadCellUnits, "kN");
    EXPECT_EQ(c.ReferenceLoadCellCalibrationCoefficients(0), 0.5);
    EXPECT_EQ(c.ReferenceLoadCellCalibrationCoefficients(1), 44.4);
    EXPECT_EQ(c.ReferenceLoadCellCalibrationCoefficients(3), -1.5E-3);
    EXPECT_EQ(c.ReferenceLoadCellCalibrationCoefficients(4), 7);
    EXPECT_EQ(c.ReferenceLoadCellSensitivity, 2.2);
    EXPECT_EQ(c.ShuntCalibrationMultiplier, 0.998);
    EXPECT_EQ(c.AccelerometerSerialNumber, "AC-11");
    EXPECT_EQ(c.AccelerometerModelNumber, "M-5");
    EXPECT_EQ(c.AccelExcitationVolts, 12);
    EXPECT_EQ(c.AccelGain, "2");
    EXPECT_EQ(c.AccelReferenceCalibrationDate, (plat::DateTime{2004, 1, 15, 0, 0, 0}));
    EXPECT_EQ(c.AccelRefPlus1GDC, 1.0125);
    EXPECT_EQ(c.AccelRefMinus1GDC, -0.9875);
    EXPECT_EQ(c.AccelRefCalibrationCoefficients(1), 0.98);
    EXPECT_EQ(c.AccelRefCalibrationCoefficients(3), -0.0003);
    EXPECT_EQ(c.AccelDailyCalibrationDate, (plat::DateTime{2005, 3, 5, 0, 0, 0}));
    EXPECT_EQ(c.AccelDailyCalibrationTime, (plat::DateTime{1899, 12, 30, 8, 5, 0}));
    EXPECT_EQ(c.AccelDailyCalibrationPlus1GVoltage, 1.01);
    EXPECT_EQ(c.AccelDailyCalibrationMinus1GVoltage, -0.99);
    EXPECT_EQ(c.AccelDailyCalibrationPlus1GFlipVoltage, 1.011);
    EXPECT_EQ(c.AccelDailyPlus1G.StdDev, 0.0015);
    EXPECT_EQ(c.AccelDailyMinus1G.StdDev, 0.0021);
    EXPECT_EQ(c.AccelDailyFlipPlus1G.StdDev, 0.0018);
    EXPECT_EQ(c.AccelDailyCalibrationTemp, 21.5);
    EXPECT_EQ(c.AccelDailyCalibrationTemperatureUnit, "Celsius");
    EXPECT_EQ(c.AccelNewSlopeFactor, 1.0025);
    EXPECT_EQ(c.AccelSensitivity, 0.3);
    EXPECT_EQ(c.LocationOfFWDDataTransfer, "/data/fwd/");
    // Notes: one line per item as it stands, blanks kept; commas split lines.
    EXPECT_EQ(c.CalibrationComment(0), "First line");
    EXPECT_EQ(c.CalibrationComment(1), "second");
    EXPECT_EQ(c.CalibrationComment(2), "");
    EXPECT_EQ(c.CalibrationComment(3), " third   one");
    // The page was told, in the reading's order, with the values then in force: the load
    // cell trigger in kN shown in metric units unchanged.
    EXPECT_EQ(told, (std::vector<std::string>{"shunt B", "units metric", "load cell trigger 2.2", "accelerometer AC-11",
                                              "accel trigger 0.3"}));
}

// The keys a center configuration may leave out mean what the key table says: the texts are
// empty, English units, no comment; an empty "+B" voltage chooses position A.
TEST_F(CenterConfigRead, KeysAFileMayLeaveOutMeanWhatTheTableSays) {
    s->EnglishUnits = false;
    s->UseBCalPosition = true;
    s->CalibrationCenter = "earlier";
    s->CalibrationComment(0) = "earlier";
    std::string text = skmtest::CenterConfigWith({{"ReferenceLoadCell+BVoltage", ""},
                                                  {"ReferenceLoadCell+AVoltage", "2.5"},
                                                  {"ReferenceLoadCell-AVoltage", "-2.4"},
                                                  {"ReferenceLoadCellSensitivity", "500"}});
    for (const char* line : {"CalibrationCenter=Nordwick Center\r\n", "EnglishUnits=True\r\n",
                             "Notes=Calibration at Nordwick,,Wind; light,,,,,,,\r\n"})
        text = replaceAll(text, line, "");
    read(text);
    EXPECT_FALSE(s->UseBCalPosition);
    EXPECT_EQ(s->ReferenceLoadCellPlusVoltage, 2.5);
    EXPECT_EQ(s->ReferenceLoadCellMinusVoltage, -2.4);
    EXPECT_TRUE(s->EnglishUnits);
    EXPECT_EQ(s->CalibrationCenter, "");
    EXPECT_EQ(s->CalibrationComment(0), "");
    EXPECT_EQ(s->ShuntCalibrationMultiplier, 1.5);
    EXPECT_EQ(s->CalCenterIDCode, 7);
    EXPECT_EQ(told[0], "shunt A");
    EXPECT_EQ(told[2], "load cell trigger 500");  // pound-force shown in English units unchanged
}

// A list holds its numbers, no more and no fewer: a decimal comma inside one of them would
// otherwise be read as two numbers, and a list cut short as zeros. The notes are lines of
// text: ten at most, the items past the tenth staying with the tenth line.
TEST_F(CenterConfigRead, AListHoldsItsNumbersNoMoreNoFewer) {
    struct Case {
        const char* key;
        const char* list;
    } cases[] = {{"ReferenceLoadCellCalibrationCoefficients", "1,2,3,4,5,6,7"},
                 {"ReferenceLoadCellCalibrationCoefficients", "0,10000,5,0.25,0,0"},
                 {"ReferenceLoadCellCalibrationCoefficients", "1,2,3,4"},
                 {"AccelRefCalibrationCoefficients", "0.5,1.5"},
                 {"AccelRefCalibrationCoefficients", "0.5,1.5,,0"},
                 {"AccelRefCalibrationCoefficients", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.list);
        s->ReferenceLoadCellCalibrationCoefficients(1) = 42;
        s->AccelRefCalibrationCoefficients(1) = 42;
        EXPECT_THROW(read(skmtest::CenterConfigWith({{c.key, c.list}})), setup::CenterConfigError);
        EXPECT_EQ(s->ReferenceLoadCellCalibrationCoefficients(1), 42);
        EXPECT_EQ(s->AccelRefCalibrationCoefficients(1), 42);
    }
    s->ReferenceLoadCellCalibrationCoefficients(5) = 42;  // element 5 is never read
    read(skmtest::CenterConfigWith({{"ReferenceLoadCellCalibrationCoefficients", "1, 2 ,3,4,5"},
                                    {"Notes", "a,b,c,d,e,f,g,h,i,j,k,l,m"}}));
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(s->ReferenceLoadCellCalibrationCoefficients(i), i + 1);
    EXPECT_EQ(s->ReferenceLoadCellCalibrationCoefficients(5), 42);
    EXPECT_EQ(s->CalibrationComment(9), "j,k,l,m");
    EXPECT_EQ(s->CalibrationComment(10), "");
}

TEST_F(CenterConfigRead, TheLoadCellTriggerIsShownInTheDisplayUnit) {
    struct Case {
        const char* english;
        const char* units;
        const char* shown;
    } cases[] = {{"True", "pound-force", "1000"},
                 {"False", "pound-force", "4.4482"},
                 {"False", "kN", "4.4482"},
                 {"True", "kN", "1000"}};
    for (const Case& c : cases) {
        told.clear();
        const std::string sensitivity = std::string(c.units) == "kN" ? "4.4482" : "1000";
        read(skmtest::CenterConfigWith({{"EnglishUnits", c.english},
                                        {"ReferenceLoadCellUnits", c.units},
                                        {"ReferenceLoadCellSensitivity", sensitivity}}));
        EXPECT_EQ(told[2], std::string("load cell trigger ") + c.shown) << c.english << " " << c.units;
    }
}

TEST_F(CenterConfigRead, TheVersionFlagComesFromTheDataFolder) {
    struct Case {
        const char* interim;  // nullptr: no "interimcal.ddx"
        bool before;
        bool after;
    } cases[] = {
        {"VersionNumber=Version 2.2.14  01-Mar-2005", false, true},
        {"VersionNumber=Version 1.9.0", true, true},   // major 1 leaves it
        {"VersionNumber=Version 1.9.0", false, false},
        {"VersionNumber=Version 10.0.0", false, false},  // " 1" is read
        {"VersionNumber=NoBlank", true, true},
        {"VersionNumber=Version x", true, true},
        {"Other=1", true, false},  // no key clears it
        {nullptr, true, false},    // no file clears it
    };
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    for (const Case& c : cases) {
        fs::remove(data / "InterimCal.DDX");
        if (c.interim) writeText(data / "InterimCal.DDX", kCenter + c.interim + "\r\n");
        s->InterimCalVersion2 = c.before;
        read(skmtest::CenterConfigWith({{"LocationOfFWDDataTransfer", data.string() + "/"}}));
        EXPECT_EQ(s->InterimCalVersion2, c.after) << (c.interim ? c.interim : "no file");
    }
}

TEST_F(CenterConfigRead, ARestoredCalibrationTakesItsLevelsDropsAndToday) {
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    writeText(data / "daraveibration.DDX", kCenter + "NumberLoadLevels=3\r\nNumberDropsPerLoadLevel=\r\n");
    s->InterimCalRestored = true;
    s->NumberLoadLevels = 4;
    s->NumberDropsPerLoadLevel = 7;
    read(skmtest::CenterConfigWith({{"LocationOfFWDDataTransfer", data.string() + "/"},
                                    {"AccelDailyCalibrationDate", "01-Jan-2001"},
                                    {"AccelDailyCalibrationTime", "bad"},
                                    {"AccelDailyCalibrationTemp", "20"}}));
    EXPECT_EQ(s->NumberLoadLevels, 3);
    EXPECT_EQ(s->NumberDropsPerLoadLevel, 7);  // an empty value leaves it
    EXPECT_EQ(s->AccelDailyCalibrationDate, (plat::DateTime{2005, 3, 5, 14, 30, 0}));
    EXPECT_EQ(s->AccelDailyCalibrationTime, (plat::DateTime{2005, 3, 5, 14, 30, 0}));
    EXPECT_EQ(s->AccelDailyCalibrationTemp, 20);
}

// A count of the data folder's results file that is no whole number refuses the reading
// before anything of the configuration is taken: the center, the data folder and the counts
// stay as they were.
TEST_F(CenterConfigRead, ARestoredCalibrationsCountInAnotherGrammarChangesNothing) {
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    s->InterimCalRestored = true;
    s->CalibrationCenter = "Old Center";
    s->LocationOfFWDDataTransfer = "/old/";
    s->NumberLoadLevels = 4;
    for (const char* count : {"4.0", "3,0", "x"}) {
        writeText(data / "DARAveibration.ddx", kCenter + "NumberLoadLevels=" + count + "\r\n");
        try {
            read(skmtest::CenterConfigWith({{"LocationOfFWDDataTransfer", data.string() + "/"},
                                            {"CalibrationCenter", "New Center"}}));
            ADD_FAILURE() << count << ": read";
        } catch (const setup::CenterConfigError& e) {
            EXPECT_NE(std::string(e.what()).find("NumberLoadLevels"), std::string::npos) << e.what();
        }
        EXPECT_EQ(s->CalibrationCenter, "Old Center") << count;
        EXPECT_EQ(s->LocationOfFWDDataTransfer, "/old/") << count;
        EXPECT_EQ(s->NumberLoadLevels, 4) << count;
    }
}

// A key the reading takes from a file of the data folder (a restored calibration's level count
// in "DARAveibration.ddx", the version in "interimcal.ddx") given twice with two values, in the
// same or another case of its name, refuses the reading naming that file, the key and both
// values, before anything is taken; the same value given twice, or a key the reading does not
// take given twice, reads.
TEST_F(CenterConfigRead, ADataFolderFileGivingAKeyTwiceWithTwoValuesChangesNothing) {
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    s->InterimCalRestored = true;
    const struct {
        const char* file;
        std::string text;
        const char* key;
        const char* other;
    } sites[] = {
        {"DARAveibration.ddx", kCenter + "NumberLoadLevels=3\r\n", "NumberLoadLevels", "5"},
        {"interimcal.ddx", kCenter + "VersionNumber=Version 2.2.14\r\n", "VersionNumber", "Version 1.0"},
    };
    for (const auto& site : sites) {
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(site.text, site.key, site.other)) {
            SCOPED_TRACE(std::string(site.file) + ": " + v.what);
            fs::remove_all(data);
            fs::create_directories(data);
            writeText(data / site.file, v.text + "[Other]\r\nNote=1\r\nNote=2\r\n");
            s->CalibrationCenter = "Old Center";
            s->LocationOfFWDDataTransfer = "/old/";
            s->NumberLoadLevels = 4;
            s->InterimCalVersion2 = false;
            const std::string config = skmtest::CenterConfigWith(
                {{"LocationOfFWDDataTransfer", data.string() + "/"}, {"CalibrationCenter", "New Center"}});
            if (!v.twoValues) {
                read(config);
                EXPECT_EQ(s->CalibrationCenter, "New Center");
                EXPECT_EQ(s->NumberLoadLevels, site.key == std::string("NumberLoadLevels") ? 3 : 4);
                EXPECT_EQ(s->InterimCalVersion2, site.key == std::string("VersionNumber"));
                continue;
            }
            try {
                read(config);
                ADD_FAILURE() << "read from the first value";
            } catch (const setup::CenterConfigError& e) {
                EXPECT_EQ(e.file(), (data / site.file).string());
                EXPECT_NE(std::string(e.what()).find(v.refusal()), std::string::npos) << e.what();
            }
            EXPECT_EQ(s->CalibrationCenter, "Old Center");
            EXPECT_EQ(s->LocationOfFWDDataTransfer, "/old/");
            EXPECT_EQ(s->NumberLoadLevels, 4);
            EXPECT_FALSE(s->InterimCalVersion2);
        }
    }
}

TEST_F(CenterConfigRead, TheInterimCopyIsRewrittenWhole) {
    s->InterimBaseName = "InterimCal20050305";
    const fs::path folder = dir.path() / s->InterimBaseName;
    fs::create_directories(folder);
    writeText(folder / "OrvaneCenterConfig.Ini", "[Stale]\r\nOld=1\r\n");
    const std::string input =
        plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "calibdata" / "center_config_new.ini");
    read(replaceAll(input, "@FILE@", "elsewhere"));
    const fs::path copy = folder / "OrvaneCenterConfig.Ini";
    const std::string golden =
        plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "setup" / "center_config_reread.ini");
    EXPECT_EQ(plat::readFileBytes(copy), replaceAll(golden, "@FILE@", copy.string()));
    EXPECT_EQ(s->InterimCenterConfigPath, copy.string());
}

// A center configuration that a Windows editor wrote back begins with a byte-order mark: it
// reads as the same file without it, and the program's own copy keeps every key, the PDDX
// header's too.
TEST_F(CenterConfigRead, AByteOrderMarkIsNoPartOfTheFile) {
    const std::string input = replaceAll(
        plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "calibdata" / "center_config_new.ini"), "@FILE@", "elsewhere");
    s->InterimBaseName = "InterimCal20050305";
    const fs::path copy = dir.path() / s->InterimBaseName / "OrvaneCenterConfig.Ini";
    fs::create_directories(copy.parent_path());
    read(input);
    const calibdata::CalibState plain = *s;
    const std::string plainCopy = plat::readFileBytes(copy);
    ASSERT_EQ(s->PDDXVersionNumber, "1.0");
    for (const char* key : {"PDDXVersionNumber=1.0\r\n", "DelimiterSymbol=,\r\n", "DecimalSymbol=.\r\n"})
        EXPECT_NE(plainCopy.find(key), std::string::npos) << key;

    s = std::make_unique<calibdata::CalibState>();
    s->ProgramFolder = dir.path();
    s->InterimBaseName = "InterimCal20050305";
    fs::remove(copy);
    read("\xEF\xBB\xBF" + input);
    EXPECT_TRUE(*s == plain);
    EXPECT_EQ(s->PDDXVersionNumber, "1.0");
    EXPECT_EQ(s->DelimiterSymbol, ",");
    EXPECT_EQ(s->DecimalSymbol, ".");
    EXPECT_EQ(plat::readFileBytes(copy), plainCopy);
    EXPECT_FALSE(setup::RefuseCenterFile(dir.path() / "center.ini").has_value());
}

// The flip calibration's block deviations go out with every rewrite of the center keys; what
// the operator measured must come back at a board start (the program folder's file), when the
// calibration is continued (its interim file, read as a restored calibration) and at the next
// save, never as 0.
TEST_F(CenterConfigRead, TheDailyFlipDeviationsSurviveStartContinueAndSave) {
    s->InterimBaseName = "InterimCal20050305";
    const fs::path folder = dir.path() / s->InterimBaseName;
    fs::create_directories(folder);
    writeText(dir.path() / "OrvaneCenterConfig.Ini",
              skmtest::CenterConfigWith({{"CalibrationCenter", "Kell"}, {"AccelDailyCalibration+1GVoltage", "1.01"}}));
    struct Stage {
        const char* what;
        fs::path read;
        bool restored;
    } stages[] = {{"board start", dir.path() / "OrvaneCenterConfig.Ini", false},
                  {"continued calibration", folder / "OrvaneCenterConfig.Ini", true},
                  {"read again after the continuation", folder / "OrvaneCenterConfig.Ini", true}};
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.what);
        auto fresh = std::make_unique<calibdata::CalibState>();
        fresh->ProgramFolder = dir.path();
        fresh->InterimBaseName = s->InterimBaseName;
        fresh->InterimCalRestored = st.restored;
        s = std::move(fresh);
        read(plat::readFileBytes(st.read), "read.ini");
        EXPECT_EQ(s->AccelDailyPlus1G.StdDev, 0.0015);
        EXPECT_EQ(s->AccelDailyMinus1G.StdDev, 0.0021);
        EXPECT_EQ(s->AccelDailyFlipPlus1G.StdDev, 0.0018);
        // The interim copy this reading rewrote, and the keys the next save writes.
        const plat::IniFile copy = plat::IniFile::load(folder / "OrvaneCenterConfig.Ini");
        const std::vector<calibdata::IniKeyWrite> saved =
            CenterConfigKeys(*s, "saved.ddx", plat::DateTime{2005, 3, 5, 15, 0, 0});
        for (auto [key, value] : {std::pair{"AccelDailyCalibration+1GStdDev", "0.0015"},
                                  std::pair{"AccelDailyCalibration-1GStdDev", "0.0021"},
                                  std::pair{"AccelDailyCalibration+1GFlipStdDev", "0.0018"}}) {
            EXPECT_EQ(copy.get("FWD Calibration Center", key), value) << key;
            EXPECT_NE(
                std::find(saved.begin(), saved.end(), calibdata::IniKeyWrite{"FWD Calibration Center", key, value}),
                saved.end())
                << key;
        }
    }
}

TEST_F(CenterConfigRead, BeforeTheFirstCalibrationTheProgramFoldersFileIsRewritten) {
    writeText(dir.path() / "OrvaneCenterConfig.Ini", kCenter + "CalibrationCenter=Kell\r\nStale=1\r\n");
    read(skmtest::CenterConfigWith({{"CalibrationCenter", "Kell"}}), "OrvaneCenterConfig.Ini");
    const plat::IniFile ini = plat::IniFile::load(dir.path() / "OrvaneCenterConfig.Ini");
    EXPECT_EQ(ini.get("FWD Calibration Center", "CalibrationCenter"), "Kell");
    EXPECT_FALSE(ini.hasKey("FWD Calibration Center", "Stale"));
    EXPECT_EQ(ini.get("Operations Information", "EndDate"), "03-05-2005");
}

// A value that is not of its key's type refuses the file before anything is taken: the
// values and the interim copy stay as they were.
TEST_F(CenterConfigRead, AValueThatIsNoNumberRefusesTheFileAndChangesNothing) {
    s->InterimBaseName = "InterimCal20050305";
    const fs::path folder = dir.path() / s->InterimBaseName;
    fs::create_directories(folder);
    writeText(folder / "OrvaneCenterConfig.Ini", "[Kept]\r\nA=1\r\n");
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {{"AccelExcitationVolts=twelve", "AccelExcitationVolts", "twelve"},
                 {"CalCenterIDCode=99999", "CalCenterIDCode", "99999"},
                 {"ReferenceLoadCellCalibrationDate=31-31-2004", "ReferenceLoadCellCalibrationDate", "31-31-2004"},
                 {"EnglishUnits=perhaps", "EnglishUnits", "perhaps"},
                 {"AccelRefCalibrationCoefficients=1,x,0,0", "AccelRefCalibrationCoefficients", "x"},
                 {"ReferenceLoadCell+AVoltage=2,5", "ReferenceLoadCell+AVoltage", "2,5"},
                 {"AccelSensitivity=1,000.5", "AccelSensitivity", "1,000.5"},
                 {"AccelGain=&H10", nullptr, nullptr},
                 {"CalCenterIDCode=&H7", "CalCenterIDCode", "&H7"},
                 {"ShuntCalibrationMultiplier=", "ShuntCalibrationMultiplier", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t eq = std::string_view(c.line).find('=');
        const std::string key(c.line, eq);
        const std::string text = skmtest::CenterConfigWith({{"CalibrationCenter", "Late"}, {key.c_str(), c.line + eq + 1}});
        s->CalibrationCenter = "Early";
        if (!c.key) {
            // A gain is the text the operator is shown: any text.
            read(text);
            EXPECT_EQ(s->AccelGain, "&H10");
            writeText(folder / "OrvaneCenterConfig.Ini", "[Kept]\r\nA=1\r\n");
            continue;
        }
        try {
            read(text);
            ADD_FAILURE() << c.line << " was read";
        } catch (const setup::CenterConfigError& e) {
            EXPECT_EQ(e.key(), c.key);
            EXPECT_EQ(e.value(), c.value);
            EXPECT_NE(std::string(e.what()).find("center.ini"), std::string::npos) << e.what();
        }
        EXPECT_EQ(s->CalibrationCenter, "Early");  // nothing of the file is taken
        EXPECT_EQ(plat::readFileBytes(folder / "OrvaneCenterConfig.Ini"), "[Kept]\r\nA=1\r\n");
    }
}

TEST_F(CenterConfigRead, AReviewTakesTheStoredSetupKeys) {
    const fs::path file = dir.path() / "InterimCal.DDX";
    writeText(file, kCenter + "NumberLoadLevels=3\r\nNumberDropsPerLoadLevel=8\r\nEnglishUnits=False\r\nSensorStand=1\r\n"
                              "[Device Information]\r\nManufacturer=2\r\n[Device Calibration]\r\n"
                              "CalibrationComment=Dry day, wind  light,,\r\n");
    s->CalibrationComment(2) = "kept";
    const std::string text = reviewSetupKeys(*s, file);
    EXPECT_EQ(s->NumberLoadLevels, 3);
    EXPECT_EQ(s->NumberDropsPerLoadLevel, 8);
    EXPECT_FALSE(s->EnglishUnits);
    EXPECT_EQ(s->SensorStand, 1);
    EXPECT_EQ(s->Manufacturer, 2);
    // Without notes that agree, the comment's items are the lines in their order.
    EXPECT_EQ(s->CalibrationComment(0), "Dry day");
    EXPECT_EQ(s->CalibrationComment(1), "wind light");  // without the blank after the comma
    EXPECT_EQ(s->CalibrationComment(2), "");             // no line is kept from before
    EXPECT_EQ(text, "Dry day\r\nwind light");
}

// A key of one kind holding another kind's value, a key given twice with another value, a
// key the file must give given empty: each is refused in one message naming the file and the
// key, nothing taken, whatever the earlier values were.
TEST_F(CenterConfigRead, AValueOfAnotherKindAKeyGivenTwiceOrANeededKeyEmptyIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        const char* words;
    };
    const std::string whole = skmtest::CenterConfigText();
    const auto twice = [&](const std::string& line, const std::string& again) {
        return replaceAll(whole, line, line + again);
    };
    const Case cases[] = {
        {"a daily date a clock time", skmtest::CenterConfigWith({{"AccelDailyCalibrationDate", "08:05"}}),
         "AccelDailyCalibrationDate", "is not a calendar date"},
        {"a load cell date a clock time", skmtest::CenterConfigWith({{"ReferenceLoadCellCalibrationDate", "14:30"}}),
         "ReferenceLoadCellCalibrationDate", "is not a calendar date"},
        {"a certificate date midnight", skmtest::CenterConfigWith({{"AccelReferenceCalibrationDate", "0:00"}}),
         "AccelReferenceCalibrationDate", "is not a calendar date"},
        {"a daily time a date", skmtest::CenterConfigWith({{"AccelDailyCalibrationTime", "2026-12-17"}}),
         "AccelDailyCalibrationTime", "is not a time of day"},
        {"the code twice in other letters", twice("CalCenterIDCode=7\r\n", "calcenteridcode=71\r\n"), "calcenteridcode",
         "the key \"calcenteridcode\" is given twice, with the values \"7\" and \"71\""},
        {"the multiplier twice", twice("ShuntCalibrationMultiplier=1.5\r\n", "ShuntCalibrationMultiplier=1.51\r\n"),
         "ShuntCalibrationMultiplier", "is given twice, with the values \"1.5\" and \"1.51\""},
        {"the load cell's units empty", skmtest::CenterConfigWith({{"ReferenceLoadCellUnits", ""}}),
         "ReferenceLoadCellUnits", "is empty"},
        {"the temperature's unit empty", skmtest::CenterConfigWith({{"AccelDailyCalibrationTemperatureUnit", ""}}),
         "AccelDailyCalibrationTemperatureUnit", "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = std::make_unique<calibdata::CalibState>();
        s->ProgramFolder = dir.path();
        s->CalCenterIDCode = 99;
        s->AccelDailyCalibrationDate = {2001, 2, 3, 0, 0, 0};
        s->ReferenceLoadCellUnits = "earlier";
        const calibdata::CalibState before = *s;
        try {
            read(c.text);
            ADD_FAILURE() << "taken";
        } catch (const setup::CenterConfigError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.key(), c.key);
            EXPECT_NE(what.find(c.words), std::string::npos) << what;
            EXPECT_NE(what.find("\"" + std::string(c.key) + "\""), std::string::npos) << what;
            EXPECT_NE(what.find((dir.path() / "center.ini").string()), std::string::npos) << what;
            EXPECT_NE(what.find("; nothing was read from it."), std::string::npos) << what;
        }
        EXPECT_TRUE(*s == before);
    }
}

// The operator is told a refused center configuration in one wording: its file once, then
// why, every refusal (a key missing, misplaced or given twice, a value in another grammar)
// saying that nothing was read from it.
TEST_F(CenterConfigRead, ARefusalNamesTheFileOnceInOneWording) {
    const fs::path file = dir.path() / "center.ini";
    for (const auto& [name, text] :
         {std::pair{"a decimal comma", skmtest::CenterConfigWith({{"ShuntCalibrationMultiplier", "2,5"}})},
          std::pair{"a key missing", replaceAll(skmtest::CenterConfigText(), "ShuntCalibrationMultiplier=1.5\r\n", "")},
          std::pair{"a key moved", replaceAll(skmtest::CenterConfigText(), "EndDate=03-05-2005\r\n",
                                              "EndDate=03-05-2005\r\nCalCenterIDCode=7\r\n")},
          std::pair{"a date a time", skmtest::CenterConfigWith({{"AccelDailyCalibrationDate", "08:05"}})}}) {
        SCOPED_TRACE(name);
        writeText(file, text);
        seams.box.asked.clear();
        try {
            setup::ProbeCenterConfigFile(file.string(), false);
            ADD_FAILURE() << "taken";
        } catch (const std::exception& e) {
            calibdata::ReportUnreadableCenterConfig(file.string(), e);
        }
        ASSERT_EQ(seams.box.asked.size(), 1u);
        const std::string told = seams.box.asked[0].text;
        EXPECT_TRUE(told.starts_with("The center configuration could not be read:\r\n" + file.string() + "\r\n")) << told;
        EXPECT_EQ(told.find(file.string()), told.rfind(file.string())) << told;
        EXPECT_TRUE(told.ends_with("; nothing was read from it")) << told;
        // The page's refusal gives the same reason.
        const auto refused = setup::RefuseCenterFile(file);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(told.ends_with(*refused)) << *refused;
    }
}

// A comment as the operator typed it, saved by this program, comes back with its lines as
// typed: from the center configuration's reading of the file (its notes, the first step of a
// continue and of a review) and from the review's reading of its setup values.
class ReviewedComment : public CenterConfigRead, public testing::WithParamInterface<skmtest::TypedComment> {};
TEST_P(ReviewedComment, TheTypedLinesComeBack) {
    auto made = std::make_unique<calibdata::CalibState>();
    made->ProgramFolder = dir.path();
    made->NumberLoadLevels = 3;
    made->NumberDropsPerLoadLevel = 5;
    // The units of the center's numbers, which every center configuration gives.
    made->ReferenceLoadCellUnits = "pound-force";
    made->AccelDailyCalibrationTemperatureUnit = "Celsius";
    calibdata::TakeCommentText(*made, GetParam().typed);
    const std::string saved =
        calibdata::InterimCalText(*made, calibdata::PDDXFile{}, "InterimCal20261215.DDX", {2026, 12, 15, 9, 0, 0});
    auto expectLines = [&](const char* reading) {
        for (int k = 0; k < calibdata::CalibLimits::CommentLines; ++k)
            EXPECT_EQ(s->CalibrationComment(k), GetParam().lines[static_cast<std::size_t>(k)]) << reading << " line " << k;
        EXPECT_EQ(s->CalibrationComment(calibdata::CalibLimits::CommentLines), "") << reading;
    };
    for (int k = 0; k <= calibdata::CalibLimits::CommentLines; ++k) s->CalibrationComment(k) = "old";
    read(saved, "InterimCal.DDX");
    expectLines("center configuration");
    for (int k = 0; k <= calibdata::CalibLimits::CommentLines; ++k) s->CalibrationComment(k) = "old";
    EXPECT_EQ(reviewSetupKeys(*s, dir.path() / "InterimCal.DDX"), GetParam().shown);
    expectLines("review");
}
INSTANTIATE_TEST_SUITE_P(Typed, ReviewedComment, testing::ValuesIn(skmtest::kTypedComments),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored FWD's folder is read whole, however deep it lies: its last name is the FWD's.
TEST_F(CenterConfigRead, AReviewTakesTheFWDFromAFolderDeeperThanAValue) {
    std::string deep = "/calibrations";
    while (deep.size() < 1100) deep += "/" + std::string(60, 'o');
    const fs::path file = dir.path() / "InterimCal.DDX";
    writeText(file, kCenter + "NumberLoadLevels=3\r\nNumberDropsPerLoadLevel=8\r\nEnglishUnits=False\r\nSensorStand=1\r\n"
                              "[Device Information]\r\nManufacturer=2\r\n[Device Calibration]\r\n"
                              "DeviceOwnerSNFolder=" + deep + "/8002-241\r\n");
    s->DeviceDesignationName = "before";
    reviewSetupKeys(*s, file);
    EXPECT_EQ(s->DeviceDesignationName, "8002-241");
}

// A stored calibration that this program saved holds its setup values, whatever program
// version its "VersionNumber" names (this program writes its own, 1.0.0): its review reads
// them. A file of an older program without them keeps the rule of the data folder's version.
TEST_F(CenterConfigRead, AStoredCalibrationSavedByThisProgramIsReadWithItsSetupValues) {
    calibdata::SetProgramVersion({1, 0, 0, "15-Dec-2026"});
    auto made = std::make_unique<calibdata::CalibState>();
    made->ProgramFolder = dir.path();
    made->NumberLoadLevels = 3;
    made->NumberDropsPerLoadLevel = 5;
    made->EnglishUnits = false;
    const std::string saved =
        calibdata::InterimCalText(*made, calibdata::PDDXFile{}, "InterimCal20261215.DDX", {2026, 12, 15, 9, 0, 0});
    ASSERT_NE(saved.find("VersionNumber=Version 1.0.0"), std::string::npos);
    const std::string older = kCenter + "CalibrationCenter=Harlow\r\nVersionNumber=Version 1.9.0  01-Mar-2001\r\n"
                                        "EnglishUnits=False\r\n";
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        bool before;       // the flag as the data folder's version left it
        bool after;
    } cases[] = {
        {"saved by this program", saved, false, true},
        {"older program", older, false, false},
        {"older program, data folder of version 2", older, true, true},
        // Known by the version its save writes, not by its keys: one key short or empty, it
        // is still this program's file (and its review refuses it, naming the key).
        {"one key short", replaceAll(saved, "CurrentProcStep=", "OtherStep="), false, true},
        {"a key empty", replaceAll(saved, "SensorStand=0", "SensorStand="), false, true},
        // An earlier save without the version is told by the setup values it holds.
        {"an earlier save", replaceAll(saved, "InterimFileVersion=Skellmar 1\r\n", ""), false, true},
        {"an earlier save one key short",
         replaceAll(replaceAll(saved, "InterimFileVersion=Skellmar 1\r\n", ""), "CurrentProcStep=", "OtherStep="),
         false, false},
        {"no file", "", false, false},
    };
    const fs::path file = dir.path() / "InterimCal.DDX";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        if (!c.text.empty()) writeText(file, c.text);
        const plat::IniFile stored = plat::IniFile::load(file);
        EXPECT_EQ(setup::HoldsReviewSetupKeys(stored), c.after && !c.before);
        s->InterimCalVersion2 = c.before;
        setup::ApplyStoredCalibrationVersion(*s, stored);
        EXPECT_EQ(s->InterimCalVersion2, c.after);
    }
    // The saved values come back from its own file.
    writeText(file, saved);
    s->NumberLoadLevels = 4;
    s->NumberDropsPerLoadLevel = 6;
    reviewSetupKeys(*s, file);
    EXPECT_EQ(s->NumberLoadLevels, 3);
    EXPECT_EQ(s->NumberDropsPerLoadLevel, 5);
    EXPECT_FALSE(s->EnglishUnits);
}

// The FWD's owner and its name (the name of its FWD folder) come back with the setup values
// when the file holds them; a file without them leaves what the FWD configuration gave.
TEST_F(CenterConfigRead, AReviewTakesTheOwnerAndTheFWDsName) {
    const std::string setupKeys = kCenter + "NumberLoadLevels=3\r\nNumberDropsPerLoadLevel=5\r\nEnglishUnits=False\r\n"
                                            "SensorStand=0\r\n[Device Information]\r\nManufacturer=0\r\n";
    struct Case {
        const char* name;
        std::string extra;
        const char* owner;
        const char* fwd;
    } cases[] = {
        {"both", "DeviceOwner=Model Roads Agency\r\n[Device Calibration]\r\n"
                 "DeviceOwnerSNFolder=/srv/Calibrations/Model Roads Agency/8002-241\r\n",
         "Model Roads Agency", "8002-241"},
        {"folder with a final separator", "[Device Calibration]\r\nDeviceOwnerSNFolder=C:\\Cal\\Owner\\8002-241\\\r\n",
         "earlier owner", "8002-241"},
        {"neither", "", "earlier owner", "Dynatest FWD"},
    };
    const fs::path file = dir.path() / "InterimCal.DDX";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(file, setupKeys + c.extra);
        s->DeviceOwner = "earlier owner";
        s->DeviceDesignationName = "Dynatest FWD";
        reviewSetupKeys(*s, file);
        EXPECT_EQ(s->DeviceOwner, c.owner);
        EXPECT_EQ(s->DeviceDesignationName, c.fwd);
    }
}

// A review bounds the setup values as the save's key table declares them, as a continued
// calibration does: one past either end of a count is refused.
TEST_F(CenterConfigRead, AReviewReportsMissingAndBadKeys) {
    const fs::path file = dir.path() / "InterimCal.DDX";
    auto bound = [](const char* name, bool high) {
        for (const calibdata::interimkeys::Key& key : calibdata::interimkeys::Table())
            if (std::string_view(key.Name) == name) return std::to_string(high ? std::min<long long>(key.Hi, 32767) + 1
                                                                               : std::max<long long>(key.Lo, -32768) - 1);
        ADD_FAILURE() << name;
        return std::string();
    };
    auto setupKeys = [](const std::string& stand, const std::string& maker) {
        return kCenter + "NumberLoadLevels=4\r\nNumberDropsPerLoadLevel=6\r\nEnglishUnits=True\r\nSensorStand=" + stand +
               "\r\n[Device Information]\r\nManufacturer=" + maker + "\r\n";
    };
    struct Case {
        std::string text;
        const char* key;
    } cases[] = {{kCenter + "NumberDropsPerLoadLevel=8\r\n", "NumberLoadLevels"},
                 {kCenter + "NumberLoadLevels=4\r\nNumberDropsPerLoadLevel=many\r\n", "NumberDropsPerLoadLevel"},
                 {setupKeys("0", bound("Manufacturer", true)), "Manufacturer"},
                 {setupKeys("0", bound("Manufacturer", false)), "Manufacturer"},
                 {setupKeys(bound("SensorStand", true), "0"), "SensorStand"},
                 {setupKeys(bound("SensorStand", false), "0"), "SensorStand"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeText(file, c.text);
        try {
            reviewSetupKeys(*s, file);
            ADD_FAILURE() << c.key;
        } catch (const setup::CenterConfigError& e) {
            EXPECT_EQ(e.key(), c.key);
        }
    }
}

}  // namespace
