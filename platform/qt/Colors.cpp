#include "platform/qt/Colors.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPaintEvent>
#include <QStylePainter>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace plat {

namespace {

constexpr const char* kBackColorProperty = "BackColor";

QPalette::ColorRole systemRole(std::uint32_t index) {
    switch (index) {
    case 0x05: return QPalette::Base;            // window background: text boxes, lists, grid cells
    case 0x08: return QPalette::Text;            // window text: the writing in those
    case 0x0D: return QPalette::Highlight;       // highlight
    case 0x0E: return QPalette::HighlightedText; // highlighted text
    case 0x0F: return QPalette::Button;          // button face
    case 0x12: return QPalette::ButtonText;      // button text
    case 0x18: return QPalette::ToolTipBase;     // info background
    case 0x17: return QPalette::ToolTipText;     // info text
    case 0x11: return QPalette::PlaceholderText; // grey text
    case 0x10: return QPalette::Dark;            // button shadow
    case 0x14: return QPalette::Light;           // button highlight
    default: return QPalette::Window;
    }
}

// Draws a drop-down list whose colour the page set with a flat face in that colour, as a
// coloured list shows: the style would shade the colour into a gradient of paler ones.
class FlatComboFace : public QObject {
public:
    static FlatComboFace* instance() {
        static auto* filter = new FlatComboFace(QCoreApplication::instance());
        return filter;
    }
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo || event->type() != QEvent::Paint || combo->isEditable()) return false;
        QStylePainter p(combo);
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = combo->hasFrame();
        opt.currentText = combo->currentText();
        opt.currentIcon = combo->itemIcon(combo->currentIndex());
        opt.iconSize = combo->iconSize();
        opt.subControls = QStyle::SC_All;
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect face = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        p.fillRect(face, combo->palette().color(QPalette::Button));
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
        return true;
    }
};

// A push button: its face shows its colour. Check boxes and option buttons show their
// background instead.
bool isCommandButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) != nullptr && !w->inherits("QCheckBox") &&
           !w->inherits("QRadioButton");
}

// A text box, list or table: its writing area shows its colour.
bool isTextBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QAbstractScrollArea*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// The palette role a control shows its colour in: the face of a button or drop-down list,
// the writing area of a text box, list or table, and for anything else the role it fills its
// background with (a page, frame or label its window colour; a check box or option button
// its button colour).
QPalette::ColorRole backRole(const QWidget* w) {
    if (isCommandButton(w) || qobject_cast<const QComboBox*>(w)) return QPalette::Button;
    if (isTextBox(w)) return QPalette::Base;
    return w->backgroundRole();
}

}  // namespace

QColor basicColor(std::uint32_t colour) {
    if (colour & 0x80000000u) return QApplication::palette().color(systemRole(colour & 0xFFu));
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

std::uint32_t backColor(const QWidget* widget) {
    const QVariant stored = widget->property(kBackColorProperty);
    if (stored.isValid()) return stored.toUInt();
    const QColor c = widget->palette().color(backRole(widget));
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

void setBackColor(QWidget* widget, std::uint32_t colour) {
    widget->setProperty(kBackColorProperty, QVariant::fromValue<uint>(colour));
    QPalette pal = widget->palette();
    const QColor c = basicColor(colour);
    // Only the role that the kind of control paints its background with. A palette role set
    // on a widget is inherited by its children: colouring a page or a frame in the roles of
    // boxes and buttons as well would run into every box and button on it.
    const bool combo = qobject_cast<QComboBox*>(widget) != nullptr;
    pal.setColor(backRole(widget), c);
    if (combo) pal.setColor(QPalette::Base, c);  // its drop-down entries
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
    if (combo && FlatComboFace::instance()) {
        widget->removeEventFilter(FlatComboFace::instance());
        widget->installEventFilter(FlatComboFace::instance());
        widget->update();
    }
}

}  // namespace plat
