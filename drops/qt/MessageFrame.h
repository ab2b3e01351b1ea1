#pragma once
// The message frame of the drop page and the trigger page (fraMessage with its text box
// txtError): a message put into it, the same way on both.
#ifndef Q_MOC_RUN
#include "drops/DropDoubt.h"
#endif

class QGroupBox;
class QPlainTextEdit;

namespace drops {

// The frame's caption and words (the program's CR LF line ends as the box's lines) and the
// frame's help context; the frame is not shown here.
void ShowFrameMessage(QGroupBox& frame, QPlainTextEdit& text, const FrameMessage& message);

}  // namespace drops
