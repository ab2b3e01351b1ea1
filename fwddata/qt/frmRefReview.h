#pragma once
// Stand-in for the reference review page until the real page is built: the evaluation of
// the deflection sensors' reference trials that the results page asks for.
#include "fwddata/RefStats.h"
#include "shell/qt/Page.h"

class frmRefReview : public shell::PageOf<pages::RefReviewPage> {
    Q_OBJECT
public:
    explicit frmRefReview(shell::ShellContext& ctx, QWidget* parent = nullptr);
    bool RefCalGood(std::string& message) override;
    void Start() override { bringToFront(); }
    void SetHelpContextID(int context) override { setProperty("HelpContextID", context); }

private:
    RefSensorStats stats_;  // the per-sensor statistics of the reference trials
};
