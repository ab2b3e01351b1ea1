#pragma once
#include <QFont>
// The proportional layout (shell/RSLayout.h) on Qt widgets. Positions are in twips, the
// units of the page designs: 15 twips to a pixel at 96 dots per inch. A widget's layout
// letters are its "Tag" property (setTag). A widget marked as a layout root (setLayoutRoot:
// a user control such as the page header) is laid out by its page as one control; the
// controls inside it belong to its own layout.
#include "platform/qt/Twips.h"
#include "shell/RSLayout.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace shell {

using plat::kTwipsPerPixel;
using plat::pixelsToTwips;
using plat::twipsToPixels;

// The layout letters of a control ("WCXYD", "TLRD", ...).
void setTag(QWidget* widget, const char* tag);
std::string tagOf(const QWidget* widget);
using plat::placeTwips;
// Marks a widget whose own children are laid out by its own layout object.
void setLayoutRoot(QWidget* widget);
bool isLayoutRoot(const QWidget* widget);

// One widget as the layout sees it. Reads and writes of a widget that is gone throw.
class WidgetLayoutControl : public LayoutControl {
public:
    explicit WidgetLayoutControl(QWidget* widget) : widget_(widget) {}
    QWidget* widget() const { return widget_; }
    std::string tag() const override;
    double left() const override;
    double top() const override;
    double width() const override;
    double height() const override;
    double fontSize() const override;
    void setLeft(double v) override;
    void setTop(double v) override;
    void setWidth(double v) override;
    void setHeight(double v) override;
    void setFontSize(double points) override;

private:
    QWidget& w() const;
    QPointer<QWidget> widget_;
};

// A page or user control: its size and every widget below it (not below a layout root
// and not in a separate window), in the order the widgets were created.
class WidgetLayoutContainer : public LayoutContainer {
public:
    explicit WidgetLayoutContainer(QWidget* root) : root_(root) {}
    double width() const override;
    double height() const override;
    std::vector<std::shared_ptr<LayoutControl>> controls() override;

private:
    QPointer<QWidget> root_;
};

// A font as the page designs give it: a family and a size in points.
QFont designFont(const char* family, double points, bool bold = false);

// A label as wide as its text, as an auto-sizing label of the design is: its width follows
// its caption after every change of the caption or of the layout. Marks the label with the
// property "AutoSize".
void FitLabelToText(QLabel* label);

}  // namespace shell
