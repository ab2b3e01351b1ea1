// Stand-in for the prerequisite checklist until the real page is built.
#include "setup/qt/frmPrerequisites.h"

#include <QCheckBox>
#include <QLabel>

frmPrerequisites::frmPrerequisites(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmPrerequisites"), 12000, 8400, parent) {
    addHeader("Prerequisites");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Prerequisites (stand-in until the checklist page is built)"));
    for (int k = 0; k < 8; ++k) {
        const std::string name = shell::ArrayControlName("Check", k);
        Check_[k] = addControl<QCheckBox>(name.c_str(), 600, 1600 + 500 * k, 9000, 375, "WCXYD", nullptr,
                                          QStringLiteral("Item %1").arg(k + 1));
    }
}

bool frmPrerequisites::PrerequisitesMet(std::int32_t& procedure) {
    int ticked = 0;
    for (QCheckBox* c : Check_) ticked += c->isChecked() ? 1 : 0;
    int needed = 0;
    std::int32_t step = 0;
    switch (procedure) {
    case 1: needed = 4; step = 32; break;
    case 3: needed = 4; step = 32; break;
    case 8: needed = 4; step = 82; break;
    case 9: needed = 4; step = 92; break;
    case 2: needed = 8; step = 52; break;
    case 5: needed = 8; step = 52; break;
    case 4: needed = 5; step = 42; break;
    default: needed = -1; break;  // 6, 7 and others: never met
    }
    if (needed >= 0 && ticked == needed) {
        state().CurrentProcStep = step;
        return true;
    }
    ResetPreReq();
    return false;
}

void frmPrerequisites::ResetPreReq() {
    for (QCheckBox* c : Check_) c->setChecked(false);
}

bool frmPrerequisites::Check0Enabled() const { return Check_[0]->isEnabled(); }
void frmPrerequisites::FocusCheck0() { Check_[0]->setFocus(); }
