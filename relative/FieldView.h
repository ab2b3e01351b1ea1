#pragma once
// What the field relative pages show, computed without widgets: the set-up page's maker
// table, drop instructions and rotation grid; the results page's header lines, Means and
// Gains grid with its flags, colours and counters, the ANOVA grid, the standard error, the
// advice lines, the conclusions and the Cochran note. Texts are Windows-1252 bytes ("\x95"
// is the bullet), lines separated by CR LF.
#include "calibdata/PageServices.h"
#include "relative/FieldAnalysis.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calibdata { struct CalibState; }

namespace relative {

// ---- Set-up page -----------------------------------------------------------------

// What choosing maker `index` (0 Dynatest, 1 Carl Bro, 2 JILS, 3 KUAB) sets.
struct FieldMaker {
    std::optional<std::int32_t> typeCode;  // nullopt: the code is left as it was (JILS)
    std::vector<std::string> sensorTypes;
    bool selectGeophone = true;  // "Geophone" chosen at once, the count list shown
    std::string filter;
};
std::optional<FieldMaker> FieldMakerFor(int index);
// The sensor counts the list offers: "6" to "10".
std::vector<std::string> FieldSensorCounts();

// The six instruction lines joined by CR LF, for n sensors.
std::string FieldDropInstructions(int n, bool englishUnits);

// The rotation grid: n + 1 rows and columns of texts; green(i, j) for the first sensor's cells.
struct RotationGrid {
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<bool>> green;
};
RotationGrid BuildRotationGrid(int n, bool kuab);

// "Monthly Relative Calibration - Trial n" / "Replace a Sensor - Trial n" and the trial colour.
std::string FieldSetupProcedureName(bool replace, int trial);
calibdata::pages::Colour FieldTrialColour(int relTrials);

// The folder (with its last "/"), base name and extension (up to three characters) of a
// chosen file, cut at the last "/" and the first "." after it.
struct FieldDataName {
    std::string folder, baseName, extension;
};
FieldDataName SplitFieldDataName(const std::string& path);

// ---- Results page ------------------------------------------------------------------

struct FieldCell {
    std::string text;
    std::optional<calibdata::pages::Colour> colour;  // nullopt: the grid's own
};
using FieldGrid = std::vector<std::vector<FieldCell>>;

// The advice routines' inputs (R the trials counted before the one on screen).
struct AdviceInput {
    int R = 0;
    double seMicrons = 0;
    bool plotViewed = false;
    int toleranceFlags = 0, rangeFlags = 0, trialDifferences = 0, gainChanges = 0;
    std::string replacedSerial;
    double replacedGain1 = 0, replacedGain2 = 0;  // RelTrial(0).Gain, RelTrial(1).Gain
    double replacementStdDev = 0;
};
std::vector<std::string> MonthlyTrialAdvice(const AdviceInput& in);
std::vector<std::string> ReplaceTrialAdvice(const AdviceInput& in);
// A line break, then every line followed by a line break.
std::string AdviceOutput(const std::vector<std::string>& lines);

// The conclusions of the analysis of variance. The F ratios count only when valid.
std::string AnovaConclusions(int toleranceFlags, const FieldAnalysis& a, double criticalF);
// The note when the Cochran test failed.
std::string CochranNote(int sensor, bool standardErrorGreen);

// A date of the data file ("EndDate") as "dd-mmm-yyyy": dd-mmm-yyyy, mm-dd-yyyy, m/d/yyyy and
// yyyy-mm-dd are read; a text that is no date is returned as it stands.
std::string FieldDateText(const std::string& text);

// Everything the fill reads.
struct FieldResultsInput {
    int procedure = 0;  // 6 or 7
    int R = 0;          // RelTrials before the trial on screen is counted
    bool englishUnits = true;
    bool plotViewed = false;
    int location = 1, locationCount = 1;
    int replacedSensor = 0;
    const FieldAnalysis* analysis = nullptr;
    double criticalF = 0;
    std::vector<std::string> serial;  // SensorSerial 1..N
    std::vector<double> gain;         // SensorGain 1..N
    std::string endDate, fwdSerial, operatorName, dataFileName;  // as in the data file / FieldDataBaseName.ext
};

struct FieldResultsView {
    std::string procedureName;
    std::string title1, title2, title3;
    std::vector<std::string> meansHeadings;  // row 0, one text per column
    FieldGrid means;                         // rows from 1 (the second heading row) on
    int ToleranceFlagCount = 0, RangeFlagCount = 0, TrialDifferenceCount = 0, GainChangeCount = 0;
    std::optional<double> replacedFinalGain;    // sensor s's FinalGain (replace, R >= 1)
    std::optional<double> replacementStdDev;    // ReplacementGainStdDev (replace, R >= 2)
    std::vector<std::vector<std::string>> anova;  // rows 0..7, kAnovaColumns columns
    // The ANOVA grid's columns, and the cell of the standard error's value in it.
    static constexpr int kAnovaColumns = 6;
    static constexpr int kStdErrorRow = 7, kStdErrorColumn = 3;
    double standardError = 0;                   // SE in the trial's unit
    calibdata::pages::Colour standardErrorColour = 0;      // the SE cell and both boxes (before the Cochran note)
    std::array<std::string, 2> standardErrorText, unitLabel;
    std::string results;       // txtResults
    std::string resultsAnova;  // txtResultsAnova
    bool cochranNote = false;  // both boxes then turn light yellow
};
// Reads the records of `state` (trial records, FinalGain, InitialGain, Serial).
FieldResultsView FieldResultsViewFor(const calibdata::CalibState& state, const FieldResultsInput& in);
// The heading rows of an empty page (SetGridHeadings).
std::vector<std::string> MeansHeadings(int procedure, int R);
std::vector<std::string> MeansSecondHeadings(int procedure, int R);
std::vector<std::string> AnovaHeadings();

}  // namespace relative
