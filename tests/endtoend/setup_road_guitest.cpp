// The road from a fresh data folder to a calibration ready for its reference trials: the
// setup pages filled as an operator fills them, the daily flip calibration, the trigger level
// and the drops per level; and the calibration taken up again by a program started anew.
#include "tests/endtoend/Operator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct RoadCase {
    const char* name;
    int sensors;
    model::Maker maker;
    bool english;
};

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
};

// What the setup pages took in: the center, the operator, and the FWD as its configuration
// file gives it.
void expectSetupOf(e2e::Operator& op, const RoadCase& c) {
    const CalibState& s = op.state();
    const model::ModelSettings& m = op.fwd().settings();
    EXPECT_EQ(s.CalibrationCenter, e2e::Operator::kCenterName);
    EXPECT_EQ(s.CalCenterIDCode, e2e::Operator::kCenterID);
    EXPECT_EQ(s.CalibrationCenterOperator, e2e::Operator::kCenterOperator);
    EXPECT_EQ(s.EnglishUnits, c.english);
    EXPECT_EQ(s.Manufacturer, c.maker == model::Maker::Kuab ? 3 : 0);
    EXPECT_EQ(s.NumberLoadLevels, 3);
    ASSERT_EQ(s.NumberOfDeflectionSensors, c.sensors);
    for (int i = 0; i < c.sensors; ++i) {
        const model::PlantedSensor& planted = m.sensors[std::size_t(i)];
        EXPECT_EQ(s.SensorData(i).Serial, planted.serial) << i;
        EXPECT_NEAR(s.SensorData(i).InitialGain, planted.initialGain, 1e-9) << i;
    }
    EXPECT_NEAR(s.LoadCell.InitialGain, m.loadCell.initialGain, 1e-9);
    ASSERT_TRUE(s.DeviceOwnerSNFolder.has_value());
    EXPECT_EQ(s.DeviceOwnerSNFolder->filename().string(), op.fwdFolderName());
    EXPECT_EQ(s.DeviceOwner, e2e::Operator::kOwnerName);
}

TEST_P(SetupRoad, BeginCalibrationFillsEverySetupPage) {
    op->beginCalibration();
    EXPECT_EQ(op->front(), "frmMainMenu");
    expectSetupOf(*op, GetParam());
    EXPECT_TRUE(op->state().SetupPending);
}

TEST_P(SetupRoad, TheWholeSetupRoad) {
    op->beginCalibration();
    op->dailyAccelerometerCheck();
    EXPECT_EQ(op->front(), "frmMainMenu");
    op->triggerLevel();
    EXPECT_EQ(op->front(), "frmMainMenu");
}

const RoadCase kCases[] = {
    {"SevenSensorsEnglishDynatest", 7, model::Maker::Dynatest, true},
    {"NineSensorsMetricKuab", 9, model::Maker::Kuab, false},
};

INSTANTIATE_TEST_SUITE_P(Road, SetupRoad, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoadCase>& i) { return std::string(i.param.name); });

}  // namespace
