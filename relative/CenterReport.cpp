/*
 * Builds and writes the text report of a center relative trial. ColumnLines assembles lines whose
 * texts start at fixed columns. CenterReportFileName and CenterReportText take the name and
 * content from the trial at index RelTrials, with its analysis-of-variance table from
 * CenterAnovaFor. PrintReportRel joins them: it creates the interim folder, writes the text in one
 * atomic step and prints it when AutoPrint is set. Every part reads trial RelTrials, so the report
 * must be made before that count is advanced.
 */
#include "relative/CenterReport.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "relative/CenterAnalysis.h"

#include <algorithm>

namespace relative {

// Every other call writes to the last line, so this is the only way to start a new one.
ColumnLines& ColumnLines::line() {
    lines_.emplace_back();
    return *this;
}

// Columns count from 1, and a column below 1 is taken as 1. A text never overwrites: when the last
// line is longer than start, a new line is opened. For example, on "abc", at(6, "x") pads to "abc
// x", at(4, "x") appends directly, and at(2, "x") starts a new line " x".
ColumnLines& ColumnLines::at(int column, const std::string& text) {
    if (lines_.empty()) line();
    const std::size_t start = static_cast<std::size_t>(std::max(column, 1) - 1);
    if (lines_.back().size() > start) line();
    lines_.back().resize(start, ' ');
    lines_.back() += text;
    return *this;
}

// The text is appended right after whatever the last line already holds, with no column alignment.
ColumnLines& ColumnLines::then(const std::string& text) {
    if (lines_.empty()) line();
    lines_.back() += text;
    return *this;
}

// Each call adds one line with nothing in it, so count blank lines appear in the report.
void ColumnLines::empty(int count) {
    for (int i = 0; i < count; ++i) line();
}

// CR LF follows every line, the last one included; no lines gives "".
std::string ColumnLines::text() const {
    std::string t;
    for (const std::string& l : lines_) t += l + plat::kCrLf;
    return t;
}

// Example: serial "AB/12" with RelTrials 1 gives "AB_12 <dd-mm-yyyy> .RL2".
std::string CenterReportFileName(const calibdata::CalibState& state, const plat::DateTime& now) {
    std::string serial = state.DeviceSerialNumber;
    // The serial is one component of the name: it cannot lead out of the interim folder.
    std::replace(serial.begin(), serial.end(), '/', '_');
    std::replace(serial.begin(), serial.end(), '\\', '_');
    // On its own, "." or ".." would name the folder itself or its parent, so either becomes "_".
    if (serial == "." || serial == "..") serial = "_";
    return serial + " " + plat::Format(now, "dd-mm-yyyy") + " .RL" + std::to_string(state.RelTrials + 1);
}

std::string CenterReportText(const calibdata::CalibState& state, const std::string& reportFileName,
                             const std::string& rawFile, const plat::DateTime& now,
                             const calibdata::ProgramVersionInfo& version) {
    // k indexes the records from 0; the heading shows k + 1.
    const int k = state.RelTrials;
    const int n = state.NumberOfDeflectionSensors;
    const calibdata::RelTrialStatsRec& stats = state.RelTrialStats(k);
    // This throws RelativeDataError naming the report for fewer than 2 sensors or an error mean
    // square not above 0, before any line is built.
    const CenterAnova a = CenterAnovaFor(stats, n, reportFileName);
    // One format serves the averages, the standard deviations and the standard error.
    const std::string deflection = GetFormatString(0, state);

    ColumnLines r;
    r.line().at(32, "FWD Calibration");
    r.line().at(12, "Relative Deflection Sensor Calibration - Trial " + std::to_string(k + 1));
    r.empty();
    r.line().at(29, "Filename: " + reportFileName);
    r.line().at(25, "Raw FWD File: " + rawFile);
    r.line().at(33, "Date: " + plat::Format(now, "dd-mm-yyyy") + "     Time: " + plat::Format(now, "hh:nn"));
    r.empty();
    r.line().at(20, "System Under Test: " + state.DeviceDesignationName);
    r.line().at(25, "FWD Operator: " + state.OperatorName);
    r.line().at(7, "Calibration Equipment Operator: " + state.CalibrationCenterOperator);
    r.line().at(19, "Calibration Center: " + state.CalibrationCenter);
    r.line().at(20, "Skellmar Version: " + std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
                        std::to_string(version.Revision) + " - " + version.Comments);
    r.empty(2);
    r.line().at(7, "    Serial   Stand    Average Def.  Std.Dev. Initial  Interim   Means  Rel. Trial ");
    r.line().at(7, state.EnglishUnits
                       ? "No. Number  Position     (mils)      (mils)   Gain      Gain    Ratio     Gain"
                       : "No. Number  Position   (microns)   (microns)  Gain      Gain    Ratio     Gain");
    for (int i = 1; i <= n; ++i) {
        const calibdata::SensorRec& s = state.SensorData(i - 1);
        const calibdata::RelTrialRec& t = s.RelTrial(k);
        // A one-digit number starts at column 8 and a two-digit one at column 7, so the numbers
        // end in the same column.
        r.line().at(i >= 10 ? 7 : 8, std::to_string(i));
        r.then("  " + s.Serial);
        // The serial and its blanks fill 11 characters, and a two-digit position takes one blank
        // fewer, so positions line up on the right. Example: "1234" gets 7 blanks, then "3". A
        // serial longer than 9 characters gets only 2 blanks.
        int blanks = s.Serial.size() <= 9 ? 11 - static_cast<int>(s.Serial.size()) : 2;
        if (t.Position >= 10) --blanks;
        r.then(std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ') + std::to_string(t.Position));
        // If a long serial has already passed column 31, at() moves the average and the columns
        // after it onto a new line.
        r.at(31, plat::Format(t.Average, deflection));
        r.at(45, plat::Format(t.StdDev, deflection));
        r.at(53, plat::Format(s.InitialGain, "0.0000"));
        r.at(62, plat::Format(s.InterimGain, "0.0000"));
        r.at(71, plat::Format(t.AdjFactor, "0.0000"));
        r.at(80, plat::Format(t.Gain, "0.0000"));
    }
    r.empty();
    r.line().at(7, "         Sum of Squares    DOF       MSE       F       P ");
    const std::string ss = "#0.0000";
    // The set degrees of freedom are written as "7", the value of dfSet for 8 sets. Sensor degrees
    // of freedom start at column 35, while error and total start at 33 to leave room for more
    // digits.
    r.line().at(7, "Set").at(19, plat::Format(a.ssSet, ss)).at(35, "7").at(41, plat::Format(a.msSet, ss));
    r.at(50, plat::Format(a.fSet, "#0.00")).at(58, plat::Format(a.pSet, "Percent"));
    r.line().at(7, "Sensor").at(19, plat::Format(a.ssSensor, ss)).at(35, std::to_string(a.dfSensor));
    r.at(41, plat::Format(a.msSensor, ss)).at(50, plat::Format(a.fSensor, "#0.00"));
    r.at(58, plat::Format(a.pSensor, "Percent"));
    r.line().at(7, "Error").at(19, plat::Format(a.ssError, ss)).at(33, std::to_string(a.dfError));
    r.at(41, plat::Format(a.msError, ss));
    r.line().at(7, "Total").at(19, plat::Format(a.ssTotal, ss)).at(33, std::to_string(a.dfTotal));
    r.at(41, plat::Format(a.msTotal, ss));
    r.empty();
    r.line().at(7, "Std Error: " + plat::Format(a.stdError, deflection) + (state.EnglishUnits ? " mils" : " microns"));
    return r.text();
}

// now is taken once, so the file name and the date line in the text agree.
std::filesystem::path PrintReportRel(const calibdata::CalibState& state, const std::string& rawFile) {
    const plat::DateTime now = plat::Now();
    const std::filesystem::path folder = InterimFolderPath(state);
    const std::string name = CenterReportFileName(state, now);
    const std::string text = CenterReportText(state, name, rawFile, now, calibdata::ProgramVersion());
    std::error_code ec;
    // A folder that cannot be created throws before anything is written.
    std::filesystem::create_directories(folder, ec);
    if (ec) throw plat::FileError(folder, ec.message());
    // The name is resolved in the folder without regard to case.
    const std::filesystem::path path = plat::resolveNoCase(folder, name);
    plat::writeFileAtomic(path, text);
    // Printing happens only after the file has been fully written.
    if (state.AutoPrint) calibdata::PrintTextFile(path.string());
    return path;
}

}  // namespace relative
