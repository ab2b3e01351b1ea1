/*
 * Fronts the acquisition sources. It owns the simulator (created on first use), the KUSB board
 * (created by FindBoard and kept only when a board is found), the device, the buffer library and
 * the event loop. Calls are routed through target() to the source that DAQTargetType selects.
 * InitializeBoard binds that source, so its AcquisitionComplete and AcquisitionFailed are raised
 * again from this object. Capture calls pass captureMember true, which sends them to the simulator
 * in drop review mode even when a board is selected.
 */
#include "acquisition/frmDAQ.h"

#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/NoBoardDevice.h"
#include "calibdata/CalibState.h"

namespace acq {

// A missing device or buffer library falls back to NoBoardDevice or MemoryBufferLibrary, so
// neither member is null.
frmDAQ::frmDAQ(calibdata::CalibState& state, std::shared_ptr<acq::DaqDevice> device,
               std::shared_ptr<acq::BufferLibrary> buffers)
    : state_(state),
      buffers_(buffers ? std::move(buffers) : std::make_shared<acq::MemoryBufferLibrary>()),
      device_(device ? std::move(device) : std::make_shared<acq::NoBoardDevice>()),
      loop_(std::make_unique<acq::PlainEventLoop>()) {}

namespace {
constexpr int kServiceIntervalMs = 10;
}

void frmDAQ::setEventLoop(std::unique_ptr<acq::EventLoop> loop) {
    // The ticking state is carried over: if the old loop was servicing the board, the new one
    // restarts the 10 ms ticks.
    const bool ticking = loop_->ticking();
    loop_->stopTicks();
    loop_ = loop ? std::move(loop) : std::make_unique<acq::PlainEventLoop>();
    if (ticking) loop_->startTicks(kServiceIntervalMs, [this] { service(); });
}

void frmDAQ::service() {
    if (kusb_) kusb_->service();
}

frmDAQ::~frmDAQ() {
    // Ticks stop first so that service() cannot run during teardown. The bound source's handlers
    // capture this, so they are disconnected.
    loop_->stopTicks();
    if (bound_) {
        bound_->AcquisitionComplete.disconnect(completeConnection_);
        bound_->AcquisitionFailed.disconnect(failedConnection_);
    }
    kusb_.reset();
    simulator_.reset();
}

void frmDAQ::setPages(acq::AcquisitionPages* pages) {
    pages_ = pages;
    if (simulator_) simulator_->setPages(pages);
}

void frmDAQ::setTrigger(TriggerCheck* trigger) {
    trigger_ = trigger;
    if (kusb_) kusb_->setTrigger(trigger);
}

frmSimulator& frmDAQ::simulator() {
    // Created on the first call of any of its members.
    if (!simulator_) {
        simulator_ = std::make_unique<frmSimulator>(state_, *buffers_, pages_);
        // A view is attached only if a view factory exists when the simulator is first built.
        if (views_) simulator_->setView(views_->createSimulatorView(*simulator_));
    }
    return *simulator_;
}

AcquisitionBoard* frmDAQ::target(bool captureMember) {
    switch (DAQTargetType) {
    case 0: return &simulator();
    case 1:
        if (captureMember && state_.DropReviewMode) return &simulator();
        return kusb_.get();
    default: return nullptr;
    }
}

std::string frmDAQ::FindBoard() {
    // Kind 0 has no board behind it; kind 1 is the KUSB board.
    std::string name;
    kusb_ = std::make_unique<frmKUSB>(state_, *device_, *buffers_);
    kusb_->setTrigger(trigger_);
    // The board may ask to show the simulator, which creates it if needed.
    kusb_->setShowSimulator([this](bool show) { simulator().ShowSim(show); });
    // The front, not the board's window, keeps a capture going: it runs without windows too.
    kusb_->setServiceRequest([this](bool on) {
        if (on)
            loop_->startTicks(kServiceIntervalMs, [this] { service(); });
        else
            loop_->stopTicks();
    });
    if (views_) kusb_->setView(views_->createKusbView(*kusb_));
    name = kusb_->FindBoard();
    if (kusb_->BoardAvailable()) {
        DAQTargetType = 1;
        return name;
    }
    // Ticks the board may have started are stopped before it is released.
    loop_->stopTicks();
    kusb_.reset();  // no board: the board window is unloaded
    DAQTargetType = 0;
    return "Simulator";
}

void frmDAQ::bind(AcquisitionBoard& board) {
    // Rebinding disconnects the previous source first, so events are forwarded from one source at
    // a time.
    if (bound_) {
        bound_->AcquisitionComplete.disconnect(completeConnection_);
        bound_->AcquisitionFailed.disconnect(failedConnection_);
    }
    bound_ = &board;
    completeConnection_ = board.AcquisitionComplete.connect([this] { AcquisitionComplete.raise(); });
    failedConnection_ = board.AcquisitionFailed.connect([this](const std::string& e) { AcquisitionFailed.raise(e); });
}

void frmDAQ::InitializeBoard() {
    switch (DAQTargetType) {
    case 0:
        bind(simulator());
        simulator().Initialize();
        break;
    case 1:
        // Without a board object nothing is initialised and no source is bound.
        if (!kusb_) return;
        bind(*kusb_);
        kusb_->InitializeBoard();
        break;
    default: break;
    }
}

std::int16_t frmDAQ::CurrentChannelType() {
    AcquisitionBoard* b = target(false);
    // With no source (a kind other than 0 or 1, or kind 1 with no board object), queries answer 0,
    // false or empty text.
    return b ? b->CurrentChannelType() : 0;
}

void frmDAQ::setCurrentChannelType(std::int16_t type) {
    if (AcquisitionBoard* b = target(false)) b->setCurrentChannelType(type);
}

std::int32_t frmDAQ::TriggerThreshold() {
    AcquisitionBoard* b = target(false);
    return b ? b->TriggerThreshold() : 0;
}

void frmDAQ::setTriggerThreshold(std::int32_t threshold) {
    if (AcquisitionBoard* b = target(false)) b->setTriggerThreshold(threshold);
}

void frmDAQ::ShowDAQ(bool show) {
    if (AcquisitionBoard* b = target(false)) b->Show(show);
}

bool frmDAQ::OneConversion(std::int16_t channel, float& reading) {
    if (AcquisitionBoard* b = target(false)) return b->OneConversion(channel, reading);
    return false;
}

std::string frmDAQ::ConversionError() {
    if (AcquisitionBoard* b = target(false)) return b->ConversionError;
    return "No acquisition source is in use.";
}

void frmDAQ::DAQWaitforButton(std::int16_t channel, std::int16_t& key) {
    if (AcquisitionBoard* b = target(false)) b->WaitforButton(channel, key);
}

void frmDAQ::CaptureBlock(std::int16_t channel) {
    if (AcquisitionBoard* b = target(true)) b->CaptureBlock(channel);
}

void frmDAQ::GetResultsVolts(std::span<float> volts, std::int32_t& count) {
    if (AcquisitionBoard* b = target(true)) b->GetResultsVolts(volts, count);
}

void frmDAQ::GetResultsVolts(calibdata::CalibState& state) {
    // The span covers all of CapturedVolts, and SampleCount is passed by reference to the source's
    // GetResultsVolts.
    std::span<float> volts(state.CapturedVolts.begin(), state.CapturedVolts.end());
    GetResultsVolts(volts, state.SampleCount);
}

void frmDAQ::AbortAcquisition() {
    if (AcquisitionBoard* b = target(true)) b->StopAcq();
}

bool frmDAQ::BlockCaptured() {
    AcquisitionBoard* b = target(true);
    return b && b->BlockCaptured;
}

bool frmDAQ::BoardAvailable() {
    AcquisitionBoard* b = target(false);
    return b && b->BoardAvailable();
}

bool frmDAQ::CaptureFailed() {
    AcquisitionBoard* b = target(true);
    return b && b->CaptureFailed;
}

std::optional<double> frmDAQ::BlockShuntMultiplier() {
    AcquisitionBoard* b = target(true);
    // Only the simulator carries a shunt multiplier per block; with a board or no source, nothing
    // is returned.
    if (!b || b != simulator_.get()) return std::nullopt;
    return simulator_->BlockShuntMultiplier();
}

std::string frmDAQ::CaptureError() {
    AcquisitionBoard* b = target(true);
    return b ? b->CaptureError : std::string();
}

}  // namespace acq
