#include "shell/qt/UserControl.h"

#include <QResizeEvent>

namespace shell {

UserControl::UserControl(int designWidth, int designHeight, QWidget* parent) : QWidget(parent), container_(this) {
    setLayoutRoot(this);
    placeTwips(this, 0, 0, designWidth, designHeight);
}

void UserControl::SetLayout() {
    layout_.SetLayout(container_);
    layoutDone_ = true;
}

// A control that did not record its children yet takes the size of its first resize as
// the reference.
void UserControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!layoutDone_) SetLayout();
    layout_.RedrawLayout();
    afterRedraw();
}

}  // namespace shell
