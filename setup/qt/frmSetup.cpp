// Stand-in for the setup page until the real page is built; its FWD information page is
// the real one (setup/qt/FWDInfoFrame).
#include "setup/qt/frmSetup.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXReader.h"
#include "platform/FileSystem.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/qt/FWDInfoFrame.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fs = std::filesystem;

namespace {
void setBackground(QWidget* w, pages::Colour colour) { plat::setBackColor(w, colour); }
}  // namespace

frmSetup::frmSetup(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmSetup"), 12000, 8400, parent) {
    addHeader("Setup");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Setup (stand-in until the setup page is built)"));
    optGeneral_ = addControl<QRadioButton>("optGeneral", 600, 1500, 2400, 375, "WCXYD", nullptr, QStringLiteral("General"));
    optFWD_ = addControl<QRadioButton>("optFWD", 3100, 1500, 2400, 375, "WCXYD", nullptr, QStringLiteral("FWD"));
    optCalCenter_ = addControl<QRadioButton>("optCalCenter", 5600, 1500, 2400, 375, "WCXYD", nullptr,
                                             QStringLiteral("Calibration Center"));
    optDataAcq_ = addControl<QRadioButton>("optDataAcq", 8100, 1500, 2400, 375, "WCXYD", nullptr,
                                           QStringLiteral("Data Acquisition"));
    fraCalCenter_ = addControl<QGroupBox>("fraCalCenter", 600, 2000, 10800, 2400, "WCXYD", nullptr,
                                          QStringLiteral("Calibration Center"));
    cmdReadCalCenter_ = addControl<QPushButton>("cmdReadCalCenter", 240, 360, 2400, 450, "WCXYD", fraCalCenter_,
                                                QStringLiteral("Read Center Config"));
    cmdWriteCalCenter_ = addControl<QPushButton>("cmdWriteCalCenter", 2760, 360, 2400, 450, "WCXYD", fraCalCenter_,
                                                 QStringLiteral("Write Center Config"));
    cmdApproveOrvaneCenter_ = addControl<QPushButton>("cmdApproveOrvaneCenter", 5280, 360, 2400, 450, "WCXYD",
                                                      fraCalCenter_, QStringLiteral("Approve"));
    cmdApproveOrvaneCenter_->setVisible(false);
    cboNumHeights_ = addControl<QComboBox>("cboNumHeights", 240, 960, 1200, 375, "WCXYD", fraCalCenter_);
    cboNumHeights_->addItems({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    cboNumDrops_ = addControl<QComboBox>("cboNumDrops", 1560, 960, 1200, 375, "WCXYD", fraCalCenter_);
    for (int n = 5; n <= 10; ++n) cboNumDrops_->addItem(QString::number(n));
    optEnglish_ = addControl<QRadioButton>("optEnglish", 3000, 960, 1500, 375, "WCXYD", fraCalCenter_,
                                           QStringLiteral("English"));
    optMetric_ = addControl<QRadioButton>("optMetric", 4600, 960, 1500, 375, "WCXYD", fraCalCenter_,
                                          QStringLiteral("Metric"));
    addControl<QLabel>("lblFWDDataFolder", 600, 5200, 2800, 300, "WCXYD", nullptr, QStringLiteral("FWD Data Folder"));
    txtFWDDataFolder_ = addControl<QLineEdit>("txtFWDDataFolder", 3500, 5200, 7000, 375, "WCXYD");
    simLabel_ = addControl<QLabel>(shell::ArrayControlName("Label2", 4).c_str(), 600, 5700, 2800, 300, "WCXYD", nullptr,
                                   QStringLiteral("Location of Simulation Files"));
    txtSimDataLocation_ = addControl<QLineEdit>("txtSimDataLocation", 3500, 5700, 6000, 375, "WCXYD");
    cmdBrowse_ = addControl<QPushButton>("cmdBrowse", 9600, 5700, 900, 375, "WCXYD", nullptr, QStringLiteral("..."));
    auto* fraAutoPrint = addControl<QGroupBox>("fraAutoPrint", 600, 6200, 4000, 900, "WCXYD");
    optAutoPrint_[0] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 0).c_str(), 120, 300, 1800, 375, "WCXYD", fraAutoPrint,
                                                QStringLiteral("Auto Print ON"));
    optAutoPrint_[1] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", 1).c_str(), 2000, 300, 1800, 375, "WCXYD", fraAutoPrint,
                                                QStringLiteral("Auto Print OFF"));
    txtComment_ = addControl<QLineEdit>("txtComment", 600, 7300, 10800, 375, "WCXYD");

    auto* sections = new QButtonGroup(this);
    for (QRadioButton* b : {optGeneral_, optFWD_, optCalCenter_, optDataAcq_}) sections->addButton(b);
    auto* units = new QButtonGroup(this);
    units->addButton(optEnglish_);
    units->addButton(optMetric_);
    connect(optAutoPrint_[0], &QRadioButton::clicked, this, [this] { state().AutoPrint = true; });
    connect(optAutoPrint_[1], &QRadioButton::clicked, this, [this] { state().AutoPrint = false; });
    connect(cmdReadCalCenter_, &QPushButton::clicked, this, [this] { cmdReadCalCenter_Click(); });
    connect(optCalCenter_, &QRadioButton::clicked, this, [this] { optCalCenter_Click(); });

    // The FWD information page, in front of the stand-in's other controls while it is chosen.
    auto* fraFWD = addControl<QGroupBox>("fraFWD", 240, 1560, 11520, 6120, "WCXYD", nullptr,
                                         QStringLiteral("FWD Information"));
    fraFWD->setAutoFillBackground(true);
    fraFWD->lower();
    fwd_ = new FWDInfoFrame(*this, *this, fraFWD);
    connect(optFWD_, &QRadioButton::clicked, this, shell::Guarded([this] { fwd_->optFWD_Click(); }));

    // The acquisition channels the page's (hidden) data acquisition lists start with.
    CalibState& s = state();
    s.AccelChannel = 1;
    s.LoadCellChannel = 1;
    s.TempChannel = 0;
    s.RemoteButtonChannel = 2;
}

void frmSetup::cmdReadCalCenter_Click() {
    CalibState& s = state();
    pages::Pages& pg = context().pages;
    if (!s.ReviewMode) {
        if (ShowNumberedMessage(s, 101, plat::vbOKCancel, plat::vbExclamation, plat::vbDefaultButton2) != plat::vbOK) {
            if (pg.about) pg.about->BringToFront();
            return;
        }
    } else {
        // Keep the operator's own center configuration: quitting puts it back.
        const fs::path folder = s.InterimBaseName.empty() ? s.ProgramFolder
                                                          : plat::resolveNoCase(s.ProgramFolder, s.InterimBaseName);
        if (auto current = plat::findNoCase(folder, "OrvaneCenterConfig.Ini"))
            plat::copyFileAtomic(*current, folder / "OrvaneCenterConfigOld.Ini");
    }
    plat::FileDialogRequest req;
    req.title = "Open";
    req.filter = "FWD Cal. Center Files|*.ini";
    req.initialDir = s.ProgramFolder.string();
    req.mustExist = true;
    const auto chosen = plat::seams().fileDialog->open(req);
    if (!chosen || chosen->empty()) {
        if (s.ReviewMode && pg.about) pg.about->BringToFront();
        return;
    }
    const fs::path file(*chosen);
    try {
        // A file that cannot be read begins nothing: it is tried before a review starts.
        if (s.ReviewMode) {
            CalibState scratch;
            PDDXFile probe;
            ReadPDDXFile(file.string(), probe, false, scratch);
        }
        s.LocationOfFWDDataTransfer = file.parent_path().string() + "/";
        if (s.ReviewMode && !StartNewCal(s, pg)) return;
        ReadCalCenterConfig(file.string());
    } catch (const std::exception& e) {
        ReportUnreadableCenterConfig(file.string(), e.what());
        if (s.ReviewMode && pg.about) pg.about->BringToFront();
        return;
    }
    optCalCenter_Click();
}

void frmSetup::ReadCalCenterConfig(const std::string& fileName) {
    if (fileName.empty()) return;
    CalibState& s = state();
    ReadPDDXFile(fileName, pdxCenter_, false, s);
    if (!s.InterimBaseName.empty()) {
        const fs::path folder = s.ProgramFolder / s.InterimBaseName;
        fs::create_directories(folder);
        s.InterimCenterConfigPath = (folder / "OrvaneCenterConfig.Ini").string();
        WritePDDXHeader(s, s.InterimCenterConfigPath);
    }
}

frmSetup::~frmSetup() = default;

PDDXFile& frmSetup::pdxFWDWarmUp() { return fwd_->pdxFWDWarmUp(); }
PDDXFile& frmSetup::pdxOrvaneDDX() { return fwd_->pdxOrvaneDDX(); }
std::optional<std::string> frmSetup::UpdateWarmUp() { return fwd_->UpdateWarmUp(); }
void frmSetup::SaveOrvaneDDX(const std::string& fileName) { fwd_->SaveOrvaneDDX(fileName); }
void frmSetup::ReadFWDConfig(const std::string& fileName) { fwd_->ReadFWDConfig(fileName); }

void frmSetup::CalCenterOptions() {
    FrameCalCenterUpdate();
    AllowCalibration();
}

void frmSetup::optFWDClick() { fwd_->optFWDClick(); }

void frmSetup::AllowCalibration() {
    // The calibration commands stay off until the setup is complete.
    const bool done = state().SetupDone;
    pages::Pages& pg = context().pages;
    const bool sensors = done && pg.accel && pg.accel->IsAccelDailyCalValid();
    if (pg.mainMenu) {
        pg.mainMenu->SetCalLoadCellEnabled(done);
        pg.mainMenu->SetRefCalDefAccelEnabled(sensors);
    }
    if (pg.master) {
        pg.master->SetLoadCellMenuEnabled(done);
        pg.master->SetSensorsMenuEnabled(sensors);
    }
}

void frmSetup::optCalCenter_Click() {
    ShowCalCenterFrame();
    CalCenterOptions();
}

namespace {
void appendSeparator(QLineEdit* box) {
    const QString t = box->text();
    if (!t.endsWith('\\') && !t.endsWith('/')) box->setText(t + '\\');
}
}  // namespace

void frmSetup::txtFWDDataFolder_validate() { appendSeparator(txtFWDDataFolder_); }
void frmSetup::txtSimDataLocation_validate() { appendSeparator(txtSimDataLocation_); }

void frmSetup::SetSimulationRowVisible(bool visible) {
    simLabel_->setVisible(visible);
    txtSimDataLocation_->setVisible(visible);
    cmdBrowse_->setVisible(visible);
}
std::string frmSetup::SimDataLocation() const { return plat::fromQString(txtSimDataLocation_->text()); }
void frmSetup::SetSimDataLocation(const std::string& folder) { txtSimDataLocation_->setText(plat::toQString(folder)); }
std::string frmSetup::FWDDataFolder() const { return plat::fromQString(txtFWDDataFolder_->text()); }
void frmSetup::SetFWDDataFolder(const std::string& folder) { txtFWDDataFolder_->setText(plat::toQString(folder)); }

void frmSetup::SetAutoPrintOption(int item) {
    if (item < 0 || item > 1) return;
    optAutoPrint_[item]->setChecked(true);
    state().AutoPrint = item == 0;
}

void frmSetup::SetSectionColours(pages::Colour colour) {
    generalColour_ = colour;
    for (QWidget* w : {static_cast<QWidget*>(optGeneral_), static_cast<QWidget*>(optFWD_),
                       static_cast<QWidget*>(optCalCenter_), static_cast<QWidget*>(optDataAcq_)})
        setBackground(w, colour);
}

void frmSetup::SetNumHeightsIndex(int listIndex) {
    if (listIndex >= 0 && listIndex < cboNumHeights_->count()) cboNumHeights_->setCurrentIndex(listIndex);
}
void frmSetup::SetNumDropsIndexForCount(int dropsPerLevel) {
    const int index = dropsPerLevel - cboNumDrops_->itemText(0).toInt();
    if (index >= 0 && index < cboNumDrops_->count()) cboNumDrops_->setCurrentIndex(index);
}
void frmSetup::SelectGeneralSection() { optGeneral_->setChecked(true); }
void frmSetup::SetUnitsOptions(bool english) { (english ? optEnglish_ : optMetric_)->setChecked(true); }
void frmSetup::SetReadFWDConfigEnabled(bool enabled) {
    if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdReadFWDConfig"))) b->setEnabled(enabled);
}
void frmSetup::SetCommentText(const std::string& text) { txtComment_->setText(plat::toQString(text)); }
void frmSetup::SetReadCalCenterVisible(bool visible) { cmdReadCalCenter_->setVisible(visible); }
void frmSetup::SetWriteCalCenterVisible(bool visible) { cmdWriteCalCenter_->setVisible(visible); }
void frmSetup::ShowCalCenterFrame() { fraCalCenter_->raise(); }
void frmSetup::SelectCalCenterOption() { optCalCenter_->setChecked(true); }
void frmSetup::SetGeneralOptionVisible(bool visible) { optGeneral_->setVisible(visible); }
void frmSetup::SetFWDOptionVisible(bool visible) { optFWD_->setVisible(visible); }
void frmSetup::SetApproveOrvaneCenterVisible(bool visible) { cmdApproveOrvaneCenter_->setVisible(visible); }
void frmSetup::SetNumHeightsColour(pages::Colour colour) { setBackground(cboNumHeights_, colour); }
