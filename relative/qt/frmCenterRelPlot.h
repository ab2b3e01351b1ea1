#pragma once
// Stand-in for the center relative plot page until the real page is built.
#include "shell/qt/Page.h"

class frmCenterRelPlot : public shell::PageOf<pages::PlainPage> {
    Q_OBJECT
public:
    explicit frmCenterRelPlot(shell::ShellContext& ctx, QWidget* parent = nullptr);
};
