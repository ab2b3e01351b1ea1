#pragma once
// The KUSB board: board discovery, averaged single readings and the triggered block
// capture. The analog input runs continuously at 15000 samples per second into a queue
// of 30 buffers of 500 samples; every filled buffer is copied into a ring of the last 30
// buffers and, from the third buffer on, handed sample by sample to the software trigger
// until it fires; 10000 samples after the trigger sample the capture stops, BlockCaptured
// is set and AcquisitionComplete is raised. GetResultsVolts returns the ring, oldest
// buffer first, in volts.
//
// Qt-free, whatever its name: the window "DAQ - KUSB" (acquisition/qt/AcquisitionWindows)
// shows the state through KusbView; the acquisition front calls service() while a capture
// runs, so that a device without events of its own (the emulated board) can produce its
// samples, with or without the window.
#include "acquisition/AcquisitionBoard.h"
#include "acquisition/AcquisitionViews.h"
#include "acquisition/CodeToVolts.h"
#include "acquisition/DaqDevice.h"
#include "acquisition/TriggerCheck.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace calibdata { struct CalibState; }

namespace acq {

class frmKUSB : public AcquisitionBoard {
public:
    static constexpr std::int32_t kSamplesPerBuffer = 500;
    static constexpr std::int16_t kRingSize = 30;          // 15000 / 500
    static constexpr std::int16_t kBufferCount = 30;
    static constexpr std::int32_t kPostTriggerTarget = 10000;
    static constexpr std::int32_t kSkipLimit = 1;
    static constexpr double kFrequency = 15000.0;
    static constexpr std::size_t kLogLimit = 32000;        // characters of txtLog kept

    frmKUSB(calibdata::CalibState& state, acq::DaqDevice& device, acq::BufferLibrary& buffers);
    ~frmKUSB() override;
    frmKUSB(const frmKUSB&) = delete;
    frmKUSB& operator=(const frmKUSB&) = delete;

    void setView(std::unique_ptr<acq::KusbView> view);
    acq::KusbView* view() const { return view_.get(); }
    // The drop page's trigger; null: a capture triggers at its first scanned sample.
    void setTrigger(TriggerCheck* trigger) { trigger_ = trigger; }
    // Shows or hides the simulator window (ShowKUSB in review mode).
    void setShowSimulator(std::function<void(bool)> show) { showSimulator_ = std::move(show); }
    // Told true when a capture starts and false when it stops: while true, service() must
    // be called regularly (the acquisition front's tick).
    void setServiceRequest(std::function<void(bool)> request) { serviceRequest_ = std::move(request); }

    // AcquisitionBoard
    std::string BoardName() const override { return mvarBoardName; }
    void setBoardName(const std::string& name) override { mvarBoardName = name; }
    bool BoardAvailable() const override { return mvarBoardAvailable; }
    std::int16_t CurrentChannelNumber() const override { return mvarCurrentChannelNumber; }
    void setCurrentChannelNumber(std::int16_t c) override { mvarCurrentChannelNumber = c; }
    std::int16_t CurrentChannelType() const override { return mvarCurrentChannelType; }
    void setCurrentChannelType(std::int16_t t) override { mvarCurrentChannelType = t; }
    std::int32_t TriggerThreshold() const override { return mvarTriggerThreshold; }
    void setTriggerThreshold(std::int32_t t) override { mvarTriggerThreshold = t; }
    void Show(bool show) override { ShowKUSB(show); }
    void Initialize() override { InitializeBoard(); }
    bool OneConversion(std::int16_t channel, float& reading) override;
    void WaitforButton(std::int16_t channel, std::int16_t& key) override;
    void CaptureBlock(std::int16_t channel) override;
    void GetResultsVolts(std::span<float> volts, std::int32_t& count) override;
    void StopAcq() override;

    void ShowKUSB(bool show);
    // The window "DAQ - KUSB" is a monitor of the captures: each capture shows it, and the
    // pages that capture hide it again here (ShowKUSB does nothing with a board).
    void Hide();
    bool Visible() const { return view_ && view_->isShown(); }
    // The name of the first board, or "" (BoardAvailable false) when none is installed.
    std::string FindBoard();
    void InitializeBoard();

    // The event loop's regular call while a capture runs.
    void service();
    // Window handlers.
    void Command1_Click();
    void Form_Unload();  // closing the window: stop request and StopAcq

    // What the window shows.
    const std::string& txtLog() const { return log_; }
    const std::string& Label1() const { return label1_; }

    // Capture state, for tests and the monitor.
    std::int16_t NewestRow() const { return newestRow_; }
    std::int32_t FilledBuffers() const { return filledBuffers_; }
    std::int32_t PostTriggerSamples() const { return postTriggerSamples_; }
    bool Triggered() const { return triggered_; }
    std::int32_t SamplesPerBuffer() const { return samplesPerBuffer_; }
    std::size_t BuffersHeld() const { return captureBuffers_.size(); }

    // The values behind the properties.
    std::string mvarBoardName;
    bool mvarBoardAvailable = false;
    std::int16_t mvarCurrentChannelNumber = 0;
    std::int16_t mvarCurrentChannelType = 0;
    std::int32_t mvarTriggerThreshold = 0;

private:
    void InitDAQObject();
    void StartAcq();
    void BufferDone();
    void handleBuffer();
    // Ends a failed capture, then shows its "OLE Automation Error" box: a buffer event that
    // arrives while the box is open finds no capture and shows no second box.
    void failCapture(const acq::AcqError& e, bool clearAutomationError = false);
    std::string errorReport(const acq::AcqError& e);
    void showAutomationError(const std::string& report);
    void logLine(const std::string& text);
    void logAppend(const std::string& text);
    void logStepError(const acq::AcqError& e);
    void freeHeldBuffers();

    calibdata::CalibState& state_;
    acq::DaqDevice& device_;
    acq::BufferLibrary& buffers_;
    std::unique_ptr<acq::KusbView> view_;
    TriggerCheck* trigger_ = nullptr;
    std::function<void(bool)> showSimulator_;
    std::function<void(bool)> serviceRequest_;

    // The ring of the last buffers: A/D codes, and how many samples each row holds.
    std::array<std::array<std::uint32_t, kSamplesPerBuffer>, kRingSize> bufferRing_{};
    std::array<std::int32_t, kRingSize> rowSamples_{};
    std::int16_t newestRow_ = 0;
    std::int32_t filledBuffers_ = 0;
    bool skipBuffers_ = true;
    bool triggered_ = false;
    std::int32_t postTriggerSamples_ = 0;
    std::int32_t samplesPerBuffer_ = kSamplesPerBuffer;
    std::int16_t scanChannels_ = 1;
    AdcFormat format_;
    bool capturing_ = false;  // between StartAcq and StopAcq
    // Buffers allocated for the capture and not yet freed.
    std::set<acq::BufferHandle> captureBuffers_;
    std::vector<float> plotScratch_;

    std::string log_;
    std::string label1_;
};

}  // namespace acq
