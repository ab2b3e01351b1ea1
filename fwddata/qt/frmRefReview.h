#pragma once
// The last page of a deflection sensor reference trial: the trial view shows the fit of
// the trial just made for every sensor, the operator accepts or rejects it; once the
// trials form complete pairs the summary view shows every trial's gains with the
// acceptance status, and sends the operator on to two more trials or to the results.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "fwddata/RefReviewView.h"
#include "fwddata/RefStats.h"
#endif

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace fwddata {

class frmRefReview : public shell::PageOf<calibdata::pages::RefReviewPage> {
    Q_OBJECT
public:
    explicit frmRefReview(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void Start() override;
    void ResetRefCalGrid() override;
    void CalcRefStats() override;
    void RefCalcStats(std::int16_t& trial) override;
    bool RefCalGood(std::string& message) override;
    void SetHelpContextID(int context) override { setProperty("HelpContextID", context); }

    void cmdAccept_Click();
    void cmdReject_Click();
    void cmdBack_Click();

    const RefSensorStats& stats() const { return stats_; }

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showGrid(const ReviewGrid& grid);
    void fitGrid();
    void FormatRefTrialGrid(int n);
    void continueWithNextTrial();
    void showResultsReference();

    RefSensorStats stats_;  // the per-sensor statistics of the reference trials

    QTableWidget* grdDefCal_;
    QGroupBox* fraRefStats_;
    QPlainTextEdit* txtRefNotes_;
    QLabel* lblRMS_;
    QLineEdit* txtRMS_;
    QPushButton* cmdBack_;
    QPushButton* cmdReject_;
    QPushButton* cmdAccept_;
    QPushButton* cmdNext_;
    QPushButton* cmdMainMenu_;
};

}  // namespace fwddata
