#pragma once
// The drop page "Collect Drop Data": one drop of a reference trial. Start captures the
// drop (accelerometer, or the reference load cell in procedure 5), shows its peak, rise
// time and response plot, writes its drop file and waits for the operator: Accept stores
// the peak and returns to the trial driver, Reject asks and repeats the drop, Main Menu
// abandons it. StartReview shows a stored drop again from its drop file. The remote push
// button (TimerDrop, every 1 ms while the page waits, never in review mode) acts as Accept,
// or as OK of a shown message.
#include "shell/qt/Page.h"
#include "platform/qt/ElidingLabel.h"

#ifndef Q_MOC_RUN
#include "drops/DropCapture.h"
#include "drops/DropRecord.h"
#include "drops/RemoteButton.h"
#include "platform/Seams.h"
#endif
#include "drops/qt/DropPlot.h"

#include <memory>

namespace acq { class frmDAQ; }
namespace drops { struct DropReading; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace drops {

class frmOrvane_AccelDrop : public shell::PageOf<calibdata::pages::DropPage> {
    Q_OBJECT
public:
    frmOrvane_AccelDrop(shell::ShellContext& ctx, acq::frmDAQ& daq, drops::DropRecord& record,
                        QWidget* parent = nullptr);
    ~frmOrvane_AccelDrop() override;

    // pages::DropPage
    void Start() override;
    void StartReview(std::int16_t index) override;
    void ClearDropResults() override;
    void SetTimerDropEnabled(bool enabled) override;
    void SetAcceptCaption(const std::string& caption) override;

    // Handlers.
    void cmdAccept_Click();
    void cmdReject_Click();
    void cmdMainMenu_Click();
    void cmdErrOK_Click();
    void cmdPrint_Click();
    void chkFulcrum_Click();
    void chkZoom_Click();
    void optSeries_Click(std::int32_t series);
    void TimerDrop_Timer();
    void Form_Resize();

    bool TimerDropEnabled() const { return TimerDrop_->enabled(); }
    bool DropFileBusy() const { return DropFileBusy_; }
    drops::DropPlot& plot() { return plot_; }
    // The wait for a captured block (the event loop's by default).
    void setBlockWait(drops::BlockWait wait) { wait_ = std::move(wait); }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void runDrop(bool review, std::int16_t index);
    void showResults(bool review);
    void showNoiseMessage(std::int16_t number);
    void showDoubtfulDrop(const drops::DropReading& reading);
    void abandonFailedDrop();
    void PlotResponse();
    void setPlotWindow(drops::plot::Window window, bool zoomedIn);

    acq::frmDAQ& daq_;
    drops::DropRecord& record_;
    drops::BlockWait wait_;
    std::unique_ptr<plat::Timer> TimerDrop_;
    bool DropFileBusy_ = false;
    drops::RemoteButton remoteButton_;

    QLabel* lblHeightDrop_;
    plat::ElidingLabel* lblFilename_;  // the save folder, cut in the middle where it is long
    QLabel* Label2_11_;
    QLabel* Label2_1_;
    QLabel* lblEPeak_[2];
    QLabel* lblMPeak_[2];
    QLabel* lblPeakMils_;
    QLabel* lblPeakMicrons_;
    QLabel* lblRiseTime_;
    QLabel* lblZeroCalc_[2];
    QLabel* lblNoise_;
    QGroupBox* Frame1_;
    QRadioButton* optAcceleration_;
    QRadioButton* optVelocity_;
    QRadioButton* optDeflection_;
    QRadioButton* optStdDev_;
    QCheckBox* chkZoom_;
    QCheckBox* chkFulcrum_;
    QLabel* lblZoomed_;
    QGroupBox* fraMessage_;
    QPlainTextEdit* txtError_;
    QPushButton* cmdErrOK_;
    QPushButton* cmdAccept_;
    QPushButton* cmdReject_;
    QPushButton* cmdPrint_;
    QPushButton* cmdMainMenu_;
    drops::DropPlot plot_;
};

}  // namespace drops
