#pragma once
// One relative trial at the calibration center: all deflection sensors in one stand, 40
// drops at the highest drop height of the reference calibration, read from the FWD's
// converted file and analysed as 8 sets of 5 drops by a two-way analysis of variance of sets
// and sensors. The trial is the one after the RelTrials trials accepted so far and is kept
// at index RelTrials of the records.
//
// Reading and analysing go into a copy of the records first: a file that cannot be used
// (see RelativeDataError) leaves the records exactly as they were, so that no deflection of
// a half-read file and no earlier file's result is ever taken for this trial.
#include "calibdata/PageServices.h"
#include "calibdata/Units.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace calibdata {
class PDDXFile;
struct CalibState;
struct RelTrialStatsRec;
}

namespace relative {

// Drops, sets and drops per set of a center relative trial.
inline constexpr int kCenterRelativeDrops = 40;
inline constexpr int kCenterRelativeSets = 8;
inline constexpr int kRelativeDropsPerSet = 5;
// The standard error of a trial passes up to this many microns.
inline constexpr double kRelativeStdErrorLimitMicrons = 3.0;
using calibdata::units::kMicronsPerMil;

// A relative drop data file that cannot be used; what() names the file and what was wrong.
class RelativeDataError : public std::runtime_error {
public:
    RelativeDataError(const std::string& file, const std::string& problem);
};

// Reads sensor n (from 1) of the coming trial from the data set `pddx` of the file `file`:
// its serial and initial gain when the record has none, and its deflections of every test
// location, taken in the file's DeflectionUnits and turned into the calibration's unit,
// rescaled from the gain the FWD used to the interim gain and rounded (4 decimals in mils, 2
// in microns, halves to even). A drop count other than 40 sets dropCountWarning
// (DropCountWarningText) unless it holds a warning already; nothing is shown. At most 40
// drops of a location are read. Throws
// RelativeDataError for a file without its DeflectionUnits or LoadUnits (and, for a stress,
// the plate's radius or its unit), or with a unit the program does not know (before the drop count
// warning), a fifth trial, a missing test location or drop line, an initial
// gain of 0, an item that is not a number, or more values than the trial's 50 slots, and
// calibdata::DropLineError for a drop line without its load or a sensor's deflection, or with
// more items than the load and the sensors' deflections, for a deflection that is no
// measurement once in the calibration's unit (calibdata::UnmeasuredDropValue: not finite or
// beyond DeflectionBound, in the file's unit), for a sensor whose every deflection is 0 (calibdata::NoReadings)
// and for a stress on a plate whose radius gives no load (calibdata::UnusablePlateRadius, named
// where the chosen file's type gives it);
// what
// was stored before stays stored (callers read into a copy: ReadCenterRelativeTrial).
void ReadSensorRelativeData(const calibdata::PDDXFile& pddx, std::int16_t n, calibdata::CalibState& state,
                            std::string& dropCountWarning, const std::string& file);
// "The number of drop data points of <file> should be 40, but is <points>."
std::string DropCountWarningText(const std::string& file, int points);

// Every statistic of the coming trial from slots 0..39 of its sensors: the sensors' means,
// standard deviations, means ratios and relative trial gains, the grand mean, ChiSq, the
// sets' means and standard deviations and the sums of squares. Throws RelativeDataError
// for fewer than 2 sensors, a sensor mean of 0, an error mean square of 0, a statistic that
// overflows or is no number, and a relative trial gain that would be 0 or no number.
void DoRelativeDataAnalysis(calibdata::CalibState& state, const std::string& file);

// Clears every deflection slot of the coming trial of sensors 1..N.
void ClearRelativeTrialSlots(calibdata::CalibState& state);

// Reads the converted file at `path` (found without regard to case) and analyses it as the
// coming trial, all or nothing: the reading, clearing and analysis run on a copy of the
// state, and only when all succeeded are the sensor count, the serials, initial gains, the
// trial's records and statistics taken over. Throws RelativeDataError, DropLineError
// (or the reader's error) otherwise, leaving the state as it was. Returns the drop count
// warning of a trial taken with other than 40 drops ("" otherwise), for the caller to show.
std::string ReadCenterRelativeTrial(const std::string& path, calibdata::CalibState& state);
// The same, its messages naming the file `named` (the file the operator chose, of which
// `path` is the converted form).
std::string ReadCenterRelativeTrial(const std::string& path, calibdata::CalibState& state, const std::string& named);

// The analysis-of-variance table of a center trial of `sensors` sensors.
struct CenterAnova {
    double ssSet = 0, ssSensor = 0, ssError = 0, ssTotal = 0;
    int dfSet = 7, dfSensor = 0, dfError = 0, dfTotal = 0;
    double msSet = 0, msSensor = 0, msError = 0, msTotal = 0;
    double fSet = 0, fSensor = 0;
    double pSet = 0, pSensor = 0;
    double stdError = 0;  // square root of the error mean square, in the deflection unit
};
// The second degrees of freedom of both P values.
int CenterPValueDegreesOfFreedom(int sensors);
// Throws RelativeDataError (naming `file`) for fewer than 2 sensors or an error mean square
// that is not above 0.
CenterAnova CenterAnovaFor(const calibdata::RelTrialStatsRec& stats, int sensors, const std::string& file = "");

// The standard error in microns, and whether it passes (at most 3 microns).
double StdErrorMicrons(double stdError, bool englishUnits);
bool StdErrorPasses(double stdErrorMicrons);
// The standard error box's text read back as a number (its thousands separators allowed).
// Throws std::invalid_argument when the text is not a number.
double StdErrorFromText(const std::string& text);
// The standard error in the page's unit and in the other one, as the boxes show them.
std::array<std::string, 2> StdErrorTexts(double stdError, bool englishUnits);
// "(mils)" / "(microns)": the page's unit first.
std::array<std::string, 2> UnitLabelTexts(bool englishUnits);

// What the trial page's grids and standard error boxes show after a trial was analysed.
struct CenterAnalysisView {
    std::vector<std::vector<std::string>> sensors;  // grdSensors: 2 heading rows, one row per sensor
    std::vector<std::vector<std::string>> sets;     // grdSets: 2 heading rows, sets 1..8, "All"
    std::vector<std::vector<std::string>> anova;    // grdANOVA: 7 rows x 6 columns
    std::array<std::string, 2> standardError;      // txtStandardError_0, _1
    calibdata::pages::Colour standardErrorColour = 0;          // both boxes and grdANOVA(6, 3)
};
// The grid texts of the coming trial (headings included). Throws RelativeDataError as
// CenterAnovaFor does.
CenterAnalysisView CenterAnalysisViewFor(const calibdata::CalibState& state);
// The heading rows of grdSensors and grdSets.
std::vector<std::vector<std::string>> SensorGridHeadings(bool englishUnits);
std::vector<std::vector<std::string>> SetGridHeadings(bool englishUnits);

// Every sensor's FinalGain as the mean of the gains of its relative trials held (RelTrials),
// 0 when there is none: what counting an accepted trial and deleting trials both use.
void SetFinalGainsFromRelativeTrials(calibdata::CalibState& state);

}  // namespace relative
