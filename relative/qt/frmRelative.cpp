// Stand-in for the field relative calibration set-up page until the real page is built.
#include "relative/qt/frmRelative.h"

#include "shell/qt/ctrlHeader.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

frmRelative::frmRelative(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRelative"), 12000, 8400, parent) {
    addHeader("Field Relative Calibration");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Field relative calibration (stand-in until the relative page is built)"));
    cboManufacturer_ = addControl<QComboBox>("cboManufacturer", 600, 1600, 3000, 375, "WCXYD");
    grdSensors_ = addControl<QTableWidget>("grdSensors", 600, 2200, 10800, 3600, "WCXYD");
    auto* fraAutoPrint = addControl<QGroupBox>("fraAutoPrint", 600, 6000, 4000, 900, "WCXYD");
    optAutoPrint_[0] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 0).c_str(), 120, 300, 1800, 375, "WCXYD", fraAutoPrint,
                                                QStringLiteral("Auto Print ON"));
    optAutoPrint_[1] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 1).c_str(), 2000, 300, 1800, 375, "WCXYD", fraAutoPrint,
                                                QStringLiteral("Auto Print OFF"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 9600, 7500, 1800, 450, "WCXYD", nullptr, QStringLiteral("&Next"));
    connect(optAutoPrint_[0], &QRadioButton::clicked, this, [this] { state().AutoPrint = true; });
    connect(optAutoPrint_[1], &QRadioButton::clicked, this, [this] { state().AutoPrint = false; });
}

void frmRelative::Start() {
    state().FieldRelativeMode = true;
    context().clone.SetProcedureName("");
    context().clone.SetBoardName("Monthly Cal");
    cboManufacturer_->clear();
    cboManufacturer_->addItems({QStringLiteral("Dynatest"), QStringLiteral("Carl Bro"), QStringLiteral("JILS"),
                                QStringLiteral("KUAB")});
    grdSensors_->clearContents();
    grdSensors_->setRowCount(0);
    bringToFront();
}

void frmRelative::setupTrial(const std::string& title, std::int32_t procedure, std::int32_t step) {
    CalibState& s = state();
    if (header()) header()->setPageTitle(title + std::to_string(s.RelTrials + 1));
    s.CurrentProcedure = procedure;
    s.CurrentProcStep = step;
    cmdNext_->setVisible(false);
    bringToFront();
}

void frmRelative::SetupMonthly() {
    setupTrial("Monthly Relative Calibration - Trial ", ProcedureCode::MonthlyRelative, StepCode::MonthlySetup);
}

void frmRelative::SetupGeophone() {
    setupTrial("Replace a Sensor - Trial ", ProcedureCode::ReplaceSensorRelative, StepCode::ReplaceSetup);
}

void frmRelative::SetAutoPrintOption(int item) {
    if (item < 0 || item > 1) return;
    optAutoPrint_[item]->setChecked(true);
    state().AutoPrint = item == 0;
}
