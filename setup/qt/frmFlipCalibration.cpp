// Stand-in for the daily flip calibration page until the real page is built.
#include "setup/qt/frmFlipCalibration.h"

#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmFlipCalibration::frmFlipCalibration(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmFlipCalibration"), 12000, 8400, parent) {
    addHeader("Flip Calibration of Accelerometer");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Flip calibration (stand-in until the flip calibration page is built)"));
    lblPrompt_ = addControl<QLabel>("lblPrompt", 600, 1600, 10800, 900, "WCXYD");
    txtDropCount_ = addControl<QLineEdit>("txtDropCount", 600, 2700, 1500, 375, "WCXYD");
    cmdRepeat_ = addControl<QPushButton>("cmdRepeat", 600, 3300, 1800, 450, "WCXYD", nullptr, QStringLiteral("&Repeat"));
    cmdAbort_ = addControl<QPushButton>("cmdAbort", 2600, 3300, 1800, 450, "WCXYD", nullptr, QStringLiteral("&Abort"));
    connect(cmdAbort_, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
}

void frmFlipCalibration::Start() {
    pages::Pages& pg = context().pages;
    std::int32_t procedure = state().CurrentProcedure;
    if (pg.prerequisites && !pg.prerequisites->PrerequisitesMet(procedure)) {
        pg.prerequisites->BringToFront();
        if (pg.prerequisites->Check0Enabled()) pg.prerequisites->FocusCheck0();
        return;
    }
    if (pg.trigger) pg.trigger->SetTimerDropEnabled(false);
    bringToFront();
    txtDropCount_->clear();
    cmdAbort_->setVisible(true);
    lblPrompt_->setText(QStringLiteral("Place the accelerometer in the +1 g position."));
}

void frmFlipCalibration::StopTest(const std::string& prompt) {
    state().StopRequested = true;
    state().FlipCaptureRunning = false;  // the board's captures trigger by the drop rules again
    txtDropCount_->clear();
    cmdRepeat_->setEnabled(true);
    lblPrompt_->setText(plat::toQString(prompt));
}

void frmFlipCalibration::cmdAbort_Click() {
    StopTest("Flip calibration canceled by operator.");
    cmdRepeat_->setVisible(true);
    plat::setBackColor(cmdRepeat_, pages::ColourLightCyan);
    cmdAbort_->setVisible(false);
    state().CurrentProcStep = 31;
}
