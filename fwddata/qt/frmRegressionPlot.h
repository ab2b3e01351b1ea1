#pragma once
// Stand-in for the regression plot page until the real page is built.
#include "shell/qt/Page.h"

class frmRegressionPlot : public shell::PageOf<pages::PlainPage> {
    Q_OBJECT
public:
    explicit frmRegressionPlot(shell::ShellContext& ctx, QWidget* parent = nullptr);
};
