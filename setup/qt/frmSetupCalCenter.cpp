// The setup page's calibration center frame (fraCalCenter): its controls, with the centers
// list and the reference load cell and accelerometer panels, and their wiring. What the page
// shows, decides, reads and writes is Qt-free in this folder: setup/CenterPage.h (the boxes'
// texts, the check's colours and tips, the name and operator keys, the centers list, the
// read flow around choosing a configuration), setup/CenterConfigRead.h (the reading itself)
// and setup/ReviewRestore.h (restoring a stored calibration for review, step by step).
#include "setup/qt/frmSetup.h"

#include "calibdata/ErrorMessages.h"
#include "calibdata/Lifecycle.h"
#include "platform/FileSystem.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "setup/CenterConfigRead.h"
#include "setup/CenterPage.h"
#include "setup/Checklist.h"
#include "setup/ReviewRestore.h"
#include "setup/qt/SetupPageText.h"
#include "shell/MainMenuLogic.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>

namespace setup {

namespace fs = std::filesystem;
using shell::kTag;
using namespace setuppage;

namespace {

// A tip of "" takes the tip away.
QString centerTip(std::string_view tip) { return tip.empty() ? QString() : q(tip); }

}  // namespace

// Control positions and sizes go to addControl relative to the parent frame. The three detail
// panels are built last, over the same area, so they stack above every other control of the center
// frame; each starts hidden until bringPanel shows it.
void frmSetup::buildCenterPage() {
    QGroupBox* f = fraCalCenter_;
    // Each label's access key takes the focus to the box beside it (and is drawn underlined).
    auto* lblCalCenter = addControl<QLabel>("lblCalCenter", 240, 420, 2500, 300, kTag, f, QStringLiteral("&Calibration Center:"));
    txtCalCenter_ = addControl<QLineEdit>("txtCalCenter", 2800, 360, 3600, 375, kTag, f);
    auto* lblCenterID = addControl<QLabel>("lblCenterID", 240, 900, 2500, 300, kTag, f, QStringLiteral("Calibration Center &ID:"));
    txtCenterID_ = addControl<QLineEdit>("txtCenterID", 2800, 840, 900, 375, kTag, f);
    auto* lblCenterOperator =
        addControl<QLabel>("lblCenterOperator", 240, 1380, 2500, 300, kTag, f, QStringLiteral("Center &Operator:"));
    txtCenterOperator_ = addControl<QLineEdit>("txtCenterOperator", 2800, 1320, 3600, 375, kTag, f);
    lblCalCenter->setBuddy(txtCalCenter_);
    lblCenterID->setBuddy(txtCenterID_);
    lblCenterOperator->setBuddy(txtCenterOperator_);
    // The name and ID boxes are filled only by code: by FrameCalCenterUpdate from the state, or by
    // a choice in the centers list. The operator box stays editable, and each change to it writes
    // the operator key.
    txtCalCenter_->setReadOnly(true);
    txtCenterID_->setReadOnly(true);

    cmdSelectCenter_ = addControl<QPushButton>("cmdSelectCenter", 6600, 360, 2400, 450, kTag, f,
                                               QStringLiteral("Select Center I&D"));
    // The control is named as element 1 of a control array, so its handler (cmdLoadCellOnly_Click,
    // cmdAccelCalButton_Click) receives an index. That index is ignored by cmdAccelCalButton_Click
    // below.
    cmdLoadCellOnly_1_ = addControl<QPushButton>(shell::ArrayControlName("cmdLoadCellOnly", 1).c_str(), 6600, 900,
                                                 3000, 450, kTag, f, QStringLiteral("&Load Cell Calibration ONLY"));
    cmdLoadCellOnly_1_->setToolTip(QStringLiteral("If you are performing Load Cell Calibration ONLY."));
    cmdAccelCalButton_1_ = addControl<QPushButton>(shell::ArrayControlName("cmdAccelCalButton", 1).c_str(), 6600,
                                                   1440, 3000, 450, kTag, f, QStringLiteral("Calibrate &Accelerometer"));

    auto* frame1 = addControl<QGroupBox>("Frame1", 240, 1920, 6600, 2460, kTag, f,
                                         QStringLiteral("Serial Numbered Equipment"));
    txtSerialEquipment_ = addControl<QPlainTextEdit>("txtSerialEquipment", 120, 300, 6360, 1380, kTag, frame1);
    txtSerialEquipment_->setReadOnly(true);
    cmdShowLC_ = addControl<QPushButton>("cmdShowLC", 120, 1800, 3120, 480, kTag, frame1,
                                         QStringLiteral("Show L&oad Cell Calibration Data"));
    cmdShowAccel_ = addControl<QPushButton>("cmdShowAccel", 3360, 1800, 3120, 480, kTag, frame1,
                                            QStringLiteral("&Show Acceleromter Calibration Data"));

    auto* frame4 = addControl<QGroupBox>("Frame4", 7080, 1920, 4200, 900, kTag, f, QStringLiteral("Auto Print Results"));
    // The two options are indexed 0 for ON and 1 for OFF; optAutoPrint_Click(int index) and
    // SetAutoPrintOption(int item) go by these indexes.
    optAutoPrint_[0] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 0).c_str(), 120, 360, 1950,
                                                375, kTag, frame4, QStringLiteral("Auto Print ON"));
    optAutoPrint_[1] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 1).c_str(), 2130, 360, 1950,
                                                375, kTag, frame4, QStringLiteral("Auto Print OFF"));

    // The confirm and update buttons start hidden; the page interface shows them later through
    // SetApproveOrvaneCenterVisible and SetReadCalCenterVisible.
    cmdApproveOrvaneCenter_ = addControl<QPushButton>("cmdApproveOrvaneCenter", 240, 5400, 3600, 480, kTag, f,
                                                      QStringLiteral("Confirm Cal. Center &Information"));
    cmdApproveOrvaneCenter_->setVisible(false);
    cmdReadCalCenter_ = addControl<QPushButton>("cmdReadCalCenter", 3960, 5400, 4200, 480, kTag, f,
                                                QStringLiteral("&Update FWD Cal Center Configuration"));
    cmdReadCalCenter_->setVisible(false);
    // Named by the start page, never shown and without action.
    cmdWriteCalCenter_ = addControl<QPushButton>("cmdWriteCalCenter", 8280, 5400, 3000, 480, kTag, f,
                                                 QStringLiteral("&Write Cal Center Configuration"));
    cmdWriteCalCenter_->setVisible(false);

    // The panels' order here only sets their stacking among themselves; bringPanel decides which
    // one is shown.
    buildCentersPanel(f);
    buildLoadCellPanel(f);
    buildAccelerometerPanel(f);
}

// Centers list as a two-column, read-only table: column 0 holds the center ID and column 1 the
// name. Whole rows are selected, one at a time, and there are no headers; LoadCentersList fills
// the rows and cmdSelectCenter_Click sizes the columns.
void frmSetup::buildCentersPanel(QGroupBox* f) {
    fraCalCentersID_ = addControl<QGroupBox>("fraCalCentersID", 120, 300, 11280, 5700, kTag, f,
                                             QStringLiteral("FWD Calibration Centers"));
    grdCalCenters_ = addControl<QTableWidget>("grdCalCenters", 120, 720, 8400, 4800, kTag, fraCalCentersID_);
    grdCalCenters_->setColumnCount(2);
    grdCalCenters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCalCenters_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCalCenters_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCalCenters_->horizontalHeader()->setVisible(false);
    grdCalCenters_->verticalHeader()->setVisible(false);
    addControl<QLabel>("lblClickCenter", 120, 330, 8400, 300, kTag, fraCalCentersID_,
                       QStringLiteral("Click on Center ID or Name"));
    // Status text beside the table, top-aligned and word-wrapped so a long database path stays
    // inside the panel.
    lblCentersStatus_ = addControl<QLabel>("lblCentersStatus", 8640, 720, 2520, 3000, kTag, fraCalCentersID_);
    lblCentersStatus_->setWordWrap(true);
    lblCentersStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdCloseCalCenters_ = addControl<QPushButton>("cmdCloseCalCenters", 8640, 5040, 2520, 480, kTag, fraCalCentersID_,
                                                  QStringLiteral("&Close Frame"));
    fraCalCentersID_->setVisible(false);
}

void frmSetup::buildLoadCellPanel(QGroupBox* f) {
    fraLoadCell_ = addControl<QGroupBox>("fraLoadCell", 120, 300, 11280, 5700, kTag, f,
                                         QStringLiteral("Reference Load Cell"));
    QGroupBox* p = fraLoadCell_;
    // One caption-and-box row: the label sits 40 lower so its 300-high text lines up with the
    // 375-high box. The box starts 60 past the label's width and is read-only. For example, x 240
    // and label width 900 put the box at 1200.
    auto row = [&](const char* labelName, const char* caption, const char* boxName, int x, int y, int labelW, int boxW) {
        addControl<QLabel>(labelName, x, y + 40, labelW, 300, kTag, p, QString::fromUtf8(caption));
        auto* box = addControl<QLineEdit>(boxName, x + labelW + 60, y, boxW, 375, kTag, p);
        box->setReadOnly(true);
        return box;
    };
    txtRefLoadCellID_ = row("lblRefLoadCellID", "S/N:", "txtRefLoadCellID", 240, 420, 900, 2400);
    txtRefLoadCellCalDate_ = row("lblRefLoadCellCalDate", "Date:", "txtRefLoadCellCalDate", 240, 900, 900, 2400);
    txtRefLoadCellCalUnits_ = row("lblRefLoadCellCalUnits", "Units:", "txtRefLoadCellCalUnits", 240, 1380, 900, 2400);
    addControl<QLabel>("lblLoadCellCertificate", 240, 1920, 3600, 300, kTag, p, QStringLiteral("Calibration Certificate"));
    // Five certificate coefficient rows, A0 to A4, 460 apart: row i is at 2340 + 460·i, so A4
    // lands at 4180.
    for (int i = 0; i < 5; ++i) {
        const std::string label = shell::ArrayControlName("lblRefLoadCellCalA", i);
        const std::string box = shell::ArrayControlName("txtRefLoadCellCalA", i);
        const std::string caption = std::string("A") + std::to_string(i) + ":";
        txtRefLoadCellCalA_[i] = row(label.c_str(), caption.c_str(), box.c_str(), 240, 2340 + 460 * i, 900, 2400);
    }
    auto* frame3 = addControl<QGroupBox>("Frame3", 4200, 360, 5400, 2760, kTag, p,
                                         QStringLiteral("Signal Conditioner Set Up"));
    // Like row but inside the signal conditioner frame. labelOut keeps the label when the caller
    // needs it later: the two shunt labels are recaptioned by centerReadHooks' shuntPosition hook.
    auto frameRow = [&](QLabel** labelOut, const char* labelName, const char* caption, const char* boxName, int y) {
        auto* l = addControl<QLabel>(labelName, 120, y + 40, 2700, 300, kTag, frame3, QString::fromUtf8(caption));
        if (labelOut) *labelOut = l;
        auto* box = addControl<QLineEdit>(boxName, 2880, y, 2280, 375, kTag, frame3);
        box->setReadOnly(true);
        return box;
    };
    txtRefLoadCellExcitation_ = frameRow(nullptr, "lblRefLoadCellExcitation", "Excitation (V):", "txtRefLoadCellExcitation", 360);
    txtRefLoadCellGain_ = frameRow(nullptr, "lblRefLoadCellGain", "Gain:", "txtRefLoadCellGain", 820);
    txtRefLoadCellBPlus_ = frameRow(&Label2_18_, "Label2_18", "+B Shunt (V):", "txtRefLoadCellBPlus", 1280);
    txtRefLoadCellBMinus_ = frameRow(&Label2_19_, "Label2_19", "-B Shunt (V):", "txtRefLoadCellBMinus", 1740);
    txtRefLoadCellUnbalancedZero_ =
        frameRow(nullptr, "lblRefLoadCellUnbalancedZero", "Unbalanced Zero (V):", "txtRefLoadCellUnbalancedZero", 2200);
    cmdCloseLC_ = addControl<QPushButton>("cmdCloseLC", 9480, 5040, 1680, 480, kTag, p, QStringLiteral("Close &Frame"));
    fraLoadCell_->setVisible(false);
}

void frmSetup::buildAccelerometerPanel(QGroupBox* f) {
    fraAccelerometer_ = addControl<QGroupBox>("fraAccelerometer", 120, 300, 11280, 5700, kTag, f,
                                              QStringLiteral("Reference Accelerometer"));
    QGroupBox* p = fraAccelerometer_;
    // This row takes its parent, so the same layout serves the panel itself and its signal
    // conditioner frame (frame2).
    auto row = [&](QWidget* in, const std::string& labelName, const char* caption, const std::string& boxName, int x,
                   int y, int labelW, int boxW) {
        addControl<QLabel>(labelName.c_str(), x, y + 40, labelW, 300, kTag, in, QString::fromUtf8(caption));
        auto* box = addControl<QLineEdit>(boxName.c_str(), x + labelW + 60, y, boxW, 375, kTag, in);
        box->setReadOnly(true);
        return box;
    };
    txtAccelerometerSN_ = row(p, "lblAccelerometerSN", "Serial No.:", "txtAccelerometerSN", 120, 420, 1400, 1900);
    txtAccelerometerModel_ = row(p, "lblAccelerometerModel", "Model No.:", "txtAccelerometerModel", 120, 880, 1400, 1900);
    auto* frame2 = addControl<QGroupBox>("Frame2", 120, 1440, 3600, 1380, kTag, p,
                                         QStringLiteral("Signal Conditioner Set Up"));
    txtAccelerometerExcitation_ =
        row(frame2, "lblAccelerometerExcitation", "Excitation Volts:", "txtAccelerometerExcitation", 120, 360, 1800, 1400);
    txtAccelerometerGain_ = row(frame2, "lblAccelerometerGain", "Gain:", "txtAccelerometerGain", 120, 840, 1800, 1400);

    addControl<QLabel>("lblCertificate", 3900, 360, 3500, 300, kTag, p, QStringLiteral("Calibration Certificate "));
    txtCertDate_ = row(p, "lblCertDate", "Date:", "txtCertDate", 3900, 760, 1700, 1700);
    txtCertP1GDC_ = row(p, "lblCertP1GDC", "+1 G DC (mV):", "txtCertP1GDC", 3900, 1200, 1700, 1700);
    txtCertM1GDC_ = row(p, "lblCertM1GDC", "-1 G DC (mV):", "txtCertM1GDC", 3900, 1640, 1700, 1700);
    txtNISTGravity_ = row(p, "lblNISTGravity", "g (m/s²):", "txtNISTGravity", 3900, 2080, 1700, 1700);
    const char* certCaptions[4] = {"b (g):", "a1 (g/V):", "a2 (g/V²):", "a3 (g/V³):"};
    // Four certificate coefficient rows 440 apart: row i is at 2520 + 440·i, so the last one is at
    // 3840.
    for (int i = 0; i < 4; ++i)
        txtCert_[i] = row(p, shell::ArrayControlName("lblCert", i), certCaptions[i], shell::ArrayControlName("txtCert", i),
                          3900, 2520 + 440 * i, 1700, 1700);

    addControl<QLabel>("lblDailyCalibration", 7560, 360, 3600, 300, kTag, p, QStringLiteral("Last Daily Calibration "));
    txtDailyDate_ = row(p, "lblDailyDate", "Date:", "txtDailyDate", 7560, 760, 1300, 1900);
    txtDailyTime_ = row(p, "lblDailyTime", "Time:", "txtDailyTime", 7560, 1200, 1300, 1900);
    txtDailyP1GDC_ = row(p, "lblDailyP1GDC", "+1 G DC:", "txtDailyP1GDC", 7560, 1640, 1300, 1900);
    txtDailyM1GDC_ = row(p, "lblDailyM1GDC", "-1 G DC:", "txtDailyM1GDC", 7560, 2080, 1300, 1900);
    txtFieldGravity_ = row(p, "lblFieldGravity", "g (m/s²):", "txtFieldGravity", 7560, 2520, 1300, 1900);
    txtDailyTemp_ = row(p, "lblDailyTemp", "Temp:", "txtDailyTemp", 7560, 2960, 1300, 1200);
    // The temperature unit sits right of the temperature box, which spans 8920 to 10120 (7560 +
    // 1300 + 60, width 1200).
    txtDailyTempUnit_ = addControl<QLineEdit>("txtDailyTempUnit", 10200, 2960, 720, 375, kTag, p);
    txtDailyTempUnit_->setReadOnly(true);
    txtSlopeFactor_ = row(p, "lblSlopeFactor", "Slope:", "txtSlopeFactor", 7560, 3400, 1300, 1900);
    cmdCloseAcc_ = addControl<QPushButton>("cmdCloseAcc", 9480, 5040, 1680, 480, kTag, p, QStringLiteral("Close F&rame"));
    fraAccelerometer_->setVisible(false);
}

// Shows the center frame first, then refreshes and rechecks its contents.
void frmSetup::optCalCenter_Click() {
    bringFrame(fraCalCenter_);
    CalCenterOptions();
}

// Sets the read button's tip, colour and (only when the look asks for it) caption for review or
// normal mode. It refreshes every box from the state, then checks the page and colours the
// operator box and page button. Last, it reruns the availability rule so the calibration commands
// elsewhere follow the new check.
void frmSetup::CalCenterOptions() {
    const calibdata::CalibState& s = state();
    const ReadCenterLook read = ReadCenterButton(s.ReviewMode);
    cmdReadCalCenter_->setToolTip(centerTip(read.tip));
    if (read.caption) cmdReadCalCenter_->setText(q(kReadCenterCaption));
    plat::setBackColor(cmdReadCalCenter_, read.colour);
    FrameCalCenterUpdate();
    // Runs after FrameCalCenterUpdate, so the operator test sees the operator text just taken from
    // the state. The daily accelerometer validity and the load-cell-only flag feed the same check.
    const CenterCheck c = CheckCenterPage(!txtCenterOperator_->text().isEmpty(),
                                          calibdata::pages::AccelDailyCalValid(context().pages), s.LoadCellOnly);
    plat::setBackColor(txtCenterOperator_, c.operatorBox);
    txtCenterOperator_->setToolTip(centerTip(c.operatorTip));
    plat::setBackColor(optCalCenter_, c.pageButton);
    cmdApproveOrvaneCenter_->setEnabled(c.approveEnabled);
    cmdApproveOrvaneCenter_->setToolTip(centerTip(c.approveTip));
    AllowCalibration();
}

// True when the stored reference load cell calibration date counts as out of date at the current
// time.
bool frmSetup::referenceLoadCellOutOfDate() const {
    return LoadCellCalibrationOutOfDate(state().ReferenceLoadCellCalibrationDate, plat::Now());
}

// Every text and colour comes from CenterPageBoxes, computed once from the state and the current
// time. The daily accelerometer validity is passed in so the daily boxes and the accelerometer
// button can be coloured by it.
void frmSetup::FrameCalCenterUpdate() {
    const bool dailyValid = calibdata::pages::AccelDailyCalValid(context().pages);
    const CenterBoxes b = CenterPageBoxes(state(), plat::Now(), dailyValid);
    // Setting the name and the operator raises their change events, which write their keys.
    txtCalCenter_->setText(q(b.calCenter));
    txtCenterID_->setText(q(b.centerID));
    txtCenterOperator_->setText(q(b.centerOperator));
    txtSerialEquipment_->setPlainText(plat::linesToQString(b.serialEquipment));
    txtRefLoadCellID_->setText(q(b.refLoadCellID));
    txtRefLoadCellExcitation_->setText(q(b.refLoadCellExcitation));
    txtRefLoadCellGain_->setText(q(b.refLoadCellGain));
    txtRefLoadCellBPlus_->setText(q(b.refLoadCellBPlus));
    txtRefLoadCellBMinus_->setText(q(b.refLoadCellBMinus));
    txtRefLoadCellUnbalancedZero_->setText(q(b.refLoadCellUnbalancedZero));
    txtRefLoadCellCalDate_->setText(q(b.refLoadCellCalDate));
    // The date box and the Load Cell Only button share the date's colour, so an out-of-date
    // reference load cell also shows on the button.
    plat::setBackColor(txtRefLoadCellCalDate_, b.loadCellDate);
    plat::setBackColor(cmdLoadCellOnly_1_, b.loadCellDate);
    txtRefLoadCellCalDate_->setToolTip(centerTip(b.loadCellDateTip));
    txtRefLoadCellCalUnits_->setText(q(b.refLoadCellCalUnits));
    for (int i = 0; i < 5; ++i) txtRefLoadCellCalA_[i]->setText(q(b.refLoadCellCalA[static_cast<std::size_t>(i)]));
    txtTriggerUnits_->setText(q(b.triggerUnits));
    txtAccelerometerSN_->setText(q(b.accelerometerSN));
    txtAccelerometerModel_->setText(q(b.accelerometerModel));
    txtAccelerometerExcitation_->setText(q(b.accelerometerExcitation));
    txtAccelerometerGain_->setText(q(b.accelerometerGain));
    txtCertDate_->setText(q(b.certDate));
    txtCertP1GDC_->setText(q(b.certP1GDC));
    txtCertM1GDC_->setText(q(b.certM1GDC));
    txtNISTGravity_->setText(q(b.nistGravity));
    for (int i = 0; i < 4; ++i) txtCert_[i]->setText(q(b.cert[static_cast<std::size_t>(i)]));
    txtDailyDate_->setText(q(b.dailyDate));
    txtDailyTime_->setText(q(b.dailyTime));
    // All eight daily calibration boxes take the one daily colour, whatever their texts.
    for (QLineEdit* box : {txtDailyDate_, txtDailyTime_, txtDailyP1GDC_, txtDailyM1GDC_, txtFieldGravity_, txtDailyTemp_,
                           txtDailyTempUnit_, txtSlopeFactor_})
        plat::setBackColor(box, b.daily);
    plat::setBackColor(cmdAccelCalButton_1_, b.accelButton);
    cmdAccelCalButton_1_->setToolTip(centerTip(b.accelButtonTip));
    txtDailyP1GDC_->setText(q(b.dailyP1GDC));
    txtDailyM1GDC_->setText(q(b.dailyM1GDC));
    txtFieldGravity_->setText(q(b.fieldGravity));
    txtDailyTemp_->setText(q(b.dailyTemp));
    txtDailyTempUnit_->setText(q(b.dailyTempUnit));
    txtSlopeFactor_->setText(q(b.slopeFactor));
}

// TakeCenterText stores the text in the state and writes its key. A file error is caught and
// reported, so the change handler that calls this always returns normally.
void frmSetup::writeCenterKey(CenterText box, const QString& text) {
    try {
        TakeCenterText(state(), box, str(text));
    } catch (const plat::FileError& e) {
        tellFileError(e);
    }
}

void frmSetup::txtCalCenter_Change() { writeCenterKey(CenterText::Name, txtCalCenter_->text()); }

void frmSetup::txtCenterOperator_Change() { writeCenterKey(CenterText::Operator, txtCenterOperator_->text()); }

// Enter (13) or Tab (9) in the operator box reruns the page check without waiting for the box to
// lose focus.
void frmSetup::txtCenterOperator_KeyDown(int keyCode) {
    if (keyCode == 13 || keyCode == 9) CalCenterOptions();
}

// cancel is left untouched, so the focus may always leave; the page is only rechecked.
void frmSetup::txtCenterOperator_Validate(bool&) { CalCenterOptions(); }

// Writes the whole configuration to the approved path, then turns to the FWD page as its button's
// click would. If that page is not yet green and StartFWDPageAfresh agrees, its detail frames and
// sensor controls are hidden and the manufacturer list is left without a selection. This makes the
// manufacturer the first choice. The center button then turns green and the FWD button appears. If
// the FWD page is already green, the sequence page button appears instead.
void frmSetup::cmdApproveOrvaneCenter_Click() {
    calibdata::CalibState& s = state();
    writeHeader(ApprovedCenterConfigPath(s));
    optFWD_->setChecked(true);
    optFWD_Click();
    if (FWDOptionColour() != calibdata::pages::ColourGreen) {
        if (StartFWDPageAfresh(s)) {
            for (QWidget* w : {static_cast<QWidget*>(fraFWDLoadCell_), static_cast<QWidget*>(fraFWDSensors_),
                               static_cast<QWidget*>(fraFWDData_), static_cast<QWidget*>(fraFWDDataBase_),
                               static_cast<QWidget*>(cmdReadFWDConfig_), static_cast<QWidget*>(lblSensorType_),
                               static_cast<QWidget*>(cboSensorType_)})
                w->setVisible(false);
            cboFWDMfg_->setCurrentIndex(-1);
        }
        plat::setBackColor(optCalCenter_, calibdata::pages::ColourGreen);
        optFWD_->setVisible(true);
    } else {
        optGeneral_->setVisible(true);
    }
}

// The row count is set before the cells, so each setItem has a row to land in; the table owns the
// new items. An empty status clears the label, otherwise the text is made breakable so it wraps.
void frmSetup::LoadCentersList() {
    const CentersList list = ReadCentersList(CentersDatabasePath);
    grdCalCenters_->setRowCount(static_cast<int>(list.rows.size()));
    for (std::size_t r = 0; r < list.rows.size(); ++r)
        for (std::size_t c = 0; c < list.rows[r].size(); ++c)
            grdCalCenters_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(q(list.rows[r][c])));
    lblCentersStatus_->setText(list.status.empty() ? QString() : breakablePath(q(list.status)));
}

// Columns are sized from the table's current width: the ID gets one sixth and the name five sixths
// less 100 twips, never below 0. For a 600-pixel viewport that is 100 for the ID and 500 less 100
// twips' pixels for the name.
void frmSetup::cmdSelectCenter_Click() {
    const int w = grdCalCenters_->viewport()->width();
    grdCalCenters_->setColumnWidth(0, w / 6);
    grdCalCenters_->setColumnWidth(1, std::max(0, w * 5 / 6 - plat::twipsToPixels(100)));
    for (int r = 0; r < grdCalCenters_->rowCount(); ++r) {
        if (auto* id = grdCalCenters_->item(r, 0)) id->setTextAlignment(Qt::AlignCenter);
        if (auto* name = grdCalCenters_->item(r, 1)) name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    bringPanel(fraCalCentersID_);
}

// With no current row the click does nothing, and a missing cell counts as empty text. A refused
// choice is shown in a message and leaves the boxes as they were. Otherwise the chosen name and ID
// are shown, and setting the name raises its change, which writes the name key.
void frmSetup::grdCalCenters_Click() {
    const int r = grdCalCenters_->currentRow();
    if (r < 0) return;
    const QTableWidgetItem* id = grdCalCenters_->item(r, 0);
    const QTableWidgetItem* name = grdCalCenters_->item(r, 1);
    calibdata::CalibState& s = state();
    if (const auto refused = ChooseCenter(s, id ? str(id->text()) : std::string(), name ? str(name->text()) : std::string(),
                                          CentersDatabasePath)) {
        plat::MsgBox(*refused, plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    txtCalCenter_->setText(q(s.CalibrationCenter));
    txtCenterID_->setText(q(CenterIDText(s)));
}

// Closing a panel only hides it; the centers list keeps its rows and selection.
void frmSetup::cmdCloseCalCenters_Click() { fraCalCentersID_->setVisible(false); }

void frmSetup::cmdShowLC_Click() {
    bringPanel(fraLoadCell_);
}

void frmSetup::cmdCloseLC_Click() { fraLoadCell_->setVisible(false); }

void frmSetup::cmdShowAccel_Click() {
    bringPanel(fraAccelerometer_);
}

void frmSetup::cmdCloseAcc_Click() { fraAccelerometer_->setVisible(false); }

// Names the flip procedure on the header and starts the flip calibration, each only when that page
// exists.
void frmSetup::cmdAccelCalButton_Click(int) {
    calibdata::pages::Pages& pg = context().pages;
    if (pg.header) pg.header->SetProcedureName(shell::kFlipProcedureName);
    if (pg.flipCalibration) pg.flipCalibration->Start();
}

// A click on the date box explains itself only when the reference load cell is out of date;
// otherwise nothing happens.
void frmSetup::txtRefLoadCellCalDate_Click() {
    if (!referenceLoadCellOutOfDate()) return;
    ShowNumberedMessage(state(), 112, plat::vbOKOnly, plat::vbInformation);
}

// ---- Reading a center configuration --------------------------------------------------

setup::CenterReadHooks frmSetup::centerReadHooks() {
    // The flip page shows the accelerometer as the center page showed it before this reading.
    const std::string shownSerial = str(txtAccelerometerSN_->text());
    // Callbacks the center configuration reading calls as it takes values: shunt captions, units,
    // both trigger texts, and the accelerometer serial for the flip page.
    setup::CenterReadHooks hooks;
    // useB picks the captions of the two shunt labels kept by buildLoadCellPanel.
    hooks.shuntPosition = [this](bool useB) {
        const ShuntCaptions captions = ShuntLabels(useB);
        Label2_18_->setText(q(captions.plus));
        Label2_19_->setText(q(captions.minus));
    };
    hooks.units = [this](bool english) { SetUnitsOptions(english); };
    hooks.loadCellTrigger = [this](const std::string& text) { loadCellTrigger_->setText(q(text)); };
    hooks.accelerometerSerial = [this, shownSerial] {
        if (auto* flip = context().pages.flipCalibration) flip->SetAccelID(shownSerial);
    };
    hooks.accelTrigger = [this](const std::string& text) { AccelTrigger_->setText(q(text)); };
    return hooks;
}

// An empty file name reads nothing and leaves the state and pdxCenterFile as they were.
void frmSetup::ReadCalCenterConfig(const std::string& fileName) {
    if (fileName.empty()) return;
    setup::ReadCenterConfigFile(state(), pdxCenterFile, fileName, plat::Now(), centerReadHooks());
}

// Takes an already checked configuration source into the state and pdxCenterFile, with the same
// display hooks as a read from a file.
void frmSetup::TakeCalCenterConfig(const calibdata::PDDXSource& checked) {
    setup::TakeCheckedCenterConfig(state(), pdxCenterFile, checked, plat::Now(), centerReadHooks());
}

// Supplies the callbacks ReadChosenCenterConfig uses while the operator chooses and reads a
// configuration. A chosen folder goes into both data folder boxes and each box is validated. The
// read goes through the same hooks as ReadCalCenterConfig. The center page is shown again and the
// availability rule rerun.
void frmSetup::cmdReadCalCenter_Click() {
    CenterReadFlow flow;
    flow.showChosenFolder = [this](const std::string& folder) {
        txtFWDDataFolder_->setText(qPath(folder));
        txtSimDataLocation_->setText(qPath(folder));
        txtFWDDataFolder_validate();
        txtSimDataLocation_validate();
    };
    flow.focusAccelCalButton = [this] { cmdAccelCalButton_1_->setFocus(); };
    flow.readCenterConfig = [this](const CheckedCenterConfig& checked) {
        setup::ReadCenterConfigFile(state(), pdxCenterFile, checked, plat::Now(), centerReadHooks());
    };
    flow.showCenterPage = [this] {
        optCalCenter_Click();
        AllowCalibration();
    };
    // The simulation folder is read from its box at call time, so it reflects any folder set
    // earlier in the same flow.
    flow.simulationFolder = [this] { return strPath(txtSimDataLocation_->text()); };
    flow.restoreForReview = [this](const std::string& file) { return restoreForReview(file); };
    ReadChosenCenterConfig(state(), context().pages, flow);
}

bool frmSetup::restoreForReview(const std::string& fileName) {
    // The restore gets the lists as they now stand: the number of height entries, the first drop
    // count (0 when that entry is missing or not a number) and the number of drop entries.
    const ReviewLists lists{cboNumHeights_->count(), cboNumDrops_->itemText(0).toInt(), cboNumDrops_->count()};
    return RestoreForReview(state(), *this, context().pages.results, fileName, lists);
}

// The result is dropped; a refused or failed restore has already been told to the operator.
void frmSetup::ReviewDataRestore(const std::string& fileName) { (void)restoreForReview(fileName); }

}  // namespace setup
