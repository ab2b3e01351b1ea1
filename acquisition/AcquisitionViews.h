#pragma once
// What the capture logic shows in its two windows, "DAQ - KUSB" and "DAQ Simulation".
// The Qt windows implement these; without them (tests, or before the windows exist) the
// logic runs the same and shows nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace acq {
class frmKUSB;
class frmSimulator;
}

namespace acq {

class KusbView {
public:
    virtual ~KusbView() = default;
    virtual void setVisible(bool visible) = 0;
    virtual bool isShown() const = 0;
    virtual void setStatus(const std::string& label1) = 0;
    virtual void setQueueSizes(int ready, int inProcess, int done) = 0;
    virtual void setQueueDoneAtEnd(int done) = 0;
    virtual void setLog(const std::string& log) = 0;
    // The live plot: each filled buffer replaces the last, scaled automatically.
    virtual void plotBuffer(std::span<const float> samples) = 0;
    virtual int plotLength() const = 0;  // samples across the plot
    virtual void setMarker(bool on, int position, std::uint32_t rgb) = 0;
};

class SimulatorView {
public:
    virtual ~SimulatorView() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setFileName(const std::string& text) = 0;
    // Strip-chart mode with a fixed vertical range; appendStrip() adds samples at the right.
    virtual void startStripChart(float yMin, float yMax) = 0;
    virtual void appendStrip(std::span<const float> samples) = 0;
    // The playback timer: while enabled the window calls frmSimulator::Timer1_Timer() every 5 ms.
    virtual void setTimerEnabled(bool enabled) = 0;
};

// Creates the windows for the logic objects; the program installs the Qt one.
class AcquisitionViews {
public:
    virtual ~AcquisitionViews() = default;
    virtual std::unique_ptr<KusbView> createKusbView(frmKUSB& board) = 0;
    virtual std::unique_ptr<SimulatorView> createSimulatorView(frmSimulator& simulator) = 0;
};

}  // namespace acq
