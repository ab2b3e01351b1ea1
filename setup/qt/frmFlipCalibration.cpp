/*
 * Runs the daily flip calibration of the reference accelerometer. sequence_ is a FlipSequence
 * built on the shared state and on this page: it holds the sequence's state and choices, and it
 * borrows the page's capture, temperature, beep, message and bench calls. Each event (Start, a
 * timer tick, a captured block, Enter, a button) copies the Sound box into sequence_.soundOn,
 * forwards to the sequence, then calls sync(), which copies the prompt, log, values, lamps,
 * buttons and timer state into the widgets. Blocks arrive through the DAQ's AcquisitionComplete,
 * which is connected only between linkFront and unlinkFront. Accept saves the values, computes the
 * correction, writes the files and moves the procedure on.
 */
#include "setup/qt/frmFlipCalibration.h"

#include "acquisition/frmDAQ.h"
#include "calibdata/AccelCorrectionReport.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/Dispatcher.h"
#include "calibdata/Palette.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/AccelCalibration.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <vector>

namespace setup {

using shell::kTag;

namespace fs = std::filesystem;

namespace {
// Makes a right-aligned, read-only result box showing "0.00" unless other text is given, and
// returns it so that it can be stored in one expression.
QLineEdit* readOnly(QLineEdit* e, const char* text = "0.00") {
    e->setReadOnly(true);
    e->setText(QString::fromLatin1(text));
    e->setAlignment(Qt::AlignRight);
    return e;
}
}  // namespace

frmFlipCalibration::frmFlipCalibration(shell::ShellContext& ctx, acq::frmDAQ& daq, setup::AccelCalibration& accel,
                                       QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmFlipCalibration"), 12000, 8400, parent),
      daq_(daq),
      accel_(accel),
      sequence_(ctx.state, *this) {
    addHeader("Daily Calibration of Reference Accelerometer");
    setWindowTitle(QStringLiteral("Flip Calibration"));
    addControl<QLabel>("lblAccelID", 240, 1100, 1900, 300, kTag, nullptr, QStringLiteral("Accelerometer ID:"));
    txtAccelID_ = addControl<QLineEdit>("txtAccelID", 2200, 1060, 2400, 380, kTag);
    txtAccelID_->setReadOnly(true);
    chkSound_ = addControl<QCheckBox>("chkSound", 10200, 1060, 1560, 380, kTag, nullptr, QStringLiteral("Sound"));
    chkSound_->setToolTip(QStringLiteral("Turns the Beep on/off during flip calibration."));
    // Sound starts on; the box is read again before each event is forwarded, so a change takes
    // effect on the next one.
    chkSound_->setChecked(true);

    // The results: the last daily calibration beside the new one, with a lamp each.
    Frame1_ = addControl<QGroupBox>("Frame1", 240, 1560, 8160, 2400, kTag, nullptr, QStringLiteral("Results"));
    addControl<QLabel>("lblExisting", 2040, 260, 1900, 300, kTag, Frame1_,
                       QStringLiteral(" Last Daily Calibration"));
    addControl<QLabel>("lblNew", 3960, 260, 1500, 300, kTag, Frame1_, QStringLiteral("New Results"));
    const char* rows[] = {"Slope (V/g):", "Offset (g):", "Temperature:", "Time Differential (sec.):"};
    // Four row labels. The new column has four boxes, while the last-calibration column has three,
    // since the time differential has no stored value.
    for (int r = 0; r < 4; ++r) {
        const std::string name = shell::ArrayControlName("lblRow", r);
        addControl<QLabel>(name.c_str(), 120, 620 + 420 * r, 1880, 300, kTag, Frame1_, QString::fromLatin1(rows[r]));
    }
    txtExist_[0] = readOnly(addControl<QLineEdit>("txtExistSlope", 2040, 580, 1800, 380, kTag, Frame1_));
    txtExist_[1] = readOnly(addControl<QLineEdit>("txtExistOffset", 2040, 1000, 1800, 380, kTag, Frame1_));
    txtExist_[2] = readOnly(addControl<QLineEdit>("txtExistTemp", 2040, 1420, 1800, 380, kTag, Frame1_));
    txtSlope_ = readOnly(addControl<QLineEdit>("txtSlope", 3960, 580, 1800, 380, kTag, Frame1_));
    txtOffset_ = readOnly(addControl<QLineEdit>("txtOffset", 3960, 1000, 1800, 380, kTag, Frame1_));
    txtTemperature_ = readOnly(addControl<QLineEdit>("txtTemperature", 3960, 1420, 1800, 380, kTag, Frame1_));
    txtTimeDelta_ = readOnly(addControl<QLineEdit>("txtTimeDelta", 3960, 1840, 1800, 380, kTag, Frame1_));
    // Lamp k sits on row k; all stay hidden until sync shows them through lampsVisible.
    for (int k = 0; k < 4; ++k) {
        const std::string name = shell::ArrayControlName("lblOK", k);
        lblOK_[k] = addControl<QLabel>(name.c_str(), 5880, 580 + 420 * k, 2160, 380, kTag, Frame1_,
                                       QStringLiteral("OK"));
        lblOK_[k]->setAlignment(Qt::AlignCenter);
        lblOK_[k]->setFrameShape(QFrame::Box);
        lblOK_[k]->hide();
    }

    // The accepted blocks.
    const char* columns[] = {"Time", "Average (V)", "Std. Dev."};
    for (int c = 0; c < 3; ++c) {
        const std::string name = shell::ArrayControlName("lblColumn", c);
        addControl<QLabel>(name.c_str(), 1500 + 1680 * c, 4080, 1600, 300, kTag, nullptr,
                           QString::fromLatin1(columns[c]));
    }
    const char* blockRows[] = {"+1g", "-1g", "Flip +1g"};
    const char* prefixes[] = {"txtP1G", "txtM1G", "txtFP1G"};
    const char* fields[] = {"Time", "Avg", "StdDev"};
    // boxes_[r][c]: r is the block (+1g, -1g, Flip +1g) and c is Time, Average or Std. Dev.; names
    // join prefix and field, such as "txtM1GStdDev".
    for (int r = 0; r < 3; ++r) {
        const std::string label = shell::ArrayControlName("lblBlock", r);
        addControl<QLabel>(label.c_str(), 240, 4480 + 420 * r, 1200, 300, kTag, nullptr,
                           QString::fromLatin1(blockRows[r]));
        for (int c = 0; c < 3; ++c) {
            const std::string name = std::string(prefixes[r]) + fields[c];
            boxes_[r][c] = readOnly(addControl<QLineEdit>(name.c_str(), 1500 + 1680 * c, 4440 + 420 * r, 1600, 380,
                                                          kTag));
        }
    }

    addControl<QLabel>("lblLog", 8640, 1560, 1500, 300, kTag, nullptr, QStringLiteral("Data Log"));
    txtLog_ = addControl<QPlainTextEdit>("txtLog", 8640, 1900, 3120, 3800, kTag);
    txtLog_->setReadOnly(true);
    txtPrompt_ = addControl<QPlainTextEdit>("txtPrompt", 240, 5880, 8160, 1500, kTag);
    txtPrompt_->setReadOnly(true);
    QFont big = txtPrompt_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    txtPrompt_->setFont(big);
    // The countdown box starts at "10", drawn in the prompt's large bold font.
    txtCount_ = readOnly(addControl<QLineEdit>("txtCount", 8640, 5880, 1500, 700, kTag), "10");
    txtCount_->setFont(big);
    txtCount_->setAlignment(Qt::AlignCenter);

    cmdStart_ = addControl<QPushButton>("cmdStart", 240, 7560, 1440, 480, kTag, nullptr, QStringLiteral("&Start"));
    cmdAbort_ = addControl<QPushButton>("cmdAbort", 1800, 7560, 1440, 480, kTag, nullptr, QStringLiteral("A&bort"));
    cmdAccept_ = addControl<QPushButton>("cmdAccept", 3360, 7560, 1440, 480, kTag, nullptr,
                                         QStringLiteral("&Accept"));
    cmdReject_ = addControl<QPushButton>("cmdReject", 4920, 7560, 1440, 480, kTag, nullptr,
                                         QStringLiteral("&Reject"));
    cmdRepeat_ = addControl<QPushButton>("cmdRepeat", 6480, 7560, 1440, 480, kTag, nullptr,
                                         QStringLiteral("Re&peat"));
    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 10320, 7560, 1440, 480, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));
    // At first only Start and Main Menu show; sync decides the other buttons' visibility from then
    // on.
    for (QPushButton* b : {cmdAbort_, cmdAccept_, cmdReject_, cmdRepeat_}) b->hide();

    QObject::connect(cmdStart_, &QPushButton::clicked, this, shell::Guarded(this, &frmFlipCalibration::cmdStart_Click));
    QObject::connect(cmdAbort_, &QPushButton::clicked, this, shell::Guarded([this] { cmdAbort_Click(); }));
    QObject::connect(cmdAccept_, &QPushButton::clicked, this,
                     shell::Guarded(this, &frmFlipCalibration::cmdAccept_Click));
    QObject::connect(cmdReject_, &QPushButton::clicked, this,
                     shell::Guarded(this, &frmFlipCalibration::cmdReject_Click));
    QObject::connect(cmdRepeat_, &QPushButton::clicked, this,
                     shell::Guarded(this, &frmFlipCalibration::cmdRepeat_Click));
    QObject::connect(cmdMainMenu_, &QPushButton::clicked, this,
                     shell::Guarded(this, &frmFlipCalibration::cmdMainMenu_Click));

    // A one-second tick. It is switched on and off only by sync, from sequence_.timerOn.
    tmrFlip_ = plat::CreateTimer("tmrFlip");
    tmrFlip_->setInterval(1000);
    tmrFlip_->setHandler(shell::Guarded(this, &frmFlipCalibration::tmrFlip_Timer));
}

frmFlipCalibration::~frmFlipCalibration() {
    // Disconnects only when linkFront's connection is still held, so a page that never linked
    // touches no signal.
    if (linked_) daq_.AcquisitionComplete.disconnect(link_);
}

// ---- What the sequence borrows ------------------------------------------------------

void frmFlipCalibration::linkFront() {
    // Repeated calls make no second connection, so one captured block never gives GetAccelData
    // twice.
    if (linked_) return;
    link_ = daq_.AcquisitionComplete.connect(shell::Guarded([this] { GetAccelData(); }));
    linked_ = true;
}

void frmFlipCalibration::unlinkFront() {
    if (linked_) daq_.AcquisitionComplete.disconnect(link_);
    linked_ = false;
    // The sequence is over: the board's monitor of its blocks goes with it, so that it lies
    // over none of the results and lamps the page shows now.
    if (!state().ReviewMode && daq_.kusb()) daq_.kusb()->Hide();
}

void frmFlipCalibration::captureBlock() {
    // The DAQ window is kept hidden, and one block is captured on the state's accelerometer
    // channel.
    daq_.ShowDAQ(false);
    daq_.CaptureBlock(state().AccelChannel);
}

void frmFlipCalibration::abortAcquisition() { daq_.AbortAcquisition(); }

void frmFlipCalibration::setRandom(double mean, double amplitude) {
    daq_.simulator().SetRandom(static_cast<float>(mean), static_cast<float>(amplitude));
}

float frmFlipCalibration::readTemperature() {
    // t starts at 0 and is returned as ReadTemperature leaves it.
    float t = 0;
    ReadTemperature(t);
    return t;
}

void frmFlipCalibration::ReadTemperature(float& celsius) { accel_.ReadTemperature(celsius); }

void frmFlipCalibration::beep(int frequencyHz, int durationMs) { plat::seams().beep->beep(frequencyHz, durationMs); }

void frmFlipCalibration::message(const std::string& text) { plat::MsgBox(text, plat::vbOKOnly); }

void frmFlipCalibration::askOperator(acq::BenchSetup what) {
    if (acq::Bench* bench = daq_.bench()) bench->setUp(what);
}

// ---- The sequence -------------------------------------------------------------------

void frmFlipCalibration::sync() {
    const setup::FlipSequence& q = sequence_;
    plat::setBackColor(this, q.pageColour);
    txtPrompt_->setPlainText(plat::linesToQString(q.prompt));
    QPalette p = txtPrompt_->palette();
    p.setColor(QPalette::Text,
               plat::basicColor(q.promptRed ? calibdata::pages::ColourRed : calibdata::pages::ColourBlack));
    txtPrompt_->setPalette(p);
    const QString log = plat::linesToQString(q.log);
    // The log is replaced only when its text has changed, so a tick that adds nothing keeps the
    // operator's scroll position; a new log scrolls to its last line.
    if (txtLog_->toPlainText() != log) {
        txtLog_->setPlainText(log);
        txtLog_->verticalScrollBar()->setValue(txtLog_->verticalScrollBar()->maximum());
    }
    txtCount_->setText(plat::toQString(q.txtCount));
    for (int k = 0; k < 3; ++k) txtExist_[k]->setText(plat::toQString(q.existing[k]));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) boxes_[r][c]->setText(plat::toQString(q.boxes[r][c]));
    txtSlope_->setText(plat::toQString(q.txtSlope));
    txtOffset_->setText(plat::toQString(q.txtOffset));
    txtTimeDelta_->setText(plat::toQString(q.txtTimeDelta));
    txtTemperature_->setText(plat::toQString(q.txtTemperature));
    for (int k = 0; k < 4; ++k) {
        lblOK_[k]->setText(plat::toQString(q.lamps[k].text));
        plat::setBackColor(lblOK_[k], q.lamps[k].colour);
        lblOK_[k]->setVisible(q.lampsVisible);
    }
    cmdStart_->setVisible(q.startVisible);
    cmdAbort_->setVisible(q.abortVisible);
    cmdAccept_->setVisible(q.acceptVisible);
    cmdReject_->setVisible(q.rejectVisible);
    cmdRepeat_->setVisible(q.repeatVisible);
    cmdRepeat_->setEnabled(q.repeatEnabled);
    plat::setBackColor(cmdStart_, q.startColour);
    plat::setBackColor(cmdAccept_, q.acceptColour);
    plat::setBackColor(cmdRepeat_, q.repeatColour);
    tmrFlip_->setEnabled(q.timerOn);

    using B = setup::FlipSequence::Button;
    // Reject and None map to no button, so they change neither the default button nor the focus.
    auto button = [this](B b) -> QPushButton* {
        switch (b) {
        case B::Start: return cmdStart_;
        case B::Abort: return cmdAbort_;
        case B::Accept: return cmdAccept_;
        case B::Repeat: return cmdRepeat_;
        default: return nullptr;
        }
    };
    if (QPushButton* d = button(q.defaultButton)) setDefaultButton(d);
    // Focus moves only to a visible, enabled button. The request is then cleared to None, so each
    // request moves focus once and later syncs leave it alone.
    if (QPushButton* f = button(q.focus); f && f->isVisibleTo(this) && f->isEnabled()) f->setFocus();
    sequence_.focus = B::None;
}

void frmFlipCalibration::Start() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    std::int32_t procedure = s.CurrentProcedure;
    // While the procedure's prerequisites are unmet, the prerequisites page is brought forward
    // instead and nothing starts.
    if (pg.prerequisites && !pg.prerequisites->PrerequisitesMet(procedure)) {
        pg.prerequisites->BringToFront();
        if (pg.prerequisites->Check0Enabled()) pg.prerequisites->FocusCheck0();
        return;
    }
    // The trigger page's timer drop is disabled before the page comes forward and the sequence
    // starts.
    if (pg.trigger) pg.trigger->SetTimerDropEnabled(false);
    bringToFront();
    SetAccelID(s.AccelerometerSerialNumber);
    sequence_.soundOn = chkSound_->isChecked();
    sequence_.Start();
    sync();
}

void frmFlipCalibration::NextStep() {
    sequence_.soundOn = chkSound_->isChecked();
    sequence_.NextStep();
    sync();
}

void frmFlipCalibration::SetAccelID(const std::string& id) { txtAccelID_->setText(plat::toQString(id)); }

void frmFlipCalibration::StopTest(const std::string& prompt) {
    sequence_.StopTest(prompt);
    sync();
}

void frmFlipCalibration::cmdAbort_Click() {
    sequence_.cmdAbort_Click();
    sync();
}

void frmFlipCalibration::cmdStart_Click() {
    sequence_.soundOn = chkSound_->isChecked();
    sequence_.cmdStart_Click();
    sync();
}

void frmFlipCalibration::tmrFlip_Timer() {
    sequence_.soundOn = chkSound_->isChecked();
    sequence_.Tick();
    sync();
}

void frmFlipCalibration::GetAccelData() {
    // Completions that arrive while the sequence is not linked are ignored.
    if (!sequence_.linked()) return;
    if (!isFront()) bringToFront();
    // Room for 15001 samples. count is taken as the last sample's index, so n = count + 1, capped
    // at the buffer: 9999 gives 10000, 20000 gives 15001, and -1 (nothing read) gives 0.
    std::vector<float> volts(15001, 0.0f);
    std::int32_t count = -1;
    daq_.GetResultsVolts(volts, count);
    const std::size_t n = count < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count) + 1, volts.size());
    sequence_.soundOn = chkSound_->isChecked();
    sequence_.BlockComplete(std::span<const float>(volts.data(), n), plat::Now());
    sync();
}

void frmFlipCalibration::SaveFlipData() { sequence_.SaveFlipData(); }

template <class F>
bool frmFlipCalibration::writeFile(F&& write) {
    // Only plat::FileError is caught and reported; it returns false. Any other exception passes on
    // to the caller's Guarded wrapper.
    try {
        write();
        return true;
    } catch (const plat::FileError& e) {
        plat::MsgBox("The file " + e.path().string() + " could not be written: " + e.description(),
                     plat::vbOKOnly + plat::vbCritical);
        return false;
    }
}

void frmFlipCalibration::continueProcedure() {
    calibdata::CalibState& s = state();
    // Chooses the step that follows a finished flip for each procedure; Setup also clears the
    // header's procedure name, and any other procedure keeps its step.
    switch (s.CurrentProcedure) {
    case calibdata::ProcedureCode::Setup:
        s.CurrentProcStep = calibdata::StepCode::SetupNewCalibration;
        if (context().pages.header) context().pages.header->SetProcedureName("");
        break;
    case calibdata::ProcedureCode::FlipCalibration: s.CurrentProcStep = calibdata::StepCode::FlipFinished; break;
    case calibdata::ProcedureCode::TriggerLevel: s.CurrentProcStep = calibdata::StepCode::TriggerPage; break;
    default: break;
    }
}

void frmFlipCalibration::cmdAccept_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // The flip data are saved before the correction is computed, so the daily values stay even
    // when the computation fails.
    SaveFlipData();
    // Without a correction no accelerometer capture may follow: the operator is told and
    // the daily values are kept all the same.
    const bool computed = calibdata::ComputeAccelCorrectionOrReport(accel_);
    float t = 0;
    ReadTemperature(t);
    // Before the calibration's first save its folder may not exist yet: its copy of the
    // center configuration is then not written (the interim file keeps the values).
    std::error_code ec;
    // A failed check counts as no folder, because the error code is read instead of being thrown.
    if (fs::is_directory(s.ProgramFolder / s.InterimBaseName, ec))
        writeFile([&] { RewriteCenterConfig(s, s.ProgramFolder / s.InterimBaseName / "OrvaneCenterConfig.Ini"); });
    writeFile([&] { WritePDDXHeader(s, s.ProgramFolder / s.InterimFileName); });
    if (pg.mainMenu) {
        pg.mainMenu->SetCalAccelerometerColour(calibdata::pages::ColourGreen);
        // Only when both the FWD and Calibration Center options are green are the reference
        // accelerometer and load cell entries enabled.
        if (pg.setup && pg.setup->FWDOptionColour() == calibdata::pages::ColourGreen &&
            pg.setup->CalCenterOptionColour() == calibdata::pages::ColourGreen) {
            pg.mainMenu->SetRefCalDefAccelEnabled(pg.mainMenu->CalAccelerometerColour() ==
                                                  calibdata::pages::ColourGreen);
            pg.mainMenu->SetCalLoadCellEnabled(true);
        }
    }
    continueProcedure();
    // Without a correction the main menu comes forward and the procedure does not resume;
    // AccelConstantsComputed is left as it was.
    if (!computed) {
        if (pg.mainMenu) pg.mainMenu->BringToFront();
        return;
    }
    s.AccelConstantsComputed = true;
    ResumeProcedure(s, pg, s.CurrentProcedure);
}

void frmFlipCalibration::cmdReject_Click() {
    calibdata::CalibState& s = state();
    // The timer stops and the page syncs before the question, so no tick advances the sequence
    // while the box is open.
    sequence_.timerOn = false;
    sync();
    const int answer = plat::MsgBox(
        "Do you really want to Reject the acceleromter calibration?" + plat::kCrLf + plat::kCrLf +
        "If you click yes, you will lose the data from this calibration.",
        plat::vbYesNo + plat::vbExclamation + plat::vbDefaultButton2, "Return to Main Menu");
    // No is the default button; only Yes sets StopRequested and leaves the sequence.
    if (answer != plat::vbYes) return;
    s.StopRequested = true;
    continueProcedure();
    ResumeProcedure(s, context().pages, s.CurrentProcedure);
}

void frmFlipCalibration::cmdRepeat_Click() {
    // While a flip run is underway, Yes saves the new values so that they become the comparison,
    // No starts again without saving, and Cancel keeps the run.
    if (state().CurrentProcStep == calibdata::StepCode::FlipSequenceRun) {
        const int answer = plat::MsgBox(
            "Do you want to use the calibration values just collected for comparison?" + plat::kCrLf + plat::kCrLf +
            "Yes - will use the calibration values just collected." + plat::kCrLf +
            "No - will use the original values stored with the Configuration file.",
            plat::vbYesNoCancel + plat::vbQuestion, "Repeat Acceleromter Calibration");
        if (answer == plat::vbCancel) return;
        if (answer == plat::vbYes) SaveFlipData();
    }
    Start();
}

void frmFlipCalibration::cmdMainMenu_Click() {
    // Stops the test with an empty prompt before the main menu comes forward.
    StopTest("");
    calibdata::pages::Pages& pg = context().pages;
    if (pg.mainMenu) pg.mainMenu->BringToFront();
    if (pg.header) pg.header->SetProcedureName("");
}

void frmFlipCalibration::Form_Activate() { setDefaultButton(cmdStart_); }

// The board's monitor, which every block capture of the sequence shows, goes with the page.
void frmFlipCalibration::Form_Deactivate() {
    if (!state().ReviewMode && daq_.kusb()) daq_.kusb()->Hide();
}

void frmFlipCalibration::Form_Unload() {
    // Setting StopRequested on unload ends any running sequence and drops the block link.
    state().StopRequested = true;
    unlinkFront();
}

void frmFlipCalibration::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter goes to the sequence only at step 2, and falls to the base page when EnterKey declines
    // it. Escape aborts at every other step; at step 2 it reaches the base page.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && sequence_.step == 2) {
        bool used = false;
        shell::Guarded([this, &used] {
            sequence_.soundOn = chkSound_->isChecked();
            used = sequence_.EnterKey();
            sync();
        })();
        if (used) {
            event->accept();
            return;
        }
    } else if (key == Qt::Key_Escape && sequence_.step != 2) {
        shell::Guarded([this] { cmdAbort_Click(); })();
        event->accept();
        return;
    }
    shell::Page::keyPressEvent(event);
}

}  // namespace setup
