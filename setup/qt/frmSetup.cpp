/*
 * Builds the setup and configuration page. Its four sections (calibration center, FWD, sequence,
 * data acquisition) share one frame position. bringFrame shows one of them and, while this page is
 * in front, names it in the header's subtitle. Form_Load fills the channel, load level and drop
 * lists and selects the defaults through their handlers, so the state and the controls agree.
 * cmdNext_Click then moves the wizard through sequence approval to the main menu or the chosen
 * calibration. AllowCalibration enables the calibration entries on other pages from the resulting
 * state. An event filter supplies focus-out checks, key handling and the help frame's dragging,
 * and most public methods are setters that other pages call.
 */
#include "setup/qt/frmSetup.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/InterimCal.h"
#include "calibdata/ProcedureNames.h"
#include "calibdata/SequenceChoices.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "setup/qt/FWDInfoFrame.h"
#include "setup/qt/SetupPageText.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <memory>

namespace setup {

namespace fs = std::filesystem;
using calibdata::pages::Colour;

using shell::kTag;
using namespace setuppage;

// The section buttons share a QButtonGroup, so only one is checked at a time. The builders run
// before connectHandlers because it connects controls they create.
frmSetup::frmSetup(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmSetup"), 12000, 8400, parent) {
    addHeader("Setup and Configuration");

    optCalCenter_ = addControl<QRadioButton>("optCalCenter", 240, 1080, 3150, 375, kTag, nullptr,
                                             QStringLiteral("&Calibration Center Information"));
    optFWD_ = addControl<QRadioButton>("optFWD", 3480, 1080, 2100, 375, kTag, nullptr, QStringLiteral("&FWD Information"));
    optGeneral_ = addControl<QRadioButton>("optGeneral", 5670, 1080, 3450, 375, kTag, nullptr,
                                           QStringLiteral("&Calibration Triggers && Sequence"));
    optDataAcq_ = addControl<QRadioButton>("optDataAcq", 9210, 1080, 2100, 375, kTag, nullptr,
                                           QStringLiteral("&Data Acquisition"));
    // The pages still to do: the center and the FWD orange, the sequence and acquisition yellow.
    plat::setBackColor(optCalCenter_, calibdata::pages::ColourOrange);
    plat::setBackColor(optFWD_, calibdata::pages::ColourOrange);
    plat::setBackColor(optGeneral_, calibdata::pages::ColourYellow);
    plat::setBackColor(optDataAcq_, calibdata::pages::ColourYellow);
    // The data acquisition section's button stays hidden.
    optDataAcq_->setVisible(false);
    auto* sections = new QButtonGroup(this);
    for (QRadioButton* b : {optCalCenter_, optFWD_, optGeneral_, optDataAcq_}) sections->addButton(b);

    fraCalCenter_ = addControl<QGroupBox>("fraCalCenter", 240, 1560, 11520, 6120, kTag, nullptr,
                                          QStringLiteral("Calibration Center"));
    fraFWD_ = addControl<QGroupBox>("fraFWD", 240, 1560, 11520, 6120, kTag, nullptr, QStringLiteral("FWD Information"));
    fraGeneral_ = addControl<QGroupBox>("fraGeneral", 240, 1560, 11520, 6120, kTag, nullptr,
                                        QStringLiteral("Set Up Calibration Sequence"));
    fraDataAcq_ = addControl<QGroupBox>("fraDataAcq", 240, 1560, 11520, 6120, kTag, nullptr,
                                        QStringLiteral("Data Acquisition"));
    // Next stays hidden until the wizard or sequence approval shows it.
    cmdNext_ = addControl<QPushButton>("cmdNext", 10320, 7800, 1440, 480, kTag, nullptr, QStringLiteral("&Next"));
    cmdNext_->setVisible(false);

    buildCenterPage();
    buildSequencePage();
    buildFWDPage();
    buildDataAcqPage();
    // The center section is in front first.
    bringFrame(fraCalCenter_);
    connectHandlers();
}

// ---- Building the pages ----------------------------------------------------------------

void frmSetup::connectHandlers() {
    using shell::Guarded;
    connect(cmdNext_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdNext_Click));
    connect(optCalCenter_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optCalCenter_Click));
    connect(optFWD_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optFWD_Click));
    connect(optGeneral_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optGeneral_Click));
    // The data acquisition section has no handler of its own; its button only brings the frame
    // forward.
    connect(optDataAcq_, &QRadioButton::clicked, this, Guarded([this] { bringFrame(fraDataAcq_); }));

    connect(cmdApproveOrvaneCenter_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdApproveOrvaneCenter_Click));
    connect(cmdReadCalCenter_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdReadCalCenter_Click));
    connect(cmdSelectCenter_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdSelectCenter_Click));
    connect(cmdCloseCalCenters_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdCloseCalCenters_Click));
    // The clicked row and column are dropped.
    connect(grdCalCenters_, &QTableWidget::cellClicked, this, Guarded([this](int, int) { grdCalCenters_Click(); }));
    connect(cmdShowLC_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdShowLC_Click));
    connect(cmdCloseLC_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdCloseLC_Click));
    connect(cmdShowAccel_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdShowAccel_Click));
    connect(cmdCloseAcc_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdCloseAcc_Click));
    // Only button 1 of each of these sets is connected, and it passes 1 as its index.
    connect(cmdAccelCalButton_1_, &QPushButton::clicked, this, Guarded([this] { cmdAccelCalButton_Click(1); }));
    connect(cmdLoadCellOnly_1_, &QPushButton::clicked, this, Guarded([this] { cmdLoadCellOnly_Click(1); }));
    connect(txtCalCenter_, &QLineEdit::textChanged, this, Guarded([this](const QString&) { txtCalCenter_Change(); }));
    connect(txtCenterOperator_, &QLineEdit::textChanged, this,
            Guarded([this](const QString&) { txtCenterOperator_Change(); }));
    // The index comes from the button's place in optAutoPrint_: 0 for the first, 1 for the other.
    for (QRadioButton* b : optAutoPrint_) {
        const int index = b == optAutoPrint_[0] ? 0 : 1;
        connect(b, &QRadioButton::clicked, this, Guarded([this, index] { optAutoPrint_Click(index); }));
    }

    connect(cmdTriggerLevel_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdTriggerLevel_Click));
    connect(cmdNumberDrops_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdNumberDrops_Click));
    connect(cmdApproveCalSeq_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdApproveCalSeq_Click));
    connect(cmdBrowse_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdBrowse_Click));
    // activated fires only on a user choice, not on setCurrentIndex. The handler therefore runs
    // once, and selectListIndex calls it itself for programmatic selections.
    connect(cboNumHeights_, &QComboBox::activated, this, Guarded([this](int) { cboNumHeights_Click(); }));
    connect(cboNumDrops_, &QComboBox::activated, this, Guarded([this](int) { cboNumDrops_Click(); }));
    connect(cboAccelChannel_, &QComboBox::activated, this, Guarded([this](int) { cboAccelChannel_Click(); }));
    connect(cboTempChannel_, &QComboBox::activated, this, Guarded([this](int) { cboTempChannel_Click(); }));
    connect(optEnglish_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optEnglish_Click));
    connect(optMetric_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optMetric_Click));

    // Checks when a box is left, Enter and Tab in the operator box, the click on the date.
    for (QWidget* w : {static_cast<QWidget*>(AccelTrigger_), static_cast<QWidget*>(loadCellTrigger_),
                       static_cast<QWidget*>(txtComment_), static_cast<QWidget*>(txtCenterOperator_),
                       static_cast<QWidget*>(txtRefLoadCellCalDate_)})
        w->installEventFilter(this);
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
    // Runs a call at once inside the page's exception barrier.
    auto guarded = [](auto&& f) { shell::Guarded(std::forward<decltype(f)>(f))(); };
    const QEvent::Type type = event->type();
    // Validators set cancel to refuse the value the box is left with.
    if (type == QEvent::FocusOut) {
        bool cancel = false;
        if (watched == AccelTrigger_) guarded([&] { AccelTrigger_Validate(cancel); });
        else if (watched == loadCellTrigger_) guarded([&] { loadCellTrigger_Validate(cancel); });
        else if (watched == txtComment_) guarded([&] { txtComment_LostFocus(); });
        else if (watched == txtCenterOperator_) guarded([&] { txtCenterOperator_Validate(cancel); });
        if (cancel) {
            // A refused value keeps the focus in its box.
            if (auto* w = qobject_cast<QWidget*>(watched)) w->setFocus();
        }
    } else if (type == QEvent::KeyPress && watched == txtCenterOperator_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter reach the handler as key code 13, Tab as 9.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) guarded([&] { txtCenterOperator_KeyDown(13); });
        if (key == Qt::Key_Tab) guarded([&] { txtCenterOperator_KeyDown(9); });
    } else if (type == QEvent::MouseButtonPress && watched == txtRefLoadCellCalDate_) {
        guarded([&] { txtRefLoadCellCalDate_Click(); });
    } else if (watched == fraSetupHelp_ && type == QEvent::MouseButtonPress) {
        // A press records where inside the help frame the drag began. Returning true keeps the
        // frame from handling the press itself.
        dragOffset_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    } else if (watched == fraSetupHelp_ && type == QEvent::MouseButtonRelease) {
        // The release point, mapped into fraFWD_, minus the press offset gives the new top-left
        // corner. For example, a press at (10,5) and a release mapped to (200,100) gives (190,95).
        // That corner is passed in twips and converted back to pixels.
        const QPoint at = fraSetupHelp_->mapTo(fraFWD_, static_cast<QMouseEvent*>(event)->position().toPoint()) -
                          dragOffset_;
        guarded([&] {
            fraFWD_DragDrop(fraSetupHelp_, static_cast<int>(plat::pixelsToTwips(at.x())),
                            static_cast<int>(plat::pixelsToTwips(at.y())));
        });
        return true;
    }
    // Every other event goes to the base class.
    return PageOf::eventFilter(watched, event);
}

// ---- Load, activation, deactivation -----------------------------------------------------

void frmSetup::Form_Load() {
    calibdata::CalibState& s = state();
    // The centers list's database.
    const auto db = plat::findNoCase(s.ProgramFolder, "OrvaneCenters.mdb");
    // Uses the file found in the program folder ignoring case, or that name in the folder when
    // none exists.
    CentersDatabasePath = (db ? *db : s.ProgramFolder / "OrvaneCenters.mdb").string();
    LoadCentersList();

    // The channel lists, the load levels and drops.
    for (QComboBox* list : {cboAccelChannel_, cboLoadCellChannel_, cboTempChannel_})
        for (int c = 0; c <= 7; ++c) list->addItem(QString::number(c));
    // The state is set before selecting, so the handler sees the chosen channel. The load cell
    // list has no handler and is only positioned.
    s.AccelChannel = 1;
    selectListIndex(cboAccelChannel_, 1, &frmSetup::cboAccelChannel_Click);
    s.LoadCellChannel = 1;
    cboLoadCellChannel_->setCurrentIndex(1);
    // A stored temperature channel outside 0 to 7 leaves the list unselected and skips the
    // handler.
    selectListIndex(cboTempChannel_, s.TempChannel, &frmSetup::cboTempChannel_Click);
    s.RemoteButtonChannel = 2;
    for (int n = calibdata::sequence::FirstLoadLevels; n <= calibdata::sequence::LastLoadLevels; ++n)
        cboNumHeights_->addItem(QString::number(n));
    s.NumberLoadLevels = 4;
    // Index 1 is the second count in the list, as it is for the drops below.
    selectListIndex(cboNumHeights_, 1, &frmSetup::cboNumHeights_Click);
    for (int n = calibdata::sequence::FirstDropsPerLevel; n <= calibdata::sequence::LastDropsPerLevel; ++n)
        cboNumDrops_->addItem(QString::number(n));
    s.NumberDropsPerLoadLevel = 6;
    selectListIndex(cboNumDrops_, 1, &frmSetup::cboNumDrops_Click);

    // "9" selected as the operator would: the count and the grid follow the list.
    cboNumSensors_->setCurrentIndex(3);
    // Called directly because setCurrentIndex raises no activated signal.
    fwd_->cboNumSensors_Click();
    // An index of -1 leaves no manufacturer chosen.
    cboFWDMfg_->setCurrentIndex(-1);

    if (s.LocationOfFWDDataTransfer.empty()) {
        std::string folder = s.ProgramFolder.string();
        // The simulated-data box gets the program folder with a trailing slash, so "data" becomes
        // "data/".
        if (!folder.empty() && folder.back() != '/') folder += '/';
        txtSimDataLocation_->setText(qPath(folder));
    }
    txtFWDDataFolder_->setText(qPath(s.LocationOfFWDDataTransfer));

    optCalCenter_->setChecked(true);
    // setChecked does not emit clicked, so the handler is called here.
    optCalCenter_Click();
}

void frmSetup::Form_Activate() {
    calibdata::CalibState& s = state();
    txtFWDDataFolder_->setText(qPath(s.LocationOfFWDDataTransfer));
    const std::string kind1 = GetFormatString(1, s);
    // The same format text is passed as both arguments.
    showLoadCellTrigger(kind1.c_str(), kind1.c_str());
    if (s.CurrentProcStep == calibdata::StepCode::SensorRefFWDData && s.FlagUnacceptedTrial) {
        // A restored calibration whose last trial is unaccepted goes straight to its FWD data.
        if (context().pages.fwdData) context().pages.fwdData->BringToFront();
        return;
    }
    // Whatever procedure handed back to this page (the trigger level, the number of drops),
    // the header names the section shown.
    if (optCalCenter_->isChecked()) bringFrame(fraCalCenter_);
    else if (optGeneral_->isChecked()) bringFrame(fraGeneral_);
    else bringFrame(fraFWD_);
    // Brings the section matching the checked button, with FWD when neither of the other two is
    // checked.
    CalCenterOptions();
}

void frmSetup::Form_Deactivate() {
    // A section's name is this page's: the page that comes next names its own procedure, or none.
    if (sectionName(shownFrame_) == context().clone.GetProcedureName()) context().clone.SetProcedureName("");
    const calibdata::CalibState& s = state();
    // With no interim file name there is nothing to write the header into.
    if (s.InterimFileName.empty()) return;
    writeHeader(s.ProgramFolder / s.InterimFileName);
}

void frmSetup::writeHeader(const fs::path& path) {
    // Before the interim folder exists nothing is written there.
    std::error_code ec;
    // The error_code overload keeps a missing folder from throwing; nothing is written either way.
    if (!fs::is_directory(path.parent_path(), ec)) return;
    try {
        WritePDDXHeader(state(), path);
    } catch (const plat::FileError& e) {
        // A file error is shown to the operator rather than passed on. Other exceptions propagate.
        tellFileError(e);
    }
}

void frmSetup::bringFrame(QGroupBox* frame) {
    for (QGroupBox* f : {fraCalCenter_, fraFWD_, fraGeneral_, fraDataAcq_}) f->setVisible(f == frame);
    frame->raise();
    // Form_Deactivate compares shownFrame_'s name with the header's.
    shownFrame_ = frame;
    // The header's subtitle names the section in front, while this page is the one shown.
    if (isFront()) context().clone.SetProcedureName(sectionName(frame));
}

std::string frmSetup::sectionName(const QGroupBox* frame) const {
    namespace Name = calibdata::ProcedureName;
    if (frame == fraCalCenter_) return Name::SetupCalCenter;
    if (frame == fraFWD_) return Name::SetupFWD;
    if (frame == fraGeneral_) return Name::SetupSequence;
    if (frame == fraDataAcq_) return Name::SetupDataAcq;
    // Any other frame, including null, has an empty name.
    return "";
}

// Shows one of the three panels and hides the other two, like bringFrame does for sections.
void frmSetup::bringPanel(QGroupBox* panel) {
    for (QGroupBox* p : {fraCalCentersID_, fraLoadCell_, fraAccelerometer_}) p->setVisible(p == panel);
    panel->raise();
}

void frmSetup::selectListIndex(QComboBox* list, int index, void (frmSetup::*handler)()) {
    // An index outside the list clears the selection and skips the handler, e.g. 8 in the
    // eight-entry channel list. A valid index selects and then runs the handler, as an operator's
    // pick would.
    if (index < 0 || index >= list->count()) {
        list->setCurrentIndex(-1);
        return;
    }
    list->setCurrentIndex(index);
    (this->*handler)();
}

// ---- The wizard ------------------------------------------------------------------------

void frmSetup::cmdNext_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // The main menu's setup button turns green only when the sequence section's button is green,
    // and light yellow otherwise.
    if (pg.mainMenu)
        pg.mainMenu->SetEditSetupColour(GeneralSectionColour() == calibdata::pages::ColourGreen
                                            ? calibdata::pages::ColourGreen
                                            : calibdata::pages::ColourLightYellow);
    // Three cases. With setup not pending, it saves the interim calibration, marks setup done and
    // returns to the main menu with no procedure. If the sequence is unapproved, it shows the
    // sequence section at the approval step. Otherwise it saves, marks setup done and starts a
    // calibration.
    if (!s.SetupPending) {
        SaveInterimCal(s, pg);
        s.SetupDone = true;
        optGeneral_->setVisible(true);
        s.CurrentProcedure = calibdata::ProcedureCode::None;
        s.CurrentProcStep = 0;
        if (pg.mainMenu) {
            pg.mainMenu->SetStatusFrameVisible(true);
            pg.mainMenu->BringToFront();
        }
        if (pg.header) pg.header->SetProcedureName("");
        plat::setBackColor(cmdNumberDrops_, calibdata::pages::ColourButtonFace);
        s.SetupPending = false;
    } else if (!s.SequenceApproved) {
        s.CurrentProcStep = calibdata::StepCode::SetupSequenceApproval;
        optGeneral_->setChecked(true);
        optGeneral_Click();
        optGeneral_->setVisible(true);
        optGeneral_Click();
        bringFrame(fraGeneral_);
        cmdNext_->setVisible(false);
        plat::setBackColor(cmdNumberDrops_, calibdata::pages::ColourLightOrange);
        // Focus goes to the first step left: drops once the trigger is known, approval for
        // load-cell-only, otherwise the trigger level.
        if (s.TriggerDetermined) {
            fraTestSequence_->setVisible(true);
            cmdNumberDrops_->setFocus();
        } else if (s.LoadCellOnly) {
            fraTestSequence_->setVisible(true);
            cmdApproveCalSeq_->setFocus();
        } else {
            fraTestSequence_->setVisible(false);
            cmdTriggerLevel_->setFocus();
        }
    } else {
        // sensors picks the header, procedure, step and main-menu command together. For example,
        // true gives SensorReference at SensorRefNextTrial and runs the reference accelerometer
        // command.
        const bool sensors = s.TriggerDetermined;
        SaveInterimCal(s, pg);
        s.SetupDone = true;
        if (pg.header)
            pg.header->SetProcedureName(sensors ? "FWD Deflection Sensor Calibration" : "FWD Load Cell Calibration");
        s.CurrentProcedure = sensors ? calibdata::ProcedureCode::SensorReference : calibdata::ProcedureCode::LoadCell;
        s.CurrentProcStep = sensors ? calibdata::StepCode::SensorRefNextTrial : calibdata::StepCode::LoadCellAsked;
        if (pg.mainMenu) {
            pg.mainMenu->SetStatusFrameVisible(true);
            if (sensors) pg.mainMenu->cmdRefCalDefAccel_Click();
            else pg.mainMenu->cmdCalLoadCell_Click();
        }
        plat::setBackColor(cmdNumberDrops_, calibdata::pages::ColourButtonFace);
        s.SetupPending = false;
    }
    // Each case ends by refreshing which calibrations the other pages allow.
    AllowCalibration();
}

void frmSetup::AllowCalibration() {
    const calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    bool sensors = false;
    bool loadCell = false;
    // Before setup is done nothing is enabled. After it, load cell is always enabled, and sensors
    // only with a valid daily accelerometer calibration and a setup that is not load-cell only. A
    // missing accelerometer page counts as invalid.
    if (s.SetupDone) {
        const bool dailyValid = pg.accel && pg.accel->IsAccelDailyCalValid();
        sensors = dailyValid && !s.LoadCellOnly;
        loadCell = true;
    }
    if (pg.mainMenu) {
        pg.mainMenu->SetRefCalDefAccelEnabled(sensors);
        pg.mainMenu->SetCalLoadCellEnabled(loadCell);
    }
    if (pg.master) {
        pg.master->SetSensorsMenuEnabled(sensors);
        pg.master->SetLoadCellMenuEnabled(loadCell);
    }
    if (pg.results) pg.results->SetTrialButtonsVisible(sensors, loadCell);
}

void frmSetup::cmdApproveCalSeq_Click() {
    calibdata::CalibState& s = state();
    // The question defaults to its second button, and anything but Yes leaves the sequence
    // unapproved.
    if (ShowNumberedMessage(s, 160, plat::vbYesNo, plat::vbQuestion, plat::vbDefaultButton2) != plat::vbYes) return;
    s.SequenceApproved = true;
    // Approval clears the attention colours on the approval button, drops button and both lists,
    // then shows Next.
    plat::setBackColor(cmdApproveCalSeq_, calibdata::pages::ColourButtonFace);
    plat::setBackColor(cmdNumberDrops_, calibdata::pages::ColourButtonFace);
    plat::setBackColor(cboNumHeights_, calibdata::pages::ColourWindowBackground);
    plat::setBackColor(cboNumDrops_, calibdata::pages::ColourWindowBackground);
    cmdNext_->setVisible(true);
    s.TriggerDetermined = false;
    s.LoadCellOnly = true;
}

void frmSetup::cmdLoadCellOnly_Click(int) {
    calibdata::CalibState& s = state();
    // Ignored unless setup is pending. The button index is not used.
    if (!s.SetupPending) return;
    fraTestSequence_->setVisible(true);
    cmdNumberDrops_->setEnabled(false);
    s.LoadCellOnly = true;
    optCalCenter_Click();
}

void frmSetup::fraFWD_DragDrop(QWidget* source, int x, int y) {
    if (!source) return;
    // Twips are converted back to pixels and clamped at 0, so the frame cannot be placed above or
    // left of fraFWD_'s origin.
    const int px = plat::twipsToPixels(x);
    const int py = plat::twipsToPixels(y);
    source->move(std::max(px, 0), std::max(py, 0));
}

// ---- Controls other pages set ----------------------------------------------------------

void frmSetup::SetSimulationRowVisible(bool visible) {
    Label2_4_->setVisible(visible);
    txtSimDataLocation_->setVisible(visible);
    cmdBrowse_->setVisible(visible);
}
// The folder boxes convert paths through strPath and qPath in both directions.
std::string frmSetup::SimDataLocation() const { return strPath(txtSimDataLocation_->text()); }
void frmSetup::SetSimDataLocation(const std::string& folder) { txtSimDataLocation_->setText(qPath(folder)); }
std::string frmSetup::FWDDataFolder() const { return strPath(txtFWDDataFolder_->text()); }
void frmSetup::SetFWDDataFolder(const std::string& folder) { txtFWDDataFolder_->setText(qPath(folder)); }

void frmSetup::SetAutoPrintOption(int item) {
    // Items other than 0 and 1 are ignored. A valid item is checked and its handler run, since
    // setChecked alone does not emit clicked.
    if (item < 0 || item > 1) return;
    optAutoPrint_[item]->setChecked(true);
    optAutoPrint_Click(item);
}

// The sequence section's progress is read back from its button's background colour.
Colour frmSetup::GeneralSectionColour() const { return plat::backColor(optGeneral_); }

void frmSetup::SetSectionColours(Colour colour) {
    for (QWidget* w : {static_cast<QWidget*>(optGeneral_), static_cast<QWidget*>(optFWD_),
                       static_cast<QWidget*>(optCalCenter_), static_cast<QWidget*>(optDataAcq_)})
        plat::setBackColor(w, colour);
}

void frmSetup::SetNumHeightsIndex(int listIndex) {
    selectListIndex(cboNumHeights_, listIndex, &frmSetup::cboNumHeights_Click);
}
void frmSetup::SetNumDropsIndexForCount(int dropsPerLevel) {
    // The index is the count minus the first entry's value. With a list starting at 2, a count of
    // 6 selects index 4. A count below the first entry gives a negative index, which clears the
    // selection.
    selectListIndex(cboNumDrops_, dropsPerLevel - cboNumDrops_->itemText(0).toInt(), &frmSetup::cboNumDrops_Click);
}
void frmSetup::SelectGeneralSection() {
    optGeneral_->setChecked(true);
    optGeneral_Click();
}
void frmSetup::SetUnitsOptions(bool english) {
    // Each branch checks the button and runs its handler, since checking alone emits no click.
    if (english) {
        optEnglish_->setChecked(true);
        optEnglish_Click();
    } else {
        optMetric_->setChecked(true);
        optMetric_Click();
    }
}
void frmSetup::SetReadFWDConfigEnabled(bool enabled) { cmdReadFWDConfig_->setEnabled(enabled); }
void frmSetup::SetCommentText(const std::string& text) { txtComment_->setPlainText(plat::linesToQString(text)); }
void frmSetup::SetReadCalCenterVisible(bool visible) { cmdReadCalCenter_->setVisible(visible); }
void frmSetup::SetWriteCalCenterVisible(bool) { cmdWriteCalCenter_->setVisible(false); }
void frmSetup::ShowCalCenterFrame() { bringFrame(fraCalCenter_); }
void frmSetup::SelectCalCenterOption() { optCalCenter_->setChecked(true); }
void frmSetup::SetGeneralOptionVisible(bool visible) { optGeneral_->setVisible(visible); }
void frmSetup::SetFWDOptionVisible(bool visible) { optFWD_->setVisible(visible); }
void frmSetup::SetApproveOrvaneCenterVisible(bool visible) { cmdApproveOrvaneCenter_->setVisible(visible); }
void frmSetup::SetNumHeightsColour(Colour colour) { plat::setBackColor(cboNumHeights_, colour); }
void frmSetup::SetTriggerLevelColour(Colour colour) { plat::setBackColor(cmdTriggerLevel_, colour); }
void frmSetup::SetAccelTriggerText(const std::string& text) { AccelTrigger_->setText(q(text)); }
void frmSetup::SetTestSequenceVisible(bool visible) { fraTestSequence_->setVisible(visible); }
void frmSetup::SetNumberDropsVisible(bool visible) { cmdNumberDrops_->setVisible(visible); }
void frmSetup::SetNumberDropsColour(Colour colour) { plat::setBackColor(cmdNumberDrops_, colour); }
void frmSetup::FocusNumberDrops() {
    // The focus only moves to a visible, enabled button.
    if (cmdNumberDrops_->isVisible() && cmdNumberDrops_->isEnabled()) cmdNumberDrops_->setFocus();
}
void frmSetup::SetLoadCellOnlyEnabled(bool enabled) { cmdLoadCellOnly_1_->setEnabled(enabled); }
void frmSetup::SetApproveCalSeqColour(Colour colour) { plat::setBackColor(cmdApproveCalSeq_, colour); }
void frmSetup::SetApproveCalSeqEnabled(bool enabled) { cmdApproveCalSeq_->setEnabled(enabled); }
void frmSetup::SetApproveCalSeqVisible(bool visible) { cmdApproveCalSeq_->setVisible(visible); }
void frmSetup::FillNumDrops(int firstCount) {
    // Refills the list from firstCount up to LastDropsPerLevel and selects the first entry through
    // its handler. A firstCount above the last leaves the list empty and the selection cleared.
    cboNumDrops_->clear();
    for (int n = firstCount; n <= calibdata::sequence::LastDropsPerLevel; ++n) cboNumDrops_->addItem(QString::number(n));
    selectListIndex(cboNumDrops_, 0, &frmSetup::cboNumDrops_Click);
}
void frmSetup::SetNumDropsColour(Colour colour) { plat::setBackColor(cboNumDrops_, colour); }
void frmSetup::SetGeneralOptionColour(Colour colour) { plat::setBackColor(optGeneral_, colour); }
void frmSetup::SetNextVisible(bool visible) { cmdNext_->setVisible(visible); }

// The FWD colour comes from the FWD frame's verdict, not from its button's background.
calibdata::pages::Colour frmSetup::FWDOptionColour() const { return fwd_->PageVerdict(); }
calibdata::pages::Colour frmSetup::CalCenterOptionColour() const { return plat::backColor(optCalCenter_); }

namespace {
// A date never set (the calendar's zero day) shows as an empty box.
std::string dateBoxText(const plat::DateTime& d) { return d.year <= 1899 ? std::string() : plat::FormatShortDate(d); }
}  // namespace

// The load cell date and sensor 0's date use the same empty-box rule, so a year of 1899 or earlier
// shows nothing.
std::string frmSetup::FWDLCCalDateText() const { return dateBoxText(state().LoadCell.CalibrationCenterDate); }
std::string frmSetup::FWDSensorCalDateText() const { return dateBoxText(state().SensorData(0).CalibrationCenterDate); }

}  // namespace setup
