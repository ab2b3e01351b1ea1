#pragma once
// A field relative trial (monthly, or after a sensor was replaced): all N deflection
// sensors in one stand, N sets of 5 recorded drops, the sensors rotated one stand position
// between sets, so that sensors, positions and sets form a Latin square with 5 drops in
// each cell. This file reads the trial's converted PDDX data set, arranges each test
// location as that square and analyses it (analysis of variance of position, set and
// sensor; means, standard deviations and coefficients of variation; means ratios and
// relative gains; the Cochran test for a sensor whose scatter is out of line).
//
// Everything here is free of widgets: a data set goes in, an analysis comes out, and the
// results page, the trial sequence and the reports read it. Arrays keep the numbering of
// the sensors, positions and sets from 1; element 0 is not used.
#include "calibdata/TrialUnits.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace calibdata {
class PDDXFile;
struct CalibState;
}

namespace relative {

inline constexpr int kFieldDropsPerCell = 5;
// The trial's gains and flags compare with these limits.
inline constexpr double kFieldToleranceLimit = 0.003;  // |1 - means ratio|
inline constexpr double kFieldRangeLimit = 0.02;       // |1 - relative gain|
inline constexpr double kFieldTrialDifferenceLimit = 0.003;

// A trial file that cannot be analysed; what() names the file and what was wrong (the
// section and key for a missing or unreadable value).
class FieldDataError : public std::runtime_error {
public:
    FieldDataError(const std::string& file, const std::string& problem);
};

// What the whole file says about the FWD: the sensor count (empty counts as 0), each
// sensor's serial (verbatim) and gain (empty as 0), the number of test locations.
struct FieldTrialHeader {
    std::int16_t NumberOfDeflectionSensors = 0;
    std::vector<std::string> SensorSerial;  // 1..N
    std::vector<double> SensorGain;         // 1..N
    std::int16_t TestLocationCount = 0;
};
// Throws FieldDataError for a missing section or key, or a value that is not a number.
// A count of more than 12 sensors reads only the count (the location check refuses it).
FieldTrialHeader ReadFieldTrialHeader(const calibdata::PDDXFile& pddx, const std::string& file);

// The critical values of a trial of n sensors. The critical F of position, set and sensor
// is one value; for 7 to 12 sensors it is the upper 5 % point of F with n - 1 and
// 5n^2 - 3n + 2 degrees of freedom; 6 sensors keep 2.5 on purpose (the reports print it).
//
// Cochran's C at the 5 % level, for n variances of 5n - 1 degrees of freedom each: the
// standard table of critical values of Cochran's C, interpolated linearly in the degrees of
// freedom between the table's columns 16, 36 and 144 (which gives the table's own 0.2326
// for 7 and 0.1792 for 9 sensors). The table has no row for 11 variances: that value comes
// from the formula the table is made from, C = 1 / (1 + (k - 1) / F), F the upper 0.05 / k
// point of F with v and (k - 1) v degrees of freedom. Any other count takes 9's values.
struct FieldCriticalValues {
    double F = 0;
    double C = 0;
};
FieldCriticalValues CriticalValuesFor(int sensors);

// positions(i), i = 1..n: the stand position of sensor i in set `set` (set 1 the
// identity; in set s, sensor s stands in position 1). positions has n + 1 elements.
void PositionTable(int set, int n, std::vector<int>& positions);

// The drops of one test location: DropLoad(d) and DropDeflection(j, d), j and d from 1.
struct FieldLocationDrops {
    std::int16_t NumberOfDrops = 0;
    std::string LoadUnit;  // of DropLoad: "lbf", "kN", "psi" or "kPa"
    std::vector<double> DropLoad;                      // 1..drops
    std::vector<std::vector<double>> DropDeflection;   // [j][d], 1..N, 1..drops
};

// Why a test location is not analysed.
enum class FieldLocationRefusal {
    None,
    NoSensors,        // message 250
    WrongDropCount,   // message 251
    SensorCount,      // 1 sensor, or more than 12: FieldSensorCountText
};
// The check of a location before its drops are read (N the file's sensor count).
FieldLocationRefusal CheckFieldLocation(int sensors, int drops);
// The message for a count of sensors the analysis cannot use.
std::string FieldSensorCountText(const std::string& file, int sensors);

// "NumberOfDrops" of test location `location`; throws FieldDataError when it is missing or
// not a whole number.
std::int16_t ReadFieldDropCount(const calibdata::PDDXFile& pddx, int location, const std::string& file);
// Reads the load and deflections of every drop of the location: items without their
// blanks, taken in the units the file declares (DeflectionUnits, LoadUnits) and turned into
// the calibration's `units` (calibdata/TrialUnits.h; a file in those units reads as written).
// Throws FieldDataError for a file without those units or with one the program does not know,
// a missing section or drop line or an item that is not a
// number, and calibdata::DropLineError for a load or deflection that is empty or missing
// (a real 0 is a value) or a line with more items than the load and N deflections, for a
// value that is no measurement as the file gives it (calibdata::UnmeasuredDropValue: not
// finite, or beyond DeflectionBound or FieldLoadBound in the file's units, as the file's load
// is a force or a stress), and for a sensor that reads 0 in every drop (calibdata::NoReadings);
// locationCount, the file's test locations, says whether the message
// names the location.
FieldLocationDrops ReadFieldLocationDrops(const calibdata::PDDXFile& pddx, int location, int sensors, int drops,
                                          const std::string& file, calibdata::UnitSystem units,
                                          int locationCount = 1);

// The whole trial file before any of its locations is read or stored, location by location
// in the file's order, for each location that passes CheckFieldLocation: throws
// calibdata::DropLineError for its first drop whose load or deflection is empty or missing,
// or whose line holds an item too many; then whatever its reading in the calibration's
// `units` throws (ReadFieldLocationDrops: a missing line, an item that is no number, a value
// that is no measurement, a sensor that reads 0 in every drop), so that such a file is
// refused as a whole with one message and nothing of it is kept. A location that fails
// CheckFieldLocation is left to its reading (messages 250, 251).
void RequireFieldTrialDropValues(const calibdata::PDDXFile& pddx, const FieldTrialHeader& header,
                                 const std::string& file, calibdata::UnitSystem units);

// The whole trial file before any of its locations is read or stored, as the results page
// takes it: its header (ReadFieldTrialHeader), then its drop lines
// (RequireFieldTrialDropValues). A file that gives no test location ("NumberOfTestLocations"
// empty, 0 or below) has no drop to analyse and is refused with FieldDataError: an F25 file
// of header records only converts to one, and so does an empty file, or one that is not PDDX
// text at all (binary, UTF-16), read into the program's template. A file with test locations
// that does not give its DeflectionUnits and LoadUnits, or gives a unit the program does not
// know, is refused with FieldDataError before its drop lines are looked at.
FieldTrialHeader ReadFieldTrialFile(const calibdata::PDDXFile& pddx, const std::string& file,
                                    calibdata::UnitSystem units);

// The analysis of one test location.
struct FieldAnalysis {
    int N = 0;
    int NumberOfSets = 0;
    int DropsPerCell = kFieldDropsPerCell;
    double GrandTotal = 0, GrandMean = 0, OverallStdDev = 0, OverallCOV = 0;
    std::vector<double> SensorTotal, SensorMean, SensorStdDev, SensorCOV;  // 1..N
    std::vector<double> PositionMean, PositionStdDev, PositionCOV;         // 1..N
    std::vector<double> SetMean, SetLoadMean;                              // 1..N
    std::vector<std::vector<double>> SensorSetMean;                        // [j][s]
    double LoadMean = 0, LoadStdDev = 0, LoadCOV = 0;
    double SSPosition = 0, SSSet = 0, SSSensor = 0, SSError = 0, SSTotal = 0;
    int DFPosition = 0, DFSet = 0, DFSensor = 0, DFError = 0, DFTotal = 0;
    double MSPosition = 0, MSSet = 0, MSSensor = 0, MSError = 0;
    // The F ratios; without an error mean square above 0 there are none (FValid false).
    bool FValid = false;
    double FPosition = 0, FSet = 0, FSensor = 0;
    std::vector<double> MeansRatio, RelativeGain;  // 1..N, of this location
    // Cochran test.
    double CochranStatistic = 0;
    int CochranSensor = 0;
    bool CochranFailed = false;
};

// LatinSquareData(j, p, s, k) as one table: [j][p][s][k], 1-based, size N + 1 each and
// DropsPerCell + 1 in k.
using LatinSquare = std::vector<std::vector<std::vector<std::vector<double>>>>;
LatinSquare ArrangeLatinSquare(const FieldLocationDrops& drops, int sensors);

// ComputeLatinSquareAnova: everything but the Cochran test. gains: SensorGain 1..N.
// Throws FieldDataError (naming `file`) when a sensor mean or the grand mean is 0, when a
// statistic overflows or is no number, and when a sensor's relative gain would be 0 or no
// number (a gain of 0 or none in the file): no such analysis is stored or shown.
FieldAnalysis ComputeLatinSquareAnova(const LatinSquare& data, const std::vector<double>& dropLoad,
                                      const std::vector<double>& gains, int sensors, const std::string& file = "");

// Exchanges two cells of the Cochran work table.
template <class T>
void SWAP(T& a, T& b) {
    T t = a;
    a = b;
    b = t;
}
// CochranTest: ranks every sensor by variance (largest first, sensor order kept among
// equal ones) and sets CochranStatistic, CochranSensor and CochranFailed (C above the
// critical value). A zero sum of variances does not fail.
void CochranTest(FieldAnalysis& analysis, double criticalC);

// Writes the analysis into the records of relative trial RelTrials: AdjFactor and Gain of
// every sensor, and FinalGain (mean of the trial gains so far) from the second trial on.
// Throws std::out_of_range when RelTrials is not 0 to 3.
void StoreFieldTrialResults(calibdata::CalibState& state, const FieldAnalysis& analysis);
// Stores the location's deflections into RelTrial(RelTrials).DropData and the header's
// serials and gains into the sensor records.
void StoreFieldTrialDrops(calibdata::CalibState& state, const FieldTrialHeader& header,
                          const FieldLocationDrops& drops);

// The check of the replaced sensor s: its means ratio against the mean of the other
// sensors, its relative gain, and the texts the page, the message and the report show.
struct ReplaceCheck {
    double MeansRatio = 0, RelativeGain = 0;
    bool within = true;
    std::string ReplaceCheckText, ReplaceGainText, message;  // message: argument of 172
};
// nullopt when s is outside 1..N or a mean is 0.
std::optional<ReplaceCheck> ReplaceSensorCheckFor(const FieldAnalysis& a, int s, const std::string& serial,
                                                  double sensorGain);

}  // namespace relative
