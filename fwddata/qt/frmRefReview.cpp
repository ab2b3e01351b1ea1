/*
 * Shows the review page of a deflection sensor reference trial, with two views in one grid. Start
 * shows the trial view from RefTrialGrid. ResetRefCalGrid shows the pair summary from
 * RefSummaryView, with its notes frame and its own button captions. Before either view,
 * CalcRefStats fills stats_ and RefCalcStats runs for the latest trial. Accept's meaning depends
 * on the trial count being odd or even, FlagUnacceptedTrial and the Accept caption. Reject either
 * rejects the trial or, when captioned "&Results", opens the results page.
 */
#include "fwddata/qt/frmRefReview.h"

#include "fwddata/TrialDecision.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace fwddata {

namespace {

using shell::kTag;
constexpr const char* kRefReviewTitle = "Deflection Sensor Reference Calibration";
// The first two grid rows are headings, so data row r lands at grid row r + 2.
constexpr int kHeadingRows = 2;

using plat::toQString;

}  // namespace

frmRefReview::frmRefReview(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRefReview"), 12000, 8400, parent) {
    addHeader(kRefReviewTitle);
    grdDefCal_ = addControl<QTableWidget>("grdDefCal", 600, 1200, 10800, 4300, kTag);
    grdDefCal_->horizontalHeader()->hide();
    grdDefCal_->verticalHeader()->hide();
    // The grid is display-only: no editing, selection or focus.
    grdDefCal_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDefCal_->setSelectionMode(QAbstractItemView::NoSelection);
    grdDefCal_->setFocusPolicy(Qt::NoFocus);

    fraRefStats_ = addControl<QGroupBox>("fraRefStats", 600, 5650, 8400, 1900, kTag, nullptr,
                                         QStringLiteral("Reference Trial Results"));
    txtRefNotes_ = addControl<QPlainTextEdit>("txtRefNotes", 150, 300, 8100, 1000, kTag, fraRefStats_);
    txtRefNotes_->setReadOnly(true);
    // Nothing writes the pair difference's root mean square: the label and box stay hidden.
    lblRMS_ = addControl<QLabel>("lblRMS", 150, 1420, 3000, 300, kTag, fraRefStats_,
                                 QStringLiteral("Trial Pair Difference RMS"));
    txtRMS_ = addControl<QLineEdit>("txtRMS", 3300, 1380, 1400, 360, kTag, fraRefStats_);
    txtRMS_->setReadOnly(true);
    lblRMS_->hide();
    txtRMS_->hide();
    fraRefStats_->hide();

    cmdBack_ = addControl<QPushButton>("cmdBack", 6600, 7700, 1500, 450, kTag, nullptr, QStringLiteral("&Back"));
    cmdReject_ = addControl<QPushButton>("cmdReject", 8250, 7700, 1500, 450, kTag, nullptr, QStringLiteral("&Reject"));
    cmdAccept_ = addControl<QPushButton>("cmdAccept", 9900, 7700, 1500, 450, kTag, nullptr, QStringLiteral("&Accept"));
    // The page's own Next and Main Menu buttons are not used: the header's Main Menu serves.
    cmdNext_ = addControl<QPushButton>("cmdNext", 600, 7700, 1500, 450, kTag, nullptr, QStringLiteral("&Next"));
    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 2250, 7700, 1500, 450, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));
    cmdNext_->hide();
    cmdMainMenu_->hide();
    plat::setBackColor(cmdAccept_, calibdata::pages::ColourLightCyan);

    connect(cmdAccept_, &QPushButton::clicked, this, shell::Guarded(this, &frmRefReview::cmdAccept_Click));
    connect(cmdReject_, &QPushButton::clicked, this, shell::Guarded(this, &frmRefReview::cmdReject_Click));
    connect(cmdBack_, &QPushButton::clicked, this, shell::Guarded(this, &frmRefReview::cmdBack_Click));
}

// The layout scales the grid's font with the page: rows and columns follow it.
void frmRefReview::fitGrid() {
    // Row height follows the current font plus 4 px, so rows stay fitted when the font scales with
    // the page.
    grdDefCal_->verticalHeader()->setDefaultSectionSize(grdDefCal_->fontMetrics().height() + 4);
    grdDefCal_->resizeColumnsToContents();
}

void frmRefReview::resizeEvent(QResizeEvent* event) {
    // The base resize runs first so the grid is fitted to the font it leaves.
    shell::Page::resizeEvent(event);
    fitGrid();
}

void frmRefReview::Form_Load() {
    if (header()) header()->setPageTitle(kRefReviewTitle);
    FormatRefTrialGrid(state().RefTrials);
}

// ---- Statistics ---------------------------------------------------------------------------

void frmRefReview::CalcRefStats() { fwddata::CalcRefStats(state(), stats_); }

void frmRefReview::RefCalcStats(std::int16_t& trial) { fwddata::RefCalcStats(state(), trial); }

bool frmRefReview::RefCalGood(std::string& message) {
    bool scrollResultsGrid = false;
    const bool good = fwddata::RefCalGood(state(), stats_, message, scrollResultsGrid);
    // When the check asks for a scroll, the results page's reference grid is scrolled to column 5.
    if (scrollResultsGrid && context().pages.results) context().pages.results->SetRefCalLeftCol(5);
    return good;
}

// ---- The grid ----------------------------------------------------------------------------

void frmRefReview::showGrid(const ReviewGrid& g) {
    // clearContents removes the old items. The table owns each item given to setItem.
    grdDefCal_->clearContents();
    const int columns = static_cast<int>(g.headings.size());
    grdDefCal_->setColumnCount(columns);
    grdDefCal_->setRowCount(kHeadingRows + static_cast<int>(g.rows.size()));
    auto put = [this](int r, int c, const std::string& text, std::optional<calibdata::pages::Colour> back,
                      bool heading) {
        auto* item = new QTableWidgetItem(toQString(text));
        item->setTextAlignment(Qt::AlignCenter);
        if (heading)
            item->setBackground(plat::basicColor(calibdata::pages::ColourButtonFace));
        else if (back)
            item->setBackground(plat::basicColor(*back));
        grdDefCal_->setItem(r, c, item);
    };
    for (int c = 0; c < columns; ++c) {
        put(0, c, g.headings[c], std::nullopt, true);
        // Sub-headings shorter than the headings leave blank cells in the second row.
        put(1, c, c < static_cast<int>(g.subHeadings.size()) ? g.subHeadings[c] : std::string(), std::nullopt, true);
    }
    for (int r = 0; r < static_cast<int>(g.rows.size()); ++r)
        for (int c = 0; c < columns && c < static_cast<int>(g.rows[r].size()); ++c)
            put(r + kHeadingRows, c, g.rows[r][c].text, g.rows[r][c].back, false);
    fitGrid();
}

// The headings of the trial view, with no rows yet.
void frmRefReview::FormatRefTrialGrid(int n) {
    ReviewGrid g;
    g.headings = HeadingsFromFormat(RefTrialGridFormat(n));
    g.subHeadings = {"No.", "Number", "Gain", "Std. Error", "Adj. Factor", "Ref. Gain"};
    showGrid(g);
}

// ---- The two views -----------------------------------------------------------------------

void frmRefReview::Start() {
    calibdata::CalibState& s = state();
    bringToFront();
    // After a failed pair the summary left "&Next" and "&Results": the trial view offers
    // its own Accept and Reject again.
    cmdAccept_->setText(QStringLiteral("&Accept"));
    cmdReject_->setText(QStringLiteral("&Reject"));
    cmdReject_->show();
    plat::setBackColor(cmdAccept_, calibdata::pages::ColourLightCyan);
    cmdAccept_->setFocus();
    cmdBack_->show();
    const int n = s.RefTrials;
    FormatRefTrialGrid(n);
    // The headings are shown even for an out-of-range count, but statistics and rows need
    // 1..MaxTrials.
    if (n >= 1 && n <= calibdata::CalibLimits::MaxTrials) {
        CalcRefStats();
        std::int16_t trial = static_cast<std::int16_t>(n - 1);
        RefCalcStats(trial);
        showGrid(RefTrialGrid(s, n));
    }
    // The statistics frame belongs only to the summary view.
    fraRefStats_->hide();
}

void frmRefReview::ResetRefCalGrid() {
    calibdata::CalibState& s = state();
    bringToFront();
    cmdAccept_->setFocus();
    plat::setBackColor(cmdAccept_, calibdata::pages::ColourLightCyan);
    cmdReject_->setText(QStringLiteral("&Reject"));
    cmdReject_->show();
    const int n = s.RefTrials;
    // With an out-of-range count, only the buttons are reset, and the grid and frame keep what
    // they showed.
    if (n < 1 || n > calibdata::CalibLimits::MaxTrials) return;
    CalcRefStats();
    std::int16_t trial = static_cast<std::int16_t>(n - 1);
    RefCalcStats(trial);
    const ReviewSummary v = RefSummaryView(s, stats_, n);
    showGrid(v.grid);
    txtRefNotes_->setPlainText(plat::linesToQString(v.notes));
    plat::setBackColor(txtRefNotes_, v.notesBack);
    cmdAccept_->setText(toQString(v.acceptCaption));
    cmdReject_->setText(toQString(v.rejectCaption));
    cmdReject_->setVisible(v.rejectVisible);
    cmdAccept_->setFocus();
    plat::setBackColor(cmdAccept_, calibdata::pages::ColourLightCyan);
    // The RMS label and box stay hidden whatever the summary says.
    fraRefStats_->setVisible(v.frameVisible);
    lblRMS_->hide();
    txtRMS_->hide();
}

// ---- Buttons -----------------------------------------------------------------------------

void frmRefReview::continueWithNextTrial() {
    calibdata::CalibState& s = state();
    // The step is set before the main menu's command runs so that the command starts the next
    // trial's drops.
    s.CurrentProcStep = calibdata::StepCode::SensorRefDrops;
    // The main menu's command names the sensor calibration that goes on.
    if (context().pages.mainMenu) context().pages.mainMenu->cmdRefCalDefAccel_Click();
}

void frmRefReview::showResultsReference() {
    calibdata::pages::ResultsPage* results = context().pages.results;
    if (!results) return;
    results->SelectRefOption();
    results->BringToFront();
}

void frmRefReview::cmdAccept_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    const int n = s.RefTrials;
    std::int16_t trial = static_cast<std::int16_t>(n - 1);
    // An odd count, such as trial 3, is accepted on its own, reported, saved, and followed by the
    // next trial. An even count that is still unaccepted completes a pair and switches to the
    // summary. After the summary, "&Accept" opens the results page, and any other caption clears
    // RefCalCriteriaMet and goes on to another trial.
    if (n % 2 != 0) {
        if (p.fwdData) p.fwdData->PrintReport();
        RefCalcStats(trial);
        s.FlagUnacceptedTrial = false;
        SaveInterimCalOrTell(s, p);
        continueWithNextTrial();
    } else if (s.FlagUnacceptedTrial) {
        cmdBack_->hide();
        ResetRefCalGrid();
        if (p.fwdData) p.fwdData->PrintReport();
        RefCalcStats(trial);
        s.FlagUnacceptedTrial = false;
        // The pair is accepted: the summary stands at the step the main menu chooses for an
        // even count, so the header's Main Menu no longer offers to reject this trial.
        s.CurrentProcStep = calibdata::StepCode::SensorRefDrops;
        SaveInterimCalOrTell(s, p);
    } else if (cmdAccept_->text() == QStringLiteral("&Accept")) {
        showResultsReference();
    } else {
        s.RefCalCriteriaMet = false;
        continueWithNextTrial();
    }
}

void frmRefReview::cmdReject_Click() {
    // The summary captions Reject "&Results" when a rejection is no longer offered.
    if (cmdReject_->text() == QStringLiteral("&Results")) {
        showResultsReference();
        return;
    }
    // A reject from this page passes RejectStep::KeepStep.
    RejectTrialDialogue(state(), context().pages, RejectStep::KeepStep,
                        [this](const std::string& name) { context().clone.SetProcedureName(name); });
}

void frmRefReview::cmdBack_Click() {
    // Going back marks the FWD data step active again and returns to the regression plot, when it
    // exists.
    state().FWDDataStepActive = true;
    if (context().pages.regressionPlot) context().pages.regressionPlot->BringToFront();
}

}  // namespace fwddata
