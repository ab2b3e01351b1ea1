#pragma once
// Whether a multi-line text box shows all of its text at once, as a status box must: an
// operator does not scroll a status to read its last line.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

namespace skmtest {

// Why the text of `box` does not show whole; empty when every line stands inside the box
// without a scroll bar. The box must be shown.
QString TextBoxCut(QPlainTextEdit* box);

}  // namespace skmtest
