#pragma once
// The capture of one drop through the acquisition front, without the page: for an
// accelerometer drop the initial burst (its trigger fires at once), the armed capture, the
// conversion and range check, and the reading of the drop (ReadAccelDrop: its two pulse
// analyses and their zero-period noise checks, DropReading.h); for a load cell
// drop the capture on the load trigger and the load analysis. In review (ReviewMode or
// DropReviewMode) the simulator replays the stored drop instead.
//
// The waits for a block go through a BlockWait that ends on the block, on StopRequested or
// on a failed capture and lets the event loop run meanwhile; the program uses the event
// loop's, tests drive an emulated board instead. The page's background colour and its
// showing are callbacks of the page.
//
// The trigger-level page runs the accelerometer capture too, with its own options.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "drops/DropRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace acq { class frmDAQ; }

namespace drops {

struct DropReading;

enum class WaitResult { Captured, Stopped, Failed, TimedOut };

// Waits after CaptureBlock until the block is in, StopRequested is set or the capture
// failed; timeLimitSeconds 0 for none.
using BlockWait =
    std::function<WaitResult(acq::frmDAQ& daq, const calibdata::CalibState& state, double timeLimitSeconds)>;

struct CaptureHooks {
    BlockWait wait;
    std::function<void(std::uint32_t colour)> setBackground;  // the page's background (&HBBGGRR)
    std::function<void()> showPage;                           // the page comes to the front
};

struct AccelCaptureOptions {
    // The stored drop the simulator replays in review; none: "Ref" + (RefTrials And 1) + 1.
    std::optional<std::string> reviewFile;
    bool roundInitialBurst = false;  // the initial burst's mean and deviation to six decimals
    bool timeStamps = true;          // DropTimeStamps of the burst and of the armed capture
    std::uint32_t armedColour = calibdata::pages::ColourGreen;             // drop now
    std::uint32_t capturedColour = calibdata::pages::ColourLightYellow;  // the block is in
};

enum class CaptureOutcome {
    Analysed,        // the record is in and analysed
    Stopped,         // StopRequested during a wait: nothing converted or analysed
    Failed,          // the capture failed (the acquisition reported it)
    AnalysisFailed,  // the record is in, but its analysis failed: PeakEnglish = PeakMetric = -1
};

// Message 302 is prepared (ErrMsgNumber) when the acceleration left -4.9 to 4.9 g; the
// initial burst's findings go into ErrArgs(1) and change nothing else. The record is read
// by ReadAccelDrop (both readings, DropReading.h), whose outcome goes to `reading` when
// given: a doubtful drop is analysed with ExcessNoise set, and the analysis fails only when
// both readings fail.
CaptureOutcome CaptureAccelDrop(calibdata::CalibState& state, DropRecord& record, acq::frmDAQ& daq,
                                const CaptureHooks& hooks, const AccelCaptureOptions& options = {},
                                DropReading* reading = nullptr);

// Message 303 is prepared when the peak load exceeds 23500 pound-force.
CaptureOutcome CaptureLoadCellDrop(calibdata::CalibState& state, DropRecord& record, acq::frmDAQ& daq,
                                   const CaptureHooks& hooks);

// The drop's load level and drop number from its index: index \ drops + 1, index Mod drops + 1.
struct LevelAndDrop {
    std::int16_t level = 0;
    std::int16_t drop = 0;
};
LevelAndDrop LevelAndDropOf(std::int32_t index, std::int16_t dropsPerLevel);

}  // namespace drops
