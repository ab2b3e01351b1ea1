/*
 * Connects the proportional layout to Qt widgets. Layout letters and the layout-root mark are kept
 * as dynamic properties. WidgetLayoutControl reads and writes a widget's pixel geometry in twips
 * and its font in points, and WidgetLayoutContainer gathers a root's widgets. Each read or write
 * throws LayoutUnsupported once its widget is destroyed.
 */
#include "shell/qt/QtLayout.h"

#include "platform/qt/QtText.h"

#include <cmath>

namespace shell {

namespace {
constexpr const char* kTagProperty = "Tag";
constexpr const char* kLayoutRootProperty = "LayoutRoot";

// Depth first in children() order, so a parent comes before its own children. Windows are skipped,
// and a layout root is added itself while its children are left to its own layout.
void collect(QWidget* parent, std::vector<std::shared_ptr<LayoutControl>>& out) {
    for (QObject* o : parent->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow()) continue;
        out.push_back(std::make_shared<WidgetLayoutControl>(child));
        if (!isLayoutRoot(child)) collect(child, out);
    }
}
}  // namespace

void setTag(QWidget* widget, const char* tag) { widget->setProperty(kTagProperty, QString::fromLatin1(tag)); }

std::string tagOf(const QWidget* widget) {
    const QVariant v = widget->property(kTagProperty);
    // A widget that was never tagged gives an empty string.
    return v.isValid() ? plat::fromQString(v.toString()) : std::string();
}

void setLayoutRoot(QWidget* widget) { widget->setProperty(kLayoutRootProperty, true); }

bool isLayoutRoot(const QWidget* widget) { return widget->property(kLayoutRootProperty).toBool(); }

QWidget& WidgetLayoutControl::w() const {
    // widget_ is a QPointer, which becomes null when the widget is destroyed.
    if (!widget_) throw LayoutUnsupported("the control is gone");
    return *widget_;
}

std::string WidgetLayoutControl::tag() const { return tagOf(&w()); }
// At 15 twips to a pixel, an x of 10 reads as 150 twips.
double WidgetLayoutControl::left() const { return pixelsToTwips(w().x()); }
double WidgetLayoutControl::top() const { return pixelsToTwips(w().y()); }
double WidgetLayoutControl::width() const { return pixelsToTwips(w().width()); }
double WidgetLayoutControl::height() const { return pixelsToTwips(w().height()); }

double WidgetLayoutControl::fontSize() const {
    const double size = w().font().pointSizeF();
    // A font sized in pixels has no point size (pointSizeF gives -1), so it cannot be scaled.
    if (size <= 0) throw LayoutUnsupported("the font has no point size");
    return size;
}

void WidgetLayoutControl::setLeft(double v) {
    QWidget& c = w();
    c.move(twipsToPixels(v), c.y());
}

void WidgetLayoutControl::setTop(double v) {
    QWidget& c = w();
    c.move(c.x(), twipsToPixels(v));
}

void WidgetLayoutControl::setWidth(double v) {
    QWidget& c = w();
    c.resize(std::max(0, twipsToPixels(v)), c.height());
}

void WidgetLayoutControl::setHeight(double v) {
    QWidget& c = w();
    c.resize(c.width(), std::max(0, twipsToPixels(v)));
}

void WidgetLayoutControl::setFontSize(double points) {
    // Written as a negation so that a NaN size is refused as well.
    if (!(points >= 1)) throw LayoutUnsupported("font size below 1 point");
    QWidget& c = w();
    QFont f = c.font();
    f.setPointSizeF(points);
    c.setFont(f);
}

double WidgetLayoutContainer::width() const {
    if (!root_) throw LayoutUnsupported("the page is gone");
    return pixelsToTwips(root_->width());
}

double WidgetLayoutContainer::height() const {
    if (!root_) throw LayoutUnsupported("the page is gone");
    return pixelsToTwips(root_->height());
}

std::vector<std::shared_ptr<LayoutControl>> WidgetLayoutContainer::controls() {
    if (!root_) throw LayoutUnsupported("the page is gone");
    std::vector<std::shared_ptr<LayoutControl>> out;
    collect(root_, out);
    return out;
}

QFont designFont(const char* family, double points, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace shell
