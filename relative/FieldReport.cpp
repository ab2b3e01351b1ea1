/*
 * Builds the fixed-layout text of the field relative calibration reports with ColumnLines, and
 * writes it. FieldTrialReportText turns one trial's FieldAnalysis and drops into four pages: means
 * and gains, Latin square ANOVA, input data and summary statistics. Each page opens with the same
 * header block, and a form-feed line separates the pages; the function also returns the per-sensor
 * tolerance and range flags with their counts. FieldFinalReportText and FieldReplaceFinalReport
 * read the trial gains already stored in CalibState's sensor records, and the latter also derives
 * the replaced sensor's final gain. WriteFieldReport stores any of these texts and prints it when
 * AutoPrint is set.
 */
#include "relative/FieldReport.h"

#include "calibdata/CalibState.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Statistics.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "relative/CenterReport.h"

#include <cmath>
#include <stdexcept>

namespace relative {

namespace {

// Written as its own line through text(), so each page break is a line holding only a form feed.
const std::string kPageBreak = "\f";

// Only the two relative procedures have a title. Any other code gives an empty string, and
// headerBlock then writes no title line at all.
std::string title(int procedure, const std::string& what) {
    if (procedure == calibdata::ProcedureCode::MonthlyRelative)
        return "     AASHTO R32 FWD Monthly Relative Calibration - " + what;
    if (procedure == calibdata::ProcedureCode::ReplaceSensorRelative)
        return "     AASHTO R32 FWD Geophone Replacement - " + what;
    return "";
}

// The FWD serial and the calibration date share one line, separated by 34 spaces; the data file
// name and the operator follow on lines of their own.
void headerBlock(ColumnLines& l, const FieldReportHeader& h, const std::string& what) {
    if (h.procedure == calibdata::ProcedureCode::MonthlyRelative ||
        h.procedure == calibdata::ProcedureCode::ReplaceSensorRelative)
        l.line().then(title(h.procedure, what));
    l.line().then("FWD SN: " + h.fwdSerial + std::string(34, ' ') + "Calibration Date: " + h.date);
    l.line().then("Data File Name: " + h.dataFileName);
    l.line().then("Operator: " + h.operatorName);
}

void text(ColumnLines& l, const std::string& s) { l.line().then(s); }

std::string fmt(double v, const char* pattern) { return plat::Format(v, pattern); }

// The NO flag has a leading space so both flags are three characters wide and line up under their
// headings.
std::string flag(bool yes) { return yes ? "YES" : " NO"; }

}  // namespace

// Nothing is inserted after folder, so it must already end with its separator. For example, base
// "FWD1", letter "M" and kind "C1" give folder + "FWD1_" + the formatted date + ".MC1".
std::string FieldReportFileName(const std::string& folder, const std::string& baseName, const plat::DateTime& date,
                                const std::string& letter, const std::string& kind) {
    return folder + baseName + "_" + plat::Format(date, "dd-mmm-yyyy") + "." + letter + kind;
}

// The flags are computed first because page 1 prints them and its warnings depend on their counts.
// The vectors are sized N+1 so that sensor i sits at index i, leaving index 0 empty. A sensor is
// out of tolerance when its means ratio differs from 1 by more than kFieldToleranceLimit, and out
// of range when its relative gain differs from 1 by more than kFieldRangeLimit.
FieldTrialReport FieldTrialReportText(const FieldTrialReportInput& in) {
    const FieldAnalysis& a = *in.analysis;
    const int n = a.N;
    FieldTrialReport r;
    r.ToleranceFlag.assign(static_cast<std::size_t>(n) + 1, "");
    r.RangeFlag.assign(static_cast<std::size_t>(n) + 1, "");
    for (int i = 1; i <= n; ++i) {
        const bool tol = std::abs(1 - a.MeansRatio[i]) > kFieldToleranceLimit;
        const bool range = std::abs(1 - a.RelativeGain[i]) > kFieldRangeLimit;
        r.ToleranceFlag[i] = flag(tol);
        r.RangeFlag[i] = flag(range);
        // A bool adds as 0 or 1, so each count is the number of YES flags.
        r.ToleranceFlagCount += tol;
        r.RangeFlagCount += range;
    }
    const std::string what = "Trial " + std::to_string(in.trial);
    ColumnLines l;

    // Page 1: means and gains.
    headerBlock(l, in.header, what);
    l.empty();
    text(l, "                         Means and Gains Table");
    l.empty();
    text(l, "   Sensor    Sensor    Existing     Means         New            Out of Limit");
    text(l, "     #        S/N     Gain Factor   Ratio    Relative Gain   Tolerance   2% Range");
    text(l, "  --------  --------  -----------   ------   -------------   ---------   --------");
    // l.line() starts a new line, and at() writes a value at a fixed character column so each
    // value sits under its heading.
    for (int i = 1; i <= n; ++i) {
        l.line().then(std::string(6, ' ') + fmt(i, "0"));
        // in.serial and in.gain are read with at() at indices 1..N, so vectors shorter than N+1
        // throw std::out_of_range.
        l.at(12, plat::FormatText(in.serial.at(i), "@@@@@@@@"));
        l.at(26, fmt(in.gain.at(i), "0.000"));
        l.at(37, fmt(a.MeansRatio[i], "0.0000"));
        l.at(50, fmt(a.RelativeGain[i], "0.000"));
        l.at(65, r.ToleranceFlag[i]);
        l.at(76, r.RangeFlag[i]);
    }
    l.empty();
    if (r.ToleranceFlagCount > 0) {
        text(l, "* Warning: At least one sensor is outside the tolerance limit.");
        // The follow-up instruction under each warning is printed only for trial 1.
        if (in.trial == 1) text(l, "  Verify these results with additional trial!");
    }
    if (r.RangeFlagCount > 0) {
        text(l, "* Warning: At least one sensor is outside the 2% range limit.");
        if (in.trial == 1) text(l, "  Notify Supervising Engineer after verifying with additional trial!");
    }
    if (r.ToleranceFlagCount > 0) {
        l.empty();
        text(l, "* RESULTS INDICATE THAT THE SENSOR GAINS SHOULD BE RESET.");
    }
    // Only a replaced sensor within 1..N gets this line: the two caller texts followed by that
    // sensor's relative gain. The "0.0##" pattern prints 1.0 as 1.0 and 0.9987 as 0.999.
    if (in.replacedSensor > 0 && in.replacedSensor <= n) {
        l.empty();
        l.line().then(in.replaceCheckText + in.replaceGainText +
                      fmt(a.RelativeGain[in.replacedSensor], "0.0##"));
    }
    l.empty(2);
    if (r.ToleranceFlagCount > 0) {
        text(l, "   Analysis of Variance - Gain adjustments");
        l.empty();
        text(l, "Results of this test indicate the possible need for gain adjustment.     ");
        l.empty();
        text(l, "Gain adjustment should be performed when all New Gain Factors for two   ");
        text(l, "independent calibrations are within +/- 0.003 of each other.");
        l.empty();
        text(l, "Gain adjustments should be made to ALL geophones.");
        l.empty();
        text(l, "After adjusting any gain setting, the relative calibration test should be");
        text(l, "repeated to confirm that all sensors are within tolerance.");
    }
    l.empty(2);
    text(l, kPageBreak);

    // Page 2: analysis of variance.
    headerBlock(l, in.header, what);
    l.empty();
    text(l, "                       Latin Square ANOVA Table");
    l.empty();
    text(l, "     Variation      Sum of      Degrees of   Mean        Computed   Critical");
    text(l, "     Source         Squares      Freedom     Square          F          F");
    text(l, "     -----------    ---------   ----------   ---------   --------   --------");
    struct Row {
        const char* name;
        double ss;
        int df;
        bool hasMS;
        double ms;
        bool hasF;
        double f;
    };
    // Each ANOVA source is one row. hasMS and hasF leave the Error row without an F and the TOTAL
    // row without a mean square. The computed F is printed only when the analysis marks F valid,
    // but the critical F appears on every row that has an F.
    const Row rows[] = {{"Position", a.SSPosition, a.DFPosition, true, a.MSPosition, true, a.FPosition},
                        {"Set", a.SSSet, a.DFSet, true, a.MSSet, true, a.FSet},
                        {"Sensor", a.SSSensor, a.DFSensor, true, a.MSSensor, true, a.FSensor},
                        {"Error", a.SSError, a.DFError, true, a.MSError, false, 0},
                        {"TOTAL", a.SSTotal, a.DFTotal, false, 0, false, 0}};
    for (const Row& row : rows) {
        l.line().at(5, row.name);
        l.at(20, fmt(row.ss, "0.00E+00"));
        l.at(35, fmt(row.df, "##0"));
        if (row.hasMS) l.at(45, fmt(row.ms, "0.00E+00"));
        if (row.hasF) {
            if (a.FValid) l.at(58, fmt(row.f, "0.00"));
            l.at(70, fmt(in.criticalF, "0.00"));
        }
    }
    l.empty();
    // Both standard error texts arrive already formatted: the first is in the selected unit and
    // the second in the other, so the two labels swap with englishUnits.
    text(l, "Standard Error = " + in.standardError0 + (in.englishUnits ? "mils (" : "microns (") + in.standardError1 +
                (in.englishUnits ? "microns)" : "mils)"));
    l.empty();
    text(l, in.results);
    text(l, in.resultsAnova);
    text(l, kPageBreak);

    // Page 3: input data.
    const FieldLocationDrops& d = *in.drops;
    // The deflection format D is chosen once, from sensor 1's first drop: above 50 gives one
    // decimal, otherwise two. The size checks keep that lookup inside the vectors, so an empty
    // drop table falls back to the two-decimal form.
    const char* D = d.DropDeflection.size() > 1 && d.DropDeflection[1].size() > 1 && d.DropDeflection[1][1] > 50
                        ? " 0000.0"
                        : "  #0.00";
    headerBlock(l, in.header, what);
    l.empty();
    text(l, std::string(23, ' ') + "Relative Calibration - Input Data");
    text(l, "Set Drop  Load                 Deflections");
    // The load column is headed with the unit its values are in (a force, or the FWD's stress).
    std::string head =
        " #    #    " + d.LoadUnit + std::string(d.LoadUnit.size() < 5 ? 5 - d.LoadUnit.size() : 1, ' ');
    std::string dashes = "--- ---- ------ ";
    for (int i = 1; i <= n; ++i) {
        head += "   Df" + fmt(i, "# ");
        dashes += " ------";
    }
    text(l, head);
    text(l, dashes);
    int set = 1;
    // Prints at most NumberOfSets × DropsPerCell drops, and never more than the file holds. After
    // every fifth drop the set number advances, a blank line follows, and the drop column
    // restarts. For example, k = 7 falls in set 2 and shows drop 7 - 5 = 2.
    for (int k = 1; k <= a.NumberOfSets * a.DropsPerCell && k <= d.NumberOfDrops; ++k) {
        std::string line = fmt(set, " #    ") + fmt(k - (set - 1) * 5, "#     ") + fmt(d.DropLoad[k], "##,### ");
        for (int i = 1; i <= n; ++i) line += fmt(d.DropDeflection[i][k], D);
        text(l, line);
        if (k % 5 == 0) {
            ++set;
            l.empty();
        }
    }
    text(l, kPageBreak);

    // Page 4: summary statistics.
    std::string c1 = "          Load  ";
    for (int i = 1; i <= n; ++i) c1 += "   Df" + fmt(i, "# ");
    c1 += " Df1-" + std::to_string(n);
    std::string c2 = "         ------ ";
    for (int i = 0; i <= n; ++i) c2 += " ------";
    headerBlock(l, in.header, what);
    l.empty();
    text(l, std::string(24, ' ') + "Relative Calibration - Summary Statistics");
    l.empty();
    text(l, c1);
    text(l, c2);
    // One row per set: the set's mean load, each sensor's mean in that set and the set mean over
    // all sensors, with deflections in the format D from page 3.
    for (int s = 1; s <= a.NumberOfSets; ++s) {
        std::string line = "Set " + std::to_string(s) + " Av" + std::string(4, ' ') + fmt(a.SetLoadMean[s], "##,000 ");
        for (int i = 1; i <= n; ++i) line += fmt(a.SensorSetMean[i][s], D);
        line += fmt(a.SetMean[s], D);
        text(l, line);
    }
    l.empty(2);
    text(l, "                                Overall Statistics");
    l.empty();
    text(l, c1);
    text(l, c2);
    // Load statistics come first, then each sensor's, and the last column holds the grand figures
    // over all sensors.
    std::string avg = "Average" + std::string(5, ' ') + fmt(a.LoadMean, "##,##0 ");
    std::string sd = "Std Dev" + std::string(7, ' ') + fmt(a.LoadStdDev, "##,##0  ");
    std::string cov = "COV, %" + std::string(5, ' ') + fmt(a.LoadCOV, "0.00  ");
    for (int i = 1; i <= n; ++i) {
        avg += fmt(a.SensorMean[i], D);
        sd += fmt(a.SensorStdDev[i], D) + " ";
        cov += fmt(a.SensorCOV[i], D) + " ";
    }
    text(l, avg + fmt(a.GrandMean, D));
    text(l, sd + fmt(a.OverallStdDev, D));
    text(l, cov + fmt(a.OverallCOV, D));
    l.empty(2);
    text(l, "                         Position in Stand");
    std::string pos = std::string(11, ' '), posDash = std::string(11, ' ');
    std::string pAvg = "Avg Df " + std::string(4, ' '), pSd = "Std Dev" + std::string(5, ' '),
                pCov = "COV, %" + std::string(6, ' ');
    // The position table runs over positions 1..N, the same count used for sensors.
    for (int p = 1; p <= n; ++p) {
        pos += fmt(p, "    #  ");
        posDash += " ------";
        pAvg += fmt(a.PositionMean[p], D);
        pSd += fmt(a.PositionStdDev[p], D) + " ";
        pCov += fmt(a.PositionCOV[p], D) + " ";
    }
    text(l, pos);
    text(l, posDash);
    text(l, pAvg);
    text(l, pSd);
    text(l, pCov);
    l.empty(2);
    r.text = l.text();
    return r;
}

// Rows come from the state's sensor records, not from an analysis. N is capped at MaxSensors and
// the trial count at MaxTrials. Each trial takes a 16-character band: trial 1 at columns 27 and
// 35, trial 2 at 43 and 51. Serial and existing gain come from the passed vectors when index i
// lies inside them, otherwise from the record's Serial and InitialGain.
std::string FieldFinalReportText(const calibdata::CalibState& state, const FieldReportHeader& header,
                                 const std::vector<std::string>& serial, const std::vector<double>& gain) {
    ColumnLines l;
    headerBlock(l, header, "Final Gain Factors");
    l.empty();
    text(l, "                         Means and Gains Table");
    text(l, "                Existing     Trial 1         Trial 2     Calculated");
    text(l, "Sensor  Serial    Gain    Means Relative  Means Relative  Relative  Out of Limit");
    text(l, "   #    Number   Factor   Ratio   Gain    Ratio   Gain      Gain      Tol.  \xB1" "2%");
    text(l, "------ -------- --------  --------------  --------------  --------   ----- -----");
    const int n = std::min<int>(state.NumberOfDeflectionSensors, calibdata::CalibLimits::MaxSensors);
    const int trials = std::min<int>(state.RelTrials, calibdata::CalibLimits::MaxTrials);
    for (int i = 1; i <= n; ++i) {
        // Records are 0-based while report sensors are 1-based, hence i - 1.
        const calibdata::SensorRec& rec = state.SensorData(i - 1);
        l.line().at(3, fmt(i, "#0"));
        l.at(8, plat::FormatText(i < static_cast<int>(serial.size()) ? serial[i] : rec.Serial, "@@@@@@@@"));
        l.at(19, fmt(i < static_cast<int>(gain.size()) ? gain[i] : rec.InitialGain, "0.000"));
        for (int t = 1; t <= trials; ++t) {
            l.at(27 + 16 * (t - 1), fmt(rec.RelTrial(t - 1).AdjFactor, "0.0000"));
            l.at(35 + 16 * (t - 1), fmt(rec.RelTrial(t - 1).Gain, "0.000"));
        }
        l.at(61, fmt(rec.FinalGain, "0.000"));
        // The Tol. column compares the final gain with InitialGain against
        // kFieldTrialDifferenceLimit. The range column compares it with 1 against
        // kFieldRangeLimit.
        l.at(71, flag(std::abs(rec.FinalGain - rec.InitialGain) > kFieldTrialDifferenceLimit));
        l.at(77, flag(std::abs(1 - rec.FinalGain) > kFieldRangeLimit));
    }
    return l.text();
}

// The final gain is the mean of the sensor's trial gains over T = min(RelTrials, MaxTrials); for
// example, gains 0.998 and 1.002 give 1.000. Both checks run before any record is read, so an
// invalid sensor or zero trials throws out_of_range and produces no report.
FieldReplaceFinal FieldReplaceFinalReport(const calibdata::CalibState& state, const FieldReportHeader& header, int r) {
    const int T = std::min<int>(state.RelTrials, calibdata::CalibLimits::MaxTrials);
    if (r < 1 || r > state.NumberOfDeflectionSensors || r > calibdata::CalibLimits::MaxSensors)
        throw std::out_of_range("no replaced sensor " + std::to_string(r));
    if (T < 1) throw std::out_of_range("no relative trial is counted");
    const calibdata::SensorRec& rec = state.SensorData(r - 1);
    FieldReplaceFinal f;
    double sum = 0, squares = 0;
    for (int t = 0; t < T; ++t) {
        sum += rec.RelTrial(t).Gain;
        squares += rec.RelTrial(t).Gain * rec.RelTrial(t).Gain;
    }
    f.finalGain = sum / T;
    // stdDev stays empty for a single trial. The report prints it only from three trials on, so
    // the dereference below always finds a value.
    if (T > 1) f.stdDev = calibdata::StdDevFromSums(sum, squares, T);

    ColumnLines l;
    headerBlock(l, header, "Final Gain Factors");
    l.empty();
    text(l, "                         Trial Information Table");
    text(l, "                      Existing                  Out of");
    text(l, "Trial Sensor  Serial    Gain    Means Relative   Limit");
    text(l, "  #      #    Number   Factor   Ratio   Gain      \xB1" "2% ");
    text(l, "----- ------ -------- --------  --------------  ------");
    for (int t = 1; t <= T; ++t) {
        l.line().at(3, std::to_string(t));
        l.at(9, fmt(r, "#0"));
        l.at(14, plat::FormatText(rec.Serial, "@@@@@@@@"));
        l.at(25, fmt(rec.InitialGain, "0.000"));
        l.at(33, fmt(rec.RelTrial(t - 1).AdjFactor, "0.0000"));
        l.at(41, fmt(rec.RelTrial(t - 1).Gain, "0.000"));
        l.at(51, flag(std::abs(1 - rec.RelTrial(t - 1).Gain) > kFieldRangeLimit));
    }
    l.empty();
    l.line().at(20, "Average");
    // The average row's ratio is the final gain divided by the existing gain. A zero InitialGain
    // leaves that cell blank instead of dividing.
    l.at(33, rec.InitialGain == 0 ? std::string() : fmt(f.finalGain / rec.InitialGain, "0.0000"));
    l.at(41, fmt(f.finalGain, "0.000"));
    l.at(51, flag(std::abs(1 - f.finalGain) > kFieldRangeLimit));
    if (T > 2) {
        l.line().at(20, "Standard Deviation");
        l.at(41, fmt(*f.stdDev, "0.0000"));
    }
    f.text = l.text();
    // The sentence repeats the final gain in the same 0.000 format as the report.
    f.sentence = "The Final Gain for the replacement sensor " + rec.Serial + " is " + fmt(f.finalGain, "0.000") + ".";
    return f;
}

void WriteFieldReport(const calibdata::CalibState& state, const std::filesystem::path& path, const std::string& text) {
    // The file is written before printing because printing reads it back by its path.
    plat::writeFileAtomic(path, text);
    if (state.AutoPrint) calibdata::PrintTextFile(path.string());
}

}  // namespace relative
