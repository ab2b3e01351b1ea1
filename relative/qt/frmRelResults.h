#pragma once
// The results of one field relative trial: every test location of the trial's data file
// analysed as a Latin square, its Means and Gains grid with the flags, the advice, the
// ANOVA grid and the standard error; Next counts the trial, writes its report and lets the
// trial sequence choose the next step; Reject and Back return to the set-up page.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "relative/FieldAnalysis.h"
#include "relative/FieldReport.h"
#include "relative/FieldView.h"
#endif

#include <QPoint>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace relative {

class frmRelResults : public shell::PageOf<calibdata::pages::RelResultsPage> {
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
    int ToleranceFlagCount() const { return view_.ToleranceFlagCount; }
    int RangeFlagCount() const { return view_.RangeFlagCount; }
    int TestLocationCount() const { return header_.TestLocationCount; }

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
    // False when the file cannot be read further.
    bool ReadRelativeTrialData(int location, calibdata::PDDXFile& file);
    void ReplaceSensorCheck(FieldAnalysis& a);
    void ShowRelativeResults(int location);
    bool OutputToFile();
    void showSetupAgain();
    // A file none of whose drops is taken: the message, the page offering nothing, the set-up
    // page again for another file.
    void refuseFile(const std::string& message);
    // Show Rel. Trial Plot, Next and the standard error only for an analysed trial.
    void offerResults();
    std::string reportPath(const std::string& kind) const;
    FieldReportHeader reportHeader(bool today) const;

    // Page variables of the trial on screen.
    std::string ReportLetter_ = "M";
    int ReplacedSensor_ = 0;
    FieldTrialHeader header_;
    std::string endDate_, fwdSerial_, operator_;
    std::map<int, FieldAnalysis> analyses_;      // by test location
    std::map<int, FieldLocationDrops> drops_;    // by test location
    std::map<int, double> criticalF_;            // by test location
    std::string ReplaceCheckText_, ReplaceGainText_;
    FieldResultsView view_;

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
