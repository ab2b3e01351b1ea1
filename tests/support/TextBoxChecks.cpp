/*
 * Tells why a plain-text box fails to show its whole text (a scroll bar, or lines outside the
 * viewport), and returns empty when it shows all of it or has none.
 */
#include "tests/support/TextBoxChecks.h"

namespace skmtest {

QString TextBoxCut(QPlainTextEdit* box) {
    if (box->toPlainText().isEmpty()) return {};
    const int lines = box->document()->lineCount();
    for (const QScrollBar* bar : {box->verticalScrollBar(), box->horizontalScrollBar()})
        if (bar->isVisible() || bar->maximum() > 0)
            return QStringLiteral("shows a scroll bar for its %1 lines").arg(lines);
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    // A cursor at the document's start gives the first line's top; the end cursor gives the last
    // line's bottom, both in viewport pixels.
    const QRect first = box->cursorRect(QTextCursor(box->document()));
    const QRect last = box->cursorRect(end);
    const int room = box->viewport()->height();
    if (first.top() < 0 || last.bottom() >= room)
        return QStringLiteral("its %1 lines take %2 to %3 of a room of %4 (%5 pt)")
            .arg(lines).arg(first.top()).arg(last.bottom()).arg(room).arg(box->font().pointSizeF());
    return {};
}

}  // namespace skmtest
