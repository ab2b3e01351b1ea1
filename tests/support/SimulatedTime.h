#pragma once
// Simulated time for runs against the calibration stand's model FWD: a clock seam that moves
// on with the board's samples, and the loop that moves the clock, the board and the pages'
// timers on together, never by the wall clock.
#include "acquisition/EventLoop.h"
#include "acquisition/ModelFWD.h"
#include "platform/DateTime.h"
#include "platform/Seams.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat { class FakeTimers; }

namespace acq::stand {

// Simulated time: a clock seam whose now() moves on with the samples the board produced.
class SimulatedClock : public plat::ClockService {
public:
    explicit SimulatedClock(plat::DateTime start = {2026, 12, 14, 9, 0, 0});
    plat::DateTime now() override;
    double timerSeconds() override;
    void advance(double seconds) { elapsed_ += seconds; }
    double elapsed() const { return elapsed_; }
    // Puts the clock at a fixed time after its start, so that a part of a run begins at the
    // same moment whether the run went through before it or was started again there.
    void setElapsed(double seconds) { elapsed_ = seconds; }

private:
    double startSerial_;
    double elapsed_ = 0;
};

// Simulated time for a whole run: the clock, the board's samples and the pages' timers move
// on together, never by the wall clock. A page that waits for a block turns the front's
// event loop; with eventLoop() installed (frmDAQ::setEventLoop) every turn is a slice of
// simulated time in which the board produces its samples and due timers fire.
class SimulatedTime {
public:
    // `timers`: the fake timer seam whose timers driveTimer() names (may be null).
    SimulatedTime(ModelFWD& fwd, SimulatedClock& clock, plat::FakeTimers* timers = nullptr);

    // A timer (the control's name, "TimerDrop") that fires at its interval while it is
    // enabled and time passes.
    void driveTimer(const std::string& name);
    // Moves time on: the board takes the samples of the interval, due timers fire in order.
    void advance(double seconds);
    // The acquisition front's loop: each turn advances `turnSeconds` (a buffer of samples by
    // default), then runs `alsoEachTurn` (a toolkit's pending events, for a run with pages).
    std::unique_ptr<acq::EventLoop> eventLoop(double turnSeconds = 500 / kSampleRate,
                                              std::function<void()> alsoEachTurn = {});
    std::int64_t samples() const { return samples_; }

private:
    void moveTo(std::int64_t micros);

    ModelFWD& fwd_;
    SimulatedClock& clock_;
    plat::FakeTimers* timers_;
    std::vector<std::string> names_;
    std::map<std::string, std::int64_t> due_;  // next firing, simulated microseconds
    std::int64_t micros_ = 0;                  // simulated time
    std::int64_t samples_ = 0;                 // the board's sample clock at that time
};
}  // namespace acq::stand
