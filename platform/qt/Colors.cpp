#include "platform/qt/Colors.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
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

}  // namespace

QColor basicColor(std::uint32_t colour) {
    if (colour & 0x80000000u) return QApplication::palette().color(systemRole(colour & 0xFFu));
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

std::uint32_t backColor(const QWidget* widget) {
    const QVariant stored = widget->property(kBackColorProperty);
    if (stored.isValid()) return stored.toUInt();
    const bool button = qobject_cast<const QAbstractButton*>(widget) != nullptr &&
                        !widget->inherits("QCheckBox") && !widget->inherits("QRadioButton");
    const bool textBox = qobject_cast<const QLineEdit*>(widget) != nullptr ||
                         qobject_cast<const QAbstractScrollArea*>(widget) != nullptr;
    const QColor c = widget->palette().color(button ? QPalette::Button : textBox ? QPalette::Base : QPalette::Window);
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

void setBackColor(QWidget* widget, std::uint32_t colour) {
    widget->setProperty(kBackColorProperty, QVariant::fromValue<uint>(colour));
    QPalette pal = widget->palette();
    const QColor c = basicColor(colour);
    // Window for labels and frames, Button for buttons, Base for text boxes and lists.
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    pal.setColor(QPalette::Base, c);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
    if (qobject_cast<QComboBox*>(widget) && FlatComboFace::instance()) {
        widget->removeEventFilter(FlatComboFace::instance());
        widget->installEventFilter(FlatComboFace::instance());
        widget->update();
    }
}

}  // namespace plat
