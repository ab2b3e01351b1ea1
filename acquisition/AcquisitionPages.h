#pragma once
// What the acquisition windows need of the pages of higher folders. The program wires the
// real pages at start-up; tests wire recording fakes. Every member has a harmless default.
#include <string>

namespace acq {

class AcquisitionPages {
public:
    virtual ~AcquisitionPages() = default;
    // Text of the setup page's simulation-files folder box (txtSimDataLocation).
    virtual std::string simulationFolder() { return {}; }
    // Recomputes the accelerometer constants after the daily flip voltages changed.
    virtual void ComputeAccelFlipCalibration() {}
    // The simulator window's Next button: bring the trial driver page to the front.
    virtual void showTrialDriverPage() {}
    // Its Main Menu button: bring the main menu page to the front.
    virtual void showMainMenuPage() {}
    virtual void SetProcedureName(const std::string&) {}
};

}  // namespace acq
