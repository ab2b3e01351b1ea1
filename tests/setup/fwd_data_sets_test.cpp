// The FWD's calibration data sets the results page writes: the FWD's configuration brought
// up to date, and the calibration result data set against a hand-written golden file.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXWriter.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "setup/FWDDataSets.h"
#include "setup/FWDInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using setup::Element;
using setup::SetElement;

namespace {

// A fixed clock, so the EndTime and EndDate the updates write can be compared with fixed texts
// such as "14:30:00".
const plat::DateTime kNow{2005, 3, 5, 14, 30, 0};

// A state holding every value the data sets take: a load cell gain of ten decimals and three
// sensors whose final gains have three or four, so the expected texts show how each value is
// rounded or kept.
std::unique_ptr<calibdata::CalibState> calibrated() {
    auto s = std::make_unique<calibdata::CalibState>();
    s->PDDXVersionNumber = "1.0";
    s->DelimiterSymbol = ",";
    s->DecimalSymbol = ".";
    s->OperatorName = "Pat Quinn";
    s->DeviceDesignationName = "F25-1234";
    s->DeviceModelNumber = "F25";
    s->DeviceSerialNumber = "1234";
    s->LoadCell.Serial = "LC77";
    s->LoadCell.NewGain = 1.0123456789;
    s->NumberOfDeflectionSensors = 3;
    const char* serials[] = {"G1", "G2", "G3"};
    const double finals[] = {1.002, 0.998, 1.0105};
    for (int i = 0; i < 3; ++i) {
        s->SensorData(i).Serial = serials[i];
        s->SensorData(i).FinalGain = finals[i];
    }
    s->CalibrationCenter = "Central Lab";
    s->CalCenterIDCode = 7;
    s->CalibrationCenterOperator = "R. Lee";
    s->AccelDailyCalibrationDate = {2005, 3, 5};
    // Only the time of day of this value is expected in the data set, as "08:05:09" under
    // AccelDailyCalibrationTime.
    s->AccelDailyCalibrationTime = {1899, 12, 30, 8, 5, 9};
    s->AccelDailyCalibrationPlus1GVoltage = 1.234565;
    s->AccelDailyCalibrationMinus1GVoltage = -1.2;
    s->AccelDailyCalibrationPlus1GFlipVoltage = 1.23457;
    s->AccelDailyCalibrationTemp = 21.125;
    s->AccelDailyCalibrationTemperatureUnit = "Celsius";
    s->AccelNewSlopeFactor = 1.2345;
    return s;
}

TEST(UpdateWarmUp, SetsTheDayAndTheNewGains) {
    auto s = calibrated();
    calibdata::PDDXFile w;
    // UpdateWarmUp answers std::nullopt when every element was written and a message otherwise, as
    // the failure test shows.
    ASSERT_EQ(setup::UpdateWarmUp(*s, w, kNow), std::nullopt);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"Operations Information", "EndTime", "14:30:00"},
        {"Operations Information", "EndDate", "05-Mar-2005"},
        {"FWD Calibration Center", "AccelDailyCalibrationDate", "05-Mar-2005"},
        {"FWD Calibration Center", "AccelDailyCalibrationTime", "08:05:09"},
        {"FWD Calibration Center", "AccelDailyCalibration+1GVoltage", "1.23457"},
        {"FWD Calibration Center", "AccelDailyCalibration-1GVoltage", "-1.20000"},
        {"FWD Calibration Center", "AccelDailyCalibration+1GFlipVoltage", "1.23457"},
        {"FWD Calibration Center", "AccelDailyCalibrationTemp", "21.13"},
        {"FWD Calibration Center", "AccelDailyCalibrationTemperatureUnit", "Celsius"},
        {"FWD Calibration Center", "AccelOldSlopeFactor", ""},
        {"FWD Calibration Center", "AccelNewSlopeFactor", "1.23450"},
        {"Device Calibration", "LoadCellCalibrationCenterGain", "1.01234568"},
        {"Device Calibration", "LoadCellCalibrationCenterDate", "05-Mar-2005"},
        {"Device Calibration", "SensorCalibrationCenterGain", "1.002, 0.998, 1.0105"},
        {"Device Calibration", "SensorCalibrationCenterDate", "05-Mar-2005"},
    };
    // The expected texts show each rounding: voltages to five decimals (1.234565 gives "1.23457",
    // -1.2 gives "-1.20000"), the temperature to two with the half rounded away from zero (21.125
    // gives "21.13"), the load cell gain to eight, and the sensor gains joined with ", " in their
    // shortest form; AccelOldSlopeFactor is empty because the data set started empty.
    for (const auto& e : expected) EXPECT_EQ(Element(w, e.section, e.key), e.value) << e.key;

    // A second update copies the slope the first wrote: old and new then agree.
    ASSERT_EQ(setup::UpdateWarmUp(*s, w, kNow), std::nullopt);
    EXPECT_EQ(Element(w, "FWD Calibration Center", "AccelOldSlopeFactor"), "1.23450");
    EXPECT_EQ(Element(w, "FWD Calibration Center", "AccelNewSlopeFactor"), "1.23450");
}

TEST(UpdateWarmUp, GainsOfZeroWriteNothing) {
    auto s = calibrated();
    // A load cell gain of 0 leaves the load cell's gain and date as they were, and a first sensor
    // gain of 0 leaves the sensors' gain as it was and writes no sensor date, though the other two
    // sensors hold gains.
    s->LoadCell.NewGain = 0;
    s->SensorData(0).FinalGain = 0;
    calibdata::PDDXFile w;
    SetElement(w, "Device Calibration", "LoadCellCalibrationCenterGain", "0.998");
    SetElement(w, "Device Calibration", "LoadCellCalibrationCenterDate", "01-Feb-2004");
    SetElement(w, "Device Calibration", "SensorCalibrationCenterGain", "1, 1, 1");
    ASSERT_EQ(setup::UpdateWarmUp(*s, w, kNow), std::nullopt);
    EXPECT_EQ(Element(w, "Device Calibration", "LoadCellCalibrationCenterGain"), "0.998");
    EXPECT_EQ(Element(w, "Device Calibration", "LoadCellCalibrationCenterDate"), "01-Feb-2004");
    EXPECT_EQ(Element(w, "Device Calibration", "SensorCalibrationCenterGain"), "1, 1, 1");
    EXPECT_EQ(Element(w, "Device Calibration", "SensorCalibrationCenterDate"), "");
}

TEST(UpdateWarmUp, EndsAtItsFirstFailureAndSaysSo) {
    auto s = calibrated();
    calibdata::PDDXFile w;
    // A data set without the flip calibration's section (a foreign schema's).
    w.MutableSections().Remove("FWD Calibration Center");
    // With the section gone the update stops there: the Operations Information elements written
    // before it stay, and the Device Calibration ones after it are never reached, so the load cell
    // gain reads empty.
    const auto failure = setup::UpdateWarmUp(*s, w, kNow);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("FWD Calibration Center"), std::string::npos) << *failure;
    EXPECT_EQ(Element(w, "Operations Information", "EndDate"), "05-Mar-2005");
    EXPECT_EQ(Element(w, "Device Calibration", "LoadCellCalibrationCenterGain"), "");
}

TEST(OrvaneDDX, GoldenFileForAFixedClock) {
    // The program version is global: it is saved, set to fixed values for the golden file, and
    // restored before the comparison so later tests see the old one.
    const calibdata::ProgramVersionInfo before = calibdata::ProgramVersion();
    calibdata::SetProgramVersion({2, 3, 14, "15-Mar-2024"});
    auto s = calibrated();
    calibdata::PDDXFile r;
    // The path given is written into the data set as its file name; the golden file holds this
    // same path.
    setup::FillOrvaneDDX(*s, r, "/calib/DARAveibration.ddx", kNow);
    SetProgramVersion(before);
    // The whole text is compared byte for byte with the golden file, so any change in order or
    // rounding shows.
    EXPECT_EQ(PDDXText(r), plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / "setup" / "orvane_result.ddx"));
}

TEST(OrvaneDDX, WrittenWholeOrAFailureNamingTheFile) {
    skmtest::TempDir dir;
    const calibdata::ProgramVersionInfo before = calibdata::ProgramVersion();
    calibdata::SetProgramVersion({2, 3, 14, "15-Mar-2024"});
    auto s = calibrated();
    calibdata::PDDXFile r;
    const std::string file = (dir.path() / "DARAveibration.ddx").string();
    setup::WriteOrvaneDDX(*s, r, file, kNow);
    SetProgramVersion(before);
    std::string golden = plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / "setup" / "orvane_result.ddx");
    // 25 is the length of "/calib/DARAveibration.ddx", the path the golden file was made with; it
    // is swapped for the temporary file's path.
    golden.replace(golden.find("/calib/DARAveibration.ddx"), 25, file);
    EXPECT_EQ(plat::readFileBytes(file), golden);
    EXPECT_EQ(Element(r, "Operations Information", "FileName"), file) << "the data set keeps what it was filled with";

    // A folder in the file's place is never replaced; the data set is filled all the same.
    const std::string blocked = (dir.path() / "blocked.ddx").string();
    std::filesystem::create_directories(blocked);
    // A folder at the target path makes the write throw plat::FileError, yet the data set already
    // holds the new file name, and the folder stays.
    EXPECT_THROW(setup::WriteOrvaneDDX(*s, r, blocked, kNow), plat::FileError);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(Element(r, "Operations Information", "FileName"), blocked);
    // A path whose parent folder does not exist also throws, and no folder is made for it.
    EXPECT_THROW(setup::WriteOrvaneDDX(*s, r, (dir.path() / "no folder" / "x.ddx").string(), kNow), plat::FileError);
}

TEST(OrvaneDDX, DecimalsByMakerWithHalvesRoundedAwayFromZero) {
    struct Case {
        std::int32_t maker;
        double loadCell;
        double sensor0;
        const char* loadCellText;
        const char* sensorText;
    };
    // Maker 1 writes eight decimals for every gain, makers 0 and 3 four; 1.00005 and 2.00005 give
    // "1.0001" and "2.0001", halves rounded away from zero, and 1.000000005 gives "1.00000001" at
    // eight; the other two sensors keep 0.998 and 1.0105 from calibrated().
    const Case cases[] = {
        {1, 1.0123456789, 1.002, "1.01234568", "1.00200000, 0.99800000, 1.01050000"},
        {0, 1.0123456789, 1.002, "1.0123", "1.0020, 0.9980, 1.0105"},
        {3, 1.00005, 2.00005, "1.0001", "2.0001, 0.9980, 1.0105"},
        {1, 1.000000005, 1.002, "1.00000001", "1.00200000, 0.99800000, 1.01050000"},
    };
    for (const Case& c : cases) {
        // The load cell text names the case in a failure's trace.
        SCOPED_TRACE(c.loadCellText);
        auto s = calibrated();
        s->Manufacturer = c.maker;
        s->LoadCell.NewGain = c.loadCell;
        s->SensorData(0).FinalGain = c.sensor0;
        calibdata::PDDXFile r;
        setup::FillOrvaneDDX(*s, r, "x.ddx", kNow);
        EXPECT_EQ(Element(r, "Device Calibration", "LoadCellCalibrationCenterGain"), c.loadCellText);
        EXPECT_EQ(Element(r, "Device Calibration", "SensorCalibrationCenterGain"), c.sensorText);
    }
    // With a first final gain of 0 no sensor gain is written, whatever the others hold.
    auto s = calibrated();
    s->SensorData(0).FinalGain = 0;
    calibdata::PDDXFile r;
    setup::FillOrvaneDDX(*s, r, "x.ddx", kNow);
    EXPECT_EQ(Element(r, "Device Calibration", "SensorCalibrationCenterGain"), "");
    EXPECT_EQ(Element(r, "Device Calibration", "SensorCalibrationCenterDate"), "");
}

}  // namespace
