#include "tests/support/SimulatedTime.h"

#include "platform/FakeSeams.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace acq::stand {

// ---- Simulated clock -----------------------------------------------------------------------

SimulatedClock::SimulatedClock(plat::DateTime start) : startSerial_(plat::ToSerial(start)) {}

plat::DateTime SimulatedClock::now() { return plat::FromSerial(startSerial_ + elapsed_ / 86400.0); }

double SimulatedClock::timerSeconds() {
    const double serial = startSerial_ + elapsed_ / 86400.0;
    return (serial - std::floor(serial)) * 86400.0;
}

// ---- Simulated time ----------------------------------------------------------------------------

SimulatedTime::SimulatedTime(ModelFWD& fwd, SimulatedClock& clock, plat::FakeTimers* timers)
    : fwd_(fwd), clock_(clock), timers_(timers), micros_(std::llround(clock.elapsed() * 1e6)),
      samples_(micros_ * 3 / 200) {}

void SimulatedTime::driveTimer(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
}

void SimulatedTime::moveTo(std::int64_t micros) {
    // 15000 samples a second: 3 every 200 microseconds.
    const std::int64_t target = micros * 3 / 200;
    if (target > samples_) {
        // A board that is not capturing takes no samples; the sample clock runs on regardless.
        fwd_.step(target - samples_);
        samples_ = target;
    }
    if (micros > micros_) {
        clock_.advance(static_cast<double>(micros - micros_) / 1e6);
        micros_ = micros;
    }
}

void SimulatedTime::advance(double seconds) {
    // Whole microseconds, so that a timer's hundredth tick of 10 ms falls on the second.
    const std::int64_t end = micros_ + std::llround(seconds * 1e6);
    for (;;) {
        // The next due timer (looked up by name every time: a handler may close a page).
        std::int64_t next = end;
        std::string which;
        for (const std::string& name : names_) {
            plat::FakeTimers::FakeTimer* t = timers_ ? timers_->find(name) : nullptr;
            if (!t || !t->enabled() || t->interval() <= 0) {
                due_.erase(name);
                continue;
            }
            auto it = due_.find(name);
            if (it == due_.end()) it = due_.emplace(name, micros_ + 1000LL * t->interval()).first;
            if (it->second <= next) {
                next = it->second;
                which = name;
            }
        }
        moveTo(next);
        if (which.empty()) return;
        plat::FakeTimers::FakeTimer* t = timers_->find(which);
        due_[which] += 1000LL * t->interval();
        t->fire();
    }
}

namespace {

class SimulatedEventLoop : public acq::EventLoop {
public:
    SimulatedEventLoop(SimulatedTime& time, double turn, std::function<void()> also)
        : time_(time), turn_(turn), also_(std::move(also)) {}
    // The front's tick would let the board produce the samples due by the wall clock; here
    // every turn produces those of its slice of simulated time instead.
    void startTicks(int, std::function<void()>) override { ticking_ = true; }
    void stopTicks() override { ticking_ = false; }
    bool ticking() const override { return ticking_; }
    void processEvents() override {
        time_.advance(turn_);
        if (also_) also_();
    }

private:
    SimulatedTime& time_;
    double turn_;
    std::function<void()> also_;
    bool ticking_ = false;
};

}  // namespace

std::unique_ptr<acq::EventLoop> SimulatedTime::eventLoop(double turnSeconds, std::function<void()> alsoEachTurn) {
    return std::make_unique<SimulatedEventLoop>(*this, turnSeconds, std::move(alsoEachTurn));
}

}  // namespace acq::stand
