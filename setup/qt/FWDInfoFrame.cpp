// The FWD information page's controls: made inside the form's FWD frame in the order the Tab
// key goes through them, laid out in the frame's twips, and wired to the page's operations,
// which stand in the FWDInfoFrame*.cpp files beside this one, one concern each.
#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/PathBox.h"
#include "platform/qt/QtText.h"
#include "setup/FWDDataSets.h"
#include "setup/FWDHistoryDatabase.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageInput.h"
#include "setup/qt/FWDInfoFrameParts.h"
#include "setup/qt/FolderList.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/GridRows.h"
#include "shell/qt/Page.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

namespace setup {

using namespace fwdinfo;
using plat::fromQString;
using plat::toQString;

using shell::kTag;

// The QObject parent is fraFWD, so this object goes when the frame goes. connectHandlers uses the
// pointers that the five builders set, so it must follow them. LoadHistoryGrids comes last: the
// grids exist by then, and any signal they raise while filling reaches the connected handlers.
FWDInfoFrame::FWDInfoFrame(shell::Page& page, calibdata::pages::SetupPage& setup, QWidget* fraFWD)
    : QObject(fraFWD), page_(page), setup_(setup), fraFWD_(fraFWD) {
    // Made in the order the Tab key goes through them.
    buildIdentityFrame();
    buildMakerRow();
    buildLoadCellFrame();
    buildSensorsFrame();
    buildFoldersFrame();
    connectHandlers();
    LoadHistoryGrids();
}

// Defined in this file, where the PDDXFile held by orvaneDDX_ is a complete type for its deletion.
FWDInfoFrame::~FWDInfoFrame() = default;

// ---- Building the page ------------------------------------------------------------------

QLabel* FWDInfoFrame::addLabel(const char* name, int left, int top, int width, const char* caption, QWidget* in) {
    // Labels are 285 twips high and boxes 315. The callers place a label 15 twips below its box's
    // top, which centres it: 15 + 285 + 15 = 315.
    return page_.addControl<QLabel>(name, left, top, width, 285, kTag, in, QString::fromLatin1(caption));
}

QLineEdit* FWDInfoFrame::addBox(const char* name, int left, int top, int width, QWidget* in) {
    return page_.addControl<QLineEdit>(name, left, top, width, 315, kTag, in);
}

void FWDInfoFrame::buildIdentityFrame() {
    // The FWD's identity, in two columns below the units frame of the form.
    // Unit and model, serial and operator side by side; the two folder boxes across the
    // whole frame, wide enough for the stand-in text they show until a folder is chosen.
    fraFWDData_ = page_.addControl<QGroupBox>("fraFWDData", 240, 1600, 5400, 1560, kTag, fraFWD_);
    struct Row {
        const char* box;
        const char* label;
        const char* caption;
        QLineEdit** made;
    };
    const Row rows[] = {{"txtFWDName", "lblFWDName", "Unit:", &txtFWDName_},
                        {"txtFWDModel", "lblFWDModel", "Model:", &txtFWDModel_},
                        {"txtFWDSerial", "lblFWDSerial", "Serial No.:", &txtFWDSerial_},
                        {"txtFWDOperator", "lblFWDOperator", "Operator:", &txtFWDOperator_},
                        {"txtFWDOwner", "lblFWDOwner", "Owner Folder:", &txtFWDOwner_},
                        {"txtFWDUnitFolder", "lblFWDUnitFolder", "FWD Folder:", &txtFWDUnitFolder_}};
    // Six rows. For k = 0..3, column is k % 2 and row is k / 2; the two folder boxes (k = 4, 5)
    // take column 0 and rows 2 and 3. Example: k = 3 gives left 2720, top 520; k = 5 gives left
    // 60, top 1200. A folder box ends at 60 + 1120 + 4120 = 5300, inside the 5400-wide frame.
    for (int k = 0; k < 6; ++k) {
        const bool folder = k >= 4;
        const int column = folder ? 0 : k % 2, row = folder ? k - 2 : k / 2;
        const int left = 60 + column * 2660, top = 180 + row * 340;
        addLabel(rows[k].label, left, top + 15, 1080, rows[k].caption, fraFWDData_)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *rows[k].made = addBox(rows[k].box, left + 1120, top, folder ? 4120 : 1460, fraFWDData_);
    }
    // Both folder boxes show the placeholder until a folder is chosen.
    txtFWDOwner_->setText(toQString(setup::kFolderPlaceholder));
    txtFWDUnitFolder_->setText(toQString(setup::kFolderPlaceholder));
}

void FWDInfoFrame::buildMakerRow() {
    // Maker, sensor type and the read button; the captions stand close to their lists, right of
    // the unit system and the JILS help panel.
    lblFWDMfg_ = addLabel("lblFWDMfg", 4440, 400, 1260, "Manufacturer:", fraFWD_);
    lblFWDMfg_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboFWDMfg_ = page_.addControl<QComboBox>("cboFWDMfg", 5760, 360, 2200, 375, kTag, fraFWD_);
    for (const char* maker : setup::kMakerNames) cboFWDMfg_->addItem(QString::fromLatin1(maker));
    // No maker is selected at first. activated fires only on a user's choice, so this setting
    // triggers no handler.
    cboFWDMfg_->setCurrentIndex(-1);
    lblSensorType_ = addLabel("lblSensorType", 4440, 880, 1260, "Sensor Type:", fraFWD_);
    lblSensorType_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboSensorType_ = page_.addControl<QComboBox>("cboSensorType", 5760, 840, 2200, 375, kTag, fraFWD_);
    // The sensor types offered before any maker is chosen.
    for (const std::string& t : setup::SensorTypeEntriesBeforeMaker()) cboSensorType_->addItem(toQString(t));
    cmdReadFWDConfig_ = page_.addControl<QPushButton>("cmdReadFWDConfig", 8160, 360, 3120, 480, kTag, fraFWD_,
                                                      QStringLiteral("&Read FWD Configuration"));
}

void FWDInfoFrame::buildLoadCellFrame() {
    fraFWDLoadCell_ = page_.addControl<QGroupBox>("fraFWDLoadCell", 5880, 1320, 5400, 1300, kTag, fraFWD_,
                                                  QStringLiteral("LoadCell"));
    addLabel("lblFWDLCSerial", 120, 255, 2000, "Serial No.:", fraFWDLoadCell_);
    txtFWDLCSerial_ = addBox("txtFWDLCSerial", 2200, 240, 3050, fraFWDLoadCell_);
    addLabel("lblFWDLCCalDate", 120, 615, 2000, "Last Calibration Date:", fraFWDLoadCell_);
    txtFWDLCCalDate_ = addBox("txtFWDLCCalDate", 2200, 600, 3050, fraFWDLoadCell_);
    addLabel("lblFWDLCGain", 120, 975, 2000, "Initial Gain:", fraFWDLoadCell_);
    txtFWDLCGain_ = addBox("txtFWDLCGain", 2200, 960, 3050, fraFWDLoadCell_);
}

void FWDInfoFrame::buildSensorsFrame() {
    // The count, the date and the hints in a column at the left, so that the grid beside
    // them has the frame's whole height for the header and twelve sensors.
    fraFWDSensors_ = page_.addControl<QGroupBox>("fraFWDSensors", 5880, 2700, 5400, 3340, kTag, fraFWD_,
                                                 QStringLiteral("Deflection Sensors"));
    addLabel("lblNumSensors", 120, 255, 1800, "Number of Sensors:", fraFWDSensors_);
    cboNumSensors_ = page_.addControl<QComboBox>("cboNumSensors", 120, 540, 900, 375, kTag, fraFWDSensors_);
    for (int n = setup::kFewestSensors; n <= setup::kMostSensors; ++n) cboNumSensors_->addItem(QString::number(n));
    // No count is selected at first.
    cboNumSensors_->setCurrentIndex(-1);
    addLabel("lblFWDSensorCalDate", 120, 1035, 1800, "Last Calibration Date:", fraFWDSensors_);
    txtFWDSensorCalDate_ = addBox("txtFWDSensorCalDate", 120, 1320, 1800, fraFWDSensors_);
    grdSensor_ = page_.addControl<QTableWidget>("grdSensor", 2040, 240, 3240, 3040, kTag, fraFWDSensors_);
    grdSensor_->setColumnCount(kSensorColumns);
    grdSensor_->verticalHeader()->setVisible(false);
    // Cells cannot be typed into directly. Edits go through Text1, whose text changes are written
    // to the current cell by the handler in connectHandlers.
    grdSensor_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSensor_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The number and the gain as wide as their headings, the serial taking the rest.
    grdSensor_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1 stretches over the width left after the columns sized to their contents.
    grdSensor_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    shell::FitRowsToText(grdSensor_);
    Text1_ = addBox("Text1", 0, 0, 1000, fraFWDSensors_);
    // Text1 starts hidden; the focus-out handler hides it again once its value is accepted.
    Text1_->setVisible(false);
    struct Hint {
        const char* name;
        std::string_view caption;
        calibdata::pages::Colour colour;
        QLabel** made;
    };
    const Hint hints[] = {{"lblDuplicateHint", setup::kDuplicateHint, calibdata::pages::ColourLightOrange, &lblDuplicateHint_},
                          {"lblHyphenHint", setup::kHyphenHint, setup::ColourLightPeach, &lblHyphenHint_}};
    // The two hints stand at tops 1800 and 2400, below the date box, which ends at 1635. Each
    // wraps within 1800 twips and starts hidden.
    for (int k = 0; k < 2; ++k) {
        QLabel* l = page_.addControl<QLabel>(hints[k].name, 120, 1800 + 600 * k, 1800, 500, kTag, fraFWDSensors_,
                                             toQString(hints[k].caption));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plat::setBackColor(l, hints[k].colour);
        l->setVisible(false);
        *hints[k].made = l;
    }
}

void FWDInfoFrame::buildFoldersFrame() {
    // The calibration folders and the history database.
    fraFWDDataBase_ = page_.addControl<QGroupBox>("fraFWDDataBase", 240, 3220, 5400, 2820, kTag, fraFWD_,
                                                  QStringLiteral("Calibration Folder"));
    DirFWDOwner_ = page_.addControl<FolderList>("DirFWDOwner", 120, 260, 3600, 1170, kTag, fraFWDDataBase_);
    cmdNewOwner_ = page_.addControl<QPushButton>("cmdNewOwner", 3840, 260, 1440, 450, kTag, fraFWDDataBase_,
                                                 QStringLiteral("New O&wner"));
    cmdNewFWD_ = page_.addControl<QPushButton>("cmdNewFWD", 3840, 800, 1440, 450, kTag, fraFWDDataBase_,
                                               QStringLiteral("&New FWD"));
    // A path of any depth: cut in its middle where it is long, whole in its tooltip.
    txtCalibrationFolder_ = page_.addControl<plat::PathBox>("txtCalibrationFolder", 120, 1480, 5160, 315, kTag, fraFWDDataBase_);
    msfgOwner_ = page_.addControl<QTableWidget>("msfgOwner", 120, 1840, 2520, 520, kTag, fraFWDDataBase_);
    msfgFWDUnit_ = page_.addControl<QTableWidget>("msfgFWDUnit", 2760, 1840, 2520, 520, kTag, fraFWDDataBase_);
    // Both history grids are read-only and show no row numbers.
    for (QTableWidget* g : {msfgOwner_, msfgFWDUnit_}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->setVisible(false);
    }
    setTip(msfgOwner_, setup::kOwnerGridTip);
    setTip(msfgFWDUnit_, setup::kUnitGridTip);
    lblHistoryDatabase_ = page_.addControl<QLabel>("lblHistoryDatabase", 120, 2380, 5160, 400, kTag, fraFWDDataBase_);
    lblHistoryDatabase_->setWordWrap(true);
    lblHistoryDatabase_->setVisible(false);
}

void FWDInfoFrame::connectHandlers() {
    // Every handler connected below is wrapped in shell::Guarded, the same wrapper the event
    // filter uses for its key handlers.
    auto G = [](auto f) { return shell::Guarded(std::move(f)); };
    // The boxes whose every change is taken at once.
    const std::pair<QLineEdit*, FWDText> changed[] = {{txtFWDModel_, FWDText::Model},
                                                      {txtFWDSerial_, FWDText::Serial},
                                                      {txtFWDOperator_, FWDText::Operator},
                                                      {txtFWDLCSerial_, FWDText::LoadCellSerial}};
    // Each keystroke in these four boxes goes straight to TakeText with warmUp_. The name, the two
    // dates and the gain are checked instead when the focus leaves them, in eventFilter.
    for (const auto& [box, which] : changed)
        connect(box, &QLineEdit::textChanged, this,
                G([this, which](const QString& t) { setup::TakeText(state(), warmUp_, which, fromQString(t)); }));
    // The gain is checked on Return as well as on leaving the box, through the filter installed
    // next.
    connect(txtFWDLCGain_, &QLineEdit::returnPressed, this, G([this] { txtFWDLCGain_Validate(); }));
    // Installed for the FocusOut checks. Text1 is also watched for its navigation keys, and the
    // maker list for key releases.
    for (QLineEdit* b : {txtFWDName_, txtFWDLCCalDate_, txtFWDSensorCalDate_, txtFWDLCGain_, Text1_}) b->installEventFilter(this);
    cboFWDMfg_->installEventFilter(this);
    // activated fires only when the user picks an entry, so indexes set in code reach none of
    // these handlers.
    connect(cboFWDMfg_, &QComboBox::activated, this, G([this](int) { cboFWDMfg_Click(); }));
    connect(cboSensorType_, &QComboBox::activated, this, G([this](int) { cboSensorType_Click(); }));
    connect(cboNumSensors_, &QComboBox::activated, this, G([this](int) { cboNumSensors_Click(); }));
    connect(cmdReadFWDConfig_, &QPushButton::clicked, this, G([this] { cmdReadFWDConfig_Click(); }));
    connect(cmdNewOwner_, &QPushButton::clicked, this, G([this] { cmdNewOwner_Click(); }));
    connect(cmdNewFWD_, &QPushButton::clicked, this, G([this] { cmdNewFWD_Click(); }));
    connect(DirFWDOwner_, &FolderList::pathChanged, this, G([this] { DirFWDOwner_Change(); }));
    connect(DirFWDOwner_, &FolderList::released, this, G([this] { CheckFWDData(); }));
    // Connected to clicks as well as current-cell changes, so entering also runs when the clicked
    // cell is already current. Changes made while rebuilding_ is set are ignored.
    connect(grdSensor_, &QTableWidget::cellClicked, this, G([this](int, int) { grdSensor_EnterCell(); }));
    connect(grdSensor_, &QTableWidget::currentCellChanged, this, G([this](int, int, int, int) {
                if (!rebuilding_) grdSensor_EnterCell();
            }));
    connect(Text1_, &QLineEdit::textChanged, this, G([this](const QString& t) {
                // With no current cell, row or column is -1 and nothing is written. While
                // rebuilding, filling the box does not write back to the grid.
                const int row = grdSensor_->currentRow(), col = grdSensor_->currentColumn();
                if (row >= 0 && col >= 0 && !rebuilding_) setCell(row, col, fromQString(t));
            }));
    connect(msfgOwner_, &QTableWidget::currentCellChanged, this, G([this](int, int, int, int) { msfgOwner_EnterCell(); }));
}

// The state is fetched from the page on each call, not cached.
calibdata::CalibState& FWDInfoFrame::state() const { return page_.state(); }

// findChild searches the whole page recursively by object name and gives nullptr when no control
// has that name.
QWidget* FWDInfoFrame::formControl(const char* name) const { return page_.findChild<QWidget*>(QString::fromLatin1(name)); }

void FWDInfoFrame::focusIfShown(QWidget* w) {
    // A null, hidden or disabled control is left without focus.
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

calibdata::PDDXFile& FWDInfoFrame::pdxOrvaneDDX() {
    // Made on first use and kept, so later writes reuse the same PDDXFile.
    if (!orvaneDDX_) orvaneDDX_ = std::make_unique<calibdata::PDDXFile>();
    return *orvaneDDX_;
}

// ---- Leaving a box ----------------------------------------------------------------------

bool FWDInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    // A FocusOut that arrives while a validation is running, from anything that validation does to
    // move the focus, is not validated again.
    if (event->type() == QEvent::FocusOut && !validating_) {
        bool cancel = false;
        {
            // The braces close this scope before the focus is given back below, so setFocus runs
            // outside it.
            const FlagScope validating(validating_);
            // If a validation throws, the error is reported and cancel stays false, so the focus
            // is allowed to leave.
            try {
                if (watched == txtFWDName_) cancel = txtFWDName_Validate();
                else if (watched == txtFWDLCCalDate_) cancel = txtFWDLCCalDate_Validate();
                else if (watched == txtFWDSensorCalDate_) cancel = txtFWDSensorCalDate_Validate();
                else if (watched == txtFWDLCGain_) cancel = txtFWDLCGain_Validate();
                else if (watched == Text1_) {
                    cancel = Text1_Validate();
                    // Text1 is hidden only when its value is accepted; otherwise it stays shown
                    // and keeps the focus.
                    if (!cancel) Text1_->setVisible(false);
                }
            } catch (...) {
                shell::ReportUnhandledError(std::current_exception());
            }
        }
        // A refused value sends the focus back to the box just left, so the box holds it until its
        // value passes.
        if (cancel) static_cast<QWidget*>(watched)->setFocus();
    } else if (event->type() == QEvent::KeyPress && watched == Text1_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These four keys are consumed so the line edit does not act on them; any other key
        // reaches Text1 as usual.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            shell::Guarded([this, key] { Text1_KeyDown(key); })();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == cboFWDMfg_) {
        // The maker list's key release is handled and then still passed on.
        shell::Guarded([this] { cboFWDMfg_KeyUp(); })();
    }
    // FocusOut events are never consumed, so each box still runs its own focus-out handling.
    return QObject::eventFilter(watched, event);
}

// ---- Data sets ---------------------------------------------------------------------------------

std::optional<std::string> FWDInfoFrame::UpdateWarmUp() { return setup::UpdateWarmUp(state(), warmUp_, plat::Now()); }

void FWDInfoFrame::SaveOrvaneDDX(const std::string& fileName) {
    // The file is stamped with the time of writing and goes through the one PDDXFile that
    // pdxOrvaneDDX keeps.
    setup::WriteOrvaneDDX(state(), pdxOrvaneDDX(), fileName, plat::Now());
}

// One date for the page, the history and the certificate: the state's.
plat::DateTime FWDInfoFrame::SensorCalibrationDate() const { return state().SensorCalibrationDate; }

}  // namespace setup
