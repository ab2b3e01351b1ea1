#pragma once
// The event loop the acquisition front runs on. It gives the front a repeating tick, which
// drives a capture on a device that has no events of its own (the emulated board produces
// its samples when asked), and gives a page that waits on a capture one turn of the loop
// at a time. The program installs the toolkit's loop; without one the front uses
// PlainEventLoop, whose every turn runs the tick once, so that a front without windows
// still gets its block.
#include <functional>

namespace acq {

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Runs `tick` every intervalMs milliseconds until stopTicks(); a new start replaces it.
    virtual void startTicks(int intervalMs, std::function<void()> tick) = 0;
    virtual void stopTicks() = 0;
    virtual bool ticking() const = 0;
    // One turn: what is due runs (events, the tick).
    virtual void processEvents() = 0;
};

class PlainEventLoop : public EventLoop {
public:
    void startTicks(int /*intervalMs*/, std::function<void()> tick) override { tick_ = std::move(tick); }
    void stopTicks() override { tick_ = nullptr; }
    bool ticking() const override { return static_cast<bool>(tick_); }
    void processEvents() override {
        // A copy: the tick may stop the ticks (the capture ends) while it runs.
        if (auto tick = tick_) tick();
    }

private:
    std::function<void()> tick_;
};

}  // namespace acq
