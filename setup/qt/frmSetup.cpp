#include "setup/qt/frmSetup.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Units.h"
#include "calibdata/AccelCorrectionReport.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "setup/CenterConfigRead.h"
#include "setup/Checklist.h"
#include "setup/qt/FWDInfoFrame.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <cmath>
#include <memory>

namespace setup {

namespace fs = std::filesystem;
using calibdata::pages::Colour;

namespace {

// A message that names a path, with a line break allowed after each folder separator, so
// that a long path wraps in a narrow label instead of running past its edge.
QString breakablePath(QString text) {
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    return text;
}

using shell::kTag;
constexpr const char* kCenterSection = "FWD Calibration Center";

QString q(std::string_view s) { return plat::toQString(s); }
std::string str(const QString& s) { return plat::fromQString(s); }
// The folder boxes hold paths: the file system's bytes, not Windows-1252 text.
QString qPath(std::string_view s) { return plat::pathToQString(s); }
std::string strPath(const QString& s) { return plat::pathFromQString(s); }

// A multi-line text for a text box, whose lines end in a line feed alone.
QString boxLines(const std::string& text) {
    QString t = plat::toQString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// A typed or formatted number ("1,234.5") read back: the separators the formats put in go.
double readFormatted(const std::string& text) {
    std::string t;
    for (char c : text)
        if (c != ',') t += c;
    return plat::CDbl(t);
}

bool endsWithSeparator(const QString& t) { return t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\')); }

void tellFileError(const std::exception& e) { plat::MsgBox(e.what(), plat::vbOKOnly + plat::vbCritical); }

}  // namespace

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
    plat::setBackColor(optCalCenter_, 0x80FF);
    plat::setBackColor(optFWD_, 0x80FF);
    plat::setBackColor(optGeneral_, 0xFFFF);
    plat::setBackColor(optDataAcq_, 0xFFFF);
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
    cmdNext_ = addControl<QPushButton>("cmdNext", 10320, 7800, 1440, 480, kTag, nullptr, QStringLiteral("&Next"));
    cmdNext_->setVisible(false);

    buildCenterPage();
    buildSequencePage();
    buildFWDPage();
    buildDataAcqPage();
    bringFrame(fraCalCenter_);
    connectHandlers();
}

// ---- Building the pages ----------------------------------------------------------------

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
    for (QWidget* w : {static_cast<QWidget*>(lblFWDDataFolder_), static_cast<QWidget*>(txtFWDDataFolder_),
                       static_cast<QWidget*>(cmdBrowseData_)})
        w->setVisible(false);
    Label2_4_ = addControl<QLabel>(shell::ArrayControlName("Label2", 4).c_str(), 240, 5340, 3300, 300, kTag, f,
                                   QStringLiteral("Location of Simulation Files"));
    txtSimDataLocation_ = addControl<QLineEdit>("txtSimDataLocation", 3600, 5280, 6000, 375, kTag, f);
    cmdBrowse_ = addControl<QPushButton>("cmdBrowse", 9720, 5280, 1320, 400, kTag, f, QStringLiteral("&Browse"));
}

void frmSetup::buildFWDPage() {
    QGroupBox* f = fraFWD_;
    fraUnits_ = addControl<QGroupBox>("fraUnits", 240, 360, 3000, 1200, kTag, f, QStringLiteral("FWD Unit System"));
    optEnglish_ = addControl<QRadioButton>("optEnglish", 120, 360, 2700, 340, kTag, fraUnits_, QStringLiteral("English"));
    optMetric_ = addControl<QRadioButton>("optMetric", 120, 740, 2700, 340, kTag, fraUnits_, QStringLiteral("Metric"));
    optEnglish_->setChecked(true);
    fraSetupHelp_ = addControl<QGroupBox>("fraSetupHelp", 8160, 960, 3120, 1500, kTag, f,
                                          QStringLiteral("JILS Files to Open"));
    const char* help[3] = {"*.cfg (Load cell gain) ", "*.DAT (sensor numbers)", "SETUp.PAr (sensor gains)"};
    for (int i = 0; i < 3; ++i)
        addControl<QLabel>(shell::ArrayControlName("lblSetupHelp", i).c_str(), 120, 330 + 360 * i, 2880, 300, kTag,
                           fraSetupHelp_, QString::fromLatin1(help[i]));
    fraSetupHelp_->setVisible(false);
    fraSetupHelp_->installEventFilter(this);
    // The FWD information page makes the rest of the frame's controls and runs their operations.
    fwd_ = new FWDInfoFrame(*this, *this, f);
    cboFWDMfg_ = findChild<QComboBox*>(QStringLiteral("cboFWDMfg"));
    lblSensorType_ = findChild<QLabel*>(QStringLiteral("lblSensorType"));
    cboSensorType_ = findChild<QComboBox*>(QStringLiteral("cboSensorType"));
    cboNumSensors_ = findChild<QComboBox*>(QStringLiteral("cboNumSensors"));
    cmdReadFWDConfig_ = findChild<QPushButton*>(QStringLiteral("cmdReadFWDConfig"));
    fraFWDLoadCell_ = findChild<QGroupBox*>(QStringLiteral("fraFWDLoadCell"));
    fraFWDSensors_ = findChild<QGroupBox*>(QStringLiteral("fraFWDSensors"));
    fraFWDData_ = findChild<QGroupBox*>(QStringLiteral("fraFWDData"));
    fraFWDDataBase_ = findChild<QGroupBox*>(QStringLiteral("fraFWDDataBase"));
}

void frmSetup::buildDataAcqPage() {
    QGroupBox* f = fraDataAcq_;
    addControl<QLabel>("lblLoadCellChannel", 240, 440, 3600, 300, kTag, f, QStringLiteral("Load Cell Input Channel:"));
    cboLoadCellChannel_ = addControl<QComboBox>("cboLoadCellChannel", 3960, 400, 900, 375, kTag, f);
    addControl<QLabel>("lblAccelChannel", 240, 920, 3600, 300, kTag, f, QStringLiteral("Accelerometer Input Channel:"));
    cboAccelChannel_ = addControl<QComboBox>("cboAccelChannel", 3960, 880, 900, 375, kTag, f);
    addControl<QLabel>("lblTempChannel", 240, 1400, 3600, 300, kTag, f,
                       QStringLiteral("Temperature Sensor Input Channel:"));
    cboTempChannel_ = addControl<QComboBox>("cboTempChannel", 3960, 1360, 900, 375, kTag, f);
}

void frmSetup::connectHandlers() {
    using shell::Guarded;
    connect(cmdNext_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdNext_Click));
    connect(optCalCenter_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optCalCenter_Click));
    connect(optFWD_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optFWD_Click));
    connect(optGeneral_, &QRadioButton::clicked, this, Guarded(this, &frmSetup::optGeneral_Click));
    connect(optDataAcq_, &QRadioButton::clicked, this, Guarded([this] { bringFrame(fraDataAcq_); }));

    connect(cmdApproveOrvaneCenter_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdApproveOrvaneCenter_Click));
    connect(cmdReadCalCenter_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdReadCalCenter_Click));
    connect(cmdSelectCenter_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdSelectCenter_Click));
    connect(cmdCloseCalCenters_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdCloseCalCenters_Click));
    connect(grdCalCenters_, &QTableWidget::cellClicked, this, Guarded([this](int, int) { grdCalCenters_Click(); }));
    connect(cmdShowLC_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdShowLC_Click));
    connect(cmdCloseLC_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdCloseLC_Click));
    connect(cmdShowAccel_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdShowAccel_Click));
    connect(cmdCloseAcc_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdCloseAcc_Click));
    connect(cmdAccelCalButton_1_, &QPushButton::clicked, this, Guarded([this] { cmdAccelCalButton_Click(1); }));
    connect(cmdLoadCellOnly_1_, &QPushButton::clicked, this, Guarded([this] { cmdLoadCellOnly_Click(1); }));
    connect(txtCalCenter_, &QLineEdit::textChanged, this, Guarded([this](const QString&) { txtCalCenter_Change(); }));
    connect(txtCenterOperator_, &QLineEdit::textChanged, this,
            Guarded([this](const QString&) { txtCenterOperator_Change(); }));
    for (QRadioButton* b : optAutoPrint_) {
        const int index = b == optAutoPrint_[0] ? 0 : 1;
        connect(b, &QRadioButton::clicked, this, Guarded([this, index] { optAutoPrint_Click(index); }));
    }

    connect(cmdTriggerLevel_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdTriggerLevel_Click));
    connect(cmdNumberDrops_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdNumberDrops_Click));
    connect(cmdApproveCalSeq_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdApproveCalSeq_Click));
    connect(cmdBrowse_, &QPushButton::clicked, this, Guarded(this, &frmSetup::cmdBrowse_Click));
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
    auto guarded = [](auto&& f) { shell::Guarded(std::forward<decltype(f)>(f))(); };
    const QEvent::Type type = event->type();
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
        if (key == Qt::Key_Return || key == Qt::Key_Enter) guarded([&] { txtCenterOperator_KeyDown(13); });
        if (key == Qt::Key_Tab) guarded([&] { txtCenterOperator_KeyDown(9); });
    } else if (type == QEvent::MouseButtonPress && watched == txtRefLoadCellCalDate_) {
        guarded([&] { txtRefLoadCellCalDate_Click(); });
    } else if (watched == fraSetupHelp_ && type == QEvent::MouseButtonPress) {
        dragOffset_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    } else if (watched == fraSetupHelp_ && type == QEvent::MouseButtonRelease) {
        const QPoint at = fraSetupHelp_->mapTo(fraFWD_, static_cast<QMouseEvent*>(event)->position().toPoint()) -
                          dragOffset_;
        guarded([&] {
            fraFWD_DragDrop(fraSetupHelp_, static_cast<int>(plat::pixelsToTwips(at.x())),
                            static_cast<int>(plat::pixelsToTwips(at.y())));
        });
        return true;
    }
    return PageOf::eventFilter(watched, event);
}

// ---- Load, activation, deactivation -----------------------------------------------------

void frmSetup::Form_Load() {
    calibdata::CalibState& s = state();
    // The centers list's database.
    const auto db = plat::findNoCase(s.ProgramFolder, "OrvaneCenters.mdb");
    CentersDatabasePath = (db ? *db : s.ProgramFolder / "OrvaneCenters.mdb").string();
    LoadCentersList();

    // The channel lists, the load levels and drops.
    for (QComboBox* list : {cboAccelChannel_, cboLoadCellChannel_, cboTempChannel_})
        for (int c = 0; c <= 7; ++c) list->addItem(QString::number(c));
    s.AccelChannel = 1;
    selectListIndex(cboAccelChannel_, 1, &frmSetup::cboAccelChannel_Click);
    s.LoadCellChannel = 1;
    cboLoadCellChannel_->setCurrentIndex(1);
    selectListIndex(cboTempChannel_, s.TempChannel, &frmSetup::cboTempChannel_Click);
    s.RemoteButtonChannel = 2;
    cboNumHeights_->addItems({QStringLiteral("3"), QStringLiteral("4")});
    s.NumberLoadLevels = 4;
    selectListIndex(cboNumHeights_, 1, &frmSetup::cboNumHeights_Click);
    for (int n = 5; n <= 10; ++n) cboNumDrops_->addItem(QString::number(n));
    s.NumberDropsPerLoadLevel = 6;
    selectListIndex(cboNumDrops_, 1, &frmSetup::cboNumDrops_Click);

    // "9" selected as the operator would: the count and the grid follow the list.
    cboNumSensors_->setCurrentIndex(3);
    fwd_->cboNumSensors_Click();
    cboFWDMfg_->setCurrentIndex(-1);

    if (s.LocationOfFWDDataTransfer.empty()) {
        std::string folder = s.ProgramFolder.string();
        if (!folder.empty() && folder.back() != '/') folder += '/';
        txtSimDataLocation_->setText(qPath(folder));
    }
    txtFWDDataFolder_->setText(qPath(s.LocationOfFWDDataTransfer));

    optCalCenter_->setChecked(true);
    optCalCenter_Click();
}

void frmSetup::Form_Activate() {
    calibdata::CalibState& s = state();
    txtFWDDataFolder_->setText(qPath(s.LocationOfFWDDataTransfer));
    const std::string kind1 = GetFormatString(1, s);
    showLoadCellTrigger(kind1.c_str(), kind1.c_str());
    if (s.CurrentProcStep == calibdata::StepCode::SensorRefFWDData && s.FlagUnacceptedTrial) {
        // A restored calibration whose last trial is unaccepted goes straight to its FWD data.
        if (context().pages.fwdData) context().pages.fwdData->BringToFront();
        return;
    }
    if (optCalCenter_->isChecked()) bringFrame(fraCalCenter_);
    else if (optGeneral_->isChecked()) bringFrame(fraGeneral_);
    else bringFrame(fraFWD_);
    CalCenterOptions();
}

void frmSetup::Form_Deactivate() {
    const calibdata::CalibState& s = state();
    if (s.InterimFileName.empty()) return;
    writeHeader(s.ProgramFolder / s.InterimFileName);
}

void frmSetup::writeHeader(const fs::path& path) {
    // Before the interim folder exists nothing is written there.
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec)) return;
    try {
        WritePDDXHeader(state(), path);
    } catch (const plat::FileError& e) {
        tellFileError(e);
    }
}

void frmSetup::bringFrame(QGroupBox* frame) {
    for (QGroupBox* f : {fraCalCenter_, fraFWD_, fraGeneral_, fraDataAcq_}) f->setVisible(f == frame);
    frame->raise();
}

void frmSetup::bringPanel(QGroupBox* panel) {
    for (QGroupBox* p : {fraCalCentersID_, fraLoadCell_, fraAccelerometer_}) p->setVisible(p == panel);
    panel->raise();
}

void frmSetup::selectListIndex(QComboBox* list, int index, void (frmSetup::*handler)()) {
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
    if (pg.mainMenu)
        pg.mainMenu->SetEditSetupColour(GeneralSectionColour() == calibdata::pages::ColourGreen
                                            ? calibdata::pages::ColourGreen
                                            : calibdata::pages::ColourLightYellow);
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
    AllowCalibration();
}

void frmSetup::AllowCalibration() {
    const calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    bool sensors = false;
    bool loadCell = false;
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
    if (ShowNumberedMessage(s, 160, plat::vbYesNo, plat::vbQuestion, plat::vbDefaultButton2) != plat::vbYes) return;
    s.SequenceApproved = true;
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
    if (!s.SetupPending) return;
    fraTestSequence_->setVisible(true);
    cmdNumberDrops_->setEnabled(false);
    s.LoadCellOnly = true;
    optCalCenter_Click();
}

void frmSetup::fraFWD_DragDrop(QWidget* source, int x, int y) {
    if (!source) return;
    const int px = plat::twipsToPixels(x);
    const int py = plat::twipsToPixels(y);
    source->move(std::max(px, 0), std::max(py, 0));
}

// ---- The center page -------------------------------------------------------------------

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
    txtSerialEquipment_->setPlainText(boxLines("     Signal Conditioner: \t" + s.SignalConditionerSerialNumber + "\r\n" +
                                        "    KUSB DAQ Board: \t" + s.AtoDBoardSerialNumber + "\r\n" +
                                        "          Accelerometer: \t" + s.AccelerometerSerialNumber + "\r\n" +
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

void frmSetup::txtFWDDataFolder_validate() {
    const QString t = txtFWDDataFolder_->text();
    if (!endsWithSeparator(t)) txtFWDDataFolder_->setText(t + QLatin1Char('/'));
}

// ---- Reading a center configuration ----------------------------------------------------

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
    ReadFWDConfig(fileName);
    s.SetupDone = true;
    if (!s.InterimCalVersion2) return;
    const std::string comment = setup::ReadReviewSetupKeys(s, fileName);
    SetUnitsOptions(s.EnglishUnits);
    txtComment_->setPlainText(boxLines(comment));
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

// ---- The sequence page -----------------------------------------------------------------

void frmSetup::optGeneral_Click() {
    const calibdata::CalibState& s = state();
    bringFrame(fraGeneral_);
    selectListIndex(cboNumHeights_, s.NumberLoadLevels - 3, &frmSetup::cboNumHeights_Click);
    selectListIndex(cboNumDrops_, s.NumberDropsPerLoadLevel - cboNumDrops_->itemText(0).toInt(),
                    &frmSetup::cboNumDrops_Click);
    ShowComment();
    AllowCalibration();
}

void frmSetup::cboNumHeights_Click() {
    if (cboNumHeights_->currentIndex() < 0) return;
    state().NumberLoadLevels = plat::CInt(str(cboNumHeights_->currentText()));
    plat::setBackColor(cboNumHeights_, calibdata::pages::ColourWindowBackground);
}

void frmSetup::cboNumDrops_Click() {
    if (cboNumDrops_->currentIndex() < 0) return;
    state().NumberDropsPerLoadLevel = plat::CInt(str(cboNumDrops_->currentText()));
}

void frmSetup::cboAccelChannel_Click() {
    if (cboAccelChannel_->currentIndex() >= 0) state().AccelChannel = plat::CInt(str(cboAccelChannel_->currentText()));
}

void frmSetup::cboTempChannel_Click() {
    if (cboTempChannel_->currentIndex() >= 0) state().TempChannel = plat::CInt(str(cboTempChannel_->currentText()));
}

void frmSetup::startProcedure(std::int32_t procedure, std::int32_t step, const char* name) {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // The accelerometer correction is computed once a run; constants that cannot be
    // computed start no procedure.
    if (!s.AccelConstantsComputed) {
        if (pg.accel && !pg.accel->ComputeAccelFlipCalibration()) {
            calibdata::ReportAccelCorrectionFailure();
            return;
        }
        s.AccelConstantsComputed = true;
    }
    s.CurrentProcedure = procedure;
    s.CurrentProcStep = step;
    if (pg.trigger) {
        if (procedure == calibdata::ProcedureCode::TriggerLevel) pg.trigger->SetUpTriggerLevel(s.AccelSensitivity);
        else pg.trigger->SetUpNumberDrops();
    }
    if (pg.header) pg.header->SetProcedureName(name);
    ResumeProcedure(s, pg, s.CurrentProcedure);
}

void frmSetup::cmdTriggerLevel_Click() {
    startProcedure(calibdata::ProcedureCode::TriggerLevel, calibdata::StepCode::TriggerAsked,
                   "Determine Accelerometer Trigger Level");
}

void frmSetup::cmdNumberDrops_Click() {
    startProcedure(calibdata::ProcedureCode::NumberOfDrops, calibdata::StepCode::DropsAsked,
                   "Determine Minimum Number of Drops Per Load Level");
}

void frmSetup::AccelTrigger_Validate(bool& cancel) {
    calibdata::CalibState& s = state();
    const std::string text = str(AccelTrigger_->text());
    if (!plat::IsNumeric(text)) {
        plat::MsgBox("Please type in a number", plat::vbOKOnly);
        cancel = true;
        return;
    }
    const std::string shown = plat::Format(plat::CDbl(text), "0.00");
    s.AccelSensitivity = plat::CDbl(shown);
    AccelTrigger_->setText(q(shown));
}

void frmSetup::loadCellTrigger_Validate(bool& cancel) {
    calibdata::CalibState& s = state();
    const std::string text = str(loadCellTrigger_->text());
    if (!plat::IsNumeric(text)) {
        plat::MsgBox("Please type in a number", plat::vbOKOnly);
        cancel = true;
        return;
    }
    const std::string shown = plat::Format(readFormatted(text), s.EnglishUnits ? "#,##0" : "#,##0.0");
    const double x = readFormatted(shown);
    const bool pounds = s.ReferenceLoadCellUnits == "pound-force";
    // The trigger in the reference load cell's unit, rounded as that unit is kept.
    double inCellUnit = x;
    if (s.EnglishUnits && !pounds) inCellUnit = x * calibdata::units::kKilonewtonsPerPound;
    if (!s.EnglishUnits && pounds) inCellUnit = x / calibdata::units::kKilonewtonsPerPound;
    if (!std::isfinite(inCellUnit)) {
        // A number the unit conversion cannot hold is no number for this box either.
        plat::MsgBox("Please type in a number", plat::vbOKOnly);
        cancel = true;
        return;
    }
    loadCellTrigger_->setText(q(shown));
    s.ReferenceLoadCellSensitivity = readFormatted(plat::Format(inCellUnit, pounds ? "#,##0" : "#,##0.0"));
}

void frmSetup::showLoadCellTrigger(const char* englishPattern, const char* metricPattern) {
    const calibdata::CalibState& s = state();
    txtTriggerUnits_->setText(s.EnglishUnits ? QStringLiteral("pound-force") : QStringLiteral("kN"));
    const double v = s.ReferenceLoadCellSensitivity;
    const bool pounds = s.ReferenceLoadCellUnits == "pound-force";
    double shown = v;
    if (s.EnglishUnits && !pounds) shown = v / calibdata::units::kKilonewtonsPerPound;
    if (!s.EnglishUnits && pounds) shown = v * calibdata::units::kKilonewtonsPerPound;
    loadCellTrigger_->setText(q(plat::Format(shown, s.EnglishUnits ? englishPattern : metricPattern)));
}

void frmSetup::optEnglish_Click() {
    state().EnglishUnits = optEnglish_->isChecked();
    showLoadCellTrigger("#,##0", "#,##0.0");
}

void frmSetup::optMetric_Click() {
    state().EnglishUnits = !optMetric_->isChecked();
    showLoadCellTrigger("#,##0", "#,##0.0");
}

void frmSetup::optAutoPrint_Click(int index) { state().AutoPrint = index == 0; }

void frmSetup::ShowComment() {
    const calibdata::CalibState& s = state();
    std::string text = s.CalibrationComment(0);
    for (int i = 1; i <= 9; ++i)
        if (!s.CalibrationComment(i).empty()) text += "\r\n" + s.CalibrationComment(i);
    txtComment_->setPlainText(boxLines(text));
    if (auto* results = context().pages.results) results->SetCommentText(text);
}

void frmSetup::txtComment_LostFocus() {
    calibdata::CalibState& s = state();
    // The box keeps its lines with LF; the notes are split at the line breaks.
    std::string text = str(txtComment_->toPlainText());
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') joined += "\r\n";
        else joined += text[i];
    }
    std::size_t start = 0;
    for (int line = 0; line <= 10; ++line) {
        if (start == std::string::npos) {
            s.CalibrationComment(line) = std::string();
            continue;
        }
        const std::size_t brk = line < 10 ? joined.find("\r\n", start) : std::string::npos;
        if (brk == std::string::npos) {
            s.CalibrationComment(line) = joined.substr(start);
            start = std::string::npos;
        } else {
            s.CalibrationComment(line) = joined.substr(start, brk - start);
            start = brk + 2;
        }
    }
    if (auto* results = context().pages.results) results->SetCommentText(joined);
}

void frmSetup::cmdBrowse_Click() {
    calibdata::CalibState& s = state();
    std::string folder = calibdata::BrowseForFolder("Select folder where simulation files are located.");
    if (folder.empty()) return;
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    txtSimDataLocation_->setText(qPath(folder));
    s.LocationOfFWDDataTransfer = folder;
}

void frmSetup::txtSimDataLocation_validate() {
    const QString t = txtSimDataLocation_->text();
    if (!endsWithSeparator(t)) txtSimDataLocation_->setText(t + QLatin1Char('/'));
}

// ---- The FWD page (setup/qt/FWDInfoFrame) -------------------------------------------------

void frmSetup::optFWD_Click() {
    bringFrame(fraFWD_);
    fwd_->optFWD_Click();
}

void frmSetup::optFWDClick() { fwd_->optFWDClick(); }
void frmSetup::CheckFWDData() { fwd_->CheckFWDData(); }
void frmSetup::cboFWDMfg_Click() { fwd_->cboFWDMfg_Click(); }
void frmSetup::ReadFWDConfig(const std::string& fileName) { fwd_->ReadFWDConfig(fileName); }
void frmSetup::cmdReadFWDConfig_Click() { fwd_->cmdReadFWDConfig_Click(); }
calibdata::PDDXFile& frmSetup::pdxFWDWarmUp() { return fwd_->pdxFWDWarmUp(); }
calibdata::PDDXFile& frmSetup::pdxOrvaneDDX() { return fwd_->pdxOrvaneDDX(); }
std::optional<std::string> frmSetup::UpdateWarmUp() { return fwd_->UpdateWarmUp(); }
void frmSetup::SaveOrvaneDDX(const std::string& fileName) { fwd_->SaveOrvaneDDX(fileName); }

// ---- Controls other pages set ----------------------------------------------------------

void frmSetup::SetSimulationRowVisible(bool visible) {
    Label2_4_->setVisible(visible);
    txtSimDataLocation_->setVisible(visible);
    cmdBrowse_->setVisible(visible);
}
std::string frmSetup::SimDataLocation() const { return strPath(txtSimDataLocation_->text()); }
void frmSetup::SetSimDataLocation(const std::string& folder) { txtSimDataLocation_->setText(qPath(folder)); }
std::string frmSetup::FWDDataFolder() const { return strPath(txtFWDDataFolder_->text()); }
void frmSetup::SetFWDDataFolder(const std::string& folder) { txtFWDDataFolder_->setText(qPath(folder)); }

void frmSetup::SetAutoPrintOption(int item) {
    if (item < 0 || item > 1) return;
    optAutoPrint_[item]->setChecked(true);
    optAutoPrint_Click(item);
}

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
    selectListIndex(cboNumDrops_, dropsPerLevel - cboNumDrops_->itemText(0).toInt(), &frmSetup::cboNumDrops_Click);
}
void frmSetup::SelectGeneralSection() {
    optGeneral_->setChecked(true);
    optGeneral_Click();
}
void frmSetup::SetUnitsOptions(bool english) {
    if (english) {
        optEnglish_->setChecked(true);
        optEnglish_Click();
    } else {
        optMetric_->setChecked(true);
        optMetric_Click();
    }
}
void frmSetup::SetReadFWDConfigEnabled(bool enabled) { cmdReadFWDConfig_->setEnabled(enabled); }
void frmSetup::SetCommentText(const std::string& text) { txtComment_->setPlainText(boxLines(text)); }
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
    if (cmdNumberDrops_->isVisible() && cmdNumberDrops_->isEnabled()) cmdNumberDrops_->setFocus();
}
void frmSetup::SetLoadCellOnlyEnabled(bool enabled) { cmdLoadCellOnly_1_->setEnabled(enabled); }
void frmSetup::SetApproveCalSeqColour(Colour colour) { plat::setBackColor(cmdApproveCalSeq_, colour); }
void frmSetup::SetApproveCalSeqEnabled(bool enabled) { cmdApproveCalSeq_->setEnabled(enabled); }
void frmSetup::SetApproveCalSeqVisible(bool visible) { cmdApproveCalSeq_->setVisible(visible); }
void frmSetup::FillNumDrops(int firstCount) {
    cboNumDrops_->clear();
    for (int n = firstCount; n <= 10; ++n) cboNumDrops_->addItem(QString::number(n));
    selectListIndex(cboNumDrops_, 0, &frmSetup::cboNumDrops_Click);
}
void frmSetup::SetNumDropsColour(Colour colour) { plat::setBackColor(cboNumDrops_, colour); }
void frmSetup::SetGeneralOptionColour(Colour colour) { plat::setBackColor(optGeneral_, colour); }
void frmSetup::SetNextVisible(bool visible) { cmdNext_->setVisible(visible); }

calibdata::pages::Colour frmSetup::FWDOptionColour() const { return plat::backColor(optFWD_); }
calibdata::pages::Colour frmSetup::CalCenterOptionColour() const { return plat::backColor(optCalCenter_); }

namespace {
// A date never set (the calendar's zero day) shows as an empty box.
std::string dateBoxText(const plat::DateTime& d) { return d.year <= 1899 ? std::string() : plat::FormatShortDate(d); }
}  // namespace

std::string frmSetup::FWDLCCalDateText() const { return dateBoxText(state().LoadCell.CalibrationCenterDate); }
std::string frmSetup::FWDSensorCalDateText() const { return dateBoxText(state().SensorData(0).CalibrationCenterDate); }

}  // namespace setup
