#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "calibdata/PDDXWriter.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/FWDDataSets.h"
#include "setup/FWDFolders.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageFill.h"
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

#include <algorithm>

namespace setup {

using shell::kTag;

namespace fs = std::filesystem;

namespace {

using plat::fromQString;
using plat::toQString;

constexpr int kColumns = 3;

// A tip of "" takes the tip away.
void setTip(QWidget* w, std::string_view tip) { w->setToolTip(tip.empty() ? QString() : toQString(tip)); }

std::string textOf(const QLineEdit* box) { return fromQString(box->text()); }

void setHeader(QTableWidget* grid, const setup::HeadingPieces& pieces) {
    for (int c = 0; c < kColumns; ++c) {
        const setup::Heading h = setup::SplitHeading(pieces[static_cast<std::size_t>(c)]);
        const Qt::Alignment align = h.align == setup::HeadingAlign::Centre  ? Qt::AlignHCenter
                                    : h.align == setup::HeadingAlign::Right ? Qt::AlignRight
                                                                            : Qt::AlignLeft;
        auto* item = new QTableWidgetItem(toQString(h.text));
        item->setTextAlignment(align | Qt::AlignVCenter);
        grid->setHorizontalHeaderItem(c, item);
    }
}

// An optional date's box as the fill shows it.
void showDate(QLineEdit* box, const setup::DateShown& d) {
    if (d.text) box->setText(toQString(*d.text));
    plat::setBackColor(box, d.colour);
    setTip(box, d.tip);
}

}  // namespace

FWDInfoFrame::FWDInfoFrame(shell::Page& page, calibdata::pages::SetupPage& setup, QWidget* fraFWD)
    : QObject(fraFWD), page_(page), setup_(setup), fraFWD_(fraFWD) {
    auto label = [&](const char* name, int left, int top, int width, const char* caption, QWidget* in) {
        return page_.addControl<QLabel>(name, left, top, width, 285, kTag, in, QString::fromLatin1(caption));
    };
    auto box = [&](const char* name, int left, int top, int width, QWidget* in) {
        return page_.addControl<QLineEdit>(name, left, top, width, 315, kTag, in);
    };

    // The FWD's identity, in two columns below the units frame of the form.
    // Unit and model, serial and operator side by side; the two folder boxes across the
    // whole frame, wide enough for the stand-in text they show until a folder is chosen.
    fraFWDData_ = page_.addControl<QGroupBox>("fraFWDData", 240, 1600, 5400, 1560, kTag, fraFWD_);
    const char* idNames[] = {"txtFWDName", "txtFWDModel", "txtFWDSerial", "txtFWDOperator", "txtFWDOwner", "txtFWDUnitFolder"};
    const char* idLabels[] = {"Unit:", "Model:", "Serial No.:", "Operator:", "Owner Folder:", "FWD Folder:"};
    const char* idLabelNames[] = {"lblFWDName", "lblFWDModel", "lblFWDSerial", "lblFWDOperator", "lblFWDOwner", "lblFWDUnitFolder"};
    QLineEdit* idBoxes[6];
    for (int k = 0; k < 6; ++k) {
        const bool folder = k >= 4;
        const int column = folder ? 0 : k % 2, row = folder ? k - 2 : k / 2;
        const int left = 60 + column * 2660, top = 180 + row * 340;
        label(idLabelNames[k], left, top + 15, 1080, idLabels[k], fraFWDData_)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        idBoxes[k] = box(idNames[k], left + 1120, top, folder ? 4120 : 1460, fraFWDData_);
    }
    txtFWDName_ = idBoxes[0];
    txtFWDModel_ = idBoxes[1];
    txtFWDSerial_ = idBoxes[2];
    txtFWDOperator_ = idBoxes[3];
    txtFWDOwner_ = idBoxes[4];
    txtFWDUnitFolder_ = idBoxes[5];
    txtFWDOwner_->setText(toQString(setup::kFolderPlaceholder));
    txtFWDUnitFolder_->setText(toQString(setup::kFolderPlaceholder));

    // Maker, sensor type and the read button.
    lblFWDMfg_ = label("lblFWDMfg", 3480, 400, 2200, "Manufacturer:", fraFWD_);
    cboFWDMfg_ = page_.addControl<QComboBox>("cboFWDMfg", 5760, 360, 2200, 375, kTag, fraFWD_);
    for (const char* maker : setup::kMakerNames) cboFWDMfg_->addItem(QString::fromLatin1(maker));
    cboFWDMfg_->setCurrentIndex(-1);
    lblSensorType_ = label("lblSensorType", 3480, 880, 2200, "Sensor Type:", fraFWD_);
    cboSensorType_ = page_.addControl<QComboBox>("cboSensorType", 5760, 840, 2200, 375, kTag, fraFWD_);
    cboSensorType_->addItems({QStringLiteral("Geophones"), QStringLiteral("Seismometers")});
    cmdReadFWDConfig_ = page_.addControl<QPushButton>("cmdReadFWDConfig", 8160, 360, 3120, 480, kTag, fraFWD_,
                                                      QStringLiteral("&Read FWD Configuration"));

    // The load cell.
    fraFWDLoadCell_ = page_.addControl<QGroupBox>("fraFWDLoadCell", 5880, 1320, 5400, 1300, kTag, fraFWD_,
                                                  QStringLiteral("LoadCell"));
    label("lblFWDLCSerial", 120, 255, 2000, "Serial No.:", fraFWDLoadCell_);
    txtFWDLCSerial_ = box("txtFWDLCSerial", 2200, 240, 3050, fraFWDLoadCell_);
    label("lblFWDLCCalDate", 120, 615, 2000, "Last Calibration Date:", fraFWDLoadCell_);
    txtFWDLCCalDate_ = box("txtFWDLCCalDate", 2200, 600, 3050, fraFWDLoadCell_);
    label("lblFWDLCGain", 120, 975, 2000, "Initial Gain:", fraFWDLoadCell_);
    txtFWDLCGain_ = box("txtFWDLCGain", 2200, 960, 3050, fraFWDLoadCell_);

    // The deflection sensors: the count, the date and the hints in a column at the left, so
    // that the grid beside them has the frame's whole height for the header and twelve
    // sensors.
    fraFWDSensors_ = page_.addControl<QGroupBox>("fraFWDSensors", 5880, 2700, 5400, 3340, kTag, fraFWD_,
                                                 QStringLiteral("Deflection Sensors"));
    label("lblNumSensors", 120, 255, 1800, "Number of Sensors:", fraFWDSensors_);
    cboNumSensors_ = page_.addControl<QComboBox>("cboNumSensors", 120, 540, 900, 375, kTag, fraFWDSensors_);
    for (int n = setup::kFewestSensors; n <= setup::kMostSensors; ++n) cboNumSensors_->addItem(QString::number(n));
    cboNumSensors_->setCurrentIndex(-1);
    label("lblFWDSensorCalDate", 120, 1035, 1800, "Last Calibration Date:", fraFWDSensors_);
    txtFWDSensorCalDate_ = box("txtFWDSensorCalDate", 120, 1320, 1800, fraFWDSensors_);
    grdSensor_ = page_.addControl<QTableWidget>("grdSensor", 2040, 240, 3240, 3040, kTag, fraFWDSensors_);
    grdSensor_->setColumnCount(kColumns);
    grdSensor_->verticalHeader()->setVisible(false);
    grdSensor_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSensor_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The number and the gain as wide as their headings, the serial taking the rest.
    grdSensor_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdSensor_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    shell::FitRowsToText(grdSensor_);
    Text1_ = box("Text1", 0, 0, 1000, fraFWDSensors_);
    Text1_->setVisible(false);
    auto hint = [&](const char* name, int top, std::string_view caption) {
        QLabel* l = page_.addControl<QLabel>(name, 120, top, 1800, 500, kTag, fraFWDSensors_, toQString(caption));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    lblDuplicateHint_ = hint("lblDuplicateHint", 1800, setup::kDuplicateHint);
    plat::setBackColor(lblDuplicateHint_, calibdata::pages::ColourLightOrange);
    lblDuplicateHint_->setVisible(false);
    lblHyphenHint_ = hint("lblHyphenHint", 2400, setup::kHyphenHint);
    plat::setBackColor(lblHyphenHint_, setup::ColourLightPeach);
    lblHyphenHint_->setVisible(false);

    // The calibration folders and the history database.
    fraFWDDataBase_ = page_.addControl<QGroupBox>("fraFWDDataBase", 240, 3220, 5400, 2820, kTag, fraFWD_,
                                                  QStringLiteral("Calibration Folder"));
    DirFWDOwner_ = page_.addControl<FolderList>("DirFWDOwner", 120, 260, 3600, 1170, kTag, fraFWDDataBase_);
    cmdNewOwner_ = page_.addControl<QPushButton>("cmdNewOwner", 3840, 260, 1440, 450, kTag, fraFWDDataBase_,
                                                 QStringLiteral("New O&wner"));
    cmdNewFWD_ = page_.addControl<QPushButton>("cmdNewFWD", 3840, 800, 1440, 450, kTag, fraFWDDataBase_,
                                               QStringLiteral("&New FWD"));
    txtCalibrationFolder_ = box("txtCalibrationFolder", 120, 1480, 5160, fraFWDDataBase_);
    txtCalibrationFolder_->setReadOnly(true);
    msfgOwner_ = page_.addControl<QTableWidget>("msfgOwner", 120, 1840, 2520, 520, kTag, fraFWDDataBase_);
    msfgFWDUnit_ = page_.addControl<QTableWidget>("msfgFWDUnit", 2760, 1840, 2520, 520, kTag, fraFWDDataBase_);
    for (QTableWidget* g : {msfgOwner_, msfgFWDUnit_}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->setVisible(false);
    }
    setTip(msfgOwner_, setup::kOwnerGridTip);
    setTip(msfgFWDUnit_, setup::kUnitGridTip);
    lblHistoryDatabase_ = page_.addControl<QLabel>("lblHistoryDatabase", 120, 2380, 5160, 400, kTag, fraFWDDataBase_);
    lblHistoryDatabase_->setWordWrap(true);
    lblHistoryDatabase_->setVisible(false);

    // The JILS help panel: the form's own when it has one.
    fraSetupHelp_ = page_.findChild<QGroupBox*>(QStringLiteral("fraSetupHelp"));
    if (!fraSetupHelp_) {
        fraSetupHelp_ = page_.addControl<QGroupBox>("fraSetupHelp", 8160, 960, 3120, 1500, kTag, fraFWD_,
                                                    QStringLiteral("JILS Files to Open"));
        const char* help[3] = {"*.cfg (Load cell gain) ", "*.DAT (sensor numbers)", "SETUp.PAr (sensor gains)"};
        for (int i = 0; i < 3; ++i)
            label(shell::ArrayControlName("lblSetupHelp", i).c_str(), 120, 330 + 360 * i, 2880, help[i], fraSetupHelp_);
    }
    fraSetupHelp_->setVisible(false);

    // Handlers.
    auto G = [](auto f) { return shell::Guarded(std::move(f)); };
    connect(txtFWDModel_, &QLineEdit::textChanged, this, G([this](const QString& t) {
                state().DeviceModelNumber = fromQString(t);
                setup::SetElement(warmUp_, "Device Information", "DeviceModelNumber", state().DeviceModelNumber);
            }));
    connect(txtFWDSerial_, &QLineEdit::textChanged, this, G([this](const QString& t) {
                state().DeviceSerialNumber = fromQString(t);
                setup::SetElement(warmUp_, "Device Information", "DeviceSerialNumber", state().DeviceSerialNumber);
            }));
    connect(txtFWDOperator_, &QLineEdit::textChanged, this, G([this](const QString& t) {
                state().OperatorName = fromQString(t);
                setup::SetElement(warmUp_, "Operations Information", "OperatorName", state().OperatorName);
            }));
    connect(txtFWDLCSerial_, &QLineEdit::textChanged, this, G([this](const QString& t) {
                state().LoadCell.Serial = fromQString(t);
                setup::SetElement(warmUp_, "Device Information", "LoadCellSerialNumber", state().LoadCell.Serial);
                setup::WriteInterimKey(state(), "Device Information", "LoadCellSerialNumber", state().LoadCell.Serial);
            }));
    connect(txtFWDLCGain_, &QLineEdit::returnPressed, this, G([this] { txtFWDLCGain_Validate(); }));
    for (QLineEdit* b : {txtFWDName_, txtFWDLCCalDate_, txtFWDSensorCalDate_, txtFWDLCGain_, Text1_}) b->installEventFilter(this);
    cboFWDMfg_->installEventFilter(this);
    connect(cboFWDMfg_, &QComboBox::activated, this, G([this](int) { cboFWDMfg_Click(); }));
    connect(cboSensorType_, &QComboBox::activated, this, G([this](int) { cboSensorType_Click(); }));
    connect(cboNumSensors_, &QComboBox::activated, this, G([this](int) { cboNumSensors_Click(); }));
    connect(cmdReadFWDConfig_, &QPushButton::clicked, this, G([this] { cmdReadFWDConfig_Click(); }));
    connect(cmdNewOwner_, &QPushButton::clicked, this, G([this] { cmdNewOwner_Click(); }));
    connect(cmdNewFWD_, &QPushButton::clicked, this, G([this] { cmdNewFWD_Click(); }));
    connect(DirFWDOwner_, &FolderList::pathChanged, this, G([this] { DirFWDOwner_Change(); }));
    connect(DirFWDOwner_, &FolderList::released, this, G([this] { CheckFWDData(); }));
    connect(grdSensor_, &QTableWidget::cellClicked, this, G([this](int, int) { grdSensor_EnterCell(); }));
    connect(grdSensor_, &QTableWidget::currentCellChanged, this, G([this](int, int, int, int) {
                if (!rebuilding_) grdSensor_EnterCell();
            }));
    connect(Text1_, &QLineEdit::textChanged, this, G([this](const QString& t) {
                const int row = grdSensor_->currentRow(), col = grdSensor_->currentColumn();
                if (row >= 0 && col >= 0 && !rebuilding_) setCell(row, col, fromQString(t));
            }));
    connect(msfgOwner_, &QTableWidget::currentCellChanged, this, G([this](int, int, int, int) { msfgOwner_EnterCell(); }));

    LoadHistoryGrids();
}

FWDInfoFrame::~FWDInfoFrame() = default;

calibdata::CalibState& FWDInfoFrame::state() const { return page_.state(); }

QWidget* FWDInfoFrame::formControl(const char* name) const { return page_.findChild<QWidget*>(QString::fromLatin1(name)); }

void FWDInfoFrame::focusIfShown(QWidget* w) {
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

calibdata::PDDXFile& FWDInfoFrame::pdxOrvaneDDX() {
    if (!orvaneDDX_) orvaneDDX_ = std::make_unique<calibdata::PDDXFile>();
    return *orvaneDDX_;
}

// ---- Filling the page ---------------------------------------------------------------------

void FWDInfoFrame::optFWD_Click() {
    Text1_->setVisible(false);
    fraFWD_->raise();
    fillPage();
}

void FWDInfoFrame::reportFillFailure(const std::string& what) {
    plat::MsgBox(setup::FillFailureMessage(what), plat::vbOKOnly + plat::vbExclamation);
}

void FWDInfoFrame::fillPage() {
    calibdata::CalibState& s = state();
    // A step that fails is told, and the page check still runs, so that a half-filled page
    // never offers Next.
    auto step = [this](auto&& f) {
        try {
            f();
            return true;
        } catch (const plat::FileError& e) {
            reportFillFailure(setup::FolderOpenFailure(e.path(), e.description()));
        } catch (const std::exception& e) {
            reportFillFailure(e.what());
        }
        CheckFWDData();
        return false;
    };

    Text1_->setFont(grdSensor_->font());
    if (!step([&] {
            setup::FoldersShown folders = setup::FolderListStart(s);
            if (folders.unitFolderSet) {
                plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourButtonFace);
                plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourButtonFace);
            }
            setup::TakeInterimFolders(s, folders);
            if (folders.ownerBox) txtFWDOwner_->setText(toQString(*folders.ownerBox));
            if (folders.calibrationFolder) txtCalibrationFolder_->setText(plat::pathToQString(*folders.calibrationFolder));
            if (folders.unitBox) txtFWDUnitFolder_->setText(plat::pathToQString(*folders.unitBox));
            setFolderListPath(folders.list);
        }))
        return;

    if (setup::MakerBeforeValues(s)) {
        selectMaker(s.Manufacturer);
        cboSensorType_->setVisible(true);
        fraFWDData_->setVisible(true);
    }
    const setup::FWDPageValues v = setup::PageValues(s);
    txtFWDName_->setText(toQString(v.name));
    txtFWDModel_->setText(toQString(v.model));
    txtFWDSerial_->setText(toQString(v.serial));
    txtFWDOperator_->setText(toQString(v.operatorName));
    if (s.SensorStand >= 0 && s.SensorStand < cboSensorType_->count()) cboSensorType_->setCurrentIndex(s.SensorStand);
    txtFWDLCSerial_->setText(toQString(v.loadCellSerial));
    showDate(txtFWDLCCalDate_, v.loadCellDate);
    txtFWDLCGain_->setText(toQString(v.loadCellGain));
    showDate(txtFWDSensorCalDate_, v.sensorDate);

    if (!step([&] {
            if (auto problem = setup::SensorCountProblem(s.NumberOfDeflectionSensors)) throw std::runtime_error(*problem);
            selectSensorCount(s.NumberOfDeflectionSensors);
        }))
        return;
    selectMaker(s.Manufacturer);
    rebuildGrid(true);
    CheckFWDData();
    focusIfShown(cboFWDMfg_);
    setup_.AllowCalibration();
}

void FWDInfoFrame::selectSensorCount(int count) {
    const QSignalBlocker block(cboNumSensors_);
    cboNumSensors_->setCurrentIndex(count - setup::kFewestSensors);
    cboNumSensors_Click();
}

void FWDInfoFrame::selectMaker(int position) {
    {
        const QSignalBlocker block(cboFWDMfg_);
        cboFWDMfg_->setCurrentIndex(position >= 0 && position < cboFWDMfg_->count() ? position : -1);
    }
    cboFWDMfg_Click();
}

void FWDInfoFrame::rebuildGrid(bool filling) {
    calibdata::CalibState& s = state();
    const int n = std::clamp<int>(s.NumberOfDeflectionSensors, 0, setup::kMostSensors);
    rebuilding_ = true;
    grdSensor_->clearContents();
    grdSensor_->setRowCount(0);
    setHeader(grdSensor_, filling ? setup::kFilledHeadings : setup::kCountHeadings);
    grdSensor_->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        setCell(i, 0, std::to_string(i + 1));
        setCell(i, 1, s.SensorData(i).Serial);
        setCell(i, 2, plat::Format(s.SensorData(i).InitialGain, "0.0000"));
    }
    rebuilding_ = false;
}

void FWDInfoFrame::setCell(int row, int column, const std::string& text) {
    QTableWidgetItem* item = grdSensor_->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdSensor_->setItem(row, column, item);
    }
    item->setText(toQString(text));
}

std::string FWDInfoFrame::cellText(int row, int column) const {
    const QTableWidgetItem* item = grdSensor_->item(row, column);
    return item ? fromQString(item->text()) : std::string();
}

void FWDInfoFrame::colourCell(int row, int column, calibdata::pages::Colour colour) {
    QTableWidgetItem* item = grdSensor_->item(row, column);
    if (!item) return;
    item->setBackground(plat::basicColor(colour));
    item->setData(Qt::UserRole, static_cast<qulonglong>(colour));
}

// ---- Page check -----------------------------------------------------------------------------

void FWDInfoFrame::CheckFWDData() {
    calibdata::CalibState& s = state();
    setup::CheckInput in;
    in.sensorCount = s.NumberOfDeflectionSensors;
    for (int r = 0; r < grdSensor_->rowCount(); ++r) {
        in.serialCells.push_back(cellText(r, 1));
        in.gainCells.push_back(cellText(r, 2));
    }
    in.loadCellGain = s.LoadCell.InitialGain;
    in.unitFolderText = plat::pathFromQString(txtFWDUnitFolder_->text());  // a folder's name: file system bytes
    const setup::CheckResult r = setup::CheckFWDData(in);

    plat::setBackColor(cboNumSensors_, r.countColour);
    setup::ApplyCheck(r, s, warmUp_, page_.context().clone.GetFWDName());
    lblDuplicateHint_->setVisible(r.duplicateHint);
    lblHyphenHint_->setVisible(r.hyphenHint);
    for (std::size_t i = 0; i < r.serials.size(); ++i) {
        colourCell(static_cast<int>(i), 1, r.serialColours[i]);
        colourCell(static_cast<int>(i), 2, r.gainColours[i]);
    }
    plat::setBackColor(txtFWDLCGain_, r.loadCellGainColour);
    setTip(txtFWDLCGain_, r.loadCellGainTip);
    plat::setBackColor(cboFWDMfg_, calibdata::pages::ColourWindowBackground);
    if (r.readButtonNext) {
        focusIfShown(cmdReadFWDConfig_);
        plat::setBackColor(cmdReadFWDConfig_, calibdata::pages::ColourLightCyan);
    }
    plat::setBackColor(txtFWDUnitFolder_, r.unitFolderColour);
    if (QWidget* pageButton = formControl("optFWD")) plat::setBackColor(pageButton, r.pageButton);
    if (auto* next = qobject_cast<QPushButton*>(formControl("cmdNext"))) {
        next->setVisible(r.complete);
        plat::setBackColor(next, r.nextColour);
        if (r.complete) focusIfShown(next);
    }
    setup_.AllowCalibration();
    page_.context().clone.SetFWDOwnerName(s.DeviceOwner);
    page_.context().clone.SetFWDName(s.DeviceDesignationName);
}

// ---- Boxes ------------------------------------------------------------------------------------

bool FWDInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !validating_) {
        bool cancel = false;
        validating_ = true;
        try {
            if (watched == txtFWDName_) cancel = txtFWDName_Validate();
            else if (watched == txtFWDLCCalDate_) cancel = txtFWDLCCalDate_Validate();
            else if (watched == txtFWDSensorCalDate_) cancel = txtFWDSensorCalDate_Validate();
            else if (watched == txtFWDLCGain_) cancel = txtFWDLCGain_Validate();
            else if (watched == Text1_) {
                cancel = Text1_Validate();
                if (!cancel) Text1_->setVisible(false);
            }
        } catch (...) {
            shell::ReportUnhandledError(std::current_exception());
        }
        validating_ = false;
        if (cancel) static_cast<QWidget*>(watched)->setFocus();
    } else if (event->type() == QEvent::KeyPress && watched == Text1_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            shell::Guarded([this, key] { Text1_KeyDown(key); })();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == cboFWDMfg_) {
        shell::Guarded([this] { cboFWDMfg_KeyUp(); })();
    }
    return QObject::eventFilter(watched, event);
}

bool FWDInfoFrame::txtFWDName_Validate() {
    state().DeviceDesignationName = textOf(txtFWDName_);
    setup::SetElement(warmUp_, "Device Information", "DeviceDesignationName", state().DeviceDesignationName);
    return false;
}

namespace {
// A date box on leaving: true keeps the focus in it.
bool validateDate(QLineEdit* box, plat::DateTime& variable, calibdata::PDDXFile& warmUp, const calibdata::CalibState& s,
                  const char* key) {
    const setup::DateBox d = setup::CheckDateBox(fromQString(box->text()));
    plat::setBackColor(box, d.colour);
    if (d.kind == setup::Typed::Accepted) {
        box->setText(toQString(d.text));
        variable = d.date;
        setup::SetElement(warmUp, "Device Calibration", key, d.text);
        setup::WriteInterimKey(s, "Device Calibration", key, d.text);
        return false;
    }
    if (d.kind == setup::Typed::Empty) {
        variable = plat::DateTime{};
        return false;
    }
    plat::MsgBox(std::string(setup::kInvalidDateMessage), plat::vbOKOnly);
    return true;
}
}  // namespace

bool FWDInfoFrame::txtFWDLCCalDate_Validate() {
    return validateDate(txtFWDLCCalDate_, state().LoadCell.CalibrationCenterDate, warmUp_, state(),
                        "LoadCellCalibrationCenterDate");
}

bool FWDInfoFrame::txtFWDSensorCalDate_Validate() {
    return validateDate(txtFWDSensorCalDate_, state().SensorCalibrationDate, warmUp_, state(), "SensorCalibrationCenterDate");
}

bool FWDInfoFrame::txtFWDLCGain_Validate() {
    calibdata::CalibState& s = state();
    const setup::GainBox g = setup::CheckLoadCellGain(textOf(txtFWDLCGain_));
    bool cancel = false;
    switch (g.kind) {
    case setup::Typed::Accepted:
        txtFWDLCGain_->setText(toQString(g.text));
        s.LoadCell.InitialGain = g.value;
        setup::SetElement(warmUp_, "Device Calibration", "LoadCellCalibrationCenterGain", g.text);
        setup::WriteInterimKey(s, "Device Calibration", "LoadCellCalibrationCenterGain", g.text);
        plat::setBackColor(txtFWDLCGain_, calibdata::pages::ColourWindowBackground);
        CheckFWDData();
        break;
    case setup::Typed::Zero:
        s.LoadCell.InitialGain = 0;
        plat::MsgBox(std::string(setup::kLoadCellGainZeroMessage), plat::vbOKOnly);
        break;
    default:
        plat::MsgBox(std::string(setup::kInvalidGainMessage), plat::vbOKOnly);
        cancel = true;
        break;
    }
    CheckFWDData();
    return cancel;
}

void FWDInfoFrame::cboNumSensors_Click() {
    calibdata::CalibState& s = state();
    if (cboNumSensors_->currentIndex() < 0) return;
    s.NumberOfDeflectionSensors = static_cast<std::int16_t>(cboNumSensors_->currentText().toInt());
    setup::SetElement(warmUp_, "Device Configuration", "NumberOfDeflectionSensors",
                      std::to_string(s.NumberOfDeflectionSensors));
    rebuildGrid(false);
}

void FWDInfoFrame::cboSensorType_Click() {
    if (cboSensorType_->currentIndex() < 0) return;
    state().SensorStand = static_cast<std::int16_t>(cboSensorType_->currentIndex());
    cmdReadFWDConfig_->setVisible(true);
    plat::setBackColor(cmdReadFWDConfig_, calibdata::pages::ColourLightCyan);
}

// ---- Sensor grid editor ------------------------------------------------------------------------

void FWDInfoFrame::grdSensor_EnterCell() {
    const int row = grdSensor_->currentRow(), col = grdSensor_->currentColumn();
    if (row < 0 || col < 0) return;
    {
        const QSignalBlocker block(Text1_);
        Text1_->setText(toQString(cellText(row, col)));
    }
    EditSensorCell();
}

void FWDInfoFrame::EditSensorCell() {
    QTableWidgetItem* item = grdSensor_->currentItem();
    if (!item) return;
    const QRect cell = grdSensor_->visualItemRect(item);
    const QPoint at = grdSensor_->viewport()->mapTo(fraFWDSensors_, cell.topLeft());
    Text1_->setGeometry(QRect(at, cell.size()));
    Text1_->setVisible(true);
    Text1_->raise();
    Text1_->setFocus();
}

bool FWDInfoFrame::Text1_Validate() {
    CheckFWDData();
    const int row = grdSensor_->currentRow(), col = grdSensor_->currentColumn();
    if (row < 0 || col != 2) return false;
    const setup::GainBox g = setup::CheckSensorGain(textOf(Text1_));
    switch (g.kind) {
    case setup::Typed::Accepted:
        Text1_->setText(toQString(g.text));
        state().SensorData(row).InitialGain = g.value;
        colourCell(row, col, calibdata::pages::ColourWindowBackground);
        CheckFWDData();
        return false;
    case setup::Typed::Zero: plat::MsgBox(std::string(setup::kSensorGainZeroMessage), plat::vbOKOnly); return true;
    default: plat::MsgBox(std::string(setup::kInvalidGainMessage), plat::vbOKOnly); return true;
    }
}

void FWDInfoFrame::Text1_KeyDown(int key) {
    const int rows = grdSensor_->rowCount();
    if (rows == 0) return;
    int row = std::max(0, grdSensor_->currentRow()), col = std::max(0, grdSensor_->currentColumn());
    validating_ = true;
    bool cancel = false;
    try {
        cancel = Text1_Validate();
    } catch (...) {
        validating_ = false;
        throw;
    }
    validating_ = false;
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        if (cancel) {
            Text1_->setFocus();
            return;
        }
        row = key == Qt::Key_Down ? (row + 1) % rows : (row + rows - 1) % rows;
        grdSensor_->setCurrentCell(row, col);  // EnterCell moves the editor
        return;
    }
    col = (col + 1) % kColumns;
    if (col == 0 && !cancel) row = (row + 1) % rows;
    rebuilding_ = true;
    grdSensor_->setCurrentCell(row, col);
    rebuilding_ = false;
    grdSensor_EnterCell();
}

// ---- Makers and reading -------------------------------------------------------------------------

void FWDInfoFrame::cboFWDMfg_Click() {
    calibdata::CalibState& s = state();
    const int position = cboFWDMfg_->currentIndex();
    const auto row = setup::ChooseMaker(s, position);
    if (row) {
        fraSetupHelp_->setVisible(row->jilsHelp);
        {
            const QSignalBlocker block(cboSensorType_);
            cboSensorType_->clear();
            for (const std::string& t : row->sensorTypes) cboSensorType_->addItem(toQString(t));
            cboSensorType_->setCurrentIndex(-1);
        }
        if (row->selectsGeophone) {
            {
                const QSignalBlocker block(cboSensorType_);
                cboSensorType_->setCurrentIndex(0);
            }
            cboSensorType_Click();
        } else {
            cmdReadFWDConfig_->setVisible(false);
        }
    }
    cboSensorType_->setVisible(true);
    if (!cmdReadFWDConfig_->isHidden()) lblSensorType_->setVisible(true);
    page_.setDefaultButton(cmdReadFWDConfig_);
}

void FWDInfoFrame::cboFWDMfg_KeyUp() {
    if (state().Manufacturer != 3) return;
    plat::MsgBox(std::string(setup::kKuabSensorTypeQuestion), plat::vbOKOnly + plat::vbQuestion, plat::appTitle());
    focusIfShown(cboSensorType_);
}

void FWDInfoFrame::ReadFWDConfig(const std::string& fileName) {
    setup::ReadFWDConfig(state(), warmUp_, state().SensorCalibrationDate, fileName);
}

void FWDInfoFrame::showFilledFrames() {
    for (QWidget* w : {static_cast<QWidget*>(fraFWDData_), static_cast<QWidget*>(fraFWDLoadCell_),
                       static_cast<QWidget*>(fraFWDSensors_), static_cast<QWidget*>(fraFWDDataBase_)})
        w->setVisible(true);
}

void FWDInfoFrame::cmdReadFWDConfig_Click() {
    calibdata::CalibState& s = state();
    plat::FileDialogRequest req;
    req.initialDir = s.LocationOfFWDDataTransfer;
    req.filter = s.FWDFileFilter;
    req.title = "Open FWD Warm-up or config file";
    const auto chosen = plat::seams().fileDialog->open(req);
    if (!chosen || chosen->empty()) return;

    const setup::PreparedFile file = setup::PrepareFWDFile(s, *chosen);
    setup_.SetFWDDataFolder(s.LocationOfFWDDataTransfer);
    setup_.txtFWDDataFolder_validate();
    setup_.SetSimDataLocation(s.LocationOfFWDDataTransfer);
    setup_.txtSimDataLocation_validate();
    if (!file.ok) {
        plat::MsgBox(file.message, plat::vbOKOnly);
        return;
    }
    if (s.ConverterFileTypeCode != 0) plat::setBackColor(cmdReadFWDConfig_, calibdata::pages::ColourButtonFace);
    try {
        ReadFWDConfig(file.path);
    } catch (const std::exception&) {
        plat::MsgBox(std::string(setup::kReadProblem), plat::vbOKOnly);
        return;
    }
    if (s.AutoPrint) calibdata::PrintTextFile(file.path);
    optFWD_Click();
    showFilledFrames();
    setup_.AllowCalibration();
    if (page_.defaultButton() == cmdReadFWDConfig_) page_.setDefaultButton(nullptr);
}

// ---- Folders ------------------------------------------------------------------------------------

void FWDInfoFrame::setFolderListPath(const fs::path& folder) { DirFWDOwner_->setPath(folder); }

void FWDInfoFrame::DirFWDOwner_Change() {
    calibdata::CalibState& s = state();
    const fs::path chosen = DirFWDOwner_->path();
    txtCalibrationFolder_->setText(plat::pathToQString(chosen.string()));
    switch (setup::LevelOf(chosen)) {
    case setup::Level::Improper: {
        plat::MsgBox(std::string(setup::kImproperDirectory), plat::vbOKOnly + plat::vbCritical);
        fs::path target;
        if (s.DeviceOwnerSNFolder && !s.DeviceOwnerSNFolder->empty()) {
            target = *s.DeviceOwnerSNFolder;
            plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourButtonFace);
            plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourButtonFace);
        } else {
            target = setup::EnsureCalibrationRoot(s);
        }
        // A target that is itself improper would send the list back here for ever.
        if (choosingFolder_ || setup::LevelOf(target) == setup::Level::Improper) return;
        choosingFolder_ = true;
        try {
            setFolderListPath(target);
        } catch (...) {
            choosingFolder_ = false;
            throw;
        }
        choosingFolder_ = false;
        return;
    }
    case setup::Level::Owner:
        setup::TakeOwnerFolder(s, chosen);
        txtFWDOwner_->setText(toQString(s.DeviceOwner));
        plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourWindowBackground);
        break;
    case setup::Level::FWD:
        setup::TakeFWDFolder(s, chosen);
        page_.context().clone.SetFWDName(s.DeviceOwnerSNFolder->filename().string());
        txtFWDOwner_->setText(toQString(s.DeviceOwner));
        txtFWDUnitFolder_->setText(plat::pathToQString(s.DeviceOwnerSNFolder->filename().string()));
        plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourWindowBackground);
        plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourWindowBackground);
        break;
    case setup::Level::Other: return;
    }
    if (fraFWDDataBase_->isVisible()) focusIfShown(txtCalibrationFolder_);
}

void FWDInfoFrame::cmdNewOwner_Click() {
    DirFWDOwner_->setEnabled(true);
    const auto answer = plat::seams().inputBox->ask(setup::NewOwnerQuestion());
    const setup::NewFolder made = setup::MakeOwnerFolder(state(), answer);
    if (made.made != setup::Made::Created) {
        plat::MsgBox(made.message, plat::vbOKOnly, made.title);
        return;
    }
    setFolderListPath(made.folder);
}

void FWDInfoFrame::cmdNewFWD_Click() {
    calibdata::CalibState& s = state();
    DirFWDOwner_->setEnabled(true);
    if (auto none = setup::NeedsOwner(s)) {
        plat::MsgBox(none->message, plat::vbOKOnly, none->title);
        return;
    }
    const auto answer = plat::seams().inputBox->ask(setup::NewFWDQuestion(textOf(txtFWDModel_), textOf(txtFWDSerial_)));
    const setup::NewFolder made = setup::MakeFWDFolder(s, answer);
    if (made.made != setup::Made::Created) {
        plat::MsgBox(made.message, plat::vbOKOnly, made.title);
        return;
    }
    setFolderListPath(made.folder);
    if (setup::IsFWDLevel(made.folder)) {
        if (plat::MsgBox(setup::FWDChoiceQuestion(made.folder), plat::vbOKCancel + plat::vbQuestion) == plat::vbOK) {
            setup::TakeFWDFolder(s, made.folder);
            txtFWDOwner_->setText(toQString(s.DeviceOwner));
            txtFWDUnitFolder_->setText(plat::pathToQString(made.folder.filename().string()));
            plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourWindowBackground);
            plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourWindowBackground);
        }
    } else {
        plat::MsgBox(std::string(setup::kNotFWDLevel), plat::vbOKOnly);
    }
    CheckFWDData();
}

void FWDInfoFrame::msfgOwner_EnterCell() {
    const int row = msfgOwner_->currentRow();
    if (row < 0) return;
    {
        const QSignalBlocker block(msfgOwner_);
        msfgOwner_->setCurrentCell(row, 0);
    }
    if (const QTableWidgetItem* item = msfgOwner_->item(row, 0)) txtFWDOwner_->setText(item->text());
}

void FWDInfoFrame::LoadHistoryGrids() {
    const calibdata::CalibState& s = state();
    for (QTableWidget* g : {msfgOwner_, msfgFWDUnit_}) {
        const QSignalBlocker block(g);
        g->clear();
        g->setRowCount(0);
        g->setColumnCount(0);
    }
    lblHistoryDatabase_->setVisible(false);
    if (s.ProgramFolder.empty()) return;
    const std::string file = setup::HistoryDatabasePath(s).string();
    try {
        const plat::TableRows owners = plat::seams().tables->read(file, "FWDs Owners");
        const plat::TableRows units = plat::seams().tables->read(file, "FWD Information");
        auto fill = [](QTableWidget* g, const plat::TableRows& t) {
            const QSignalBlocker block(g);
            g->setColumnCount(static_cast<int>(t.columns.size()));
            QStringList headers;
            for (const std::string& c : t.columns) headers << toQString(c);
            g->setHorizontalHeaderLabels(headers);
            g->setRowCount(static_cast<int>(t.rows.size()));
            for (std::size_t r = 0; r < t.rows.size(); ++r)
                for (std::size_t c = 0; c < t.rows[r].size() && c < t.columns.size(); ++c)
                    g->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(toQString(t.rows[r][c])));
        };
        fill(msfgOwner_, owners);
        fill(msfgFWDUnit_, units);
    } catch (const plat::TableError& e) {
        // The file's name and the cause under the grids; its whole path where the pointer rests.
        lblHistoryDatabase_->setText(plat::displayToQString(setup::HistoryDatabaseProblem(e.file(), e.cause())));
        lblHistoryDatabase_->setToolTip(plat::displayToQString(e.file()));
        lblHistoryDatabase_->setVisible(true);
    }
}

// ---- Data sets ---------------------------------------------------------------------------------

std::optional<std::string> FWDInfoFrame::UpdateWarmUp() { return setup::UpdateWarmUp(state(), warmUp_, plat::Now()); }

void FWDInfoFrame::SaveOrvaneDDX(const std::string& fileName) {
    calibdata::PDDXFile& result = pdxOrvaneDDX();
    setup::FillOrvaneDDX(state(), result, fileName, plat::Now());
    plat::writeFileAtomic(fileName, PDDXText(result));
}

// One date for the page, the history and the certificate: the state's.
plat::DateTime FWDInfoFrame::SensorCalibrationDate() const { return state().SensorCalibrationDate; }

}  // namespace setup
