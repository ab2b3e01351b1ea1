/*
 * Draws a read-only path box that cuts a path too long for it in the middle. textRoom() measures
 * where a line edit puts its text, and shownText() elides the text to that width. paintEvent draws
 * the cut text itself, and leaves the painting to QLineEdit whenever nothing was cut.
 */
#include "platform/qt/PathBox.h"

#include "platform/qt/ElidingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace plat {

namespace {

// A line edit keeps this much room between its frame's contents and its text, on each side.
constexpr int kPathBoxTextMargin = 2;

}  // namespace

PathBox::PathBox(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    // The tooltip follows every change of the text, so the whole path stays readable while the box
    // shows it cut.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { setToolTip(text); });
}

QRect PathBox::textRoom() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QMargins margins = textMargins();
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .adjusted(margins.left() + kPathBoxTextMargin, margins.top(), -margins.right() - kPathBoxTextMargin,
                  -margins.bottom());
}

QString PathBox::shownText() const {
    // QLineEdit draws the selection from offsets into the whole text, so the text stays uncut
    // while part of it is selected.
    if (hasSelectedText()) return displayText();
    // A negative room, as in a very narrow box, is clamped to a width of zero.
    return ElideMiddleToFit(fontMetrics(), displayText(), std::max(0, textRoom().width()),
                            int(Qt::AlignLeft | Qt::AlignVCenter));
}

void PathBox::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    // Uncut text keeps QLineEdit's own painting, with its cursor and selection.
    if (shown == displayText()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(textRoom(), int(Qt::AlignLeft | Qt::AlignVCenter), shown);
}

}  // namespace plat
