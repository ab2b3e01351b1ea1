// The results page's handlers: the views shown from what results/ works out, the
// acceptances, the navigation, and adding and deleting trials. The controls are built in
// frmResults_Layout.cpp, the production and history buttons are in frmResults_Files.cpp.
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
#include "results/TrialDialogs.h"
#include "results/Views.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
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

// Short form of the platform conversion from the state's strings to QString, used for every
// caption, name and cell.
QString q(const std::string& s) { return plat::toQString(s); }

}  // namespace

// Scope guard for a save: while it lives, the please-wait box shows above the other controls and
// cursor_ holds a wait cursor; its destruction hides the box again, also when the save throws.
class frmResults::WaitBox {
public:
    explicit WaitBox(frmResults& page) : page_(page) {
        page_.txtPleaseWait_->show();
        page_.txtPleaseWait_->raise();
        // repaint() paints at once, so the box is seen before the save blocks the event loop and
        // no queued update could run.
        page_.repaint();
    }
    ~WaitBox() { page_.txtPleaseWait_->hide(); }
    WaitBox(const WaitBox&) = delete;
    WaitBox& operator=(const WaitBox&) = delete;

private:
    frmResults& page_;
    plat::WaitCursor cursor_;
};

void frmResults::Form_Load() {
    if (header()) header()->setPageTitle(kResultsPageTitle);
}

// Leaving the comment box is caught here, because a plain text edit gives no lost-focus signal;
// the handler runs through Guarded and the event still goes on to the base filter.
bool frmResults::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtComment_ && event->type() == QEvent::FocusOut) Guarded([this] { txtComment_LostFocus(); })();
    return PageOf::eventFilter(watched, event);
}

// ---- Showing what the views give ---------------------------------------------------------

void frmResults::frontFrame(QGroupBox* frame, QRadioButton* option) {
    // Only the chosen frame stays visible; the option button is raised after the frame so it is
    // drawn above it.
    for (QGroupBox* f : {fraSummary_, fraAccel_, fraRef_, fraLoadCell_}) f->setVisible(f == frame);
    frame->raise();
    option->raise();
}

void frmResults::apply(const results::ControlSettings& controls) {
    QWidget* focus = nullptr;
    // Settings whose name matches no widget on the page are skipped, and each setting changes only
    // the parts it holds.
    for (const auto& [name, st] : controls.all()) {
        QWidget* w = findChild<QWidget*>(q(name));
        if (!w) continue;
        // A caption becomes a button's text, a group box's title or a plain text edit's lines; on
        // any other widget it is ignored.
        if (st.caption) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(q(*st.caption));
            else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(q(*st.caption));
            else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(plat::linesToQString(*st.caption));
        }
        if (st.colour) plat::setBackColor(w, *st.colour);
        if (st.visible) w->setVisible(*st.visible);
        // The last setting asking for focus wins, and focus is given only if that widget is
        // visible after all settings are applied.
        if (st.focus) focus = w;
    }
    if (focus && focus->isVisible()) focus->setFocus();
}

void frmResults::showGrid(QTableWidget* grid, const results::GridView& view) {
    // clear() drops the old items, and every cell then gets a new, centred item, so nothing from
    // the previous view remains.
    grid->clear();
    grid->setRowCount(view.rows());
    grid->setColumnCount(view.columns());
    const QColor headingBack = plat::basicColor(calibdata::pages::ColourButtonFace);
    for (int r = 0; r < view.rows(); ++r)
        for (int c = 0; c < view.columns(); ++c) {
            auto* item = new QTableWidgetItem(q(view.at(r, c)));
            item->setTextAlignment(Qt::AlignCenter);
            // Rows below fixedRows are headings in the button-face colour; other cells take their
            // own colour from cellColours, else the view's background. With fixedRows 1, row 0 is
            // a heading and row 2 is coloured from the map or the background.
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
    // Each row is the font's height plus two pixels, enough for one line of text.
    const int rowHeight = QFontMetrics(grid->font()).height() + 2;
    for (int r = 0; r < grid->rowCount(); ++r) grid->setRowHeight(r, rowHeight);
}

void frmResults::resizeEvent(QResizeEvent* event) {
    PageOf::resizeEvent(event);
    // All four grids fit their columns to their contents again after every resize.
    for (QTableWidget* g : {grdLoadCell_, grdRefCal_, grdRelCal_, grdANOVA_}) fitGrid(g);
}

// The text colour is set to black on every message, whatever the palette held before.
void frmResults::setMessage(QPlainTextEdit* box, const std::string& text) {
    box->setPlainText(plat::linesToQString(text));
    QPalette p = box->palette();
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
}

// ---- The views ---------------------------------------------------------------------------

// The headers name the view the operator sees; a view run while another page is in front
// (another page selecting it beforehand) leaves the name to that page.
void frmResults::nameView(results::ResultsView view) {
    // Only when this page is in front; otherwise the headers keep the name the front page gave
    // them.
    if (isFront()) context().clone.SetProcedureName(results::ViewProcedureName(view));
}

void frmResults::optSummary_Click() {
    calibdata::CalibState& s = state();
    frontFrame(fraSummary_, optSummary_);
    txtFWDOwner_->setText(q(s.DeviceOwner));
    txtFWDUnit_->setText(q(s.DeviceDesignationName));
    txtFWDOperator_->setText(q(s.OperatorName));
    calibdata::pages::SetupPage* setup = context().pages.setup;
    // Without a setup page both last calibration dates are emptied.
    txtLastLCCalDate_->setText(setup ? q(setup->FWDLCCalDateText()) : QString());
    txtLastSensorCalDate_->setText(setup ? q(setup->FWDSensorCalDateText()) : QString());
    nameView(results::ResultsView::Summary);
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
    // Green needs both an accelerometer page and a valid daily calibration; with no page the
    // option turns light orange.
    plat::setBackColor(optAccel_, results::AccelOptionColour(accel && accel->IsAccelDailyCalValid()));
    nameView(results::ResultsView::Accelerometer);
}

void frmResults::optLoadCell_Click() {
    calibdata::CalibState& s = state();
    // The load cell deletion frame is closed every time this view runs.
    fraDelLCTrails_->hide();
    frontFrame(fraLoadCell_, optLoadCell_);
    // The option's colour before the run goes in to the view; the final gain it returns is kept in
    // FinalLoadCellGain_ for cmdAcceptLC_Click.
    const results::LoadCellView v = results::RunLoadCellView(s, plat::backColor(optLoadCell_));
    FinalLoadCellGain_ = v.finalLoadCellGain;
    showGrid(grdLoadCell_, v.grid);
    setMessage(txtMsg_, v.message);
    plat::setBackColor(optLoadCell_, v.optionColour);
    // The main menu's load cell button changes only when the view gives it a colour.
    if (v.mainMenuColour && context().pages.mainMenu) context().pages.mainMenu->SetCalLoadCellColour(*v.mainMenuColour);
    apply(v.controls);
    nameView(results::ResultsView::LoadCell);
}

void frmResults::optRef_Click() {
    calibdata::CalibState& s = state();
    // The sensor view is worked out before its frame comes to front, and its option colour always
    // goes to the main menu's sensor button as well.
    const results::SensorView v =
        results::RunSensorView(s, plat::backColor(optRef_), results::InterimHoldsSensorAcceptance(s));
    frontFrame(fraRef_, optRef_);
    showGrid(grdRefCal_, v.refGrid);
    showGrid(grdRelCal_, v.relGrid);
    // The reference grid is scrolled after showGrid has set its columns; a column outside the grid
    // leaves the scroll as it was.
    SetRefCalLeftCol(v.refGridLeftColumn);
    setMessage(txtRefMsg_, v.refMessage);
    setMessage(txtRelMsg_, v.relMessage);
    plat::setBackColor(optRef_, v.optionColour);
    if (context().pages.mainMenu) context().pages.mainMenu->SetRefCalDefAccelColour(v.optionColour);
    apply(v.controls);
    nameView(results::ResultsView::Sensors);
}

void frmResults::ShowANOVAFinal(std::string& msg) { results::ShowANOVAFinal(state(), msg); }

// All four views run in this fixed order so each option colour is current before ColoursAfterViews
// reads them. Each run also renames the headers while the page is in front, so the checked view is
// run again at the end to leave its own name.
void frmResults::Form_Activate() {
    optSummary_Click();
    optLoadCell_Click();
    optAccel_Click();
    optRef_Click();
    const results::ActivationColours after =
        results::ColoursAfterViews(plat::backColor(optLoadCell_), plat::backColor(optRef_), plat::backColor(optAccel_));
    if (after.summary) plat::setBackColor(optSummary_, *after.summary);
    if (after.fwdDoc && context().pages.mainMenu) context().pages.mainMenu->SetFWDDocColour(*after.fwdDoc);
    // The view chosen is shown again, last, and its step recorded.
    const struct {
        QRadioButton* option;
        results::ResultsView view;
        void (frmResults::*run)();
    } views[] = {
        {optSummary_, results::ResultsView::Summary, &frmResults::optSummary_Click},
        {optLoadCell_, results::ResultsView::LoadCell, &frmResults::optLoadCell_Click},
        {optAccel_, results::ResultsView::Accelerometer, &frmResults::optAccel_Click},
        {optRef_, results::ResultsView::Sensors, &frmResults::optRef_Click},
    };
    // Only the first checked option is rerun and its step stored; with none checked, no view
    // reruns and CurrentProcStep keeps its value.
    for (const auto& v : views) {
        if (!v.option->isChecked()) continue;
        (this->*v.run)();
        state().CurrentProcStep = results::ViewStep(v.view);
        break;
    }
}

// The comment is split into the state's lines and copied to the setup page's box, so both boxes
// hold one text.
void frmResults::txtComment_LostFocus() {
    const std::string text = plat::linesFromQString(txtComment_->toPlainText());
    results::SplitComment(text, state());
    if (context().pages.setup) context().pages.setup->SetCommentText(text);
}

// ---- What other pages set and read --------------------------------------------------------

void frmResults::SelectLoadCellOption() {
    // The option is checked and its view run directly, as a click would.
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

// Focus moves only to a visible button; when it is hidden, focus stays where it was.
void frmResults::FocusReviewSensors() {
    if (cmdReviewSensors_->isVisible()) cmdReviewSensors_->setFocus();
}

// Focus is given only when the accept button is both visible and enabled.
void frmResults::FocusAcceptReference() {
    if (cmdAcceptReference_->isVisible() && cmdAcceptReference_->isEnabled()) cmdAcceptReference_->setFocus();
}

void frmResults::SetTrialButtonsVisible(bool additionalRefTrial, bool lcTrial) {
    cmdAdditionalRefTrial_->setVisible(additionalRefTrial);
    cmdLCTrial_->setVisible(lcTrial);
}

void frmResults::SetRefCalLeftCol(int column) {
    // Columns outside the grid are ignored; otherwise the horizontal scroll bar moves so that the
    // column is the leftmost one shown.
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
// Other pages read acceptance from these colours: green means accepted.
calibdata::pages::Colour frmResults::LoadCellOptionColour() const { return plat::backColor(optLoadCell_); }
calibdata::pages::Colour frmResults::RefOptionColour() const { return plat::backColor(optRef_); }

// ---- Accepting results ----------------------------------------------------------------------

void frmResults::showAccepted(const results::AcceptedPage& after) { apply(after.controls); }

void frmResults::markCell(const results::CellMark& m) {
    auto* grid = findChild<QTableWidget*>(q(m.grid));
    // A mark naming no grid on the page, or a cell outside it, is ignored.
    if (!grid || m.row < 0 || m.col < 0 || m.row >= grid->rowCount() || m.col >= grid->columnCount()) return;
    if (m.text) {
        // A missing item is created before its text is set, but a colour alone is applied only to
        // a cell that already has an item.
        if (!grid->item(m.row, m.col)) grid->setItem(m.row, m.col, new QTableWidgetItem);
        grid->item(m.row, m.col)->setText(q(*m.text));
    }
    if (m.colour)
        if (auto* cell = grid->item(m.row, m.col)) cell->setBackground(plat::basicColor(*m.colour));
}

// The view is rerun first so FinalLoadCellGain_ comes from the trials as they are now; the gain
// and the clock's time are then stored, the load cell menu disabled and the output saved, all
// under the wait box.
void frmResults::cmdAcceptLC_Click() {
    WaitBox wait(*this);
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    optLoadCell_Click();  // FinalLoadCellGain as the trials now give it
    if (p.mainMenu) p.mainMenu->SetCalLoadCellColour(calibdata::pages::ColourGreen);
    markCell(results::LoadCellAcceptedMark(s.LoadCellRefTrials));
    showAccepted(results::LoadCellAcceptedPage(s.SensorRelCalComplete));
    results::AcceptLoadCellState(s, FinalLoadCellGain_, plat::seams().clock->now());
    if (p.master) p.master->SetLoadCellMenuEnabled(false);
    results::SaveAcceptedOutput(s, p);
}

void frmResults::cmdAcceptReference_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    // Both buttons are hidden before the save, so neither can be pressed again while it runs.
    cmdAcceptReference_->hide();
    cmdAdditionalRefTrial_->hide();
    {
        WaitBox wait(*this);
        results::AcceptReferenceState(s);
        results::SaveAcceptedOutput(s, p);
    }
    ShowNumberedMessage(s, 12, plat::vbOKOnly);
    results::ReferenceAcceptedProcedure(s);
    ResumeProcedure(s, p, s.CurrentProcedure);
}

// What both buttons that accept the relative calibration do first: the final-gain column
// reads " Accepted ", the main menu's sensor button turns green, and the state is accepted.
void frmResults::markSensorsAccepted() {
    calibdata::CalibState& s = state();
    markCell(results::SensorsAcceptedMark(s.RelTrials));
    if (context().pages.mainMenu) context().pages.mainMenu->SetRefCalDefAccelColour(calibdata::pages::ColourGreen);
    // The acceptance time is taken from the clock seam.
    results::AcceptSensorsState(s, plat::seams().clock->now());
}

void frmResults::cmdReviewSensors_Click() {
    WaitBox wait(*this);
    calibdata::CalibState& s = state();
    markSensorsAccepted();
    // The page shown after acceptance depends on whether the load cell calibration is complete.
    showAccepted(results::RelativeAcceptedPage(s.LoadCellCalComplete));
    results::ReviewSensorsProcedure(s);
    results::SaveAcceptedOutput(s, context().pages);
}

void frmResults::cmdAcceptSensors_Click() {
    WaitBox wait(*this);
    calibdata::pages::Pages& p = context().pages;
    // The first click accepts with the output; the button then only closes the frame.
    const results::AcceptedPage after = results::AnovaAcceptedPage(anovaAccepted_);
    anovaAccepted_ = true;
    markSensorsAccepted();
    showAccepted(after);
    if (p.master) p.master->SetSensorsMenuEnabled(false);
    if (after.writesOutput) results::SaveAcceptedOutput(state(), p);
}

void frmResults::cmdReject_Click() {
    // Rejecting closes the ANOVA frame and calls the main menu's sensor button handler.
    fraANOVA_->hide();
    if (context().pages.mainMenu) context().pages.mainMenu->cmdRefCalDefAccel_Click();
}

void frmResults::cmdNext_Click() {
    // The headers' name changes only when the current procedure has a next one with a name; the
    // procedure resumes either way.
    if (const std::optional<std::string> name = results::NextProcedureName(state().CurrentProcedure))
        context().clone.SetProcedureName(*name);
    ResumeProcedure(state(), context().pages, state().CurrentProcedure);
}

void frmResults::cmdMainMenu_Click() {
    if (context().pages.mainMenu) context().pages.mainMenu->BringToFront();
    context().clone.SetProcedureName("");
}

void frmResults::cmdPrint_Click() {
    plat::PrintJob job;
    job.title = results::kResultsPageTitle;
    job.portrait = false;  // landscape for this job only: the printer's own setting is not changed
    job.image = plat::GrabImage(*this);
    try {
        plat::seams().printer->print(job);
    } catch (const std::exception&) {
        // A picture of the page that does not print loses nothing.
    }
}

bool frmResults::AreYouDone() {
    // Acceptance is read from the two option colours at the moment of asking.
    return results::AskAreYouDone(state(), plat::backColor(optLoadCell_), plat::backColor(optRef_));
}

// ---- Adding and deleting trials ------------------------------------------------------------

void frmResults::cmdLCTrial_Click() {
    if (context().pages.mainMenu) context().pages.mainMenu->cmdCalLoadCell_Click();
}

void frmResults::cmdAdditionalRelCal_Click() {
    if (context().pages.mainMenu) context().pages.mainMenu->cmdRefCalDefAccel_Click();
}

void frmResults::cmdAdditionalRefTrial_Click() {
    // The question is asked only when one is given for the current count of reference trials; any
    // answer but Yes returns with no name change and no trial started.
    if (const std::optional<results::Question> question = results::AnotherReferencePairQuestion(state().RefTrials);
        question && plat::MsgBox(question->text, plat::vbYesNo, question->title) != plat::vbYes)
        return;
    context().clone.SetProcedureName(results::kSensorProcedureName);
    results::StartAnotherReferenceTrial(state(), context().pages);
}

void frmResults::cmdDelLCTrials_Click() {
    fraDelLCTrails_->show();
    fraDelLCTrails_->raise();
    // The check boxes are cleared each time the frame opens, so no earlier choice carries over.
    for (QCheckBox* c : ChkDelLC_) c->setChecked(false);
    apply(results::LoadCellDeletionFrame(state().LoadCellRefTrials));
}

void frmResults::cmdDelRefCal_Click() {
    const calibdata::CalibState& s = state();
    for (QCheckBox* c : ChkDelRef_) c->setChecked(false);
    // Once the reference calibration is complete, the frame deletes relative trials instead of
    // reference ones.
    const bool relative = s.SensorRefCalComplete;
    apply(results::ReferenceDeletionFrame(relative, relative ? s.RelTrials : s.RefTrials));
    fraDelRefCal_->show();
    fraDelRefCal_->raise();
}

bool frmResults::confirmDeletion(QGroupBox* frame, const results::Question& question) {
    const int answer = plat::MsgBox(question.text, plat::vbYesNo, question.title);
    frame->hide();  // closed by every answer
    return answer == plat::vbYes;
}

void frmResults::cmdDelLCOK_Click() {
    calibdata::CalibState& s = state();
    std::array<bool, 4> checked{};
    // The four load cell check boxes are read in order into the choice.
    for (int i = 0; i < 4; ++i) checked[i] = ChkDelLC_[i]->isChecked();
    const results::GroupChoice choice = results::LoadCellDeletionChoice(checked);
    // The deletion flags are stored even when the choice only closes the frame.
    results::SetDeletionFlags(s, results::TrialKind::LoadCell, choice.flags);
    if (choice.close) {
        fraDelLCTrails_->hide();
        return;
    }
    if (!confirmDeletion(fraDelLCTrails_, results::DeletionQuestion(results::TrialKind::LoadCell, choice.list))) return;
    WaitBox wait(*this);
    results::DeleteTrials(s, context().pages, results::TrialKind::LoadCell, [this] { optLoadCell_Click(); });
}

void frmResults::cmdDelRefOK_Click() {
    calibdata::CalibState& s = state();
    const bool relative = s.SensorRefCalComplete;
    const results::TrialKind kind = relative ? results::TrialKind::Relative : results::TrialKind::Reference;
    // Three-state check boxes map unchecked to 0, checked to 1 and partly checked to 2; a checked
    // first box and a partly checked second give 1 and 2.
    auto value = [](const QCheckBox* c) { return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0; };
    const results::GroupChoice choice =
        results::GroupDeletionChoice(relative ? s.RelTrials : s.RefTrials, value(ChkDelRef_[0]), value(ChkDelRef_[1]));
    results::SetDeletionFlags(s, kind, choice.flags);
    if (choice.close) {
        fraDelRefCal_->hide();
        return;
    }
    // On No the frame closes and nothing is deleted; on Yes the trials are deleted under the wait
    // box and the matching view is rerun through the callback.
    if (!confirmDeletion(fraDelRefCal_, results::DeletionQuestion(kind, choice.list))) return;
    WaitBox wait(*this);
    results::DeleteTrials(s, context().pages, kind, [this] { optRef_Click(); });
}

}  // namespace results
