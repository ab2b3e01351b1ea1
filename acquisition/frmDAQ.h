#pragma once
// The acquisition front: the one object through which the program acquires signal. It
// owns no hardware and shows no window. FindBoard looks for a KUSB board; from then on
// every request goes to the board (DAQTargetType 1) or to the simulator (0). While a
// stored drop is reviewed (DropReviewMode) the capture members go to the simulator even
// with a board, so that the drop page re-analyses the stored samples.
//
// The program creates the front first, before the main window and its pages, and hands
// it to the pages that acquire; it then calls FindBoard and InitializeBoard once.
//
// The file carries the name of the window it stood for, but holds no widgets: the board's
// and the simulator's windows are in acquisition/qt/AcquisitionWindows.
#include "acquisition/AcquisitionBoard.h"
#include "acquisition/AcquisitionPages.h"
#include "acquisition/AcquisitionViews.h"
#include "acquisition/Bench.h"
#include "acquisition/BufferLibrary.h"
#include "acquisition/DaqDevice.h"
#include "acquisition/EventLoop.h"
#include "acquisition/Signal.h"
#include "acquisition/TriggerCheck.h"
#include "acquisition/frmKUSB.h"
#include "acquisition/frmSimulator.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace calibdata { struct CalibState; }

namespace acq {

class frmDAQ {
public:
    // Without a device the machine has no board (review mode); without a buffer library
    // buffers are taken from ordinary memory.
    explicit frmDAQ(calibdata::CalibState& state, std::shared_ptr<acq::DaqDevice> device = nullptr,
                    std::shared_ptr<acq::BufferLibrary> buffers = nullptr);
    ~frmDAQ();
    frmDAQ(const frmDAQ&) = delete;
    frmDAQ& operator=(const frmDAQ&) = delete;

    // Wiring (the program at start-up, tests with fakes).
    void setViews(acq::AcquisitionViews* views) { views_ = views; }
    // The loop whose tick drives a board capture and that waiting pages turn (the program:
    // the toolkit's; by default a PlainEventLoop).
    void setEventLoop(std::unique_ptr<acq::EventLoop> loop);
    acq::EventLoop& eventLoop() { return *loop_; }
    // What the tick does while a board capture runs: the board takes the samples due.
    void service();
    void setPages(acq::AcquisitionPages* pages);
    // The drop page's software trigger for board captures (null: trigger at once).
    void setTrigger(TriggerCheck* trigger);
    // The calibration stand that does what the pages ask of the operator (null, the default,
    // with a real board or none: a person does it). Pages reach it through bench().
    void setBench(acq::Bench* bench) { bench_ = bench; }
    acq::Bench* bench() const { return bench_; }

    // 0: the simulator; 1: the KUSB board; any other value makes every member do nothing.
    std::int16_t DAQTargetType = 0;

    std::int16_t CurrentChannelType();
    void setCurrentChannelType(std::int16_t type);
    std::int32_t TriggerThreshold();
    void setTriggerThreshold(std::int32_t threshold);

    void ShowDAQ(bool show);
    // The board's name, or "Simulator" when there is none.
    std::string FindBoard();
    void InitializeBoard();
    // Whether a reading was taken (`reading` keeps its value when not; ConversionError says
    // why). A front that routes to no source takes none.
    bool OneConversion(std::int16_t channel, float& reading);
    std::string ConversionError();
    void DAQWaitforButton(std::int16_t channel, std::int16_t& key);
    void CaptureBlock(std::int16_t channel);
    void GetResultsVolts(std::span<float> volts, std::int32_t& count);
    // Into the shared block: CapturedVolts and SampleCount.
    void GetResultsVolts(calibdata::CalibState& state);
    void AbortAcquisition();
    bool BlockCaptured();
    bool BoardAvailable();
    // The last capture failed (its error already reported); see AcquisitionBoard.
    bool CaptureFailed();
    std::string CaptureError();
    // The shunt multiplier stored with the block that the last capture replayed from a drop
    // file; none for a board's block or one without it.
    std::optional<double> BlockShuntMultiplier();

    // Raised again for every AcquisitionComplete / AcquisitionFailed of the bound board.
    acq::Signal<> AcquisitionComplete;
    acq::Signal<const std::string&> AcquisitionFailed;

    // The two windows, for the members that pages call past the front
    // (frmKUSB.StopAcq, frmSimulator.SetFile / SetRandom). kusb() is null without a board.
    frmKUSB* kusb() { return kusb_.get(); }
    frmSimulator& simulator();

    acq::DaqDevice& device() { return *device_; }
    acq::BufferLibrary& buffers() { return *buffers_; }

private:
    AcquisitionBoard* target(bool captureMember);
    void bind(AcquisitionBoard& board);

    calibdata::CalibState& state_;
    std::shared_ptr<acq::BufferLibrary> buffers_;
    std::shared_ptr<acq::DaqDevice> device_;
    acq::AcquisitionViews* views_ = nullptr;
    acq::AcquisitionPages* pages_ = nullptr;
    acq::Bench* bench_ = nullptr;
    TriggerCheck* trigger_ = nullptr;
    std::unique_ptr<acq::EventLoop> loop_;
    std::unique_ptr<frmKUSB> kusb_;
    std::unique_ptr<frmSimulator> simulator_;
    AcquisitionBoard* bound_ = nullptr;
    std::size_t completeConnection_ = 0;
    std::size_t failedConnection_ = 0;
};

}  // namespace acq
