#pragma once
// The prerequisite checklist "Prerequisites": the items the operator confirms before a
// procedure that uses the reference equipment, and, in its message frame, the set-up and
// verification of the signal conditioner. The checklist itself (setup/Checklist.h) decides
// everything; the page draws it after every operation and feeds it the operator's clicks,
// the live reading's ticks (tmrSeconds, 250 ms) and the acquisition front's readings.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "platform/Seams.h"
#include "setup/Checklist.h"
#endif

#include <memory>

namespace acq { class frmDAQ; }
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace setup {

class frmPrerequisites : public shell::PageOf<calibdata::pages::PrerequisitesPage> {
    Q_OBJECT
public:
    frmPrerequisites(shell::ShellContext& ctx, acq::frmDAQ& daq, QWidget* parent = nullptr);
    ~frmPrerequisites() override;

    // pages::PrerequisitesPage
    bool PrerequisitesMet(std::int32_t& procedure) override;
    void ResetPreReq() override;
    bool Check0Enabled() const override;
    void FocusCheck0() override;
    void ShowStandPicture(const calibdata::StandPicture& picture) override;
    void PrepareForNextTrial() override;

    // Handlers.
    void Check_Click(int item, bool checked);
    void cmdNext_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMainMenu_Click();
    void cmdChangeTimeDate_Click();
    void tmrSeconds_Timer();

    setup::Checklist& checklist() { return checklist_; }
    bool liveReadingOn() const { return tmrSeconds_->enabled(); }

protected:
    void Form_Activate() override;
    void Form_Deactivate() override;

private:
    // Draws the checklist; `applyFocus`: moves the focus where the checklist asks.
    void sync();
    template <class F>
    void run(F&& f);

    acq::frmDAQ& daq_;
    setup::Checklist checklist_;
    std::unique_ptr<plat::Timer> tmrSeconds_;
    bool syncing_ = false;

    QCheckBox* Check_[setup::kChecklistItems];
    QPushButton* cmdNext_;
    QPushButton* cmdMainMenu_;
    QGroupBox* fraTimeDate_;
    QLabel* lblDateTime_;
    QPushButton* cmdChangeTimeDate_;
    QGroupBox* fraReading_;
    QLabel* lblReading_;
    QGroupBox* fraMessage_;
    QLabel* lblMessage_[5];
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QGroupBox* fraFileName_;
    QLineEdit* txtRecFileName_;
    QFrame* pctGeoStand_;
    QFrame* pctSeisStand_;
    QLabel* lblSensor_[10];
    QLabel* lblSeis_[10];
};

}  // namespace setup
