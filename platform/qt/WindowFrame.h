#pragma once
// The frame (title bar and borders) that the window system adds around a top-level
// widget's client area. Before a window is first shown the system has not said, and the
// margins are null.
#include <QMargins>
#include <QRect>
#include <QWidget>

namespace plat {

inline QMargins FrameMargins(const QWidget* w) {
    const QRect client = w->geometry(), frame = w->frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace plat
