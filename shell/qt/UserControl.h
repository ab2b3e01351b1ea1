#pragma once
// A user control that holds controls of its own (the page header, the drop table): its
// page lays it out as one control, and it lays out its own children with its own layout
// object on every resize. A derived control creates its children at their design places
// (twips, with layout letters) in its constructor and then calls SetLayout.
#include <QWidget>

// The meta-object compiler does not read the C++20 library headers these bring in.
#ifndef Q_MOC_RUN
#include "shell/RSLayout.h"
#include "shell/qt/QtLayout.h"
#endif

namespace shell {

class UserControl : public QWidget {
    Q_OBJECT
public:
    // Design size in twips.
    UserControl(int designWidth, int designHeight, QWidget* parent = nullptr);

    clsRSLayout& layout() { return layout_; }
    // Takes the children's present places and the control's present size as the reference.
    void SetLayout();
    bool layoutDone() const { return layoutDone_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Runs after every redraw of the children (for children that size themselves).
    virtual void afterRedraw() {}

private:
    clsRSLayout layout_;
    WidgetLayoutContainer container_;
    bool layoutDone_ = false;
};

}  // namespace shell
