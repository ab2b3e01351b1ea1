/*
 * Puts a message's title, lines and help context into the message frame and its text box.
 */
#include "drops/qt/MessageFrame.h"

#include "platform/qt/QtText.h"

#include <QGroupBox>
#include <QPlainTextEdit>

namespace drops {

void ShowFrameMessage(QGroupBox& frame, QPlainTextEdit& text, const FrameMessage& message) {
    frame.setTitle(plat::toQString(message.title));
    text.setPlainText(plat::linesToQString(message.text));
    // The help context is stored as the frame's dynamic property "helpContext".
    frame.setProperty("helpContext", message.helpContext);
}

}  // namespace drops
