/*
 * Builds the cells, headings, colours and captions of the reference review from the calibration
 * state, without touching a page. One grid shows a single trial's fit, and a summary compares
 * trials. For an even trial count the summary adds each sensor's mean gain and pair check.
 * Headings come from column format strings that HeadingsFromFormat splits back into texts. Colours
 * mark values beyond FitLimits::SlopeStdErr, PairDiffFails and RefPairLimit.
 */
#include "fwddata/RefReviewView.h"

#include "fwddata/TrialFit.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace fwddata {

namespace {

// Each '|' begins a column and its leading '^' is an alignment mark that HeadingsFromFormat
// strips; these three head the number, serial and initial gain columns.
constexpr const char* kFixedColumns = "^  Serial   |^      Serial       |^ Initial  ";

std::string trialColumn(int t) { return "|^    Trial " + std::to_string(t) + "    "; }

// The first three cells of a sensor's row: its number, serial and initial gain.
std::vector<ReviewCell> sensorCells(const calibdata::SensorRec& sensor, int s, int columns) {
    // The cells after the third are left default-constructed for the caller to fill.
    std::vector<ReviewCell> row(static_cast<std::size_t>(columns));
    row[0].text = std::to_string(s + 1);
    row[1].text = sensor.Serial;
    row[2].text = plat::Format(sensor.InitialGain, "0.000");
    return row;
}

std::vector<ReviewCell> emptyRow(int columns) { return std::vector<ReviewCell>(static_cast<std::size_t>(columns)); }

}  // namespace

// Example: "^ A|<B|" gives " A", "B" and an empty last heading. Only one leading ^, < or > is
// stripped, and an empty format gives one empty heading.
std::vector<std::string> HeadingsFromFormat(const std::string& format) {
    std::vector<std::string> texts;
    std::size_t from = 0;
    while (true) {
        const std::size_t bar = format.find('|', from);
        std::string column = format.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (!column.empty() && (column[0] == '^' || column[0] == '<' || column[0] == '>')) column.erase(0, 1);
        texts.push_back(column);
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return texts;
}

std::string RefTrialGridFormat(int n) {
    std::string f = kFixedColumns;
    // The one trial's heading is repeated over its three columns: standard error, adjustment
    // factor and reference gain.
    for (int k = 0; k < 3; ++k) f += trialColumn(n);
    return f;
}

std::string RefSummaryGridFormat(int n) {
    std::string f = kFixedColumns;
    for (int t = 1; t <= n; ++t) f += trialColumn(t);
    // Only two and four trials get the two further headings.
    if (n == 2) f += "|^ Interim |^   Trial Pair   ";
    else if (n == 4) f += "|^ Interim |^ Standard ";
    return f;
}

ReviewGrid RefTrialGrid(const calibdata::CalibState& s, int n) {
    ReviewGrid g;
    g.headings = HeadingsFromFormat(RefTrialGridFormat(n));
    g.subHeadings = {"No.", "Number", "Gain", "Std. Error", "Adj. Factor", "Ref. Gain"};
    const int columns = 6;
    // A trial number out of range yields the headings and subheadings with no rows.
    if (n < 1 || n > calibdata::CalibLimits::MaxTrials) return g;
    const int t = n - 1;
    for (int k = 0; k < RefSensorCount(s); ++k) {
        const calibdata::SensorRec& sensor = s.SensorData(k);
        const calibdata::TrialRec& trial = sensor.RefTrial(t);
        std::vector<ReviewCell> row = sensorCells(sensor, k, columns);
        // Orange when the fit's standard error is over FitLimits::SlopeStdErr, cyan otherwise.
        row[3] = {plat::Format(trial.StdErr, "0.0000"), trial.StdErr > FitLimits::SlopeStdErr
                                                            ? calibdata::pages::ColourLightOrange
                                                            : calibdata::pages::ColourLightCyan};
        row[4] = {plat::Format(trial.AdjFactor, "0.0000"), calibdata::pages::ColourWindowBackground};
        row[5].text = plat::Format(trial.Gain, "0.000");
        g.rows.push_back(std::move(row));
    }
    g.rows.push_back(emptyRow(columns));
    std::vector<ReviewCell> change = emptyRow(columns);
    change[1].text = "Avg.Change";
    // The last row gives the trial's average change through FormatDifference as a percent.
    change[5].text = plat::FormatDifference(s.RefTrialStats(t).Change, "Percent");
    g.rows.push_back(std::move(change));
    return g;
}

ReviewSummary RefSummaryView(const calibdata::CalibState& s, const RefSensorStats& stats, int n) {
    ReviewSummary v;
    ReviewGrid& g = v.grid;
    // An out-of-range count is clamped here, where RefTrialGrid returns no rows.
    n = std::clamp(n, 0, calibdata::CalibLimits::MaxTrials);
    const bool even = n > 0 && n % 2 == 0;
    // Example: two trials give 3 + 2 + 2 = 7 columns, with gains in 3 and 4, the mean in 5 and the
    // difference in 6. Four trials give 9, with the mean in 7 and the last column at 8.
    const int columns = 3 + n + (even ? 2 : 0);
    g.headings = HeadingsFromFormat(RefSummaryGridFormat(n));
    g.subHeadings = {"No.", "Number", "Gain"};
    for (int t = 1; t <= n; ++t) g.subHeadings.push_back("Ref. Gain");
    if (even) {
        g.subHeadings.push_back("  Gain   ");
        g.subHeadings.push_back(n == 4 ? "Deviation" : "Difference");
    }
    bool pairFailed = false;
    for (int k = 0; k < RefSensorCount(s); ++k) {
        const calibdata::SensorRec& sensor = s.SensorData(k);
        std::vector<ReviewCell> row = sensorCells(sensor, k, columns);
        for (int t = 1; t <= n; ++t)
            row[t + 2] = {plat::Format(sensor.RefTrial(t - 1).Gain, "0.000"), calibdata::pages::ColourWindowBackground};
        if (even) {
            row[n + 3].text = plat::Format(stats.SensorMeanGain[k], "0.000");
            const double diff = stats.SensorPairDiff[k];
            const bool fails = PairDiffFails(diff);
            pairFailed = pairFailed || fails;
            // Any one failing sensor marks the whole pair check failed for the notes and captions
            // below.
            row[n + 4] = {plat::FormatDifference(diff, "0.0000"), fails ? calibdata::pages::ColourLightOrange : ColourLightGreen};
            // With four trials n + 4 is 8, so the standard deviation replaces the difference text
            // just written; the difference still counts toward pairFailed.
            if (n == 4) {
                const double sd = stats.SensorGainStdDev[k];
                row[8] = {plat::Format(sd, "0.0000"), std::fabs(sd) > RefPairLimit
                                                          ? calibdata::pages::ColourLightYellow
                                                          : calibdata::pages::ColourWindowBackground};
            }
        }
        g.rows.push_back(std::move(row));
    }
    g.rows.push_back(emptyRow(columns));
    std::vector<ReviewCell> change = emptyRow(columns);
    change[1].text = "Avg.Change";
    for (int t = 1; t <= n; ++t) change[t + 2].text = plat::FormatDifference(s.RefTrialStats(t - 1).Change, "Percent");
    g.rows.push_back(std::move(change));

    // A passed check hides Reject; a failed one turns Accept into Next and shows Results.
    if (!pairFailed) {
        v.notes = RefReviewText::Passed;
        v.notesBack = ColourLightGreen;
        v.acceptCaption = "&Accept";
        v.rejectCaption = "&Reject";
        v.rejectVisible = false;
    } else {
        v.notes = RefReviewText::PairFailed;
        v.notesBack = calibdata::pages::ColourLightOrange;
        v.acceptCaption = "&Next";
        v.rejectCaption = "&Results";
        v.rejectVisible = true;
    }
    // Four trials override the notes, their colour and the accept caption, but keep the reject
    // caption and visibility the pair check chose.
    if (n == 4) {
        v.notes = RefReviewText::FourTrials;
        v.notesBack = calibdata::pages::ColourWindowBackground;
        v.acceptCaption = "&Accept";
    }
    // Shown only for an even trial count, where the mean and pair columns are built.
    v.frameVisible = even;
    return v;
}

}  // namespace fwddata
