#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/PathBox.h"
#include "platform/qt/QtText.h"
#include "setup/FWDDataSets.h"
#include "setup/FWDFolders.h"
#include "setup/FWDHistoryDatabase.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageFill.h"
#include "setup/FWDPageInput.h"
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
#include <utility>

namespace setup {

using shell::kTag;

namespace fs = std::filesystem;

namespace {

using plat::fromQString;
using plat::toQString;

// A tip of "" takes the tip away.
void setTip(QWidget* w, std::string_view tip) { w->setToolTip(tip.empty() ? QString() : toQString(tip)); }

std::string textOf(const QLineEdit* box) { return fromQString(box->text()); }

void setHeader(QTableWidget* grid, const setup::HeadingPieces& pieces) {
    for (int c = 0; c < kSensorColumns; ++c) {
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

// A history table in its grid, every cell a text.
void fillTable(QTableWidget* g, const plat::TableRows& t) {
    const QSignalBlocker block(g);
    g->setColumnCount(static_cast<int>(t.columns.size()));
    QStringList headers;
    for (const std::string& c : t.columns) headers << toQString(c);
    g->setHorizontalHeaderLabels(headers);
    g->setRowCount(static_cast<int>(t.rows.size()));
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        for (std::size_t c = 0; c < t.rows[r].size() && c < t.columns.size(); ++c)
            g->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(toQString(t.rows[r][c])));
}

// Sets a flag of the page for as long as the scope lasts, an exception's way out included.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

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

FWDInfoFrame::~FWDInfoFrame() = default;

// ---- Building the page ------------------------------------------------------------------

QLabel* FWDInfoFrame::addLabel(const char* name, int left, int top, int width, const char* caption, QWidget* in) {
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
    for (int k = 0; k < 6; ++k) {
        const bool folder = k >= 4;
        const int column = folder ? 0 : k % 2, row = folder ? k - 2 : k / 2;
        const int left = 60 + column * 2660, top = 180 + row * 340;
        addLabel(rows[k].label, left, top + 15, 1080, rows[k].caption, fraFWDData_)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *rows[k].made = addBox(rows[k].box, left + 1120, top, folder ? 4120 : 1460, fraFWDData_);
    }
    txtFWDOwner_->setText(toQString(setup::kFolderPlaceholder));
    txtFWDUnitFolder_->setText(toQString(setup::kFolderPlaceholder));
}

void FWDInfoFrame::buildMakerRow() {
    // Maker, sensor type and the read button.
    lblFWDMfg_ = addLabel("lblFWDMfg", 3480, 400, 2200, "Manufacturer:", fraFWD_);
    cboFWDMfg_ = page_.addControl<QComboBox>("cboFWDMfg", 5760, 360, 2200, 375, kTag, fraFWD_);
    for (const char* maker : setup::kMakerNames) cboFWDMfg_->addItem(QString::fromLatin1(maker));
    cboFWDMfg_->setCurrentIndex(-1);
    lblSensorType_ = addLabel("lblSensorType", 3480, 880, 2200, "Sensor Type:", fraFWD_);
    cboSensorType_ = page_.addControl<QComboBox>("cboSensorType", 5760, 840, 2200, 375, kTag, fraFWD_);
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
    cboNumSensors_->setCurrentIndex(-1);
    addLabel("lblFWDSensorCalDate", 120, 1035, 1800, "Last Calibration Date:", fraFWDSensors_);
    txtFWDSensorCalDate_ = addBox("txtFWDSensorCalDate", 120, 1320, 1800, fraFWDSensors_);
    grdSensor_ = page_.addControl<QTableWidget>("grdSensor", 2040, 240, 3240, 3040, kTag, fraFWDSensors_);
    grdSensor_->setColumnCount(kSensorColumns);
    grdSensor_->verticalHeader()->setVisible(false);
    grdSensor_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSensor_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The number and the gain as wide as their headings, the serial taking the rest.
    grdSensor_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdSensor_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    shell::FitRowsToText(grdSensor_);
    Text1_ = addBox("Text1", 0, 0, 1000, fraFWDSensors_);
    Text1_->setVisible(false);
    struct Hint {
        const char* name;
        std::string_view caption;
        calibdata::pages::Colour colour;
        QLabel** made;
    };
    const Hint hints[] = {{"lblDuplicateHint", setup::kDuplicateHint, calibdata::pages::ColourLightOrange, &lblDuplicateHint_},
                          {"lblHyphenHint", setup::kHyphenHint, setup::ColourLightPeach, &lblHyphenHint_}};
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
    auto G = [](auto f) { return shell::Guarded(std::move(f)); };
    // The boxes whose every change is taken at once.
    const std::pair<QLineEdit*, FWDText> changed[] = {{txtFWDModel_, FWDText::Model},
                                                      {txtFWDSerial_, FWDText::Serial},
                                                      {txtFWDOperator_, FWDText::Operator},
                                                      {txtFWDLCSerial_, FWDText::LoadCellSerial}};
    for (const auto& [box, which] : changed)
        connect(box, &QLineEdit::textChanged, this,
                G([this, which](const QString& t) { setup::TakeText(state(), warmUp_, which, fromQString(t)); }));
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
}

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
            if (folders.unitFolderSet) showFoldersSet();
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
    const std::vector<setup::SensorRow> rows = setup::SensorGridRows(state());
    const FlagScope rebuilding(rebuilding_);
    grdSensor_->clearContents();
    grdSensor_->setRowCount(0);
    setHeader(grdSensor_, filling ? setup::kFilledHeadings : setup::kCountHeadings);
    grdSensor_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < kSensorColumns; ++c) setCell(static_cast<int>(i), c, rows[i][static_cast<std::size_t>(c)]);
}

void FWDInfoFrame::setCell(int row, int column, const std::string& text) {
    QTableWidgetItem* item = grdSensor_->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column == kGainColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
        in.gainCells.push_back(cellText(r, kGainColumn));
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
        colourCell(static_cast<int>(i), kGainColumn, r.gainColours[i]);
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
        {
            const FlagScope validating(validating_);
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
        }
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
    setup::TakeText(state(), warmUp_, FWDText::Name, textOf(txtFWDName_));
    return false;
}

bool FWDInfoFrame::txtFWDLCCalDate_Validate() { return validateDate(txtFWDLCCalDate_, FWDDate::LoadCell); }

bool FWDInfoFrame::txtFWDSensorCalDate_Validate() { return validateDate(txtFWDSensorCalDate_, FWDDate::Sensors); }

// A date box on leaving: true keeps the focus in it.
bool FWDInfoFrame::validateDate(QLineEdit* box, FWDDate which) {
    const setup::DateBox d = setup::TakeDate(state(), warmUp_, which, textOf(box));
    plat::setBackColor(box, d.colour);
    if (d.kind == setup::Typed::Accepted) box->setText(toQString(d.text));
    if (d.kind != setup::Typed::Invalid) return false;
    plat::MsgBox(std::string(setup::kInvalidDateMessage), plat::vbOKOnly);
    return true;
}

bool FWDInfoFrame::txtFWDLCGain_Validate() {
    const setup::GainBox g = setup::TakeLoadCellGain(state(), warmUp_, textOf(txtFWDLCGain_));
    bool cancel = false;
    switch (g.kind) {
    case setup::Typed::Accepted:
        txtFWDLCGain_->setText(toQString(g.text));
        plat::setBackColor(txtFWDLCGain_, calibdata::pages::ColourWindowBackground);
        break;
    case setup::Typed::Zero: plat::MsgBox(std::string(setup::kLoadCellGainZeroMessage), plat::vbOKOnly); break;
    default:
        plat::MsgBox(std::string(setup::kInvalidGainMessage), plat::vbOKOnly);
        cancel = true;
        break;
    }
    // Whatever the box took, the page check judges the page again, once.
    CheckFWDData();
    return cancel;
}

void FWDInfoFrame::cboNumSensors_Click() {
    if (cboNumSensors_->currentIndex() < 0) return;
    setup::TakeSensorCount(state(), warmUp_, cboNumSensors_->currentText().toInt());
    rebuildGrid(false);
}

void FWDInfoFrame::cboSensorType_Click() {
    const auto readButton = setup::TakeSensorType(state(), cboSensorType_->currentIndex());
    if (!readButton) return;
    cmdReadFWDConfig_->setVisible(true);
    plat::setBackColor(cmdReadFWDConfig_, *readButton);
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
    if (row < 0 || col != kGainColumn) return false;
    const setup::GainBox g = setup::TakeSensorGain(state(), row, textOf(Text1_));
    switch (g.kind) {
    case setup::Typed::Accepted:
        Text1_->setText(toQString(g.text));  // and so the cell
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
    const GridCell at{std::max(0, grdSensor_->currentRow()), std::max(0, grdSensor_->currentColumn())};
    bool cancel = false;
    {
        const FlagScope validating(validating_);
        cancel = Text1_Validate();
    }
    const EditorKey move = key == Qt::Key_Down ? EditorKey::Down : key == Qt::Key_Up ? EditorKey::Up : EditorKey::Enter;
    const GridCell to = setup::EditorMove(move, at, rows, cancel);
    if (move != EditorKey::Enter) {
        if (cancel) {
            Text1_->setFocus();
            return;
        }
        grdSensor_->setCurrentCell(to.row, to.column);  // EnterCell moves the editor
        return;
    }
    {
        const FlagScope rebuilding(rebuilding_);
        grdSensor_->setCurrentCell(to.row, to.column);
    }
    grdSensor_EnterCell();
}

// ---- Makers and reading -------------------------------------------------------------------------

void FWDInfoFrame::cboFWDMfg_Click() {
    calibdata::CalibState& s = state();
    const int position = cboFWDMfg_->currentIndex();
    const auto row = setup::ChooseMaker(s, position);
    if (row) {
        if (QWidget* jilsHelp = formControl("fraSetupHelp")) jilsHelp->setVisible(row->jilsHelp);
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
    const auto question = setup::SensorTypeQuestion(state().Manufacturer);
    if (!question) return;
    plat::MsgBox(std::string(*question), plat::vbOKOnly + plat::vbQuestion, plat::appTitle());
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
    const auto chosen = plat::seams().fileDialog->open(setup::ReadFWDConfigDialog(s));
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
    if (file.converted) plat::setBackColor(cmdReadFWDConfig_, calibdata::pages::ColourButtonFace);
    if (auto problem = setup::ReadPreparedFWDFile(s, warmUp_, file.path)) {
        plat::MsgBox(*problem, plat::vbOKOnly);
        return;
    }
    optFWD_Click();
    showFilledFrames();
    setup_.AllowCalibration();
    if (page_.defaultButton() == cmdReadFWDConfig_) page_.setDefaultButton(nullptr);
}

// ---- Folders ------------------------------------------------------------------------------------

void FWDInfoFrame::setFolderListPath(const fs::path& folder) { DirFWDOwner_->setPath(folder); }

void FWDInfoFrame::showFoldersSet() {
    plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourButtonFace);
    plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourButtonFace);
}

void FWDInfoFrame::showFolderNames(const setup::FolderNames& names) {
    txtFWDOwner_->setText(toQString(names.owner));
    plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourWindowBackground);
    if (!names.unit) return;
    txtFWDUnitFolder_->setText(plat::pathToQString(*names.unit));
    plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourWindowBackground);
}

void FWDInfoFrame::DirFWDOwner_Change() {
    calibdata::CalibState& s = state();
    const fs::path chosen = DirFWDOwner_->path();
    txtCalibrationFolder_->setText(plat::pathToQString(chosen.string()));
    switch (setup::LevelOf(chosen)) {
    case setup::Level::Improper: {
        plat::MsgBox(std::string(setup::kImproperDirectory), plat::vbOKOnly + plat::vbCritical);
        // Back where the page starts the list: the FWD's folder, else the calibration root.
        const setup::ImproperReturn back = setup::ReturnFromImproperFolder(s, choosingFolder_);
        if (back.unitFolderSet) showFoldersSet();
        if (!back.list) return;
        const FlagScope choosing(choosingFolder_);
        setFolderListPath(*back.list);
        return;
    }
    case setup::Level::Owner: showFolderNames(setup::TakeOwnerFolder(s, chosen)); break;
    case setup::Level::FWD: {
        const setup::FolderNames names = setup::TakeFWDFolder(s, chosen);
        page_.context().clone.SetFWDName(names.unit.value_or(""));
        showFolderNames(names);
        break;
    }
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
    const setup::NewFWDPrompt prompt = setup::NewFWDFolderPrompt(made.folder);
    if (plat::MsgBox(prompt.text, prompt.buttons) == plat::vbOK && prompt.okTakesFolder)
        showFolderNames(setup::TakeFWDFolder(s, made.folder));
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
    for (QTableWidget* g : {msfgOwner_, msfgFWDUnit_}) {
        const QSignalBlocker block(g);
        g->clear();
        g->setRowCount(0);
        g->setColumnCount(0);
    }
    lblHistoryDatabase_->setVisible(false);
    const setup::HistoryGrids history = setup::ReadHistoryGrids(state());
    if (history.problem) {
        // The file's name and the cause under the grids; its whole path where the pointer rests.
        lblHistoryDatabase_->setText(plat::displayToQString(*history.problem));
        lblHistoryDatabase_->setToolTip(plat::displayToQString(history.problemFile));
        lblHistoryDatabase_->setVisible(true);
        return;
    }
    fillTable(msfgOwner_, history.owners);
    fillTable(msfgFWDUnit_, history.units);
}

// ---- Data sets ---------------------------------------------------------------------------------

std::optional<std::string> FWDInfoFrame::UpdateWarmUp() { return setup::UpdateWarmUp(state(), warmUp_, plat::Now()); }

void FWDInfoFrame::SaveOrvaneDDX(const std::string& fileName) {
    setup::WriteOrvaneDDX(state(), pdxOrvaneDDX(), fileName, plat::Now());
}

// One date for the page, the history and the certificate: the state's.
plat::DateTime FWDInfoFrame::SensorCalibrationDate() const { return state().SensorCalibrationDate; }

}  // namespace setup
