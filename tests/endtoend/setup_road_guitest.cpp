// The road from a fresh data folder to a calibration ready for its reference trials: the
// setup pages filled as an operator fills them, the daily flip calibration, the trigger level
// and the drops per level; and the calibration taken up again by a program started anew.
#include "tests/endtoend/Operator.h"

#include "calibdata/CalibState.h"
#include "calibdata/InterimCal.h"
#include "drops/AccelCapture.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/qt/Colors.h"
#include "results/Certificate.h"
#include "tests/support/TempDir.h"

#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::RoadCase;

class SetupRoad : public testing::TestWithParam<RoadCase> {
protected:
    skmtest::TempDir data, fwdFiles, home;
    std::unique_ptr<e2e::Operator> op;

    void SetUp() override {
        const RoadCase& c = GetParam();
        op = std::make_unique<e2e::Operator>(e2e::Operator::LeanSettings(c.sensors, c.maker, c.english),
                                             e2e::RoadFolders{data.path(), fwdFiles.path(), home.path()},
                                             e2e::Operator::RoadInstruments());
        op->prepareDataFolder();
        op->startProgram();
    }
    void TearDown() override {
        for (const auto& box : op->boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
        op.reset();
    }

    calibdata::pages::Colour colour(const char* page, const char* control) {
        return plat::backColor(op->control(page, control));
    }
    bool enabled(const char* page, const char* control) { return op->control(page, control)->isEnabled(); }
};

// What the setup pages took in: the center, the operator, and the FWD as its configuration
// file gives it.
void expectSetupOf(e2e::Operator& op, const RoadCase& c) {
    const calibdata::CalibState& s = op.state();
    const acq::stand::ModelSettings& m = op.fwd().settings();
    EXPECT_EQ(s.CalibrationCenter, e2e::Operator::kCenterName);
    EXPECT_EQ(s.CalCenterIDCode, e2e::Operator::kCenterID);
    EXPECT_EQ(s.CalibrationCenterOperator, e2e::Operator::kCenterOperator);
    EXPECT_EQ(s.EnglishUnits, c.english);
    EXPECT_EQ(s.Manufacturer, c.maker == acq::stand::Maker::Kuab ? 3 : 0);
    EXPECT_EQ(s.NumberLoadLevels, 3);
    ASSERT_EQ(s.NumberOfDeflectionSensors, c.sensors);
    for (int i = 0; i < c.sensors; ++i) {
        const acq::stand::PlantedSensor& planted = m.sensors[std::size_t(i)];
        EXPECT_EQ(s.SensorData(i).Serial, planted.serial) << i;
        EXPECT_NEAR(s.SensorData(i).InitialGain, planted.initialGain, 1e-9) << i;
    }
    EXPECT_NEAR(s.LoadCell.InitialGain, m.loadCell.initialGain, 1e-9);
    // From the file, or typed where the file names none.
    EXPECT_EQ(s.DeviceSerialNumber, m.fwdSerial);
    EXPECT_EQ(s.LoadCell.Serial, m.loadCell.serial);
    ASSERT_TRUE(s.DeviceOwnerSNFolder.has_value());
    EXPECT_EQ(s.DeviceOwnerSNFolder->filename().string(), op.fwdFolderName());
    EXPECT_EQ(s.DeviceOwner, e2e::Operator::kOwnerName);
}

// The accelerometer's correction from today's flip turns the model's output back into the
// acceleration it stood for: the daily values agree with the certificate.
void expectCorrectionAgreesWithCertificate(e2e::Operator& op) {
    const drops::AccelCorrection correction = drops::AccelCorrection::From(op.state());
    for (const double g : {-1.0, -0.5, 0.0, 0.5, 1.0, 2.0}) {
        const float volts = static_cast<float>(op.fwd().accelVolts(g));
        EXPECT_NEAR(correction.ToG(volts), g, 2e-3) << g << " g";
    }
}

TEST_P(SetupRoad, BeginCalibrationFillsEverySetupPage) {
    // The program put its certificate template beside the center's files.
    EXPECT_TRUE(plat::findNoCase(data.path(), results::kCertificateTemplateName).has_value());
    op->beginCalibration();
    EXPECT_EQ(op->front(), "frmMainMenu");
    expectSetupOf(*op, GetParam());
    EXPECT_TRUE(op->state().SetupPending);
    EXPECT_FALSE(op->state().SetupDone);
    EXPECT_FALSE(enabled("frmMainMenu", "cmdRefCalDefAccel"));
    // The center's databases were read: the centers list and the FWD history.
    EXPECT_TRUE(qobject_cast<QLabel*>(op->control("frmSetup", "lblCentersStatus"))->text().isEmpty());
    EXPECT_TRUE(op->control("frmSetup", "lblHistoryDatabase")->isHidden());
    EXPECT_EQ(qobject_cast<QTableWidget*>(op->control("frmSetup", "msfgOwner"))->rowCount(), 1);
}

TEST_P(SetupRoad, FromAFreshFolderToACalibrationReadyForItsTrials) {
    const RoadCase& c = GetParam();
    // Where a crash test may stop the program, with what is on disk by then.
    std::vector<std::string> checkpoints;
    op->onCheckpoint = [&](const std::string& name) {
        checkpoints.push_back(name);
        if (name == "setup: saved") {
            EXPECT_TRUE(fs::exists(data.path() / op->state().InterimFileName));
        }
    };
    op->beginCalibration();

    const double before = op->clock().elapsed();
    op->dailyAccelerometerCheck();
    ASSERT_EQ(op->front(), "frmMainMenu");
    {
        const calibdata::CalibState& s = op->state();
        // Today's values, taken as the flip went on, and the temperature of the stand.
        EXPECT_GT(op->clock().elapsed(), before + 20) << "three blocks of ten seconds";
        const plat::DateTime now = op->clock().now();
        EXPECT_EQ(s.AccelDailyCalibrationDate.day, now.day);
        EXPECT_NEAR(s.AccelDailyCalibrationTime.hour * 60.0 + s.AccelDailyCalibrationTime.minute,
                    now.hour * 60.0 + now.minute, 1.0);
        const double celsius = op->fwd().settings().temperatureC;
        EXPECT_EQ(s.AccelDailyCalibrationTemperatureUnit, c.english ? "Fahrenheit" : "Celsius");
        EXPECT_NEAR(s.AccelDailyCalibrationTemp, c.english ? celsius * 9 / 5 + 32 : celsius, 0.5);
        EXPECT_NEAR(s.AccelDailyCalibrationPlus1GVoltage, op->fwd().reference().accelPlus1GVolts, 1e-3);
        EXPECT_NEAR(s.AccelDailyCalibrationMinus1GVoltage, op->fwd().reference().accelMinus1GVolts, 1e-3);
        EXPECT_TRUE(s.AccelConstantsComputed);
        expectCorrectionAgreesWithCertificate(*op);
        EXPECT_EQ(colour("frmMainMenu", "cmdCalAccelerometer"), calibdata::pages::ColourGreen);
    }

    op->triggerLevel();
    ASSERT_EQ(op->front(), "frmMainMenu");
    const calibdata::CalibState& s = op->state();
    expectSetupOf(*op, GetParam());
    EXPECT_TRUE(s.TriggerDetermined);
    EXPECT_TRUE(s.SequenceApproved);
    EXPECT_TRUE(s.SetupDone);
    EXPECT_FALSE(s.SetupPending);
    EXPECT_FALSE(s.LoadCellOnly);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, op->fwd().settings().dropsPerLevel);
    // The trigger the page proposed lies inside the first swing of the lowest drop.
    EXPECT_GT(s.AccelSensitivity, 0.05);
    EXPECT_LT(s.AccelSensitivity, 0.3);

    // The calibration is saved: the interim file and its copy, with the setup in them.
    ASSERT_FALSE(s.InterimFileName.empty());
    const fs::path interim = data.path() / s.InterimFileName;
    ASSERT_TRUE(fs::exists(interim));
    EXPECT_TRUE(fs::exists(data.path() / s.InterimBaseName / std::string(calibdata::interimcal::kCopyName)));
    const plat::IniFile saved = plat::IniFile::load(interim);
    EXPECT_EQ(saved.get("FWD Calibration Center", "CalibrationCenterOperator"), e2e::Operator::kCenterOperator);
    EXPECT_EQ(saved.get("FWD Calibration Center", "NumberLoadLevels"), "3");
    EXPECT_EQ(saved.get("FWD Calibration Center", "NumberDropsPerLoadLevel"),
              std::to_string(op->fwd().settings().dropsPerLevel));

    // The main menu offers both calibrations; the setup and the accelerometer are done.
    EXPECT_EQ(colour("frmMainMenu", "cmdEditSetup"), calibdata::pages::ColourGreen);
    EXPECT_EQ(colour("frmMainMenu", "cmdCalAccelerometer"), calibdata::pages::ColourGreen);
    EXPECT_TRUE(enabled("frmMainMenu", "cmdRefCalDefAccel"));
    EXPECT_TRUE(enabled("frmMainMenu", "cmdCalLoadCell"));
    EXPECT_EQ(checkpoints, (std::vector<std::string>{"setup: flip accepted", "setup: saved"}));
}

// Yesterday's daily calibration has expired: the center page asks for the accelerometer
// first, and the flip calibration started there goes back to it.
TEST(SetupRoadExpiredDailyCalibration, TheCenterPageHasTheAccelerometerCalibratedFirst) {
    skmtest::TempDir data, fwdFiles, home;
    const RoadCase c{"SevenSensorsEnglishDynatest", 7, acq::stand::Maker::Dynatest, true};
    e2e::Operator op(e2e::Operator::LeanSettings(c.sensors, c.maker, c.english),
                     {data.path(), fwdFiles.path(), home.path()}, e2e::Operator::RoadInstruments());
    op.prepareDataFolder(false);
    op.startProgram();
    op.beginCalibration();
    EXPECT_EQ(op.front(), "frmMainMenu");
    expectSetupOf(op, c);
    const plat::DateTime now = op.clock().now();
    EXPECT_EQ(op.state().AccelDailyCalibrationDate.day, now.day);
    expectCorrectionAgreesWithCertificate(op);
    EXPECT_EQ(plat::backColor(op.control("frmMainMenu", "cmdCalAccelerometer")), calibdata::pages::ColourGreen);
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

// What a program started again must give back of the stored calibration.
struct Taken {
    std::string interimFile, centerOperator, owner;
    std::vector<std::string> serials;
    std::vector<double> gains;
    double loadCellGain = 0, trigger = 0;
    // The daily voltages as the calibration's files hold them (15 significant digits).
    std::string dailyPlus, dailyMinus;
    int levels = 0, drops = 0, sensors = 0;
    bool english = false;

    static Taken Of(const calibdata::CalibState& s) {
        Taken t;
        t.interimFile = s.InterimFileName;
        t.centerOperator = s.CalibrationCenterOperator;
        t.owner = s.DeviceOwner;
        t.sensors = s.NumberOfDeflectionSensors;
        for (int i = 0; i < s.NumberOfDeflectionSensors; ++i) {
            t.serials.push_back(s.SensorData(i).Serial);
            t.gains.push_back(s.SensorData(i).InitialGain);
        }
        t.loadCellGain = s.LoadCell.InitialGain;
        t.trigger = s.AccelSensitivity;
        t.dailyPlus = plat::CStr(s.AccelDailyCalibrationPlus1GVoltage);
        t.dailyMinus = plat::CStr(s.AccelDailyCalibrationMinus1GVoltage);
        t.levels = s.NumberLoadLevels;
        t.drops = s.NumberDropsPerLoadLevel;
        t.english = s.EnglishUnits;
        return t;
    }
    bool operator==(const Taken&) const = default;
};

void PrintTo(const Taken& t, std::ostream* os) {
    os->precision(17);
    *os << t.interimFile << " " << t.centerOperator << " " << t.owner << " sensors " << t.sensors << " trigger "
        << t.trigger << " levels " << t.levels << " drops " << t.drops << " daily " << t.dailyPlus << "/"
        << t.dailyMinus << (t.english ? " English" : " metric") << " load cell gain " << t.loadCellGain << " serials";
    for (const std::string& serial : t.serials) *os << " " << serial;
    *os << " gains";
    for (const double g : t.gains) *os << " " << g;
}

TEST_P(SetupRoad, AProgramStartedAgainTakesTheStoredCalibrationUp) {
    op->beginCalibration();
    op->dailyAccelerometerCheck();
    op->triggerLevel();
    const Taken before = Taken::Of(op->state());

    op->endProgram();
    op->startProgram();
    ASSERT_EQ(op->front(), "frmAbout");
    op->resumeFromStartPage();
    ASSERT_EQ(op->front(), "frmMainMenu");
    EXPECT_EQ(Taken::Of(op->state()), before);
    EXPECT_TRUE(op->state().SetupDone);
    EXPECT_FALSE(op->state().SetupPending);
    // The daily calibration of this morning still holds: both calibrations are offered.
    EXPECT_EQ(colour("frmMainMenu", "cmdCalAccelerometer"), calibdata::pages::ColourGreen);
    EXPECT_TRUE(enabled("frmMainMenu", "cmdRefCalDefAccel"));
    EXPECT_TRUE(enabled("frmMainMenu", "cmdCalLoadCell"));
}

const RoadCase kCases[] = {
    {"SevenSensorsEnglishDynatest", 7, acq::stand::Maker::Dynatest, true},
    {"NineSensorsMetricKuab", 9, acq::stand::Maker::Kuab, false},
};

INSTANTIATE_TEST_SUITE_P(Road, SetupRoad, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoadCase>& i) { return std::string(i.param.name); });

}  // namespace
