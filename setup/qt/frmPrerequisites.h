#pragma once
// Stand-in for the prerequisite checklist until the real page is built: the eight check
// boxes and the count that decides whether a procedure may go on.
#include "shell/qt/Page.h"

class QCheckBox;
class QFrame;
class QLabel;

class frmPrerequisites : public shell::PageOf<pages::PrerequisitesPage> {
    Q_OBJECT
public:
    explicit frmPrerequisites(shell::ShellContext& ctx, QWidget* parent = nullptr);

    bool PrerequisitesMet(std::int32_t& procedure) override;
    void ResetPreReq() override;
    bool Check0Enabled() const override;
    void FocusCheck0() override;
    void ShowStandPicture(const StandPicture& picture) override;

protected:
    void Form_Activate() override;

private:
    QCheckBox* Check_[8];
    QFrame* pctGeoStand_;
    QFrame* pctSeisStand_;
    QLabel* lblSensor_[10];
    QLabel* lblSeis_[10];
};
