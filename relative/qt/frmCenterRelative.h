#pragma once
// Stand-in for the relative calibration at the center until the real page is built.
#include "shell/qt/Page.h"

class frmCenterRelative : public shell::PageOf<pages::CenterRelativePage> {
    Q_OBJECT
public:
    explicit frmCenterRelative(shell::ShellContext& ctx, QWidget* parent = nullptr);
    void Start() override;
};
