/*
 * Runs the test drops that set the accelerometer trigger level and the number of drops for the
 * calibration setup. LoadStart readies the trigger-level test and NumDropsStart readies each
 * number-of-drops step. Start then captures a drop through DoDrop into record_ and lastReading_,
 * shows its peak, rise time and plot, and either lights the operator's choices or holds them
 * behind a message first. cmdAccept_Click lets testDrops_ turn the current Accept step into an
 * action, and the Late and Early buttons correct AccelSensitivity in the shared calibration state,
 * whose StopRequested flag Start checks after each capture. TimerDrop polls the remote push button
 * every 1 ms and presses the shown message's OK or the page's focused or default button.
 */
#include "drops/qt/frmOrvane_AccelTrigger.h"

#include "acquisition/CaptureStop.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"
#include "drops/PlotGeometry.h"
#include "drops/RemoteButton.h"
#include "drops/SetupValues.h"
#include "drops/TriggerPageTexts.h"
#include "drops/qt/EventLoopWait.h"
#include "drops/qt/MessageFrame.h"
#include "drops/qt/PageCapture.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WaitCursor.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace drops {

namespace {
using shell::kTag;
// Cyan marks the button the operator should press next; yellow is the page and message background.
constexpr std::uint32_t kLightCyan = calibdata::pages::ColourLightCyan;
constexpr std::uint32_t kLightYellow = calibdata::pages::ColourLightYellow;

QString q(std::string_view s) { return plat::toQString(s); }

// Caption and tooltip always change together, so a button never shows the tip of its other role.
void setButtonText(QPushButton* button, const drops::ButtonText& text) {
    button->setText(q(text.caption));
    button->setToolTip(q(text.tip));
}
}  // namespace

// The block wait starts as the event loop's; setBlockWait can replace it before a drop.
frmOrvane_AccelTrigger::frmOrvane_AccelTrigger(shell::ShellContext& ctx, acq::frmDAQ& daq, drops::DropRecord& record,
                                               QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmOrvane_AccelTrigger"), 12000, 8400, parent),
      daq_(daq),
      record_(record),
      wait_(drops::WaitOnEventLoop) {
    addHeader("Determine Calibration Setup Values");

    // The trigger part: current, new, upper and lower trigger in g.
    const char* captions[4] = {"Current Trigger", "New Trigger", "UpperTrigger", "Lower Trigger"};
    QLabel** values[4] = {&lblCurrentTrigger_, &lblNewTrigger_, &lblUpperTrigger_, &lblLowerTrigger_};
    const char* names[4] = {"lblCurrentTrigger", "lblNewTrigger", "lblUpperTrigger", "lblLowerTrigger"};
    // Row i sits at y = 1140 + 400·i (row 2 at 1940). Label2_ holds captions in slots 0–3 and the
    // "g" unit labels in slots 4–7.
    for (int i = 0; i < 4; ++i) {
        const int y = 1140 + 400 * i;
        Label2_[i] = addControl<QLabel>(shell::ArrayControlName("Label2", i).c_str(), 240, y, 2000, 300, kTag, nullptr,
                                        QString::fromLatin1(captions[i]));
        *values[i] = addControl<QLabel>(names[i], 2300, y, 1100, 300, kTag);
        (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label2_[4 + i] = addControl<QLabel>(shell::ArrayControlName("Label2", 4 + i).c_str(), 3460, y, 400, 300, kTag,
                                            nullptr, QStringLiteral("g"));
    }
    // Clicks on these two labels reach eventFilter, which runs lblCurrentTrigger_Click or
    // lblNewTrigger_Click.
    for (QLabel* l : {lblCurrentTrigger_, lblNewTrigger_}) l->installEventFilter(this);

    lblPeak_ = addControl<QLabel>("lblPeak", 4200, 1140, 2200, 300, kTag, nullptr, QStringLiteral("Peak Deflection"));
    lblPeakValue_ = addControl<QLabel>("lblPeakValue", 6460, 1140, 1100, 300, kTag);
    lblPeakUnits_ = addControl<QLabel>("lblPeakUnits", 7620, 1140, 1100, 300, kTag, nullptr, QStringLiteral("microns"));
    lblRiseTimea_ = addControl<QLabel>("lblRiseTimea", 4200, 1540, 2200, 300, kTag, nullptr, QStringLiteral("Rise Time"));
    lblRiseTime_ = addControl<QLabel>("lblRiseTime", 6460, 1540, 1100, 300, kTag);
    lblMsec_ = addControl<QLabel>("lblMsec", 7620, 1540, 1100, 300, kTag, nullptr, QStringLiteral("msec"));
    for (QLabel* l : {lblPeakValue_, lblRiseTime_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdStart_ = addControl<QPushButton>("cmdStart", 9360, 1140, 2400, 480, kTag, nullptr, QStringLiteral("&Start"));
    cmdAccept_ = addControl<QPushButton>("cmdAccept", 9360, 1740, 2400, 480, kTag, nullptr, QStringLiteral("&Calc. Trigger"));
    cmdNoTrigger_ = addControl<QPushButton>("cmdNoTrigger", 9360, 2340, 2400, 480, kTag, nullptr, QStringLiteral("&Late"));
    cmdTooEarly_ = addControl<QPushButton>("cmdTooEarly", 9360, 2940, 2400, 480, kTag, nullptr,
                                           QStringLiteral("&Early Trigger"));
    cmdNoTrigger_->setToolTip(q(drops::kTooLateTip));
    cmdTooEarly_->setToolTip(q(drops::kTooEarlyTip));
    // Accept, Late and Early stay hidden until a drop has been captured; Start and lightChoices
    // show them.
    for (QPushButton* b : {cmdAccept_, cmdNoTrigger_, cmdTooEarly_}) b->setVisible(false);
    cmdCancel_ = addControl<QPushButton>("cmdCancel", 9360, 7320, 1140, 480, kTag, nullptr, QStringLiteral("&Cancel"));
    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 10620, 7320, 1140, 480, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));
    setDefaultButton(cmdStart_);

    // The response plot.
    drops::BuildResponsePlot(*this, drops::plot::Page::Trigger, 3200, plot_, [this] { PlotResponse(); });
    // The series buttons and the zoom box call back into this page; the third handler is left
    // empty.
    const drops::GraphedData graphed =
        drops::BuildGraphedDataFrame(*this, drops::plot::Page::Trigger, 3600,
                                     {[this](std::int32_t series) { optSeries_Click(series); },
                                      [this] { chkZoom_Click(); }, nullptr});
    Frame1_ = graphed.Frame1;
    optAcceleration_ = graphed.optAcceleration;
    optVelocity_ = graphed.optVelocity;
    optDeflection_ = graphed.optDeflection;
    chkZoom_ = graphed.chkZoom;
    lblZoomed_ = graphed.lblZoomed;
    // The series frame and zoom box appear only once a drop is on the plot.
    Frame1_->setVisible(false);
    chkZoom_->setVisible(false);

    // The message frame over the plot.
    fraMessage_ = addControl<QGroupBox>("fraMessage", 1800, 3560, 6600, 3000, kTag);
    plat::setBackColor(fraMessage_, kLightYellow);
    txtError_ = addControl<QPlainTextEdit>("txtError", 150, 330, 6300, 1950, kTag, fraMessage_);
    txtError_->setReadOnly(true);
    cmdErrOK_ = addControl<QPushButton>("cmdErrOK", 2700, 2400, 1200, 450, kTag, fraMessage_, QStringLiteral("OK"));
    fraMessage_->setVisible(false);

    // Each button handler runs inside shell::Guarded, just as the timer handler and the label
    // clicks do.
    auto on = [this](QPushButton* b, void (frmOrvane_AccelTrigger::*handler)()) {
        connect(b, &QPushButton::clicked, this, shell::Guarded([this, handler] { (this->*handler)(); }));
    };
    on(cmdStart_, &frmOrvane_AccelTrigger::cmdStart_Click);
    on(cmdAccept_, &frmOrvane_AccelTrigger::cmdAccept_Click);
    on(cmdNoTrigger_, &frmOrvane_AccelTrigger::cmdNoTrigger_Click);
    on(cmdTooEarly_, &frmOrvane_AccelTrigger::cmdTooEarly_Click);
    on(cmdCancel_, &frmOrvane_AccelTrigger::cmdCancel_Click);
    on(cmdMainMenu_, &frmOrvane_AccelTrigger::cmdMainMenu_Click);
    on(cmdErrOK_, &frmOrvane_AccelTrigger::cmdErrOK_Click);

    // The 1 ms timer is only set up here; SetTimerDropEnabled starts and stops it.
    TimerDrop_ = plat::CreateTimer("TimerDrop");
    TimerDrop_->setInterval(1);
    TimerDrop_->setHandler(shell::Guarded([this] { TimerDrop_Timer(); }));
}

frmOrvane_AccelTrigger::~frmOrvane_AccelTrigger() = default;

// Tick labels are built before the first clear, and the current trigger shows before any drop.
void frmOrvane_AccelTrigger::Form_Load() {
    plot_.MakeTickLabels();
    lblCurrentTrigger_->setText(q(drops::TriggerCaption(state().AccelSensitivity)));
    showPeakUnits();
    plot_.Clear();
}

// The unit system may have changed since the page was last in front (a setup, a restored
// calibration).
void frmOrvane_AccelTrigger::Form_Activate() { showPeakUnits(); }

// Setting StopRequested ends a capture in progress when the page unloads.
void frmOrvane_AccelTrigger::Form_Unload() { state().StopRequested = true; }

// Only a loaded page showing a captured drop is replotted; an empty plot stays cleared.
void frmOrvane_AccelTrigger::resizeEvent(QResizeEvent* event) {
    shell::Page::resizeEvent(event);
    if (isLoaded() && plot_.DropShown) PlotResponse();
}

bool frmOrvane_AccelTrigger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The press still passes to the base filter afterwards, so the label gets the event too.
        if (watched == lblCurrentTrigger_) shell::Guarded([this] { lblCurrentTrigger_Click(); })();
        if (watched == lblNewTrigger_) shell::Guarded([this] { lblNewTrigger_Click(); })();
    }
    return PageOf::eventFilter(watched, event);
}

void frmOrvane_AccelTrigger::PlotResponse() {
    plot_.PlotResponse(record_, state().CurrentProcedure, state().EnglishUnits);
}

void frmOrvane_AccelTrigger::SetTimerDropEnabled(bool enabled) { TimerDrop_->setEnabled(enabled); }

// cmdAccept_Click passes the remembered step to testDrops_.AcceptPressed, so the caption and the
// action stay matched.
void frmOrvane_AccelTrigger::setAccept(drops::AcceptStep step) {
    acceptStep_ = step;
    cmdAccept_->setText(q(drops::AcceptCaption(step)));
}

// StartingTrigger is kept so that cmdCancel_Click can hand it back to CancelSetupValues.
void frmOrvane_AccelTrigger::SetUpTriggerLevel(double startingTrigger) {
    StartingTrigger = startingTrigger;
    plat::setBackColor(this, kLightYellow);
    cmdStart_->setText(q(drops::kStartCaption));
    cmdStart_->setVisible(true);
    cmdAccept_->setVisible(false);
    lblCurrentTrigger_->setText(q(drops::TriggerCaption(state().AccelSensitivity)));
    // A tip is set only where a child widget carries that name; names with no widget are passed
    // over.
    for (const auto& [control, tip] : drops::kTriggerLevelTips)
        if (auto* w = findChild<QWidget*>(q(control))) w->setToolTip(q(tip));
}

void frmOrvane_AccelTrigger::SetUpNumberDrops() {
    plat::setBackColor(this, kLightYellow);
    cmdStart_->setVisible(true);
    cmdStart_->setText(q(drops::kStartCaption));
    cmdAccept_->setVisible(false);
    cmdAccept_->setToolTip(q(drops::kAcceptDropTip));
}

// GetErrorMessage fills ErrMsgTitle and ErrMsgText in the state. The help context is number +
// 10000, so message 5 gets 10005.
void frmOrvane_AccelTrigger::showMessage(std::int16_t number) {
    calibdata::CalibState& s = state();
    GetErrorMessage(s, number);
    showFrame({s.ErrMsgTitle, s.ErrMsgText, number + 10000});
}

void frmOrvane_AccelTrigger::showFrame(const drops::FrameMessage& message) {
    drops::ShowFrameMessage(*fraMessage_, *txtError_, message);
    // Both the OK button and the text carry the help context, so help opens on the message
    // whichever has focus.
    for (QWidget* w : {static_cast<QWidget*>(cmdErrOK_), static_cast<QWidget*>(txtError_)})
        w->setProperty("helpContext", message.helpContext);
    fraMessage_->setVisible(true);
    fraMessage_->raise();
    cmdErrOK_->setFocus();
}

// Trigger-level mode shows all four trigger rows, starts at load level 1 and shows message 5
// before the first drop.
void frmOrvane_AccelTrigger::LoadStart() {
    calibdata::CalibState& s = state();
    for (QLabel* l : {lblRiseTime_, lblPeakValue_, lblNewTrigger_, lblUpperTrigger_, lblLowerTrigger_}) l->clear();
    showPeakUnits();
    plot_.Clear();
    plot_.DropShown = false;
    cmdTooEarly_->setVisible(false);
    cmdNoTrigger_->setVisible(false);
    for (QLabel* l : {lblNewTrigger_, lblUpperTrigger_, lblLowerTrigger_, lblCurrentTrigger_}) l->setVisible(true);
    for (QLabel* l : Label2_) l->setVisible(true);
    s.CurrentLoadLevel = 1;
    testDrops_.BeginTriggerLevel();
    // The button is read only with a board.
    SetTimerDropEnabled(!s.ReviewMode);
    setDefaultButton(cmdStart_);
    showMessage(5);
    plat::setBackColor(cmdStart_, kLightCyan);
    bringToFront();
}

// Number-of-drops mode hides the trigger rows. BeginStep decides whether this step readies another
// drop or computes the count.
void frmOrvane_AccelTrigger::NumDropsStart(std::int16_t& dropStep) {
    calibdata::CalibState& s = state();
    for (QLabel* l : {lblRiseTime_, lblPeakValue_}) l->clear();
    showPeakUnits();
    for (QWidget* w : {static_cast<QWidget*>(lblNewTrigger_), static_cast<QWidget*>(lblUpperTrigger_),
                       static_cast<QWidget*>(lblLowerTrigger_), static_cast<QWidget*>(lblCurrentTrigger_),
                       static_cast<QWidget*>(cmdTooEarly_), static_cast<QWidget*>(cmdNoTrigger_)})
        w->setVisible(false);
    for (QLabel* l : Label2_) l->setVisible(false);
    const drops::DropStepStart start = testDrops_.BeginStep(dropStep, s.NumberLoadLevels);
    setDefaultButton(cmdStart_);
    SetTimerDropEnabled(!s.ReviewMode);
    cmdStart_->setVisible(true);
    if (cmdStart_->isEnabled()) cmdStart_->setFocus();
    plot_.Clear();
    plot_.DropShown = false;
    // When no drops remain to make, the count is worked out at once and no drop is readied.
    if (start.compute) {
        DetermineNumberOfDrops();
        return;
    }
    s.CurrentLoadLevel = start.loadLevel;
    setAccept(start.accept);
    showMessage(start.message);
    // Only the first step lights Start in cyan.
    if (dropStep == 1) plat::setBackColor(cmdStart_, kLightCyan);
    bringToFront();
}

// Start comes back and the help contexts return to 0 as the message closes.
void frmOrvane_AccelTrigger::cmdErrOK_Click() {
    cmdStart_->setVisible(true);
    cmdStart_->setFocus();
    fraMessage_->setVisible(false);
    fraMessage_->setProperty("helpContext", 0);
    cmdErrOK_->setProperty("helpContext", 0);
    // The doubtful test drop has been seen: it is taken now.
    if (testDrops_.awaitingOK()) lightChoices();
}

void frmOrvane_AccelTrigger::cmdStart_Click() {
    // The remote button is not read during a capture; lightChoices or holdChoices turns it back
    // on.
    SetTimerDropEnabled(false);
    Start();
}

void frmOrvane_AccelTrigger::showPeakUnits() {
    lblPeakUnits_->setText(q(drops::PeakUnits(state().EnglishUnits)));
}

void frmOrvane_AccelTrigger::Start() {
    calibdata::CalibState& s = state();
    bringToFront();
    // During the capture only Late is offered, with its no-trigger caption, so the operator can
    // stop a drop that never triggers.
    for (QWidget* w : {static_cast<QWidget*>(cmdStart_), static_cast<QWidget*>(cmdAccept_),
                       static_cast<QWidget*>(cmdTooEarly_)})
        w->setVisible(false);
    cmdNoTrigger_->setVisible(true);
    setButtonText(cmdNoTrigger_, drops::kNoTrigger);
    chkZoom_->setVisible(false);
    Frame1_->setVisible(false);
    plot_.Clear();
    lblPeakValue_->clear();
    lblRiseTime_->clear();
    // Start is relabelled for repeating the drop once this one is shown.
    setButtonText(cmdStart_, drops::kReStart);
    cmdTooEarly_->setToolTip(q(drops::kTooEarlyTip));
    plot_.DropShown = false;

    DoDrop();
    // A stopped or failed capture leaves the previous choices hidden and the labels empty.
    if (s.StopRequested) return;

    // What the drop is worth: a failed analysis (message 270) is no measurement, its labels
    // stay empty and neither Calculate nor the number of drops takes it; a drop whose two
    // readings differ is taken only once the operator has seen both.
    const drops::DropDoubt doubt = testDrops_.Read(s.CurrentProcedure, record_, lastReading_);
    lblCurrentTrigger_->setText(q(drops::TriggerCaption(s.AccelSensitivity)));
    showPeakUnits();
    const drops::TestDropCaptions results = drops::TestDropResults(record_, s.EnglishUnits);
    lblPeakValue_->setText(q(results.peakValue));
    lblRiseTime_->setText(q(results.riseTime));
    plot_.window = drops::plot::AfterDrop(record_.FulcrumIndex);
    PlotResponse();
    {
        const QSignalBlocker block(chkZoom_);
        chkZoom_->setChecked(false);
    }
    lblZoomed_->setText(q(drops::plot::ZoomCaption(true)));
    chkZoom_->setVisible(true);
    chkZoom_Click();
    optSeries_Click(2);
    optDeflection_->setChecked(true);
    plot_.DropShown = true;
    cmdCancel_->setVisible(true);
    // A drop whose two readings differ first shows its message; the choices follow when OK is
    // pressed.
    if (doubt == drops::DropDoubt::BothReadings)
        holdChoices();
    else
        lightChoices();
}

// Take marks the drop as taken. The procedure decides whether Late and Early are offered and which
// Accept step comes first.
void frmOrvane_AccelTrigger::lightChoices() {
    calibdata::CalibState& s = state();
    testDrops_.Take();
    Frame1_->setVisible(true);
    cmdStart_->setVisible(true);
    cmdCancel_->setVisible(true);
    cmdAccept_->setVisible(true);
    const drops::TestDropChoices choices = drops::ChoicesAfterTestDrop(s.CurrentProcedure);
    cmdTooEarly_->setVisible(choices.corrections);
    cmdNoTrigger_->setVisible(choices.corrections);
    setAccept(choices.accept);
    if (choices.noTrigger) setButtonText(cmdNoTrigger_, *choices.noTrigger);
    setDefaultButton(cmdAccept_);
    plat::setBackColor(cmdAccept_, kLightCyan);
    cmdAccept_->setFocus();
    // A remote press recorded so far is forgotten before polling starts again, and polling stays
    // off in review mode.
    acq::ForgetRemotePress(s);
    if (!s.ReviewMode) SetTimerDropEnabled(true);
}

// Every choice is hidden and OK becomes the default, so a remote press also reaches the message
// first.
void frmOrvane_AccelTrigger::holdChoices() {
    calibdata::CalibState& s = state();
    for (QPushButton* b : {cmdStart_, cmdAccept_, cmdTooEarly_, cmdNoTrigger_}) b->setVisible(false);
    showFrame(drops::DoubtfulDropMessage(lastReading_, s.EnglishUnits, drops::DoubtAdvice::RepeatDrop));
    setDefaultButton(cmdErrOK_);
    acq::ForgetRemotePress(s);
    if (!s.ReviewMode) SetTimerDropEnabled(true);
}

void frmOrvane_AccelTrigger::DoDrop() {
    calibdata::CalibState& s = state();
    // The error number and the reading are reset, so nothing from the previous drop carries into
    // this one.
    s.ErrMsgNumber = 0;
    lastReading_ = {};
    const drops::CaptureOutcome outcome = drops::CaptureAccelDrop(s, record_, daq_, drops::PageCaptureHooks(*this, wait_),
                                                                  drops::TestDropCaptureOptions(), &lastReading_);
    if (outcome == drops::CaptureOutcome::Stopped) return;
    // On Failed, StopRequested makes Start return before reading the drop, and Start is shown
    // again to repeat it. On Stopped the page is left as it is.
    if (outcome == drops::CaptureOutcome::Failed) {
        // The acquisition has told what failed; the drop is made again with Start.
        s.StopRequested = true;
        cmdStart_->setVisible(true);
        return;
    }
    drops::TellTestDropRange(s);
    // Accept shows once the drop is taken, with the rest of the test drop's choices (Start).
}

void frmOrvane_AccelTrigger::chkZoom_Click() {
    const bool zoomed = chkZoom_->isChecked();
    // A zoomed window is derived from the current one and the record; unzoomed spans all
    // SampleCount samples.
    plot_.window = zoomed ? drops::plot::Zoomed(drops::plot::Page::Trigger, record_, plot_.window)
                          : drops::plot::Unzoomed(state().SampleCount);
    lblZoomed_->setText(q(drops::plot::ZoomCaption(zoomed)));
    PlotResponse();
}

void frmOrvane_AccelTrigger::optSeries_Click(std::int32_t series) {
    plot_.PlotSeries = series;
    PlotResponse();
}

void frmOrvane_AccelTrigger::cmdAccept_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // The timer stops first, so a remote press cannot start a second action while this one runs.
    SetTimerDropEnabled(false);
    switch (testDrops_.AcceptPressed(s.CurrentProcedure, acceptStep_)) {
    // A failed drop is refused with a message and the page keeps waiting, with the remote button
    // polled again outside review mode.
    case drops::AcceptAction::RefuseFailedDrop:
        drops::TellFailedTestDrop(s);
        if (!s.ReviewMode) SetTimerDropEnabled(true);
        return;
    case drops::AcceptAction::NextStep: {
        // NextStep returns the step number that NumDropsStart receives.
        std::int16_t step = testDrops_.NextStep();
        cmdStart_->setText(q(drops::kStartCaption));
        cmdAccept_->setVisible(false);
        NumDropsStart(step);
        return;
    }
    case drops::AcceptAction::Calculate:
        {
            const plat::WaitCursor wait;
            Determine_Trigger();
        }
        setAccept(drops::AcceptStep::Accept);
        cmdNoTrigger_->setVisible(false);
        cmdTooEarly_->setVisible(false);
        plat::setBackColor(cmdStart_, calibdata::pages::ColourButtonFace);
        return;
    case drops::AcceptAction::StoreTrigger:
        // After storing, the step returns to Calculate for the next trigger determination, and
        // AverageTrigger goes to the setup page.
        setAccept(drops::AcceptStep::Calculate);
        cmdAccept_->setVisible(false);
        drops::AcceptTrigger(s, pg.setup, AverageTrigger);
        return;
    }
}

// The band is kept in members. StoreTrigger and lblNewTrigger_Click use AverageTrigger after the
// labels are filled.
void frmOrvane_AccelTrigger::Determine_Trigger() {
    calibdata::CalibState& s = state();
    const drops::TriggerBand band = drops::Determine_Trigger(record_, s.SampleCount);
    LowerTrigger = band.LowerTrigger;
    UpperTrigger = band.UpperTrigger;
    AverageTrigger = band.AverageTrigger;
    cmdStart_->setVisible(true);
    lblNewTrigger_->setText(q(band.NewTriggerCaption()));
    lblUpperTrigger_->setText(q(band.UpperTriggerCaption()));
    lblLowerTrigger_->setText(q(band.LowerTriggerCaption()));
}

void frmOrvane_AccelTrigger::lblCurrentTrigger_Click() {
    SetTimerDropEnabled(false);
    // The label's shown text goes along with the state and the setup page.
    drops::TakeCurrentTrigger(state(), context().pages.setup, plat::fromQString(lblCurrentTrigger_->text()));
}

void frmOrvane_AccelTrigger::lblNewTrigger_Click() {
    SetTimerDropEnabled(false);
    drops::TakeNewTrigger(state(), context().pages.setup, AverageTrigger, plat::fromQString(lblNewTrigger_->text()));
}

// Late also works during a capture: it corrects the sensitivity, sets StopRequested and stops the
// acquisition and the button polling.
void frmOrvane_AccelTrigger::cmdNoTrigger_Click() {
    calibdata::CalibState& s = state();
    cmdStart_->setVisible(true);
    s.AccelSensitivity = drops::LateTrigger(s.AccelSensitivity);
    s.StopRequested = true;
    lblCurrentTrigger_->setText(q(drops::CorrectedTriggerCaption(s.AccelSensitivity)));
    cmdAccept_->setVisible(false);
    acq::StopCapture(s, daq_, *TimerDrop_);
    plat::setBackColor(this, kLightYellow);
}

// Early only corrects the sensitivity and stops polling; no capture is running once it is shown.
void frmOrvane_AccelTrigger::cmdTooEarly_Click() {
    calibdata::CalibState& s = state();
    s.AccelSensitivity = drops::EarlyTrigger(s.AccelSensitivity);
    lblCurrentTrigger_->setText(q(drops::CorrectedTriggerCaption(s.AccelSensitivity)));
    cmdAccept_->setVisible(false);
    SetTimerDropEnabled(false);
}

// Leaving the page stops the acquisition and the remote button's polling; a test drop still
// waiting for its block ends.
void frmOrvane_AccelTrigger::cmdCancel_Click() {
    calibdata::CalibState& s = state();
    acq::StopCapture(s, daq_, *TimerDrop_);
    s.StopRequested = true;
    // The trigger kept by SetUpTriggerLevel is handed back as the setup values are cancelled.
    drops::CancelSetupValues(s, StartingTrigger);
    if (auto* setup = context().pages.setup) setup->BringToFront();
}

void frmOrvane_AccelTrigger::cmdMainMenu_Click() {
    calibdata::CalibState& s = state();
    acq::StopCapture(s, daq_, *TimerDrop_);
    s.StopRequested = true;
    calibdata::pages::Pages& pg = context().pages;
    // Each page is used only if it exists; the procedure name is cleared on the header.
    if (pg.mainMenu) pg.mainMenu->BringToFront();
    if (pg.header) pg.header->SetProcedureName("");
}

void frmOrvane_AccelTrigger::DetermineNumberOfDrops() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // Again leaves the page waiting, StartOver resumes the current procedure, and Approved stops
    // polling before the count goes to setup.
    switch (drops::AskNumberOfDrops(s, testDrops_)) {
    case drops::NumberOfDropsAnswer::Again:
        return;
    case drops::NumberOfDropsAnswer::StartOver:
        ResumeProcedure(s, pg, s.CurrentProcedure);
        return;
    case drops::NumberOfDropsAnswer::Approved:
        SetTimerDropEnabled(false);
        drops::ApproveNumberOfDrops(s, pg.setup);
        return;
    }
}

void frmOrvane_AccelTrigger::TimerDrop_Timer() {
    calibdata::CalibState& s = state();
    // Review mode returns before the button is read. Otherwise nothing happens until Released
    // reports a release.
    if (s.ReviewMode || !remoteButton_.Released(daq_, s)) return;
    // A shown message takes the press as OK, which can also light the choices of a held drop.
    if (!fraMessage_->isHidden()) {
        cmdErrOK_Click();
        return;
    }
    // The page's focused button, else its default button, is pressed directly.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // The focused widget counts only if it is a push button on this page. A hidden or disabled
    // target is never clicked.
    QPushButton* target = focused && isAncestorOf(focused) ? focused : defaultButton();
    if (target && target->isVisible() && target->isEnabled()) target->click();
}

}  // namespace drops
