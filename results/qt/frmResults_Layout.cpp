// The results page's controls and their wiring: the view choice, the four view frames with
// what each holds, the buttons of the page itself, and the handlers connected to them.
// Positions are in the design's twips; the page's proportional layout scales them.
#include "results/qt/frmResults.h"

#include "platform/qt/QtText.h"
#include "results/Acceptance.h"
#include "results/Views.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace results {

using shell::kTag;

// The design canvas is 12000 by 8400 twips. The build order matters: the frames must exist before
// the four views put their controls into them, and wireHandlers must run last, because it connects
// every pointer the earlier steps set, including all three cmdPrintPDDX_ elements (index 1 from
// buildSensors, 2 from buildLoadCell, 0 from buildPageButtons).
frmResults::frmResults(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmResults"), 12000, 8400, parent) {
    addHeader(kResultsPageTitle);
    buildViewChoice();
    buildFrames();
    buildSummary();
    buildAccelerometer();
    buildSensors();
    buildLoadCell();
    buildPageButtons();
    wireHandlers();
}

// ---- Kinds of control ----------------------------------------------------------------------

QLabel* frmResults::newLabel(QWidget* in, const char* name, int x, int y, int w, const char* caption) {
    // Every label is 300 twips high, so its text sits 30 twips lower than the 330-twip boxes
    // placed beside it.
    return addControl<QLabel>(name, x, y, w, 300, kTag, in, QString::fromUtf8(caption));
}

// These boxes only display values, so they are built read-only; the page fills them from the view
// model.
QLineEdit* frmResults::newBox(QWidget* in, const char* name, int x, int y, int w) {
    auto* b = addControl<QLineEdit>(name, x, y, w, 330, kTag, in);
    b->setReadOnly(true);
    return b;
}

QPlainTextEdit* frmResults::newTextBox(QWidget* in, const char* name, int x, int y, int w, int h) {
    auto* t = addControl<QPlainTextEdit>(name, x, y, w, h, kTag, in);
    t->setReadOnly(true);
    return t;
}

// The headings come from the grid's own first rows and columns, so Qt's header sections are
// hidden, and cells can be neither edited nor selected.
QTableWidget* frmResults::newGrid(QWidget* in, const char* name, int x, int y, int w, int h) {
    auto* g = addControl<QTableWidget>(name, x, y, w, h, kTag, in);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    // The minimum is lowered first so the default row height, font height plus 2 pixels, is not
    // raised to the style's larger minimum section size.
    g->verticalHeader()->setMinimumSectionSize(1);
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(g->font()).height() + 2);
    // Pixel scrolling lets a grid wider than its frame, with more trials than fit, scroll sideways
    // smoothly rather than a whole column at a time.
    g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return g;
}

QPushButton* frmResults::newButton(QWidget* in, const char* name, int x, int y, int w, int h, const char* caption) {
    return addControl<QPushButton>(name, x, y, w, h, kTag, in, QString::fromUtf8(caption));
}

// ---- The page's parts ----------------------------------------------------------------------

// The four option buttons that choose the view; their backgrounds carry each procedure's state.
void frmResults::buildViewChoice() {
    // The four options sit 2520 twips apart, each 2400 wide, on one row above the frames.
    optSummary_ = addControl<QRadioButton>("optSummary", 240, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Summary"));
    optAccel_ = addControl<QRadioButton>("optAccel", 2760, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Accelerometer"));
    optRef_ = addControl<QRadioButton>("optRef", 5280, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Deflection Sensors"));
    optLoadCell_ = addControl<QRadioButton>("optLoadCell", 7800, 1020, 2400, 375, kTag, nullptr, QStringLiteral("Load Cell"));
    // A QButtonGroup is exclusive by default, so checking one view's option unchecks the other
    // three.
    auto* views = new QButtonGroup(this);
    for (QRadioButton* b : {optSummary_, optAccel_, optRef_, optLoadCell_}) {
        views->addButton(b);
        // Without an auto-filled background, a radio button does not paint its palette's window
        // colour, and the colour set by the Set...OptionColour methods would not show.
        b->setAutoFillBackground(true);
    }
    // This matches buildFrames, which leaves only fraSummary_ visible. Setting the check in code
    // does not emit clicked, so optSummary_Click does not run here.
    optSummary_->setChecked(true);
}

// The four view frames in one place, each with its element of the separator line Line1;
// the summary is the one shown first.
void frmResults::buildFrames() {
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
    // This runs before any view adds controls, so each frame's only direct QFrame child is its
    // line. k follows the loop's order: for example, fraRef_, the third frame, gets Line1 element
    // 2.
    int k = 0;
    for (QGroupBox* f : {fraSummary_, fraAccel_, fraRef_, fraLoadCell_})
        if (auto* line = f->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
            line->setObjectName(plat::toQString(shell::ArrayControlName("Line1", k++)));
    // Only the summary frame starts visible, matching the checked option.
    for (QGroupBox* f : {fraAccel_, fraRef_, fraLoadCell_}) f->hide();
}

// The FWD's identity, the history buttons and grid, and the comment.
void frmResults::buildSummary() {
    // The rows are 420 twips apart. Each label is 30 twips below its box, so its text lines up
    // with the box's text.
    newLabel(fraSummary_, "lblFWDOwner", 240, 390, 3600, "FWD Owner:");
    newLabel(fraSummary_, "lblFWDUnit", 240, 810, 3600, "FWD Unit:");
    newLabel(fraSummary_, "lblFWDOperator", 240, 1230, 3600, "FWD Operator:");
    newLabel(fraSummary_, "lblLastLCCalDate", 240, 1650, 3600, "Date of Last Load Cell Calibration:");
    newLabel(fraSummary_, "lblLastSensorCalDate", 240, 2070, 3600, "Date of Last Calibration of Sensors:");
    txtFWDOwner_ = newBox(fraSummary_, "txtFWDOwner", 3960, 360, 3960);
    txtFWDUnit_ = newBox(fraSummary_, "txtFWDUnit", 3960, 780, 3960);
    txtFWDOperator_ = newBox(fraSummary_, "txtFWDOperator", 3960, 1200, 3960);
    txtLastLCCalDate_ = newBox(fraSummary_, "txtLastLCCalDate", 3960, 1620, 3960);
    txtLastSensorCalDate_ = newBox(fraSummary_, "txtLastSensorCalDate", 3960, 2040, 3960);
    cmdReadHistory_ = newButton(fraSummary_, "cmdReadHistory", 8280, 360, 3240, 600, "Read FWD Calibration &History");
    cmdUpdateHistory_ = newButton(fraSummary_, "cmdUpdateHistory", 8280, 1080, 3240, 600, "&Update FWD Calibration History");
    // cmdReadHistory_Click finds this grid by its object name, so the name must stay
    // "grdFWDHistory". showHistoryGrid makes the grid visible once a history has been read.
    grdFWDHistory_ = newGrid(fraSummary_, "grdFWDHistory", 240, 2520, 7080, 3300);
    grdFWDHistory_->hide();  // until a history is read
    // The comment frame stands to the right of the history grid, with the same top and height.
    fraComment_ = addControl<QGroupBox>("fraComment", 7440, 2520, 4080, 3300, kTag, fraSummary_, QStringLiteral("Comment"));
    // Unlike the text boxes made by newTextBox, the comment is built directly with addControl, so
    // it stays editable.
    txtComment_ = addControl<QPlainTextEdit>("txtComment", 120, 300, 3840, 2880, kTag, fraComment_);
    // The page's eventFilter receives the comment's events ahead of the box itself.
    txtComment_->installEventFilter(this);
}

// The daily flip calibration's results and the calculation text.
void frmResults::buildAccelerometer() {
    // The labels run down the left column at x 240, with their read-only boxes at x 2760; the
    // calculation text fills the right side.
    newLabel(fraAccel_, "lblFlipResults", 240, 300, 5160, "Results from Daily Flip Calibration");
    newLabel(fraAccel_, "lblAccelID", 240, 750, 2400, "Accelerometer ID:");
    newLabel(fraAccel_, "lblFlipDate", 240, 1170, 2400, "Flip Calibration Date:");
    newLabel(fraAccel_, "lblFlipTime", 240, 1590, 2400, "Flip Calibration Time:");
    txtAccelID_ = newBox(fraAccel_, "txtAccelID", 2760, 720, 2400);
    txtFlipDate_ = newBox(fraAccel_, "txtFlipDate", 2760, 1140, 2400);
    txtFlipTime_ = newBox(fraAccel_, "txtFlipTime", 2760, 1560, 2400);
    newLabel(fraAccel_, "lblFlipVoltages", 240, 2070, 2400, "Daily Flip Calibration Voltages");
    newLabel(fraAccel_, "lblAverage", 2760, 2070, 2400, "Average (Volts)");
    newLabel(fraAccel_, "lblP1G", 240, 2490, 2400, "+1g");
    newLabel(fraAccel_, "lblM1G", 240, 2910, 2400, "-1g");
    newLabel(fraAccel_, "lblFP1G", 240, 3330, 2400, "Flip +1g");
    txtP1GAvg_ = newBox(fraAccel_, "txtP1GAvg", 2760, 2460, 2400);
    txtM1GAvg_ = newBox(fraAccel_, "txtM1GAvg", 2760, 2880, 2400);
    txtFP1GAvg_ = newBox(fraAccel_, "txtFP1GAvg", 2760, 3300, 2400);
    newLabel(fraAccel_, "lblSlope", 240, 3810, 2400, "Slope (V/g):");
    newLabel(fraAccel_, "lblDailyOffset", 240, 4230, 2400, "Offset (V):");
    newLabel(fraAccel_, "lblTemperature", 240, 4650, 2400, "Temperature:");
    txtSlope_ = newBox(fraAccel_, "txtSlope", 2760, 3780, 2400);
    txtDailyOffset_ = newBox(fraAccel_, "txtDailyOffset", 2760, 4200, 2400);
    txtTemperature_ = newBox(fraAccel_, "txtTemperature", 2760, 4620, 2400);
    // The calculation text box spans nearly the full frame height, 5400 of 6000 twips.
    txtCalc_ = newTextBox(fraAccel_, "txtCalc", 5520, 300, 6000, 5400);
}

// The two sensor grids with their verdicts, the sensor buttons, the deletion frame and the
// ANOVA frame.
void frmResults::buildSensors() {
    // The two sensor grids stand side by side, each tall enough for twelve sensors with their
    // separator, average and change rows under the two heading rows (a grid with more trials
    // than its width scrolls sideways); their verdicts stand beside them.
    newLabel(fraRef_, "lblRefCal", 240, 200, 4680, "Reference Calibration");
    // The grid is 4360 twips high, leaving room under the grids for the two button rows at y 4860
    // and 5400.
    grdRefCal_ = newGrid(fraRef_, "grdRefCal", 240, 460, 4680, 4360);
    newLabel(fraRef_, "lblRelCal", 5040, 200, 4500, "Relative Calibration");
    grdRelCal_ = newGrid(fraRef_, "grdRelCal", 5040, 460, 4500, 4360);
    // The two verdict boxes stack in the right-hand column at x 9660, beside the relative grid.
    txtRefMsg_ = newTextBox(fraRef_, "txtRefMsg", 9660, 460, 1980, 2000);
    txtRelMsg_ = newTextBox(fraRef_, "txtRelMsg", 9660, 2580, 1980, 2240);
    // The reference buttons make the first row, and the relative buttons plus the sensors-only
    // production button make the second; the columns start at 240, 3120 and 6000.
    cmdAcceptReference_ = newButton(fraRef_, "cmdAcceptReference", 240, 4860, 2760, 480, "&Accept Reference Cals");
    cmdAdditionalRefTrial_ =
        newButton(fraRef_, "cmdAdditionalRefTrial", 3120, 4860, 2760, 480, "&Perform Another Reference Trial");
    cmdDelRefCal_ = newButton(fraRef_, "cmdDelRefCal", 6000, 4860, 2760, 480, "&Delete Reference Trials");
    cmdReviewSensors_ = newButton(fraRef_, "cmdReviewSensors", 240, 5400, 2760, 480, "&Accept Relative Cals");
    cmdAdditionalRelCal_ =
        newButton(fraRef_, "cmdAdditionalRelCal", 3120, 5400, 2760, 480, "&Perform Another Relative Trial");
    // In a Qt caption, "&&" shows one literal ampersand, because a single "&" marks the keyboard
    // mnemonic.
    cmdPrintPDDX_[1] = newButton(fraRef_, "cmdPrintPDDX_1", 6000, 5400, 5640, 480,
                                 "Produce &Certificate && FWD Calibration File (Sensors only)");
    // When shown, this frame covers the right edge of grdRelCal_ and most of txtRelMsg_.
    fraDelRefCal_ = addControl<QGroupBox>("fraDelRefCal", 8160, 2520, 3480, 2340, kTag, fraRef_,
                                          QStringLiteral("Delete Reference Calibrations"));
    // Each of the two check boxes covers a pair of trials; their tops are at y 300 and 660.
    for (int i = 0; i < 2; ++i)
        ChkDelRef_[i] = addControl<QCheckBox>(shell::ArrayControlName("ChkDelRef", i).c_str(), 120, 300 + 360 * i, 3240,
                                              330, kTag, fraDelRefCal_, i == 0 ? QStringLiteral("Trials 1 && 2")
                                                                               : QStringLiteral("Trials 3 && 4"));
    // Label6_ is left empty here.
    Label6_ = newTextBox(fraDelRefCal_, "Label6", 120, 1020, 3240, 780);
    cmdDelRefOK_ = newButton(fraDelRefCal_, "cmdDelRefOK", 1200, 1860, 1080, 420, "&OK");
    // When shown, the ANOVA frame covers the lower part of both sensor grids and both button rows.
    fraANOVA_ = addControl<QGroupBox>("fraANOVA", 240, 2520, 11400, 3360, kTag, fraRef_, QStringLiteral("ANOVA Results"));
    grdANOVA_ = newGrid(fraANOVA_, "grdANOVA", 120, 300, 8400, 2880);
    cmdAcceptSensors_ = newButton(fraANOVA_, "cmdAcceptSensors", 8760, 480, 2400, 600, kAnovaAcceptCaption);
    cmdReject_ = newButton(fraANOVA_, "cmdReject", 8760, 1320, 2400, 900, "Perform Additional &Relative Calibrations");
    // The deletion frame, the ANOVA frame and the sensors-only production button all start hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{fraDelRefCal_, fraANOVA_, cmdPrintPDDX_[1]}) w->hide();
}

// The load cell grid with its verdict, the load cell buttons and the deletion frame.
void frmResults::buildLoadCell() {
    // The load cell grid and its verdict text are stacked on the left, and the trial buttons run
    // down the right at x 8880.
    grdLoadCell_ = newGrid(fraLoadCell_, "grdLoadCell", 240, 360, 8400, 1800);
    txtMsg_ = newTextBox(fraLoadCell_, "txtMsg", 240, 2400, 8400, 1800);
    cmdAcceptLC_ = newButton(fraLoadCell_, "cmdAcceptLC", 8880, 360, 2760, 600, "&Accept Load Cell Calibration");
    cmdLCTrial_ = newButton(fraLoadCell_, "cmdLCTrial", 8880, 1080, 2760, 600, "&Perform Another Load Cell Trial");
    cmdDelLCTrials_ = newButton(fraLoadCell_, "cmdDelLCTrials", 8880, 1800, 2760, 600, "&Delete Load Cell Trials");
    cmdPrintPDDX_[2] = newButton(fraLoadCell_, "cmdPrintPDDX_2", 240, 4440, 5640, 540,
                                 "Produce &Certificate && FWD Calibration File (Load Cell Only)");
    // When shown, this frame sits directly under the three load cell buttons.
    fraDelLCTrails_ = addControl<QGroupBox>("fraDelLCTrails", 8880, 2520, 2760, 3300, kTag, fraLoadCell_,
                                            QStringLiteral("Delete Load Cell Calibrations"));
    // The check boxes are 330 twips apart, with tops at 300, 630, 960 and 1290. Their captions
    // number from 1, so ChkDelLC_[0] is "Trial 1".
    for (int i = 0; i < 4; ++i)
        ChkDelLC_[i] = addControl<QCheckBox>(shell::ArrayControlName("ChkDelLC", i).c_str(), 120, 300 + 330 * i, 2400,
                                             300, kTag, fraDelLCTrails_, QStringLiteral("Trial %1").arg(i + 1));
    // The instruction box is not kept as a member; its text is set once here.
    auto* lcText = newTextBox(fraDelLCTrails_, "lblDelLC", 120, 1680, 2520, 960);
    lcText->setPlainText(QStringLiteral(
        "Select the Load Cell Calibration Trials to be Deleted. Then Click OK to continue ..."));
    cmdDelLCOK_ = newButton(fraDelLCTrails_, "cmdDelLCOK", 840, 2760, 1080, 420, "&OK");
    // The deletion frame and the load-cell-only production button start hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{fraDelLCTrails_, cmdPrintPDDX_[2]}) w->hide();
}

// The buttons on the page itself, under the frames, and the wait box over them.
void frmResults::buildPageButtons() {
    // Element 0 is the page-level production button, which starts hidden.
    cmdPrintPDDX_[0] = newButton(this, "cmdPrintPDDX_0", 120, 7560, 4800, 600, "Produce &Certificate && FWD Calibration File");
    cmdPrint_ = newButton(this, "cmdPrint", 5160, 7560, 1920, 600, "Print &Screen");
    cmdMainMenu_ = newButton(this, "cmdMainMenu", 7320, 7560, 1920, 600, "&Main Menu");
    cmdNext_ = newButton(this, "cmdNext", 9480, 7560, 1920, 600, "&Next");
    // The wait box is centred on the 12000 by 8400 canvas, with its centre at x 6000 and its top
    // at y 3600.
    txtPleaseWait_ = newTextBox(this, "txtPleaseWait", 4200, 3600, 3600, 900);
    txtPleaseWait_->setPlainText(plat::linesToQString(kPleaseWaitText));
    // The full production button and the wait box both start hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPrintPDDX_[0], txtPleaseWait_}) w->hide();
}

// Every connection uses the page as its context object, so Qt drops it when the page is destroyed;
// each handler runs through shell::Guarded.
void frmResults::wireHandlers() {
    using shell::Guarded;
    // The options are wired to clicked, which fires only on a user click, not on toggled, so
    // selecting an option from code does not run its view handler twice.
    connect(optSummary_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optSummary_Click));
    connect(optAccel_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optAccel_Click));
    connect(optRef_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optRef_Click));
    connect(optLoadCell_, &QRadioButton::clicked, this, Guarded(this, &frmResults::optLoadCell_Click));
    // This helper wires a push button's clicked signal to a no-argument member handler through
    // shell::Guarded.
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
    // All three production buttons, for everything, sensors only and load cell only, call the same
    // handler.
    for (QPushButton* b : cmdPrintPDDX_) wire(b, &frmResults::cmdPrintPDDX_Click);
    // Both history handlers are defined in frmResults_Files.cpp.
    wire(cmdReadHistory_, &frmResults::cmdReadHistory_Click);
    wire(cmdUpdateHistory_, &frmResults::cmdUpdateHistory_Click);
}

}  // namespace results
