#pragma once
// What the acquisition windows show of a capture changes with every buffer: 30 times a
// second from a board, and as fast as the samples come from a replay or from a front that
// catches up after a busy moment. Drawing every change would make the capture wait on the
// painting for pictures nobody can see. A window shows such changes at most once a frame:
// a change is shown at once when no frame is running, else once when the frame ends, with
// the newest state then.
#include <QTimer>

#include <functional>

namespace acq {

class FramePacing {
public:
    static constexpr int kFrameMs = 40;  // 25 pictures a second

    // `show` puts the newest state on the screen.
    explicit FramePacing(std::function<void()> show);
    FramePacing(const FramePacing&) = delete;
    FramePacing& operator=(const FramePacing&) = delete;

    // The state to show has changed.
    void changed();
    // Shows at once what waits for the frame's end: the window is about to change otherwise
    // (a log line, the trigger marker, shown or hidden), which shows with the newest state.
    void flush();
    bool waiting() const { return waiting_; }

private:
    std::function<void()> show_;
    QTimer frame_;
    bool waiting_ = false;
};

}  // namespace acq
