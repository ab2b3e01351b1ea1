#pragma once
// The results page: four views chosen by option buttons (summary, accelerometer, deflection
// sensors, load cell) whose backgrounds carry the state of each procedure, the acceptance
// of the load cell, reference and relative calibrations with the output date folder, and
// adding and deleting trials. What the page decides, writes and says is in results/ (the
// views, Acceptance, TrialDialogs, TrialDeletion, OutputFolder, CalibrationFiles, History);
// this page holds the controls, shows what those give and wires the handlers. The controls
// are built in results/qt/frmResults_Layout.cpp.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "results/ViewModel.h"
#endif

#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace results {

struct AcceptedPage;
struct CellMark;
struct Question;
enum class ResultsView;

class frmResults : public shell::PageOf<calibdata::pages::ResultsPage> {
    Q_OBJECT
public:
    explicit frmResults(shell::ShellContext& ctx, QWidget* parent = nullptr);

    // The views (public: the main menu, the center relative page and the dispatcher run them).
    void optSummary_Click() override;
    void optAccel_Click() override;
    void optLoadCell_Click() override;
    void optRef_Click() override;
    void CalculatedAccelerometerValues();
    // Appends the F test's conclusion line of the sensors to msg (see results/SensorView.h).
    void ShowANOVAFinal(std::string& msg);

    void SetLoadCellOptionColour(calibdata::pages::Colour colour) override;
    void SetRefOptionColour(calibdata::pages::Colour colour) override;
    void SetSummaryOptionColour(calibdata::pages::Colour colour) override;
    void SelectAccelOption() override;
    void SetCommentText(const std::string& text) override;
    void SelectLoadCellOption() override;
    void FocusAcceptLoadCell() override;
    void FocusAcceptReference() override;
    void SelectRefOption() override;
    void SetAdditionalRelCalColour(calibdata::pages::Colour colour) override;
    void SetDelRefCalColour(calibdata::pages::Colour colour) override;
    void SetReviewSensorsColour(calibdata::pages::Colour colour) override;
    void FocusReviewSensors() override;
    calibdata::pages::Colour LoadCellOptionColour() const override;
    calibdata::pages::Colour RefOptionColour() const override;
    bool AreYouDone() override;
    // The setup's availability rule: cmdAdditionalRefTrial and cmdLCTrial shown or hidden.
    void SetTrialButtonsVisible(bool additionalRefTrial, bool lcTrial) override;
    void SetRefCalLeftCol(int column) override;  // grdRefCal's first visible scrollable column

    // Accepting results.
    void cmdAcceptLC_Click();
    void cmdAcceptReference_Click();
    void cmdReviewSensors_Click();
    void cmdAcceptSensors_Click();
    void cmdReject_Click();
    void cmdNext_Click();
    void cmdMainMenu_Click();
    void cmdPrint_Click();
    // Adding and deleting trials.
    void cmdLCTrial_Click();
    void cmdAdditionalRelCal_Click();
    void cmdAdditionalRefTrial_Click();
    void cmdDelLCTrials_Click();
    void cmdDelRefCal_Click();
    void cmdDelLCOK_Click();
    void cmdDelRefOK_Click();
    void txtComment_LostFocus();
    // The calibration files, the certificate and the history (results/qt/frmResults_Files.cpp).
    void cmdPrintPDDX_Click();
    void cmdReadHistory_Click();
    void cmdUpdateHistory_Click();

    double FinalLoadCellGain() const { return FinalLoadCellGain_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The grids' columns and rows follow their text when the layout scales the font.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's parts, in the order they are built (results/qt/frmResults_Layout.cpp).
    void buildViewChoice();
    void buildFrames();
    void buildSummary();
    void buildAccelerometer();
    void buildSensors();
    void buildLoadCell();
    void buildPageButtons();
    void wireHandlers();
    // The kinds of control the parts are made of, at design positions (twips).
    QLabel* newLabel(QWidget* in, const char* name, int x, int y, int w, const char* caption);
    QLineEdit* newBox(QWidget* in, const char* name, int x, int y, int w);  // read-only
    QPlainTextEdit* newTextBox(QWidget* in, const char* name, int x, int y, int w, int h);  // read-only
    QTableWidget* newGrid(QWidget* in, const char* name, int x, int y, int w, int h);
    QPushButton* newButton(QWidget* in, const char* name, int x, int y, int w, int h, const char* caption);

    // Shows the wait box and the hourglass while a handler works; hides them after.
    class WaitBox;
    void frontFrame(QGroupBox* frame, QRadioButton* option);
    void nameView(results::ResultsView view);
    // Captions (buttons, check boxes, frames, text boxes), colours, visibility and focus.
    void apply(const results::ControlSettings& controls);
    void showGrid(QTableWidget* grid, const results::GridView& view);
    static void fitGrid(QTableWidget* grid);
    void setMessage(QPlainTextEdit* box, const std::string& text);
    void showAccepted(const results::AcceptedPage& after);
    void markCell(const results::CellMark& mark);
    void markSensorsAccepted();
    // Asks a deletion's question and closes its frame, whatever the answer; true on Yes.
    bool confirmDeletion(QGroupBox* frame, const results::Question& question);

    double FinalLoadCellGain_ = 0;
    bool anovaAccepted_ = false;  // the ANOVA frame's button has accepted once

    QRadioButton* optSummary_;
    QRadioButton* optAccel_;
    QRadioButton* optRef_;
    QRadioButton* optLoadCell_;
    QGroupBox* fraSummary_;
    QGroupBox* fraAccel_;
    QGroupBox* fraRef_;
    QGroupBox* fraLoadCell_;
    QPushButton* cmdNext_;
    QPushButton* cmdMainMenu_;
    QPushButton* cmdPrint_;
    QPlainTextEdit* txtPleaseWait_;
    std::array<QPushButton*, 3> cmdPrintPDDX_{};

    // Summary.
    QLineEdit* txtFWDOwner_;
    QLineEdit* txtFWDUnit_;
    QLineEdit* txtFWDOperator_;
    QLineEdit* txtLastLCCalDate_;
    QLineEdit* txtLastSensorCalDate_;
    QPushButton* cmdReadHistory_;
    QPushButton* cmdUpdateHistory_;
    QTableWidget* grdFWDHistory_;
    QGroupBox* fraComment_;
    QPlainTextEdit* txtComment_;

    // Accelerometer.
    QLineEdit* txtAccelID_;
    QLineEdit* txtFlipDate_;
    QLineEdit* txtFlipTime_;
    QLineEdit* txtP1GAvg_;
    QLineEdit* txtM1GAvg_;
    QLineEdit* txtFP1GAvg_;
    QLineEdit* txtSlope_;
    QLineEdit* txtDailyOffset_;
    QLineEdit* txtTemperature_;
    QPlainTextEdit* txtCalc_;

    // Deflection sensors.
    QTableWidget* grdRefCal_;
    QTableWidget* grdRelCal_;
    QPlainTextEdit* txtRefMsg_;
    QPlainTextEdit* txtRelMsg_;
    QPushButton* cmdAcceptReference_;
    QPushButton* cmdAdditionalRefTrial_;
    QPushButton* cmdDelRefCal_;
    QPushButton* cmdReviewSensors_;
    QPushButton* cmdAdditionalRelCal_;
    QGroupBox* fraDelRefCal_;
    std::array<QCheckBox*, 2> ChkDelRef_{};
    QPlainTextEdit* Label6_;
    QPushButton* cmdDelRefOK_;
    QGroupBox* fraANOVA_;
    QTableWidget* grdANOVA_;
    QPushButton* cmdAcceptSensors_;
    QPushButton* cmdReject_;

    // Load cell.
    QTableWidget* grdLoadCell_;
    QPlainTextEdit* txtMsg_;
    QPushButton* cmdAcceptLC_;
    QPushButton* cmdLCTrial_;
    QPushButton* cmdDelLCTrials_;
    QGroupBox* fraDelLCTrails_;
    std::array<QCheckBox*, 4> ChkDelLC_{};
    QPushButton* cmdDelLCOK_;
};

}  // namespace results
