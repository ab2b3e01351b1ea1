#pragma once
// The trial on the field relative results page, without widgets: what the trial's data file
// says about the FWD, what each of its test locations gave, the refusal of a file or a
// location that cannot be taken, and what the analysis leaves in the shared state. The page
// shows what it is handed through FieldResultsScreen; the trial sequence
// (relative/FieldTrialSteps.h) and the reports (relative/FieldTrialReports.h) read the same
// trial.
#include "calibdata/DropValues.h"
#include "relative/FieldAnalysis.h"
#include "relative/FieldView.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace calibdata {
class PDDXFile;
struct CalibState;
namespace pages { struct Pages; }
}  // namespace calibdata

namespace relative {

// What the results page is told to show while a trial is read and counted.
class FieldResultsScreen {
public:
    // The results of one analysed test location: headings, grids, texts, standard error.
    virtual void ShowRelativeResults(const FieldResultsView& view) = 0;
    // Show Rel. Trial Plot, Next and the standard error only for an analysed trial; without
    // one, nothing of an earlier file stays on the page.
    virtual void OfferResults() = 0;
    // The results page brought to the front.
    virtual void ShowPage() = 0;
    // Next reads "&Accept" from the first counted trial on.
    virtual void SetAcceptCaption() = 0;

protected:
    ~FieldResultsScreen() = default;
};

// The trial on the page: the file's FWD, its analysed test locations, the replaced sensor's
// texts and the view of the location shown last.
struct FieldTrialOnPage {
    std::string ReportLetter = "M";  // "S" while a sensor is replaced
    int ReplacedSensor = 0;          // 1..N, or 0 for none
    FieldTrialHeader header;
    std::string endDate, fwdSerial, operatorName;  // as the data file holds them
    std::map<int, FieldAnalysis> analyses;         // by test location
    std::map<int, FieldLocationDrops> drops;       // by test location
    std::map<int, double> criticalF;               // by test location
    std::string ReplaceCheckText, ReplaceGainText;
    FieldResultsView view;

    bool analysed() const { return !analyses.empty(); }
    // The location the trial report is of: 1, or the last one analysed when 1 was refused.
    // Only for an analysed trial.
    int reportLocation() const;
};

// What reading and counting a trial reach: the shared state, the pages, the results page's
// screen and the trial on it.
struct FieldTrialRun {
    calibdata::CalibState& state;
    calibdata::pages::Pages& pages;
    FieldResultsScreen& screen;
    FieldTrialOnPage& trial;
};

// The chosen data file: FieldDataFolder + its name (FieldDataBaseName + "." + FieldDataExtension).
std::string FieldDataPath(const calibdata::CalibState& state);
std::string FieldDataFileName(const calibdata::CalibState& state);

// Runs `read`; a trial file or drop line that cannot be taken comes back as its message.
// This is where the reading's refusals are caught; what else goes wrong passes on.
template <class Read>
std::optional<std::string> FieldReadRefusal(Read&& read) {
    try {
        std::forward<Read>(read)();
    } catch (const FieldDataError& e) {
        return std::string(e.what());
    } catch (const calibdata::DropLineError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// A refused file or location: the message (critical), then the set-up page again for
// another file.
void RefuseFieldTrial(calibdata::pages::Pages& pages, const std::string& message);

// Start: the trial's data set taken in (the page's grids reset before). The trial is begun
// anew; the file is refused as a whole when its header or any of its drop lines cannot be
// taken (nothing of it kept, the page offering nothing); otherwise every test location is
// read, analysed and shown in turn, until one that cannot be read at all ends the reading.
void StartFieldTrial(const FieldTrialRun& run, const calibdata::PDDXFile& pddx, int replacedSensor);

// One test location: its drop count checked (messages 250 and 251, or the sensor count the
// analysis cannot use), its drops read, stored and analysed, the replaced sensor checked,
// the Cochran test, and the results shown. False when the file cannot be read further.
bool ReadRelativeTrialData(const FieldTrialRun& run, int location, const calibdata::PDDXFile& pddx);

// The replaced sensor's check (nothing unless it is 1..N): its means ratio and gain replace
// the analysis's, in `a` and in the state's current relative trial, so that the page, the
// message and the trial report show the same figures; the page keeps the two texts of the
// report, and message 172 tells the verdict.
void ReplaceSensorCheck(const FieldTrialRun& run, FieldAnalysis& a);

// What the view of a location reads from the state and the trial.
FieldResultsInput FieldResultsInputFor(const calibdata::CalibState& state, const FieldTrialOnPage& trial,
                                       int location);
// What a view leaves in the state: the replaced sensor's final gain and the spread of its
// gains, and the current relative trial's standard error (when the trial has a place).
void StoreFieldResultsView(calibdata::CalibState& state, const FieldResultsView& view, int replacedSensor);
// The view of `location` worked out, kept as the trial's view, stored and shown.
void ShowRelativeResults(const FieldTrialRun& run, int location);

}  // namespace relative
