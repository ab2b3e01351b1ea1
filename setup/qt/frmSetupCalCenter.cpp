// The setup page's calibration center frame (fraCalCenter): its controls, with the centers
// list and the reference load cell and accelerometer panels, and its operations, the reading
// of a center configuration among them.
#include "setup/qt/frmSetup.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Units.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/IniFile.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "setup/CenterConfigRead.h"
#include "setup/Checklist.h"
#include "setup/qt/SetupPageText.h"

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
    txtCalCenter_->setReadOnly(true);
    txtCenterID_->setReadOnly(true);

    cmdSelectCenter_ = addControl<QPushButton>("cmdSelectCenter", 6600, 360, 2400, 450, kTag, f,
                                               QStringLiteral("Select Center I&D"));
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
    optAutoPrint_[0] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 0).c_str(), 120, 360, 1950,
                                                375, kTag, frame4, QStringLiteral("Auto Print ON"));
    optAutoPrint_[1] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 1).c_str(), 2130, 360, 1950,
                                                375, kTag, frame4, QStringLiteral("Auto Print OFF"));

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

    buildCentersPanel(f);
    buildLoadCellPanel(f);
    buildAccelerometerPanel(f);
}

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
    for (int i = 0; i < 5; ++i) {
        const std::string label = shell::ArrayControlName("lblRefLoadCellCalA", i);
        const std::string box = shell::ArrayControlName("txtRefLoadCellCalA", i);
        const std::string caption = "A" + std::to_string(i) + ":";
        txtRefLoadCellCalA_[i] = row(label.c_str(), caption.c_str(), box.c_str(), 240, 2340 + 460 * i, 900, 2400);
    }
    auto* frame3 = addControl<QGroupBox>("Frame3", 4200, 360, 5400, 2760, kTag, p,
                                         QStringLiteral("Signal Conditioner Set Up"));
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
    txtDailyTempUnit_ = addControl<QLineEdit>("txtDailyTempUnit", 10200, 2960, 720, 375, kTag, p);
    txtDailyTempUnit_->setReadOnly(true);
    txtSlopeFactor_ = row(p, "lblSlopeFactor", "Slope:", "txtSlopeFactor", 7560, 3400, 1300, 1900);
    cmdCloseAcc_ = addControl<QPushButton>("cmdCloseAcc", 9480, 5040, 1680, 480, kTag, p, QStringLiteral("Close F&rame"));
    fraAccelerometer_->setVisible(false);
}

void frmSetup::optCalCenter_Click() {
    bringFrame(fraCalCenter_);
    CalCenterOptions();
}

void frmSetup::CalCenterOptions() {
    const calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    if (s.ReviewMode) {
        cmdReadCalCenter_->setToolTip(QStringLiteral(
            "Read in the OrvaneCenterConfig.ini file to be used. The existing OrvaneCenterConfig.ini will be "
            "restored when Skellmar closes."));
        plat::setBackColor(cmdReadCalCenter_, calibdata::pages::ColourLightYellow);
    } else {
        cmdReadCalCenter_->setToolTip(QStringLiteral("Read in the updated OrvaneCenterConfig.ini file."));
        cmdReadCalCenter_->setText(QStringLiteral("&Update FWD Cal Center Configuration"));
        plat::setBackColor(cmdReadCalCenter_, calibdata::pages::ColourButtonFace);
    }
    FrameCalCenterUpdate();
    const bool named = !txtCenterOperator_->text().isEmpty();
    if (!named) {
        plat::setBackColor(txtCenterOperator_, calibdata::pages::ColourLightOrange);
        txtCenterOperator_->setToolTip(QStringLiteral("An FWD Calibration Center Operator Name is required before continuing."));
    } else {
        plat::setBackColor(txtCenterOperator_, calibdata::pages::ColourWindowBackground);
        txtCenterOperator_->setToolTip(QString());
    }
    const bool dailyValid = pg.accel && pg.accel->IsAccelDailyCalValid();
    if (named && (dailyValid || s.LoadCellOnly)) {
        plat::setBackColor(optCalCenter_, calibdata::pages::ColourGreen);
        cmdApproveOrvaneCenter_->setEnabled(true);
        cmdApproveOrvaneCenter_->setToolTip(QStringLiteral("Click to confirm FWD Calibration Center information."));
    } else {
        plat::setBackColor(optCalCenter_, calibdata::pages::ColourLightOrange);
        cmdApproveOrvaneCenter_->setEnabled(false);
        cmdApproveOrvaneCenter_->setToolTip(QStringLiteral("All orange cells must be updated before continuing."));
    }
    AllowCalibration();
}

bool frmSetup::referenceLoadCellOutOfDate() const {
    return LoadCellCalibrationOutOfDate(state().ReferenceLoadCellCalibrationDate, plat::Now());
}

void frmSetup::FrameCalCenterUpdate() {
    const calibdata::CalibState& s = state();
    using plat::Format;
    txtCalCenter_->setText(q(s.CalibrationCenter));
    txtCenterID_->setText(q(Format(s.CalCenterIDCode, "00")));
    txtCenterOperator_->setText(q(s.CalibrationCenterOperator));
    txtSerialEquipment_->setPlainText(plat::linesToQString(
        "     Signal Conditioner: \t" + s.SignalConditionerSerialNumber + plat::kCrLf +
        "    KUSB DAQ Board: \t" + s.AtoDBoardSerialNumber + plat::kCrLf +
        "          Accelerometer: \t" + s.AccelerometerSerialNumber + plat::kCrLf +
        " Reference Load Cell: \t" + s.ReferenceLoadCellName));
    txtRefLoadCellID_->setText(q(" " + s.ReferenceLoadCellName));
    txtRefLoadCellExcitation_->setText(q(Format(s.ReferenceLoadCellExcitationVolts, " 00")));
    txtRefLoadCellGain_->setText(q(" " + s.ReferenceLoadCellGain));
    txtRefLoadCellBPlus_->setText(q("  " + Format(s.ReferenceLoadCellPlusVoltage, "#0.0000")));
    txtRefLoadCellBMinus_->setText(q(" " + Format(s.ReferenceLoadCellMinusVoltage, "#0.0000")));
    txtRefLoadCellUnbalancedZero_->setText(q(" " + Format(s.ReferenceLoadCellUnbalancedZero, "#0.0000")));
    txtRefLoadCellCalDate_->setText(q(Format(s.ReferenceLoadCellCalibrationDate, " dd-mmm-yyyy")));

    if (referenceLoadCellOutOfDate()) {
        plat::setBackColor(txtRefLoadCellCalDate_, calibdata::pages::ColourLightYellow);
        plat::setBackColor(cmdLoadCellOnly_1_, calibdata::pages::ColourLightYellow);
        txtRefLoadCellCalDate_->setToolTip(
            QStringLiteral("Reference Load Cell Calibration Out of Date. Click cell for more information."));
    } else {
        plat::setBackColor(txtRefLoadCellCalDate_, calibdata::pages::ColourWindowBackground);
        plat::setBackColor(cmdLoadCellOnly_1_, calibdata::pages::ColourWindowBackground);
        txtRefLoadCellCalDate_->setToolTip(QString());
    }

    txtRefLoadCellCalUnits_->setText(q(" " + s.ReferenceLoadCellUnits));
    for (int i = 0; i < 5; ++i) {
        const double c = s.ReferenceLoadCellCalibrationCoefficients(i);
        txtRefLoadCellCalA_[i]->setText(q(c == 0 ? std::string("  0")
                                          : c > 0 ? "  " + Format(c, "0.00000E+00")
                                                  : " " + Format(c, "0.00000E+00")));
    }
    txtTriggerUnits_->setText(s.EnglishUnits ? QStringLiteral("pound-force") : QStringLiteral("kN"));
    txtAccelerometerSN_->setText(q(" " + s.AccelerometerSerialNumber));
    txtAccelerometerModel_->setText(q(" " + s.AccelerometerModelNumber));
    txtAccelerometerExcitation_->setText(q(" " + Format(s.AccelExcitationVolts, "00")));
    txtAccelerometerGain_->setText(q(" " + s.AccelGain));
    txtCertDate_->setText(q("  " + Format(s.AccelReferenceCalibrationDate, "dd-mmm-yyyy")));
    txtCertP1GDC_->setText(q("  " + Format(s.AccelRefPlus1GDC * 1000, "#,000")));
    txtCertM1GDC_->setText(q(" " + Format(s.AccelRefMinus1GDC * 1000, "#,000")));
    txtNISTGravity_->setText(q("  " + Format(calibdata::units::kStandardGravity, "0.00000")));
    for (int i = 0; i < 4; ++i) {
        const double c = s.AccelRefCalibrationCoefficients(i);
        txtCert_[i]->setText(q((c >= 0 ? "  " : " ") + Format(c, "0.000E+00")));
    }
    txtDailyDate_->setText(q(" " + Format(s.AccelDailyCalibrationDate, "dd-mmm-yyyy")));
    txtDailyTime_->setText(q(" " + Format(s.AccelDailyCalibrationTime, "hh:mm:ss")));

    calibdata::pages::Pages& pg = context().pages;
    const bool dailyValid = pg.accel && pg.accel->IsAccelDailyCalValid();
    const Colour daily = dailyValid ? calibdata::pages::ColourWindowBackground : calibdata::pages::ColourLightOrange;
    for (QLineEdit* box : {txtDailyDate_, txtDailyTime_, txtDailyP1GDC_, txtDailyM1GDC_, txtFieldGravity_, txtDailyTemp_,
                           txtDailyTempUnit_, txtSlopeFactor_})
        plat::setBackColor(box, daily);
    plat::setBackColor(cmdAccelCalButton_1_,
                       dailyValid ? calibdata::pages::ColourGreen : calibdata::pages::ColourLightOrange);
    cmdAccelCalButton_1_->setToolTip(dailyValid ? QString()
                                                : QStringLiteral("Accelerometer must be calibrated before continuing."));

    const double plus = s.AccelDailyCalibrationPlus1GVoltage;
    const double minus = s.AccelDailyCalibrationMinus1GVoltage;
    if (plus > 1.0) {
        txtDailyP1GDC_->setText(q("   " + Format(plus * 1000, "#,##0")));
        txtDailyM1GDC_->setText(q("  " + Format(minus * 1000, "#,##0")));
    } else {
        txtDailyP1GDC_->setText(q("  " + Format(plus * 1000, "#,##0.0")));
        txtDailyM1GDC_->setText(q(" " + Format(minus * 1000, "#,##0.0")));
    }
    txtFieldGravity_->setText(q("  " + Format(calibdata::units::kStandardGravity, "0.000000")));
    txtDailyTemp_->setText(q("  " + Format(s.AccelDailyCalibrationTemp, "#0.0")));
    txtDailyTempUnit_->setText(s.AccelDailyCalibrationTemperatureUnit == "Celsius" ? QString::fromUtf8(" °C")
                                                                                  : QString::fromUtf8(" °F"));
    txtSlopeFactor_->setText(q("  " + Format(s.AccelNewSlopeFactor, "#0.0000")));
}

void frmSetup::writeCenterKey(const char* key, const std::string& value) {
    // Before the interim folder exists nothing is written.
    const fs::path path = setup::InterimCenterConfigPath(state());
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec)) return;
    if (!plat::WritePrivateProfileString(kCenterSection, key, value, path))
        tellFileError(plat::FileError(path, "the key \"" + std::string(key) + "\" could not be written"));
}

void frmSetup::txtCalCenter_Change() {
    calibdata::CalibState& s = state();
    s.CalibrationCenter = str(txtCalCenter_->text());
    writeCenterKey("CalibrationCenter", s.CalibrationCenter);
}

void frmSetup::txtCenterOperator_Change() {
    calibdata::CalibState& s = state();
    s.CalibrationCenterOperator = str(txtCenterOperator_->text());
    writeCenterKey("CalibrationCenterOperator", s.CalibrationCenterOperator);
}

void frmSetup::txtCenterOperator_KeyDown(int keyCode) {
    if (keyCode == 13 || keyCode == 9) CalCenterOptions();
}

void frmSetup::txtCenterOperator_Validate(bool&) { CalCenterOptions(); }

void frmSetup::cmdApproveOrvaneCenter_Click() {
    calibdata::CalibState& s = state();
    writeHeader(s.ReviewMode ? setup::InterimCenterConfigPath(s)
                             : plat::resolveNoCase(s.ProgramFolder, calibdata::centercfg::kFileName));
    optFWD_->setChecked(true);
    optFWD_Click();
    if (plat::backColor(optFWD_) != calibdata::pages::ColourGreen) {
        if (s.SetupPending) {
            for (QWidget* w : {static_cast<QWidget*>(fraFWDLoadCell_), static_cast<QWidget*>(fraFWDSensors_),
                               static_cast<QWidget*>(fraFWDData_), static_cast<QWidget*>(fraFWDDataBase_),
                               static_cast<QWidget*>(cmdReadFWDConfig_), static_cast<QWidget*>(lblSensorType_),
                               static_cast<QWidget*>(cboSensorType_)})
                w->setVisible(false);
            cboFWDMfg_->setCurrentIndex(-1);
            s.Manufacturer = 0;
        }
        plat::setBackColor(optCalCenter_, calibdata::pages::ColourGreen);
        optFWD_->setVisible(true);
    } else {
        optGeneral_->setVisible(true);
    }
}

void frmSetup::LoadCentersList() {
    grdCalCenters_->setRowCount(0);
    lblCentersStatus_->clear();
    std::error_code ec;
    if (!fs::is_regular_file(CentersDatabasePath, ec)) {
        // A fresh machine has no centers database: the list stays empty and says why.
        lblCentersStatus_->setText(breakablePath(q("The centers database " + CentersDatabasePath + " is missing.")));
        return;
    }
    try {
        const plat::TableRows t = plat::seams().tables->read(CentersDatabasePath, "OrvaneCenters");
        grdCalCenters_->setRowCount(static_cast<int>(t.rows.size()));
        for (std::size_t r = 0; r < t.rows.size(); ++r)
            for (std::size_t c = 0; c < 2 && c < t.rows[r].size(); ++c)
                grdCalCenters_->setItem(static_cast<int>(r), static_cast<int>(c),
                                        new QTableWidgetItem(q(t.rows[r][c])));
    } catch (const plat::TableError& e) {
        lblCentersStatus_->setText(breakablePath(q("The centers list could not be read from " + e.file() + ": " + e.cause())));
    }
}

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

void frmSetup::grdCalCenters_Click() {
    calibdata::CalibState& s = state();
    const int r = grdCalCenters_->currentRow();
    if (r < 0) return;
    const QTableWidgetItem* id = grdCalCenters_->item(r, 0);
    const QTableWidgetItem* name = grdCalCenters_->item(r, 1);
    const std::string idText = id ? str(id->text()) : std::string();
    std::int16_t code = 0;
    try {
        code = plat::CInt(calibdata::ZeroIfEmpty(idText));
    } catch (const std::exception&) {
        plat::MsgBox("The center ID \"" + idText + "\" in " + CentersDatabasePath + " is not a whole number.",
                     plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    s.CalCenterIDCode = code;
    s.CalibrationCenter = name ? str(name->text()) : std::string();
    txtCalCenter_->setText(q(s.CalibrationCenter));
    txtCenterID_->setText(q(plat::Format(s.CalCenterIDCode, "00")));
}

void frmSetup::cmdCloseCalCenters_Click() { fraCalCentersID_->setVisible(false); }

void frmSetup::cmdShowLC_Click() {
    bringPanel(fraLoadCell_);
}

void frmSetup::cmdCloseLC_Click() { fraLoadCell_->setVisible(false); }

void frmSetup::cmdShowAccel_Click() {
    bringPanel(fraAccelerometer_);
}

void frmSetup::cmdCloseAcc_Click() { fraAccelerometer_->setVisible(false); }

void frmSetup::cmdAccelCalButton_Click(int) {
    calibdata::pages::Pages& pg = context().pages;
    if (pg.header) pg.header->SetProcedureName("Flip Calibration of Accelerometer");
    if (pg.flipCalibration) pg.flipCalibration->Start();
}

void frmSetup::txtRefLoadCellCalDate_Click() {
    if (!referenceLoadCellOutOfDate()) return;
    ShowNumberedMessage(state(), 112, plat::vbOKOnly, plat::vbInformation);
}

// ---- Reading a center configuration --------------------------------------------------

void frmSetup::ReadCalCenterConfig(const std::string& fileName) {
    if (fileName.empty()) return;
    calibdata::CalibState& s = state();
    // The flip page shows the accelerometer as the center page showed it before this reading.
    const std::string shownSerial = str(txtAccelerometerSN_->text());
    setup::CenterReadHooks hooks;
    hooks.shuntPosition = [this](bool useB) {
        Label2_18_->setText(useB ? QStringLiteral("+B Voltage:") : QStringLiteral("+A Voltage:"));
        Label2_19_->setText(useB ? QStringLiteral("-B Voltage:") : QStringLiteral("-A Voltage:"));
    };
    hooks.units = [this](bool english) { SetUnitsOptions(english); };
    hooks.loadCellTrigger = [this](const std::string& text) { loadCellTrigger_->setText(q(text)); };
    hooks.accelerometerSerial = [this, shownSerial] {
        if (auto* flip = context().pages.flipCalibration) flip->SetAccelID(shownSerial);
    };
    hooks.accelTrigger = [this](const std::string& text) { AccelTrigger_->setText(q(text)); };
    setup::ReadCenterConfigFile(s, pdxCenterFile, fileName, plat::Now(), hooks);
}

void frmSetup::cmdReadCalCenter_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    if (!s.ReviewMode) {
        if (ShowNumberedMessage(s, 101, plat::vbOKCancel, plat::vbExclamation, plat::vbDefaultButton2) != plat::vbOK)
            return;
    } else {
        // The operator's own configuration is kept; quitting puts it back.
        try {
            const fs::path current = setup::InterimCenterConfigPath(s);
            std::error_code ec;
            if (fs::is_regular_file(current, ec))
                plat::copyFileAtomic(current, current.parent_path() / calibdata::centercfg::kBackupFileName);
        } catch (const std::exception&) {
            // The backup is a courtesy: the reading goes on without it.
        }
    }
    plat::FileDialogRequest req;
    req.title = "Open";
    req.filter = "FWD Cal. Center Files|*.ini";
    req.initialDir = s.ProgramFolder.string();
    req.fileName = "";
    req.mustExist = true;
    const auto chosen = plat::seams().fileDialog->open(req);
    auto backToStart = [&] {
        if (s.ReviewMode && pg.about) pg.about->BringToFront();
    };
    if (!chosen || chosen->empty()) {
        backToStart();
        return;
    }
    const fs::path file(*chosen);
    // A file that is no center configuration changes nothing: not the folders, not the
    // program folder's configuration, and it begins no review.
    try {
        setup::RequireCenterSection(file);
    } catch (const plat::FileError& e) {
        calibdata::ReportUnreadableCenterConfig(file.string(), e.description());
        backToStart();
        return;
    }
    if (s.ReviewMode) {
        // A file that cannot be read begins no review: it is tried before anything starts.
        try {
            setup::ProbeCenterConfigFile(file.string(), false);
        } catch (const std::exception& e) {
            calibdata::ReportUnreadableCenterConfig(file.string(), e.what());
            backToStart();
            return;
        }
    }
    try {
        // The chosen file's own folder, with its separator.
        std::string folder = file.parent_path().string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        s.LocationOfFWDDataTransfer = folder;
        txtFWDDataFolder_->setText(qPath(folder));
        txtSimDataLocation_->setText(qPath(folder));
        txtFWDDataFolder_validate();
        txtSimDataLocation_validate();
        if (s.ReviewMode) {
            if (!StartNewCal(s, pg)) {
                backToStart();
                return;
            }
            cmdAccelCalButton_1_->setFocus();
        }
        ReadCalCenterConfig(file.string());
        optCalCenter_Click();
        AllowCalibration();
        if (s.ReviewMode && s.SetupPending) {
            const std::string interim = strPath(txtSimDataLocation_->text()) + "InterimCal.DDX";
            if (const auto found = plat::findNoCase(fs::path(interim).parent_path(), "InterimCal.DDX"))
                ReviewDataRestore(found->string());
        }
    } catch (const std::exception& e) {
        calibdata::ReportUnreadableCenterConfig(file.string(), e.what());
        backToStart();
    }
}

void frmSetup::ReviewDataRestore(const std::string& fileName) {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // A stored calibration that does not read as one (random bytes, no center section, center
    // values that are no numbers) is refused before anything of it is taken: the page and the
    // values keep what the chosen configuration gave them.
    try {
        setup::ProbeCenterConfigFile(fileName, true);
    } catch (const std::exception&) {
        ShowNumberedMessage(s, 204, plat::vbOKOnly, plat::vbExclamation);
        return;
    }
    s.InterimCalRestored = true;
    ReadCalCenterConfig(fileName);
    setup::ApplyStoredCalibrationVersion(s, fileName);
    ReadFWDConfig(fileName);
    s.SetupDone = true;
    if (!s.InterimCalVersion2) return;
    const std::string comment = setup::ReadReviewSetupKeys(s, fileName);
    SetUnitsOptions(s.EnglishUnits);
    txtComment_->setPlainText(plat::linesToQString(comment));
    if (pg.results) pg.results->SetCommentText(comment);
    CalCenterOptions();
    optFWDClick();
    const int heights = s.NumberLoadLevels - 3;
    const int drops = s.NumberDropsPerLoadLevel - cboNumDrops_->itemText(0).toInt();
    if (heights < 0 || heights >= cboNumHeights_->count() || drops < 0 || drops >= cboNumDrops_->count())
        throw setup::CenterConfigError(
            fileName, "NumberLoadLevels/NumberDropsPerLoadLevel",
            std::to_string(s.NumberLoadLevels) + "/" + std::to_string(s.NumberDropsPerLoadLevel),
            "has no entry in the setup page's lists");
    selectListIndex(cboNumHeights_, heights, &frmSetup::cboNumHeights_Click);
    selectListIndex(cboNumDrops_, drops, &frmSetup::cboNumDrops_Click);
    AllowCalibration();
    optCalCenter_Click();
    optCalCenter_->setChecked(true);
    s.TriggerDetermined = true;
    s.SequenceApproved = true;
    s.SetupPending = false;
}

}  // namespace setup
