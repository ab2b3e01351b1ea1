/*
 * Tests the writer of the calibration center configuration. CenterConfigKeys turns a CalibState, a
 * file name and a time into an ordered list of section, key and value writes, and WritePDDXHeader
 * and RewriteCenterConfig put those writes into an INI file on disk. The fixture fixes the fake
 * clock, the program version and a filled state before each test, and clears the version
 * afterwards, so every expected text below depends on those values. The tests cover the exact key
 * list and formats, single values, merging into an existing file, the whole-file rewrite, and the
 * errors for keys given twice, missing folders, folders in the place of files and read-only files.
 */
#include "calibdata/CenterConfig.h"

#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include "CenterTestState.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextEdits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace calibdata;

namespace fs = std::filesystem;

namespace {

// Short names for the three section headers so the expected table fits on its lines; they must
// match the headers the writer emits byte for byte.
constexpr const char* H = "Pavement Deflection Data Exchange File";
constexpr const char* O = "Operations Information";
constexpr const char* C = "FWD Calibration Center";

using skmtest::replaceAll;

// Each test gets its own temporary folder, faked seams and a freshly filled state, so no test sees
// another's files or changes.
class CenterConfig : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        // The files written through WritePDDXHeader below expect EndTime=14:30 and
        // EndDate=03-05-2005, which match this faked time.
        fakes_.clock.current = {2005, 3, 5, 14, 30, 0};
        // Feeds the VersionNumber key: these fields give "Version 2.2.14  01-Mar-2005", with two
        // blanks before the date.
        SetProgramVersion({2, 2, 14, "01-Mar-2005"});
        // Fills every field the writer reads with the values the expected table and golden file
        // list.
        calibtest::FillCenterConfig(*state_);
    }
    // Resets the version so that no later test sees this one.
    void TearDown() override { SetProgramVersion({}); }
    skmtest::TempDir tmp_;
    fs::path dir_;
    plat::ScopedFakeSeams fakes_;
    std::unique_ptr<CalibState> state_ = std::make_unique<CalibState>();
};

// Every key in its order, section and format.
TEST_F(CenterConfig, KeysInTheirOrderAndFormats) {
    // The 46 writes in the order the writer must give them. The table also pins formats key by
    // key: EndDate is month first (5 March 2005 gives 03-05-2005), the accelerometer reference
    // date uses slashes and the daily date a month name, and Notes is always ten comma-separated
    // items, with a comma inside a line written as ";".
    static constexpr struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {H, "PDDXVersionNumber", "1.0"},
        {H, "DelimiterSymbol", ","},
        {H, "DecimalSymbol", "."},
        {O, "FileName", "/x/OrvaneCenterConfig.Ini"},
        {O, "EndTime", "14:30"},
        {O, "EndDate", "03-05-2005"},
        {C, "CalibrationCenter", "Nordwick Center"},
        {C, "CalCenterIDCode", "7"},
        {C, "VersionNumber", "Version 2.2.14  01-Mar-2005"},
        {C, "CalibrationCenterOperator", "J. Marsh"},
        {C, "SignalConditionerSerialNumber", "SC-12"},
        {C, "AtoDBoardSerialNumber", "KB-3"},
        {C, "ReferenceLoadCellName", "RLC-100"},
        {C, "ReferenceLoadCellCalibrationDate", "07-09-2004"},
        {C, "ReferenceLoadCellExcitationVolts", "10"},
        {C, "ReferenceLoadCellGain", "500"},
        {C, "ReferenceLoadCell+AVoltage", "2.5"},
        {C, "ReferenceLoadCell-AVoltage", "-2.5"},
        {C, "ReferenceLoadCellUnbalancedZero", "0.001"},
        {C, "ReferenceLoadCellUnits", "pound-force"},
        {C, "ReferenceLoadCellSensitivity", "250"},
        {C, "ReferenceLoadCellCalibrationCoefficients", "0,10000.5,0.25,0,0"},
        {C, "ShuntCalibrationMultiplier", "1.5"},
        {C, "AccelerometerSerialNumber", "AC-7"},
        {C, "AccelerometerModelNumber", "M-3"},
        {C, "AccelReferenceCalibrationDate", "1/15/2004"},
        {C, "AccelRef+1GDC", "1.0125"},
        {C, "AccelRef-1GDC", "-0.9875"},
        {C, "AccelRefCalibrationCoefficients", "0.5,1.25,0,0"},
        {C, "AccelDailyCalibrationDate", "05-Mar-2005"},
        {C, "AccelDailyCalibrationTime", "08:05"},
        {C, "AccelDailyCalibrationTemperatureUnit", "Fahrenheit"},
        {C, "AccelDailyCalibrationTemp", "68.5"},
        {C, "AccelExcitationVolts", "12"},
        {C, "AccelGain", "1"},
        {C, "AccelNewSlopeFactor", "1.0025"},
        {C, "AccelDailyCalibration+1GVoltage", "1.0125"},
        {C, "AccelDailyCalibration-1GVoltage", "-0.9875"},
        {C, "AccelDailyCalibration+1GFlipVoltage", "1.0126"},
        {C, "AccelSensitivity", "0.05"},
        {C, "AccelDailyCalibration+1GStdDev", "0.0015"},
        {C, "AccelDailyCalibration-1GStdDev", "0.0021"},
        {C, "AccelDailyCalibration+1GFlipStdDev", "0.0018"},
        {C, "LocationOfFWDDataTransfer", "C:\\FWD\\Data\\"},
        {C, "EnglishUnits", "True"},
        {C, "Notes", "Calibration at Nordwick,,Wind; light,,,,,,,"},
    };
    // The time is passed explicitly here, so EndTime and EndDate come from this argument, and
    // FileName is the given string as it stands.
    const std::vector<IniKeyWrite> got = CenterConfigKeys(*state_, "/x/OrvaneCenterConfig.Ini", {2005, 3, 5, 14, 30, 0});
    // Stops before the loop when the counts differ, so the loop never indexes past the end of got.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Numbers the keys from 1 in failure messages.
        SCOPED_TRACE("key #" + std::to_string(i + 1));
        EXPECT_EQ(got[i].Section, expected[i].section);
        EXPECT_EQ(got[i].Key, expected[i].key);
        EXPECT_EQ(got[i].Value, expected[i].value);
    }
}

// Finds the first write with exactly this key name (case counts) and returns a pointer to its
// value, or nullptr when no write has that key; the pointer is only valid while keys lives.
const std::string* valueOf(const std::vector<IniKeyWrite>& keys, const std::string& key) {
    for (const auto& k : keys)
        if (k.Key == key) return &k.Value;
    return nullptr;
}

// Values whose text depends on the state: numbers in their general form, the shunt
// position, the units flag, dates at the ends of the day.
struct ValueCase {
    const char* name;
    // Changes the filled state before the keys are built; each case's captureless lambda converts
    // to this function pointer.
    void (*set)(CalibState&);
    const char* key;
    const char* value;
};
// Worked examples: 1.0/3.0 is written with fifteen significant digits, 1.5e-20 in exponent form
// with a capital E, and 23:59:59 as 23:59 with the seconds dropped. Empty notes still give ten
// items, so nine commas. Line breaks inside a note become single blanks, and the comma in the
// third line is written as ";".
const ValueCase kValueCases[] = {
    {"large number", [](CalibState& s) { s.ReferenceLoadCellSensitivity = 1234567.125; },
     "ReferenceLoadCellSensitivity", "1234567.125"},
    {"tiny number in exponent form", [](CalibState& s) { s.AccelSensitivity = 1.5e-20; }, "AccelSensitivity",
     "1.5E-20"},
    {"fifteen digits", [](CalibState& s) { s.AccelNewSlopeFactor = 1.0 / 3.0; }, "AccelNewSlopeFactor",
     "0.333333333333333"},
    {"negative id", [](CalibState& s) { s.CalCenterIDCode = -2; }, "CalCenterIDCode", "-2"},
    {"metric", [](CalibState& s) { s.EnglishUnits = false; }, "EnglishUnits", "False"},
    {"time after noon", [](CalibState& s) { s.AccelDailyCalibrationTime = {1899, 12, 30, 23, 59, 59}; },
     "AccelDailyCalibrationTime", "23:59"},
    {"empty text", [](CalibState& s) { s.CalibrationCenterOperator.clear(); }, "CalibrationCenterOperator", ""},
    {"position B", [](CalibState& s) { s.UseBCalPosition = true; }, "ReferenceLoadCell+BVoltage", "2.5"},
    {"position B minus", [](CalibState& s) { s.UseBCalPosition = true; }, "ReferenceLoadCell-BVoltage", "-2.5"},
    {"no notes", [](CalibState& s) { for (auto& l : s.CalibrationComment) l.clear(); }, "Notes", ",,,,,,,,,"},
    {"ten notes",
     [](CalibState& s) {
         for (int k = 0; k < 10; ++k) s.CalibrationComment(k) = std::string(1, static_cast<char>('a' + k));
     },
     "Notes", "a,b,c,d,e,f,g,h,i,j"},
    {"a note on two lines", [](CalibState& s) { s.CalibrationComment(0) = "one\r\ntwo\rthree\nfour"; }, "Notes",
     "one two three four,,Wind; light,,,,,,,"},
};

// Makes gtest print a case by its name in failure messages instead of the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
// Reuses the fixture's SetUp, so every case starts from the same filled state.
class CenterConfigValue : public CenterConfig, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(CenterConfigValue, IsWrittenAs) {
    GetParam().set(*state_);
    // The file name and time do not matter here, since only the case's key is checked.
    const auto keys = CenterConfigKeys(*state_, "f", {2005, 3, 5, 14, 30, 0});
    // The count stays 46 in every case: choosing position B swaps the A voltage pair for the B
    // pair instead of adding keys.
    EXPECT_EQ(keys.size(), 46u);
    const std::string* v = valueOf(keys, GetParam().key);
    // Stops before *v is read when the key was not written at all.
    ASSERT_NE(v, nullptr) << GetParam().key;
    EXPECT_EQ(*v, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, CenterConfigValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) {
                             // Builds the test name from the case name, with each character that
                             // is not a letter or digit replaced by '_', so "a note on two lines"
                             // becomes "a_note_on_two_lines".
                             std::string n = info.param.name;
                             // The cast to unsigned char keeps isalnum defined for bytes above
                             // 127.
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(CenterConfig, OnlyTheChosenShuntPairIsWritten) {
    for (bool b : {false, true}) {
        SCOPED_TRACE(b ? "the B shunt pair" : "the A shunt pair");
        state_->UseBCalPosition = b;
        // An empty time is enough because only which keys are present is checked.
        const auto keys = CenterConfigKeys(*state_, "f", {});
        // Exactly one pair is present: the A pair when b is false, the B pair when it is true.
        EXPECT_EQ(valueOf(keys, "ReferenceLoadCell+AVoltage") != nullptr, !b);
        EXPECT_EQ(valueOf(keys, "ReferenceLoadCell-AVoltage") != nullptr, !b);
        EXPECT_EQ(valueOf(keys, "ReferenceLoadCell+BVoltage") != nullptr, b);
        EXPECT_EQ(valueOf(keys, "ReferenceLoadCell-BVoltage") != nullptr, b);
    }
}

TEST_F(CenterConfig, VersionText) {
    EXPECT_EQ(VersionText({2, 2, 14, "01-Mar-2005"}), "Version 2.2.14  01-Mar-2005");
    // An empty date still leaves the two trailing blanks after the number.
    EXPECT_EQ(VersionText({10, 0, 3, ""}), "Version 10.0.3  ");
}

// ListItemText makes a line fit as one list item: each comma becomes ";" and a CR LF becomes one
// blank, so "a, b,c" gives "a; b;c".
TEST_F(CenterConfig, ListItemsKeepTheirPlace) {
    EXPECT_EQ(ListItemText("plain"), "plain");
    EXPECT_EQ(ListItemText("a, b,c"), "a; b;c");
    EXPECT_EQ(ListItemText("x\r\ny"), "x y");
    EXPECT_EQ(ListItemText(""), "");
}

// A new file: three sections in the order of first appearance, "key=value" lines.
TEST_F(CenterConfig, NewFileMatchesTheGoldenFile) {
    const fs::path file = dir_ / "OrvaneCenterConfig.Ini";
    WritePDDXHeader(*state_, file);
    const std::string golden =
        plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "calibdata" / "center_config_new.ini");
    // The golden file holds @FILE@ where FileName's full path goes, since that path differs from
    // run to run.
    EXPECT_EQ(plat::readFileBytes(file), replaceAll(golden, "@FILE@", file.string()));
    const plat::IniFile ini = plat::IniFile::load(file);
    // The sections come back in order of first appearance.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{H, O, C}));
}

// An existing file: keys of the same name are rewritten in place (in any case of the
// key), new keys go to the end of their section, a missing section to the end of the file,
// and everything else stays byte for byte, older B position keys included.
TEST_F(CenterConfig, ExistingFileKeepsWhatItDoesNotWrite) {
    const fs::path file = dir_ / "center.ini";
    // The old file has a comment line, an extra key, a key spelled "notes" in lower case, B
    // position keys, a key the writer does not know, and a section the writer does not write.
    const std::string before =
        "; kept comment\r\n"
        "[Pavement Deflection Data Exchange File]\r\n"
        "PDDXVersionNumber = 0.9\r\n"
        "Extra = kept\r\n"
        "\r\n"
        "[FWD Calibration Center]\r\n"
        "notes = old\r\n"
        "ReferenceLoadCell+BVoltage = 9\r\n"
        "ReferenceLoadCell-BVoltage = -9\r\n"
        "UniversalTestMachineName = UTM 1\r\n"
        "\r\n"
        "[Other]\r\n"
        "A=1\r\n";
    plat::writeFileAtomic(file, before);
    state_->CalibrationComment(2).clear();
    WritePDDXHeader(*state_, file);
    const std::string after = plat::readFileBytes(file);

    // Rewritten keys keep their place and the file's spelling of the name but lose the blanks
    // around "=", while new keys are appended after the last key of their section and before its
    // blank line.
    const std::string expected =
        "; kept comment\r\n"
        "[Pavement Deflection Data Exchange File]\r\n"
        "PDDXVersionNumber=1.0\r\n"
        "Extra = kept\r\n"
        "DelimiterSymbol=,\r\n"
        "DecimalSymbol=.\r\n"
        "\r\n"
        "[FWD Calibration Center]\r\n"
        "notes=Calibration at Nordwick,,,,,,,,,\r\n"
        "ReferenceLoadCell+BVoltage = 9\r\n"
        "ReferenceLoadCell-BVoltage = -9\r\n"
        "UniversalTestMachineName = UTM 1\r\n"
        "CalibrationCenter=Nordwick Center\r\n";
    ASSERT_EQ(after.substr(0, expected.size()), expected);
    // The rest of the center keys follow in their order, then the untouched section, then
    // the new one.
    const std::size_t other = after.find("\r\n[Other]\r\nA=1\r\n[Operations Information]\r\n");
    ASSERT_NE(other, std::string::npos);
    EXPECT_NE(after.find("AccelDailyCalibration+1GFlipStdDev=0.0018\r\n"
                         "LocationOfFWDDataTransfer=C:\\FWD\\Data\\\r\n"
                         "EnglishUnits=True\r\n"
                         "\r\n[Other]"),
              std::string::npos);
    EXPECT_TRUE(after.ends_with("[Operations Information]\r\nFileName=" + file.string() +
                                "\r\nEndTime=14:30\r\nEndDate=03-05-2005\r\n"));
    // The A pair is written for the filled state, while the old B keys stay as they were.
    EXPECT_NE(after.find("ReferenceLoadCell+AVoltage=2.5\r\nReferenceLoadCell-AVoltage=-2.5\r\n"), std::string::npos);
}

// "FileName" names the file by its existing spelling when only the case differs.
TEST_F(CenterConfig, ExistingFileInAnotherCaseIsUpdatedUnderItsSpelling) {
    // The file already exists in lower case; the write names it in another case.
    plat::writeFileAtomic(dir_ / "orvanecenterconfig.ini", "[Other]\r\nA=1\r\n");
    WritePDDXHeader(*state_, dir_ / "OrvaneCenterConfig.Ini");
    // Only one file is in the folder afterwards, so the existing file was updated instead of a
    // second one being created, even on a file system that tells cases apart.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    const std::string text = plat::readFileBytes(dir_ / "orvanecenterconfig.ini");
    EXPECT_TRUE(text.starts_with("[Other]\r\nA=1\r\n[Pavement Deflection Data Exchange File]\r\n"));
    EXPECT_NE(text.find("FileName=" + (dir_ / "orvanecenterconfig.ini").string() + "\r\n"), std::string::npos);
}

// The rewrite drops what the old file held beyond the center keys, gives the same bytes
// as writing the keys into a new file, and on a failure leaves the old file whole.
TEST_F(CenterConfig, RewriteReplacesTheWholeFileOrNothing) {
    // A file written from scratch serves as the reference for the rewrite.
    const fs::path fresh = dir_ / "fresh.ini";
    WritePDDXHeader(*state_, fresh);
    const fs::path file = dir_ / "OrvaneCenterConfig.Ini";
    // The old file has a section and a key that the writer never produces.
    plat::writeFileAtomic(file, "[Other]\r\nA=1\r\n[FWD Calibration Center]\r\nOldKey=1\r\n");
    RewriteCenterConfig(*state_, file);
    // The two files differ only in the path that FileName holds, so replacing one path with the
    // other makes the bytes comparable.
    EXPECT_EQ(plat::readFileBytes(file), replaceAll(plat::readFileBytes(fresh), fresh.string(), file.string()));

    const fs::path blocked = dir_ / "blocked";
    // A folder with the file's name makes the rewrite fail.
    fs::create_directories(blocked / "OrvaneCenterConfig.Ini");
    EXPECT_THROW(RewriteCenterConfig(*state_, blocked / "OrvaneCenterConfig.Ini"), plat::FileError);
    // After the failure the folder is still there.
    EXPECT_TRUE(fs::is_directory(blocked / "OrvaneCenterConfig.Ini"));
}

// A file that gives a key twice with two values (in the same or another case of its name, a
// key the write replaces or not) is not written into: the error names the file, the key and
// both values, and the file keeps its bytes. The same value given twice is one key.
TEST_F(CenterConfig, AFileGivingAKeyTwiceWithTwoValuesIsNotWrittenInto) {
    const fs::path file = dir_ / "InterimCal20050305.DDX";
    // CalCenterIDCode is a key the writer replaces; RelTrials, in a section the writer does not
    // touch, is one it leaves alone.
    const std::string good = "[FWD Calibration Center]\r\nCalCenterIDCode=7\r\n[Device Calibration]\r\nRelTrials=2\r\n";
    for (const auto& [key, other] : {std::pair{"CalCenterIDCode", "71"}, std::pair{"RelTrials", "3"}}) {
        // Each variant gives the key again in some spelling, with the other value or with the same
        // one, as its twoValues flag records.
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, key, other)) {
            SCOPED_TRACE(v.what);
            plat::writeFileAtomic(file, v.text);
            // The same value given twice counts as one key, so the write goes ahead and the new
            // keys can be read back.
            if (!v.twoValues) {
                WritePDDXHeader(*state_, file);
                EXPECT_EQ(plat::IniFile::load(file).get(C, "CalibrationCenter"), "Nordwick Center");
                continue;
            }
            try {
                WritePDDXHeader(*state_, file);
                ADD_FAILURE() << "written into";
            } catch (const plat::FileError& e) {
                EXPECT_EQ(e.path(), file);
                // The message holds the repeated key's spelling, ": the key " and the variant's
                // refusal text.
                EXPECT_NE(e.description().find(v.againKey + ": the key " + v.refusal()), std::string::npos)
                    << e.description();
            }
            // A refused write leaves the file byte for byte as it was.
            EXPECT_EQ(plat::readFileBytes(file), v.text);
        }
    }
}

// A file that cannot be written is an error for the caller, not a silent loss.
TEST_F(CenterConfig, UnwritableFileIsAnError) {
    // The parent folder does not exist; the write throws and does not create it.
    EXPECT_THROW(WritePDDXHeader(*state_, dir_ / "missing" / "OrvaneCenterConfig.Ini"), plat::FileError);
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    // A folder in the place of the file is left alone.
    fs::create_directories(dir_ / "OrvaneCenterConfig.Ini");
    // A folder in the file's place makes the write throw.
    EXPECT_THROW(WritePDDXHeader(*state_, dir_ / "OrvaneCenterConfig.Ini"), plat::FileError);
    EXPECT_TRUE(fs::is_directory(dir_ / "OrvaneCenterConfig.Ini"));
}

// A center configuration or interim file marked read-only keeps its bytes, whoever runs
// the program; the error names the file.
TEST_F(CenterConfig, ReadOnlyFileIsAnErrorAndStays) {
    const fs::path file = dir_ / "OrvaneCenterConfig.Ini";
    const std::string old = "[FWD Calibration Center]\r\nOldKey=1\r\n";
    plat::writeFileAtomic(file, old);
    // Only the owner may read; writing is not permitted.
    fs::permissions(file, fs::perms::owner_read);
    // Both writers take the same arguments, so one loop checks each of them through a function
    // pointer.
    for (auto write : {&WritePDDXHeader, &RewriteCenterConfig}) {
        SCOPED_TRACE(write == &WritePDDXHeader ? "WritePDDXHeader" : "RewriteCenterConfig");
        try {
            write(*state_, file);
            ADD_FAILURE() << "a read-only file was written";
        } catch (const plat::FileError& e) {
            EXPECT_EQ(e.path(), file);
            // The description is exactly "Permission denied".
            EXPECT_EQ(e.description(), "Permission denied");
        }
        // Neither failed attempt changes the file's bytes.
        EXPECT_EQ(plat::readFileBytes(file), old);
    }
}

}  // namespace
