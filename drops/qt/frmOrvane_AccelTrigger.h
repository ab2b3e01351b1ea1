#pragma once
// The page "Determine Calibration Setup Values" of two setup procedures. The trigger level:
// a test drop from the lowest drop height analysed with the present trigger, corrected by
// hand (Early, Late) or swept over every trigger level from 0.02 g to find the band that
// gives the same pulse, whose middle Accept stores. The number of drops per load level: two
// test drops, from the highest and the lowest drop height, whose peaks give the smallest
// number of drops that keeps the error on the sensor gain below 0.3 %.
//
// A test drop whose two readings differ is shown with both in the message frame, as the drop
// page shows it; the page takes it (its choices light) only after OK. What the page decides
// about its test drops (its choices, what Accept does, its messages, the number of drops) is
// drops/TestDrops, what it hands to the setup page and the interim configuration (and what
// Cancel gives back) drops/SetupValues, its texts drops/TriggerPageTexts.
//
// The remote push button (TimerDrop, every 1 ms while the page waits, never in review mode;
// its rule drops/RemoteButton) presses OK of a shown message, else the page's focused or
// default button.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "drops/DropCapture.h"
#include "drops/DropReading.h"
#include "drops/DropRecord.h"
#include "drops/RemoteButton.h"
#include "drops/TestDrops.h"
#include "drops/TriggerSweep.h"
#include "platform/Seams.h"
#endif
#include "drops/qt/DropPlot.h"

#include <memory>

namespace acq { class frmDAQ; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace drops {

class frmOrvane_AccelTrigger : public shell::PageOf<calibdata::pages::TriggerPage> {
    Q_OBJECT
public:
    frmOrvane_AccelTrigger(shell::ShellContext& ctx, acq::frmDAQ& daq, drops::DropRecord& record,
                           QWidget* parent = nullptr);
    ~frmOrvane_AccelTrigger() override;

    // pages::TriggerPage
    void LoadStart() override;
    void NumDropsStart(std::int16_t& dropStep) override;
    void SetTimerDropEnabled(bool enabled) override;
    void SetUpTriggerLevel(double startingTrigger) override;
    void SetUpNumberDrops() override;

    // One test drop, and its capture.
    void Start();
    void DoDrop();
    void Determine_Trigger();

    // Handlers.
    void cmdStart_Click();
    void cmdAccept_Click();
    void cmdNoTrigger_Click();
    void cmdTooEarly_Click();
    void cmdCancel_Click();
    void cmdMainMenu_Click();
    void cmdErrOK_Click();
    void lblCurrentTrigger_Click();
    void lblNewTrigger_Click();
    void chkZoom_Click();
    void optSeries_Click(std::int32_t series);
    void TimerDrop_Timer();

    bool TimerDropEnabled() const { return TimerDrop_->enabled(); }
    drops::DropPlot& plot() { return plot_; }
    void setBlockWait(drops::BlockWait wait) { wait_ = std::move(wait); }

    // Page variables other pages read and write.
    double LowerTrigger = 0.05;
    double UpperTrigger = 2;
    double AverageTrigger = 0;
    double StartingTrigger = 0;

    std::int16_t CurrentDropStep() const { return testDrops_.CurrentDropStep(); }
    double HighDropPeak() const { return testDrops_.HighDropPeak(); }
    double LowDropPeak() const { return testDrops_.LowDropPeak(); }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A numbered message, or any message, in the message frame, its OK focused.
    void showMessage(std::int16_t number);
    void showFrame(const drops::FrameMessage& message);
    void DetermineNumberOfDrops();
    void PlotResponse();
    void setAccept(drops::AcceptStep step);
    // The test drop's choices: Calculate, Late and Early Trigger (trigger level) or Accept
    // (number of drops), with ReStart and Cancel; the drop shown is taken.
    void lightChoices();
    // A drop whose two readings differ: the doubtful-drop frame, the choices dark until OK.
    void holdChoices();
    // The peak deflection's unit, the unit system's, also before the first test drop.
    void showPeakUnits();

    acq::frmDAQ& daq_;
    drops::DropRecord& record_;
    drops::BlockWait wait_;
    std::unique_ptr<plat::Timer> TimerDrop_;
    drops::RemoteButton remoteButton_;
    drops::TestDrops testDrops_;
    drops::DropReading lastReading_;  // the last test drop's two readings
    // Kept here, not read back from the caption: the design's "&Calc. Trigger" calculates too.
    drops::AcceptStep acceptStep_ = drops::AcceptStep::Calculate;

    QPushButton* cmdStart_;
    QPushButton* cmdAccept_;
    QPushButton* cmdNoTrigger_;
    QPushButton* cmdTooEarly_;
    QPushButton* cmdCancel_;
    QPushButton* cmdMainMenu_;
    QLabel* lblCurrentTrigger_;
    QLabel* lblNewTrigger_;
    QLabel* lblUpperTrigger_;
    QLabel* lblLowerTrigger_;
    QLabel* Label2_[8];
    QLabel* lblPeak_;
    QLabel* lblPeakValue_;
    QLabel* lblPeakUnits_;
    QLabel* lblRiseTimea_;
    QLabel* lblRiseTime_;
    QLabel* lblMsec_;
    QGroupBox* fraMessage_;
    QPlainTextEdit* txtError_;
    QPushButton* cmdErrOK_;
    QGroupBox* Frame1_;
    QRadioButton* optAcceleration_;
    QRadioButton* optVelocity_;
    QRadioButton* optDeflection_;
    QCheckBox* chkZoom_;
    QLabel* lblZoomed_;
    drops::DropPlot plot_;
};

}  // namespace drops
