/*
 * Builds the plain-text reports of a reference trial and writes them to files. ReportText
 * assembles CR LF-ended lines by placing items at 1-based columns; header, dropTable and results
 * lay out the shared sections, and LoadCellReportText and SensorReportText compose a whole report
 * from the calibration state's current trial. TrialReportNames gives one name for the load cell
 * trial or one per deflection sensor, in sensor order, and WriteTrialReports builds and writes
 * each report, collecting a per-file error instead of stopping at the first failure.
 */
#include "fwddata/TrialReport.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/SharedRoutines.h"
#include "drops/DropTable.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <set>
#include <span>

namespace fwddata {

namespace {

// Builds report text line by line, placing items at 1-based columns.
class ReportText {
public:
    // Starts `item` at column `col` of the current line; when the line already reaches
    // that column, on a new line.
    ReportText& at(int col, const std::string& item) {
        // Example: with the line "abc" (3 characters), at(5, "x") pads one space and leaves "abc
        // x", x in column 5; at(3, "x") would close the line first and pad two spaces on the new
        // one.
        if (static_cast<int>(line_.size()) >= col) end();
        line_.append(static_cast<std::size_t>(col - 1) - line_.size(), ' ');
        line_ += item;
        return *this;
    }
    ReportText& add(const std::string& item) {
        line_ += item;
        return *this;
    }
    ReportText& end() {
        text_ += line_ + plat::kCrLf;
        line_.clear();
        return *this;
    }
    ReportText& empty() { return end(); }
    std::string take() {
        // A line still being built is closed first, so callers need not end the last one.
        if (!line_.empty()) end();
        return std::move(text_);
    }

private:
    std::string text_;
    std::string line_;
};

struct TableShape {
    int heights = 0;
    int drops = 0;
};

TableShape shape(const calibdata::CalibState& s) {
    TableShape t;
    // Caps the table so it never indexes past the 41 drop values: 4 heights of 12 drops give 41 /
    // 4 = 10 drops a height, 40 values in all.
    t.heights = std::clamp<int>(s.NumberLoadLevels, 0, calibdata::CalibLimits::MaxLoadLevels);
    t.drops = std::max<int>(s.NumberDropsPerLoadLevel, 0);
    if (t.heights > 0) t.drops = std::min(t.drops, 41 / t.heights);
    return t;
}

// The 41 drop values of a drop array (RefPeaks, DropData).
template <class DropArray>
std::span<const double> values(const DropArray& a) {
    // Reads 41 consecutive values from element 0, so the array must hold at least 41 contiguous
    // doubles.
    return {&a(0), 41};
}

// What kind of drop table: the reference table has a heading, the "Repeat Drop #" label
// and the noise marks; its rule line in the sensor report stands one column further right.
struct TableStyle {
    bool reference = false;
    // Heading and rule columns for height h are offsets from 10h, the same stride PlaceDropValue
    // uses for the values.
    int headingBase = 21;  // "Ht h" at 10h + headingBase
    int ruleBase = 19;     // "---------" at 10h + ruleBase
};

void dropTable(ReportText& r, const calibdata::CalibState& s, std::span<const double> v, const TableStyle& style) {
    const TableShape t = shape(s);
    if (style.reference) {
        for (int h = 1; h <= t.heights; ++h) r.at(10 * h + style.headingBase, "Ht " + std::to_string(h));
        r.end();
    }
    for (int d = 1; d <= t.drops; ++d) {
        // The label shares the first drop row, in column 5, ahead of the drop number at column 18.
        if (style.reference && d == 1) r.at(5, "Repeat Drop #");
        r.at(18, std::to_string(d));
        for (int h = 1; h <= t.heights; ++h) {
            // Drops of one height are stored consecutively: with 5 drops a height, drop 2 of
            // height 3 is value (3 - 1) * 5 + 1 = 11.
            const int i = (h - 1) * t.drops + (d - 1);
            const PlacedValue p = PlaceDropValue(v[i], h);
            r.at(p.column, p.text);
            // The noise mark follows the value directly, with no space, and only in the reference
            // table.
            if (style.reference && s.DropExcessNoise(i)) r.add("*");
        }
        r.end();
    }
    for (int h = 1; h <= t.heights; ++h) r.at(10 * h + style.ruleBase, "---------");
    r.end();
    if (t.drops < 1) return;  // no drops: no statistics
    std::vector<drops::ColumnStats> stats;
    // Statistics take the capped drop count from shape, the same count the rows above print.
    for (int h = 1; h <= t.heights; ++h) stats.push_back(drops::DropColumnStats(v, h, t.drops));
    r.at(18, "Mean");
    for (int h = 1; h <= t.heights; ++h) {
        const PlacedValue p = PlaceDropValue(stats[h - 1].mean, h);
        r.at(p.column, p.text);
    }
    r.end();
    r.at(15, "Std.Dev");
    for (int h = 1; h <= t.heights; ++h) {
        const PlacedValue p = PlaceDropValue(stats[h - 1].stdDev, h);
        r.at(p.column, p.text);
    }
    r.end();
}

bool anyNoise(const calibdata::CalibState& s) {
    const TableShape t = shape(s);
    // Looks only at the drops a table prints, so a mark beyond the capped shape never adds the
    // footnote.
    for (int i = 0; i < t.heights * t.drops; ++i)
        if (s.DropExcessNoise(i)) return true;
    return false;
}

// The flip calibration's temperature keeps the unit it was stored in (a flip accepted before
// the calibration's units were chosen is in the other one): it is printed in the report's
// unit, converted when it was stored in the other. A temperature stored without its unit is
// taken to be in the report's unit.
std::string temperature(const calibdata::CalibState& s) {
    double t = s.AccelDailyCalibrationTemp;
    if (s.EnglishUnits && s.AccelDailyCalibrationTemperatureUnit == "Celsius") t = calibdata::CtoF(t);
    if (!s.EnglishUnits && s.AccelDailyCalibrationTemperatureUnit == "Fahrenheit") t = calibdata::FtoC(t);
    // The degree sign is a literal separate from F or C because both are hex digits, and \xB0F
    // written together would read as one escape.
    return plat::FormatDifference(t, "##0.0") + (s.EnglishUnits ? "\xB0"
                                                         "F"
                                                       : "\xB0"
                                                         "C");
}

std::string versionText() {
    const calibdata::ProgramVersionInfo& v = calibdata::ProgramVersion();
    return std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Revision) + " - " +
           v.Comments;
}

// Lines 1 to 13 of both reports; the sensor report stands `shift` columns further right.
void header(ReportText& r, const calibdata::CalibState& s, const std::string& title, int titleCol, int shift,
            const std::string& fwdFile, const std::string& fileName, const plat::DateTime& now) {
    // Each label is placed so its colon lands at column 35 + shift: "Filename: " at 27 puts the
    // colon at 27 + 8 = 35, "Raw FWD File: " at 23 at 23 + 12 = 35; the title's column is passed
    // absolute and is not shifted.
    r.at(30 + shift, "FWD Calibration").end();
    r.at(titleCol, title).end();
    r.empty();
    r.at(27 + shift, "Filename: " + fileName).end();
    r.at(23 + shift, "Raw FWD File: " + fwdFile).end();
    r.at(31 + shift, "Date: " + plat::Format(now, "dd-mmm-yyyy") + "     Time: " + plat::Format(now, "hh:nn")).end();
    r.at(20 + shift, "Air Temperature: " + temperature(s)).end();
    r.empty();
    r.at(18 + shift, "System Under Test: " + s.DeviceDesignationName).end();
    r.at(23 + shift, "FWD Operator: " + s.OperatorName).end();
    r.at(5 + shift, "Calibration Equipment Operator: " + s.CalibrationCenterOperator).end();
    r.at(17 + shift, "Calibration Center: " + s.CalibrationCenter).end();
    r.at(19 + shift, "Skellmar Version: " + versionText()).end();
    r.empty();
}

// Every value starts at column 40; gainCol places the caller's label in front of it.
void results(ReportText& r, const calibdata::TrialRec& trial, const std::string& gainLabel, int gainCol) {
    r.at(5, "Calibration Results -").end();
    r.at(18, "Adjustment Factor:").at(40, plat::Format(trial.AdjFactor, "0.0000")).end();
    r.at(6, "Standard Error of Adj. Factor:").at(40, plat::Format(trial.StdErr, "0.0000")).end();
    r.at(gainCol, gainLabel).at(40, plat::Format(trial.Gain, "0.0000")).end();
}

// Maps a trial count to a record index: a count of 0 still gives index 0 (trial 1), and a count
// above MaxTrials gives the last record.
int trialIndex(int count) { return std::clamp(count, 1, calibdata::CalibLimits::MaxTrials) - 1; }

}  // namespace

PlacedValue PlaceDropValue(double v, int h) {
    // The column moves left as the value needs more digits, keeping one height's numbers near a
    // common right edge: for h = 2, 5.5 is "5.50" at column 43, 1234.5 is "1,234.5" at column 39.
    if (v < 10) return {plat::Format(v, "0.00"), 10 * h + 23};
    if (v < 100) return {plat::Format(v, "00.00"), 10 * h + 22};
    if (v < 1000) return {plat::Format(v, "000.0"), 10 * h + 21};
    if (v < 10000) return {plat::Format(v, "0,000.0"), 10 * h + 19};
    return {plat::Format(v, "#,000.0"), 10 * h + 18};
}

std::string LoadCellReportText(const calibdata::CalibState& s, const std::string& fwdFile, const std::string& fileName,
                               const plat::DateTime& now) {
    const int n = trialIndex(s.LoadCellRefTrials) + 1;
    const calibdata::TrialRec& trial = s.LoadCell.Trial(n - 1);
    ReportText r;
    header(r, s, "Load Cell Calibration - Trial " + std::to_string(n), 22, 0, fwdFile, fileName, now);
    const auto& c = s.ReferenceLoadCellCalibrationCoefficients;
    // A1 to A5 of the reference load cell are printed in scientific notation, two to a line, the
    // second at column 55.
    const auto e = [](double x) { return plat::Format(x, "##.00000e+00"); };
    r.at(5, "REFERENCE LOAD CELL DATA").end();
    r.at(7, "Ref. Load Cell Serial Number: " + s.ReferenceLoadCellName).end();
    r.at(9, "Load Cell Calibration Date: " + plat::Format(s.ReferenceLoadCellCalibrationDate, "mm-dd-yyyy")).end();
    r.at(7, "Load Cell Excitation Voltage: " + plat::CStr(s.ReferenceLoadCellExcitationVolts) + " volts").end();
    r.at(12, "Signal Conditioner Gain: " + s.ReferenceLoadCellGain).end();
    r.at(14, "Load Cell Sensitivity: " + plat::CStr(s.ReferenceLoadCellSensitivity) + " " + s.ReferenceLoadCellUnits)
        .end();
    r.at(4, "Reference + Calibration Reading: " + plat::FormatDifference(s.ReferenceLoadCellPlusVoltage, "#0.000000") + " volts")
        .end();
    r.at(5, "Measured + Calibration Reading: " + plat::FormatDifference(s.MeasuredPlusCalVoltage, "#0.000") + " volts").end();
    r.at(10, "Reference Unbalanced Zero: " + plat::FormatDifference(s.ReferenceLoadCellUnbalancedZero, "#0.000000") + " volts")
        .end();
    r.at(11, "Measured Unbalanced Zero: " + plat::FormatDifference(s.MeasuredUnbalancedZero, "#0.000") + " volts").end();
    r.at(5, " Load Cell Regression Coef. A1: " + e(c(0))).at(55, " A2: " + e(c(1))).end();
    r.at(20, "             A3: " + e(c(2))).at(55, " A4: " + e(c(3))).end();
    r.at(20, "             A5: " + e(c(4))).end();
    r.empty();
    r.at(20, std::string("     All loads are in ") + (s.EnglishUnits ? "Pounds" : "kN")).end();
    r.empty();
    // The reference table carries heading, drop label and noise marks; the FWD table below uses
    // the same columns without them.
    dropTable(r, s, values(s.RefPeaks), {true, 21, 19});
    if (anyNoise(s)) r.empty().at(35, "* Drops with excess noise").end();
    r.empty();
    r.at(5, "FWD LOAD CELL DATA").end();
    r.at(8, "FWD Load Cell Serial Number:").at(40, s.LoadCell.Serial).end();
    r.at(17, "OLD Load Cell Gain:").at(40, plat::Format(s.LoadCell.InitialGain, "0.0000")).end();
    r.empty();
    dropTable(r, s, values(trial.DropData), {false, 21, 19});
    results(r, trial, "        Load Cell Gain Factor:", 6);
    return r.take();
}

std::string SensorReportText(const calibdata::CalibState& s, int sensor, const std::string& fwdFile,
                             const std::string& fileName, const plat::DateTime& now) {
    const int n = trialIndex(s.RefTrials) + 1;
    const calibdata::SensorRec& rec = s.SensorData(sensor);
    const calibdata::TrialRec& trial = rec.RefTrial(n - 1);
    ReportText r;
    header(r, s, "Reference Deflection Sensor Calibration - Trial " + std::to_string(n), 12, 2, fwdFile, fileName,
           now);
    const auto& a = s.AccelRefCalibrationCoefficients;
    const auto f = [](double x) { return plat::FormatDifference(x, "#0.0000"); };
    r.at(5, "REFERENCE ACCELEROMETER DATA").end();
    r.at(10, "Accelerometer Serial Number: " + s.AccelerometerSerialNumber).end();
    r.at(1, "Accelerometer Daily Calibration Date: " + plat::Format(s.AccelDailyCalibrationDate, "mm-dd-yyyy")).end();
    r.at(1, "Accelerometer Daily Calibration Time: " + plat::Format(s.AccelDailyCalibrationTime, "hh:nn")).end();
    r.at(5, "Accelerometer Excitation Voltage: " + plat::CStr(s.AccelExcitationVolts) + " volts").end();
    r.at(14, "Signal Conditioner Gain: " + s.AccelGain).end();
    r.at(12, "Accelerometer Sensitivity: " + plat::CStr(s.AccelSensitivity) + " g").end();
    r.at(7, "Accelerometer Daily Cal. Slope: " + f(s.AccelNewSlopeFactor)).end();
    r.at(4, "Accelerometer Reference Cal. Date: " + plat::Format(s.AccelReferenceCalibrationDate, "mm-dd-yyyy")).end();
    r.at(6, "Accelerometer Reference Coef A1: " + f(a(0))).at(50, " A2: " + f(a(1))).end();
    r.at(35, "A3: " + f(a(2))).at(50, " A4: " + f(a(3))).end();
    r.empty();
    r.at(20, std::string("     All deflections are in ") + (s.EnglishUnits ? "mils" : "microns")).end();
    r.empty();
    // In the sensor report the reference table's rule stands at 10h + 20, one column right of the
    // FWD table's 10h + 19.
    dropTable(r, s, values(s.RefPeaks), {true, 19, 20});
    r.empty();
    r.at(9, "FWD DEFLECTION SENSOR DATA").end();
    r.at(11, "FWD Sensor Serial Number:").at(40, rec.Serial).end();
    r.at(3, "OLD Sensor Gain Factor:").at(40, plat::Format(rec.InitialGain, "0.0000")).end();
    r.empty();
    dropTable(r, s, values(trial.DropData), {false, 19, 19});
    r.empty();
    results(r, trial, "Sensor Calibration Gain Factor:", 7);
    return r.take();
}

std::string SafeFileNamePart(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    }
    return out;
}

std::vector<std::string> TrialReportNames(const calibdata::CalibState& s, const plat::DateTime& now) {
    // Every name begins with the device's serial and today's date, separated by a space.
    const std::string stem = SafeFileNamePart(s.DeviceSerialNumber) + " " + plat::Format(now, "dd-mmm-yyyy");
    if (s.CurrentProcedure == calibdata::ProcedureCode::LoadCell)
        return {stem + ".LC" + std::to_string(trialIndex(s.LoadCellRefTrials) + 1)};
    // Sensor reports share the extension .RF plus the trial number; the load cell's single report
    // uses .LC the same way.
    const std::string ext = ".RF" + std::to_string(trialIndex(s.RefTrials) + 1);
    std::vector<std::string> names;
    std::set<std::string> taken;  // compared without regard to case, as the file system may
    const auto key = [](const std::string& x) { return plat::toLower(x); };
    // Names come out one per sensor in sensor order, which WriteTrialReports relies on when it
    // passes a name's index as the sensor.
    const int sensors = std::clamp<int>(s.NumberOfDeflectionSensors, 0, calibdata::CalibLimits::MaxSensors);
    const int firstNumber = s.Manufacturer == calibdata::ManufacturerCode::KUAB ? 0 : 1;
    for (int k = 0; k < sensors; ++k) {
        std::string serial = SafeFileNamePart(s.SensorData(k).Serial);
        std::string name = stem + " " + serial + ext;
        // A name already used, regardless of case, takes "_" and the sensor's number until it is
        // free: two sensors with serial "X" give "X" and "X_2" ("X_1" for a KUAB, numbered from
        // 0); a further clash adds another suffix.
        while (taken.count(key(name))) {
            serial += "_" + std::to_string(k + firstNumber);
            name = stem + " " + serial + ext;
        }
        taken.insert(key(name));
        names.push_back(name);
    }
    return names;
}

std::vector<ReportWrite> WriteTrialReports(const calibdata::CalibState& s, const std::filesystem::path& folder,
                                           const std::string& fwdFile, const plat::DateTime& now) {
    const std::vector<std::string> names = TrialReportNames(s, now);
    std::vector<ReportWrite> written;
    for (std::size_t k = 0; k < names.size(); ++k) {
        ReportWrite w;
        // The plain join is set first, so a name that PathInFolder rejects still reports where it
        // was meant to go.
        w.path = folder / names[k];
        // Each report is tried on its own: a failure is kept in its entry and the loop goes on to
        // the next name.
        try {
            w.path = calibdata::PathInFolder(folder, names[k]);
            const std::string text = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell
                                         ? LoadCellReportText(s, fwdFile, names[k], now)
                                         : SensorReportText(s, static_cast<int>(k), fwdFile, names[k], now);
            plat::writeFileAtomic(w.path, text);
        } catch (const plat::FileError& e) {
            w.error = e.description();
        } catch (const std::exception& e) {
            w.error = e.what();
        }
        written.push_back(std::move(w));
    }
    return written;
}

std::string TrialReportFailureText(const std::string& where, const std::string& error) {
    // The location line is left out when where is empty; the parts are joined with CR LF.
    return "Unable to write the trial report:" + plat::kCrLf + (where.empty() ? "" : where + plat::kCrLf) + error;
}

}  // namespace fwddata
