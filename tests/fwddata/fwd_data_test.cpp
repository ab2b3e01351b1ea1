// Reading the FWD's readings of a trial out of a converted file, and the fit and quality
// checks that follow: rounding by units, the load conversions, the serial and gain fill-ins,
// the drop count and no-drop-data messages, files that cannot be used, and the regression
// results and messages 214, 206 and 212.
#include "calibdata/CalibState.h"
#include "calibdata/DropValues.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "drops/DropTable.h"
#include "fwddata/FWDReadings.h"
#include "fwddata/TrialFit.h"
#include "platform/FakeSeams.h"
#include "platform/Format.h"
#include "tests/fwddata/ConvertedFile.h"
#include "tests/support/NumberVariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace fwddata;

namespace {

using skmtest::FileSpec;
using skmtest::text;

class FWDDataTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();

    void SetUp() override {
        state->CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        state->RefTrials = 1;
        state->LoadCellRefTrials = 1;
        state->NumberOfDeflectionSensors = 2;
        state->NumberLoadLevels = 1;
        state->NumberDropsPerLoadLevel = 3;
        state->TotalDrops = 3;
        state->EnglishUnits = true;  // the calibration in the units of the files below (mils, pound-force)
    }

    FWDReadResult read(const FileSpec& f) {
        calibdata::PDDXFile pddx;
        ReadPDDXText(text(f), "/i/T1cvt.ddx", pddx, false, *state);
        return ReadFWDPeaks(pddx, *state, "/i/T1cvt.ddx");
    }
    const calibdata::TrialRec& sensorTrial(int k) { return state->SensorData(k).RefTrial(0); }
    const calibdata::TrialRec& loadTrial() { return state->LoadCell.Trial(0); }
};

// Each file in the calibration's own units (mils in English, microns in metric).
TEST_F(FWDDataTest, DeflectionsAreRoundedByTheirUnits) {
    const std::pair<const char*, std::pair<double, double>> cases[] = {
        {"mils", {10.12, 9.88}},
        {"microns", {10.1235, 9.8765}},
        {"Mils", {10.1235, 9.8765}},  // only "mils" exactly has two decimals
    };
    for (const auto& [units, expected] : cases) {
        state->EnglishUnits = std::string(units) != "microns";
        FileSpec f;
        f.units["DeflectionUnits"] = units;
        f.drops = {"4400, 1, 2", "4450, 3, 4", "4500, 10.123456, 9.87654"};
        EXPECT_EQ(read(f).status, FWDReadStatus::Read);
        EXPECT_EQ(sensorTrial(0).DropData(2), expected.first) << units;
        EXPECT_EQ(sensorTrial(1).DropData(2), expected.second) << units;
        EXPECT_EQ(sensorTrial(0).DropData(0), 1);
    }
}

TEST_F(FWDDataTest, LoadsByTheirUnits) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->TotalDrops = 1;
    struct Case {
        const char* load;
        const char* units;
        const char* radius;
        const char* radiusUnits;
        double expected;
    };
    const Case cases[] = {
        {"80", "pound-force per square inch", "5.9", "inch", 8748.7},
        {"550", "kilo-Pascal", "150", "millimeter", 38.8772},
        {"550", "kilo-Pascal", "150", "milimeters", 38.8772},
        {"550", "kilo-Pascal", "0.15", "meter", 38.8772},
        {"9.5", "kip", "", "", 9500.0},
        {"41.23456", "kilo-Newton", "", "", 41.23456},
        {"9123.456", "pound-force", "", "", 9123.456},
    };
    for (const Case& c : cases) {
        // Each file in the calibration's own system: a stress in kPa and kilonewtons in metric.
        state->EnglishUnits = std::string(c.units) != "kilo-Pascal" && std::string(c.units) != "kilo-Newton";
        FileSpec f;
        f.units = {{"LoadUnits", c.units}, {"LoadPlateRadiusUnits", c.radiusUnits}};
        f.radius = c.radius;
        f.drops = {std::string(c.load) + ", 1, 2"};
        ASSERT_EQ(read(f).status, FWDReadStatus::Read) << c.units;
        EXPECT_NEAR(loadTrial().DropData(0), c.expected, 1e-9) << c.units << " " << c.radiusUnits;
    }
}

TEST_F(FWDDataTest, EmptySerialsAndGainsAreFilledFromTheFile) {
    state->NumberOfDeflectionSensors = 3;
    state->SensorData(0).Serial = "mine";
    state->SensorData(0).InitialGain = 0.5;
    state->SensorData(1).InitialGain = 0.98;
    FileSpec f;
    f.gains = "1.01, 1.02, 1.03";
    f.drops = {"1, 1, 1, 1", "1, 2, 2, 2", "1, 3, 3, 3"};
    ASSERT_EQ(read(f).status, FWDReadStatus::Read);
    EXPECT_EQ(state->SensorData(0).Serial, "mine");
    EXPECT_EQ(state->SensorData(0).InitialGain, 0.5);
    EXPECT_EQ(state->SensorData(1).Serial, " S2");  // the blank after the comma stays
    EXPECT_EQ(state->SensorData(1).InitialGain, 0.98);  // the setup's gain stays
    EXPECT_EQ(state->SensorData(2).InitialGain, 1.03);
    // A sensor without a gain from the setup or the file would be fitted a gain of 0: the
    // file is refused (ReadingsThatAreNoMeasurementRefuseTheTrial).

    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    f.loadCellGain = "";
    f.units = {{"LoadUnits", "pound-force"}};
    ASSERT_EQ(read(f).status, FWDReadStatus::Read);
    EXPECT_EQ(state->LoadCell.Serial, "LC9");
    EXPECT_EQ(state->LoadCell.InitialGain, 1.0);  // neither setup nor file give one
    state->LoadCell.InitialGain = 0;
    f.loadCellGain = "0.97";
    read(f);
    EXPECT_EQ(state->LoadCell.InitialGain, 0.97);
}

TEST_F(FWDDataTest, ADropCountMismatchStoresNothing) {
    state->TotalDrops = 24;
    state->SensorData(0).RefTrial(0).DropData(0) = 7;
    FileSpec f;
    for (int i = 0; i < 23; ++i) f.drops.push_back("1, 2, 3");
    const FWDReadResult r = read(f);
    EXPECT_EQ(r.status, FWDReadStatus::CountMismatch);
    EXPECT_EQ(r.FWDDropCount, 23);
    EXPECT_EQ(r.message, "The number of drops (24) does not match the number of data points (23) in input file "
                         "/i/T1cvt.ddx.");
    EXPECT_TRUE(seams.box.asked.empty());  // the page shows it
    EXPECT_EQ(sensorTrial(0).DropData(0), 7);
    EXPECT_EQ(state->SensorData(0).Serial, "");

    f.drops.push_back("1, 2, 3");
    EXPECT_EQ(read(f).status, FWDReadStatus::Read);
    EXPECT_EQ(sensorTrial(0).DropData(23), 2);
}

// No test location, with or without a section of one: no drop data, told in the result's
// message naming the file, nothing shown by the reading and nothing stored.
TEST_F(FWDDataTest, NoTestLocationsGiveNoDropData) {
    for (const bool section : {false, true}) {
        SCOPED_TRACE(section);
        FileSpec f;
        f.locations = "0";
        f.testLocation = section;
        f.drops = {"4400, 10, 20", "4450, 15, 25", "4500, 30, 40"};
        const FWDReadResult r = read(f);
        EXPECT_EQ(r.status, FWDReadStatus::NoDropData);
        EXPECT_EQ(r.message,
                  "The FWD data file /i/T1cvt.ddx did not contain any drop data.\r\nPlease check the data file and "
                  "try Browse again.");
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_EQ(sensorTrial(0).DropData(0), 0);
    }
}

// A file with no drop at all (empty, bytes that are no text, UTF-16) is never taken without a
// word: either message 106 or an error naming the file, and the records as they were.
TEST_F(FWDDataTest, AFileWithoutDropsIsNeverTakenSilently) {
    std::string utf16 = "\xFF\xFE";
    FileSpec good;
    good.drops = {"4400, 10, 20", "4450, 15, 25", "4500, 30, 40"};
    for (char ch : text(good)) utf16 += std::string(1, ch) + '\0';
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"bytes that are no text", std::string("\x00\x01\x02\xFF\x7F\r\n\x00[\x00", 10)},
        {"UTF-16", utf16},
    };
    for (const std::int32_t procedure : {calibdata::ProcedureCode::SensorReference, calibdata::ProcedureCode::LoadCell}) {
        for (const auto& [name, bytes] : cases) {
            SCOPED_TRACE(std::to_string(procedure) + " " + name);
            state->CurrentProcedure = procedure;
            seams.box.asked.clear();
            calibdata::PDDXFile pddx;
            ReadPDDXText(bytes, "/i/T1cvt.ddx", pddx, false, *state);
            const auto sensors = state->SensorData;
            const calibdata::LoadCellRec loadCell = state->LoadCell;
            try {
                const FWDReadResult r = ReadFWDPeaks(pddx, *state, "/i/T1cvt.ddx");
                EXPECT_EQ(r.status, FWDReadStatus::NoDropData);
                EXPECT_NE(r.message.find("/i/T1cvt.ddx"), std::string::npos) << r.message;
            } catch (const FWDDataError& e) {
                EXPECT_NE(std::string(e.what()).find("/i/T1cvt.ddx"), std::string::npos) << e.what();
            }
            EXPECT_TRUE(seams.box.asked.empty());
            EXPECT_TRUE(state->SensorData == sensors);  // a shown message changes only the message state
            EXPECT_TRUE(state->LoadCell == loadCell);
        }
    }
}

TEST_F(FWDDataTest, AFileThatCannotBeUsedChangesNothing) {
    struct Case {
        const char* name;
        FileSpec file;
        const char* problem;
    };
    FileSpec base;
    base.drops = {"1, 1, 1", "1, 2, 2", "1, 3, 3"};
    FileSpec textForNumber = base;
    textForNumber.drops[1] = "1, x2, 2";
    FileSpec missingDrop = base;
    missingDrop.dropCount = "3";
    missingDrop.drops.pop_back();  // counted but not there
    FileSpec gain = base;
    gain.gains = "1.01, abc";
    const Case cases[] = {
        {"text for a number", textForNumber, "sensor 1 in DropData_2 is not a number: \" x2\""},
        {"missing drop", missingDrop, "DropData_3"},
        {"gain", gain, "gain 2 of SensorCalibrationCenterGain is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->SensorData(0).RefTrial(0).DropData(0) = 42;
        state->SensorData(1).Serial = "";
        state->SensorData(1).InitialGain = 0;
        try {
            read(c.file);
            ADD_FAILURE() << "no error";
        } catch (const FWDDataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("/i/T1cvt.ddx"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
        EXPECT_EQ(sensorTrial(0).DropData(0), 42);
        EXPECT_EQ(state->SensorData(1).Serial, "");
    }
    // An empty radius where a pressure needs one.
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    FileSpec f = base;
    f.units = {{"LoadUnits", "kilo-Pascal"}};
    f.radius = "";
    EXPECT_THROW(read(f), FWDDataError);
    EXPECT_EQ(state->LoadCell.Serial, "");
}

// A cut or short drop line, or one with an item too many (a value at the end, a decimal comma
// in the load or in a deflection), refuses a sensor trial and a load cell trial alike,
// whichever of its items the trial uses: one exception naming the file, the drop and the item
// or the count, no box, and the records and counts as they were. A real 0 is read as the value
// it is.
TEST_F(FWDDataTest, AMissingOrExtraDropValueRefusesTheTrial) {
    const std::string kMissing = ". The trial is not counted; choose a complete file.";
    const std::string kExtra = ", but the load and the deflections of its 2 sensors are 3. A decimal comma or an extra "
                               "value gives a sensor another one's deflection. The trial is not counted; choose a file "
                               "with one value for each.";
    struct Case {
        const char* name;
        int drop;                // the drop changed (from 1)
        const char* line;
        std::string message;     // after "The FWD file /i/T1cvt.ddx has "; empty when the file is whole
    };
    const Case cases[] = {
        {"last line cut mid-way", 3, "4500, 30, ", "no sensor 2 deflection value for drop 3" + kMissing},
        {"last line cut to its load", 3, "4500", "no sensor 1 deflection value for drop 3" + kMissing},
        {"one deflection missing", 2, "4450, , 20", "no sensor 1 deflection value for drop 2" + kMissing},
        {"one load missing", 1, ", 10, 20", "no load value for drop 1" + kMissing},
        {"a real 0", 2, "0, 0, 20", ""},
        {"an extra item at the end", 3, "4500, 30, 40, 50", "4 values for drop 3" + kExtra},
        {"a comma inside the load", 1, "4400,5, 10, 20", "4 values for drop 1" + kExtra},
        {"a comma inside a deflection", 2, "4450, 15,5, 25", "4 values for drop 2" + kExtra},
    };
    for (const std::int32_t procedure : {calibdata::ProcedureCode::SensorReference, calibdata::ProcedureCode::LoadCell}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(procedure) + " " + c.name);
            state->CurrentProcedure = procedure;
            state->SensorData(0).RefTrial(0).DropData(1) = 42;
            state->LoadCell.Trial(0).DropData(1) = 42;
            FileSpec f;
            f.drops = {"4400, 10, 20", "4450, 15, 25", "4500, 30, 40"};
            f.drops[c.drop - 1] = c.line;
            seams.box.asked.clear();
            const calibdata::CalibState before = *state;
            if (c.message.empty()) {
                ASSERT_EQ(read(f).status, FWDReadStatus::Read);
                EXPECT_EQ(procedure == calibdata::ProcedureCode::LoadCell ? loadTrial().DropData(1)
                                                                          : sensorTrial(0).DropData(1),
                          0);
                continue;
            }
            try {
                read(f);
                ADD_FAILURE() << "read";
            } catch (const calibdata::DropLineError& e) {
                EXPECT_EQ(std::string(e.what()), "The FWD file /i/T1cvt.ddx has " + c.message);
                EXPECT_EQ(e.drop(), c.drop);
            }
            EXPECT_TRUE(seams.box.asked.empty());
            EXPECT_TRUE(*state == before);
        }
    }
}

// ---- Fit and checks -----------------------------------------------------------------

class FitTest : public FWDDataTest {
protected:
    // Two load levels of three drops.
    void SetUp() override {
        FWDDataTest::SetUp();
        state->NumberLoadLevels = 2;
        state->TotalDrops = 6;
        state->EnglishUnits = true;
        // The gains the setup read: a gain is fitted only to a sensor that has one.
        for (int k = 0; k < 2; ++k) state->SensorData(k).InitialGain = 1.0;
    }
    void setSeries(const std::vector<double>& ref, const std::vector<double>& fwd, int sensor = -1) {
        for (std::size_t i = 0; i < ref.size(); ++i) {
            state->RefPeaks(static_cast<long long>(i)) = ref[i];
            if (sensor < 0)
                state->LoadCell.Trial(0).DropData(static_cast<long long>(i)) = fwd[i];
            else
                state->SensorData(sensor).RefTrial(0).DropData(static_cast<long long>(i)) = fwd[i];
        }
    }
    std::vector<int> numbersShown() const {
        std::vector<int> n;
        for (const auto& r : seams.box.asked) n.push_back(r.helpContext - 10000);
        return n;
    }
};

TEST_F(FitTest, SlopeStandardErrorAndGainAgainstHandValues) {
    const std::vector<double> fwd = {10, 11, 9, 20, 21, 19};
    const std::vector<double> ref = {10.2, 11.3, 9.1, 20.5, 21.2, 19.4};
    setSeries(ref, fwd, 0);
    setSeries(ref, {5, 5.5, 4.5, 10, 10.5, 9.5}, 1);  // half the readings: twice the slope
    state->SensorData(0).InitialGain = 1.5;
    state->SensorData(1).InitialGain = 2;
    const TrialFitResult r = FitSensorTrial(*state);
    EXPECT_NEAR(sensorTrial(0).AdjFactor, 1532.0 / 1504.0, 1e-12);
    EXPECT_NEAR(sensorTrial(0).StdErr, 0.0030230366464644473, 1e-12);
    EXPECT_NEAR(sensorTrial(0).Gain, 1.5 * 1532.0 / 1504.0, 1e-12);
    EXPECT_NEAR(sensorTrial(1).AdjFactor, 2 * 1532.0 / 1504.0, 1e-12);
    EXPECT_NEAR(sensorTrial(1).Gain, 4 * 1532.0 / 1504.0, 1e-12);
    // The result is that of sensor 1, fitted last.
    EXPECT_NEAR(r.FitR2, 0.9995680716225508, 1e-12);
    EXPECT_NEAR(r.FitStdErr, 0.0030230366464644473, 1e-12);
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST(LevelScatter, RatioRulesAndFloors) {
    struct Case {
        double sdRef, sdFWD, floor;
        bool loadCell, fails;
    };
    const Case cases[] = {
        {0.005, 5.0, 0.1, false, false},  // no reference scatter: ratio 1
        {0.8, 0.2, 0.1, false, true},     // ratio 4, both above the floor
        {0.08, 0.5, 0.1, false, false},   // ratio 0.16 but the reference below the floor
        {0.9, 0.3, 0.1, false, false},    // ratio 3 exactly passes
        {30, 5, 25, true, true},          // 30 is not below 25
        {20, 5, 25, true, false},         // both below 25
        {25, 5, 25, true, true},          // at the floor is not below it
        {5, 20, 25, true, false},         // ratio 0.25, both below
        {3, 30, 25, true, true},          // ratio 0.1, one above
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelScatterFails(c.sdRef, c.sdFWD, c.floor, c.loadCell), c.fails)
            << c.sdRef << " " << c.sdFWD << " " << c.loadCell;
}

TEST_F(FitTest, Message214AtMostOncePerBrowse) {
    // Level 2 of both sensors: the reference scatters four times as much as the FWD.
    const std::vector<double> ref = {10, 10, 10, 20, 22, 18};
    setSeries(ref, {10, 10, 10, 20, 20.5, 19.5}, 0);
    setSeries(ref, {10, 10, 10, 20, 20.5, 19.5}, 1);
    FitSensorTrial(*state);
    EXPECT_EQ(numbersShown(), std::vector<int>{214});
    EXPECT_EQ(seams.box.asked[0].title, "Standard Deviation Too Large (214)");
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbExclamation);

    // In microns the floor is 2.5: the same scatter passes.
    seams.box.asked.clear();
    state->EnglishUnits = false;
    FitSensorTrial(*state);
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(FitTest, TheChecksUseTheSeriesJustFittedZerosIncluded) {
    // A zero as a level's last FWD reading is part of that level's scatter.
    const std::vector<double> ref = {10, 11, 9, 20, 20, 20};
    setSeries(ref, {10, 11, 9, 20, 20, 0}, 0);
    setSeries(ref, {10, 11, 9, 20, 20, 20}, 1);
    FitSensorTrial(*state);
    EXPECT_EQ(numbersShown(), std::vector<int>{});  // the reference level 2 has no scatter: ratio 1
    const drops::ColumnStats s = drops::DropColumnStats(std::vector<double>{20, 20, 0}, 1, 3);
    EXPECT_NEAR(s.mean, 40.0 / 3, 1e-12);
    EXPECT_NEAR(s.stdDev, std::sqrt(400.0 / 3), 1e-9);
}

TEST_F(FitTest, LoadCellGainWindowAndStandardError) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->LoadCell.InitialGain = 1.0;
    struct Case {
        double slope;
        std::vector<int> messages;
    };
    const Case cases[] = {{1.025, {206}}, {1.02, {}}, {0.98, {}}, {0.975, {206}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slope " << c.slope);
        seams.box.asked.clear();
        const std::vector<double> fwd = {1000, 1000, 1000, 2000, 2000, 2000};
        std::vector<double> ref;
        for (double v : fwd) ref.push_back(v * c.slope);
        setSeries(ref, fwd);
        FitLoadCellTrial(*state);
        EXPECT_NEAR(loadTrial().Gain, c.slope, 1e-12);
        EXPECT_EQ(numbersShown(), c.messages) << c.slope;
    }
    // Scatter: 212 beyond 0.002.
    seams.box.asked.clear();
    setSeries({10.2, 11.3, 9.1, 20.5, 21.2, 19.4}, {10, 11, 9, 20, 21, 19});
    const TrialFitResult r = FitLoadCellTrial(*state);
    EXPECT_GT(r.FitStdErr, 0.002);
    EXPECT_EQ(numbersShown(), std::vector<int>{212});
    EXPECT_EQ(seams.box.asked[0].title, "Excess Standard Error (212)");
}

TEST_F(FitTest, LoadCellScatterRule) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->LoadCell.InitialGain = 1.0;
    // Level 1 reference standard deviation 30 against 5 (ratio 6): 214, not below 25.
    setSeries({1000, 1030, 970, 2000, 2000, 2000}, {1000, 1005, 995, 2000, 2000, 2000});
    FitLoadCellTrial(*state);
    EXPECT_EQ(numbersShown().at(0), 214);
    seams.box.asked.clear();
    // 20 against 5 (ratio 4): both below 25, no 214 (212 comes for the scatter).
    setSeries({1000, 1020, 980, 2000, 2000, 2000}, {1000, 1005, 995, 2000, 2000, 2000});
    FitLoadCellTrial(*state);
    EXPECT_EQ(numbersShown(), std::vector<int>{212});
}

// ---- Files in other units than the calibration's ------------------------------------------

// The same trial written in microns and in mils (as an FWD's software may be set either way)
// gives the same readings in the calibration's unit and the same gains, whichever units the
// calibration is in: the deflections of the file are converted, never taken in the wrong unit.
TEST_F(FitTest, TheSameSensorTrialInMilsAndInMicronsGivesTheSameGains) {
    const std::vector<double> microns = {101.63, 99.07, 104.11, 203.27, 205.71, 200.69};
    const double planted = 1.012;
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English calibration" : "metric calibration");
        state->EnglishUnits = english;
        const double toCalibration = english ? 1 / 25.4 : 1;
        for (std::size_t i = 0; i < microns.size(); ++i)
            state->RefPeaks(static_cast<long long>(i)) = microns[i] * toCalibration * planted;
        std::vector<double> gains, firstReadings;
        for (const std::string unit : {"micron", "mil", "microns", "mils"}) {
            SCOPED_TRACE(unit);
            const double toFile = unit.starts_with("mil") ? 1 / 25.4 : 1;
            FileSpec f;
            f.units["DeflectionUnits"] = unit;
            for (double m : microns)
                f.drops.push_back("9000, " + plat::Format(m * toFile, "0.00000") + ", " +
                                  plat::Format(0.99 * m * toFile, "0.00000"));
            ASSERT_EQ(read(f).status, FWDReadStatus::Read);
            FitSensorTrial(*state);
            EXPECT_NEAR(sensorTrial(0).AdjFactor, planted, 2e-4);
            EXPECT_NEAR(sensorTrial(1).AdjFactor, planted / 0.99, 2e-4);
            gains.push_back(sensorTrial(0).Gain);
            firstReadings.push_back(sensorTrial(0).DropData(0));
        }
        for (std::size_t k = 1; k < gains.size(); ++k) {
            EXPECT_NEAR(gains[k], gains[0], 2e-4 * gains[0]);
            // A file in "mils" keeps its two decimals (the rounding of that spelling); the others four.
            EXPECT_NEAR(firstReadings[k], microns[0] * toCalibration, english ? 0.0051 : 1e-4 * microns[0]);
        }
    }
}

// The same load cell trial in kilonewtons, pound-force, kilopascals and psi (on a plate of
// 150 mm, given in millimetres or in inches) gives the same loads and gain in either system.
TEST_F(FitTest, TheSameLoadCellTrialInEveryLoadUnitGivesTheSameGain) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    const std::vector<double> kilopascals = {700.3, 702.9, 698.1, 1001.7, 1003.2, 999.4};
    const double area = 3.14159 * 0.15 * 0.15;  // the plate in square metres, the makers' pi
    const double kNPerLbf = 0.0044482, kPaPerPsi = 6.894757293168361, planted = 1.008;
    struct File {
        const char* unit;
        const char* radius;
        const char* radiusUnit;
        double perKilopascal;  // the file's load per kilopascal on the plate
    };
    const File files[] = {
        {"kilo-Newton", "", "", area},
        {"pound-force", "", "", area / kNPerLbf},
        {"kilo-Pascal", "150", "millimeter", 1},
        {"pound-force per square inch", "5.905511811", "inch", 1 / kPaPerPsi},
        {"pound-force per square inch", "150", "millimeter", 1 / kPaPerPsi},
    };
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English calibration" : "metric calibration");
        state->EnglishUnits = english;
        const double toCalibration = english ? area / kNPerLbf : area;
        for (std::size_t i = 0; i < kilopascals.size(); ++i)
            state->RefPeaks(static_cast<long long>(i)) = kilopascals[i] * toCalibration * planted;
        for (const File& file : files) {
            SCOPED_TRACE(std::string(file.unit) + " " + file.radiusUnit);
            FileSpec f;
            f.units = {{"DeflectionUnits", "mil"}, {"LoadUnits", file.unit}};
            if (*file.radiusUnit) f.units["LoadPlateRadiusUnits"] = file.radiusUnit;
            f.radius = file.radius;
            for (double p : kilopascals) f.drops.push_back(plat::Format(p * file.perKilopascal, "0.0000") + ", 1, 2");
            ASSERT_EQ(read(f).status, FWDReadStatus::Read);
            EXPECT_NEAR(loadTrial().DropData(0), kilopascals[0] * toCalibration, 1e-4 * kilopascals[0] * toCalibration);
            FitLoadCellTrial(*state);
            EXPECT_NEAR(loadTrial().AdjFactor, planted, 2e-4);
        }
    }
}

// A file whose unit the program does not know, or that gives none, is refused with one
// message naming the file, the key and the unit; nothing of it is stored and no other box
// is shown (not even the drop count's).
TEST_F(FWDDataTest, AnUnknownOrMissingUnitRefusesTheTrial) {
    const std::string prefix = "The FWD data file /i/T1cvt.ddx cannot be used: ";
    struct Case {
        std::int32_t procedure;
        std::map<std::string, std::string> units;
        std::string message;
    };
    const Case cases[] = {
        {calibdata::ProcedureCode::SensorReference, {{"DeflectionUnits", "furlong"}, {"LoadUnits", "pound-force"}},
         "it gives its deflections in \"furlong\" (DeflectionUnits in [Units]), a unit the program cannot read "
         "deflections in; it reads mils, microns, millimeters and inches"},
        {calibdata::ProcedureCode::SensorReference, {{"LoadUnits", "pound-force"}},
         "it does not say what unit its deflections are in (DeflectionUnits in [Units] is missing or empty), so they "
         "cannot be read in the calibration's units"},
        {calibdata::ProcedureCode::LoadCell, {{"DeflectionUnits", "mil"}, {"LoadUnits", "furlong"}},
         "it gives its loads in \"furlong\" (LoadUnits in [Units]), a unit the program cannot read loads in; it reads "
         "pound-force, kilonewtons, kips, kilogram-force, psi and kilopascals (with the plate's radius)"},
        {calibdata::ProcedureCode::LoadCell, {{"DeflectionUnits", "mil"}},
         "it does not say what unit its loads are in (LoadUnits in [Units] is missing or empty), so they cannot be "
         "read in the calibration's units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        state->CurrentProcedure = c.procedure;
        state->SensorData(0).RefTrial(0).DropData(0) = 42;
        state->LoadCell.Trial(0).DropData(0) = 42;
        FileSpec f;
        f.units = c.units;
        f.drops = {"4400, 10, 20", "4450, 15, 25"};  // one drop short of the trial's 3
        seams.box.asked.clear();
        const calibdata::CalibState before = *state;
        try {
            read(f);
            ADD_FAILURE() << "read";
        } catch (const FWDDataError& e) {
            EXPECT_EQ(std::string(e.what()), prefix + c.message);
        }
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_TRUE(*state == before);
    }
}

// What is no measurement refuses the trial before anything is stored, with one message naming
// the file and the value: a load or deflection beyond what any FWD measures, or not finite
// once in the calibration's units; a text that is no number (inf and nan among them); a plate
// radius that is not a positive number or larger than any plate; a sensor or a load cell that
// read 0 in every drop; a sensor without an initial gain. No box is shown, and the records
// stay as they were. A load or deflection just within the bounds is read.
TEST_F(FWDDataTest, ReadingsThatAreNoMeasurementRefuseTheTrial) {
    const std::string unusable = "The FWD data file /i/T1cvt.ddx cannot be used: ";
    const std::string noMeasurement = "The FWD file /i/T1cvt.ddx gives the ";
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    const auto sensors = calibdata::ProcedureCode::SensorReference;
    const auto loadCell = calibdata::ProcedureCode::LoadCell;
    struct Case {
        const char* name;
        std::int32_t procedure;
        bool english;
        const std::map<std::string, std::string>* units;
        const char* radius;
        const char* gains;
        const char* drops[3];
        std::string message;  // the whole message; empty: read
    };
    const std::map<std::string, std::string> mils{{"DeflectionUnits", "mils"}, {"LoadUnits", "pound-force"}};
    const std::map<std::string, std::string> psi{{"DeflectionUnits", "mils"},
                                                 {"LoadUnits", "pound-force per square inch"},
                                                 {"LoadPlateRadiusUnits", "inch"}};
    // A PDDX file chosen: the radius is named by its own key.
    const std::string radius =
        "The FWD file /i/T1cvt.ddx gives the plate's radius (LoadPlateRadius in [Device Configuration]) as ";
    const std::map<std::string, std::string> furlong{{"DeflectionUnits", "mils"}, {"LoadUnits", "furlong"}};
    const char* const gains = "1.01, 0.99";
    const std::string huge = "9" + std::string(99, '0') + ".0";  // 9e99 written out
    const std::string hugeLoad = huge + ", 15, 25";
    const Case cases[] = {
        {"deflection 1e308", sensors, true, &mils, "5.9", gains, {"4400, 10, 20", "4450, 1e308, 25", "4500, 30, 40"},
         noMeasurement + "sensor 1 deflection of drop 2 as 1e308 mils, which is no measurement: an FWD measures at "
                         "most 10,000 mils." + tail},
        {"deflection 1e308 mils in microns is infinite", sensors, false, &mils, "5.9", gains,
         {"4400, 10, 20", "4450, 15, 25", "4500, 30, 1E+308"},
         noMeasurement + "sensor 2 deflection of drop 3 as 1E+308 mils, which is no measurement: an FWD measures at "
                         "most 10,000 mils." + tail},
        {"deflection beyond the bound", sensors, true, &mils, "5.9", gains,
         {"4400, -10000.01, 20", "4450, 15, 25", "4500, 30, 40"},
         noMeasurement + "sensor 1 deflection of drop 1 as -10000.01 mils, which is no measurement: an FWD measures "
                         "at most 10,000 mils." + tail},
        {"deflection at the bound", sensors, true, &mils, "5.9", gains, {"4400, 10000, 20", "4450, 15, 25", "4500, 30, 40"},
         ""},
        {"deflection inf", sensors, true, &mils, "5.9", gains, {"4400, 10, 20", "4450, inf, 25", "4500, 30, 40"},
         unusable + "the deflection of sensor 1 in DropData_2 is not a number: \" inf\""},
        {"deflection nan", sensors, true, &mils, "5.9", gains, {"4400, 10, 20", "4450, 15, nan", "4500, 30, 40"},
         unusable + "the deflection of sensor 2 in DropData_2 is not a number: \" nan\""},
        {"sensor 2 read nothing", sensors, true, &mils, "5.9", gains, {"4400, 10, 0", "4450, 15, 0.00", "4500, 30, -0"},
         noMeasurement + "sensor 2 deflection as 0 in every drop: no gain can be fitted to a sensor that read "
                         "nothing." + tail},
        {"sensor 1 reads 0 at two decimals", sensors, true, &mils, "5.9", gains,
         {"4400, 0.001, 20", "4450, 0.004, 25", "4500, -0.002, 40"},
         noMeasurement + "sensor 1 deflection as 0 in every drop: no gain can be fitted to a sensor that read "
                         "nothing." + tail},
        {"sensor 2 without a gain", sensors, true, &mils, "5.9", "1.01, ", {"4400, 10, 20", "4450, 15, 25", "4500, 30, 40"},
         unusable + "sensor 2 has no initial gain: the setup gives none and gain 2 of SensorCalibrationCenterGain is "
                    "empty or 0, so no gain can be fitted"},
        {"sensor 1 with a gain of 0", sensors, true, &mils, "5.9", "0, 1", {"4400, 10, 20", "4450, 15, 25", "4500, 30, 40"},
         unusable + "sensor 1 has no initial gain: the setup gives none and gain 1 of SensorCalibrationCenterGain is "
                    "empty or 0, so no gain can be fitted"},
        {"load 1e308", loadCell, true, &mils, "5.9", gains, {"4400, 10, 20", "1e308, 15, 25", "4500, 30, 40"},
         noMeasurement + "load of drop 2 as 1e308 pound-force, which is no measurement: an FWD measures at most "
                         "1,000,000 pound-force." + tail},
        {"load 1e308 psi is infinite", loadCell, true, &psi, "5.9", gains, {"1e308, 10, 20", "80, 15, 25", "80, 30, 40"},
         noMeasurement + "load of drop 1 as 1e308 pound-force per square inch, which is no measurement: an FWD "
                         "measures at most 9,144.2 pound-force per square inch on a plate of radius 5.9 inch." + tail},
        {"load 1e308 in kilonewtons", loadCell, false, &mils, "5.9", gains, {"40, 10, 20", "40, 15, 25", "1e308, 30, 40"},
         noMeasurement + "load of drop 3 as 1e308 pound-force, which is no measurement: an FWD measures at most "
                         "1,000,000 pound-force." + tail},
        {"load nan", loadCell, true, &mils, "5.9", gains, {"nan, 10, 20", "4450, 15, 25", "4500, 30, 40"},
         unusable + "the load in DropData_1 is not a number: \"nan\""},
        {"load inf", loadCell, true, &mils, "5.9", gains, {"4400, 10, 20", "-inf, 15, 25", "4500, 30, 40"},
         unusable + "the load in DropData_2 is not a number: \"-inf\""},
        {"radius 0", loadCell, true, &psi, "0", gains, {"80, 10, 20", "80, 15, 25", "80, 30, 40"},
         radius + "0 inch, not a positive number, so no load can be had from its stresses." + tail},
        {"radius negative", loadCell, true, &psi, "-5.9", gains, {"80, 10, 20", "80, 15, 25", "80, 30, 40"},
         radius + "-5.9 inch, not a positive number, so no load can be had from its stresses." + tail},
        {"radius no number", loadCell, true, &psi, "5.9x", gains, {"80, 10, 20", "80, 15, 25", "80, 30, 40"},
         radius + "\"5.9x\", which is not a number." + tail},
        {"radius 1e300", loadCell, true, &psi, "1e300", gains, {"80, 10, 20", "80, 15, 25", "80, 30, 40"},
         radius + "1e300 inch, larger than any load plate (at most 1 meter)." + tail},
        {"the load cell read nothing", loadCell, true, &mils, "5.9", gains, {"0, 10, 20", "0, 15, 25", "0.0, 30, 40"},
         noMeasurement + "load as 0 in every drop: no gain can be fitted to a load cell that read nothing." + tail},
        {"load at the bound", loadCell, true, &mils, "5.9", gains, {"1000000, 10, 20", "-1000000, 15, 25", "0, 30, 40"},
         ""},
        // A sensor trial's file gives loads and a plate too: they are held to the same bounds.
        {"a sensor trial's load written out in full", sensors, true, &psi, "5.9", gains,
         {"80, 10, 20", hugeLoad.c_str(), "80, 30, 40"},
         noMeasurement + "load of drop 2 as " + huge + " pound-force per square inch, which is no measurement: an "
                         "FWD measures at most 9,144.2 pound-force per square inch on a plate of radius 5.9 inch." +
             tail},
        {"a sensor trial's plate radius of 0", sensors, true, &psi, "0", gains, {"80, 10, 20", "80, 15, 25", "80, 30, 40"},
         radius + "0 inch, not a positive number, so no load can be had from its stresses." + tail},
        {"a sensor trial's load unit unknown", sensors, true, &furlong,
         "5.9", gains, {"80, 10, 20", "80, 15, 25", "80, 30, 40"},
         unusable + "it gives its loads in \"furlong\" (LoadUnits in [Units]), a unit the program cannot read loads "
                    "in; it reads pound-force, kilonewtons, kips, kilogram-force, psi and kilopascals (with the "
                    "plate's radius)"},
        {"a sensor trial's stress at the plate's bound", sensors, true, &psi, "5.9", gains,
         {"9144.2, 10, 20", "-9144.2, 15, 25", "80, 30, 40"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->CurrentProcedure = c.procedure;
        state->EnglishUnits = c.english;
        state->SensorData(0).RefTrial(0).DropData(0) = 42;
        state->LoadCell.Trial(0).DropData(0) = 42;
        state->LoadCell.InitialGain = 0;
        for (int k = 0; k < 2; ++k) {
            state->SensorData(k).Serial.clear();
            state->SensorData(k).InitialGain = 0;
        }
        FileSpec f;
        f.units = *c.units;
        f.radius = c.radius;
        f.gains = c.gains;
        f.drops.assign(std::begin(c.drops), std::end(c.drops));
        seams.box.asked.clear();
        const calibdata::CalibState before = *state;
        std::string refusal;
        try {
            EXPECT_EQ(read(f).status, FWDReadStatus::Read);
        } catch (const std::exception& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, c.message);
        EXPECT_TRUE(seams.box.asked.empty());
        if (!c.message.empty()) {
            EXPECT_TRUE(*state == before);
        }
    }
}

// A value at a bound is taken and one beyond it refused, in an English and in a metric
// calibration alike: the bound is compared in the file's own unit, before any conversion or
// rounding, and said in that unit.
TEST_F(FWDDataTest, OneBoundWhateverTheCalibrationsUnit) {
    struct Case {
        const char* unitKey;
        const char* unit;
        int item;  // 1 the load (a load cell trial), 2 sensor 1's deflection (a sensor trial)
        const char* value;
        const char* bound;  // "" taken, else the bound the refusal says
    };
    const Case cases[] = {
        {"LoadUnits", "kilo-Newton", 1, "4448.2", ""},
        {"LoadUnits", "kilo-Newton", 1, "4448.2001", "4,448.2 kilo-Newton"},
        {"LoadUnits", "kilo-Newton", 1, "-4448.2001", "4,448.2 kilo-Newton"},
        {"LoadUnits", "pound-force", 1, "1000000", ""},
        {"LoadUnits", "pound-force", 1, "1000000.04", "1,000,000 pound-force"},
        {"LoadUnits", "kips", 1, "1000.0001", "1,000 kips"},
        {"LoadUnits", "kgf", 1, "453590.2", ""},
        {"LoadUnits", "kgf", 1, "453590.3", "453,590.2 kgf"},
        {"DeflectionUnits", "millimeter", 2, "254", ""},
        {"DeflectionUnits", "millimeter", 2, "254.0001", "254 millimeter"},
        {"DeflectionUnits", "microns", 2, "254000.01", "254,000 microns"},
        {"DeflectionUnits", "inch", 2, "-10.00001", "10 inch"},
        {"DeflectionUnits", "mils", 2, "10000.001", "10,000 mils"},
    };
    for (const Case& c : cases) {
        for (const bool english : {true, false}) {
            SCOPED_TRACE(std::string(c.unit) + " " + c.value + (english ? ", English" : ", metric"));
            state->EnglishUnits = english;
            state->CurrentProcedure =
                c.item == 1 ? calibdata::ProcedureCode::LoadCell : calibdata::ProcedureCode::SensorReference;
            FileSpec f;
            f.units[c.unitKey] = c.unit;
            f.drops = {"4, 0.1, 0.2", "4, 0.15, 0.25", "4, 0.3, 0.4"};  // within every unit's bound
            f.drops[1] = c.item == 1 ? std::string(c.value) + ", 0.15, 0.25" : "4, " + std::string(c.value) + ", 0.25";
            std::string refusal;
            try {
                EXPECT_EQ(read(f).status, FWDReadStatus::Read);
            } catch (const calibdata::UnmeasuredDropValue& e) {
                refusal = e.what();
            }
            if (*c.bound == '\0') {
                EXPECT_EQ(refusal, "");
            } else {
                EXPECT_NE(refusal.find(std::string(" as ") + c.value + " " + c.unit +
                                       ", which is no measurement: an FWD measures at most " + c.bound + "."),
                          std::string::npos)
                    << refusal;
            }
        }
    }
}

// The fit itself gives no gain of 0 and nothing that is not a number, whatever the records
// hold (a restored trial, reference peaks of nothing): it refuses the trial with one message
// before anything of it is stored or shown.
TEST_F(FitTest, AFitThatGivesNoGainRefusesTheTrial) {
    const std::string tail = ". The trial is not counted; choose the FWD file of the trial's drops.";
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        bool loadCell;
        std::vector<double> ref, fwd;
        double initialGain;
        std::string message;
    };
    const std::vector<double> ref{10, 11, 12, 20, 21, 22};
    const Case cases[] = {
        {"sensor readings all 0", false, ref, {0, 0, 0, 0, 0, 0}, 1.0,
         "No gain can be fitted to sensor 2 of this trial: it read 0 in every drop" + tail},
        {"sensor reading infinite", false, ref, {10, 11, inf, 20, 21, 22}, 1.0,
         "No gain can be fitted to sensor 2 of this trial: its readings are not all numbers" + tail},
        {"sensor without an initial gain", false, ref, {10, 11, 12, 20, 21, 22}, 0.0,
         "No gain can be fitted to sensor 2 of this trial: it has no initial gain" + tail},
        {"reference peaks of nothing", false, {0, 0, 0, 0, 0, 0}, {10, 11, 12, 20, 21, 22}, 1.0,
         "No gain can be fitted to sensor 2 of this trial: its adjustment factor comes out as 0.0000, which gives no "
         "finite gain other than 0" + tail},
        {"a gain beyond a number", false, {20, 22, 24, 40, 42, 44}, {10, 11, 12, 20, 21, 22}, 1e308,
         "No gain can be fitted to sensor 2 of this trial: its adjustment factor comes out as 2.0000, which gives no "
         "finite gain other than 0" + tail},
        {"load cell readings all 0", true, ref, {0, 0, 0, 0, 0, 0}, 1.0,
         "No gain can be fitted to the load cell of this trial: it read 0 in every drop" + tail},
        {"load cell reading infinite", true, ref, {10, 11, 12, 20, -inf, 22}, 1.0,
         "No gain can be fitted to the load cell of this trial: its readings are not all numbers" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sensor 1 fits; sensor 2 (fitted first) or the load cell holds the case.
        setSeries(ref, ref, 0);
        setSeries(c.ref, c.fwd, c.loadCell ? -1 : 1);
        state->SensorData(0).InitialGain = 1.0;
        state->SensorData(1).InitialGain = c.initialGain;
        state->LoadCell.InitialGain = c.initialGain;
        seams.box.asked.clear();
        const calibdata::CalibState before = *state;
        try {
            if (c.loadCell)
                FitLoadCellTrial(*state);
            else
                FitSensorTrial(*state);
            ADD_FAILURE() << "fitted";
        } catch (const TrialFitError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_TRUE(*state == before);
    }
}


// Every number of a converted file, in turn with a decimal comma, a thousands separator, "&H"
// or a letter for a digit, refuses the trial in one message naming the file and the key (the
// drop's line for a drop value), and changes nothing: never read as another number. The plain
// file reads as before. A load cell trial reads no sensor gain and no deflection's value, a
// sensor trial no load cell gain: those are not its numbers.
TEST_F(FWDDataTest, EveryNumberInAnotherGrammarRefusesTheTrialNamingItsKey) {
    const std::string file = "/i/T1cvt.ddx";
    const std::string sample =
        "[Units]\r\nDeflectionUnits = mils\r\nLoadUnits = pound-force per square inch\r\nLoadPlateRadiusUnits = inch\r\n"
        "[Device Information]\r\nSensorSerialNumbers = S1, S2\r\nLoadCellSerialNumber = LC9\r\n"
        "[Device Configuration]\r\nNumberOfDeflectionSensors = 2\r\nLoadPlateRadius = 5.9\r\n"
        "[Device Calibration]\r\nSensorCalibrationCenterGain = 1.01, 0.99\r\nLoadCellCalibrationCenterGain = 1.002\r\n"
        "[Deflection Data]\r\nNumberOfTestLocations = 1\r\n"
        "[Test Location 1]\r\nNumberOfDrops = 3\r\nDropData_1 = 80.5, 10.12, 9.88\r\n"
        "DropData_2 = 81.25, 11.5, 10.25\r\nDropData_3 = 79.75, 12, 1011\r\n";
    const auto sites = skmtest::NumberSites(sample);
    ASSERT_EQ(sites.size(), 16u);  // counts, radius, gains and the nine drop values
    const calibdata::CalibState start = *state;
    // The read as the trial makes it; the refusal's message, or nothing when it was read.
    auto readText = [&](const std::string& text) -> std::optional<std::string> {
        calibdata::PDDXFile pddx;
        try {
            ReadPDDXText(text, file, pddx, false, *state);
            const FWDReadResult r = ReadFWDPeaks(pddx, *state, file);
            if (r.status != FWDReadStatus::Read) return "not read: " + r.message;
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    };
    for (const bool loadCell : {false, true}) {
        SCOPED_TRACE(loadCell ? "load cell trial" : "sensor trial");
        *state = start;
        state->CurrentProcedure = loadCell ? calibdata::ProcedureCode::LoadCell : calibdata::ProcedureCode::SensorReference;
        // The plain file reads as it always did.
        ASSERT_EQ(readText(sample), std::nullopt);
        if (loadCell) {
            EXPECT_EQ(state->LoadCell.InitialGain, 1.002);
            EXPECT_NEAR(loadTrial().DropData(1), 81.25 * 3.14159265358979 * 5.9 * 5.9, 0.05);
        } else {
            EXPECT_EQ(state->SensorData(1).InitialGain, 0.99);
            EXPECT_EQ(sensorTrial(0).DropData(1), 11.5);
            EXPECT_EQ(sensorTrial(1).DropData(2), 1011);
        }
        for (const skmtest::NumberSite& site : sites) {
            const bool dropLine = site.key.starts_with("DropData_");
            if (loadCell ? site.key == "SensorCalibrationCenterGain" || (dropLine && site.item > 1)
                         : site.key == "LoadCellCalibrationCenterGain")
                continue;
            const std::string plain = sample.substr(site.begin, site.size);
            for (const skmtest::NumberVariant& v : skmtest::NumberVariants(plain)) {
                SCOPED_TRACE(site.key + " item " + std::to_string(site.item) + " \"" + plain + "\" with " + v.kind +
                             ": \"" + v.text + "\"");
                *state = start;
                state->CurrentProcedure = loadCell ? calibdata::ProcedureCode::LoadCell
                                                   : calibdata::ProcedureCode::SensorReference;
                const calibdata::CalibState before = *state;
                const std::optional<std::string> refusal = readText(skmtest::WithNumber(sample, site, v.text));
                ASSERT_TRUE(refusal.has_value()) << "read as another number";
                EXPECT_NE(refusal->find(file), std::string::npos) << *refusal;
                const std::string line = "drop " + site.key.substr(std::string("DropData_").size());
                EXPECT_TRUE(refusal->find(site.key) != std::string::npos ||
                            (dropLine && refusal->find(line) != std::string::npos))
                    << *refusal;
                EXPECT_TRUE(*state == before) << "a refused file changed the calibration";
            }
        }
    }
}

}  // namespace
