#pragma once
// The report files of a field relative calibration, written beside the FWD data file that
// the operator chose: the report of each counted trial ("MC" or "SC" + trial number), the
// monthly final gains ("MFG") and the final gain of a replaced sensor ("SFG"). Fixed-layout
// Windows-1252 text, lines ended by CR LF, a page break being a line of one form feed.
#include "platform/DateTime.h"
#include "relative/FieldAnalysis.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace calibdata { struct CalibState; }

namespace relative {

// folder + base + "_" + date ("dd-mmm-yyyy") + "." + letter ("M" or "S") + kind ("C1", "FG").
std::string FieldReportFileName(const std::string& folder, const std::string& baseName, const plat::DateTime& date,
                                const std::string& letter, const std::string& kind);

// The header block's values: the data file's FWD serial and operator, the date text and
// the data file's name (base + "." + extension).
struct FieldReportHeader {
    int procedure = 0;
    std::string fwdSerial, operatorName, date, dataFileName;
};

// What the trial report reads besides the analysis.
struct FieldTrialReportInput {
    FieldReportHeader header;
    int trial = 0;  // RelTrials, already counted
    const FieldAnalysis* analysis = nullptr;
    const FieldLocationDrops* drops = nullptr;
    double criticalF = 0;
    std::vector<std::string> serial;  // 1..N
    std::vector<double> gain;         // 1..N
    int replacedSensor = 0;
    std::string replaceCheckText, replaceGainText;
    bool englishUnits = true;
    std::string standardError0, standardError1;  // txtStandardError_0, _1
    std::string results, resultsAnova;            // txtResults, txtResultsAnova
};
struct FieldTrialReport {
    std::string text;
    std::vector<std::string> ToleranceFlag, RangeFlag;  // 1..N: "YES" or " NO"
    int ToleranceFlagCount = 0, RangeFlagCount = 0;
};
FieldTrialReport FieldTrialReportText(const FieldTrialReportInput& in);

// The monthly final gain report from the records (trials 1..RelTrials).
std::string FieldFinalReportText(const calibdata::CalibState& state, const FieldReportHeader& header,
                                 const std::vector<std::string>& serial, const std::vector<double>& gain);

// The replaced sensor's final gain over trials 1..T and, for more than one trial, the
// standard deviation of its trial gains; the report and the sentence for message 173.
struct FieldReplaceFinal {
    double finalGain = 0;
    std::optional<double> stdDev;
    std::string text;
    std::string sentence;
};
// Throws std::out_of_range when the sensor is not 1..N or no trial is counted.
FieldReplaceFinal FieldReplaceFinalReport(const calibdata::CalibState& state, const FieldReportHeader& header,
                                          int replacedSensor);

// Writes a report atomically and prints it when AutoPrint is set (a printing failure does
// not count). Throws plat::FileError when it cannot be written.
void WriteFieldReport(const calibdata::CalibState& state, const std::filesystem::path& path, const std::string& text);

}  // namespace relative
