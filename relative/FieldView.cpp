/*
 * Turns the field relative trial's figures into the texts and grids the set-up and results pages
 * show: maker choices, drop instructions, the sensor rotation grid, advice and ANOVA sentences,
 * and the results view. FieldResultsViewFor is the core. From one location's analysis and the
 * per-sensor trial records in the shared state, it fills the means grid, which has one fixed
 * layout for a sensor replacement and one for the monthly procedure whose columns grow with the
 * trial index R. It counts the tolerance, range, trial-difference and gain-change flags, passes
 * those counts to the advice builders, and then fills the ANOVA grid and the standard error. The
 * grid helpers grow rows and columns on demand, so cells can be put in any order.
 */
#include "relative/FieldView.h"

#include "calibdata/CalibState.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Statistics.h"
#include "relative/CenterAnalysis.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <cmath>
#include <optional>

namespace relative {

namespace {

const std::string kBullet = "\x95";
const std::string kPlusMinus = "\xB1";
using plat::kCrLf;

// Splits on '|' and drops one leading '^' from each piece, keeping empty pieces; "^a|^b|c" gives
// {"a", "b", "c"}, and a string with no bar gives one element.
std::vector<std::string> splitHeadings(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = s.find('|', start);
        std::string col = s.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!col.empty() && col[0] == '^') col.erase(0, 1);
        out.push_back(col);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

}  // namespace

// ---- Set-up page --------------------------------------------------------------------------------

std::optional<FieldMaker> FieldMakerFor(int index) {
    // Each index from 0 to 3 has a fixed set of choices; index 2 has no number, and any other
    // index gives none.
    switch (index) {
    case 0: return FieldMaker{1, {"Geophone"}, true, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All files|*.*"};
    case 1:
        return FieldMaker{4, {"Geophone"}, true, "HW_INI.TXT File|*.TXT|*.TST File|*.TST|PDDX Files|*.ddx|All files|*.*"};
    case 2:
        return FieldMaker{std::nullopt, {"Geophone"}, true,
                          "SetUp.Par Files|*.Par|DAT files|*.dat|CFG files|*.cfg|PDDX Files|*.ddx|All files|*.*"};
    case 3: return FieldMaker{9, {"Geophone", "Seismometer"}, false, "FVO.INI File|*.INI|PDDX Files|*.ddx|All files|*.*"};
    default: return std::nullopt;
    }
}

std::vector<std::string> FieldSensorCounts() { return {"6", "7", "8", "9", "10"}; }

std::string FieldDropInstructions(int n, bool englishUnits) {
    // The drop total is n × 7, computed in long long so it cannot overflow int; 9 sensors give "63
    // drops".
    return "  " + kBullet + " Set the up the FWD to perform " + std::to_string(n * 7LL) +
           " drops in sets of seven (2 seating then 5 recorded drops). " + kCrLf + "   " + kBullet +
           " Position the sensors in the stand as shown in Set 1. " + kCrLf + "   " + kBullet +
           " Perform sets of seven drops (2 seating followed by 5 recorded) at a deflection of " +
           (englishUnits ? "20 mils " + kPlusMinus + "4 mils." : "500 microns " + kPlusMinus + "100 microns.") + kCrLf +
           "   " + kBullet + " Rotate the sensors between sets as shown in the grid below." + kCrLf + "   " + kBullet +
           " Do NOT raise the FWD load plate between sets." + kCrLf + "   " + kBullet +
           " After completion of the drops, read the data into Skellmar by using the Browse button.";
}

RotationGrid BuildRotationGrid(int n, bool kuab) {
    RotationGrid g;
    // A count below 1 gives an empty grid, with no heading row or column.
    if (n < 1) return g;
    // The grid is (n+1) × (n+1) because row 0 holds the set headings and column 0 holds the
    // position labels.
    g.cells.assign(static_cast<std::size_t>(n) + 1, std::vector<std::string>(static_cast<std::size_t>(n) + 1));
    g.green.assign(static_cast<std::size_t>(n) + 1, std::vector<bool>(static_cast<std::size_t>(n) + 1, false));
    g.cells[0][0] = "Position";
    for (int j = 0; j < n; ++j) g.cells[0][j + 1] = "Set " + std::to_string(j + 1);
    for (int i = 0; i < n; ++i) {
        g.cells[i + 1][0] = calibdata::ColumnLetter(static_cast<std::int16_t>(i + 1));
        for (int j = 0; j < n; ++j) {
            // Each set shifts the sensors one position: with n = 3, the first position reads D1 D2
            // D3 across the sets and the second reads D2 D3 D1. Kuab numbering starts at D0, and
            // the green cells follow the first sensor along a diagonal.
            const int m = (i + j) % n;
            g.cells[i + 1][j + 1] = "D" + std::to_string(kuab ? m : m + 1);
            g.green[i + 1][j + 1] = m == 0;
        }
    }
    return g;
}

std::string FieldSetupProcedureName(bool replace, int trial) {
    return (replace ? "Replace a Sensor - Trial " : "Monthly Relative Calibration - Trial ") + std::to_string(trial);
}

calibdata::pages::Colour FieldTrialColour(int relTrials) {
    // Odd trial counts give orange and even counts give yellow, so 1 is orange and 0 or 2 are
    // yellow.
    return relTrials % 2 != 0 ? calibdata::pages::ColourLightOrange : calibdata::pages::ColourLightYellow;
}

FieldDataName SplitFieldDataName(const std::string& path) {
    FieldDataName n;
    // Only '/' separates folders, and the folder keeps its trailing slash. The extension starts
    // after the first dot of the name and is cut to three characters: "/d/run.F25" gives "/d/",
    // "run" and "F25".
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    n.folder = path.substr(0, nameStart);
    const std::size_t dot = path.find('.', nameStart);
    if (dot == std::string::npos) {
        n.baseName = path.substr(nameStart);
    } else {
        n.baseName = path.substr(nameStart, dot - nameStart);
        n.extension = path.substr(dot + 1, 3);
    }
    return n;
}

// ---- Advice and conclusions ---------------------------------------------------------------------

namespace {

std::string lineZero(const AdviceInput& in) {
    // The threshold is inclusive: exactly 3 microns counts as acceptable, and the plot hint is
    // added only while the plot has not been viewed.
    if (in.seMicrons <= 3) {
        std::string s = kBullet + " Standard error of the trial is less than or equal to 3 microns. This trial appears to be acceptable.";
        if (!in.plotViewed) s += " Review the calibration plot for outliers or anomalies.";
        return s;
    }
    return kBullet + " Standard error of this trial is more than 3 microns. This trial should be rejected. A review the "
                     "calibration plot may help determine why the errors are too large.";
}

const std::string kTrivial = " All of the adjustment ratios are between 0.997 and 1.003 inclusive, they are not "
                             "statistically significantly different from a ratio of 1.000. The calculated adjustments "
                             "are trivial.";

}  // namespace

std::vector<std::string> MonthlyTrialAdvice(const AdviceInput& in) {
    std::vector<std::string> l{lineZero(in)};
    // With no flag at all the adjustments are trivial, and the tense of the plot sentence follows
    // whether the plot was viewed.
    if (in.toleranceFlags == 0 && in.rangeFlags == 0)
        l.push_back(kBullet + kTrivial + " If there " + (in.plotViewed ? "were" : "are") +
                    " no anomalies on the calibration plot, the calibration test is complete, and no change of the "
                    "gain factors shall be made.");
    if (in.toleranceFlags > 0) {
        l.push_back(kBullet + " Warning: At least one sensor is outside the 0.3% tolerance limit." + kCrLf);
        // On the first trial (R == 0) the advice asks for another trial; after that it says the
        // trials agree only when no sensor's gains differ by the limit.
        if (in.R == 0)
            l.push_back("  Verify these results with another trial!");
        else if (in.trialDifferences == 0)
            l.push_back("  Gain Factors for each sensor in both trials agree within 0.003.");
    }
    // The range warning comes after this sentence, so trivial adjustments and a range warning can
    // appear together.
    if (in.toleranceFlags == 0 && in.rangeFlags > 0)
        l.push_back(kBullet + kTrivial + " No change of the gain factors are recommended.");
    if (in.rangeFlags > 0) {
        l.push_back(kBullet + " Warning: At least one sensor is outside the 2% manufactuers recommended gain limit.");
        l.push_back("  Notify Supervising Engineer after verifying with additional trial!");
    }
    if (in.trialDifferences > 0) {
        l.push_back(kBullet + " Warning: The Difference in the Relative Trail Gains is too Large");
        l.push_back("For at least one sensor, the difference in the calculated gains for the two trials is greater than "
                    "0.003. Reject this set of two trials and try performing a new set. If the second attempt also "
                    "exceeds the allowable difference, the Annual Calibration procedure shall be performed as soon as "
                    "possible.");
    }
    if (in.gainChanges > 0) {
        l.push_back(kBullet + " RESULTS INDICATE THAT ALL SENSOR GAINS SHOULD BE RESET.");
        l.push_back(kBullet + "Input ALL of Calculated Relative Gains in the FWD.");
        l.push_back("After adjusting the gain settings, one more relative calibration test is recommended to confirm "
                    "that all sensors are within tolerance.");
    }
    return l;
}

std::vector<std::string> ReplaceTrialAdvice(const AdviceInput& in) {
    std::vector<std::string> l{lineZero(in)};
    // R == 1 compares the first two gains against the limit, R ≥ 2 uses the spread of all the
    // trials' gains, and at R == 0 only the opening line is given.
    if (in.R == 1) {
        if (std::abs(in.replacedGain1 - in.replacedGain2) >= kFieldTrialDifferenceLimit) {
            l.push_back(kBullet + "The two trial Gain Factors for the replacement sensor are NOT within 0.003 of each other.");
            l.push_back(kBullet + "If this trial is acceptable, perform additional trials.");
            l.push_back("If the standard deviation for the trial Gain Factors for the replacement sensor is less than "
                        "0.003, then the trials are acceptable.");
        } else {
            l.push_back(kBullet + "The two trial Gain Factors for the replacement sensor agree within 0.003.");
            l.push_back(kBullet + "Input the new Relative Gain for Sensor " + in.replacedSerial + " in the FWD.");
            l.push_back("After inputting the new gain setting, one more relative calibration test is recommended to "
                        "confirm that all sensors are within tolerance.");
        }
    } else if (in.R >= 2) {
        if (in.replacementStdDev >= kFieldTrialDifferenceLimit) {
            l.push_back(kBullet + "The standard deviation for the trial Gain Factors for the replacement sensor is MORE "
                                  "than 0.003.");
            l.push_back(kBullet + "An Annual FWD Calibration shall be performed as soon as possible.");
        } else {
            l.push_back(kBullet + "The standard deviation for the trial Gain Factors for the replacement sensor is less "
                                  "than 0.003.");
            l.push_back(kBullet + "Input the new Relative Gain for Sensor " + in.replacedSerial + " in the FWD.");
            l.push_back("After adjusting the gain settings, one more relative calibration test is recommended to confirm "
                        "that all sensors are within tolerance.");
        }
    }
    return l;
}

std::string AdviceOutput(const std::vector<std::string>& lines) {
    // The text starts with a line break and puts one after each line, so it can follow the
    // procedure name directly.
    std::string s = kCrLf;
    for (const auto& l : lines) s += l + kCrLf;
    return s;
}

std::string AnovaConclusions(int toleranceFlags, const FieldAnalysis& a, double criticalF) {
    // Each factor adds its sentence only when the F values are valid and its F is above the
    // critical value; the closing review sentence is always added.
    std::string s = toleranceFlags <= 0 ? "No gain adjustments are indicated. " : "Gain adjustments are indicated. ";
    if (a.FValid && a.FSet - criticalF > 0)
        s += "Drop set is statistically significant at the 5% level.  'Set' significance may be due to warming of the "
             "buffers or consolidation of pavement materials during the test. ";
    if (a.FValid && a.FSensor - criticalF > 0)
        s += "Sensor number is statistically significant at the 5% level.  'Sensor number' significance may be due "
             "difference in the sensors or loose sensors in the stand during the trial. ";
    if (a.FValid && a.FPosition - criticalF > 0)
        s += "Stand position is statistically significant at the 5% level.  'Position' significance may be due a loose "
             "stand or failure to hold the stand properly during the trial. Be sure to seat the geophones properly and "
             "hold the stand vertical with moderate downward pressure. ";
    s += "Review the calibration plot for anomalies. If a repeat calibration appears to be needed, you may want to "
         "condition the FWD buffers with 50+ dropsfrom height 3 or 4 before performing a new trial.  If the deflections "
         "from the last 10 drops vary by more than 1 mil (25.4 microns), repeat the calibration at a new location." +
         kCrLf;
    return s;
}

std::string CochranNote(int sensor, bool standardErrorGreen) {
    std::string s = kBullet + " Results of Cochran Test on Significance of Variance Between Geophones" + kCrLf +
                    "The variance for Sensor No. " + std::to_string(sensor) + " is significantly larger than";
    // A green standard error chooses the milder wording, which points to the statistical test
    // rather than the seating of the sensor.
    if (standardErrorGreen)
        s += " the other sensors. This could be a result of a sensor issue, but is possibly just an artifact of the "
             "statistical test. Please review the calibration plot carefully for anomalies.";
    else
        s += " the other sensors. This could be a result of incorrect seating of the sensor in the stand OR an "
             "indication that this sensor is bad and needs to be replaced. Please review the calibration plot "
             "carefully or repeat the trial.";
    return s + kCrLf;
}

std::string FieldDateText(const std::string& text) {
    // Read through the one grammar of the files' dates.
    const std::optional<plat::DateTime> d = calibdata::PDDXDate(text);
    return d ? plat::Format(*d, "dd-mmm-yyyy") : text;
}

// ---- Results page -------------------------------------------------------------------------------

std::vector<std::string> MeansHeadings(int procedure, int R) {
    // Replacement has seven fixed columns; monthly has 3 columns, plus 2 per trial up to R+1, plus
    // Calculated when R > 0, plus the 2 out-of-limit columns, so R = 1 gives 10.
    if (procedure == calibdata::ProcedureCode::ReplaceSensorRelative)
        return splitHeadings("^   Trial   |^   Sensor   |^    Serial   |^   Existing  |^   Means  |^   Relative |^  Out of ");
    std::string s = "^  Sensor   |^  Serial   |^    Existing   ";
    for (int k = 1; k <= R + 1; ++k) s += "|^          Trial " + std::to_string(k) + " |^       Trial " + std::to_string(k) + "     ";
    if (R > 0) s += " |^   Calculated   ";
    s += " |^ Out of Limit |^ Out of Limit";
    return splitHeadings(s);
}

std::vector<std::string> MeansSecondHeadings(int procedure, int R) {
    if (procedure == calibdata::ProcedureCode::ReplaceSensorRelative)
        return {"Number", "Number", "Number", "Gain Factor", "Ratio", "Gain", "2% Range"};
    const int c = R > 0 ? 1 : 0;
    // For R = 1 the row has 10 cells: trial k sits at 2k+1 and 2k+2 (3–4, 5–6), Calculated at 7,
    // Tolerance at 8 and Range at 9.
    std::vector<std::string> row(static_cast<std::size_t>(2 * R + 7 + c));
    row[0] = "Number";
    row[1] = "Number";
    row[2] = "Gain Factor";
    for (int k = 1; k <= R + 1; ++k) {
        row[2 * k + 1] = "Means Ratio";
        row[2 * k + 2] = "Relative Gain";
    }
    if (R > 0) row[2 * R + 5] = "Relative Gain";
    row[2 * R + 5 + c] = "Tolerance";
    row[2 * R + 6 + c] = "2% Range";
    return row;
}

std::vector<std::string> AnovaHeadings() {
    return splitHeadings("^              |^ Sum of Squares |^ Degrees of Freedom |^   MSE    |^     F     |^      P      ");
}

namespace {

FieldGrid headed(const std::vector<std::string>& row0, const std::vector<std::string>& row1) {
    FieldGrid g(2);
    for (const auto& t : row0) g[0].push_back({t, std::nullopt});
    for (const auto& t : row1) g[1].push_back({t, std::nullopt});
    // The second heading row is padded to the width of the first, so both rows have the same
    // number of cells.
    if (g[1].size() < g[0].size()) g[1].resize(g[0].size());
    return g;
}

void put(FieldGrid& g, std::size_t row, std::size_t col, std::string text,
         std::optional<calibdata::pages::Colour> c = std::nullopt) {
    // New rows are added first, then every row shorter than col+1 is widened, so after any put all
    // rows reach at least that column.
    if (g.size() <= row) g.resize(row + 1);
    for (auto& r : g)
        if (r.size() <= col) r.resize(col + 1);
    g[row][col].text = std::move(text);
    // Without a colour, the cell keeps the colour it had; colour() relies on this by putting back
    // the cell's own text together with the new colour.
    if (c) g[row][col].colour = c;
}

void colour(FieldGrid& g, std::size_t row, std::size_t col, calibdata::pages::Colour c) {
    put(g, row, col, g.size() > row && g[row].size() > col ? g[row][col].text : std::string(), c);
}

std::string pValue(int df, int dfError, double f) {
    // If FProbability throws, the P cell is left empty and the rest of the view is still built.
    try {
        return plat::Format(
            calibdata::FProbability(static_cast<std::int16_t>(df), static_cast<std::int16_t>(dfError), f), "Percent");
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

FieldResultsView FieldResultsViewFor(const calibdata::CalibState& state, const FieldResultsInput& in) {
    const FieldAnalysis& a = *in.analysis;
    const int R = in.R;
    const int n = a.N;
    FieldResultsView v;
    const bool replace = in.procedure == calibdata::ProcedureCode::ReplaceSensorRelative;
    // R counts earlier trials, so the page shows trial R+1.
    v.procedureName = (replace ? "Deflection Sensor Replacement - Trial " : "Monthly Calibration - Trial ") + std::to_string(R + 1);
    v.title1 = "FWD S/N: " + in.fwdSerial + "  Calibration Date: " + FieldDateText(in.endDate);
    v.title2 = "Data File Name: " + in.dataFileName + "                   Data Set " + std::to_string(in.location) + " of " +
               std::to_string(in.locationCount);
    v.title3 = "Operator: " + in.operatorName;
    v.meansHeadings = MeansHeadings(in.procedure, R);
    v.means = headed(v.meansHeadings, MeansSecondHeadings(in.procedure, R));
    // The standard error is the square root of the error mean square, and 0 when that is not
    // positive.
    const double se = a.MSError > 0 ? std::sqrt(a.MSError) : 0.0;
    v.standardError = se;
    const double seMicrons = StdErrorMicrons(se, in.englishUnits);

    AdviceInput advice;
    advice.R = R;
    advice.seMicrons = seMicrons;
    advice.plotViewed = in.plotViewed;
    std::vector<std::string> adviceLines;

    if (replace) {
        const int s = in.replacedSensor;
        // When the replaced sensor is outside 1..n, the means grid keeps only its headings and the
        // advice is built without a serial or gains.
        if (s >= 1 && s <= n) {
            const calibdata::SensorRec& rec = state.SensorData(s - 1);
            // last is capped at MaxTrials−1 so that RelTrial is never read past the last kept
            // trial.
            const int last = std::min(R, calibdata::CalibLimits::MaxTrials - 1);
            for (int i = 0; i <= last; ++i) {
                // Trial rows start at 2, below the two heading rows.
                const std::size_t row = static_cast<std::size_t>(i) + 2;
                const double gain = rec.RelTrial(i).Gain;
                put(v.means, row, 0, std::to_string(i + 1));
                put(v.means, row, 1, plat::Format(s, "0"));
                put(v.means, row, 2, plat::FormatText(rec.Serial, "@@@@@@@@"));
                put(v.means, row, 3, plat::Format(rec.InitialGain, "0.000"));
                put(v.means, row, 4, plat::Format(rec.RelTrial(i).AdjFactor, "0.0000"));
                put(v.means, row, 5, plat::Format(gain, "0.000"));
                if (std::abs(1 - gain) > kFieldRangeLimit)
                    put(v.means, row, 6, "YES", calibdata::pages::ColourLightYellow);
                else
                    put(v.means, row, 6, "NO", calibdata::pages::ColourWindowBackground);
            }
            advice.replacedSerial = rec.Serial;
            advice.replacedGain1 = rec.RelTrial(0).Gain;
            // The second gain is read even on the first trial, but the advice compares it only
            // when R == 1.
            advice.replacedGain2 = rec.RelTrial(1).Gain;
            if (R >= 1) {
                double sum = 0, squares = 0;
                for (int i = 0; i <= last; ++i) {
                    sum += rec.RelTrial(i).Gain;
                    squares += rec.RelTrial(i).Gain * rec.RelTrial(i).Gain;
                }
                // The average is taken over the last+1 trials shown; gains of 1.010 and 1.004 give
                // 1.007, which becomes the replaced sensor's final gain.
                const double avg = sum / (last + 1);
                v.replacedFinalGain = avg;
                // Adding 1 to the size leaves one empty row between the trials and the average.
                std::size_t row = v.means.size() + 1;  // one empty row first
                put(v.means, row, 3, "Avg.");
                // The ratio column stays blank when the initial gain is 0, so it never divides by
                // zero.
                put(v.means, row, 4, rec.InitialGain == 0 ? "" : plat::Format(avg / rec.InitialGain, "0.0000"));
                put(v.means, row, 5, plat::Format(avg, "0.000"));
                // After two trials, the average is coloured orange when the two gains differ by at
                // least the limit, and cyan otherwise.
                if (R == 1)
                    colour(v.means, row, 5,
                           std::abs(rec.RelTrial(0).Gain - rec.RelTrial(1).Gain) >= kFieldTrialDifferenceLimit
                               ? calibdata::pages::ColourLightOrange
                               : calibdata::pages::ColourLightCyan);
                if (R >= 2) {
                    const double sd = calibdata::StdDevFromSums(sum, squares, last + 1);
                    v.replacementStdDev = sd;
                    advice.replacementStdDev = sd;
                    ++row;
                    put(v.means, row, 3, "Std.");
                    put(v.means, row, 4, "Dev.");
                    put(v.means, row, 5, plat::Format(sd, "0.0000"),
                        sd >= kFieldTrialDifferenceLimit ? calibdata::pages::ColourLightOrange
                                                         : calibdata::pages::ColourLightCyan);
                }
            }
        }
        adviceLines = ReplaceTrialAdvice(advice);
    } else {
        // c moves the Tolerance and Range columns one place right once a Calculated column exists
        // (R > 0).
        const int c = R > 0 ? 1 : 0;
        const int last = std::min(R, calibdata::CalibLimits::MaxTrials - 1);
        for (int k = 1; k <= n; ++k) {
            const std::size_t row = static_cast<std::size_t>(k) + 1;
            const calibdata::SensorRec& rec = state.SensorData(k - 1);
            put(v.means, row, 0, plat::Format(k, "0"));
            // in.serial and in.gain are keyed from 1; at() throws when a sensor is missing.
            put(v.means, row, 1, plat::FormatText(in.serial.at(k), "@@@@@@@@"));
            put(v.means, row, 2, plat::Format(in.gain.at(k), "0.000"));
            for (int j = 0; j <= last; ++j) {
                put(v.means, row, 2 * j + 3, plat::Format(rec.RelTrial(j).AdjFactor, "0.0000"));
                put(v.means, row, 2 * j + 4, plat::Format(rec.RelTrial(j).Gain, "0.000"));
            }
            if (R > 0) {
                // The Calculated column 2R+5 shows the final gain; it turns orange and counts as a
                // gain change when it differs from the initial gain by more than the limit.
                const std::size_t col = 2 * R + 5;
                if (std::abs(rec.FinalGain - rec.InitialGain) > kFieldTrialDifferenceLimit) {
                    put(v.means, row, col, plat::Format(rec.FinalGain, "0.000"), calibdata::pages::ColourLightOrange);
                    ++v.GainChangeCount;
                } else {
                    put(v.means, row, col, plat::Format(rec.FinalGain, "0.000"));
                }
            }
            const std::size_t tol = 2 * R + 5 + c, range = 2 * R + 6 + c;
            // A value beyond its limit: its cell and its flag light yellow, the flag "YES", counted.
            auto flag = [&](bool within, std::size_t valueCol, std::size_t flagCol, int& count) {
                const calibdata::pages::Colour c =
                    within ? calibdata::pages::ColourWindowBackground : calibdata::pages::ColourLightYellow;
                colour(v.means, row, valueCol, c);
                put(v.means, row, flagCol, within ? "NO" : "YES", c);
                if (!within) ++count;
            };
            // The flags judge the current analysis: for R = 0 the means ratio in column 3 sets the
            // flag in column 5, and the gain in column 4 sets the flag in column 6.
            flag(std::abs(1 - a.MeansRatio[k]) <= kFieldToleranceLimit, 2 * R + 3, tol, v.ToleranceFlagCount);
            flag(std::abs(1 - a.RelativeGain[k]) <= kFieldRangeLimit, 2 * R + 4, range, v.RangeFlagCount);
        }
        // This pass runs after the flags, so for R = 1 its colour on column 6 (trial 2's gain)
        // replaces the range colour.
        if (R >= 1)
            for (int k = 1; k <= n; ++k) {
                const calibdata::SensorRec& rec = state.SensorData(k - 1);
                const std::size_t row = static_cast<std::size_t>(k) + 1;
                const bool differs = std::abs(rec.RelTrial(0).Gain - rec.RelTrial(1).Gain) >= kFieldTrialDifferenceLimit;
                const calibdata::pages::Colour col =
                    differs ? calibdata::pages::ColourRed : calibdata::pages::ColourWindowBackground;
                colour(v.means, row, 4, col);
                colour(v.means, row, 6, col);
                if (differs) ++v.TrialDifferenceCount;
            }
        advice.toleranceFlags = v.ToleranceFlagCount;
        advice.rangeFlags = v.RangeFlagCount;
        advice.trialDifferences = v.TrialDifferenceCount;
        advice.gainChanges = v.GainChangeCount;
        adviceLines = MonthlyTrialAdvice(advice);
    }
    // The results text is the procedure name followed directly by the advice block, which starts
    // on a new line.
    v.results = v.procedureName + AdviceOutput(adviceLines);

    // ANOVA grid.
    v.anova.assign(FieldResultsView::kStdErrorRow + 1, std::vector<std::string>(FieldResultsView::kAnovaColumns));
    v.anova[0] = AnovaHeadings();
    // When any F value is above 1000, every F cell uses scientific format instead of two decimals.
    const bool small = a.FPosition <= 1000 && a.FSet <= 1000 && a.FSensor <= 1000;
    const char* fFormat = small ? "0.00" : "0.00E+00";
    struct Row {
        const char* name;
        double ss;
        int df;
        double ms;
        double f;
        bool hasF;
    };
    const Row rows[] = {{"Position", a.SSPosition, a.DFPosition, a.MSPosition, a.FPosition, true},
                        {"Set", a.SSSet, a.DFSet, a.MSSet, a.FSet, true},
                        {"Sensor", a.SSSensor, a.DFSensor, a.MSSensor, a.FSensor, true},
                        {"Error", a.SSError, a.DFError, a.MSError, 0, false},
                        {"TOTAL", a.SSTotal, a.DFTotal, a.DFTotal ? a.SSTotal / a.DFTotal : 0, 0, false}};
    for (int r = 0; r < 5; ++r) {
        auto& line = v.anova[r + 1];
        line[0] = rows[r].name;
        line[1] = plat::Format(rows[r].ss, "0.00E+00");
        line[2] = plat::Format(rows[r].df, "##0");
        line[3] = plat::Format(rows[r].ms, "0.00E+00");
        // F and P appear only in the three factor rows, and only when the analysis marks F as
        // valid.
        if (rows[r].hasF && a.FValid) {
            line[4] = plat::Format(rows[r].f, fFormat);
            line[5] = pValue(rows[r].df, a.DFError, rows[r].f);
        }
    }
    auto& seRow = v.anova[FieldResultsView::kStdErrorRow];
    seRow[FieldResultsView::kStdErrorColumn - 1] = "Std. Error";
    seRow[FieldResultsView::kStdErrorColumn] = plat::Format(se, calibdata::GetFormatString(0, in.englishUnits));
    seRow[FieldResultsView::kStdErrorColumn + 1] = in.englishUnits ? "mils" : "microns";
    // The limit is checked in microns, so a standard error given in mils is judged after
    // conversion.
    v.standardErrorColour =
        seMicrons > kRelativeStdErrorLimitMicrons ? calibdata::pages::ColourLightOrange : calibdata::pages::ColourGreen;
    v.standardErrorText = StdErrorTexts(se, in.englishUnits);
    // The first label is the unit shown and the second is the other unit.
    v.unitLabel = {in.englishUnits ? "mils" : "microns", in.englishUnits ? "microns" : "mils"};

    v.resultsAnova = AnovaConclusions(v.ToleranceFlagCount, a, in.criticalF);
    if (a.CochranFailed) {
        // The note's wording depends on the standard error colour set above, so the colour has to
        // be set before this point.
        v.results += CochranNote(a.CochranSensor, v.standardErrorColour == calibdata::pages::ColourGreen);
        v.cochranNote = true;
    }
    return v;
}

}  // namespace relative
