#include "platform/qt/ElidingLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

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

void ElidingLabel::elide() {
    const int room = contentsRect().width() - 2 * margin() - 2 * (indent() > 0 ? indent() : 0);
    // Each line on its own: the caption of a folder has its date on a second line.
    QStringList lines = full_.split(QLatin1Char('\n'));
    for (QString& line : lines) line = fontMetrics().elidedText(line, Qt::ElideMiddle, room > 0 ? room : 0);
    setText(lines.join(QLatin1Char('\n')));
}

}  // namespace plat
