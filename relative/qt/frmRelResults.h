#pragma once
// Stand-in for the field relative results page until the real page is built: its Next
// button acting by step. The final gain reports come with the real page.
#include "shell/qt/Page.h"

class QPushButton;

class frmRelResults : public shell::PageOf<pages::RelResultsPage> {
    Q_OBJECT
public:
    explicit frmRelResults(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void cmdNext_Click() override;
    void OutputFinalField() override {}
    void OutputFinalReplace() override {}

private:
    QPushButton* cmdNext_;
};
