// Stand-in for the regression plot page until the real page is built.
#include "fwddata/qt/frmRegressionPlot.h"

#include "platform/Format.h"
#include "platform/qt/QtText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmRegressionPlot::frmRegressionPlot(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRegressionPlot"), 12000, 8400, parent) {
    addHeader("Regression Plot");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Regression plot (stand-in until the plot page is built)"));
    txtFileName_ = addControl<QLineEdit>("txtFileName", 600, 1600, 6000, 375, "WCXYD");
    txtFileName_->setReadOnly(true);
    lblPlotted_ = addControl<QLabel>("lblPlotted", 600, 2100, 10800, 300, "WCXYD");
    cmdAccept_ = addControl<QPushButton>("cmdAccept", 600, 2600, 1800, 450, "WCXYD", nullptr, QStringLiteral("&Accept"));
    connect(cmdAccept_, &QPushButton::clicked, this, [this] {
        if (context().pages.fwdData) context().pages.fwdData->AcceptTrial();
    });
}

void frmRegressionPlot::PlotGraph(std::string& fileName, std::int16_t& sensorNum, double& stdErr) {
    lblPlotted_->setText(plat::toQString(fileName + ", sensor " + std::to_string(sensorNum) +
                                         ", standard error " + plat::Format(stdErr, "0.0000")));
    // Every plot counts as viewed once the stand-in was shown.
    state().PlotsNotViewed = false;
}

void frmRegressionPlot::SetFileNameText(const std::string& name) { txtFileName_->setText(plat::toQString(name)); }

void frmRegressionPlot::SetHelpContextID(int context) { setProperty("HelpContextID", context); }
