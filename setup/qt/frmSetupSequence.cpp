// The setup page's triggers and sequence frame (fraGeneral): the reference trigger levels,
// the load levels and drops, the comment and the data folders, and their operations.
#include "setup/qt/frmSetup.h"

#include "calibdata/AccelCorrectionReport.h"
#include "calibdata/CommentLines.h"
#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/ProcedureNames.h"
#include "calibdata/Units.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/TriggerEntry.h"
#include "setup/qt/SetupPageText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>


namespace setup {

using shell::kTag;
using namespace setuppage;

// Builds the frame's three areas: the trigger levels and the sequence side by side, then the
// comment box across the full width, then two folder rows below it.
void frmSetup::buildSequencePage() {
    QGroupBox* f = fraGeneral_;
    fraTriggerLevels_ = addControl<QGroupBox>("fraTriggerLevels", 240, 360, 5400, 2400, kTag, f,
                                              QStringLiteral("Reference Trigger Levels"));
    QGroupBox* t = fraTriggerLevels_;
    addControl<QLabel>("lblAccelTrigger", 120, 440, 2880, 300, kTag, t, QStringLiteral("Accelerometer Trigger Level:"));
    AccelTrigger_ = addControl<QLineEdit>("AccelTrigger", 3060, 400, 1200, 375, kTag, t);
    addControl<QLabel>("lblAccelTriggerUnits", 4320, 440, 900, 300, kTag, t, QStringLiteral("g"));
    cmdTriggerLevel_ = addControl<QPushButton>("cmdTriggerLevel", 120, 900, 5160, 480, kTag, t,
                                               QStringLiteral("Determine Accelerometer &Trigger Level"));
    cmdTriggerLevel_->setToolTip(QStringLiteral("Click to set sensitivity of accelerometer."));
    // The light yellow background marks a control the operator still has to act on.
    plat::setBackColor(cmdTriggerLevel_, calibdata::pages::ColourLightYellow);
    addControl<QLabel>("lblLoadCellTrigger", 120, 1600, 2880, 300, kTag, t, QStringLiteral("Load Cell Trigger Level:"));
    loadCellTrigger_ = addControl<QLineEdit>("loadCellTrigger", 3060, 1560, 1200, 375, kTag, t);
    txtTriggerUnits_ = addControl<QLabel>("txtTriggerUnits", 4320, 1600, 1000, 300, kTag, t, QStringLiteral("force"));

    fraTestSequence_ = addControl<QGroupBox>("fraTestSequence", 5880, 360, 5400, 2400, kTag, f,
                                             QStringLiteral("Calibration Reference Sequence"));
    QGroupBox* s = fraTestSequence_;
    addControl<QLabel>("lblNumHeights", 120, 440, 2900, 300, kTag, s, QStringLiteral("Number Load Levels"));
    cboNumHeights_ = addControl<QComboBox>("cboNumHeights", 3120, 400, 1000, 375, kTag, s);
    addControl<QLabel>("lblNumDrops", 120, 920, 2900, 300, kTag, s, QStringLiteral("Number of Drops per Load"));
    cboNumDrops_ = addControl<QComboBox>("cboNumDrops", 3120, 880, 1000, 375, kTag, s);
    // Both count lists start light yellow. The load levels list turns back to the window colour in
    // cboNumHeights_Click once a count is picked.
    plat::setBackColor(cboNumHeights_, calibdata::pages::ColourLightYellow);
    plat::setBackColor(cboNumDrops_, calibdata::pages::ColourLightYellow);
    cmdNumberDrops_ = addControl<QPushButton>("cmdNumberDrops", 120, 1440, 2520, 720, kTag, s,
                                              QStringLiteral("Determine &Number of Drops"));
    cmdNumberDrops_->setToolTip(QStringLiteral("Either approve sequence shown or determine the number of drops."));
    cmdApproveCalSeq_ = addControl<QPushButton>("cmdApproveCalSeq", 2760, 1440, 2520, 720, kTag, s,
                                                QStringLiteral("&Approve Sequence (Load Cell Cal. ONLY)"));
    cmdApproveCalSeq_->setToolTip(QStringLiteral("Available for Load Cell Calibration ONLY."));
    plat::setBackColor(cmdApproveCalSeq_, calibdata::pages::ColourLightOrange);

    fraComment_ = addControl<QGroupBox>("fraComment", 240, 2880, 11040, 1800, kTag, f, QStringLiteral("Comment"));
    txtComment_ = addControl<QPlainTextEdit>("txtComment", 120, 300, 10800, 1380, kTag, fraComment_);

    lblFWDDataFolder_ = addControl<QLabel>("lblFWDDataFolder", 240, 4860, 3300, 300, kTag, f,
                                           QStringLiteral("Location of FWD Data (transfer)"));
    txtFWDDataFolder_ = addControl<QLineEdit>("txtFWDDataFolder", 3600, 4800, 6000, 375, kTag, f);
    cmdBrowseData_ = addControl<QPushButton>("cmdBrowseData", 9720, 4800, 1320, 400, kTag, f, QStringLiteral("B&rowse"));
    // The FWD data folder row is built but hidden. Only the simulation folder row shows.
    for (QWidget* w : {static_cast<QWidget*>(lblFWDDataFolder_), static_cast<QWidget*>(txtFWDDataFolder_),
                       static_cast<QWidget*>(cmdBrowseData_)})
        w->setVisible(false);
    // The label is named through ArrayControlName with index 4, so it keeps the name of element 4
    // of the Label2 array.
    Label2_4_ = addControl<QLabel>(shell::ArrayControlName("Label2", 4).c_str(), 240, 5340, 3300, 300, kTag, f,
                                   QStringLiteral("Location of Simulation Files"));
    txtSimDataLocation_ = addControl<QLineEdit>("txtSimDataLocation", 3600, 5280, 6000, 375, kTag, f);
    cmdBrowse_ = addControl<QPushButton>("cmdBrowse", 9720, 5280, 1320, 400, kTag, f, QStringLiteral("&Browse"));
}

// Brings the frame forward and shows the stored counts in the two lists, passing each list's click
// handler along with the index. It then refreshes the comment and what calibration allows.
void frmSetup::optGeneral_Click() {
    const calibdata::CalibState& s = state();
    bringFrame(fraGeneral_);
    // The index is the load level count minus 3. For example, 5 levels gives index 2, which
    // matches only if the list's first entry is 3.
    selectListIndex(cboNumHeights_, s.NumberLoadLevels - 3, &frmSetup::cboNumHeights_Click);
    // The drops list is offset by its own first entry instead of a fixed number. For example, if
    // the first item reads "2" and 4 drops are stored, the index is 2.
    selectListIndex(cboNumDrops_, s.NumberDropsPerLoadLevel - cboNumDrops_->itemText(0).toInt(),
                    &frmSetup::cboNumDrops_Click);
    ShowComment();
    AllowCalibration();
}

// Returns when nothing is selected. Otherwise it stores the count and drops the light yellow
// marker.
void frmSetup::cboNumHeights_Click() {
    if (cboNumHeights_->currentIndex() < 0) return;
    state().NumberLoadLevels = plat::CInt(str(cboNumHeights_->currentText()));
    plat::setBackColor(cboNumHeights_, calibdata::pages::ColourWindowBackground);
}

void frmSetup::cboNumDrops_Click() {
    if (cboNumDrops_->currentIndex() < 0) return;
    state().NumberDropsPerLoadLevel = plat::CInt(str(cboNumDrops_->currentText()));
}

// Shared by both procedure buttons. It makes sure the accelerometer constants exist, records the
// procedure and step, prepares the trigger page and header, then hands control to ResumeProcedure.
void frmSetup::startProcedure(std::int32_t procedure, std::int32_t step, const char* name) {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // The accelerometer correction is computed once a run; constants that cannot be
    // computed start no procedure.
    if (!s.AccelConstantsComputed) {
        // Without an accel page, nothing is computed, yet the constants are still marked as
        // computed.
        if (pg.accel && !pg.accel->ComputeAccelFlipCalibration()) {
            calibdata::ReportAccelCorrectionFailure();
            return;
        }
        // The flag is set only after a successful computation, so a failed attempt is tried again
        // on the next click.
        s.AccelConstantsComputed = true;
    }
    s.CurrentProcedure = procedure;
    s.CurrentProcStep = step;
    if (pg.trigger) {
        // Only the trigger level procedure passes the accelerometer sensitivity. Every other
        // procedure sets the page up for finding the number of drops.
        if (procedure == calibdata::ProcedureCode::TriggerLevel) pg.trigger->SetUpTriggerLevel(s.AccelSensitivity);
        else pg.trigger->SetUpNumberDrops();
    }
    if (pg.header) pg.header->SetProcedureName(name);
    // Passes the procedure just stored, so the resumed procedure is the one requested.
    ResumeProcedure(s, pg, s.CurrentProcedure);
}

void frmSetup::cmdTriggerLevel_Click() {
    startProcedure(calibdata::ProcedureCode::TriggerLevel, calibdata::StepCode::TriggerAsked,
                   calibdata::ProcedureName::TriggerLevel);
}

void frmSetup::cmdNumberDrops_Click() {
    startProcedure(calibdata::ProcedureCode::NumberOfDrops, calibdata::StepCode::DropsAsked,
                   calibdata::ProcedureName::NumberOfDrops);
}

void frmSetup::AccelTrigger_Validate(bool& cancel) {
    // TakeAccelTrigger decides whether the entry is accepted and supplies the value, the text to
    // show, or the message for a rejection.
    const TriggerEntry e = TakeAccelTrigger(str(AccelTrigger_->text()));
    if (!e.accepted) {
        plat::MsgBox(std::string(e.message), plat::vbOKOnly);
        // Setting cancel tells the caller the entry was refused. The state and the box keep their
        // previous contents.
        cancel = true;
        return;
    }
    state().AccelSensitivity = e.value;
    // The box is rewritten with the accepted value's shown form, so the operator sees the
    // normalised entry.
    AccelTrigger_->setText(q(e.shown));
}

void frmSetup::loadCellTrigger_Validate(bool& cancel) {
    calibdata::CalibState& s = state();
    // The unit system and the reference load cell's units are passed so the entry can be read in
    // the displayed units.
    const TriggerEntry e = TakeLoadCellTrigger(str(loadCellTrigger_->text()), s.EnglishUnits, s.ReferenceLoadCellUnits);
    if (!e.accepted) {
        plat::MsgBox(std::string(e.message), plat::vbOKOnly);
        cancel = true;
        return;
    }
    loadCellTrigger_->setText(q(e.shown));
    s.ReferenceLoadCellSensitivity = e.value;
}

// Shows the stored load cell sensitivity in the displayed unit system. The value is kept in
// ReferenceLoadCellUnits and converted only for display.
void frmSetup::showLoadCellTrigger(const char* englishPattern, const char* metricPattern) {
    const calibdata::CalibState& s = state();
    txtTriggerUnits_->setText(s.EnglishUnits ? QStringLiteral("pound-force") : QStringLiteral("kN"));
    const double v = s.ReferenceLoadCellSensitivity;
    const bool pounds = s.ReferenceLoadCellUnits == "pound-force";
    double shown = v;
    // Only a mismatch converts. English display of a value not in "pound-force" divides by
    // kKilonewtonsPerPound, and metric display of a pound-force value multiplies by it. When units
    // match, the value is shown as stored.
    if (s.EnglishUnits && !pounds) shown = v / calibdata::units::kKilonewtonsPerPound;
    if (!s.EnglishUnits && pounds) shown = v * calibdata::units::kKilonewtonsPerPound;
    loadCellTrigger_->setText(q(plat::Format(shown, s.EnglishUnits ? englishPattern : metricPattern)));
}

void frmSetup::optEnglish_Click() {
    // Each option handler derives EnglishUnits from its own button. Both redraw the trigger as
    // whole pounds or as kN with one decimal.
    state().EnglishUnits = optEnglish_->isChecked();
    showLoadCellTrigger("#,##0", "#,##0.0");
}

void frmSetup::optMetric_Click() {
    state().EnglishUnits = !optMetric_->isChecked();
    showLoadCellTrigger("#,##0", "#,##0.0");
}

// The first option (index 0) turns automatic printing on. Any other index turns it off.
void frmSetup::optAutoPrint_Click(int index) { state().AutoPrint = index == 0; }

void frmSetup::ShowComment() {
    // The comment is built from the state each time, so the box and the results page always show
    // the same text.
    const std::string text = calibdata::CommentText(state());
    txtComment_->setPlainText(plat::linesToQString(text));
    if (auto* results = context().pages.results) results->SetCommentText(text);
}

void frmSetup::txtComment_LostFocus() {
    // The notes are split at the line breaks.
    const std::string joined = plat::linesFromQString(txtComment_->toPlainText());
    // The edited text goes back into the state first and is then mirrored to the results page,
    // which keeps both pages in agreement.
    calibdata::TakeCommentText(state(), joined);
    if (auto* results = context().pages.results) results->SetCommentText(joined);
}

void frmSetup::txtFWDDataFolder_validate() {
    const QString t = txtFWDDataFolder_->text();
    // Appends '/' whenever the text does not already end with a separator, so later paths can be
    // joined directly.
    if (!endsWithSeparator(t)) txtFWDDataFolder_->setText(t + QLatin1Char('/'));
}

void frmSetup::cmdBrowse_Click() {
    calibdata::CalibState& s = state();
    std::string folder = calibdata::BrowseForFolder("Select folder where simulation files are located.");
    // An empty result, as when the browse is cancelled, leaves the box and the state unchanged.
    if (folder.empty()) return;
    // Either slash kind counts as a trailing separator. Only a folder with neither gets '/' added.
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    txtSimDataLocation_->setText(qPath(folder));
    // The chosen simulation folder is stored in LocationOfFWDDataTransfer.
    s.LocationOfFWDDataTransfer = folder;
}

void frmSetup::txtSimDataLocation_validate() {
    const QString t = txtSimDataLocation_->text();
    // Applies the same trailing-separator rule as the FWD data folder box.
    if (!endsWithSeparator(t)) txtSimDataLocation_->setText(t + QLatin1Char('/'));
}

}  // namespace setup
