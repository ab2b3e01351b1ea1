// The setup part of the road: the center's files in a fresh data folder, the new
// calibration through every setup page, the daily flip calibration of the reference
// accelerometer, the trigger level and the drops per level, and the calibration taken up
// again by a program started anew.
#include "tests/endtoend/Operator.h"

#include "acquisition/CalibrationStand.h"
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "shell/qt/Page.h"
#include "tests/support/Jet4Writer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>

namespace fs = std::filesystem;

namespace e2e {

namespace {

constexpr const char* kSetup = "frmSetup";
constexpr const char* kMainMenu = "frmMainMenu";
constexpr const char* kChecklist = "frmPrerequisites";
constexpr const char* kFlip = "frmFlipCalibration";
constexpr const char* kTrigger = "frmOrvane_AccelTrigger";

// The boxes the setup road answers, by a part of their text.
constexpr const char* kLeaveSetupQuestion = "you will lose the data from the setup collected so far";
constexpr const char* kFWDChosenQuestion = "You have selected the following:";
constexpr const char* kDropsNumberMessage = "minimum number of drops";
constexpr const char* kOpenStoredQuestion = "Are you sure you want to use the following interim calibration?";


bool shown(QWidget* w) { return w && w->isVisible(); }

}  // namespace

acq::stand::ModelSettings Operator::LeanSettings(int sensors, acq::stand::Maker maker, bool englishUnits) {
    acq::stand::ModelSettings m = acq::stand::TypicalSettings(sensors, maker, englishUnits);
    // Three levels need six drops each at least; four levels five: three of six is the least.
    m.levelLoadsKilonewtons = {27, 49, 71};
    m.dropsPerLevel = 6;
    return m;
}

acq::stand::ReferenceInstruments Operator::RoadInstruments() { return acq::stand::StandInstruments(); }

std::string Operator::fwdFolderName() const { return fwd_.settings().fwdSerial; }

void Operator::prepareDataFolder(bool checkedThisMorning) {
    const acq::stand::ModelSettings& m = fwd_.settings();
    const plat::DateTime now = clock_->now();
    auto center = std::make_unique<calibdata::CalibState>();
    // The center checked its accelerometer this morning, or on its last working day.
    const plat::DateTime morning = plat::FromSerial(plat::ToSerial(now) - (checkedThisMorning ? 1.0 / 24 : 1.0));
    acq::stand::FillCenterConfiguration(*center, m, fwd_.reference(), now, morning, folders_.fwdFiles);
    fs::create_directories(folders_.data);
    fs::create_directories(folders_.fwdFiles);
    RewriteCenterConfig(*center, folders_.data / std::string(calibdata::centercfg::kFileName));

    const std::string centers = skmtest::Jet4Database(
        {{"OrvaneCenters",
          {{"ID", skmtest::Jet4Long}, {"Name", skmtest::Jet4Text}},
          {{"3", "Harlow Pavement Laboratory"}, {std::to_string(kCenterID), kCenterName}}}});
    plat::writeFileAtomic(folders_.data / "OrvaneCenters.mdb", centers);
    // The FWDs the center calibrated before, as the FWD page lists them.
    const std::string history = skmtest::Jet4Database(
        {{"FWDs Owners", {{"Owner", skmtest::Jet4Text}, {"FWDOID", skmtest::Jet4Long}}, {{"Harlow County", "1"}}},
         {"FWD Information", {{"FWDID", skmtest::Jet4Text}, {"FWDOID", skmtest::Jet4Long}}, {{"F20-1177", "1"}}}});
    plat::writeFileAtomic(folders_.data / "FWD Calibration History.mdb", history);
}

// ---- Pages the setup road passes ----------------------------------------------------------

void Operator::passChecklist() {
    for (int turn = 0; turn < 40 && front() == kChecklist; ++turn) {
        auto* message = control(kChecklist, "fraMessage");
        if (shown(message) && shown(control(kChecklist, "cmdOK"))) {
            click(kChecklist, "cmdOK");
            continue;
        }
        bool ticked = false;
        for (int k = 0; k < 8 && !ticked; ++k) {
            auto* item = qobject_cast<QCheckBox*>(control(kChecklist, shell::ArrayControlName("Check", k)));
            if (shown(item) && item->isEnabled() && !item->isChecked()) {
                QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
                ticked = true;
            }
        }
        if (ticked) continue;
        if (shown(control(kChecklist, "cmdNext"))) {
            click(kChecklist, "cmdNext");
            continue;
        }
        throw std::logic_error("the checklist shows nothing to do");
    }
    if (front() == kChecklist) throw std::logic_error("the checklist does not let the procedure go on");
}

void Operator::flipCalibration() {
    if (front() != kFlip) throw std::logic_error("the flip calibration is not in front but " + front());
    auto* prompt = qobject_cast<QPlainTextEdit*>(control(kFlip, "txtPrompt"));
    auto* accept = control(kFlip, "cmdAccept");
    click(kFlip, "cmdStart");
    // The stand turns the accelerometer over and back as the prompt asks.
    for (int tick = 0; tick < 400 && !shown(accept); ++tick) {
        wait(0.1);
        if (front() != kFlip) throw std::logic_error("the flip calibration left its page for " + front());
    }
    if (!shown(accept))
        throw std::logic_error("the flip calibration did not end: " + prompt->toPlainText().toStdString());
    click(kFlip, "cmdAccept");
    checkpoint("setup: flip accepted");
}

namespace {

// Chooses a list entry by its text as the mouse does.
void chooseEntry(QWidget* w, const std::string& text) {
    auto* list = qobject_cast<QComboBox*>(w);
    if (!list) throw std::logic_error(w->objectName().toStdString() + " is not a list");
    const int index = list->findText(QString::fromStdString(text));
    if (index < 0) throw std::logic_error(list->objectName().toStdString() + " has no entry " + text);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The page header's Main Menu button (a page may have a hidden one of its own).
void clickMainMenu(QWidget* page) {
    for (auto* b : page->findChildren<QAbstractButton*>(QStringLiteral("cmdMainMenu")))
        if (b->isVisible() && b->isEnabled()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    throw std::logic_error(page->objectName().toStdString() + " shows no Main Menu button");
}

void clickCell(QTableWidget* grid, int row, int column) {
    grid->scrollToItem(grid->item(row, column));
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace

void Operator::beginCalibration() {
    const acq::stand::ModelSettings& m = fwd_.settings();
    if (front() != "frmAbout") throw std::logic_error("the start page is not in front but " + front());
    click("frmAbout", "cmdStartNewCal");
    if (front() != kSetup) throw std::logic_error("a new calibration did not open the setup but " + front());

    // The center: chosen from the centers list (without a centers database the center
    // configuration names it), the operator typed.
    if (!standFiles) {
        click(kSetup, "cmdSelectCenter");
        auto* centers = qobject_cast<QTableWidget*>(control(kSetup, "grdCalCenters"));
        int row = -1;
        for (int r = 0; r < centers->rowCount(); ++r)
            if (centers->item(r, 1) && centers->item(r, 1)->text() == QString::fromLatin1(kCenterName)) row = r;
        if (row < 0) throw std::logic_error("the centers list does not hold the center");
        clickCell(centers, row, 1);
        click(kSetup, "cmdCloseCalCenters");
    }
    type(kSetup, "txtCenterOperator", kCenterOperator);
    QTest::keyClick(control(kSetup, "txtCenterOperator"), Qt::Key_Return);
    // Without a valid daily calibration the page asks for the accelerometer first.
    auto* approve = control(kSetup, "cmdApproveOrvaneCenter");
    if (!approve->isEnabled()) {
        click(kSetup, "cmdAccelCalButton_1");
        if (front() == kChecklist) passChecklist();
        flipCalibration();
        if (front() != kSetup) throw std::logic_error("the flip calibration went back to " + front());
    }
    click(kSetup, "cmdApproveOrvaneCenter");

    // The FWD: its maker, its configuration file, the units, its owner and FWD folders.
    const bool kuab = m.maker == acq::stand::Maker::Kuab;
    chooseEntry(control(kSetup, "cboFWDMfg"), kuab ? "KUAB" : "Dynatest");
    if (kuab) chooseEntry(control(kSetup, "cboSensorType"), "Seismometer");
    const fs::path config = standFiles ? app_->stand()->configFile() : fwd_.writeConfigFile(folders_.fwdFiles);
    if (!fs::is_regular_file(config)) throw std::logic_error("no FWD configuration file " + config.string());
    seams_.files.openAnswers.push_back(config.string());
    click(kSetup, "cmdReadFWDConfig");
    // What the configuration file does not give (a KUAB file names no serials nor operator),
    // the operator types from the FWD's plates.
    const std::pair<const char*, std::string> plates[] = {
        {"txtFWDSerial", m.fwdSerial}, {"txtFWDOperator", m.operatorName}, {"txtFWDLCSerial", m.loadCell.serial}};
    for (const auto& [box, value] : plates)
        if (qobject_cast<QLineEdit*>(control(kSetup, box))->text().isEmpty()) type(kSetup, box, value);
    click(kSetup, m.englishUnits ? "optEnglish" : "optMetric");
    seams_.input.answers.push_back(std::string(kOwnerName));
    click(kSetup, "cmdNewOwner");
    seams_.input.answers.push_back(fwdFolderName());
    boxes_->expected.push_back({kFWDChosenQuestion, plat::vbOK});
    click(kSetup, "cmdNewFWD");
    click(kSetup, "cmdNext");

    // The sequence page: the load levels. The drops per level come from their procedure.
    chooseEntry(control(kSetup, "cboNumHeights"), std::to_string(fwd_.levels()));
    boxes_->expected.push_back({kLeaveSetupQuestion, plat::vbYes});
    clickMainMenu(page(kSetup));
    if (front() != kMainMenu) throw std::logic_error("the setup did not go back to the main menu but " + front());
}

void Operator::readStandCenterConfiguration() {
    if (front() != "frmAbout") throw std::logic_error("the start page is not in front but " + front());
    boxes_->expected.push_back({"Do you really want to read in an updated Calibration Center Configuration file?", plat::vbOK});
    seams_.files.openAnswers.push_back(app_->stand()->centerConfigFile().string());
    click("frmAbout", "cmdReadCalCenterA");
    if (front() != "frmAbout") throw std::logic_error("the update of the center configuration went to " + front());
}

void Operator::dailyAccelerometerCheck() {
    if (front() != kMainMenu) throw std::logic_error("the main menu is not in front but " + front());
    click(kMainMenu, "cmdCalAccelerometer");
    if (front() == kChecklist) passChecklist();
    flipCalibration();
    if (front() != kMainMenu) throw std::logic_error("the flip calibration went to " + front());
}

void Operator::triggerLevel() {
    const acq::stand::ModelSettings& m = fwd_.settings();
    if (front() != kMainMenu) throw std::logic_error("the main menu is not in front but " + front());
    click(kMainMenu, "cmdEditSetup");
    if (front() != kSetup) throw std::logic_error("Edit Setup opened " + front());
    if (!shown(control(kSetup, "fraGeneral"))) click(kSetup, "optGeneral");

    // A test drop from the lowest height, the trigger calculated and accepted. The stand
    // drops from the height the page asks for when its capture is armed.
    const auto drop = [&](int) { click(kTrigger, "cmdStart"); };
    click(kSetup, "cmdTriggerLevel");
    if (front() == kChecklist) passChecklist();
    if (front() != kTrigger) throw std::logic_error("the trigger level did not open its page but " + front());
    click(kTrigger, "cmdErrOK");
    drop(1);
    click(kTrigger, "cmdAccept");  // Calculate
    click(kTrigger, "cmdAccept");  // Accept
    if (front() != kSetup) throw std::logic_error("the accepted trigger went to " + front());

    // The number of drops: a test drop from the highest height, one from the lowest.
    click(kSetup, "cmdNumberDrops");
    if (front() == kChecklist) passChecklist();
    if (front() != kTrigger) throw std::logic_error("the number of drops did not open its page but " + front());
    click(kTrigger, "cmdErrOK");
    drop(fwd_.levels());
    click(kTrigger, "cmdAccept");
    click(kTrigger, "cmdErrOK");
    drop(1);
    boxes_->expected.push_back({kDropsNumberMessage, plat::vbOK});
    click(kTrigger, "cmdAccept");
    if (front() != kSetup) throw std::logic_error("the accepted number of drops went to " + front());
    chooseEntry(control(kSetup, "cboNumDrops"), std::to_string(m.dropsPerLevel));

    // Next saves the calibration and begins the sensor calibration with its checklist; the
    // operator goes to the main menu from there.
    click(kSetup, "cmdNext");
    checkpoint("setup: saved");
    if (front() != kMainMenu) clickMainMenu(page(front()));
    if (front() != kMainMenu) throw std::logic_error("the setup's end did not reach the main menu but " + front());
}

void Operator::resumeFromStartPage() {
    if (front() != "frmAbout") throw std::logic_error("the start page is not in front but " + front());
    auto* list = qobject_cast<QTableWidget*>(control("frmAbout", "grdInterim"));
    const std::string wanted = state().InterimFileName;
    int row = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0) && !list->item(r, 0)->text().isEmpty()) {
            if (row < 0 || list->item(r, 0)->text().toStdString() == wanted) row = r;
        }
    if (row < 0) throw std::logic_error("the start page lists no stored calibration");
    clickCell(list, row, 0);
    boxes_->expected.push_back({kOpenStoredQuestion, plat::vbYes});
    click("frmAbout", "cmdOpenInterimCal");
    // A calibration whose last trial has its FWD data but was not accepted opens at that
    // trial's FWD data step; any other at the main menu.
    if (front() != kMainMenu && front() != "frmGetFWDData")
        throw std::logic_error("the stored calibration opened " + front());
}

}  // namespace e2e
