#include "acquisition/frmKUSB.h"

#include "acquisition/AcqError.h"
#include "acquisition/OLBuffers.h"
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <algorithm>

namespace acq {

namespace {

constexpr long kAutomationError = 440;
constexpr std::uint32_t kMarkerBlue = calibdata::pages::ColourBlue;
constexpr int kWaitforButtonReads = 1000;

}  // namespace

frmKUSB::frmKUSB(calibdata::CalibState& state, acq::DaqDevice& device, acq::BufferLibrary& buffers)
    : state_(state), device_(device), buffers_(buffers) {
    device_.setBufferDoneHandler([this] { BufferDone(); });
}

frmKUSB::~frmKUSB() {
    device_.setBufferDoneHandler({});
    // The window goes away with the program: end a capture without reporting anything.
    if (capturing_ || !captureBuffers_.empty()) {
        try {
            device_.abort();
        } catch (const acq::AcqError&) {
        }
        try {
            device_.flush();
            while (acq::BufferHandle h = device_.dequeue()) {
                if (captureBuffers_.erase(h)) buffers_.release(h);
            }
        } catch (const acq::AcqError&) {
        }
        if (!device_.running()) {
            for (acq::BufferHandle h : captureBuffers_) buffers_.release(h);
            captureBuffers_.clear();
        }
        state_.AcquisitionRunning = false;
    }
}

void frmKUSB::setView(std::unique_ptr<acq::KusbView> view) {
    view_ = std::move(view);
    if (view_) {
        view_->setLog(log_);
        view_->setStatus(label1_);
    }
}

// ---- Log ------------------------------------------------------------------------------

void frmKUSB::logAppend(const std::string& text) {
    log_ += text;
    // A text box of limited size: keep the newest part.
    if (log_.size() > kLogLimit) {
        std::size_t cut = log_.size() - kLogLimit / 2;
        std::size_t nl = log_.find(plat::kCrLf, cut);
        log_.erase(0, nl == std::string::npos ? cut : nl);
    }
    if (view_) view_->setLog(log_);
}

void frmKUSB::logLine(const std::string& text) { logAppend(plat::kCrLf + text); }

void frmKUSB::logStepError(const acq::AcqError& e) {
    logLine(e.description() + " DTOL Error code =  " + acq::withSign(device_.lastError()) + ":  " +
            device_.lastErrDescription());
}

std::string frmKUSB::errorReport(const acq::AcqError& e) {
    return "Error = " + acq::withSign(e.number()) + ":  " + e.description() + " - " + e.source() + plat::kCrLf +
           "DTOL Error code =  " + acq::withSign(device_.lastError()) + ":  " + device_.lastErrDescription();
}

// ---- Discovery and initialisation -----------------------------------------------------

void frmKUSB::InitDAQObject() {
    // The device is bound when this object is made; these two run at every call.
    mvarTriggerThreshold = 45000;
    mvarCurrentChannelType = acq::kDifferential;
}

std::string frmKUSB::FindBoard() {
    InitDAQObject();
    int n = device_.numBoards();
    if (n <= 0) {
        mvarBoardAvailable = false;
        return "";
    }
    mvarBoardAvailable = true;
    mvarBoardName = device_.boardList(0);
    return mvarBoardName;
}

void frmKUSB::InitializeBoard() {
    try {
        device_.setBoard(mvarBoardName);
        device_.setSubsystem(0, 0);  // analog input, first element
        scanChannels_ = static_cast<std::int16_t>(device_.getSSCaps(acq::kCapMaxDifferentialChannels));
    } catch (const acq::AcqError& e) {
        // Ends quietly; the log keeps the reason.
        logStepError(e);
    }
}

void frmKUSB::ShowKUSB(bool show) {
    if (state_.ReviewMode && showSimulator_) showSimulator_(show);
}

void frmKUSB::Hide() {
    if (view_) view_->setVisible(false);
}

// ---- Single readings -----------------------------------------------------------------

bool frmKUSB::OneConversion(std::int16_t channel, float& reading) {
    ConversionError.clear();
    // A reading must never disturb a running capture (the button timers read during drops).
    if (state_.AcquisitionRunning) {
        ConversionError = "No reading can be taken while a capture is running.";
        return false;
    }
    try {
        const bool board = mvarBoardAvailable;
        AdcFormat format;
        if (board && !state_.ReviewMode) {
            device_.setDataFlow(acq::kSingleValue);
            device_.setChannelType(mvarCurrentChannelType);
            device_.config();
        }
        double latest = 0.0;
        if (board) {
            format = ReadAdcFormat(device_);
            device_.getSingleValue(channel, 1.0);  // the first reading settles the input and is discarded
        }
        double sum = 0.0;
        for (int i = 0; i < 10; ++i) {
            if (board) latest = CodeToVolts(format, device_.getSingleValue(channel, 1.0));
            sum += latest;
        }
        reading = static_cast<float>(sum / 10.0);
        StopAcq();
        return true;
    } catch (const acq::AcqError& e) {
        // The reading keeps the value it had; the caller learns that none was taken.
        ConversionError = e.what();
        return false;
    }
}

void frmKUSB::WaitforButton(std::int16_t channel, std::int16_t& key) {
    // Nothing calls this; it waits a bounded number of readings rather than for ever.
    if (!mvarBoardAvailable || state_.AcquisitionRunning) return;
    try {
        device_.setDataFlow(acq::kSingleValue);
        device_.setChannelType(mvarCurrentChannelType);
        device_.config();
        AdcFormat format = ReadAdcFormat(device_);
        for (int i = 0; i < kWaitforButtonReads; ++i) {
            if (CodeToVolts(format, device_.getSingleValue(channel, 1.0)) >= 5.0) {
                key = 'N';
                return;
            }
        }
    } catch (const acq::AcqError&) {
    }
}

// ---- Block capture -------------------------------------------------------------------

void frmKUSB::CaptureBlock(std::int16_t channel) {
    mvarCurrentChannelNumber = channel;
    if (view_) view_->setVisible(true);
    StartAcq();
}

void frmKUSB::StartAcq() {
    // A new capture never shows the previous block: everything is reset before the first
    // call that can fail.
    BlockCaptured = false;
    CaptureFailed = false;
    CaptureError.clear();
    samplesPerBuffer_ = kSamplesPerBuffer;
    postTriggerSamples_ = 0;
    triggered_ = false;
    newestRow_ = 0;
    filledBuffers_ = 0;
    skipBuffers_ = true;
    for (auto& row : bufferRing_) row.fill(0);
    rowSamples_.fill(0);

    logLine("StartAcq");
    try {
        if (capturing_ || !captureBuffers_.empty()) StopAcq();  // a capture still running is ended first
        device_.reset();
        device_.flush();
        device_.clearError();
        capturing_ = true;
        state_.AcquisitionRunning = true;

        format_ = ReadAdcFormat(device_);
        if (format_.resolution < 1 || format_.resolution > 32 || !(format_.maxRange > format_.minRange))
            throw acq::AcqError(acq::kDriverErrorBase, "StartAcq",
                                "The board reports a resolution of " + std::to_string(format_.resolution) +
                                    " bits or an empty input range.");
        const int sampleSize = format_.resolution <= 16 ? 2 : 4;

        // The capture scans one channel (list size 1 below).
        scanChannels_ = 1;
        for (int i = 0; i < kBufferCount; ++i) {
            acq::BufferHandle h =
                CallocBuffer(buffers_, kCaptureBufferFlags, 0, scanChannels_ * kSamplesPerBuffer, sampleSize);
            captureBuffers_.insert(h);
            device_.queue(h);
        }

        if (view_) view_->setMarker(false, 0, kMarkerBlue);

        device_.setWrapMode(0);                      // no buffer wrap
        device_.setDataFlow(acq::kContinuous);
        device_.setClockSource(0);                   // internal clock
        device_.setTrigger(0);                       // software trigger
        device_.setFrequency(kFrequency);
        device_.setDmaUsage(0);
        device_.setListSize(1);
        device_.setChannelList(0, mvarCurrentChannelNumber);
        device_.setGainList(0, 1.0);
        device_.setRange(0);
        device_.setChannelType(mvarCurrentChannelType);
        device_.config();
        device_.start();
        if (serviceRequest_) serviceRequest_(true);
    } catch (const acq::AcqError& e) {
        failCapture(e, e.number() == kAutomationError);
    }
}

void frmKUSB::showAutomationError(const std::string& report) {
    plat::MessageBoxRequest box;
    box.title = "OLE Automation Error";
    box.text = report;
    box.buttons = plat::vbOKOnly;
    plat::MsgBox(box);
}

void frmKUSB::failCapture(const acq::AcqError& e, bool clearAutomationError) {
    // The report tells the driver's state at the failure, before the stop changes it.
    const std::string report = errorReport(e);
    if (clearAutomationError) {
        try {
            device_.clearError();
        } catch (const acq::AcqError&) {
        }
    }
    StopAcq();
    // The ring of a failed capture is not a block.
    filledBuffers_ = 0;
    BlockCaptured = false;
    CaptureFailed = true;
    CaptureError = e.description();
    state_.StopRequested = true;
    showAutomationError(report);
    AcquisitionFailed.raise(CaptureError);
}

void frmKUSB::service() {
    if (!capturing_) return;
    try {
        device_.service();
    } catch (const acq::AcqError& e) {
        failCapture(e);
    }
}

void frmKUSB::BufferDone() {
    if (!capturing_) return;
    try {
        handleBuffer();
    } catch (const acq::AcqError& e) {
        // A buffer that cannot be handled ends the capture; the page stops waiting.
        failCapture(e);
    }
}

void frmKUSB::handleBuffer() {
    label1_ = "Buf=" + std::to_string(newestRow_) + "   Total Buffers=" + std::to_string(filledBuffers_) +
              " NumSamples=" + std::to_string(samplesPerBuffer_);
    if (view_) {
        view_->setStatus(label1_);
        view_->setQueueSizes(device_.queueSize(acq::QueueKind::Ready), device_.queueSize(acq::QueueKind::InProcess),
                             device_.queueSize(acq::QueueKind::Done));
    }

    acq::BufferHandle h = device_.dequeue();
    if (h == 0) return;
    if (!captureBuffers_.count(h)) {
        // Not a buffer of this capture: leave it alone.
        logLine("Unknown buffer returned by the driver.");
        return;
    }

    newestRow_ = static_cast<std::int16_t>((newestRow_ + 1) % kRingSize);
    filledBuffers_ = std::min<std::int32_t>(filledBuffers_ + 1, kRingSize);
    auto& row = bufferRing_[static_cast<std::size_t>(newestRow_)];
    std::int32_t& rowCount = rowSamples_[static_cast<std::size_t>(newestRow_)];
    rowCount = 0;

    for (int c = 0; c < scanChannels_; ++c) {
        std::int32_t n = kSamplesPerBuffer;
        CopyChannelFromBuffer(buffers_, h, c, scanChannels_, row, n);
        if (n != kSamplesPerBuffer) logAppend("NumSamples=" + std::to_string(n));
        if (n < 0)
            throw acq::AcqError(acq::kDriverErrorBase, "CopyChannelFromBuffer",
                                "The driver reported " + std::to_string(n) + " samples in a buffer.");
        samplesPerBuffer_ = n;
        // The row holds 500 samples whatever the driver reports.
        rowCount = std::clamp<std::int32_t>(n, 0, kSamplesPerBuffer);
    }

    if (view_) {
        plotScratch_.resize(static_cast<std::size_t>(rowCount));
        for (std::int32_t s = 0; s < rowCount; ++s) plotScratch_[static_cast<std::size_t>(s)] = static_cast<float>(row[static_cast<std::size_t>(s)]);
        view_->plotBuffer(plotScratch_);
    }

    device_.queue(h);  // straight back on the ready queue

    if (skipBuffers_) {
        if (filledBuffers_ > kSkipLimit) skipBuffers_ = false;
    } else if (triggered_) {
        postTriggerSamples_ += rowCount;
    } else {
        for (std::int32_t i = 0; i < rowCount; ++i) {
            float v = static_cast<float>(CodeToVolts(format_, row[static_cast<std::size_t>(i)]));
            bool fired = false;
            if (trigger_)
                trigger_->CheckTrigger(v, fired);
            else
                fired = true;
            if (fired) {
                triggered_ = true;
                postTriggerSamples_ = rowCount - i;
                break;
            }
        }
    }

    if (postTriggerSamples_ >= kPostTriggerTarget) {
        StopAcq();
        BlockCaptured = true;
        AcquisitionComplete.raise();
        // The done queue after the stop; the block is complete, so a failing read of this
        // label is only logged.
        if (view_) {
            try {
                view_->setQueueDoneAtEnd(device_.queueSize(acq::QueueKind::Done));
            } catch (const acq::AcqError& e) {
                logStepError(e);
            }
        }
        return;
    }
    if (view_) view_->setQueueDoneAtEnd(device_.queueSize(acq::QueueKind::Done));
}

void frmKUSB::GetResultsVolts(std::span<float> volts, std::int32_t& count) {
    std::size_t n = 0;
    AdcFormat format = ReadAdcFormat(device_);
    for (std::int32_t k = 1; k <= filledBuffers_; ++k) {
        auto r = static_cast<std::size_t>((newestRow_ + k + kRingSize - filledBuffers_) % kRingSize);
        const auto& row = bufferRing_[r];
        for (std::int32_t s = 0; s < rowSamples_[r] && n < volts.size(); ++s)
            volts[n++] = static_cast<float>(CodeToVolts(format, row[static_cast<std::size_t>(s)]));
    }
    // The count names the last sample (the record is elements 0 to count); -1: none.
    count = static_cast<std::int32_t>(n) - 1;
}

void frmKUSB::StopAcq() {
    logLine("Begin StopAcq");
    try {
        device_.abort();
    } catch (const acq::AcqError& e) {
        logStepError(e);
    }
    try {
        device_.flush();
    } catch (const acq::AcqError& e) {
        logStepError(e);
    }
    try {
        // Every buffer comes back through the done queue; the bound guards against a
        // driver that keeps returning handles.
        for (std::size_t guard = 0; guard < 100000; ++guard) {
            acq::BufferHandle h = device_.dequeue();
            if (h == 0) break;
            if (!captureBuffers_.count(h)) continue;  // not ours
            try {
                FreeBuffer(buffers_, h);
                captureBuffers_.erase(h);
            } catch (const acq::AcqError& e) {
                logStepError(e);
                captureBuffers_.erase(h);  // a handle the library refuses cannot be freed later either
            }
        }
    } catch (const acq::AcqError& e) {
        logStepError(e);
    }
    freeHeldBuffers();

    if (view_) {
        view_->setMarker(true, view_->plotLength() - postTriggerSamples_, kMarkerBlue);
    }
    if (serviceRequest_) serviceRequest_(false);
    if (filledBuffers_ < kRingSize)
        logLine("Only " + std::to_string(filledBuffers_) + " buffers out of " + std::to_string(kRingSize) +
                " was filled.");
    capturing_ = false;
    state_.AcquisitionRunning = false;
    logLine("End StopAcq");
}

void frmKUSB::freeHeldBuffers() {
    // Buffers the driver did not hand back (a queue call failed, or it lost them) are
    // freed once the driver has stopped; while it may still fill them they are kept.
    if (captureBuffers_.empty()) return;
    bool stopped = true;
    try {
        stopped = !device_.running();
    } catch (const acq::AcqError&) {
        stopped = false;
    }
    if (!stopped) return;
    for (auto it = captureBuffers_.begin(); it != captureBuffers_.end();) {
        try {
            FreeBuffer(buffers_, *it);
        } catch (const acq::AcqError& e) {
            logStepError(e);
        }
        it = captureBuffers_.erase(it);
    }
}

void frmKUSB::Command1_Click() { plat::MsgBox("This is a test"); }

void frmKUSB::Form_Unload() {
    state_.StopRequested = true;
    StopAcq();
}

}  // namespace acq
