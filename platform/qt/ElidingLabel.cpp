#include "platform/qt/ElidingLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace plat {

void ElidingLabel::setFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    elide();
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

namespace {

// Whether a line fits `room` as the label lays it out when it draws it: the box of the laid-out
// line can be a pixel or two wider than its advance, and than the width the cut aimed for
// (a glyph's overhang, the ellipsis between two glyphs). A "&" is measured as drawn whole.
bool elidedLineFits(const QFontMetrics& fm, const QString& line, int room, int alignment) {
    const QRect laidOut = fm.boundingRect(QRect(0, 0, room, fm.height()), alignment, line);
    return laidOut.width() <= room && fm.horizontalAdvance(line) <= room;
}

}  // namespace

QString ElideMiddleToFit(const QFontMetrics& fm, const QString& line, int room, int alignment) {
    QString shown;
    for (int aim = room;; --aim) {
        shown = fm.elidedText(line, Qt::ElideMiddle, aim);
        if (aim <= 0 || elidedLineFits(fm, shown, room, alignment)) break;
    }
    return shown;
}

void ElidingLabel::elide() {
    const int room = std::max(contentsRect().width() - 2 * margin() - 2 * (indent() > 0 ? indent() : 0), 0);
    const QFontMetrics fm = fontMetrics();
    const int align = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    // Each line on its own: the caption of a folder has its date on a second line. Where the
    // cut still leaves a line too wide, it is cut a pixel narrower until it fits.
    QStringList lines = full_.split(QLatin1Char('\n'));
    for (QString& line : lines) line = ElideMiddleToFit(fm, line, room, align);
    setText(lines.join(QLatin1Char('\n')));
}

}  // namespace plat
