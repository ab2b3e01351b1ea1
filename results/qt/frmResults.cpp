#include "results/qt/frmResults.h"

#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/InterimCal.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtSeams.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WaitCursor.h"
#include "results/Acceptance.h"
#include "results/OutputFolder.h"
#include "results/SensorView.h"
#include "results/TrialDeletion.h"
#include "results/Views.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace results {

using shell::Guarded;

namespace {

using shell::kTag;

QString q(const std::string& s) { return plat::toQString(s); }

}  // namespace

class frmResults::WaitBox {
public:
    explicit WaitBox(frmResults& page) : page_(page) {
        page_.txtPleaseWait_->show();
        page_.txtPleaseWait_->raise();
        page_.repaint();
    }
    ~WaitBox() { page_.txtPleaseWait_->hide(); }
    WaitBox(const WaitBox&) = delete;
    WaitBox& operator=(const WaitBox&) = delete;

private:
    frmResults& page_;
    plat::WaitCursor cursor_;
};

frmResults::frmResults(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmResults"), 12000, 8400, parent) {
    addHeader("Calibration Results");

    optSummary_ = addControl<QRadioButton>("optSummary", 240, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Summary"));
    optAccel_ = addControl<QRadioButton>("optAccel", 2760, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Accelerometer"));
    optRef_ = addControl<QRadioButton>("optRef", 5280, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Deflection Sensors"));
    optLoadCell_ = addControl<QRadioButton>("optLoadCell", 7800, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Load Cell"));
    auto* views = new QButtonGroup(this);
    for (QRadioButton* b : {optSummary_, optAccel_, optRef_, optLoadCell_}) {
        views->addButton(b);
        b->setAutoFillBackground(true);
    }
    optSummary_->setChecked(true);

    auto frame = [this](const char* name, const char* caption) {
        auto* f = addControl<QGroupBox>(name, 120, 1440, 11760, 6000, kTag, nullptr, QString::fromLatin1(caption));
        auto* line = addControl<QFrame>(shell::ArrayControlName("Line1", 0).c_str(), 120, 5940, 11520, 30, kTag, f);
        line->setObjectName(QString());  // named below, one element per frame
        line->setFrameShape(QFrame::HLine);
        return f;
    };
    fraSummary_ = frame("fraSummary", "Calibration Results Summary");
    fraAccel_ = frame("fraAccel", "Accelerometer Calibration");
    fraRef_ = frame("fraRef", "Deflection Sensors");
    fraLoadCell_ = frame("fraLoadCell", "FWD Load Cell Calibration");
    {
        int k = 0;
        for (QGroupBox* f : {fraSummary_, fraAccel_, fraRef_, fraLoadCell_})
            if (auto* line = f->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
                line->setObjectName(q(shell::ArrayControlName("Line1", k++)));
    }

    auto label = [this](QWidget* in, const char* name, int x, int y, int w, const char* caption) {
        return addControl<QLabel>(name, x, y, w, 300, kTag, in, QString::fromUtf8(caption));
    };
    auto box = [this](QWidget* in, const char* name, int x, int y, int w) {
        auto* b = addControl<QLineEdit>(name, x, y, w, 330, kTag, in);
        b->setReadOnly(true);
        return b;
    };
    auto textBox = [this](QWidget* in, const char* name, int x, int y, int w, int h) {
        auto* t = addControl<QPlainTextEdit>(name, x, y, w, h, kTag, in);
        t->setReadOnly(true);
        return t;
    };
    auto grid = [this](QWidget* in, const char* name, int x, int y, int w, int h) {
        auto* g = addControl<QTableWidget>(name, x, y, w, h, kTag, in);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::NoSelection);
        g->verticalHeader()->setMinimumSectionSize(1);
        g->verticalHeader()->setDefaultSectionSize(QFontMetrics(g->font()).height() + 2);
        g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        return g;
    };
    auto button = [this](QWidget* in, const char* name, int x, int y, int w, int h, const char* caption) {
        return addControl<QPushButton>(name, x, y, w, h, kTag, in, QString::fromUtf8(caption));
    };

    // Summary.
    label(fraSummary_, "lblFWDOwner", 240, 390, 3600, "FWD Owner:");
    label(fraSummary_, "lblFWDUnit", 240, 810, 3600, "FWD Unit:");
    label(fraSummary_, "lblFWDOperator", 240, 1230, 3600, "FWD Operator:");
    label(fraSummary_, "lblLastLCCalDate", 240, 1650, 3600, "Date of Last Load Cell Calibration:");
    label(fraSummary_, "lblLastSensorCalDate", 240, 2070, 3600, "Date of Last Calibration of Sensors:");
    txtFWDOwner_ = box(fraSummary_, "txtFWDOwner", 3960, 360, 3960);
    txtFWDUnit_ = box(fraSummary_, "txtFWDUnit", 3960, 780, 3960);
    txtFWDOperator_ = box(fraSummary_, "txtFWDOperator", 3960, 1200, 3960);
    txtLastLCCalDate_ = box(fraSummary_, "txtLastLCCalDate", 3960, 1620, 3960);
    txtLastSensorCalDate_ = box(fraSummary_, "txtLastSensorCalDate", 3960, 2040, 3960);
    cmdReadHistory_ = button(fraSummary_, "cmdReadHistory", 8280, 360, 3240, 600, "Read FWD Calibration &History");
    cmdUpdateHistory_ = button(fraSummary_, "cmdUpdateHistory", 8280, 1080, 3240, 600, "&Update FWD Calibration History");
    grdFWDHistory_ = grid(fraSummary_, "grdFWDHistory", 240, 2520, 7080, 3300);
    grdFWDHistory_->hide();
    fraComment_ = addControl<QGroupBox>("fraComment", 7440, 2520, 4080, 3300, kTag, fraSummary_, QStringLiteral("Comment"));
    txtComment_ = addControl<QPlainTextEdit>("txtComment", 120, 300, 3840, 2880, kTag, fraComment_);
    txtComment_->installEventFilter(this);

    // Accelerometer.
    label(fraAccel_, "lblFlipResults", 240, 300, 5160, "Results from Daily Flip Calibration");
    label(fraAccel_, "lblAccelID", 240, 750, 2400, "Accelerometer ID:");
    label(fraAccel_, "lblFlipDate", 240, 1170, 2400, "Flip Calibration Date:");
    label(fraAccel_, "lblFlipTime", 240, 1590, 2400, "Flip Calibration Time:");
    txtAccelID_ = box(fraAccel_, "txtAccelID", 2760, 720, 2400);
    txtFlipDate_ = box(fraAccel_, "txtFlipDate", 2760, 1140, 2400);
    txtFlipTime_ = box(fraAccel_, "txtFlipTime", 2760, 1560, 2400);
    label(fraAccel_, "lblFlipVoltages", 240, 2070, 2400, "Daily Flip Calibration Voltages");
    label(fraAccel_, "lblAverage", 2760, 2070, 2400, "Average (Volts)");
    label(fraAccel_, "lblP1G", 240, 2490, 2400, "+1g");
    label(fraAccel_, "lblM1G", 240, 2910, 2400, "-1g");
    label(fraAccel_, "lblFP1G", 240, 3330, 2400, "Flip +1g");
    txtP1GAvg_ = box(fraAccel_, "txtP1GAvg", 2760, 2460, 2400);
    txtM1GAvg_ = box(fraAccel_, "txtM1GAvg", 2760, 2880, 2400);
    txtFP1GAvg_ = box(fraAccel_, "txtFP1GAvg", 2760, 3300, 2400);
    label(fraAccel_, "lblSlope", 240, 3810, 2400, "Slope (V/g):");
    label(fraAccel_, "lblDailyOffset", 240, 4230, 2400, "Offset (V):");
    label(fraAccel_, "lblTemperature", 240, 4650, 2400, "Temperature:");
    txtSlope_ = box(fraAccel_, "txtSlope", 2760, 3780, 2400);
    txtDailyOffset_ = box(fraAccel_, "txtDailyOffset", 2760, 4200, 2400);
    txtTemperature_ = box(fraAccel_, "txtTemperature", 2760, 4620, 2400);
    txtCalc_ = textBox(fraAccel_, "txtCalc", 5520, 300, 6000, 5400);

    // Deflection sensors.
    // The two sensor grids stand side by side, each tall enough for twelve sensors with their
    // separator, average and change rows under the two heading rows (a grid with more trials
    // than its width scrolls sideways); their verdicts stand beside them.
    label(fraRef_, "lblRefCal", 240, 200, 4680, "Reference Calibration");
    grdRefCal_ = grid(fraRef_, "grdRefCal", 240, 460, 4680, 4360);
    label(fraRef_, "lblRelCal", 5040, 200, 4500, "Relative Calibration");
    grdRelCal_ = grid(fraRef_, "grdRelCal", 5040, 460, 4500, 4360);
    txtRefMsg_ = textBox(fraRef_, "txtRefMsg", 9660, 460, 1980, 2000);
    txtRelMsg_ = textBox(fraRef_, "txtRelMsg", 9660, 2580, 1980, 2240);
    cmdAcceptReference_ = button(fraRef_, "cmdAcceptReference", 240, 4860, 2760, 480, "&Accept Reference Cals");
    cmdAdditionalRefTrial_ =
        button(fraRef_, "cmdAdditionalRefTrial", 3120, 4860, 2760, 480, "&Perform Another Reference Trial");
    cmdDelRefCal_ = button(fraRef_, "cmdDelRefCal", 6000, 4860, 2760, 480, "&Delete Reference Trials");
    cmdReviewSensors_ = button(fraRef_, "cmdReviewSensors", 240, 5400, 2760, 480, "&Accept Relative Cals");
    cmdAdditionalRelCal_ = button(fraRef_, "cmdAdditionalRelCal", 3120, 5400, 2760, 480, "&Perform Another Relative Trial");
    cmdPrintPDDX_[1] = button(fraRef_, "cmdPrintPDDX_1", 6000, 5400, 5640, 480,
                              "Produce &Certificate && FWD Calibration File (Sensors only)");
    fraDelRefCal_ = addControl<QGroupBox>("fraDelRefCal", 8160, 2520, 3480, 2340, kTag, fraRef_,
                                          QStringLiteral("Delete Reference Calibrations"));
    for (int i = 0; i < 2; ++i)
        ChkDelRef_[i] = addControl<QCheckBox>(shell::ArrayControlName("ChkDelRef", i).c_str(), 120, 300 + 360 * i, 3240,
                                              330, kTag, fraDelRefCal_, i == 0 ? QStringLiteral("Trials 1 && 2")
                                                                               : QStringLiteral("Trials 3 && 4"));
    Label6_ = textBox(fraDelRefCal_, "Label6", 120, 1020, 3240, 780);
    cmdDelRefOK_ = button(fraDelRefCal_, "cmdDelRefOK", 1200, 1860, 1080, 420, "&OK");
    fraANOVA_ = addControl<QGroupBox>("fraANOVA", 240, 2520, 11400, 3360, kTag, fraRef_, QStringLiteral("ANOVA Results"));
    grdANOVA_ = grid(fraANOVA_, "grdANOVA", 120, 300, 8400, 2880);
    cmdAcceptSensors_ = button(fraANOVA_, "cmdAcceptSensors", 8760, 480, 2400, 600, "&Accept");
    cmdReject_ = button(fraANOVA_, "cmdReject", 8760, 1320, 2400, 900, "Perform Additional &Relative Calibrations");

    // Load cell.
    grdLoadCell_ = grid(fraLoadCell_, "grdLoadCell", 240, 360, 8400, 1800);
    txtMsg_ = textBox(fraLoadCell_, "txtMsg", 240, 2400, 8400, 1800);
    cmdAcceptLC_ = button(fraLoadCell_, "cmdAcceptLC", 8880, 360, 2760, 600, "&Accept Load Cell Calibration");
    cmdLCTrial_ = button(fraLoadCell_, "cmdLCTrial", 8880, 1080, 2760, 600, "&Perform Another Load Cell Trial");
    cmdDelLCTrials_ = button(fraLoadCell_, "cmdDelLCTrials", 8880, 1800, 2760, 600, "&Delete Load Cell Trials");
    cmdPrintPDDX_[2] = button(fraLoadCell_, "cmdPrintPDDX_2", 240, 4440, 5640, 540,
                              "Produce &Certificate && FWD Calibration File (Load Cell Only)");
    fraDelLCTrails_ = addControl<QGroupBox>("fraDelLCTrails", 8880, 2520, 2760, 3300, kTag, fraLoadCell_,
                                            QStringLiteral("Delete Load Cell Calibrations"));
    for (int i = 0; i < 4; ++i)
        ChkDelLC_[i] = addControl<QCheckBox>(shell::ArrayControlName("ChkDelLC", i).c_str(), 120, 300 + 330 * i, 2400,
                                             300, kTag, fraDelLCTrails_, QStringLiteral("Trial %1").arg(i + 1));
    auto* lcText = textBox(fraDelLCTrails_, "lblDelLC", 120, 1680, 2520, 960);
    lcText->setPlainText(QStringLiteral(
        "Select the Load Cell Calibration Trials to be Deleted. Then Click OK to continue ..."));
    cmdDelLCOK_ = button(fraDelLCTrails_, "cmdDelLCOK", 840, 2760, 1080, 420, "&OK");

    // On the page itself.
    cmdPrintPDDX_[0] = button(this, "cmdPrintPDDX_0", 120, 7560, 4800, 600, "Produce &Certificate && FWD Calibration File");
    cmdPrint_ = button(this, "cmdPrint", 5160, 7560, 1920, 600, "Print &Screen");
    cmdMainMenu_ = button(this, "cmdMainMenu", 7320, 7560, 1920, 600, "&Main Menu");
    cmdNext_ = button(this, "cmdNext", 9480, 7560, 1920, 600, "&Next");
    txtPleaseWait_ = textBox(this, "txtPleaseWait", 4200, 3600, 3600, 900);
    txtPleaseWait_->setPlainText(QStringLiteral("Saving Data, \nPlease Wait...\n"));
    txtPleaseWait_->hide();

    for (QWidget* w : std::initializer_list<QWidget*>{fraAccel_, fraRef_, fraLoadCell_, fraDelRefCal_, fraANOVA_,
                                                      fraDelLCTrails_, cmdPrintPDDX_[0], cmdPrintPDDX_[1],
                                                      cmdPrintPDDX_[2]})
        w->hide();

    connect(optSummary_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optSummary_Click));
    connect(optAccel_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optAccel_Click));
    connect(optRef_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optRef_Click));
    connect(optLoadCell_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optLoadCell_Click));
    auto wire = [this](QPushButton* b, void (frmResults::*handler)()) {
        connect(b, &QPushButton::clicked, this, Guarded(this, handler));
    };
    wire(cmdAcceptLC_, &frmResults::cmdAcceptLC_Click);
    wire(cmdAcceptReference_, &frmResults::cmdAcceptReference_Click);
    wire(cmdReviewSensors_, &frmResults::cmdReviewSensors_Click);
    wire(cmdAcceptSensors_, &frmResults::cmdAcceptSensors_Click);
    wire(cmdReject_, &frmResults::cmdReject_Click);
    wire(cmdNext_, &frmResults::cmdNext_Click);
    wire(cmdMainMenu_, &frmResults::cmdMainMenu_Click);
    wire(cmdPrint_, &frmResults::cmdPrint_Click);
    wire(cmdLCTrial_, &frmResults::cmdLCTrial_Click);
    wire(cmdAdditionalRelCal_, &frmResults::cmdAdditionalRelCal_Click);
    wire(cmdAdditionalRefTrial_, &frmResults::cmdAdditionalRefTrial_Click);
    wire(cmdDelLCTrials_, &frmResults::cmdDelLCTrials_Click);
    wire(cmdDelRefCal_, &frmResults::cmdDelRefCal_Click);
    wire(cmdDelLCOK_, &frmResults::cmdDelLCOK_Click);
    wire(cmdDelRefOK_, &frmResults::cmdDelRefOK_Click);
    for (QPushButton* b : cmdPrintPDDX_) wire(b, &frmResults::cmdPrintPDDX_Click);
    wire(cmdReadHistory_, &frmResults::cmdReadHistory_Click);
    wire(cmdUpdateHistory_, &frmResults::cmdUpdateHistory_Click);
}

void frmResults::Form_Load() {
    if (header()) header()->setPageTitle("Calibration Results");
}

bool frmResults::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtComment_ && event->type() == QEvent::FocusOut) Guarded([this] { txtComment_LostFocus(); })();
    return PageOf::eventFilter(watched, event);
}

// ---- Showing what the views give ---------------------------------------------------------

void frmResults::frontFrame(QGroupBox* frame, QRadioButton* option) {
    for (QGroupBox* f : {fraSummary_, fraAccel_, fraRef_, fraLoadCell_}) f->setVisible(f == frame);
    frame->raise();
    option->raise();
}

void frmResults::apply(const results::ControlSettings& controls) {
    QWidget* focus = nullptr;
    for (const auto& [name, st] : controls.all()) {
        QWidget* w = findChild<QWidget*>(q(name));
        if (!w) continue;
        if (st.caption) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(q(*st.caption));
            else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(q(*st.caption));
        }
        if (st.colour) plat::setBackColor(w, *st.colour);
        if (st.visible) w->setVisible(*st.visible);
        if (st.focus) focus = w;
    }
    if (focus && focus->isVisible()) focus->setFocus();
}

void frmResults::showGrid(QTableWidget* grid, const results::GridView& view) {
    grid->clear();
    grid->setRowCount(view.rows());
    grid->setColumnCount(view.columns());
    const QColor headingBack = plat::basicColor(calibdata::pages::ColourButtonFace);
    for (int r = 0; r < view.rows(); ++r)
        for (int c = 0; c < view.columns(); ++c) {
            auto* item = new QTableWidgetItem(q(view.at(r, c)));
            item->setTextAlignment(Qt::AlignCenter);
            if (r < view.fixedRows) {
                item->setBackground(headingBack);
            } else {
                auto it = view.cellColours.find({r, c});
                item->setBackground(plat::basicColor(it != view.cellColours.end() ? it->second : view.background));
            }
            grid->setItem(r, c, item);
        }
    fitGrid(grid);
}

void frmResults::fitGrid(QTableWidget* grid) {
    grid->resizeColumnsToContents();
    const int rowHeight = QFontMetrics(grid->font()).height() + 2;
    for (int r = 0; r < grid->rowCount(); ++r) grid->setRowHeight(r, rowHeight);
}

void frmResults::resizeEvent(QResizeEvent* event) {
    PageOf::resizeEvent(event);
    for (QTableWidget* g : {grdLoadCell_, grdRefCal_, grdRelCal_, grdANOVA_}) fitGrid(g);
}

void frmResults::setMessage(QPlainTextEdit* box, const std::string& text) {
    box->setPlainText(plat::linesToQString(text));
    QPalette p = box->palette();
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
}

// ---- The views ---------------------------------------------------------------------------

void frmResults::optSummary_Click() {
    calibdata::CalibState& s = state();
    frontFrame(fraSummary_, optSummary_);
    txtFWDOwner_->setText(q(s.DeviceOwner));
    txtFWDUnit_->setText(q(s.DeviceDesignationName));
    txtFWDOperator_->setText(q(s.OperatorName));
    calibdata::pages::SetupPage* setup = context().pages.setup;
    txtLastLCCalDate_->setText(setup ? q(setup->FWDLCCalDateText()) : QString());
    txtLastSensorCalDate_->setText(setup ? q(setup->FWDSensorCalDateText()) : QString());
}

void frmResults::CalculatedAccelerometerValues() {
    txtCalc_->setPlainText(plat::linesToQString(results::CalculatedAccelerometerValues(state())));
}

void frmResults::optAccel_Click() {
    calibdata::pages::AccelCheck* accel = context().pages.accel;
    // The boxes show the stored readings even when the correction cannot be computed.
    if (accel) (void)accel->ComputeAccelFlipCalibration();
    CalculatedAccelerometerValues();
    frontFrame(fraAccel_, optAccel_);
    for (const auto& [name, text] : results::AccelBoxes(state()))
        if (auto* b = findChild<QLineEdit*>(q(name))) b->setText(q(text));
    plat::setBackColor(optAccel_, accel && accel->IsAccelDailyCalValid() ? calibdata::pages::ColourGreen
                                                                         : calibdata::pages::ColourLightOrange);
}

void frmResults::optLoadCell_Click() {
    calibdata::CalibState& s = state();
    fraDelLCTrails_->hide();
    frontFrame(fraLoadCell_, optLoadCell_);
    const results::LoadCellView v = results::RunLoadCellView(s, plat::backColor(optLoadCell_));
    FinalLoadCellGain_ = v.finalLoadCellGain;
    showGrid(grdLoadCell_, v.grid);
    setMessage(txtMsg_, v.message);
    plat::setBackColor(optLoadCell_, v.optionColour);
    if (v.mainMenuColour && context().pages.mainMenu) context().pages.mainMenu->SetCalLoadCellColour(*v.mainMenuColour);
    apply(v.controls);
}

void frmResults::optRef_Click() {
    calibdata::CalibState& s = state();
    const results::SensorView v =
        results::RunSensorView(s, plat::backColor(optRef_), results::InterimHoldsSensorAcceptance(s));
    frontFrame(fraRef_, optRef_);
    showGrid(grdRefCal_, v.refGrid);
    showGrid(grdRelCal_, v.relGrid);
    // Four reference trials: the third trial's column is the first one seen.
    SetRefCalLeftCol(v.scrollRefGrid ? 5 : 0);
    setMessage(txtRefMsg_, v.refMessage);
    setMessage(txtRelMsg_, v.relMessage);
    plat::setBackColor(optRef_, v.optionColour);
    if (context().pages.mainMenu) context().pages.mainMenu->SetRefCalDefAccelColour(v.optionColour);
    apply(v.controls);
}

void frmResults::ShowANOVAFinal(std::string& msg) { results::ShowANOVAFinal(state(), msg); }

void frmResults::Form_Activate() {
    calibdata::CalibState& s = state();
    optSummary_Click();
    optLoadCell_Click();
    optAccel_Click();
    optRef_Click();
    if (plat::backColor(optLoadCell_) == calibdata::pages::ColourGreen &&
        plat::backColor(optRef_) == calibdata::pages::ColourGreen) {
        plat::setBackColor(optSummary_, calibdata::pages::ColourGreen);
        if (context().pages.mainMenu)
            context().pages.mainMenu->SetFWDDocColour(plat::backColor(optAccel_) == calibdata::pages::ColourGreen
                                                          ? calibdata::pages::ColourGreen
                                                          : calibdata::pages::ColourLightCyan);
    }
    if (optSummary_->isChecked()) {
        optSummary_Click();
        s.CurrentProcStep = calibdata::StepCode::ResultsSummary;
    } else if (optLoadCell_->isChecked()) {
        optLoadCell_Click();
        s.CurrentProcStep = calibdata::StepCode::ResultsLoadCell;
    } else if (optAccel_->isChecked()) {
        optAccel_Click();
        s.CurrentProcStep = calibdata::StepCode::ResultsAccelerometer;
    } else if (optRef_->isChecked()) {
        optRef_Click();
        s.CurrentProcStep = calibdata::StepCode::ResultsSensors;
    }
}

void frmResults::txtComment_LostFocus() {
    const std::string text = plat::linesFromQString(txtComment_->toPlainText());
    results::SplitComment(text, state());
    if (context().pages.setup) context().pages.setup->SetCommentText(text);
}

// ---- What other pages set and read --------------------------------------------------------

void frmResults::SelectLoadCellOption() {
    optLoadCell_->setChecked(true);
    optLoadCell_Click();
}

void frmResults::SelectRefOption() {
    optRef_->setChecked(true);
    optRef_Click();
}

void frmResults::SelectAccelOption() {
    optAccel_->setChecked(true);
    optAccel_Click();
}

void frmResults::FocusReviewSensors() {
    if (cmdReviewSensors_->isVisible()) cmdReviewSensors_->setFocus();
}

void frmResults::FocusAcceptReference() {
    if (cmdAcceptReference_->isVisible() && cmdAcceptReference_->isEnabled()) cmdAcceptReference_->setFocus();
}

void frmResults::SetTrialButtonsVisible(bool additionalRefTrial, bool lcTrial) {
    cmdAdditionalRefTrial_->setVisible(additionalRefTrial);
    cmdLCTrial_->setVisible(lcTrial);
}

void frmResults::SetRefCalLeftCol(int column) {
    if (column < 0 || column >= grdRefCal_->columnCount()) return;
    grdRefCal_->horizontalScrollBar()->setValue(grdRefCal_->horizontalHeader()->sectionPosition(column));
}

void frmResults::FocusAcceptLoadCell() {
    if (cmdAcceptLC_->isVisible() && cmdAcceptLC_->isEnabled()) cmdAcceptLC_->setFocus();
}

void frmResults::SetAdditionalRelCalColour(calibdata::pages::Colour colour) {
    plat::setBackColor(cmdAdditionalRelCal_, colour);
}
void frmResults::SetDelRefCalColour(calibdata::pages::Colour colour) { plat::setBackColor(cmdDelRefCal_, colour); }
void frmResults::SetReviewSensorsColour(calibdata::pages::Colour colour) {
    plat::setBackColor(cmdReviewSensors_, colour);
}
void frmResults::SetLoadCellOptionColour(calibdata::pages::Colour colour) { plat::setBackColor(optLoadCell_, colour); }
void frmResults::SetRefOptionColour(calibdata::pages::Colour colour) { plat::setBackColor(optRef_, colour); }
void frmResults::SetSummaryOptionColour(calibdata::pages::Colour colour) { plat::setBackColor(optSummary_, colour); }
void frmResults::SetCommentText(const std::string& text) { txtComment_->setPlainText(plat::linesToQString(text)); }
calibdata::pages::Colour frmResults::LoadCellOptionColour() const { return plat::backColor(optLoadCell_); }
calibdata::pages::Colour frmResults::RefOptionColour() const { return plat::backColor(optRef_); }

// ---- Accepting results ----------------------------------------------------------------------

void frmResults::cmdAcceptLC_Click() {
    WaitBox wait(*this);
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    optLoadCell_Click();
    plat::setBackColor(optLoadCell_, calibdata::pages::ColourGreen);
    if (p.mainMenu) p.mainMenu->SetCalLoadCellColour(calibdata::pages::ColourGreen);
    if (auto* cell = grdLoadCell_->item(2, s.LoadCellRefTrials + 2))
        cell->setBackground(plat::basicColor(calibdata::pages::ColourGreen));
    cmdDelLCTrials_->hide();
    const bool sensorsDone = s.SensorRelCalComplete;
    results::AcceptLoadCellState(s, FinalLoadCellGain_, plat::seams().clock->now());
    if (sensorsDone) {
        cmdPrintPDDX_[0]->show();
        plat::setBackColor(cmdPrintPDDX_[0], calibdata::pages::ColourLightCyan);
        cmdPrintPDDX_[1]->hide();
        cmdNext_->hide();
        plat::setBackColor(cmdNext_, calibdata::pages::ColourButtonFace);
        // Both accepted: no procedure runs any more, so the header names none.
        context().clone.SetProcedureName("");
    } else {
        cmdPrintPDDX_[2]->show();
        cmdNext_->show();
        plat::setBackColor(cmdNext_, calibdata::pages::ColourLightCyan);
        context().clone.SetProcedureName("FWD Deflection Sensor Calibration");
    }
    cmdLCTrial_->hide();
    cmdAcceptLC_->hide();
    if (p.master) p.master->SetLoadCellMenuEnabled(false);
    results::SaveAcceptedOutput(s, p);
}

void frmResults::cmdAcceptReference_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    cmdAcceptReference_->hide();
    cmdAdditionalRefTrial_->hide();
    {
        WaitBox wait(*this);
        s.SensorRefCalComplete = true;
        results::SaveAcceptedOutput(s, p);
    }
    ShowNumberedMessage(s, 12, plat::vbOKOnly);
    s.CurrentProcStep = calibdata::StepCode::SensorRefAccepted;
    s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    ResumeProcedure(s, p, s.CurrentProcedure);
}

// Steps 2 to 5 of accepting the relative calibration, shared by its two buttons.
void frmResults::acceptSensors(bool touchDelRefCal) {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    const int finalColumn = s.RelTrials + 1;
    if (grdRelCal_->rowCount() > 0 && grdRelCal_->columnCount() > finalColumn) {
        if (!grdRelCal_->item(0, finalColumn)) grdRelCal_->setItem(0, finalColumn, new QTableWidgetItem);
        grdRelCal_->item(0, finalColumn)->setText(QStringLiteral(" Accepted "));
    }
    plat::setBackColor(optRef_, calibdata::pages::ColourGreen);
    if (p.mainMenu) p.mainMenu->SetRefCalDefAccelColour(calibdata::pages::ColourGreen);
    if (touchDelRefCal) cmdDelRefCal_->hide();
    results::AcceptSensorsState(s, plat::seams().clock->now());
}

void frmResults::cmdReviewSensors_Click() {
    WaitBox wait(*this);
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    acceptSensors(true);
    cmdAdditionalRelCal_->hide();
    cmdReviewSensors_->hide();
    if (s.LoadCellCalComplete) {
        cmdPrintPDDX_[0]->show();
        plat::setBackColor(cmdPrintPDDX_[0], calibdata::pages::ColourLightCyan);
        cmdPrintPDDX_[2]->hide();
        cmdNext_->hide();
        plat::setBackColor(cmdNext_, calibdata::pages::ColourButtonFace);
        s.CurrentProcedure = calibdata::ProcedureCode::Results;
        context().clone.SetProcedureName("");
    } else {
        cmdPrintPDDX_[1]->show();
        cmdNext_->show();
        plat::setBackColor(cmdNext_, calibdata::pages::ColourLightCyan);
        s.CurrentProcedure = calibdata::ProcedureCode::LoadCell;
        s.CurrentProcStep = calibdata::StepCode::LoadCellAsked;
        context().clone.SetProcedureName("FWD Load Cell Calibration");
    }
    results::SaveAcceptedOutput(s, p);
}

void frmResults::cmdAcceptSensors_Click() {
    WaitBox wait(*this);
    calibdata::pages::Pages& p = context().pages;
    acceptSensors(false);
    fraANOVA_->hide();
    cmdAdditionalRelCal_->hide();
    cmdReject_->hide();
    if (p.master) p.master->SetSensorsMenuEnabled(false);
    if (cmdAcceptSensors_->text() == QStringLiteral("&Accept")) results::SaveAcceptedOutput(state(), p);
    cmdAcceptSensors_->setText(QStringLiteral("&Close"));
}

void frmResults::cmdReject_Click() {
    fraANOVA_->hide();
    if (context().pages.mainMenu) context().pages.mainMenu->cmdRefCalDefAccel_Click();
}

void frmResults::cmdNext_Click() { ResumeProcedure(state(), context().pages, state().CurrentProcedure); }

void frmResults::cmdMainMenu_Click() {
    if (context().pages.mainMenu) context().pages.mainMenu->BringToFront();
    context().clone.SetProcedureName("");
}

void frmResults::cmdPrint_Click() {
    plat::PrintJob job;
    job.title = "Calibration Results";
    job.portrait = false;  // landscape for this job only: the printer's own setting is not changed
    job.image = plat::GrabImage(*this);
    try {
        plat::seams().printer->print(job);
    } catch (const std::exception&) {
        // A picture of the page that does not print loses nothing.
    }
}

bool frmResults::AreYouDone() {
    calibdata::CalibState& s = state();
    const auto question = results::AreYouDoneQuestion(plat::backColor(optLoadCell_) == calibdata::pages::ColourGreen,
                                                      plat::backColor(optRef_) == calibdata::pages::ColourGreen);
    if (!question) {
        s.InterimOpen = false;
        return true;
    }
    const int answer = plat::MsgBox(*question, plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2, "");
    s.InterimOpen = answer != plat::vbYes;
    return !s.InterimOpen;
}

// ---- Adding and deleting trials ------------------------------------------------------------

void frmResults::cmdLCTrial_Click() {
    if (context().pages.mainMenu) context().pages.mainMenu->cmdCalLoadCell_Click();
}

void frmResults::cmdAdditionalRelCal_Click() {
    if (context().pages.mainMenu) context().pages.mainMenu->cmdRefCalDefAccel_Click();
}

void frmResults::cmdAdditionalRefTrial_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    if (s.RefTrials % 2 == 0) {
        const std::string question = s.RefTrials == 0 ? "Do you want to perform the first 2 Reference Calibration Trials?"
                                                      : "Do you want to perform 2 additional Reference Calibration Trials?";
        if (plat::MsgBox(question, plat::vbYesNo, "Start New Reference Calibraion Trial Pair") != plat::vbYes) return;
    }
    context().clone.SetProcedureName("FWD Deflection Sensor Calibration");
    if (s.CurrentProcedure != calibdata::ProcedureCode::SensorReference) {
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.CurrentProcStep = calibdata::StepCode::SensorRefStarted;
        ResumeProcedure(s, p, s.CurrentProcedure);
    } else {
        s.CurrentProcStep = calibdata::StepCode::SensorRefDrops;
    }
    s.RefCalCriteriaMet = false;
    if (p.accel && p.accel->IsAccelDailyCalValid()) ResumeProcedure(s, p, s.CurrentProcedure);
    else if (p.flipCalibration) p.flipCalibration->Start();
}

void frmResults::cmdDelLCTrials_Click() {
    fraDelLCTrails_->show();
    fraDelLCTrails_->raise();
    for (int i = 0; i < 4; ++i) {
        ChkDelLC_[i]->setVisible(i < state().LoadCellRefTrials);
        ChkDelLC_[i]->setChecked(false);
    }
}

void frmResults::cmdDelRefCal_Click() {
    calibdata::CalibState& s = state();
    for (QCheckBox* c : ChkDelRef_) c->setChecked(false);
    int n = 0;
    if (s.SensorRefCalComplete) {
        fraDelRefCal_->setTitle(QStringLiteral("Delete Relative Calibrations"));
        Label6_->setPlainText(
            QStringLiteral("Select the Relative Calibration Trials to be Deleted. Then Click OK to continue ..."));
        n = s.RelTrials;
    } else {
        fraDelRefCal_->setTitle(QStringLiteral("Delete Reference Calibrations"));
        Label6_->setPlainText(
            QStringLiteral("Select the Reference Calibration Trials to be Deleted. Then Click OK to continue ..."));
        n = s.RefTrials;
    }
    switch (n) {
    case 1:
        ChkDelRef_[0]->setText(QStringLiteral("Trial 1"));
        ChkDelRef_[1]->hide();
        break;
    case 2:
        ChkDelRef_[0]->setText(QStringLiteral("Trials 1 && 2"));
        ChkDelRef_[1]->hide();
        break;
    case 3:
        ChkDelRef_[0]->setText(QStringLiteral("Trials 1 && 2"));
        ChkDelRef_[1]->setText(QStringLiteral("Trial 3"));
        ChkDelRef_[1]->show();
        break;
    case 4:
        ChkDelRef_[0]->setText(QStringLiteral("Trials 1 && 2"));
        ChkDelRef_[1]->setText(QStringLiteral("Trials 3 && 4"));
        ChkDelRef_[1]->show();
        break;
    default: break;
    }
    fraDelRefCal_->show();
    fraDelRefCal_->raise();
}

void frmResults::cmdDelLCOK_Click() {
    calibdata::CalibState& s = state();
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) {
        s.LoadCellTrialToDelete(i) = ChkDelLC_[i]->isChecked();
        if (ChkDelLC_[i]->isChecked()) numbers.push_back(i + 1);
    }
    if (numbers.empty()) {
        fraDelLCTrails_->hide();
        return;
    }
    const int answer = plat::MsgBox("Do you really want to delete " + results::LoadCellDeletionList(numbers) + "?",
                                    plat::vbYesNo, "Delete Load Cell Calibrations");
    fraDelLCTrails_->hide();
    if (answer != plat::vbYes) return;
    WaitBox wait(*this);
    results::DeleteTrials(s, context().pages, results::TrialKind::LoadCell, [this] { optLoadCell_Click(); });
}

void frmResults::cmdDelRefOK_Click() {
    calibdata::CalibState& s = state();
    const bool relative = s.SensorRefCalComplete;
    auto value = [](const QCheckBox* c) { return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0; };
    const results::GroupChoice choice =
        results::GroupDeletionChoice(relative ? s.RelTrials : s.RefTrials, value(ChkDelRef_[0]), value(ChkDelRef_[1]));
    for (int i = 0; i < 4; ++i) {
        if (relative) s.RelTrialToDelete(i) = false;
        else s.RefTrialToDelete(i) = false;
    }
    if (choice.close) {
        fraDelRefCal_->hide();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (relative) s.RelTrialToDelete(i) = choice.flags[i];
        else s.RefTrialToDelete(i) = choice.flags[i];
    }
    const int answer = plat::MsgBox("Do you really want to delete " + choice.list + "?", plat::vbYesNo,
                                    relative ? "Delete Relative Calibrations" : "Delete Reference Calibrations");
    fraDelRefCal_->hide();
    if (answer != plat::vbYes) return;
    WaitBox wait(*this);
    results::DeleteTrials(s, context().pages, relative ? results::TrialKind::Relative : results::TrialKind::Reference,
                          [this] { optRef_Click(); });
}

}  // namespace results
