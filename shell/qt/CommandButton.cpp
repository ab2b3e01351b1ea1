/*
 * Paints a push button whose caption wraps and is centred, and whose face shows the page's colour
 * flat when one is set. paintEvent has the style draw the bevel and focus frame with the text and
 * icon removed, fills the face, then draws the icon and caption itself in the style's contents
 * rectangle.
 */
#include "shell/qt/CommandButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace shell {

QRect CommandButton::captionRect() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
}

int CommandButton::captionFlags() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // The mnemonic underline is hidden unless the style's hint asks for it.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this)) flags |= Qt::TextHideMnemonic;
    return flags;
}

void CommandButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    const QIcon icon = opt.icon;
    // The text and icon are cleared so that the style draws no caption of its own, which would
    // otherwise appear under the one drawn below.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);  // the bevel and the focus frame
    // A button the page colours shows its colour flat on its face, as set, not the style's
    // shading of it (which turns light orange into a pale peach).
    if (property("BackColor").isValid()) {
        QColor face = opt.palette.color(QPalette::Button);
        // A pressed or checked button's face is darkened by 10%, and the 2-pixel inset leaves the
        // bevel's edge showing.
        if (opt.state & (QStyle::State_On | QStyle::State_Sunken)) face = face.darker(110);
        p.fillRect(rect().adjusted(2, 2, -2, -2), face);
    }

    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    // The contents shift by the style's pressed offset, as the style's own drawing would.
    if (opt.state & (QStyle::State_On | QStyle::State_Sunken))
        r.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                    style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    if (!icon.isNull()) {
        const QSize is = opt.iconSize;
        const QRect ir(r.left(), r.top() + (r.height() - is.height()) / 2, is.width(), is.height());
        icon.paint(&p, ir, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The icon is centred vertically at the left, and the caption starts 4 pixels to its
        // right.
        r.setLeft(ir.right() + 4);
    }
    style()->drawItemText(&p, r, captionFlags(), opt.palette, isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace shell
