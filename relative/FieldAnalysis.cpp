/*
 * Reads a field relative trial file and analyses it as a Latin square. ReadFieldTrialFile reads
 * the header, checks that the units can be used and checks every location's drop lines in advance,
 * so a bad file is refused before anything is stored. ReadFieldLocationDrops turns one location's
 * drops into loads and deflections in the calibration's units. ArrangeLatinSquare places each
 * deflection by sensor, position, set and drop, rotating positions set by set.
 * ComputeLatinSquareAnova gives the means, sums of squares, means ratios and relative gains, and
 * CochranTest ranks the sensors' variances. The Store functions write the results into trial
 * RelTrials of the records. Faults are reported as FieldDataError naming the file.
 */
#include "relative/FieldAnalysis.h"

#include "calibdata/CalibState.h"
#include "calibdata/DataSetValues.h"
#include "calibdata/DropValues.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/TrialUnits.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace relative {

FieldDataError::FieldDataError(const std::string& file, const std::string& problem)
    : std::runtime_error("The FWD data file " + file + " cannot be analysed: " + problem) {}

namespace {

// The file's values, each fault told as the field trial file's.
calibdata::DataSetValues fieldValues(const calibdata::PDDXFile& pddx, const std::string& file) {
    // Any fault that DataSetValues reports ends the reading with a FieldDataError naming the file.
    // The handler ignores its first two arguments.
    return calibdata::DataSetValues(pddx, [&file](std::string_view, std::string_view, const std::string& problem) {
        throw FieldDataError(file, problem);
    });
}

// How a key is named in a message: "key K in section [S]", "item n of" before it for an item.
std::string keyName(const std::string& section, const std::string& key, const std::string& what = "") {
    // Example: section "Deflection Data", key "NumberOfTestLocations" and what "item 2" give "item
    // 2 of key NumberOfTestLocations in section [Deflection Data]".
    return (what.empty() ? std::string() : what + " of ") + "key " + key + " in section [" + section + "]";
}

// A number as the files write it; an empty text reads 0.
double keyNumber(const calibdata::DataSetValues& values, const std::string& text, const std::string& section,
                 const std::string& key, const std::string& what = "") {
    // An empty text is 0 without being parsed, so a missing item reads as zero rather than as an
    // error.
    if (text.empty()) return 0;
    return values.number(section, key, keyName(section, key, what), text);
}

// A count: digits alone, never a rounded fraction; one below 0 is judged where it is used
// (a count of sensors or locations below 0 is told as none).
std::int16_t keyWhole(const calibdata::DataSetValues& values, const std::string& text, const std::string& section,
                      const std::string& key) {
    // The range limits are those of a 16-bit signed count.
    return values.count(section, key, keyName(section, key), text, 32767, -32768);
}

// The coefficient of variation is in percent, and 0 for a zero mean so nothing is divided by 0.
// Example: sd 2 with mean 40 gives 5.
double cov(double sd, double mean) { return mean == 0 ? 0 : sd / mean * 100; }

// How a field trial file's deflections and loads become the calibration's units; a unit
// that cannot be used refuses the file.
struct FieldUnitScales {
    calibdata::DeflectionScale deflection;
    calibdata::FieldLoadScale load;
};
FieldUnitScales fieldUnitScales(const calibdata::PDDXFile& pddx, calibdata::UnitSystem units, const std::string& file) {
    try {
        // Both scales are read, and a TrialUnitError from either becomes the file's
        // FieldDataError.
        return {calibdata::ReadDeflectionScale(pddx, units), calibdata::ReadFieldLoadScale(pddx, units)};
    } catch (const calibdata::TrialUnitError& e) {
        throw FieldDataError(file, e.what());
    }
}

}  // namespace

FieldTrialHeader ReadFieldTrialHeader(const calibdata::PDDXFile& pddx, const std::string& file) {
    const calibdata::DataSetValues values = fieldValues(pddx, file);
    FieldTrialHeader h;
    h.NumberOfDeflectionSensors =
        keyWhole(values, values.value("Device Configuration", "NumberOfDeflectionSensors"), "Device Configuration",
                 "NumberOfDeflectionSensors");
    const int n = h.NumberOfDeflectionSensors;
    // Index 0 holds a placeholder so that index i is sensor i.
    h.SensorSerial.assign(1, "");
    h.SensorGain.assign(1, 0.0);
    // Serials and gains are read only for 1 to 12 sensors. Otherwise only the placeholder is kept,
    // and the count is judged later by CheckFieldLocation.
    if (n >= 1 && n <= 12) {
        std::string serials = values.value("Device Information", "SensorSerialNumbers");
        const std::string gains = values.value("Device Calibration", "SensorCalibrationCenterGain");
        // The gain items are checked against n before any of them is read.
        values.requireItemsFor("Device Calibration", "SensorCalibrationCenterGain",
                               keyName("Device Calibration", "SensorCalibrationCenterGain"), gains, n);
        for (int i = 1; i <= n; ++i) {
            // Serials are taken as text with no count check. A missing one is whatever GetListItem
            // gives.
            h.SensorSerial.push_back(calibdata::GetListItem(static_cast<std::int16_t>(i), serials));
            h.SensorGain.push_back(keyNumber(values, calibdata::DataSetValues::item(gains, i), "Device Calibration",
                                             "SensorCalibrationCenterGain", "item " + std::to_string(i)));
        }
    }
    h.TestLocationCount = keyWhole(values, values.value("Deflection Data", "NumberOfTestLocations"), "Deflection Data",
                                   "NumberOfTestLocations");
    return h;
}

// Pairs are given for 6 to 12 sensors. Every other count, 2 to 5 included, gets the pair of 9.
FieldCriticalValues CriticalValuesFor(int sensors) {
    switch (sensors) {
    case 6: return {2.5, 0.2795};
    case 7: return {2.13885, 0.2326};
    case 8: return {2.04037, 0.2011};
    case 9: return {1.96278, 0.1792};
    case 10: return {1.89971, 0.1613};
    case 11: return {1.84719, 0.1463};
    case 12: return {1.8026, 0.1338};
    default: return {1.96278, 0.1792};
    }
}

// positions[i] is the position of sensor i in a set, indexed from 1. Set 1 is the identity, and
// each later set rotates it by one, so over n sets every sensor sits at every position once.
// Example: set 2 with n 4 gives sensors 1 to 4 at positions 4, 1, 2, 3.
void PositionTable(int set, int n, std::vector<int>& positions) {
    positions.assign(static_cast<std::size_t>(std::max(n, 0) + 1), 0);
    for (int i = set; i <= n; ++i) positions[i] = i - set + 1;
    for (int k = 1; k <= set - 1 && k <= n; ++k) positions[k] = n - set + 1 + k;
}

// The order of the checks decides which refusal is told: no sensors first, then a count outside 2
// to 12, then a drop count other than kFieldDropsPerCell times the sensors.
FieldLocationRefusal CheckFieldLocation(int sensors, int drops) {
    if (sensors == 0) return FieldLocationRefusal::NoSensors;
    if (sensors < 2 || sensors > 12) return FieldLocationRefusal::SensorCount;
    if (drops != kFieldDropsPerCell * sensors) return FieldLocationRefusal::WrongDropCount;
    return FieldLocationRefusal::None;
}

std::string FieldSensorCountText(const std::string& file, int sensors) {
    return "The FWD data file " + file + " gives " + std::to_string(sensors) +
           " deflection sensors." + plat::kCrLf + "A field relative calibration needs 2 to 12 sensors.";
}

// A blank NumberOfDrops is refused here instead of being read as 0.
std::int16_t ReadFieldDropCount(const calibdata::PDDXFile& pddx, int location, const std::string& file) {
    const std::string section = "Test Location " + std::to_string(location);
    const calibdata::DataSetValues values = fieldValues(pddx, file);
    const std::string text = values.value(section, "NumberOfDrops");
    if (plat::TrimSpaces(text).empty())
        throw FieldDataError(file, "key NumberOfDrops in section [" + section + "] is missing or empty");
    return keyWhole(values, text, section, "NumberOfDrops");
}

// The load and deflection arrays are indexed from 1 by drop and sensor, and index 0 is left
// unused.
FieldLocationDrops ReadFieldLocationDrops(const calibdata::PDDXFile& pddx, int location, int sensors, int drops,
                                          const std::string& file, calibdata::UnitSystem units, int locationCount) {
    const std::string section = "Test Location " + std::to_string(location);
    const FieldUnitScales scale = fieldUnitScales(pddx, units, file);
    const calibdata::MeasurementBound loadBound = calibdata::FieldLoadBound(scale.load);
    const calibdata::MeasurementBound deflectionBound = calibdata::DeflectionBound(scale.deflection);
    const calibdata::DataSetValues values = fieldValues(pddx, file);
    FieldLocationDrops r;
    r.NumberOfDrops = static_cast<std::int16_t>(drops);
    r.LoadUnit = scale.load.unit;
    r.DropLoad.assign(static_cast<std::size_t>(drops) + 1, 0.0);
    r.DropDeflection.assign(static_cast<std::size_t>(sensors) + 1,
                            std::vector<double>(static_cast<std::size_t>(drops) + 1, 0.0));
    for (int d = 1; d <= drops; ++d) {
        const std::string key = "DropData_" + std::to_string(d);
        std::string line = values.value(section, key);
        // A drop the file counts but does not give is missing, not a drop of zeros.
        if (plat::TrimSpaces(line).empty())
            throw FieldDataError(file, "key " + key + " in section [" + section + "] is missing or empty");
        // Messages name the location only when the file holds more than one; otherwise 0 is
        // passed.
        const int named = locationCount > 1 ? location : 0;
        // The number of items on the line is checked before any of its values is parsed.
        calibdata::RequireDropValues(line, sensors, file, d, named);
        // Each value a measurement as the file gives it, then in the calibration's units.
        const auto item = [&](int k, const calibdata::MeasurementBound& bound, const std::string& unit, auto&& apply) {
            // Blanks around the number are no part of it; one inside it ("1 234") parts its
            // digits, and the grammar refuses it.
            const std::string text(plat::TrimSpacesAndTabs(calibdata::GetListItem(static_cast<std::int16_t>(k), line)));
            // Each value is taken in the file's unit first.
            const double raw = keyNumber(values, text, section, key, "item " + std::to_string(k));
            // Each value must be a measurement within the bound in the file's unit before it is
            // converted.
            calibdata::RequireMeasurement(raw, bound, text, unit, file, d, k, named);
            return apply(raw);
        };
        // Item 1 of a drop line is the load, and items 2 to N+1 are the sensors' deflections.
        r.DropLoad[d] = item(1, loadBound, scale.load.fileUnit, [&](double x) { return scale.load.apply(x); });
        for (int j = 1; j <= sensors; ++j)
            r.DropDeflection[j][d] = item(j + 1, deflectionBound, scale.deflection.fileUnit,
                                          [&](double x) { return scale.deflection.apply(x); });
    }
    // A sensor that read nothing has no means ratio, and so no relative gain.
    for (int j = 1; j <= sensors && drops > 0; ++j)
        if (std::all_of(r.DropDeflection[j].begin() + 1, r.DropDeflection[j].end(), [](double x) { return x == 0; }))
            throw calibdata::NoReadings(file, j + 1, locationCount > 1 ? location : 0);
    return r;
}

void RequireFieldTrialDropValues(const calibdata::PDDXFile& pddx, const FieldTrialHeader& header,
                                 const std::string& file, calibdata::UnitSystem units) {
    const int n = header.NumberOfDeflectionSensors;
    // Locations with no section, or with a drop count that cannot be read, are skipped here.
    // Reading them later reports the problem for that location.
    for (int location = 1; location <= header.TestLocationCount; ++location) {
        const calibdata::PDDXSection* section = pddx.Sections().Find("Test Location " + std::to_string(location));
        if (!section) continue;
        int drops = 0;
        try {
            drops = ReadFieldDropCount(pddx, location, file);
        } catch (const FieldDataError&) {
            continue;  // the location's own reading names it
        }
        // Locations that CheckFieldLocation refuses are skipped here and left to that refusal.
        if (CheckFieldLocation(n, drops) != FieldLocationRefusal::None) continue;
        for (int d = 1; d <= drops; ++d) {
            const calibdata::PDDXElement* e = section->Elements().Find("DropData_" + std::to_string(d));
            // The check stops at the first missing or blank line. The full read below then refuses
            // the file for it.
            if (!e || plat::TrimSpaces(e->Value()).empty()) break;
            calibdata::RequireDropValues(e->Value(), n, file, d, header.TestLocationCount > 1 ? location : 0);
        }
        // Then the location is read as its reading will read it, so that a missing line, a
        // value that is no number or no measurement, and a sensor that read nothing refuse
        // the file before any of its locations is stored.
        (void)ReadFieldLocationDrops(pddx, location, n, drops, file, units, header.TestLocationCount);
    }
}

FieldTrialHeader ReadFieldTrialFile(const calibdata::PDDXFile& pddx, const std::string& file,
                                    calibdata::UnitSystem units) {
    FieldTrialHeader h = ReadFieldTrialHeader(pddx, file);
    // A count of 0 or below means there is nothing to analyse, so the file is refused at once.
    if (h.TestLocationCount <= 0)
        throw FieldDataError(file, "it holds no test location, so it has no drops to analyse." + plat::kCrLf +
                                       "The trial is not counted; choose the FWD file of the trial's drops.");
    // A file whose values cannot be taken in the calibration's units is refused before any of
    // its locations is read.
    (void)fieldUnitScales(pddx, units, file);
    RequireFieldTrialDropValues(pddx, h, file, units);
    return h;
}

// The square is indexed [sensor][position][set][drop in cell], all from 1, and unfilled cells stay
// 0. Drops fill set 1 first, one cell's worth, then set 2, and so on. Example: with n 3, the
// second set puts sensor 1 at position 3.
LatinSquare ArrangeLatinSquare(const FieldLocationDrops& drops, int n) {
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    LatinSquare sq(side, std::vector<std::vector<std::vector<double>>>(
                             side, std::vector<std::vector<double>>(side, std::vector<double>(kFieldDropsPerCell + 1, 0.0))));
    std::vector<int> positions;
    int set = 1, k = 0;
    PositionTable(set, n, positions);
    for (int d = 1; d <= drops.NumberOfDrops; ++d) {
        ++k;
        // This runs after ++k, so no drop is written once all n sets are full.
        if (set > n) break;  // more drops than N sets: the check before refuses such a file
        for (int j = 1; j <= n; ++j) sq[j][positions[j]][set][k] = drops.DropDeflection[j][d];
        if (k % kFieldDropsPerCell == 0) {
            ++set;
            k = 0;
            PositionTable(set, n, positions);
        }
    }
    return sq;
}

namespace {

FieldAnalysis latinSquareAnova(const LatinSquare& x, const std::vector<double>& dropLoad,
                               const std::vector<double>& gains, int n, const std::string& file);

}  // namespace

// This wrapper turns an overflow raised during the computation into a FieldDataError. It also
// refuses any statistic that is not a finite number.
FieldAnalysis ComputeLatinSquareAnova(const LatinSquare& x, const std::vector<double>& dropLoad,
                                      const std::vector<double>& gains, int n, const std::string& file) {
    FieldAnalysis a;
    try {
        a = latinSquareAnova(x, dropLoad, gains, n, file);
    } catch (const plat::OverflowError&) {
        throw FieldDataError(file, "its values are too large to analyse (an overflow)");
    }
    // What is stored and shown must be numbers, and every sensor must get a gain.
    const auto finite = [](double v) { return std::isfinite(v); };
    const auto allFinite = [&](const std::vector<double>& v) { return std::all_of(v.begin(), v.end(), finite); };
    if (!finite(a.GrandMean) || !finite(a.OverallStdDev) || !finite(a.LoadMean) || !finite(a.LoadStdDev) ||
        !finite(a.SSTotal) || !finite(a.SSError) || !allFinite(a.SensorMean) || !allFinite(a.SensorStdDev) ||
        !allFinite(a.PositionMean) || !allFinite(a.PositionStdDev) || !allFinite(a.SetMean) ||
        !allFinite(a.SetLoadMean))
        throw FieldDataError(file, "its values are too large to analyse (the statistics are no numbers)");
    // A sensor gain of 0 from the file gives a relative gain of 0, which is refused here as well.
    for (int j = 1; j <= n; ++j)
        if (!finite(a.MeansRatio[j]) || !finite(a.RelativeGain[j]) || a.RelativeGain[j] == 0)
            throw FieldDataError(file, "sensor " + std::to_string(j) +
                                           " gets no relative gain: its gain in the file (item " + std::to_string(j) +
                                           " of SensorCalibrationCenterGain) or its means ratio is 0 or no number");
    return a;
}

namespace {

FieldAnalysis latinSquareAnova(const LatinSquare& x, const std::vector<double>& dropLoad,
                               const std::vector<double>& gains, int n, const std::string& file) {
    FieldAnalysis a;
    a.N = n;
    a.NumberOfSets = n;
    const int cell = a.DropsPerCell;
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    a.SensorTotal.assign(side, 0);
    a.SensorMean.assign(side, 0);
    a.SensorStdDev.assign(side, 0);
    a.SensorCOV.assign(side, 0);
    a.PositionMean.assign(side, 0);
    a.PositionStdDev.assign(side, 0);
    a.PositionCOV.assign(side, 0);
    a.SetMean.assign(side, 0);
    a.SetLoadMean.assign(side, 0);
    a.SensorSetMean.assign(side, std::vector<double>(side, 0));
    a.MeansRatio.assign(side, 0);
    a.RelativeGain.assign(side, 0);

    std::vector<double> sensorSquares(side, 0), posTotal(side, 0), posSquares(side, 0), setTotal(side, 0);
    std::vector<std::vector<double>> sensorSet(side, std::vector<double>(side, 0));
    double q = 0;
    // One pass over the square sums the totals and squares for each sensor, position and set, and
    // for each sensor in each set.
    for (int j = 1; j <= n; ++j)
        for (int p = 1; p <= n; ++p)
            for (int s = 1; s <= n; ++s)
                for (int k = 1; k <= cell; ++k) {
                    const double v = x[j][p][s][k];
                    a.GrandTotal += v;
                    q += v * v;
                    a.SensorTotal[j] += v;
                    sensorSquares[j] += v * v;
                    posTotal[p] += v;
                    posSquares[p] += v * v;
                    setTotal[s] += v;
                    sensorSet[j][s] += v;
                }
    // The squared totals feed the sums of squares below.
    double sumT2 = 0, sumP2 = 0, sumS2 = 0;
    for (int i = 1; i <= n; ++i) {
        sumT2 += a.SensorTotal[i] * a.SensorTotal[i];
        sumP2 += posTotal[i] * posTotal[i];
        sumS2 += setTotal[i] * setTotal[i];
    }
    const int perSensor = n * cell;           // 5N
    const int all = a.NumberOfSets * n * cell;  // 5N^2
    for (int i = 1; i <= n; ++i) {
        for (int s = 1; s <= n; ++s) a.SensorSetMean[i][s] = sensorSet[i][s] / cell;
        a.SensorMean[i] = a.SensorTotal[i] / perSensor;
        a.PositionMean[i] = posTotal[i] / perSensor;
        a.SetMean[i] = setTotal[i] / (a.NumberOfSets * cell);
    }

    double loadSum = 0, loadSquares = 0, setLoad = 0;
    int set = 1;
    // Only the first perSensor drops are summed, and never beyond dropLoad. Each block of one
    // cell's drops gives one set's mean load.
    for (int d = 1; d <= perSensor && d < static_cast<int>(dropLoad.size()); ++d) {
        loadSquares += dropLoad[d] * dropLoad[d];
        loadSum += dropLoad[d];
        setLoad += dropLoad[d];
        if (d % cell == 0) {
            if (set <= n) a.SetLoadMean[set] = setLoad / cell;
            setLoad = 0;
            ++set;
        }
    }
    a.LoadMean = loadSum / perSensor;
    // The standard deviations below are 0 where a sensor has a single drop (perSensor < 2):
    // one value has no scatter.
    a.LoadStdDev = perSensor < 2 ? 0 : calibdata::StdDevFromSums(loadSum, loadSquares, perSensor);
    a.LoadCOV = cov(a.LoadStdDev, a.LoadMean);

    // The grand total is divided by all = 5N² values, matching the N deflections of each of the 5N
    // drops.
    a.GrandMean = a.GrandTotal / all;
    if (a.GrandMean == 0) throw FieldDataError(file, "the mean of all deflections is 0");
    a.OverallStdDev = all < 2 ? 0 : calibdata::StdDevFromSums(a.GrandTotal, q, all);
    a.OverallCOV = cov(a.OverallStdDev, a.GrandMean);

    for (int j = 1; j <= n; ++j) {
        if (a.SensorMean[j] == 0)
            throw FieldDataError(file, "the mean deflection of sensor " + std::to_string(j) + " is 0");
        a.SensorStdDev[j] =
            perSensor < 2 ? 0 : calibdata::StdDevFromSums(a.SensorTotal[j], sensorSquares[j], perSensor);
        a.PositionStdDev[j] = perSensor < 2 ? 0 : calibdata::StdDevFromSums(posTotal[j], posSquares[j], perSensor);
        a.SensorCOV[j] = cov(a.SensorStdDev[j], a.SensorMean[j]);
        a.PositionCOV[j] = cov(a.PositionStdDev[j], a.PositionMean[j]);
        a.MeansRatio[j] = a.GrandMean / a.SensorMean[j];
        a.RelativeGain[j] = (j < static_cast<int>(gains.size()) ? gains[j] : 0.0) * a.MeansRatio[j];
    }

    // cf is the correction term. Each sum of squares is a sum of squared totals over its count
    // minus cf.
    const double cf = a.GrandTotal * a.GrandTotal / all;
    a.SSPosition = sumP2 / perSensor - cf;
    a.SSSet = sumS2 / (a.NumberOfSets * cell) - cf;
    a.SSSensor = sumT2 / perSensor - cf;
    a.SSTotal = q - cf;
    // The error is whatever the position, set and sensor effects leave of the total.
    a.SSError = ((a.SSTotal - a.SSPosition) - a.SSSet) - a.SSSensor;
    a.DFPosition = n - 1;
    a.DFSet = a.NumberOfSets - 1;
    a.DFSensor = n - 1;
    a.DFTotal = all - 1;
    // Example: n 6 gives all 180, DFTotal 179, and DFError 179 - 5 - 5 - 5 = 164.
    a.DFError = ((a.DFTotal - a.DFPosition) - a.DFSet) - a.DFSensor;
    a.MSPosition = a.SSPosition / a.DFPosition;
    a.MSSet = a.SSSet / a.DFSet;
    a.MSSensor = a.SSSensor / a.DFSensor;
    a.MSError = a.SSError / a.DFError;
    // F ratios are set only when the error mean square is above 0. Otherwise they keep their
    // defaults, and FValid tells readers so.
    a.FValid = a.MSError > 0;
    if (a.FValid) {
        a.FPosition = a.MSPosition / a.MSError;
        a.FSet = a.MSSet / a.MSError;
        a.FSensor = a.MSSensor / a.MSError;
    }
    return a;
}

}  // namespace

// Each sensor's variance is its squared standard deviation. A bubble sort ranks them from largest
// down, carrying the sensor number along. The statistic is the largest variance over their sum,
// and the test fails when it exceeds criticalC. A zero total gives 0 and the test does not fail.
void CochranTest(FieldAnalysis& a, double criticalC) {
    const int n = a.N;
    // Work table: variance and sensor number of every sensor (all N are ranked).
    std::vector<std::pair<double, double>> table(static_cast<std::size_t>(n) + 1, {0.0, 0.0});
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        table[i] = {a.SensorStdDev[i] * a.SensorStdDev[i], static_cast<double>(i)};
        total += table[i].first;
    }
    for (int pass = 0; pass < n; ++pass)
        for (int i = 1; i <= n - 1; ++i)
            if (table[i + 1].first > table[i].first) {
                SWAP(table[i].first, table[i + 1].first);
                SWAP(table[i].second, table[i + 1].second);
            }
    a.CochranSensor = n >= 1 ? static_cast<int>(table[1].second) : 0;
    a.CochranStatistic = total > 0 && n >= 1 ? table[1].first / total : 0;
    a.CochranFailed = total > 0 && a.CochranStatistic > criticalC;
}

// Writes to trial RelTrials. FinalGain becomes the mean of trials 0 to r only when r > 0, so the
// first trial leaves it as it was.
void StoreFieldTrialResults(calibdata::CalibState& state, const FieldAnalysis& a) {
    const int r = state.RelTrials;
    if (r < 0 || r >= calibdata::CalibLimits::MaxTrials)
        throw std::out_of_range("relative trial " + std::to_string(r + 1) + " is beyond the four the records keep");
    for (int j = 1; j <= a.N; ++j) {
        calibdata::SensorRec& rec = state.SensorData(j - 1);
        rec.RelTrial(r).AdjFactor = a.MeansRatio[j];
        rec.RelTrial(r).Gain = a.RelativeGain[j];
        if (r > 0) {
            double sum = 0;
            for (int t = 0; t <= r; ++t) sum += rec.RelTrial(t).Gain;
            rec.FinalGain = sum / (r + 1);
        }
    }
}

void StoreFieldTrialDrops(calibdata::CalibState& state, const FieldTrialHeader& h, const FieldLocationDrops& drops) {
    const int r = state.RelTrials;
    if (r < 0 || r >= calibdata::CalibLimits::MaxTrials)
        throw std::out_of_range("relative trial " + std::to_string(r + 1) + " is beyond the four the records keep");
    // The sensor count comes from the deflection rows, whose index 0 is unused.
    const int n = static_cast<int>(drops.DropDeflection.size()) - 1;
    for (int j = 1; j <= n; ++j) {
        calibdata::SensorRec& rec = state.SensorData(j - 1);
        // Serials and initial gains are overwritten only when the header holds one for that
        // sensor.
        if (j < static_cast<int>(h.SensorSerial.size())) rec.Serial = h.SensorSerial[j];
        if (j < static_cast<int>(h.SensorGain.size())) rec.InitialGain = h.SensorGain[j];
        // All slots are cleared first, so an earlier trial's values cannot remain past this
        // trial's drop count. Drop d goes to slot d-1.
        rec.RelTrial(r).DropData.fill(0.0);
        for (int d = 1; d <= drops.NumberOfDrops; ++d) rec.RelTrial(r).DropData(d - 1) = drops.DropDeflection[j][d];
    }
}

// Returns nothing for a sensor out of range, fewer than 2 sensors or a zero sensor mean. Otherwise
// the other sensors' mean is (GrandTotal - SensorTotal[s]) / ((n-1)·n·cell), and its ratio to the
// replaced sensor's mean, times that sensor's gain, is its relative gain. Example: others 40,
// sensor mean 50, gain 1.25 give a ratio of 0.8 and a relative gain of 1.0.
std::optional<ReplaceCheck> ReplaceSensorCheckFor(const FieldAnalysis& a, int s, const std::string& serial,
                                                  double sensorGain) {
    const int n = a.N;
    if (s < 1 || s > n || n < 2) return std::nullopt;
    const double others = (a.GrandTotal - a.SensorTotal[s]) / (static_cast<double>(n - 1) * n * a.DropsPerCell);
    if (a.SensorMean[s] == 0) return std::nullopt;
    ReplaceCheck c;
    c.MeansRatio = others / a.SensorMean[s];
    c.RelativeGain = sensorGain * c.MeansRatio;
    // The gain passes when it differs from 1 by at most kFieldRangeLimit.
    c.within = std::abs(1 - c.RelativeGain) <= kFieldRangeLimit;
    const std::string head = "* Trial Relative Gain for REPLACED Sensor No." + serial;
    c.ReplaceCheckText = head + (c.within ? " is within the \xB1" "2% tolerance range." : " is outside the \xB1" "2% tolerance range.") + plat::kCrLf;
    c.ReplaceGainText = head + " is ";
    // The message is the tolerance line, then the gain line with the gain to 3 decimals.
    c.message = c.ReplaceCheckText + c.ReplaceGainText + plat::Format(c.RelativeGain, "0.000");
    return c;
}

}  // namespace relative
