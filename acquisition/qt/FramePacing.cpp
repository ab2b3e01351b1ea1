/*
 * A single-shot timer paces show_: changed() shows at once and starts a frame, or marks the state
 * waiting while one runs.
 */
#include "acquisition/qt/FramePacing.h"

#include <utility>

namespace acq {

FramePacing::FramePacing(std::function<void()> show) : show_(std::move(show)) {
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    QObject::connect(&frame_, &QTimer::timeout, &frame_, [this] {
        // With nothing waiting, no new frame starts, so the next change shows at once.
        if (!waiting_) return;
        flush();
        frame_.start();  // the next change waits for this picture's frame to end
    });
}

void FramePacing::changed() {
    if (frame_.isActive()) {
        waiting_ = true;
        return;
    }
    show_();
    frame_.start();
}

void FramePacing::flush() {
    if (!waiting_) return;
    waiting_ = false;
    show_();
}

}  // namespace acq
