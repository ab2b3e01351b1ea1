#pragma once
// Stand-in for the report page until the real page is built.
#include "shell/qt/Page.h"

class frmReport : public shell::PageOf<pages::PlainPage> {
    Q_OBJECT
public:
    explicit frmReport(shell::ShellContext& ctx, QWidget* parent = nullptr);
};
