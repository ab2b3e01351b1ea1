/*
 * Builds the main menu page and drives it from the shared calibration state. The constructor lays
 * out the header labels, the annual, reference and monthly frames with their procedure buttons, a
 * hidden status frame holding three read-only boxes, and the Quit and converter buttons. Each
 * procedure click chooses CurrentProcedure and CurrentProcStep from the state, writes a procedure
 * name into Clone, and hands over to another page from context().pages when that page is set.
 * Other parts change button colours, enabling and frame visibility through the setters.
 * Form_Activate recomputes the labels and status boxes whenever the page is activated.
 */
#include "shell/qt/frmMainMenu.h"

#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ApplyLook.h"

#include "calibdata/Dispatcher.h"
#include "calibdata/Lifecycle.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/MainMenuLogic.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace shell {

namespace {

// Layout tag for the procedure label and the three left labels; the other controls get kTag.
constexpr const char* kLabelTag = "TWDCX";

}  // namespace

frmMainMenu::frmMainMenu(ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmMainMenu"), kDesignWidth, kDesignHeight, parent) {
    setWindowTitle(QStringLiteral("Primary"));
    plat::setBackColor(this, calibdata::pages::ColourWindowBackground);

    lblPageTitle_ = addControl<QLabel>("lblPageTitle", 3000, 120, 6000, 495, kTag, nullptr, QStringLiteral("FWD Calibration"));
    lblPageTitle_->setFont(designFont("Arial", 15.75, true));
    lblPageTitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblProcedureName_ = addControl<QLabel>("lblProcedureName", 3000, 660, 6000, 375, kLabelTag, nullptr,
                                           QStringLiteral("Main Menu"));
    lblProcedureName_->setFont(designFont("Arial", 12, true));
    lblProcedureName_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblBoardName_ = addControl<QLabel>("lblBoardName", 120, 60, 2835, 270, kLabelTag, nullptr, QStringLiteral("Board Name"));
    lblFWDOwner_ = addControl<QLabel>("lblFWDOwner", 120, 375, 2835, 270, kLabelTag, nullptr, QStringLiteral("FWD Owner"));
    lblFWDName_ = addControl<QLabel>("lblFWDName", 120, 690, 2835, 270, kLabelTag, nullptr, QStringLiteral("FWD Name"));
    for (QLabel* l : {lblBoardName_, lblFWDOwner_, lblFWDName_}) l->setFont(designFont("Arial", 9.75));
    // The label places are recorded as soon as the labels exist, so fitLabels has places to start
    // from even before the first resize.
    keepLabelPlaces();

    fraAnnual_ = addControl<QGroupBox>("fraAnnual", 360, 1320, 5535, 2775, kTag, nullptr,
                                       QStringLiteral("Annual FWD Calibration"));
    fraAnnual_->setFont(designFont("Arial", 12, true));
    // Every button gets the same 12-point font; a null frame places the button on the page itself,
    // as the Velkorner and Quit buttons are placed.
    auto button = [this](const char* name, const char* text, int l, int t, int w, int h, QWidget* in) {
        auto* b = addControl<QPushButton>(name, l, t, w, h, kTag, in, plat::toQString(text));
        b->setFont(designFont("Arial", 12));
        return b;
    };
    cmdEditSetup_ = button("cmdEditSetup", "&Edit Setup Data", 360, 480, 2295, 855, fraAnnual_);
    cmdCalLoadCell_ = button("cmdCalLoadCell", "Calibrate &Load Cell", 2880, 480, 2295, 855, fraAnnual_);
    cmdRefCalDefAccel_ = button("cmdRefCalDefAccel", "Calibrate &Deflection Sensors", 360, 1560, 2295, 855, fraAnnual_);
    // In Qt button text "&&" shows one ampersand, and the "&" before C makes C the mnemonic.
    cmdFWDDoc_ = button("cmdFWDDoc", "Results && &Certification", 2880, 1560, 2295, 855, fraAnnual_);

    fraReference_ = addControl<QGroupBox>("fraReference", 6240, 1320, 3480, 1335, kTag, nullptr,
                                          QStringLiteral("Calibrate Reference Device"));
    fraReference_->setFont(designFont("Arial", 12, true));
    cmdCalAccelerometer_ = button("cmdCalAccelerometer", "&Accelerometer", 360, 480, 2760, 615, fraReference_);

    fraMonthly_ = addControl<QGroupBox>("fraMonthly", 6240, 2760, 3480, 1335, kTag, nullptr,
                                        QStringLiteral("Monthly Relative Calibration"));
    fraMonthly_->setFont(designFont("Arial", 12, true));
    cmdRelativeCal_ = button("cmdRelativeCal", "Perform &Relative Calibration", 360, 480, 2760, 735, fraMonthly_);
    // Relative calibration starts disabled and is enabled only through SetRelativeCalEnabled.
    cmdRelativeCal_->setEnabled(false);

    cmdVelkorner_ = button("cmdVelkorner", "&Velkorner", 9960, 1440, 1815, 615, nullptr);
    cmdVelkorner_->hide();
    cmdQuit_ = button("cmdQuit", "&Quit", 9960, 7440, 1815, 615, nullptr);

    fraStatus_ = addControl<QGroupBox>("fraStatus", 360, 4200, 9360, 4080, kTag, nullptr,
                                       QStringLiteral("FWD Calibration Status"));
    fraStatus_->setFont(designFont("Arial", 12, true));
    const char* statusCaptions[] = {"Certification: ", "Load Cell: ", "Deflection Sensors: "};
    // Each box is as tall as its longest status with the box's margins: one line for the
    // certificate, three for the load cell (trials, criteria, accepted) and six for the
    // sensors (reference trials, criteria and acceptance, relative trials, criteria and
    // acceptance), so that no status line is ever scrolled out of sight. The layout scales
    // the fonts with the smaller of the two ratios, so the design size is the tightest.
    const int rowTop[] = {420, 1020, 2100};
    const int rowHeight[] = {495, 975, 1860};
    // Addresses of the three box fields, so the loop can store each box it creates into its own
    // member.
    QPlainTextEdit** boxes[] = {&txtCertStatus_, &txtLoadCellStatus_, &txtSensorStatus_};
    const char* boxNames[] = {"txtCertStatus", "txtLoadCellStatus", "txtSensorStatus"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = ArrayControlName("lblStatus", i);
        // Each caption sits 60 twips below the top of its box and is right-aligned, so it ends
        // just left of the box at 2520.
        auto* l = addControl<QLabel>(name.c_str(), 120, rowTop[i] + 60, 2295, 300, kTag, fraStatus_,
                                     QString::fromLatin1(statusCaptions[i]));
        l->setFont(designFont("Arial", 11.25, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* box = addControl<QPlainTextEdit>(boxNames[i], 2520, rowTop[i], 5775, rowHeight[i], kTag, fraStatus_);
        box->setFont(designFont("Arial", 11.25));
        box->setReadOnly(true);
        // The boxes are written only by Form_Activate; taking no focus keeps the operator from
        // placing a caret in them.
        box->setFocusPolicy(Qt::NoFocus);
        *boxes[i] = box;
    }
    // The status frame stays hidden until Edit Setup is clicked or SetStatusFrameVisible shows it.
    fraStatus_->hide();

    // Buttons whose colour tells the state start light orange.
    for (QPushButton* b : {cmdEditSetup_, cmdRefCalDefAccel_, cmdFWDDoc_, cmdCalLoadCell_, cmdCalAccelerometer_})
        plat::setBackColor(b, calibdata::pages::ColourLightOrange);
    // Both buttons start disabled; only the setters below enable them.
    cmdRefCalDefAccel_->setEnabled(false);
    cmdCalLoadCell_->setEnabled(false);

    connect(cmdEditSetup_, &QPushButton::clicked, this, Guarded([this] { cmdEditSetup_Click(); }));
    connect(cmdCalLoadCell_, &QPushButton::clicked, this, Guarded([this] { cmdCalLoadCell_Click(); }));
    connect(cmdRefCalDefAccel_, &QPushButton::clicked, this, Guarded([this] { cmdRefCalDefAccel_Click(); }));
    connect(cmdFWDDoc_, &QPushButton::clicked, this, Guarded(this, &frmMainMenu::cmdFWDDoc_Click));
    connect(cmdCalAccelerometer_, &QPushButton::clicked, this, Guarded(this, &frmMainMenu::cmdCalAccelerometer_Click));
    connect(cmdRelativeCal_, &QPushButton::clicked, this, Guarded([this] { cmdRelativeCal_Click(); }));
    connect(cmdVelkorner_, &QPushButton::clicked, this, Guarded(this, &frmMainMenu::cmdVelkorner_Click));
    connect(cmdQuit_, &QPushButton::clicked, this, Guarded(this, &frmMainMenu::cmdQuit_Click));
}

frmMainMenu::~frmMainMenu() = default;

// The name goes into Clone, not into a label here, so it reaches the registered headers; this
// page's own procedure label keeps showing "Main Menu".
void frmMainMenu::setProcedureName(const std::string& name) { context().clone.SetProcedureName(name); }

// ---- Procedure buttons ----

void frmMainMenu::cmdCalAccelerometer_Click() {
    // The name is set before the choice, and this procedure has no early return: the flip page
    // always starts when it exists.
    setProcedureName(kFlipProcedureName);
    calibdata::CalibState& s = state();
    const StepChoice c = FlipCalibrationChoice(s.CurrentProcStep);
    s.CurrentProcedure = c.procedure;
    s.CurrentProcStep = c.step;
    if (auto* flip = context().pages.flipCalibration) flip->Start();
}

void frmMainMenu::cmdCalLoadCell_Click() {
    calibdata::CalibState& s = state();
    // When LoadCellChoice yields nothing, the click changes nothing at all, not even the procedure
    // name.
    const auto c = LoadCellChoice(s.LoadCellCalComplete, s.CurrentProcStep);
    if (!c) return;
    setProcedureName(kLoadCellProcedureName);
    s.CurrentProcedure = c->procedure;
    s.CurrentProcStep = c->step;
    // The trial driver page takes over, if one is set.
    if (auto* driver = context().pages.trialDriver) driver->Orvane();
}

void frmMainMenu::cmdRefCalDefAccel_Click() {
    // Unlike the load cell button, the name is written even when the choice below comes back empty
    // and the state is left as it was.
    setProcedureName(kSensorProcedureName);
    calibdata::CalibState& s = state();
    const auto c = SensorCalibrationChoice(s.SensorRelCalComplete, s.SensorRefCalComplete, s.RefTrials,
                                           s.CurrentProcedure, s.CurrentProcStep);
    if (!c) return;
    s.CurrentProcedure = c->choice.procedure;
    s.CurrentProcStep = c->choice.step;
    // The prerequisites page is reset only when the choice asks for it.
    if (c->resetPrerequisites)
        if (auto* pre = context().pages.prerequisites) pre->ResetPreReq();
    const std::int32_t procedure = s.CurrentProcedure;
    ResumeProcedure(s, context().pages, procedure);
}

void frmMainMenu::cmdEditSetup_Click() {
    calibdata::CalibState& s = state();
    auto* setup = context().pages.setup;
    // While setup is pending, the setup page only comes forward: neither procedure nor step
    // changes and the status frame keeps its visibility.
    if (s.SetupPending) {
        if (setup) setup->BringToFront();
        return;
    }
    // Order kept: the center update frame is prepared, the page comes forward, and then its center
    // options are set.
    if (setup) {
        setup->FrameCalCenterUpdate();
        setup->BringToFront();
        setup->CalCenterOptions();
    }
    s.CurrentProcedure = calibdata::ProcedureCode::Setup;
    s.CurrentProcStep = calibdata::StepCode::SetupFromMenu;
    // From the first edit of setup on, the status frame stays shown unless SetStatusFrameVisible
    // hides it.
    fraStatus_->show();
}

void frmMainMenu::cmdFWDDoc_Click() {
    // No procedure runs on from here; the results page, once in front, names the view it shows.
    setProcedureName("");
    if (auto* results = context().pages.results) results->BringToFront();
}

// The converter beside the program, started on its own; the page does not follow it. When
// it cannot be started the operator is told so, rather than nothing happening.
void frmMainMenu::cmdVelkorner_Click() {
    // The converter is looked for in the program's own executable folder.
    const std::filesystem::path exe =
        calibdata::lifecycle::ExecutableFolder() / calibdata::lifecycle::ConverterExecutableName();
    // startDetached returns false when the process cannot start; the message then shows the path
    // on its own line after CR LF.
    if (!plat::seams().process->startDetached(exe.string(), {}))
        plat::MsgBox("The converter program could not be started:" + plat::kCrLf + exe.string(), plat::vbOKOnly + plat::vbExclamation);
}

void frmMainMenu::cmdQuit_Click() { QuitProgram(state(), context().pages); }

void frmMainMenu::cmdRelativeCal_Click() {
    // A plain relative calibration: sensor replacement off and the relative trial count back to
    // zero before the relative page starts.
    state().ReplaceSensorMode = false;
    state().RelTrials = 0;
    if (auto* relative = context().pages.relative) relative->Start();
}

void frmMainMenu::RefreshStartPageButtons() {
    if (auto* about = context().pages.about) {
        about->BringToFront();
        // The start page's operation frames are hidden for 5000 ms; its single-shot timer shows
        // them again.
        about->HideOperationsForAWhile(5000);
    }
}

void frmMainMenu::StartReplaceSensor() {
    // Same reset as a relative calibration but with sensor replacement on, and the relative page
    // goes to geophone setup instead of Start.
    state().ReplaceSensorMode = true;
    state().RelTrials = 0;
    if (auto* relative = context().pages.relative) relative->SetupGeophone();
}

// ---- Controls other parts set ----

void frmMainMenu::SetEditSetupColour(calibdata::pages::Colour colour) { plat::setBackColor(cmdEditSetup_, colour); }
void frmMainMenu::SetCalLoadCellEnabled(bool enabled) { cmdCalLoadCell_->setEnabled(enabled); }
void frmMainMenu::SetCalLoadCellColour(calibdata::pages::Colour colour) { plat::setBackColor(cmdCalLoadCell_, colour); }
void frmMainMenu::SetRefCalDefAccelEnabled(bool enabled) { cmdRefCalDefAccel_->setEnabled(enabled); }
void frmMainMenu::SetRefCalDefAccelColour(calibdata::pages::Colour colour) {
    plat::setBackColor(cmdRefCalDefAccel_, colour);
}
void frmMainMenu::SetStatusFrameVisible(bool visible) { fraStatus_->setVisible(visible); }
void frmMainMenu::SetAnnualFrameVisible(bool visible) { fraAnnual_->setVisible(visible); }
void frmMainMenu::SetReferenceFrameVisible(bool visible) { fraReference_->setVisible(visible); }
void frmMainMenu::SetMonthlyFrameVisible(bool visible) { fraMonthly_->setVisible(visible); }
// Keeps the frame's x and gives it the annual frame's top, e.g. from 2760 to 1320 twips at design
// size, filling the place of a hidden reference frame.
void frmMainMenu::MoveMonthlyFrameUp() { fraMonthly_->move(fraMonthly_->x(), fraAnnual_->y()); }
void frmMainMenu::SetRelativeCalEnabled(bool enabled) { cmdRelativeCal_->setEnabled(enabled); }
void frmMainMenu::SetCalAccelerometerColour(calibdata::pages::Colour colour) {
    plat::setBackColor(cmdCalAccelerometer_, colour);
}
// Reads back the colour last set on the button, so other parts can test the accelerometer state.
calibdata::pages::Colour frmMainMenu::CalAccelerometerColour() const { return plat::backColor(cmdCalAccelerometer_); }
void frmMainMenu::SetFWDDocColour(calibdata::pages::Colour colour) { plat::setBackColor(cmdFWDDoc_, colour); }

// ---- Load and activation ----

void frmMainMenu::Form_Load() {}

// The board, owner and FWD labels are as wide as their text ("DAQ Board: " and a long board
// name do not fit the design's width), also after the layout has placed them. The layout
// keeps their tops where the design has them but grows their height and font with the page,
// so on a large page each would reach over the next: a shown label stands below the one
// above it.
void frmMainMenu::fitLabels() {
    // Bottom edge of the last shown label; hidden labels neither move down nor push the next one.
    int below = 0;
    QLabel* const labels[] = {lblBoardName_, lblFWDOwner_, lblFWDName_};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        QLabel* l = labels[i];
        const QRect& placed = labelPlaces_[i];
        FitLabelToText(l);
        // E.g. board placed at y 4 and 30 px high gives below 34; the owner placed at 25 moves to
        // max(25, 34) = 34. A hidden label returns to its recorded top.
        const int top = l->isHidden() ? placed.y() : std::max(placed.y(), below);
        l->move(placed.x(), top);
        if (!l->isHidden()) below = top + l->height();
    }
}

void frmMainMenu::keepLabelPlaces() {
    // Recorded after the layout places the labels and before fitLabels moves them; recording later
    // would take the fitted positions as the design ones and the labels would creep down on each
    // resize.
    labelPlaces_ = {lblBoardName_->geometry(), lblFWDOwner_->geometry(), lblFWDName_->geometry()};
}

void frmMainMenu::resizeEvent(QResizeEvent* event) {
    shell::Page::resizeEvent(event);
    // Order needed: the layout first, then the new places, then the fit.
    keepLabelPlaces();
    fitLabels();
}

void frmMainMenu::BringToFront() {
    // When the page was already in front, Form_Activate is run here directly; activating_ keeps a
    // call made while Form_Activate runs from starting it a second time.
    const bool inFront = isFront();
    bringToFront();
    if (inFront && !activating_) Form_Activate();
}

void frmMainMenu::Form_Activate() {
    activating_ = true;
    // The guard clears activating_ on every exit from Form_Activate, the early return and an
    // exception included.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{activating_};
    calibdata::CalibState& s = state();
    const MainMenuLabels looks = MainMenuLabelLooks(context().clone.GetBoardName(), s.ReviewMode, s.FieldRelativeMode,
                                                    s.DeviceOwner, s.DeviceDesignationName);
    applyLook(lblBoardName_, looks.board);
    applyLook(lblFWDOwner_, looks.owner);
    applyLook(lblFWDName_, looks.fwdName);
    fitLabels();
    // In field relative mode only the three labels are refreshed; the status boxes and button
    // colours keep what they had.
    if (s.FieldRelativeMode) return;

    calibdata::pages::Pages& p = context().pages;
    if (p.results) {
        p.results->optSummary_Click();
        p.results->optLoadCell_Click();
        p.results->optAccel_Click();
        p.results->optRef_Click();
    }
    // Without an accelerometer page the button shows light orange, as for an invalid daily
    // calibration.
    const bool accelValid = p.accel && p.accel->IsAccelDailyCalValid();
    SetCalAccelerometerColour(accelValid ? calibdata::pages::ColourGreen : calibdata::pages::ColourLightOrange);
    // Load Cell is clicked a second time, after the accelerometer colour, so it is the last option
    // the results page handled.
    if (p.results) p.results->optLoadCell_Click();

    // The boxes show CR LF as line breaks; their texts are read back with CR LF.
    auto boxText = [](const QPlainTextEdit* box) { return plat::linesFromQString(box->toPlainText()); };
    // The status is worked out from the box's present text, read back with CR LF, together with
    // the trial count and the criteria and completion flags.
    const StatusLook load =
        LoadCellStatus(boxText(txtLoadCellStatus_), s.LoadCellRefTrials, s.LoadCellPassedAllCriteria, s.LoadCellCalComplete);
    auto setBox = [](QPlainTextEdit* box, const StatusLook& look) {
        box->setPlainText(plat::linesToQString(look.text));
        plat::setBackColor(box, look.back);
    };
    setBox(txtLoadCellStatus_, load);
    // The button keeps its colour when the status gives none.
    if (load.button) SetCalLoadCellColour(*load.button);

    if (p.refReview) {
        std::string unused;
        // Called only for what it does to the state; the text it fills is dropped.
        p.refReview->RefCalGood(unused);
    }
    SensorStatusInput in;
    in.refTrials = s.RefTrials;
    in.refCalCriteriaMet = s.RefCalCriteriaMet;
    in.sensorRefCalComplete = s.SensorRefCalComplete;
    in.relTrials = s.RelTrials;
    in.relCalCriteriaMet = s.RelCalCriteriaMet;
    in.sensorRelCalComplete = s.SensorRelCalComplete;
    const StatusLook sensor = SensorStatus(boxText(txtSensorStatus_), in);
    setBox(txtSensorStatus_, sensor);
    // The button and the results page's reference option are recoloured only when the sensor
    // status supplies a colour for each.
    if (sensor.button) SetRefCalDefAccelColour(*sensor.button);
    if (sensor.refOption && p.results) p.results->SetRefOptionColour(*sensor.refOption);

    const StatusLook cert = CertificateStatus(s.CertificationComplete);
    setBox(txtCertStatus_, cert);
    if (cert.button) SetFWDDocColour(*cert.button);
}

}  // namespace shell
