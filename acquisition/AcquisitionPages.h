#pragma once
// What the acquisition windows need of the pages of higher folders. The program wires the
// real pages at start-up; tests wire recording fakes. No member has a default: whatever
// implements this says what each one does.
#include <string>

namespace acq {

class AcquisitionPages {
public:
    virtual ~AcquisitionPages() = default;
    // Text of the setup page's simulation-files folder box (txtSimDataLocation).
    virtual std::string simulationFolder() = 0;
    // Recomputes the accelerometer constants after the daily flip voltages changed.
    virtual void ComputeAccelFlipCalibration() = 0;
    // The simulator window's Next button: bring the trial driver page to the front.
    virtual void showTrialDriverPage() = 0;
    // Its Main Menu button: bring the main menu page to the front.
    virtual void showMainMenuPage() = 0;
    virtual void SetProcedureName(const std::string& name) = 0;
};

}  // namespace acq
