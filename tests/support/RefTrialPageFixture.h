#pragma once
// A page of the sensors' reference calibration with recording fakes around it, as the tests
// of the reference trial's pages begin: the calibration's interim files named in the test's
// folder, the reference procedure under way, and the page shown in the host with what the
// fakes recorded until then cleared.
#include "calibdata/CalibState.h"
#include "shell/qt/Page.h"
#include "tests/shell/PageFixture.h"

#include <QSize>

#include <string>

namespace skmtest {

class RefTrialPageFixture : public PageFixture {
protected:
    // The state of a reference trial; `interimBaseName` names the interim calibration (its
    // folder and, with ".DDX", its file in the program folder).
    void beginRefTrial(const std::string& interimBaseName = "InterimCal20240315") {
        calibdata::CalibState& s = *state;
        s.ProgramFolder = dir.path();
        s.InterimFileName = interimBaseName + ".DDX";
        s.InterimBaseName = interimBaseName;
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    }
    // Shows the page in a host of `size`, in front when asked; the log starts empty after it.
    void showPage(shell::Page* page, QSize size = {1000, 700}, bool inFront = false) {
        host.resize(size);
        host.addPage(page);
        host.show();
        if (inFront) page->bringToFront();
        fakes.log.clear();
    }
};

}  // namespace skmtest
