#pragma once
// The results of one field relative trial: every test location of the trial's data file
// analysed as a Latin square, its Means and Gains grid with the flags, the advice, the
// ANOVA grid and the standard error; Next counts the trial, writes its report and lets the
// trial sequence choose the next step; Reject and Back return to the set-up page.
// The page holds its widgets, their layout and wiring: the trial is read and analysed by
// relative/FieldTrialReading.h, Next follows relative/FieldTrialSteps.h, and the reports are
// built and written by relative/FieldTrialReports.h, which show on the page through
// FieldResultsScreen.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "relative/FieldTrialReading.h"
#endif

#include <QPoint>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace relative {

class frmRelResults : public shell::PageOf<calibdata::pages::RelResultsPage>,
                      private FieldResultsScreen {
    Q_OBJECT
public:
    explicit frmRelResults(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void Start(calibdata::PDDXFile& pddx, int replacedSensor) override;
    void cmdNext_Click() override;
    void OutputFinalField() override;
    void OutputFinalReplace() override;
    void SetTrialCaption(const std::string& caption) override;
    void SetTrialColour(calibdata::pages::Colour colour) override;
    void SetNextVisible(bool visible) override;

    void RelativeCalibrationStatus();
    void cmdShowPlot_Click();
    void cmdReject_Click();
    void cmdBack_Click();
    void chkANOVA_Click();
    // A control dropped on the page, the title frame or the means grid at (x, y) twips.
    void Form_DragDrop(QWidget* source, int x, int y);

    // What the analysis left, for the reports and tests.
    const FieldAnalysis* analysis(int location) const;
    int ToleranceFlagCount() const { return trial_.view.ToleranceFlagCount; }
    int RangeFlagCount() const { return trial_.view.RangeFlagCount; }
    int TestLocationCount() const { return trial_.header.TestLocationCount; }

protected:
    void Form_Activate() override;
    // The ANOVA frame is dragged with the mouse: pressed, moved, released where it goes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The grids' columns fit their texts again when the layout has scaled their fonts.
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint dragOffset_;
    void SetGridHeadings();
    void ShowMeansTable();
    // What the trial's reading and sequence show on the page.
    void ShowRelativeResults(const FieldResultsView& view) override;
    void OfferResults() override;
    void ShowPage() override;
    void SetAcceptCaption() override;
    FieldTrialRun run();

    FieldTrialOnPage trial_;  // the trial on screen

    QGroupBox* fraTitles_;
    QLabel* lblTitle_[3];
    QGroupBox* fraTrialNumber_;
    QLabel* lblTrialNumber_;
    QLabel* lblChartTitle_;
    QTableWidget* grdMeans_;
    QPlainTextEdit* txtResults_;
    QCheckBox* chkANOVA_;
    QGroupBox* fraANOVA_;
    QTableWidget* grdANOVA_;
    QPlainTextEdit* txtResultsAnova_;
    QGroupBox* fraStdError_;
    QLineEdit* txtStandardError_[2];
    QLabel* UnitLabel_[2];
    QPushButton* cmdShowPlot_;
    QPushButton* cmdReject_;
    QPushButton* cmdBack_;
    QPushButton* cmdNext_;
};

}  // namespace relative
