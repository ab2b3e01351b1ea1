// The stand positions of the sensors: the ascending and descending layouts for 6 to 12
// sensors, the choice by the trials done, both pictures' labels, and the positions stored
// in the coming reference or relative trial (0 for a sensor that gets none).
#include "calibdata/CalibState.h"
#include "calibdata/StandPositions.h"
#include "tests/support/RecordingPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace calibdata;

namespace {

// Positions 1 to 10 as the layout table writes them: the sensor number or "-".
std::string row(const StandLayout& l) {
    std::ostringstream out;
    for (int j = 0; j < kStandPositions; ++j) out << (j ? " " : "") << (l.sensorAt[j] ? std::to_string(l.sensorAt[j]) : "-");
    return out.str();
}

TEST(StandPositions, LayoutsForSixToTwelveSensors) {
    const struct {
        int n;
        const char* ascending;
        const char* descending;
    } table[] = {
        {6, "- - 1 2 3 4 5 6 - -", "- - 6 5 4 3 2 1 - -"},
        {7, "- - 1 2 3 4 5 6 7 -", "- 7 6 5 4 3 2 1 - -"},
        {8, "- 1 2 3 4 5 6 7 8 -", "- 8 7 6 5 4 3 2 1 -"},
        {9, "- 1 2 3 4 5 6 7 8 9", "9 8 7 6 5 4 3 2 1 -"},
        {10, "1 2 3 4 5 6 7 8 9 10", "10 9 8 7 6 5 4 3 2 1"},
        {11, "1 2 3 4 5 6 7 8 9 10", "10 9 8 7 6 5 4 3 2 1"},
        {12, "2 3 4 5 6 7 8 9 10 11", "11 10 9 8 7 6 5 4 3 2"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(testing::Message() << t.n << " sensors");
        EXPECT_EQ(row(SensorStandLayout(t.n, 0)), t.ascending) << t.n;
        EXPECT_EQ(row(SensorStandLayout(t.n, 1)), t.descending) << t.n;
        // Every placed sensor knows its position.
        const StandLayout l = SensorStandLayout(t.n, 0);
        for (int j = 0; j < kStandPositions; ++j)
            if (l.sensorAt[j]) {
                EXPECT_EQ(l.positionOf[l.sensorAt[j] - 1], j + 1);
            }
    }
    // Trials alternate in pairs, counting relative trials after the reference trials.
    for (int s : {0, 3, 4, 7}) EXPECT_TRUE(SensorStandLayout(7, s).ascending) << s;
    for (int s : {1, 2, 5, 6, 8, 9}) EXPECT_FALSE(SensorStandLayout(7, s).ascending) << s;
}

TEST(StandPositions, PicturesShowSensorsFromOneAndFromZero) {
    const StandPicture geo = StandPictureFor(SensorStandLayout(7, 0), 0);
    EXPECT_FALSE(geo.seismometerStand);
    EXPECT_EQ(geo.lblSensor[0], "none");
    EXPECT_EQ(geo.lblSensor[2], "1");
    EXPECT_EQ(geo.lblSensor[8], "7");
    EXPECT_EQ(geo.lblSensor[9], "none");
    EXPECT_EQ(geo.lblSeis[2], "0");
    EXPECT_EQ(geo.lblSeis[8], "6");
    EXPECT_EQ(geo.lblSeis[1], "none");
    EXPECT_TRUE(StandPictureFor(SensorStandLayout(7, 0), 1).seismometerStand);
}

TEST(StandPositions, ShowStoresThePositionsOfTheComingTrial) {
    auto state = std::make_unique<CalibState>();
    skmtest::RecordingPages rec;
    CalibState& s = *state;
    s.NumberOfDeflectionSensors = 7;
    s.SensorStand = 1;
    s.RefTrials = 1;  // one reference trial done: the second is descending
    ShowSensorStandPositions(s, rec.pages);
    EXPECT_EQ(rec.log, (skmtest::Log{"frmPrerequisites.ShowStandPicture", "frmCenterRelative.ShowStandPicture"}));
    EXPECT_TRUE(rec.prerequisites.stand.seismometerStand);
    EXPECT_EQ(rec.centerRelative.stand, rec.prerequisites.stand);
    EXPECT_EQ(rec.prerequisites.stand.lblSensor[1], "7");
    EXPECT_EQ(s.SensorData(0).RefTrial(1).Position, 8);
    EXPECT_EQ(s.SensorData(6).RefTrial(1).Position, 2);
    EXPECT_EQ(s.SensorData(0).RelTrial(1).Position, 0);

    // Reference calibration complete: the relative trial's records; s = 2 + 1 is ascending.
    s.RefTrials = 2;
    s.RelTrials = 1;
    s.SensorRefCalComplete = true;
    s.NumberOfDeflectionSensors = 12;
    for (int i = 0; i < 12; ++i) s.SensorData(i).RelTrial(1).Position = 5;  // an earlier trial's
    ShowSensorStandPositions(s, rec.pages);
    EXPECT_EQ(s.SensorData(0).RelTrial(1).Position, 0);  // sensors 1 and 12 get none
    EXPECT_EQ(s.SensorData(11).RelTrial(1).Position, 0);
    EXPECT_EQ(s.SensorData(1).RelTrial(1).Position, 1);
    EXPECT_EQ(s.SensorData(10).RelTrial(1).Position, 10);

    // A coming trial beyond the records stores nothing and fails nothing.
    s.RelTrials = 4;
    const CalibState before = s;
    ShowSensorStandPositions(s, rec.pages);
    EXPECT_TRUE(s == before);
}

}  // namespace
