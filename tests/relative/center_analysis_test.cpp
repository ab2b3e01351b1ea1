// The center relative trial: reading the drop data of every sensor (rescaled and rounded),
// the analysis of variance of sets and sensors checked against an independent calculation,
// the drop counts of a file, and files that cannot be used leaving the records untouched.
#include "calibdata/CalibState.h"
#include "calibdata/DropValues.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/Statistics.h"
#include "platform/FakeSeams.h"
#include "platform/Format.h"
#include "relative/CenterAnalysis.h"
#include "tests/relative/RelativeFile.h"
#include "tests/support/NumberVariants.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace relative;

namespace fs = std::filesystem;
using skmtest::RelativeFile;

namespace {

// Raw deflection of sensor i (0-based) at drop j in the FWD's file.
double raw(int i, int j) { return skmtest::relativeRaw(i, j); }

// The regularised incomplete beta function by Simpson's rule, independent of the program's
// continued fraction: I_x(a, b) = integral_0^x t^(a-1) (1-t)^(b-1) dt / B(a, b).
double incompleteBeta(double a, double b, double x) {
    const int steps = 200000;
    const double h = x / steps;
    const double lnB = std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
    auto f = [&](double t) {
        if (t <= 0) return a == 1 ? std::exp(-lnB) : 0.0;
        return std::exp((a - 1) * std::log(t) + (b - 1) * std::log1p(-t) - lnB);
    };
    double s = f(0) + f(x);
    for (int k = 1; k < steps; ++k) s += f(k * h) * (k % 2 ? 4 : 2);
    return s * h / 3;
}
double upperF(double df1, double df2, double F) { return incompleteBeta(df2 / 2, df1 / 2, df2 / (df2 + df1 * F)); }

class CenterAnalysisTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();

    void SetUp() override {
        state->EnglishUnits = true;
        state->NumberOfDeflectionSensors = 7;
        for (int i = 0; i < 7; ++i) {
            state->SensorData(i).InterimGain = 1.0;
            state->SensorData(i).InitialGain = 1.0;
        }
        // Two sensors whose interim gain differs from the gain the FWD used.
        state->SensorData(1).InterimGain = 1.02;
        state->SensorData(4).InterimGain = 0.98;
    }

    static RelativeFile file(int drops, int locations = 1) { return skmtest::centerTrialFile(drops, locations); }
    fs::path put(const RelativeFile& f, const char* name = "Relative1cvt.DDX") {
        const fs::path p = dir.path() / name;
        skmtest::write(p, f);
        return p;
    }
    // The stored value the rules give for sensor i at drop j: raw x interim / initial,
    // rounded to 4 decimals.
    double stored(int i, int j) const {
        return std::round(raw(i, j) * state->SensorData(i).InterimGain * 1e4) / 1e4;
    }
};

TEST_F(CenterAnalysisTest, OneLocationOfFortyDropsAgreesWithAnIndependentAnalysis) {
    ReadCenterRelativeTrial(put(file(40)).string(), *state);
    EXPECT_TRUE(seams.box.asked.empty());

    // The independent calculation, from totals (not from deviations as the program does).
    const int N = 7;
    double grand = 0, squares = 0, sensorTotals[7] = {}, setTotals[8] = {}, sensorSquares[7] = {};
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < 40; ++j) {
            const double x = stored(i, j);
            EXPECT_NEAR(state->SensorData(i).RelTrial(0).DropData(j), x, 1e-12) << i << "," << j;
            grand += x;
            squares += x * x;
            sensorTotals[i] += x;
            sensorSquares[i] += x * x;
            setTotals[j / 5] += x;
        }
    const double cf = grand * grand / (40.0 * N);
    double ssSensor = -cf, ssSet = -cf;
    for (double t : sensorTotals) ssSensor += t * t / 40;
    for (double t : setTotals) ssSet += t * t / (5.0 * N);
    const double ssTotal = squares - cf;
    const double mean = grand / (40.0 * N);

    const calibdata::RelTrialStatsRec& st = state->RelTrialStats(0);
    EXPECT_NEAR(st.Avg, mean, 1e-12);
    EXPECT_NEAR(st.StdDev, std::sqrt(ssTotal / (40.0 * N - 1)), 1e-9);
    EXPECT_NEAR(st.ChiSq, mean * mean * 40 / N, 1e-9);
    EXPECT_NEAR(st.SSTotal, ssTotal, 1e-8);
    EXPECT_NEAR(st.SSSensor, ssSensor, 1e-8);
    EXPECT_NEAR(st.SSSet, ssSet, 1e-8);
    for (int s = 0; s < 8; ++s) EXPECT_NEAR(st.SetAvg(s), setTotals[s] / 35, 1e-12);
    for (int i = 0; i < N; ++i) {
        const calibdata::SensorRec& s = state->SensorData(i);
        const calibdata::RelTrialRec& t = s.RelTrial(0);
        const double avg = sensorTotals[i] / 40;
        EXPECT_NEAR(t.Average, avg, 1e-12);
        EXPECT_NEAR(t.StdDev, std::sqrt((sensorSquares[i] - sensorTotals[i] * avg) / 39), 1e-9);
        EXPECT_NEAR(t.AdjFactor, mean / avg, 1e-12);
        EXPECT_NEAR(t.Gain, s.InterimGain * mean / avg, 1e-12);
        // A blank after a comma stays with the item.
        EXPECT_EQ(s.Serial, (i ? " S" : "S") + std::to_string(i + 1));
    }

    const double ssError = ssTotal - ssSet - ssSensor;
    const CenterAnova a = CenterAnovaFor(st, N);
    EXPECT_EQ(a.dfSet, 7);
    EXPECT_EQ(a.dfSensor, 6);
    EXPECT_EQ(a.dfError, 266);
    EXPECT_EQ(a.dfTotal, 279);
    EXPECT_NEAR(a.msError, ssError / 266, 1e-10);
    EXPECT_NEAR(a.fSet, (ssSet / 7) / (ssError / 266), 1e-6);
    EXPECT_NEAR(a.fSensor, (ssSensor / 6) / (ssError / 266), 1e-4);
    EXPECT_NEAR(a.pSet, upperF(7, 279, a.fSet), 1e-5);
    EXPECT_NEAR(a.pSensor, upperF(6, 279, a.fSensor), 1e-5);
    EXPECT_NEAR(a.stdError, std::sqrt(ssError / 266), 1e-10);

    // The grids and boxes show the same numbers.
    const CenterAnalysisView v = CenterAnalysisViewFor(*state);
    ASSERT_EQ(v.sensors.size(), 9u);
    ASSERT_EQ(v.sets.size(), 11u);
    EXPECT_EQ(v.sets[10][0], "All");
    EXPECT_EQ(v.anova[3][2], "266");
    EXPECT_EQ(v.anova[4][2], "279");
    EXPECT_EQ(v.anova[6][2], "Std Error");
    EXPECT_EQ(v.anova[6][4], "mils");
    char se[32];
    std::snprintf(se, sizeof se, "%.3f", std::sqrt(ssError / 266));
    EXPECT_EQ(v.standardError[0], se);
    EXPECT_EQ(v.sensors[3][0], "2");
    EXPECT_EQ(v.sensors[3][6], "1.0200");
}

TEST_F(CenterAnalysisTest, DropCountsOfAFile) {
    // Two locations of 20 drops fill the slots in order, without a warning.
    EXPECT_EQ(ReadCenterRelativeTrial(put(file(20, 2)).string(), *state), "");
    for (int j : {0, 19, 20, 39})
        EXPECT_NEAR(state->SensorData(3).RelTrial(0).DropData(j), stored(3, j), 1e-12) << "drop " << j;

    // 45 drops: one warning for the whole file, handed back to be shown, the first 40 used.
    const std::string file45 = put(file(45)).string();
    EXPECT_EQ(ReadCenterRelativeTrial(file45, *state),
              "The number of drop data points of " + file45 + " should be 40, but is 45.");
    EXPECT_NEAR(state->SensorData(0).RelTrial(0).DropData(39), stored(0, 39), 1e-12);
    EXPECT_EQ(state->SensorData(0).RelTrial(0).DropData(40), 0);

    // 35 drops after a file of 40: the slots no drop fills are 0, not the old values.
    EXPECT_EQ(ReadCenterRelativeTrial(put(file(40)).string(), *state), "");
    const std::string file35 = put(file(35)).string();
    EXPECT_EQ(ReadCenterRelativeTrial(file35, *state, "/fwd/Relative1.F25"),
              "The number of drop data points of /fwd/Relative1.F25 should be 40, but is 35.");
    // The reading shows nothing itself.
    EXPECT_TRUE(seams.box.asked.empty());
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(state->SensorData(i).RelTrial(0).DropData(34), stored(i, 34), 1e-12);
        for (int j = 35; j < 50; ++j) EXPECT_EQ(state->SensorData(i).RelTrial(0).DropData(j), 0) << i << "," << j;
        double sum = 0;
        for (int j = 0; j < 35; ++j) sum += stored(i, j);
        EXPECT_NEAR(state->SensorData(i).RelTrial(0).Average, sum / 40, 1e-12);
    }
}

TEST_F(CenterAnalysisTest, RescaledDeflectionsRoundHalfToEven) {
    struct Case {
        bool english;
        const char* raw;
        double interim, initial, expected;
    } cases[] = {
        {true, "0.03125", 1, 1, 0.0312}, {true, "0.09375", 1, 1, 0.0938}, {false, "0.125", 1, 1, 0.12},
        {false, "0.375", 1, 1, 0.38},    {true, "0.0625", 1, 2, 0.0312},  {true, "1.5", 1.1, 1, 1.65},
    };
    for (const Case& c : cases) {
        calibdata::CalibState& s = *state;
        s.EnglishUnits = c.english;
        s.SensorData(0).InterimGain = c.interim;
        s.SensorData(0).InitialGain = c.initial;
        RelativeFile f;
        f.deflectionUnits = c.english ? "mil" : "micron";  // the calibration's own unit
        f.locations = {{skmtest::dropLine({c.raw, "1", "1", "1", "1", "1", "1"})}};
        calibdata::PDDXFile pddx;
        ReadPDDXFile(put(f).string(), pddx, false, s);
        std::string warning = "warned already";
        ReadSensorRelativeData(pddx, 1, s, warning, "f");
        EXPECT_DOUBLE_EQ(s.SensorData(0).RelTrial(0).DropData(0), c.expected) << c.raw;
    }
}

TEST_F(CenterAnalysisTest, SerialAndGainComeFromTheFileOnlyWhenMissing) {
    state->SensorData(0).Serial = "KEEP";
    state->SensorData(2).InitialGain = 0;  // taken from the file
    state->SensorData(2).InterimGain = 1;
    RelativeFile f = file(40);
    f.gains = "2, 2, 2, 2, 2, 2, 2";
    ReadCenterRelativeTrial(put(f).string(), *state);
    EXPECT_EQ(state->SensorData(0).Serial, "KEEP");
    EXPECT_EQ(state->SensorData(0).InitialGain, 1.0);
    EXPECT_EQ(state->SensorData(2).InitialGain, 2.0);
    EXPECT_NEAR(state->SensorData(2).RelTrial(0).DropData(0), std::round(raw(2, 0) / 2 * 1e4) / 1e4, 1e-12);
}

TEST_F(CenterAnalysisTest, AFileThatCannotBeUsedLeavesTheRecordsAsTheyWere) {
    ReadCenterRelativeTrial(put(file(40)).string(), *state);  // an earlier good read
    state->SensorData(6).Serial.clear();                       // the next read would fill it

    auto withDrop = [](RelativeFile f, int d, const std::string& line) {
        f.locations[0][d] = line;
        return f;
    };
    RelativeFile additive;  // every deflection a sensor effect plus a set effect: no error scatter
    additive.locations.emplace_back();
    for (int j = 0; j < 40; ++j) {
        std::vector<std::string> row;
        for (int i = 0; i < 7; ++i) row.push_back(std::to_string(10 + i + j / 5));
        additive.locations[0].push_back(skmtest::dropLine(row));
    }
    RelativeFile zeros = file(40);  // sensor 3 reads as much below 0 as above it
    for (std::size_t d = 0; d < zeros.locations[0].size(); ++d)
        zeros.locations[0][d] = skmtest::dropLine({"1", "2", d % 2 ? "-1" : "1", "3", "4", "5", "6"});
    RelativeFile oneSensor = file(40);
    oneSensor.sensors = 1;
    for (auto& line : oneSensor.locations[0]) line = line.substr(0, line.find(',', line.find(',') + 1));
    RelativeFile tooMany = file(31, 2);
    RelativeFile noLocation = file(40);
    noLocation.locations.clear();
    noLocation.locationsText = "1";
    RelativeFile zeroGain = file(40);
    zeroGain.gains = "1, 1, 1, 1, 1, 1, 0";
    state->SensorData(6).InitialGain = 0;

    struct Case {
        const char* name;
        RelativeFile file;
        std::string problem;
        int trials = 0;
    } cases[] = {
        {"no test location", noLocation, "it holds no drop data"},
        {"initial gain 0", zeroGain, "the initial gain of sensor 7 is 0"},
        {"not a number", withDrop(file(40), 3, "9000, 10, x1, 10, 10, 10, 10, 10"),
         "the deflection of sensor 2 in DropData_4 of [Test Location 1] is not a number: \"x1\""},
        {"empty drop line", withDrop(file(40), 5, ""), "DropData_6 of [Test Location 1] is missing or empty"},
        {"more values than slots", tooMany, "it holds more drops than the 60 a relative trial keeps"},
        {"fifth trial", file(40), "4 relative trials are counted already; the records keep 4", 4},
        {"mean of 0", zeros, "the mean deflection of sensor 3 is 0"},
        {"one sensor", oneSensor, "it gives 1 deflection sensors; the analysis needs 2 to 12"},
    };
    for (Case& c : cases) {
        state->RelTrials = static_cast<std::int16_t>(c.trials);
        const calibdata::CalibState before = *state;
        const fs::path p = put(c.file, "Bad.DDX");
        try {
            ReadCenterRelativeTrial(p.string(), *state);
            ADD_FAILURE() << c.name << ": read";
        } catch (const RelativeDataError& e) {
            EXPECT_EQ(std::string(e.what()), "The relative drop data file " + p.string() + " cannot be used: " + c.problem)
                << c.name;
        }
        EXPECT_TRUE(*state == before) << c.name;
    }

    const calibdata::CalibState before = *state;
    EXPECT_THROW(ReadCenterRelativeTrial((dir.path() / "Missing.DDX").string(), *state), RelativeDataError);
    EXPECT_TRUE(*state == before);

    // Sensor plus set effects alone (every gain 1, so nothing is rescaled) leave no error.
    for (int i = 0; i < 7; ++i) state->SensorData(i).InterimGain = state->SensorData(i).InitialGain = 1;
    const calibdata::CalibState gainsOne = *state;
    try {
        ReadCenterRelativeTrial(put(additive, "Additive.DDX").string(), *state);
        ADD_FAILURE() << "read";
    } catch (const RelativeDataError& e) {
        EXPECT_NE(std::string(e.what()).find("the error mean square is 0"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(*state == gainsOne);
}

// A file that holds no drop at all (empty, not text, UTF-16, or converted from an FWD file of
// header records only) is refused with a message naming it, never read as a trial of zeros.
TEST_F(CenterAnalysisTest, AFileWithoutDropsIsRefusedByName) {
    ReadCenterRelativeTrial(put(file(40)).string(), *state);  // an earlier good read
    state->RelTrials = 1;
    std::string utf16 = "\xFF\xFE";
    for (char ch : skmtest::text(file(40))) utf16 += std::string(1, ch) + '\0';
    RelativeFile headerOnly = file(40);
    headerOnly.locations.clear();
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"binary", std::string("\x00\x01\x02\xFF\x7F\r\n\x00[\x00", 11)},
        {"UTF-16", utf16},
        {"header records only", skmtest::text(headerOnly)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const fs::path p = dir.path() / "Empty.DDX";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        const calibdata::CalibState before = *state;
        try {
            ReadCenterRelativeTrial(p.string(), *state);
            ADD_FAILURE() << "read";
        } catch (const RelativeDataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("The relative drop data file " + p.string() + " cannot be used: ", 0), 0u)
                << e.what();
        }
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_TRUE(*state == before);
    }
}

// A cut or short drop line, or one with an item too many (a value at the end, a decimal comma
// in the load or in a deflection), refuses the whole trial with one message (the drop count
// warning of a short file included) naming the file, the drop and the item or the count; the
// records stay as they were. A real 0 is read as the value it is.
TEST_F(CenterAnalysisTest, AMissingOrExtraDropValueRefusesTheTrial) {
    // Drop d (from 1) of location l (from 1) with its item k (1 the load), or every item from
    // k to the line's eighth, made `value`.
    auto withItems = [](RelativeFile f, int l, int d, int k, const std::string& value, bool toTheEnd = false) {
        std::string& line = f.locations[l - 1][d - 1];
        std::vector<std::string> items;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            items.push_back(line.substr(start, comma == std::string::npos ? comma : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        for (int i = k; i <= (toTheEnd ? 8 : k); ++i) items.at(i - 1) = value;
        line.clear();
        for (std::size_t i = 0; i < items.size(); ++i) line += (i ? "," : "") + items[i];
        return f;
    };
    // The last line cut after sensor `kept`'s deflection, as the converter leaves it: the
    // items after it empty.
    auto cut = [&](RelativeFile f, int kept) {
        const int d = static_cast<int>(f.locations[0].size());
        return withItems(std::move(f), 1, d, kept + 2, " ", true);
    };
    auto appended = [](RelativeFile f, int l, int d, const std::string& value) {
        f.locations[l - 1][d - 1] += value;
        return f;
    };
    const std::string missing = ". The trial is not counted; choose a complete file.";
    const std::string extra = ", but the load and the deflections of its 7 sensors are 8. A decimal comma or an extra "
                              "value gives a sensor another one's deflection. The trial is not counted; choose a file "
                              "with one value for each.";
    struct Case {
        const char* name;
        RelativeFile file;
        std::string message;  // after "The FWD file <file> has "; empty when the file is whole
    };
    const Case cases[] = {
        {"last line cut mid-way", cut(file(40), 4), "no sensor 5 deflection value for drop 40" + missing},
        {"one deflection missing", withItems(file(40), 1, 17, 4, " "), "no sensor 3 deflection value for drop 17" + missing},
        {"one load missing", withItems(file(40), 1, 1, 1, ""), "no load value for drop 1" + missing},
        {"a short file cut at its end: no drop count warning", cut(file(39), 2),
         "no sensor 3 deflection value for drop 39" + missing},
        {"the second of two locations", withItems(file(20, 2), 2, 20, 8, ""),
         "no sensor 7 deflection value for drop 20 of test location 2" + missing},
        {"a real 0", withItems(file(40), 1, 17, 4, " 0"), ""},
        {"an extra item at the end", appended(file(40), 1, 40, ", 10.5"), "9 values for drop 40" + extra},
        {"a comma inside the load", withItems(file(40), 1, 1, 1, "9000,5"), "9 values for drop 1" + extra},
        {"a comma inside a deflection", withItems(file(20, 2), 2, 3, 2, " 10,25"),
         "9 values for drop 3 of test location 2" + extra},
        {"a short file with an extra item: no drop count warning", appended(file(39), 1, 39, ",,"),
         "9 values for drop 39" + extra},
    };
    ReadCenterRelativeTrial(put(file(40)).string(), *state);  // an earlier good read
    state->RelTrials = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.box.asked.clear();
        const calibdata::CalibState before = *state;
        const fs::path p = put(c.file, "Cut.DDX");
        if (c.message.empty()) {
            ReadCenterRelativeTrial(p.string(), *state);
            EXPECT_EQ(state->SensorData(2).RelTrial(1).DropData(16), 0);
            *state = before;
            continue;
        }
        try {
            ReadCenterRelativeTrial(p.string(), *state);
            ADD_FAILURE() << "read";
        } catch (const calibdata::DropLineError& e) {
            EXPECT_EQ(std::string(e.what()), "The FWD file " + p.string() + " has " + c.message);
        }
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_TRUE(*state == before);
    }
}

TEST_F(CenterAnalysisTest, UnitsAndStandardErrorTexts) {
    EXPECT_EQ(UnitLabelTexts(true), (std::array<std::string, 2>{"(mils)", "(microns)"}));
    EXPECT_EQ(UnitLabelTexts(false), (std::array<std::string, 2>{"(microns)", "(mils)"}));
    EXPECT_EQ(StdErrorTexts(0.118, true), (std::array<std::string, 2>{"0.118", "3.0"}));
    EXPECT_EQ(StdErrorTexts(1234.56, false), (std::array<std::string, 2>{"1,234.6", "48.605"}));
    EXPECT_EQ(StdErrorFromText("1,234.6"), 1234.6);
    EXPECT_THROW(StdErrorFromText(""), std::invalid_argument);
    EXPECT_TRUE(StdErrorPasses(StdErrorMicrons(3.0, false)));
    EXPECT_FALSE(StdErrorPasses(StdErrorMicrons(3.001, false)));
    EXPECT_EQ(CenterPValueDegreesOfFreedom(7), 279);
    EXPECT_EQ(CenterPValueDegreesOfFreedom(10), 399);
}

// The same center trial written in mils and in microns gives the same relative gains and means
// ratios, and its means in the calibration's unit, whichever units the calibration is in.
TEST_F(CenterAnalysisTest, TheSameTrialInMilsAndInMicronsGivesTheSameGains) {
    auto trialIn = [](bool microns) {
        RelativeFile f;
        f.deflectionUnits = microns ? "micron" : "mil";
        for (int j = 0; j < 40; ++j) {
            std::vector<std::string> row;
            for (int i = 0; i < 7; ++i) row.push_back(plat::Format(raw(i, j) * (microns ? 25.4 : 1), "0.000"));
            if (f.locations.empty()) f.locations.emplace_back();
            f.locations.back().push_back(skmtest::dropLine(row));
        }
        return f;
    };
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English calibration" : "metric calibration");
        std::vector<std::vector<double>> gains, means;
        for (const bool microns : {false, true}) {
            state->EnglishUnits = english;
            ReadCenterRelativeTrial(put(trialIn(microns), microns ? "Microns.DDX" : "Mils.DDX").string(), *state);
            gains.emplace_back();
            means.emplace_back();
            for (int i = 0; i < 7; ++i) {
                gains.back().push_back(state->SensorData(i).RelTrial(0).Gain);
                means.back().push_back(state->SensorData(i).RelTrial(0).Average);
            }
        }
        EXPECT_TRUE(seams.box.asked.empty());
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(gains[1][i], gains[0][i], 1e-4);
            // Sensor 1's mean is 10.3xx mils = 262.xx microns.
            EXPECT_NEAR(means[1][i], means[0][i], english ? 1e-4 : 0.01);
            EXPECT_GT(means[0][i], english ? 9 : 230);
            EXPECT_LT(means[0][i], english ? 13 : 330);
        }
    }
}

// A file whose deflections or loads are in a unit the program does not know, or that does
// not say their unit, is refused with one message naming the file, the key and the unit; the
// drop count warning it would get otherwise is not shown, and the records stay as they were.
// The loads are not analysed, but a file whose loads cannot be read is no file of the trial.
TEST_F(CenterAnalysisTest, AnUnknownOrMissingUnitRefusesTheTrial) {
    struct Case {
        const char* deflectionUnits;
        const char* loadUnits;
        const char* problem;
    };
    const Case cases[] = {
        {"furlong", "pound-force",
         "it gives its deflections in \"furlong\" (DeflectionUnits in [Units]), a unit the program cannot read "
         "deflections in; it reads mils, microns, millimeters and inches"},
        {"", "pound-force",
         "it does not say what unit its deflections are in (DeflectionUnits in [Units] is missing or empty), so "
         "they cannot be read in the calibration's units"},
        {"mil", "furlong",
         "it gives its loads in \"furlong\" (LoadUnits in [Units]), a unit the program cannot read loads in; it "
         "reads pound-force, kilonewtons, kips, kilogram-force, psi and kilopascals (with the plate's radius)"},
        {"mil", "",
         "it does not say what unit its loads are in (LoadUnits in [Units] is missing or empty), so they cannot be "
         "read in the calibration's units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deflectionUnits) + " / " + c.loadUnits);
        RelativeFile f = file(35);  // a count the warning would name
        f.deflectionUnits = c.deflectionUnits;
        f.loadUnits = c.loadUnits;
        const calibdata::CalibState before = *state;
        const fs::path p = put(f, "Furlong.DDX");
        try {
            ReadCenterRelativeTrial(p.string(), *state);
            ADD_FAILURE() << "read";
        } catch (const RelativeDataError& e) {
            EXPECT_EQ(std::string(e.what()), "The relative drop data file " + p.string() + " cannot be used: " + c.problem);
        }
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_TRUE(*state == before);
    }
}

// What is no measurement refuses the center trial with one message naming the file and the
// value, and the records stay as they were: a deflection beyond what any FWD measures or not
// finite in the calibration's unit, a text that is no number, a sensor that read 0 in every
// drop, and a trial whose analysis overflows (an FWD gain that rescales the deflections
// beyond any number) or whose gain would be no number.
TEST_F(CenterAnalysisTest, ADeflectionThatIsNoMeasurementRefusesTheTrial) {
    auto withItem = [](RelativeFile f, int l, int d, int k, const std::string& value) {
        std::string& line = f.locations[l - 1][d - 1];
        std::size_t start = 0;
        for (int i = 1; i < k; ++i) start = line.find(',', start) + 1;
        const std::size_t end = line.find(',', start);
        line = line.substr(0, start) + value + (end == std::string::npos ? "" : line.substr(end));
        return f;
    };
    RelativeFile silent = file(40);  // sensor 3 reads 0 in every drop
    for (int d = 1; d <= 40; ++d) silent = withItem(std::move(silent), 1, d, 4, " 0.000");
    RelativeFile tinyGain = file(40);
    tinyGain.gains = "1, 1e-300, 1, 1, 1, 1, 1";
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    struct Case {
        const char* name;
        RelativeFile file;
        bool english;
        std::string message;  // after the file's path
    };
    const Case cases[] = {
        {"1e308 mils", withItem(file(40), 1, 12, 3, " 1e308"), true,
         " gives the sensor 2 deflection of drop 12 as 1e308 mil, which is no measurement: an FWD measures at most "
         "10,000 mil." + tail},
        {"1e308 mils in a metric calibration", withItem(file(40), 1, 40, 8, " 1e308"), false,
         " gives the sensor 7 deflection of drop 40 as 1e308 mil, which is no measurement: an FWD measures at most "
         "10,000 mil." + tail},
        {"beyond the bound in a second location", withItem(file(20, 2), 2, 3, 2, " -20000"), true,
         " gives the sensor 1 deflection of drop 3 of test location 2 as -20000 mil, which is no measurement: an FWD "
         "measures at most 10,000 mil." + tail},
        {"a load beyond any FWD's", withItem(file(40), 1, 9, 1, "1000000.5"), false,
         " gives the load of drop 9 as 1000000.5 pound-force, which is no measurement: an FWD measures at most "
         "1,000,000 pound-force." + tail},
        {"inf", withItem(file(40), 1, 5, 2, " inf"), true,
         " cannot be used: the deflection of sensor 1 in DropData_5 of [Test Location 1] is not a number: \"inf\""},
        {"nan", withItem(file(40), 1, 6, 5, "nan"), true,
         " cannot be used: the deflection of sensor 4 in DropData_6 of [Test Location 1] is not a number: \"nan\""},
        {"a sensor that read nothing", silent, true,
         " gives the sensor 3 deflection as 0 in every drop: no gain can be fitted to a sensor that read nothing." +
             tail},
        {"an FWD gain that rescales beyond any number", tinyGain, true,
         " cannot be used: its deflections are too large to analyse (an overflow)"},
    };
    ReadCenterRelativeTrial(put(file(40)).string(), *state);  // an earlier good read
    state->RelTrials = 1;
    state->SensorData(1).InitialGain = 0;  // taken from the file
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->EnglishUnits = c.english;
        seams.box.asked.clear();
        const calibdata::CalibState before = *state;
        const fs::path p = put(c.file, "Bad.DDX");
        std::string refusal;
        try {
            ReadCenterRelativeTrial(p.string(), *state);
        } catch (const std::exception& e) {
            refusal = e.what();
        }
        const std::string prefix = refusal.rfind("The FWD file ", 0) == 0 ? "The FWD file " : "The relative drop data file ";
        EXPECT_EQ(refusal, prefix + p.string() + c.message);
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_TRUE(*state == before);
    }
}

// Deflections whose mean over the sensors is 0 (six sensors read +1 and one -6): no sensor's
// own mean is 0, but the means ratio of every sensor is, and with it the trial's gain; the
// trial is refused and the records stay as they were.
TEST_F(CenterAnalysisTest, DeflectionsWhoseMeanIsZeroGiveNoGain) {
    for (int i = 0; i < 7; ++i) state->SensorData(i).InterimGain = 1.0;
    RelativeFile f;
    f.locations = {std::vector<std::string>(40, skmtest::dropLine({"1", "1", "1", "1", "1", "1", "-6"}))};
    const fs::path p = put(f);
    const calibdata::CalibState before = *state;
    std::string refusal;
    try {
        ReadCenterRelativeTrial(p.string(), *state);
    } catch (const RelativeDataError& e) {
        refusal = e.what();
    }
    EXPECT_EQ(refusal, "The relative drop data file " + p.string() +
                           " cannot be used: sensor 1 gets no relative trial gain: its means ratio or its interim "
                           "gain is 0 or no number");
    EXPECT_TRUE(*state == before);
    EXPECT_TRUE(seams.box.asked.empty());
}


// Every number of a center relative trial's file, in turn with a decimal comma, a thousands
// separator, "&H" or a letter for a digit, refuses the trial in one message naming the file
// and the key (the drop's line for a drop value), and the records stay as they were: never
// read as another number. The plain file reads as before.
TEST_F(CenterAnalysisTest, EveryNumberInAnotherGrammarRefusesTheTrialNamingItsKey) {
    const std::string sample =
        "[Device Information]\r\nSensorSerialNumbers = S1, S2, S3\r\n"
        "[Device Configuration]\r\nNumberOfDeflectionSensors = 3\r\n"
        "[Device Calibration]\r\nSensorCalibrationCenterGain = 1.002, 0.998, 1.0105\r\n"
        "[Units]\r\nDeflectionUnits = mil\r\nLoadUnits = pound-force\r\n"
        "[Deflection Data]\r\nNumberOfTestLocations = 1\r\n"
        "[Test Location 1]\r\nNumberOfDrops = 5\r\n"
        "DropData_1 = 9000, 10.12, 10.31, 9.95\r\nDropData_2 = 9012.5, 10.2, 10.25, 10.05\r\n"
        "DropData_3 = 8990, 10.05, 10.4, 9.9\r\nDropData_4 = 9005, 10.15, 10.3, 10.01\r\n"
        "DropData_5 = 9001.25, 10.1, 10.35, 9.97\r\n";
    state->NumberOfDeflectionSensors = 3;
    for (int i = 0; i < 3; ++i) {
        state->SensorData(i).InitialGain = 0;  // the file's gains are read
        state->SensorData(i).InterimGain = 1.0;
    }
    const fs::path p = dir.path() / "Relative1cvt.DDX";
    skmtest::writeBytes(p, sample);
    const calibdata::CalibState start = *state;
    EXPECT_EQ(ReadCenterRelativeTrial(p.string(), *state), DropCountWarningText(p.string(), 5));
    EXPECT_EQ(state->SensorData(2).InitialGain, 1.0105);
    EXPECT_DOUBLE_EQ(state->SensorData(0).RelTrial(0).DropData(1), 10.1796);  // 10.2 x 1 / 1.002, four places
    EXPECT_EQ(state->RelTrials, start.RelTrials);  // the trial is counted when it is accepted

    const auto sites = skmtest::NumberSites(sample);
    ASSERT_EQ(sites.size(), 26u);  // three counts, three gains and the twenty drop values
    for (const skmtest::NumberSite& site : sites) {
        const std::string plain = sample.substr(site.begin, site.size);
        for (const skmtest::NumberVariant& v : skmtest::NumberVariants(plain)) {
            SCOPED_TRACE(site.key + " item " + std::to_string(site.item) + " \"" + plain + "\" with " + v.kind + ": \"" +
                         v.text + "\"");
            *state = start;
            skmtest::writeBytes(p, skmtest::WithNumber(sample, site, v.text));
            try {
                ReadCenterRelativeTrial(p.string(), *state);
                ADD_FAILURE() << "read as another number";
            } catch (const std::exception& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(p.string()), std::string::npos) << what;
                const std::string line = "drop " + site.key.substr(site.key.find('_') + 1);
                EXPECT_TRUE(what.find(site.key) != std::string::npos ||
                            (site.key.starts_with("DropData_") && what.find(line) != std::string::npos))
                    << what;
            }
            EXPECT_TRUE(*state == start) << "a refused file changed the records";
        }
    }
}

}  // namespace
