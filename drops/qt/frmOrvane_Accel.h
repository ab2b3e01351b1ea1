#pragma once
// The trial driver: walks the operator through the drops of a reference trial (load cell or
// sensors), level by level. Next takes the drop shown on the drop page; each accepted drop
// comes back through GetResults, which fills the drop table and moves to the next drop; after
// the last drop Next begins the FWD data step. The remote push button (TimerAccel, every
// 10 ms while the page waits for the operator, never in review mode) acts as Next.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "drops/DropRecord.h"
#include "drops/RemoteButton.h"
#include "platform/Seams.h"
#endif

#include <memory>

namespace acq { class frmDAQ; }
class QGroupBox;
class QLabel;
class QPushButton;

namespace drops {

class ctrlHtDropArray;

class frmOrvane_Accel : public shell::PageOf<calibdata::pages::TrialDriverPage> {
    Q_OBJECT
public:
    frmOrvane_Accel(shell::ShellContext& ctx, acq::frmDAQ& daq, drops::DropRecord& record, QWidget* parent = nullptr);
    ~frmOrvane_Accel() override;

    // pages::TrialDriverPage
    void Orvane() override;
    void SetTimerAccelEnabled(bool enabled) override;
    void GetResults() override;

    void Start();
    void ClearDropData();
    void cmdNext_Click();
    void cmdMainMenu_Click();
    void cmdPrint_Click();
    void TimerAccel_Timer();

    bool TimerAccelEnabled() const;
    ctrlHtDropArray& dropTable() { return *DropDataDisplay_; }

protected:
    void Form_Activate() override;

private:
    void setPageTitle(const char* title);
    void showLevelAndDrop();

    acq::frmDAQ& daq_;
    drops::DropRecord& record_;
    std::unique_ptr<plat::Timer> TimerAccel_;
    drops::RemoteButton remoteButton_;

    QLabel* lblTrialNum_;
    QLabel* lblUnits_;
    QGroupBox* fraLoadLevel_;
    QLabel* lblLoadNumber_;
    QGroupBox* fraDropNumber_;
    QLabel* lblDropNumber_;
    QLabel* lblPrompt_;
    ctrlHtDropArray* DropDataDisplay_;
    QPushButton* cmdNext_;
    QPushButton* cmdPrint_;
    QPushButton* cmdMainMenu_;
};

}  // namespace drops
