// The field relative trial: reading its data set, the Latin square, the analysis of
// variance against sums of squared deviations computed here, the Cochran test and the
// critical values.
#include "calibdata/CalibState.h"
#include "calibdata/DropValues.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "relative/FieldAnalysis.h"
#include "tests/relative/FieldTrialFile.h"
#include "tests/support/NumberVariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

using namespace relative;

namespace {

using skmtest::fieldDrops;

FieldAnalysis analyse(int n, const skmtest::FieldEffects& effect, std::vector<double> gains = {}) {
    const FieldLocationDrops d = fieldDrops(n, effect);
    if (gains.empty()) gains.assign(n + 1, 1.0);
    return ComputeLatinSquareAnova(ArrangeLatinSquare(d, n), d.DropLoad, gains, n, "trial.ddx");
}

// Sums of squared deviations computed straight from the cells (j, p, s, k).
struct Deviations {
    double total = 0, sensor = 0, position = 0, set = 0;
    std::map<int, double> sensorMean, sensorVariance;
    double grandMean = 0;
};
Deviations deviations(int n, const skmtest::FieldEffects& effect) {
    struct Cell { int j, p, s; double x; };
    std::vector<Cell> cells;
    for (int s = 1; s <= n; ++s)
        for (int j = 1; j <= n; ++j) {
            const int p = j >= s ? j - s + 1 : j - s + 1 + n;
            for (int k = 1; k <= 5; ++k) cells.push_back({j, p, s, effect(j, p, s, k)});
        }
    Deviations d;
    for (const Cell& c : cells) d.grandMean += c.x / cells.size();
    std::map<int, double> bySensor, byPosition, bySet;
    for (const Cell& c : cells) {
        d.total += (c.x - d.grandMean) * (c.x - d.grandMean);
        bySensor[c.j] += c.x / (5.0 * n);
        byPosition[c.p] += c.x / (5.0 * n);
        bySet[c.s] += c.x / (5.0 * n);
    }
    for (auto& [j, m] : bySensor) d.sensor += 5.0 * n * (m - d.grandMean) * (m - d.grandMean);
    for (auto& [p, m] : byPosition) d.position += 5.0 * n * (m - d.grandMean) * (m - d.grandMean);
    for (auto& [s, m] : bySet) d.set += 5.0 * n * (m - d.grandMean) * (m - d.grandMean);
    d.sensorMean = bySensor;
    for (const Cell& c : cells) d.sensorVariance[c.j] += (c.x - bySensor[c.j]) * (c.x - bySensor[c.j]) / (5.0 * n - 1);
    return d;
}

TEST(FieldLatinSquare, SevenSensorsMatchTheSumsOfSquaredDeviations) {
    const int n = 7;
    std::vector<double> gains{0, 1.01, 0.99, 1.0, 1.02, 0.98, 1.0, 1.005};
    const FieldAnalysis a = analyse(n, skmtest::sevenSensorEffect, gains);
    const Deviations d = deviations(n, skmtest::sevenSensorEffect);

    EXPECT_EQ(a.DFTotal, 244);
    EXPECT_EQ(a.DFError, 226);
    EXPECT_EQ(a.DFPosition, 6);
    EXPECT_EQ(a.DFSet, 6);
    EXPECT_EQ(a.DFSensor, 6);
    EXPECT_NEAR(a.SSTotal, d.total, 1e-7);
    EXPECT_NEAR(a.SSSensor, d.sensor, 1e-7);
    EXPECT_NEAR(a.SSPosition, d.position, 1e-7);
    EXPECT_NEAR(a.SSSet, d.set, 1e-7);
    const double error = d.total - d.sensor - d.position - d.set;
    EXPECT_NEAR(a.SSError, error, 1e-7);
    EXPECT_NEAR(a.FSensor, (d.sensor / 6) / (error / 226), 1e-6);
    EXPECT_NEAR(a.FPosition, (d.position / 6) / (error / 226), 1e-6);
    EXPECT_NEAR(a.FSet, (d.set / 6) / (error / 226), 1e-6);
    EXPECT_TRUE(a.FValid);
    EXPECT_NEAR(a.GrandMean, d.grandMean, 1e-9);
    for (int j = 1; j <= n; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(a.MeansRatio[j], d.grandMean / d.sensorMean.at(j), 1e-12);
        EXPECT_NEAR(a.RelativeGain[j], gains[j] * d.grandMean / d.sensorMean.at(j), 1e-12);
        EXPECT_NEAR(a.SensorStdDev[j] * a.SensorStdDev[j], d.sensorVariance.at(j), 1e-9);
    }
    // Loads 4001..4035: mean 4018, set 1 mean 4003.
    EXPECT_DOUBLE_EQ(a.LoadMean, 4018);
    EXPECT_DOUBLE_EQ(a.SetLoadMean[1], 4003);
    EXPECT_DOUBLE_EQ(a.SetLoadMean[7], 4033);

    // Sensor 4 scatters most; its share of the variances is far above 0.2326.
    FieldAnalysis c = a;
    CochranTest(c, CriticalValuesFor(n).C);
    EXPECT_EQ(c.CochranSensor, 4);
    double sum = 0;
    for (int j = 1; j <= n; ++j) sum += d.sensorVariance.at(j);
    EXPECT_NEAR(c.CochranStatistic, d.sensorVariance.at(4) / sum, 1e-9);
    EXPECT_TRUE(c.CochranFailed);
}

TEST(FieldLatinSquare, AConstantAddedToOneSensorOrSetMovesOnlyItsSumOfSquares) {
    const int n = 7;
    const FieldAnalysis base = analyse(n, skmtest::sevenSensorEffect);
    const FieldAnalysis sensor = analyse(n, [](int j, int p, int s, int k) {
        return skmtest::sevenSensorEffect(j, p, s, k) + (j == 3 ? 4.0 : 0.0);
    });
    EXPECT_GT(sensor.SSSensor, base.SSSensor);
    EXPECT_NEAR(sensor.SSTotal - base.SSTotal, sensor.SSSensor - base.SSSensor, 1e-7);
    EXPECT_NEAR(sensor.SSPosition, base.SSPosition, 1e-7);
    EXPECT_NEAR(sensor.SSSet, base.SSSet, 1e-7);
    EXPECT_NEAR(sensor.SSError, base.SSError, 1e-7);
    for (int j = 1; j <= n; ++j) EXPECT_NE(sensor.MeansRatio[j], base.MeansRatio[j]) << j;

    const FieldAnalysis set = analyse(n, [](int j, int p, int s, int k) {
        return skmtest::sevenSensorEffect(j, p, s, k) + (s == 5 ? 3.0 : 0.0);
    });
    EXPECT_NEAR(set.SSTotal - base.SSTotal, set.SSSet - base.SSSet, 1e-7);
    EXPECT_NEAR(set.SSSensor, base.SSSensor, 1e-7);
    EXPECT_NEAR(set.SSPosition, base.SSPosition, 1e-7);
    EXPECT_NEAR(set.SSError, base.SSError, 1e-7);
}

TEST(FieldLatinSquare, AConstantSensorHasNoSpreadAndASensorAtTheGrandMeanKeepsItsGain) {
    const int n = 7;
    // Sensor 2 reads 12.5 always; the others scatter symmetrically around 12.5.
    const FieldAnalysis a = analyse(n, [](int j, int, int s, int k) {
        return j == 2 ? 12.5 : 12.5 + (k - 3) * 0.1 * j + (s % 2 ? 0.05 : -0.05) * (j == 5 ? 0 : 0);
    }, {0, 1, 1.234, 1, 1, 1, 1, 1});
    EXPECT_EQ(a.SensorStdDev[2], 0);
    EXPECT_EQ(a.SensorCOV[2], 0);
    EXPECT_DOUBLE_EQ(a.MeansRatio[2], 1.0);
    EXPECT_DOUBLE_EQ(a.RelativeGain[2], 1.234);
}

TEST(FieldLatinSquare, DivisionsByZeroAreRefusedOrLeftEmpty) {
    // Perfectly repeatable data: no error mean square, so no F ratios.
    const FieldAnalysis flat = analyse(6, [](int j, int, int, int) { return 10.0 + j; });
    EXPECT_FALSE(flat.FValid);
    EXPECT_EQ(flat.FSensor, 0);
    // A sensor that reads 0 throughout cannot give a means ratio.
    const FieldLocationDrops d = fieldDrops(6, [](int j, int, int, int) { return j == 3 ? 0.0 : 10.0; });
    try {
        ComputeLatinSquareAnova(ArrangeLatinSquare(d, 6), d.DropLoad, std::vector<double>(7, 1.0), 6, "z.ddx");
        FAIL() << "a zero sensor mean was analysed";
    } catch (const FieldDataError& e) {
        EXPECT_EQ(std::string(e.what()), "The FWD data file z.ddx cannot be analysed: the mean deflection of sensor 3 is 0");
    }
    // All sensors equal: no variance at all, so the Cochran test does not fail.
    FieldAnalysis same = analyse(6, [](int, int, int, int) { return 10.0; });
    CochranTest(same, 0.2795);
    EXPECT_FALSE(same.CochranFailed);
}

TEST(FieldCochran, TiesGoToTheLowerSensorAndTheCriticalValueItselfPasses) {
    FieldAnalysis a;
    a.N = 4;
    a.SensorStdDev = {0, 1, 2, 2, 1};  // variances 1, 4, 4, 1: sensors 2 and 3 share the largest
    CochranTest(a, 0.4);               // C = 4 / 10 = 0.4: equal to the critical value
    EXPECT_EQ(a.CochranSensor, 2);
    EXPECT_DOUBLE_EQ(a.CochranStatistic, 0.4);
    EXPECT_FALSE(a.CochranFailed);
    CochranTest(a, 0.39);
    EXPECT_TRUE(a.CochranFailed);
}

TEST(FieldCochran, TenAndTwelveSensorsAreAllRanked) {
    for (int n : {10, 12}) {
        SCOPED_TRACE(n);
        FieldAnalysis a = analyse(n, [n](int j, int p, int s, int k) {
            return 200.0 + j + 0.1 * p + ((j * 13 + s * 7 + k * 3) % 5 - 2) * (j == n ? 1.0 : 0.05);
        });
        EXPECT_EQ(a.DFTotal, 5 * n * n - 1);
        EXPECT_EQ(a.DFError, 5 * n * n - 3 * n + 2);
        CochranTest(a, CriticalValuesFor(n).C);
        EXPECT_EQ(a.CochranSensor, n);  // the last sensor scatters most
        EXPECT_TRUE(a.CochranFailed);
    }
}

TEST(FieldCriticalValues, TableWithTheDecidedCochranValues) {
    struct Row { int n; double f, c; };
    const Row rows[] = {{6, 2.5, 0.2795},     {7, 2.13885, 0.2326}, {8, 2.04037, 0.2011}, {9, 1.96278, 0.1792},
                        {10, 1.89971, 0.1613}, {11, 1.84719, 0.1463}, {12, 1.8026, 0.1338}, {5, 1.96278, 0.1792},
                        {13, 1.96278, 0.1792}, {0, 1.96278, 0.1792}};
    for (const Row& r : rows) {
        EXPECT_EQ(CriticalValuesFor(r.n).F, r.f) << r.n;
        EXPECT_EQ(CriticalValuesFor(r.n).C, r.c) << r.n;
    }
}

TEST(FieldPositionTable, SevenSensors) {
    std::vector<int> p;
    PositionTable(1, 7, p);
    EXPECT_EQ(p, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    PositionTable(2, 7, p);
    EXPECT_EQ(p, (std::vector<int>{0, 7, 1, 2, 3, 4, 5, 6}));
    PositionTable(3, 7, p);
    EXPECT_EQ(p, (std::vector<int>{0, 6, 7, 1, 2, 3, 4, 5}));
    PositionTable(7, 7, p);
    EXPECT_EQ(p, (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 1}));
}

TEST(FieldLatinSquare, DropsSixToTenAreSetTwo) {
    const FieldLocationDrops d = fieldDrops(7, [](int j, int, int s, int k) { return 100.0 * s + 10 * j + k; });
    const LatinSquare sq = ArrangeLatinSquare(d, 7);
    EXPECT_EQ(sq[1][7][2][1], 211);  // sensor 1 in position 7, set 2, first drop of the set
    EXPECT_EQ(sq[2][1][2][5], 225);  // sensor 2 in position 1
    EXPECT_EQ(sq[1][1][2][1], 0);    // an unfilled cell
}

// ---- Reading the data set -----------------------------------------------------------------------

struct Read {
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile pddx;
    explicit Read(const std::string& text) { ReadPDDXText(text, "trial.ddx", pddx, false, *state); }
};

// An empty deflection is no 0: the drop is refused (see below); a real 0 is a value. A blank
// inside a number parts its digits as a thousands separator would: it is no number, never the
// digits joined.
TEST(FieldTrialData, ADropLineWithARealZeroAndABlankInsideANumber) {
    const std::string head =
        "[Device Configuration]\r\nNumberOfDeflectionSensors = 3\r\n[Device Information]\r\n"
        "SensorSerialNumbers = A1, B2,C3\r\n[Device Calibration]\r\nSensorCalibrationCenterGain = 1.01,,0.99\r\n"
        "[Units]\r\nDeflectionUnits = micron\r\nLoadUnits = kilo-Newton\r\n[Deflection Data]\r\nNumberOfTestLocations = 1\r\n[Test Location 1]\r\nNumberOfDrops = 2\r\n";
    Read r(head + "DropData_1 = 4120.5, 12.1,0,  13.4 \r\nDropData_2 = 4100, 12, 0.1, 13\r\n");
    const FieldTrialHeader h = ReadFieldTrialHeader(r.pddx, "trial.ddx");
    EXPECT_EQ(h.NumberOfDeflectionSensors, 3);
    EXPECT_EQ(h.SensorSerial, (std::vector<std::string>{"", "A1", " B2", "C3"}));
    EXPECT_EQ(h.SensorGain, (std::vector<double>{0, 1.01, 0, 0.99}));
    const FieldLocationDrops d = ReadFieldLocationDrops(r.pddx, 1, 3, 2, "trial.ddx", calibdata::UnitSystem::Metric);
    EXPECT_EQ(d.DropLoad[1], 4120.5);
    EXPECT_EQ(d.DropDeflection[1][1], 12.1);
    EXPECT_EQ(d.DropDeflection[2][1], 0);
    EXPECT_EQ(d.DropDeflection[3][1], 13.4);

    Read parted(head + "DropData_1 = 4120.5, 12.1,0, 13 .4\r\nDropData_2 = 4100, 12, 0.1, 13\r\n");
    try {
        ReadFieldLocationDrops(parted.pddx, 1, 3, 2, "trial.ddx", calibdata::UnitSystem::Metric);
        ADD_FAILURE() << "a number with a blank inside was read";
    } catch (const FieldDataError& e) {
        EXPECT_EQ(std::string(e.what()), "The FWD data file trial.ddx cannot be analysed: item 4 of key DropData_1 in "
                                         "section [Test Location 1] is not a number: \"13 .4\"");
    }
}

// A trial file with no test location has no drop to analyse: it is refused as a whole with
// one message naming it, whatever brought it (an F25 file of header records only, an empty
// file, bytes that are no PDDX text read into the template). A file with a location is taken.
TEST(FieldTrialData, AFileWithoutATestLocationIsRefusedByName) {
    const FieldLocationDrops whole = fieldDrops(7, [](int j, int p, int s, int k) { return 300.0 + j + p + s + k; });
    const std::string good = skmtest::fieldTrialText(7, whole);
    auto withLocations = [&](const std::string& count) {
        std::string t = good.substr(0, good.find("[Test Location 1]"));
        return t.replace(t.find("NumberOfTestLocations = 1"), 25, "NumberOfTestLocations = " + count);
    };
    std::string utf16 = "\xFF\xFE";
    for (char ch : good) utf16 += std::string(1, ch) + '\0';
    const std::string refused = "The FWD data file /fwd/M1.F25 cannot be analysed: it holds no test location, so it "
                                "has no drops to analyse.\r\nThe trial is not counted; choose the FWD file of the "
                                "trial's drops.";
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // empty: taken
    };
    const Case cases[] = {
        {"a trial", good, ""},
        {"header records only", withLocations("0"), refused},
        {"no count of locations", withLocations(""), refused},
        {"a count below 0", withLocations("-2"), refused},
        {"the count 0 with a location", good.substr(0, good.find("NumberOfTestLocations = 1")) +
                                            "NumberOfTestLocations = 0" + good.substr(good.find("\r\n[Test Location 1]")),
         refused},
        {"an empty file", "", refused},
        {"bytes that are no text", std::string("\x00\x01\x02\xFF\x7F\r\n\x00[\x00\xE9", 11), refused},
        {"UTF-16", utf16, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r(c.text);
        try {
            const FieldTrialHeader h = ReadFieldTrialFile(r.pddx, "/fwd/M1.F25", calibdata::UnitSystem::Metric);
            EXPECT_EQ(c.message, "");
            EXPECT_EQ(h.TestLocationCount, 1);
            EXPECT_EQ(h.NumberOfDeflectionSensors, 7);
        } catch (const FieldDataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // What the file holds is checked as before: a drop with a value too many refuses it.
    std::string extra = good;
    const std::size_t drop = extra.find("DropData_3 = ");
    extra.insert(extra.find("\r\n", drop), ", 1");
    Read r(extra);
    EXPECT_THROW(ReadFieldTrialFile(r.pddx, "/fwd/M1.F25", calibdata::UnitSystem::Metric), calibdata::ExtraDropValues);
}

// A cut or short drop line, or one with an item too many (a value at the end, a decimal comma
// in the load or in a deflection), refuses the whole file, before any location is read: the
// check of the file and the reading of the location give the same message, naming the file,
// the drop, the item or the count and (in a file of several) the location. A real 0 passes
// both.
TEST(FieldTrialData, AMissingOrExtraDropValueRefusesTheTrialFile) {
    const FieldLocationDrops whole = fieldDrops(7, [](int j, int p, int s, int k) { return 300.0 + j + p + s + k; });
    auto text = [&](int locations) { return skmtest::fieldTrialText(7, whole, locations); };
    // The text with the line of drop d of location l replaced.
    auto withLine = [](std::string t, int l, int d, const std::string& line) {
        const std::size_t section = t.find("[Test Location " + std::to_string(l) + "]");
        const std::string key = "DropData_" + std::to_string(d) + " = ";
        const std::size_t at = t.find(key, section) + key.size();
        return t.replace(at, t.find("\r\n", at) - at, line);
    };
    const std::string missing = ". The trial is not counted; choose a complete file.";
    const std::string extra = ", but the load and the deflections of its 7 sensors are 8. A decimal comma or an extra "
                              "value gives a sensor another one's deflection. The trial is not counted; choose a file "
                              "with one value for each.";
    struct Case {
        const char* name;
        std::string text;
        int location;         // the location whose reading refuses it
        std::string message;  // after "The FWD file /fwd/M1.F25 has "; empty when the file is whole
    };
    const Case cases[] = {
        {"last line cut mid-way", withLine(text(1), 1, 35, "4035.0, 310.0, 311.0, 312.0, , , , "), 1,
         "no sensor 4 deflection value for drop 35" + missing},
        {"one deflection missing", withLine(text(1), 1, 12, "4012.0, 310.0, 311.0, , 313.0, 314.0, 315.0, 316.0"), 1,
         "no sensor 3 deflection value for drop 12" + missing},
        {"a short line", withLine(text(1), 1, 12, "4012.0, 310.0, 311.0, 312.0, 313.0, 314.0, 315.0"), 1,
         "no sensor 7 deflection value for drop 12" + missing},
        {"one load missing", withLine(text(1), 1, 2, " , 310.0, 311.0, 312.0, 313.0, 314.0, 315.0, 316.0"), 1,
         "no load value for drop 2" + missing},
        {"the second of two locations", withLine(text(2), 2, 35, "4035.0, 310.0, , , , , , "), 2,
         "no sensor 2 deflection value for drop 35 of test location 2" + missing},
        {"a real 0", withLine(text(1), 1, 12, "0, 0, 311.0, 312.0, 313.0, 314.0, 315.0, 316.0"), 1, ""},
        {"an extra item at the end", withLine(text(1), 1, 35, "4035.0, 310.0, 311.0, 312.0, 313.0, 314.0, 315.0, 316.0, 9"),
         1, "9 values for drop 35" + extra},
        {"a comma inside the load", withLine(text(1), 1, 1, "9000,5, 310.0, 311.0, 312.0, 313.0, 314.0, 315.0, 316.0"), 1,
         "9 values for drop 1" + extra},
        {"a comma inside a deflection",
         withLine(text(2), 2, 20, "4020.0, 310.0, 311,5, 312.0, 313.0, 314.0, 315.0, 316.0"), 2,
         "9 values for drop 20 of test location 2" + extra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r(c.text);
        const FieldTrialHeader h = ReadFieldTrialHeader(r.pddx, "/fwd/M1.F25");
        const std::string message = "The FWD file /fwd/M1.F25 has " + c.message;
        auto readLocation = [&] {
            return ReadFieldLocationDrops(r.pddx, c.location, 7, 35, "/fwd/M1.F25", calibdata::UnitSystem::Metric,
                                          h.TestLocationCount);
        };
        if (c.message.empty()) {
            RequireFieldTrialDropValues(r.pddx, h, "/fwd/M1.F25", calibdata::UnitSystem::Metric);
            EXPECT_EQ(readLocation().DropDeflection[1][12], 0);
            EXPECT_EQ(readLocation().DropLoad[12], 0);
            continue;
        }
        for (const bool wholeFile : {true, false}) {
            try {
                if (wholeFile) RequireFieldTrialDropValues(r.pddx, h, "/fwd/M1.F25", calibdata::UnitSystem::Metric);
                else readLocation();
                ADD_FAILURE() << wholeFile;
            } catch (const calibdata::DropLineError& e) {
                EXPECT_EQ(std::string(e.what()), message) << wholeFile;
            }
        }
    }
    // A location the reading refuses for other reasons is left to it.
    FieldLocationDrops short34 = whole;
    short34.NumberOfDrops = 34;  // message 251
    Read wrongCount(withLine(skmtest::fieldTrialText(7, short34), 1, 34, "4034.0, , , , , , , "));
    EXPECT_NO_THROW(RequireFieldTrialDropValues(wrongCount.pddx, ReadFieldTrialHeader(wrongCount.pddx, "t"), "t",
                                                calibdata::UnitSystem::Metric));
}

TEST(FieldTrialData, MissingKeysAndItemsThatAreNoNumberNameTheFileSectionAndKey) {
    const std::string head = "[Device Configuration]\r\nNumberOfDeflectionSensors = 2\r\n[Device Information]\r\n"
                             "SensorSerialNumbers = A, B\r\n[Device Calibration]\r\nSensorCalibrationCenterGain = 1, 1\r\n"
                             "[Units]\r\nDeflectionUnits = micron\r\nLoadUnits = kilo-Newton\r\n[Deflection Data]\r\nNumberOfTestLocations = 1\r\n";
    struct Case { const char* location; const char* message; };
    const Case cases[] = {
        {"[Test Location 1]\r\nNumberOfDrops = 1\r\nDropData_1 = 4000, 1x2, 3\r\n",
         "item 2 of key DropData_1 in section [Test Location 1] is not a number: \"1x2\""},
        {"[Test Location 1]\r\nNumberOfDrops = 2\r\nDropData_1 = 4000, 1, 3\r\n",
         "key DropData_2 in section [Test Location 1] is missing or empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Read r(head + c.location);
        try {
            ReadFieldLocationDrops(r.pddx, 1, 2, ReadFieldDropCount(r.pddx, 1, "trial.ddx"), "trial.ddx",
                                   calibdata::UnitSystem::Metric);
            ADD_FAILURE() << c.message;
        } catch (const FieldDataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("The FWD data file trial.ddx cannot be analysed: ") + c.message);
        }
    }
    Read noDrops(head + "[Test Location 1]\r\nDropData_1 = 1, 2, 3\r\n");
    EXPECT_THROW(ReadFieldDropCount(noDrops.pddx, 1, "trial.ddx"), FieldDataError);
    try {
        ReadFieldDropCount(noDrops.pddx, 1, "trial.ddx");
    } catch (const FieldDataError& e) {
        EXPECT_EQ(std::string(e.what()), "The FWD data file trial.ddx cannot be analysed: key NumberOfDrops in section "
                                         "[Test Location 1] is missing or empty");
    }
    // A file without the sensor count reads as 0 sensors (message 250 for every location).
    Read noCount("[Deflection Data]\r\nNumberOfTestLocations = 2\r\n");
    const FieldTrialHeader h = ReadFieldTrialHeader(noCount.pddx, "trial.ddx");
    EXPECT_EQ(h.NumberOfDeflectionSensors, 0);
    EXPECT_EQ(h.TestLocationCount, 2);
}

TEST(FieldTrialData, LocationChecksAndTheirMessages) {
    EXPECT_EQ(CheckFieldLocation(7, 35), FieldLocationRefusal::None);
    EXPECT_EQ(CheckFieldLocation(7, 34), FieldLocationRefusal::WrongDropCount);
    EXPECT_EQ(CheckFieldLocation(0, 0), FieldLocationRefusal::NoSensors);
    EXPECT_EQ(CheckFieldLocation(1, 5), FieldLocationRefusal::SensorCount);
    EXPECT_EQ(CheckFieldLocation(13, 65), FieldLocationRefusal::SensorCount);
    EXPECT_EQ(CheckFieldLocation(12, 60), FieldLocationRefusal::None);
    EXPECT_EQ(FieldSensorCountText("/d/t.ddx", 13),
              "The FWD data file /d/t.ddx gives 13 deflection sensors.\r\nA field relative calibration needs 2 to 12 sensors.");

    auto s = std::make_unique<calibdata::CalibState>();
    s->NumberDropsPerLoadLevel = 34;
    s->NumberOfDeflectionSensors = 7;
    GetErrorMessage(*s, 251);
    EXPECT_EQ(s->ErrMsgTitle, "The Number of Drops in the FWD Data File is Incorrect (251)");
    EXPECT_EQ(s->ErrMsgText,
              "The number of drops in the FWD data file should be 5 times the number of sensors.\r\n"
              "Please review the FWD file to be sure it contains the proper number of drops.\r\n\r\n"
              "Drops in File = 34\r\n\r\nNumber of Sensors = 7\r\nDrops Needed = 35\r\n\r\nPress <OK> to continue ...");
    GetErrorMessage(*s, 250);
    EXPECT_EQ(s->ErrMsgTitle, "Number of Sensors in the FWD Data File is Zero (250)");
    EXPECT_EQ(s->ErrMsgText, "The FWD data file contains no sensor data.\r\n"
                             "Please review the FWD file to be sure it contains the proper data.\r\n\r\n"
                             "Press <OK> to continue ...");
}

TEST(FieldTrialData, TheRecordsOfTheTrialInProgress) {
    auto s = std::make_unique<calibdata::CalibState>();
    const FieldLocationDrops d = fieldDrops(12, [](int j, int, int s2, int k) { return 10.0 * j + s2 + 0.1 * k; });
    FieldTrialHeader h;
    h.SensorSerial = {"", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12"};
    h.SensorGain = std::vector<double>(13, 1.0);
    s->RelTrials = 1;
    s->SensorData(0).RelTrial(0).Gain = 0.9;
    StoreFieldTrialDrops(*s, h, d);
    EXPECT_EQ(s->SensorData(0).Serial, "S1");
    EXPECT_EQ(s->SensorData(11).RelTrial(1).DropData(59), d.DropDeflection[12][60]);
    const FieldAnalysis a = ComputeLatinSquareAnova(ArrangeLatinSquare(d, 12), d.DropLoad, h.SensorGain, 12);
    StoreFieldTrialResults(*s, a);
    EXPECT_EQ(s->SensorData(0).RelTrial(1).Gain, a.RelativeGain[1]);
    EXPECT_DOUBLE_EQ(s->SensorData(0).FinalGain, (0.9 + a.RelativeGain[1]) / 2);
    s->RelTrials = 4;
    EXPECT_THROW(StoreFieldTrialResults(*s, a), std::out_of_range);
}

TEST(FieldReplaceCheck, AgainstTheMeanOfTheOtherSensors) {
    // Sensor 3 reads 2 % low: its gain against the others is 1.02 times its file gain.
    const FieldAnalysis a = analyse(6, [](int j, int, int, int) { return j == 3 ? 98.0 : 100.0; });
    const auto c = ReplaceSensorCheckFor(a, 3, "G103", 1.0);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->MeansRatio, 100.0 / 98.0, 1e-12);
    EXPECT_FALSE(c->within);
    EXPECT_EQ(c->ReplaceCheckText, "* Trial Relative Gain for REPLACED Sensor No.G103 is outside the \xB1" "2% tolerance range.\r\n");
    EXPECT_EQ(c->message, c->ReplaceCheckText + "* Trial Relative Gain for REPLACED Sensor No.G103 is 1.020");
    const auto in = ReplaceSensorCheckFor(analyse(6, [](int j, int, int, int) { return j == 3 ? 99.0 : 100.0; }), 3, "G103", 1.0);
    EXPECT_TRUE(in->within);
    EXPECT_FALSE(ReplaceSensorCheckFor(a, 0, "", 1.0));
    EXPECT_FALSE(ReplaceSensorCheckFor(a, 7, "", 1.0));
}

// The same field trial written in microns and kilonewtons and in mils and pound-force gives
// the same relative gains and means ratios, and its means and loads in the calibration's
// units, whichever units the calibration is in.
TEST(FieldTrialData, TheSameTrialInMilsAndInMicronsGivesTheSameGains) {
    const int n = 7;
    const FieldLocationDrops microns = fieldDrops(n, skmtest::sevenSensorEffect);
    FieldLocationDrops mils = microns;
    for (int d = 1; d <= mils.NumberOfDrops; ++d) {
        mils.DropLoad[d] = microns.DropLoad[d] / 0.0044482;  // the loads as kilonewtons, and in pound-force
        for (int j = 1; j <= n; ++j) mils.DropDeflection[j][d] = microns.DropDeflection[j][d] / 25.4;
    }
    const std::string metricText = skmtest::fieldTrialText(n, microns);
    const std::string englishText = skmtest::fieldTrialText(n, mils, 1, "", "03-03-2009", skmtest::kEnglishFieldUnits);
    for (const calibdata::UnitSystem units : {calibdata::UnitSystem::English, calibdata::UnitSystem::Metric}) {
        SCOPED_TRACE(units == calibdata::UnitSystem::English ? "English calibration" : "metric calibration");
        const double toCalibration = units == calibdata::UnitSystem::English ? 1 / 25.4 : 1;
        std::vector<FieldAnalysis> analyses;
        for (const std::string* text : {&metricText, &englishText}) {
            SCOPED_TRACE(text == &metricText ? "the metric file" : "the English file");
            Read r(*text);
            const FieldTrialHeader h = ReadFieldTrialFile(r.pddx, "/fwd/M1.F25", units);
            const FieldLocationDrops d = ReadFieldLocationDrops(r.pddx, 1, n, 35, "/fwd/M1.F25", units);
            EXPECT_NEAR(d.DropDeflection[1][1], microns.DropDeflection[1][1] * toCalibration, 1e-4);
            EXPECT_NEAR(d.DropLoad[1], units == calibdata::UnitSystem::English ? mils.DropLoad[1] : microns.DropLoad[1],
                        0.1);
            analyses.push_back(ComputeLatinSquareAnova(ArrangeLatinSquare(d, n), d.DropLoad, h.SensorGain, n));
        }
        for (int j = 1; j <= n; ++j) {
            SCOPED_TRACE(j);
            EXPECT_NEAR(analyses[1].RelativeGain[j], analyses[0].RelativeGain[j], 1e-6);
            EXPECT_NEAR(analyses[1].MeansRatio[j], analyses[0].MeansRatio[j], 1e-6);
            EXPECT_NEAR(analyses[1].SensorMean[j], analyses[0].SensorMean[j], 1e-4);
            EXPECT_NEAR(analyses[0].SensorMean[j], 300 * toCalibration, 10 * toCalibration);
        }
    }
}

// A field trial file whose deflections or loads are in a unit the program does not know, or
// that does not say their unit, is refused as a whole, naming the file, the key and the unit.
TEST(FieldTrialData, AnUnknownOrMissingUnitRefusesTheTrialFile) {
    const FieldLocationDrops d = fieldDrops(7, skmtest::sevenSensorEffect);
    const std::string prefix = "The FWD data file /fwd/M1.F25 cannot be analysed: ";
    const std::pair<std::string, std::string> cases[] = {
        {"[Units]\r\nDeflectionUnits = furlong\r\nLoadUnits = kilo-Newton\r\n",
         "it gives its deflections in \"furlong\" (DeflectionUnits in [Units]), a unit the program cannot read "
         "deflections in; it reads mils, microns, millimeters and inches"},
        {"[Units]\r\nDeflectionUnits = micron\r\nLoadUnits = furlong\r\n",
         "it gives its loads in \"furlong\" (LoadUnits in [Units]), a unit the program cannot read loads in; it reads "
         "pound-force, kilonewtons, kips, kilogram-force, psi and kilopascals"},
        {"", "it does not say what unit its deflections are in (DeflectionUnits in [Units] is missing or empty), so "
             "they cannot be read in the calibration's units"},
        {"[Units]\r\nDeflectionUnits = micron\r\n",
         "it does not say what unit its loads are in (LoadUnits in [Units] is missing or empty), so they cannot be "
         "read in the calibration's units"},
    };
    for (const auto& [units, problem] : cases) {
        SCOPED_TRACE(problem);
        Read r(skmtest::fieldTrialText(7, d, 1, "", "03-03-2009", units));
        for (const bool wholeFile : {true, false}) {
            SCOPED_TRACE(wholeFile ? "the whole file" : "the location's drops");
            try {
                if (wholeFile) ReadFieldTrialFile(r.pddx, "/fwd/M1.F25", calibdata::UnitSystem::Metric);
                else ReadFieldLocationDrops(r.pddx, 1, 7, 35, "/fwd/M1.F25", calibdata::UnitSystem::Metric);
                ADD_FAILURE() << "read";
            } catch (const FieldDataError& e) {
                EXPECT_EQ(std::string(e.what()), prefix + problem);
            }
        }
    }
}

// What is no measurement refuses a field trial file as a whole, before any location is
// read or stored, with one message naming the file and the value, and its location's reading
// refuses it alike: a load or deflection beyond what any FWD measures or not finite once in
// the calibration's units (a load as a force or as a stress on the plate, each by its own
// bound), a text that is no number, a sensor that read 0 in every drop. A gain of 0 in the
// file leaves the sensor without a relative gain: its analysis refuses it.
TEST(FieldTrialData, AValueThatIsNoMeasurementRefusesTheTrialFile) {
    const FieldLocationDrops whole = fieldDrops(7, [](int j, int p, int s, int k) { return 300.0 + j + p + s + k; });
    // Item k of drop d of location l of the text made `value`.
    auto withItem = [](std::string t, int l, int d, int k, const std::string& value) {
        const std::size_t section = t.find("[Test Location " + std::to_string(l) + "]");
        const std::string key = "DropData_" + std::to_string(d) + " = ";
        std::size_t at = t.find(key, section) + key.size();
        for (int i = 1; i < k; ++i) at = t.find(',', at) + 1;
        const std::size_t end = std::min(t.find(',', at), t.find("\r\n", at));
        return t.replace(at, end - at, value);
    };
    const std::string metric = skmtest::kMetricFieldUnits;
    const std::string english = skmtest::kEnglishFieldUnits;
    const std::string kpa = "[Units]\r\nDeflectionUnits = micron\r\nLoadUnits = kilo-Pascal\r\n";
    auto text = [&](const std::string& units, int locations = 1) {
        return skmtest::fieldTrialText(7, whole, locations, "", "03-03-2009", units);
    };
    std::string silent = text(metric, 2);  // sensor 5 of location 2 reads 0 in every drop
    for (int d = 1; d <= 35; ++d) silent = withItem(silent, 2, d, 6, " 0.0");
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    const std::string analysed = "The FWD data file /fwd/M1.F25 cannot be analysed: ";
    const std::string gives = "The FWD file /fwd/M1.F25 gives the ";
    using calibdata::UnitSystem;
    struct Case {
        const char* name;
        std::string text;
        UnitSystem units;
        int location;         // the location whose reading refuses it
        std::string message;  // the whole message
    };
    const Case cases[] = {
        {"deflection 1e308", withItem(text(metric), 1, 7, 3, " 1e308"), UnitSystem::Metric, 1,
         gives + "sensor 2 deflection of drop 7 as 1e308 micron, which is no measurement: an FWD measures at most "
                 "254,000 micron." + tail},
        {"1e308 mils in a metric calibration", withItem(text(english), 1, 35, 8, " 1E+308"), UnitSystem::Metric, 1,
         gives + "sensor 7 deflection of drop 35 as 1E+308 mil, which is no measurement: an FWD measures at most "
                 "10,000 mil." + tail},
        {"deflection beyond the bound in the second location", withItem(text(english, 2), 2, 3, 2, " -10001"),
         UnitSystem::English, 2,
         gives + "sensor 1 deflection of drop 3 of test location 2 as -10001 mil, which is no measurement: an FWD "
                 "measures at most 10,000 mil." + tail},
        {"load 1e308 as a force", withItem(text(metric), 1, 2, 1, "1e308"), UnitSystem::Metric, 1,
         gives + "load of drop 2 as 1e308 kilo-Newton, which is no measurement: an FWD measures at most 4,448.2 "
                 "kilo-Newton." + tail},
        {"load 1e308 kN in an English calibration", withItem(text(metric), 1, 2, 1, "1e308"), UnitSystem::English, 1,
         gives + "load of drop 2 as 1e308 kilo-Newton, which is no measurement: an FWD measures at most 4,448.2 "
                 "kilo-Newton." + tail},
        {"load as a stress beyond the bound", withItem(text(kpa), 1, 9, 1, "700000"), UnitSystem::Metric, 1,
         gives + "load of drop 9 as 700000 kilo-Pascal, which is no measurement: an FWD measures at most 689,475.7 "
                 "kilo-Pascal." + tail},
        {"a stress beyond the bound in an English calibration", withItem(text(kpa), 1, 9, 1, "689475.8"),
         UnitSystem::English, 1,
         gives + "load of drop 9 as 689475.8 kilo-Pascal, which is no measurement: an FWD measures at most 689,475.7 "
                 "kilo-Pascal." + tail},
        {"deflection inf", withItem(text(metric), 1, 5, 4, " inf"), UnitSystem::Metric, 1,
         analysed + "item 4 of key DropData_5 in section [Test Location 1] is not a number: \"inf\""},
        {"load nan", withItem(text(metric), 1, 6, 1, "nan"), UnitSystem::Metric, 1,
         analysed + "item 1 of key DropData_6 in section [Test Location 1] is not a number: \"nan\""},
        {"a sensor that read nothing", silent, UnitSystem::Metric, 2,
         gives + "sensor 5 deflection as 0 in every drop of test location 2: no gain can be fitted to a sensor that "
                 "read nothing." + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r(c.text);
        for (const bool wholeFile : {true, false}) {
            SCOPED_TRACE(wholeFile ? "the whole file" : "the location's drops");
            std::string refusal;
            try {
                if (wholeFile)
                    ReadFieldTrialFile(r.pddx, "/fwd/M1.F25", c.units);
                else
                    ReadFieldLocationDrops(r.pddx, c.location, 7, 35, "/fwd/M1.F25", c.units, c.location);
            } catch (const std::exception& e) {
                refusal = e.what();
            }
            EXPECT_EQ(refusal, c.message);
        }
    }
    // Within the bounds: read.
    Read atTheBound(withItem(withItem(text(english), 1, 1, 2, " 10000"), 1, 2, 1, "-1000000"));
    EXPECT_NO_THROW(ReadFieldTrialFile(atTheBound.pddx, "/fwd/M1.F25", UnitSystem::English));

    // A gain of 0 (or none) in the file gives the sensor no relative gain.
    Read zeroGain(skmtest::fieldTrialText(7, whole, 1, "1, 1, 0, 1, 1, 1, 1"));
    const FieldTrialHeader h = ReadFieldTrialFile(zeroGain.pddx, "/fwd/M1.F25", UnitSystem::Metric);
    const FieldLocationDrops d = ReadFieldLocationDrops(zeroGain.pddx, 1, 7, 35, "/fwd/M1.F25", UnitSystem::Metric);
    try {
        ComputeLatinSquareAnova(ArrangeLatinSquare(d, 7), d.DropLoad, h.SensorGain, 7, "/fwd/M1.F25");
        ADD_FAILURE() << "analysed";
    } catch (const FieldDataError& e) {
        EXPECT_EQ(std::string(e.what()), analysed + "sensor 3 gets no relative gain: its gain in the file (item 3 of "
                                                    "SensorCalibrationCenterGain) or its means ratio is 0 or no number");
    }
}


// Every number of a field trial file, in turn with a decimal comma, a thousands separator,
// "&H" or a letter for a digit, refuses the file in one message naming it and the key (the
// drop's line for a drop value): never read as another number. The plain file reads as before.
TEST(FieldTrialData, EveryNumberInAnotherGrammarRefusesTheFileNamingItsKey) {
    const std::string sample =
        "[Device Configuration]\r\nNumberOfDeflectionSensors = 3\r\n[Device Information]\r\n"
        "SensorSerialNumbers = A1, B2, C3\r\n[Device Calibration]\r\nSensorCalibrationCenterGain = 1.01, 1.002, 0.99\r\n"
        "[Units]\r\nDeflectionUnits = micron\r\nLoadUnits = kilo-Newton\r\n[Deflection Data]\r\n"
        "NumberOfTestLocations = 1\r\n[Test Location 1]\r\nNumberOfDrops = 2\r\n"
        "DropData_1 = 41.205, 312.1, 210.5, 1013.4\r\nDropData_2 = 41, 312, 210.1, 1013\r\n";
    // The reading as the field trial makes it: the header, the drop count and the drops.
    auto readText = [](const std::string& text, FieldTrialHeader& h, FieldLocationDrops& d) -> std::optional<std::string> {
        try {
            Read r(text);
            h = ReadFieldTrialHeader(r.pddx, "trial.ddx");
            const int drops = ReadFieldDropCount(r.pddx, 1, "trial.ddx");
            d = ReadFieldLocationDrops(r.pddx, 1, h.NumberOfDeflectionSensors, drops, "trial.ddx",
                                       calibdata::UnitSystem::Metric);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    };
    FieldTrialHeader h;
    FieldLocationDrops d;
    ASSERT_EQ(readText(sample, h, d), std::nullopt);
    EXPECT_EQ(h.SensorGain, (std::vector<double>{0, 1.01, 1.002, 0.99}));
    EXPECT_EQ(d.NumberOfDrops, 2);
    EXPECT_EQ(d.DropLoad[1], 41.205);
    EXPECT_EQ(d.DropDeflection[3][1], 1013.4);
    EXPECT_EQ(d.DropDeflection[2][2], 210.1);

    const auto sites = skmtest::NumberSites(sample);
    ASSERT_EQ(sites.size(), 14u);  // three counts, three gains and the eight drop values
    for (const skmtest::NumberSite& site : sites) {
        const std::string plain = sample.substr(site.begin, site.size);
        for (const skmtest::NumberVariant& v : skmtest::NumberVariants(plain)) {
            SCOPED_TRACE(site.key + " item " + std::to_string(site.item) + " \"" + plain + "\" with " + v.kind + ": \"" +
                         v.text + "\"");
            const std::optional<std::string> refusal = readText(skmtest::WithNumber(sample, site, v.text), h, d);
            ASSERT_TRUE(refusal.has_value()) << "read as another number";
            EXPECT_NE(refusal->find("trial.ddx"), std::string::npos) << *refusal;
            const std::string line = "drop " + site.key.substr(site.key.find('_') + 1);
            EXPECT_TRUE(refusal->find(site.key) != std::string::npos ||
                        (site.key.starts_with("DropData_") && refusal->find(line) != std::string::npos))
                << *refusal;
        }
    }
}

}  // namespace
