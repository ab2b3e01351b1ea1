#pragma once
// A field relative trial run without widgets: a fresh state in the monthly procedure at its
// results step, the pages recording what they are asked, the seams answering scripted, a
// results screen that records what it is told, and the data file's folder in a temporary
// folder (the reports land there).
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/FakeSeams.h"
#include "relative/FieldTrialReading.h"
#include "tests/relative/FieldTrialFile.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace skmtest {

struct RecordingResultsScreen : relative::FieldResultsScreen {
    std::vector<std::string> calls;
    relative::FieldResultsView shown;  // the last view shown
    void ShowRelativeResults(const relative::FieldResultsView& view) override {
        calls.push_back("ShowRelativeResults");
        shown = view;
    }
    void OfferResults() override { calls.push_back("OfferResults"); }
    void ShowPage() override { calls.push_back("ShowPage"); }
    void SetAcceptCaption() override { calls.push_back("SetAcceptCaption"); }
};

struct FieldTrialRig {
    plat::ScopedFakeSeams seams;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    RecordingPages fakes{*state};
    RecordingResultsScreen screen;
    relative::FieldTrialOnPage trial;
    TempDir folder;
    relative::FieldTrialRun run{*state, fakes.pages, screen, trial};

    explicit FieldTrialRig(int procedure = calibdata::ProcedureCode::MonthlyRelative) {
        state->CurrentProcedure = procedure;
        state->CurrentProcStep = procedure == calibdata::ProcedureCode::MonthlyRelative
                                     ? calibdata::StepCode::MonthlyTrialResults
                                     : calibdata::StepCode::ReplaceTrialResults;
        state->EnglishUnits = false;
        state->FieldDataFolder = folder.path().string() + "/";
        state->FieldDataBaseName = "M0309";
        state->FieldDataExtension = "F25";
        seams.clock.current = {2009, 3, 3, 10, 0, 0};
    }
    std::string dataFile() const { return state->FieldDataFolder + "M0309.F25"; }
    std::string report(const std::string& extension) const {
        return state->FieldDataFolder + "M0309_03-Mar-2009." + extension;
    }

    // The trial file's text read as the converter's output and handed to the results page.
    void start(const std::string& text, int replacedSensor = 0) {
        calibdata::PDDXFile pddx;
        calibdata::ReadPDDXText(text, "trial.ddx", pddx, false, *state);
        relative::StartFieldTrial(run, pddx, replacedSensor);
    }
    std::vector<std::string> boxTitles() const {
        std::vector<std::string> t;
        for (const auto& a : seams.box.asked) t.push_back(a.title);
        return t;
    }
};

// The 7-sensor trial of the tests, `locations` copies of its test location.
inline std::string sevenSensorTrial(int locations = 1) {
    return fieldTrialText(7, fieldDrops(7, sevenSensorEffect), locations);
}

}  // namespace skmtest
