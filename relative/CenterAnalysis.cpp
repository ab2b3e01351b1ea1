/*
 * Reads one center relative trial from a PDDX file, analyses it, and supplies what the analysis
 * page and the final gains need. ReadCenterRelativeTrial drives it: on a scratch copy of the state
 * it clears the coming trial's slots, reads each sensor's drops with ReadSensorRelativeData, then
 * runs DoRelativeDataAnalysis, which fills the trial's averages, standard deviations and sums of
 * squares and checks that the analysis-of-variance table can be computed. Only after all of that
 * succeeds are the trial's results copied into the real state. The trial slot is always RelTrials,
 * the number of trials already counted, which none of these functions changes.
 * CenterAnalysisViewFor formats that slot for display, and SetFinalGainsFromRelativeTrials
 * averages the counted trials' gains.
 */
#include "relative/CenterAnalysis.h"

#include "calibdata/CalibState.h"
#include "calibdata/ConverterFileType.h"
#include "calibdata/DataSetValues.h"
#include "calibdata/DropValues.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Statistics.h"
#include "calibdata/TrialUnits.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Seams.h"
#include "platform/ClassicErrors.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

namespace relative {

// Every refusal in this file is reported with this prefix and the file's name, so the caller can
// show e.what() as it stands.
RelativeDataError::RelativeDataError(const std::string& file, const std::string& problem)
    : std::runtime_error("The relative drop data file " + file + " cannot be used: " + problem) {}

namespace {

// The file's values, each fault told as the relative drop data file's.
calibdata::DataSetValues centerValues(const calibdata::PDDXFile& pddx, const std::string& file) {
    // The section and key arguments are ignored; every fault found while reading a value becomes a
    // RelativeDataError for this file.
    return calibdata::DataSetValues(pddx, [&file](std::string_view, std::string_view, const std::string& problem) {
        throw RelativeDataError(file, problem);
    });
}

// A text of spaces only counts as empty, the same as no text.
bool blank(const std::string& s) { return plat::TrimSpaces(s).empty(); }

// The coming trial is the zero-based slot after those already counted: with RelTrials 2 the file
// fills slot 2, the third trial. A count that is negative or already fills the records is refused.
int comingTrial(const calibdata::CalibState& state, const std::string& file) {
    const int k = state.RelTrials;
    if (k < 0 || k >= calibdata::CalibLimits::MaxTrials)
        throw RelativeDataError(file, std::to_string(k) + " relative trials are counted already; the records keep " +
                                          std::to_string(calibdata::CalibLimits::MaxTrials));
    return k;
}

// Every drop line the reading takes must hold the load and every sensor's deflection; the
// whole line is checked for each sensor's reading, and before the drop count warning, so that
// a file with a gap gets one message naming the first gap in the file's order. A line that is
// missing altogether is left to the reading, which names it.
void requireDropValues(const calibdata::PDDXFile& pddx, int locations, int drops, int sensors, const std::string& file) {
    // A missing section or drop line stops the check without an error, because the reading names
    // it in its own message.
    for (int t = 1; t <= locations; ++t) {
        const calibdata::PDDXSection* section = pddx.Sections().Find("Test Location " + std::to_string(t));
        if (!section) return;
        // Only the drops the reading takes are checked, so lines beyond kCenterRelativeDrops can
        // stay incomplete.
        for (int d = 1; d <= std::min(kCenterRelativeDrops, drops); ++d) {
            const calibdata::PDDXElement* e = section->Elements().Find("DropData_" + std::to_string(d));
            if (!e || blank(e->Value())) return;
            // The location is passed as 0 when the file has a single location, the same convention
            // the reading uses.
            calibdata::RequireDropValues(e->Value(), sensors, file, d, locations > 1 ? t : 0);
        }
    }
}

// Every unit column of the grids gets this text.
std::string unitHeading(bool english) { return english ? "(mils)" : "(microns)"; }

}  // namespace

// The file name is empty because this runs on state that has already been read, and a refusal
// names no file.
void ClearRelativeTrialSlots(calibdata::CalibState& state) {
    const int k = comingTrial(state, "");
    const int n = std::min<int>(state.NumberOfDeflectionSensors, calibdata::CalibLimits::MaxSensors);
    for (int i = 0; i < n; ++i) state.SensorData(i).RelTrial(k).DropData.fill(0.0);
}

// 40 is the number of drops the analysis takes for each sensor, kCenterRelativeDrops.
std::string DropCountWarningText(const std::string& file, int points) {
    return "The number of drop data points of " + file + " should be 40, but is " + std::to_string(points) + ".";
}

// n is the one-based sensor number. The reading fills slot RelTrial(k) of that sensor and may set
// its serial and initial gain. dropCountWarning is shared by all sensors of one file.
void ReadSensorRelativeData(const calibdata::PDDXFile& pddx, std::int16_t n, calibdata::CalibState& state,
                            std::string& dropCountWarning, const std::string& file) {
    const int k = comingTrial(state, file);
    if (n < 1 || n > calibdata::CalibLimits::MaxSensors)
        throw RelativeDataError(file, "sensor " + std::to_string(n) + " is beyond the 12 sensors the records keep");
    // The unit first: a file whose deflections cannot be taken in the calibration's unit is
    // refused with that one message, before any warning about its drops.
    // The loads are not analysed, but they are the file's values all the same: their unit
    // (and plate) is read and each load is held to its bound, as every trial reading does.
    calibdata::DeflectionScale scale;
    // The loads are read only so that each load can be held to its bound further down.
    calibdata::LoadCellForces forces;
    try {
        // Both the deflection unit and the load unit are converted to the calibration's unit
        // system.
        scale = calibdata::ReadDeflectionScale(pddx, calibdata::UnitSystemOf(state.EnglishUnits));
        forces = calibdata::ReadLoadCellForces(pddx, calibdata::UnitSystemOf(state.EnglishUnits));
    } catch (const calibdata::PlateRadiusError& e) {
        // Told as the chosen file (of the type just converted) gives it.
        throw calibdata::UnusablePlateRadius(
            file, e,
            std::string(calibdata::PlateRadiusPlace(state.ConverterFileTypeCode,
                                                    e.kind() == calibdata::PlateRadiusError::Kind::TooLarge)));
    } catch (const calibdata::TrialUnitError& e) {
        // A unit fault is refused as this file's, with the unit reader's text.
        throw RelativeDataError(file, e.what());
    }
    // The bound is taken from the loads' own unit and plate.
    const calibdata::MeasurementBound loadBound = calibdata::LoadBound(forces);
    const calibdata::DataSetValues values = centerValues(pddx, file);
    calibdata::SensorRec& sensor = state.SensorData(n - 1);
    // A serial that is already known is kept; otherwise the n-th item of the file's serial list is
    // used.
    if (sensor.Serial.empty()) {
        std::string serials = values.value("Device Information", "SensorSerialNumbers");
        sensor.Serial = calibdata::GetListItem(n, serials);
    }
    // An initial gain of 0 means that none is known yet, so the file's center gain for this sensor
    // is taken.
    if (sensor.InitialGain == 0) {
        std::string gains = values.value("Device Calibration", "SensorCalibrationCenterGain");
        sensor.InitialGain = values.listNumber(
            "Device Calibration", "SensorCalibrationCenterGain", gains, n,
            "the gain of sensor " + std::to_string(n) + " in SensorCalibrationCenterGain");
    }
    // The count texts come from the first test location and the deflection data header.
    const int drops = values.count("", "", "NumberOfDrops", values.value("Test Location 1", "NumberOfDrops"));
    const int locations =
        values.count("", "", "NumberOfTestLocations", values.value("Deflection Data", "NumberOfTestLocations"));
    // This check comes before any slot arithmetic, so the drops × locations product below is never
    // zero or negative.
    if (drops <= 0 || locations <= 0) throw RelativeDataError(file, "it holds no drop data");
    // Gaps are found before the warning is set, so a file with a gap gets only the gap's message.
    requireDropValues(pddx, locations, drops, state.NumberOfDeflectionSensors, file);
    // Only the first message is kept for the whole file. For example, 8 drops at 5 locations give
    // 40 points and no warning, while 10 drops at 1 location warn that the count "is 10".
    if (drops * locations != kCenterRelativeDrops && dropCountWarning.empty())
        dropCountWarning = DropCountWarningText(file, drops * locations);
    // This check guards the division by the initial gain below.
    if (sensor.InitialGain == 0)
        throw RelativeDataError(file, "the initial gain of sensor " + std::to_string(n) + " is 0");

    // Values are rounded to 4 decimals in mils and 2 in microns.
    const int digits = state.EnglishUnits ? 4 : 2;
    const calibdata::MeasurementBound bound = calibdata::DeflectionBound(scale);
    bool readSomething = false;
    calibdata::RelTrialRec& trial = sensor.RelTrial(k);
    for (int t = 1; t <= locations; ++t) {
        const std::string section = "Test Location " + std::to_string(t);
        for (int d = 0; d < std::min(kCenterRelativeDrops, drops); ++d) {
            const std::string key = "DropData_" + std::to_string(d + 1);
            std::string line = values.value(section, key);
            // A drop the file counts but does not give is missing, not a drop of zeros.
            if (blank(line)) throw RelativeDataError(file, key + " of [" + section + "] is missing or empty");
            // Every sensor reads the same line, so the load is checked only once per line, while
            // sensor 1 reads.
            if (n == 1) {
                const std::string load = calibdata::GetListItem(1, line);
                const double p = values.number("", "", "the load in " + key + " of [" + section + "]",
                                               plat::ltrim(load), calibdata::DataSetValues::Empty::Zero);
                calibdata::RequireMeasurement(p, loadBound, load, forces.fileUnit(), file, d + 1, 1,
                                              locations > 1 ? t : 0);
            }
            // Item 1 of a line is the load, so sensor n's deflection is item n + 1.
            const std::string item = calibdata::GetListItem(static_cast<std::int16_t>(n + 1), line);
            double x = values.number("", "",
                                     "the deflection of sensor " + std::to_string(n) + " in " + key + " of [" +
                                         section + "]",
                                     plat::ltrim(item), calibdata::DataSetValues::Empty::Zero);
            calibdata::RequireMeasurement(x, bound, item, scale.fileUnit, file, d + 1, n + 1, locations > 1 ? t : 0);
            // readSomething is tested after the unit scaling but before the gain correction and
            // rounding.
            x = scale.apply(x);
            readSomething = readSomething || x != 0;
            // The deflection is corrected from the initial to the interim gain: 10.0 with an
            // interim gain of 1.02 and an initial gain of 1.00 becomes 10.2.
            x = x * sensor.InterimGain / sensor.InitialGain;
            x = plat::Round(x, digits);
            // Slots run location by location, with a stride of the file's drop count: with 8
            // drops, location 3 and drop index 2 go to slot 2·8+2 = 18.
            const long long slot = static_cast<long long>(t - 1) * drops + d;
            // Drops beyond the records are refused, not cut off.
            if (slot >= calibdata::CalibLimits::MaxRelativeDrops)
                throw RelativeDataError(file, "it holds more drops than the " +
                                                  std::to_string(calibdata::CalibLimits::MaxRelativeDrops) +
                                                  " a relative trial keeps");
            trial.DropData(slot) = x;
        }
    }
    // A sensor that read nothing has no means ratio, and so no gain.
    if (!readSomething) throw calibdata::NoReadings(file, n + 1, 0);
}

namespace {

// The arithmetic of a trial's analysis; an overflow or a value that is no number refuses
// the file rather than being stored or shown.
void analyseRelativeTrial(calibdata::CalibState& state, const std::string& file, int k);

}  // namespace

// Only an overflow is translated here; any other refusal from the analysis passes through
// unchanged.
void DoRelativeDataAnalysis(calibdata::CalibState& state, const std::string& file) {
    const int k = comingTrial(state, file);
    try {
        analyseRelativeTrial(state, file, k);
    } catch (const plat::OverflowError&) {
        throw RelativeDataError(file, "its deflections are too large to analyse (an overflow)");
    }
}

namespace {

// Every statistic of the trial a number, and every sensor a relative trial gain other than 0.
void requireAnalysedNumbers(const calibdata::CalibState& state, const std::string& file, int k) {
    // Values that are not numbers (NaN or infinity) come from overflowing sums and are refused
    // rather than being shown.
    const calibdata::RelTrialStatsRec& stats = state.RelTrialStats(k);
    const auto finite = [](double x) { return std::isfinite(x); };
    bool numbers = finite(stats.Avg) && finite(stats.StdDev) && finite(stats.ChiSq) && finite(stats.SSSet) &&
                   finite(stats.SSSensor) && finite(stats.SSTotal);
    for (int set = 0; set < kCenterRelativeSets; ++set)
        numbers = numbers && finite(stats.SetAvg(set)) && finite(stats.SetStdDev(set));
    if (!numbers) throw RelativeDataError(file, "its deflections are too large to analyse (the statistics are no numbers)");
    // A gain of 0 is refused as well, because the final gains average the trial gains.
    for (int i = 0; i < state.NumberOfDeflectionSensors; ++i) {
        const calibdata::RelTrialRec& t = state.SensorData(i).RelTrial(k);
        if (!finite(t.Average) || !finite(t.StdDev) || !finite(t.AdjFactor) || !finite(t.Gain) || t.Gain == 0)
            throw RelativeDataError(file, "sensor " + std::to_string(i + 1) +
                                              " gets no relative trial gain: its means ratio or its interim gain is 0 "
                                              "or no number");
    }
}

// The analysis reads slot k of every sensor's drop data, which the sensor reading filled in. The
// results are written into the same state.
void analyseRelativeTrial(calibdata::CalibState& state, const std::string& file, int k) {
    const int n = state.NumberOfDeflectionSensors;
    if (n < 2 || n > calibdata::CalibLimits::MaxSensors)
        throw RelativeDataError(file, "it gives " + std::to_string(n) +
                                          " deflection sensors; the analysis needs 2 to 12");
    // The drop count is used as a double so that the averages are not integer divisions.
    const double drops = kCenterRelativeDrops;
    double sum = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        calibdata::RelTrialRec& t = state.SensorData(i).RelTrial(k);
        double s = 0, q = 0;
        for (int j = 0; j < kCenterRelativeDrops; ++j) {
            s += t.DropData(j);
            q += t.DropData(j) * t.DropData(j);
        }
        t.Average = s / drops;
        // Each sensor's standard deviation is taken from the sensor's own sums over its drops.
        t.StdDev = calibdata::StdDevFromSums(s, q, kCenterRelativeDrops);
        sum += s;
        squares += q;
    }
    calibdata::RelTrialStatsRec& stats = state.RelTrialStats(k);
    // The grand mean is taken over all n × drops values.
    const double mean = sum / (drops * n);
    stats.Avg = mean;
    stats.StdDev = calibdata::StdDevFromSums(sum, squares, kCenterRelativeDrops * n);
    // This reduces to mean² × drops / n; for example, a mean of 2 with 40 drops and 4 sensors
    // gives 4 × 40 / 4 = 40.
    stats.ChiSq = mean * mean * (drops * n) / (double(n) * n);
    for (int i = 0; i < n; ++i) {
        calibdata::SensorRec& sensor = state.SensorData(i);
        calibdata::RelTrialRec& t = sensor.RelTrial(k);
        // This check comes before the division below, so a zero mean is refused here and never
        // produces an infinity.
        if (t.Average == 0) throw RelativeDataError(file, "the mean deflection of sensor " + std::to_string(i + 1) + " is 0");
        // The means ratio is the grand mean over the sensor's mean, and it scales the interim
        // gain. For example, a mean of 10 against a sensor mean of 8 gives 1.25, and with an
        // interim gain of 1.00 the trial gain is 1.25.
        t.AdjFactor = mean / t.Average;
        t.Gain = sensor.InterimGain * t.AdjFactor;
    }
    double ssSet = 0;
    // Each set is a block of kRelativeDropsPerSet consecutive drop slots, pooled over all sensors.
    for (int set = 0; set < kCenterRelativeSets; ++set) {
        double s = 0, q = 0;
        for (int i = 0; i < n; ++i)
            for (int j = set * kRelativeDropsPerSet; j < (set + 1) * kRelativeDropsPerSet; ++j) {
                const double x = state.SensorData(i).RelTrial(k).DropData(j);
                s += x;
                q += x * x;
            }
        stats.SetAvg(set) = s / (kRelativeDropsPerSet * n);
        stats.SetStdDev(set) = calibdata::StdDevFromSums(s, q, kRelativeDropsPerSet * n);
        // Each set's squared deviation is weighted by the n × kRelativeDropsPerSet values in the
        // set.
        ssSet += (stats.SetAvg(set) - mean) * (stats.SetAvg(set) - mean) * n * kRelativeDropsPerSet;
    }
    double ssTotal = 0, ssSensor = 0;
    for (int i = 0; i < n; ++i) {
        const calibdata::RelTrialRec& t = state.SensorData(i).RelTrial(k);
        for (int j = 0; j < kCenterRelativeDrops; ++j) ssTotal += (t.DropData(j) - mean) * (t.DropData(j) - mean);
        // Each sensor's squared deviation is weighted by its drop count, in the same way as the
        // sets.
        ssSensor += drops * (t.Average - mean) * (t.Average - mean);
    }
    stats.SSTotal = ssTotal;
    stats.SSSensor = ssSensor;
    stats.SSSet = ssSet;
    // The values are checked before the table is computed, so that a non-number gets its own
    // message.
    requireAnalysedNumbers(state, file, k);
    // The table must be computable before the trial counts as read.
    (void)CenterAnovaFor(stats, n, file);
}

}  // namespace

// Both P values take the total degrees of freedom 40N - 1 as their second degrees of
// freedom, not the error degrees of freedom 39N - 7. Nothing depends on P (no message,
// colour or step); the shown percentage differs by at most about 0.03 points for 6 to 12
// sensors, and the reports stay comparable with those the center already holds.
int CenterPValueDegreesOfFreedom(int sensors) { return kCenterRelativeDrops * sensors - 1; }

// The error sum of squares and degrees of freedom are what is left after the set and sensor terms
// are taken from the totals. With 6 sensors, dfTotal is 239 and dfSensor is 5; with the set
// degrees of freedom at 7, as the page shows, dfError is 227, that is 39·6 − 7.
CenterAnova CenterAnovaFor(const calibdata::RelTrialStatsRec& stats, int sensors, const std::string& file) {
    if (sensors < 2 || sensors > calibdata::CalibLimits::MaxSensors)
        throw RelativeDataError(file, "it gives " + std::to_string(sensors) +
                                          " deflection sensors; the analysis needs 2 to 12");
    CenterAnova a;
    a.ssSet = stats.SSSet;
    a.ssSensor = stats.SSSensor;
    a.ssTotal = stats.SSTotal;
    a.ssError = a.ssTotal - a.ssSet - a.ssSensor;
    a.dfSet = kCenterRelativeSets - 1;
    a.dfSensor = sensors - 1;
    a.dfTotal = kCenterRelativeDrops * sensors - 1;
    a.dfError = a.dfTotal - a.dfSet - a.dfSensor;
    a.msSet = a.ssSet / a.dfSet;
    a.msSensor = a.ssSensor / a.dfSensor;
    a.msError = a.ssError / a.dfError;
    a.msTotal = a.ssTotal / a.dfTotal;
    // An error sum of squares within the rounding of the total is no scatter at all.
    if (!(a.msError > 0) || a.ssError <= 1e-12 * a.ssTotal)
        throw RelativeDataError(file, "the error mean square is 0: the deflections leave no scatter to test against");
    a.fSet = a.msSet / a.msError;
    a.fSensor = a.msSensor / a.msError;
    // The count is narrowed to int16 for FProbability; 40 × 12 − 1 = 479 fits.
    const auto df2 = static_cast<std::int16_t>(CenterPValueDegreesOfFreedom(sensors));
    // Any failure of the F distribution is refused as this file's.
    try {
        a.pSet = calibdata::FProbability(static_cast<std::int16_t>(a.dfSet), df2, a.fSet);
        a.pSensor = calibdata::FProbability(static_cast<std::int16_t>(a.dfSensor), df2, a.fSensor);
    } catch (const std::exception& e) {
        throw RelativeDataError(file, std::string("the F probability cannot be computed: ") + e.what());
    }
    // The standard error is in the calibration's unit; StdErrorMicrons converts it for the limit.
    a.stdError = std::sqrt(a.msError);
    return a;
}

// The path itself names the file in messages.
std::string ReadCenterRelativeTrial(const std::string& path, calibdata::CalibState& state) {
    return ReadCenterRelativeTrial(path, state, path);
}

// named is only the name used in messages; path is the file that is read. Because all the work is
// done on scratch, a refusal at any step leaves state unchanged.
std::string ReadCenterRelativeTrial(const std::string& path, calibdata::CalibState& state, const std::string& named) {
    // The path is matched without regard to letter case.
    const std::filesystem::path found = plat::resolvePathNoCase(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(found, ec))
        throw RelativeDataError(named, "the file is missing (it holds no section [Test Location 1])");
    // A full copy of the state, so that reading and analysis can write freely.
    auto scratch = std::make_unique<calibdata::CalibState>(state);
    const int k = comingTrial(*scratch, named);
    calibdata::PDDXFile pddx;
    ReadPDDXFile(found.string(), pddx, false, *scratch);
    // Clearing comes after the header read, so the slots cleared are those of the sensor count as
    // it now stands.
    ClearRelativeTrialSlots(*scratch);
    std::string dropCountWarning;
    for (std::int16_t n = 1; n <= scratch->NumberOfDeflectionSensors; ++n)
        ReadSensorRelativeData(pddx, n, *scratch, dropCountWarning, named);
    DoRelativeDataAnalysis(*scratch, named);

    // Everything succeeded: the trial is taken over.
    state.NumberOfDeflectionSensors = scratch->NumberOfDeflectionSensors;
    state.NumberCalibrations = scratch->NumberCalibrations;
    // All MaxSensors records are copied, including those beyond the sensor count; slot k of those
    // was left as it was in the copy.
    for (int i = 0; i < calibdata::CalibLimits::MaxSensors; ++i) {
        calibdata::SensorRec& to = state.SensorData(i);
        const calibdata::SensorRec& from = scratch->SensorData(i);
        to.Serial = from.Serial;
        to.InitialGain = from.InitialGain;
        to.RelTrial(k) = from.RelTrial(k);
    }
    state.RelTrialStats(k) = scratch->RelTrialStats(k);
    return dropCountWarning;
}

double StdErrorMicrons(double stdError, bool englishUnits) {
    return englishUnits ? stdError * kMicronsPerMil : stdError;
}

// The limit is kept in microns, so both unit systems are compared against one value.
bool StdErrorPasses(double stdErrorMicrons) { return stdErrorMicrons <= kRelativeStdErrorLimitMicrons; }

// Commas are dropped first, so a grouped text such as "1,234.5" reads as 1234.5. A blank or
// non-numeric text throws std::invalid_argument.
double StdErrorFromText(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    if (blank(plain) || !plat::IsNumeric(plain)) throw std::invalid_argument("not a number: \"" + text + "\"");
    return plat::CDbl(plain);
}

// The first text is in the calibration's unit and the second in the other unit: mils with three
// decimals, microns with one decimal and grouping.
std::array<std::string, 2> StdErrorTexts(double stdError, bool englishUnits) {
    if (englishUnits) return {plat::Format(stdError, "#0.000"), plat::Format(stdError * kMicronsPerMil, "#,##0.0")};
    return {plat::Format(stdError, "#,##0.0"), plat::Format(stdError / kMicronsPerMil, "#0.000")};
}

// The calibration's unit comes first, in the same order as StdErrorTexts.
std::array<std::string, 2> UnitLabelTexts(bool englishUnits) {
    return {unitHeading(englishUnits), unitHeading(!englishUnits)};
}

// There are two heading rows of nine columns, matching each sensor row that CenterAnalysisViewFor
// appends.
std::vector<std::vector<std::string>> SensorGridHeadings(bool englishUnits) {
    const std::string unit = unitHeading(englishUnits);
    return {{"Sensor     ", "Serial   ", "   Stand   ", " Average Def. ", " Std.Dev. ", "  Initial   ", "   Interim  ",
             "  Means  ", " Rel. Trial "},
            {"No.", "Number", "Position", unit, unit, "  Gain  ", "  Gain  ", " Ratio ", "  Gain  "}};
}

std::vector<std::vector<std::string>> SetGridHeadings(bool englishUnits) {
    const std::string unit = unitHeading(englishUnits);
    return {{" Set ", "  Average   ", " Std.Dev. "}, {"", unit, unit}};
}

// The view shows slot RelTrials, the coming trial, so it must run after analysis and before that
// trial is counted. Without a file name, a refusal names no file.
CenterAnalysisView CenterAnalysisViewFor(const calibdata::CalibState& state) {
    const int k = comingTrial(state, "");
    const int n = state.NumberOfDeflectionSensors;
    const calibdata::RelTrialStatsRec& stats = state.RelTrialStats(k);
    const CenterAnova a = CenterAnovaFor(stats, n);
    const std::string deflection = GetFormatString(0, state);
    // KUAB sensors are numbered from 0 and all others from 1.
    const bool kuab = state.Manufacturer == calibdata::ManufacturerCode::KUAB;

    CenterAnalysisView v;
    v.sensors = SensorGridHeadings(state.EnglishUnits);
    for (int i = 0; i < n; ++i) {
        const calibdata::SensorRec& s = state.SensorData(i);
        const calibdata::RelTrialRec& t = s.RelTrial(k);
        v.sensors.push_back({std::to_string(kuab ? i : i + 1), s.Serial, std::to_string(t.Position),
                             plat::Format(t.Average, deflection), plat::Format(t.StdDev, deflection),
                             plat::Format(s.InitialGain, "0.0000"), plat::Format(s.InterimGain, "0.0000"),
                             plat::Format(t.AdjFactor, "0.0000"), plat::Format(t.Gain, "0.0000")});
    }
    v.sets = SetGridHeadings(state.EnglishUnits);
    // The set rows are followed by an "All" row with the trial's overall average and standard
    // deviation.
    for (int set = 0; set < kCenterRelativeSets; ++set)
        v.sets.push_back({std::to_string(set + 1), plat::Format(stats.SetAvg(set), deflection),
                          plat::Format(stats.SetStdDev(set), deflection)});
    v.sets.push_back({"All", plat::Format(stats.Avg, deflection), plat::Format(stats.StdDev, deflection)});

    const std::string ss = "#0.0000";
    // The set degrees of freedom are shown as the fixed text "7" rather than a.dfSet.
    v.anova = {
        {"             ", " Sum of Squares ", " Degree of Freedom   ", "    MSE    ", "      F    ", "    P       "},
        {"Set", plat::Format(a.ssSet, ss), "7", plat::Format(a.msSet, ss), plat::Format(a.fSet, "#0.00"),
         plat::Format(a.pSet, "Percent")},
        {"Sensor", plat::Format(a.ssSensor, ss), std::to_string(a.dfSensor), plat::Format(a.msSensor, ss),
         plat::Format(a.fSensor, "#0.00"), plat::Format(a.pSensor, "Percent")},
        {"Error", plat::Format(a.ssError, ss), std::to_string(a.dfError), plat::Format(a.msError, ss), "", ""},
        {"Total", plat::Format(a.ssTotal, ss), std::to_string(a.dfTotal), plat::Format(a.msTotal, ss), "", ""},
        {"", "", "", "", "", ""},
        {"", "", "Std Error", plat::Format(a.stdError, deflection), state.EnglishUnits ? "mils" : "microns", ""},
    };
    v.standardError = StdErrorTexts(a.stdError, state.EnglishUnits);
    // The colour follows the same micron limit as StdErrorPasses.
    v.standardErrorColour = StdErrorPasses(StdErrorMicrons(a.stdError, state.EnglishUnits))
                                ? calibdata::pages::ColourGreen
                                : calibdata::pages::ColourLightOrange;
    return v;
}

// Each final gain is the plain average of the counted trials' gains: 1.02 and 1.04 give 1.03. With
// no trials it is 0. Both counts are clamped to the records, so values out of range read no record
// beyond them.
void SetFinalGainsFromRelativeTrials(calibdata::CalibState& s) {
    const int trials = std::clamp<int>(s.RelTrials, 0, calibdata::CalibLimits::MaxTrials);
    const int n = std::clamp<int>(s.NumberOfDeflectionSensors, 0, calibdata::CalibLimits::MaxSensors);
    for (int i = 0; i < n; ++i) {
        calibdata::SensorRec& sensor = s.SensorData(i);
        double sum = 0;
        for (int k = 0; k < trials; ++k) sum += sensor.RelTrial(k).Gain;
        sensor.FinalGain = trials > 0 ? sum / trials : 0.0;
    }
}

}  // namespace relative
