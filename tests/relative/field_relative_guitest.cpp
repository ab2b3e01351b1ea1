// The field relative set-up and results pages together, with a scripted converter: the
// set-up page's lists, instructions and rotation grid; monthly and replacement trials
// through Browse, Next and the closing steps (in their order: messages, main menu, final
// reports); message 252; Reject; the end after four trials; a report that cannot be
// written; a file with the wrong number of drops.
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "relative/qt/frmRelResults.h"
#include "relative/qt/frmRelative.h"
#include "tests/relative/FieldTrialFile.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/GridChecks.h"
#include "tests/support/PageChecks.h"
#include "tests/support/Children.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace relative;

namespace fs = std::filesystem;
using skmtest::logged;

namespace {

class FieldRelativeTest : public skmtest::PageFixture {
protected:
    frmRelative* setup = nullptr;
    frmRelResults* results = nullptr;
    skmtest::TempDir bin;
    skmtest::TempDir fwd;
    std::string converted;  // what the converter writes
    int trialFile = 0;

    void SetUp() override {
        state->ProgramFolder = dir.path();
        state->EnglishUnits = false;
        plat::setAppTitle("Skellmar");
        seams.clock.current = {2009, 3, 3, 10, 0, 0};
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        setup = new frmRelative(ctx);
        results = new frmRelResults(ctx);
        fakes.pages.relative = setup;
        fakes.pages.relResults = results;
        host.resize(1000, 700);
        host.addPage(setup);
        host.addPage(results);
        host.show();
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            std::ofstream(calibdata::OutputFileNameFor(input), std::ios::binary) << converted;
        };
        fakes.log.clear();
    }
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }

    template <class W = QWidget>
    W* on(QWidget* p, const char* name) { return skmtest::Child<W>(p, name); }
    void click(QWidget* p, const char* name) {
        auto* b = on<QAbstractButton>(p, name);
        ASSERT_TRUE(b->isVisibleTo(p)) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, skmtest::ClickPoint(b));
    }
    std::string front() const { return host.frontPageName().toStdString(); }

    // The operator's choices up to the file row: the kind, Dynatest, 7 sensors.
    void chooseMonthly(bool replace = false) {
        setup->Start();
        click(setup, replace ? "optMonthlyReplace" : "optMonthlyRelative");
        setup->cboFWDMfgR_Click(0);
        setup->cboNumSensorsR_Click(1);
    }
    // Browse for a new data file whose conversion gives `text`.
    void browse(const std::string& text) {
        converted = text;
        const fs::path raw = fwd.path() / ("M0309-" + std::to_string(++trialFile) + ".F25");
        std::ofstream(raw) << "raw FWD file";
        seams.files.openAnswers.push_back(raw.string());
        click(setup, "cmdBrowse");
    }
    // The plot viewed, then Next on the results page.
    void acceptTrial() {
        ASSERT_EQ(front(), "frmRelResults");
        click(results, "cmdShowPlot");
        host.bringToFront(setup);
        host.bringToFront(results);
        click(results, "cmdNext");
    }
    std::vector<std::string> boxTitles() const {
        std::vector<std::string> t;
        for (const auto& a : seams.box.asked) t.push_back(a.title);
        return t;
    }
};

std::string trialText(double sensor1Shift = 0, int drops = 0) {
    FieldLocationDrops d = skmtest::fieldDrops(7, [sensor1Shift](int j, int p, int s, int k) {
        return skmtest::sevenSensorEffect(j, p, s, k) + (j == 1 ? sensor1Shift : 0.0);
    });
    if (drops) d.NumberOfDrops = static_cast<std::int16_t>(drops);
    return skmtest::fieldTrialText(7, d);
}

TEST_F(FieldRelativeTest, SetUpPageListsInstructionsAndGrid) {
    clone.SetProcedureName("FWD Load Cell Calibration");  // whatever was named before
    setup->Start();
    EXPECT_TRUE(state->FieldRelativeMode);
    // Until a type is chosen, the header names the choice the page shows.
    EXPECT_EQ(clone.GetProcedureName(), "Choose Monthly Calibration Type");
    EXPECT_EQ(on<QGroupBox>(setup, "fraMonhtlyType")->title().toStdString(), clone.GetProcedureName());
    for (const QSize size : {QSize(1024, 700), QSize(1280, 955)}) {
        host.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(on<QLabel>(setup, "lblProcedureName")->text().toStdString(), clone.GetProcedureName());
        setup->grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/type_%1x%2.png").arg(size.width()).arg(size.height()));
    }
    EXPECT_EQ(fakes.log, (skmtest::Log{"frmMainMenu.SetAnnualFrameVisible(false)", "frmMainMenu.SetReferenceFrameVisible(false)",
                                       "frmMainMenu.MoveMonthlyFrameUp", "frmMainMenu.SetMonthlyFrameVisible(true)",
                                       "frmMainMenu.SetRelativeCalEnabled(true)"}));
    EXPECT_TRUE(on(setup, "fraMonhtlyType")->isVisibleTo(setup));
    EXPECT_FALSE(on(setup, "cboFWDMfgR")->isVisibleTo(setup));
    click(setup, "optMonthlyRelative");
    EXPECT_EQ(state->CurrentProcedure, 6);
    EXPECT_EQ(state->CurrentProcStep, 60);
    EXPECT_EQ(clone.GetProcedureName(), "Monthly Relative Calibration - Trial 1");
    EXPECT_EQ(on<QLabel>(results, "lblTrialNumber")->text(), QStringLiteral("1"));
    EXPECT_EQ(plat::backColor(on(results, "fraTrialNumber")), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(plat::backColor(on(setup, "fraTrialNumber")), calibdata::pages::ColourLightYellow);

    // KUAB: the count waits for the sensor type.
    setup->cboFWDMfgR_Click(3);
    EXPECT_EQ(state->ConverterFileTypeCode, 9);
    EXPECT_EQ(on<QComboBox>(setup, "cboSensorTypeR")->count(), 2);
    EXPECT_FALSE(on(setup, "cboNumSensorsR")->isVisibleTo(setup));
    setup->cboSensorTypeR_Click(1);
    EXPECT_EQ(state->SensorStand, 1);
    EXPECT_TRUE(on(setup, "cboNumSensorsR")->isVisibleTo(setup));
    setup->cboNumSensorsR_Click(1);
    EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
    auto* grid = on<QTableWidget>(setup, "msfgRelTest");
    ASSERT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->item(7, 2)->text(), QStringLiteral("D0"));
    EXPECT_EQ(grid->item(7, 2)->background().color(), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(grid->item(1, 2)->background().color(), plat::basicColor(calibdata::pages::ColourWindowBackground));
    auto* text = on<QLabel>(setup, "lblSetUpSensors");
    EXPECT_TRUE(text->text().contains(QStringLiteral("500 microns \u00b1100 microns.")));
    // A larger page gets a grid whose columns fill the larger place.
    const int narrow = grid->columnWidth(1);
    setup->resize(setup->width() * 3 / 2, setup->height());
    EXPECT_GT(grid->columnWidth(1), narrow);
    // Switching units with the file row shown rewrites the instructions at once.
    click(setup, "optEnglish");
    EXPECT_TRUE(state->EnglishUnits);
    EXPECT_TRUE(text->text().contains(QStringLiteral("20 mils \u00b14 mils.")));
    click(setup, "optAutoPrint_0");
    EXPECT_TRUE(state->AutoPrint);
}

TEST_F(FieldRelativeTest, MonthlyTwoTrialsFinishWithTheMessageThenTheMenuThenTheFinalReport) {
    chooseMonthly();
    browse(trialText());
    ASSERT_EQ(front(), "frmRelResults");
    EXPECT_EQ(state->CurrentProcStep, 62);
    EXPECT_FALSE(on(results, "cmdNext")->isVisibleTo(results));  // the plot is not viewed yet
    EXPECT_GT(results->ToleranceFlagCount(), 0);
    EXPECT_EQ(state->FieldDataBaseName, "M0309-1");
    // Sensor 4 scatters: the Cochran note follows the advice and both boxes turn light yellow.
    EXPECT_TRUE(on<QPlainTextEdit>(results, "txtResults")->toPlainText().contains(
        QStringLiteral("The variance for Sensor No. 4 is significantly larger than")));
    EXPECT_EQ(plat::backColor(on(results, "txtStandardError_0")), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(plat::backColor(on(results, "txtStandardError_1")), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(on<QTableWidget>(results, "grdANOVA")->item(5, 2)->text(), QStringLiteral("244"));
    // The ANOVA frame dragged with the mouse above the header comes back below it.
    QWidget* anova = on(results, "fraANOVA");
    QTest::mousePress(anova, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseRelease(anova, Qt::LeftButton, {}, QPoint(40, 40 - anova->y() - 30));
    EXPECT_EQ(anova->y(), results->header()->height());
    acceptTrial();
    EXPECT_EQ(state->RelTrials, 1);
    EXPECT_EQ(state->CurrentProcStep, 60);  // step 61 set up the next trial
    EXPECT_EQ(front(), "frmRelative");
    EXPECT_EQ(on<QLabel>(results, "lblTrialNumber")->text(), QStringLiteral("2"));
    EXPECT_EQ(plat::backColor(on(results, "fraTrialNumber")), calibdata::pages::ColourLightOrange);
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.MC1"));
    // Converted where it lies: nothing went into the program's folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));

    std::size_t boxesAtMenu = 0;
    bool finalReportAtMenu = true;
    fakes.on["frmMainMenu.BringToFront"] = [&](const std::string&) {
        boxesAtMenu = seams.box.asked.size();
        finalReportAtMenu = fs::exists(fwd.path() / "M0309-2_03-Mar-2009.MFG");
    };
    browse(trialText());
    acceptTrial();
    EXPECT_EQ(state->RelTrials, 2);
    EXPECT_EQ(state->CurrentProcStep, 69);
    ASSERT_FALSE(seams.box.asked.empty());
    EXPECT_EQ(seams.box.asked.back().title, "Update Gain Factors in FWD (171)");
    EXPECT_EQ(boxesAtMenu, seams.box.asked.size());  // the message came before the main menu
    EXPECT_FALSE(finalReportAtMenu);                 // and the final report after it
    // Each monthly trial's reports stand beside its own data file.
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-2_03-Mar-2009.MC2"));
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-2_03-Mar-2009.MFG"));
}

TEST_F(FieldRelativeTest, Message252OkRejectsBothTrialsCancelKeepsTheCount) {
    for (int answer : {plat::vbOK, plat::vbCancel}) {
        SCOPED_TRACE(answer);
        state->RelTrials = 0;
        chooseMonthly();
        browse(trialText());
        acceptTrial();
        browse(trialText(3.0));  // sensor 1 reads 1 % higher: its gains differ by more than 0.003
        seams.box.answers.push_back(answer);
        const std::size_t before = seams.box.asked.size();
        acceptTrial();
        ASSERT_EQ(seams.box.asked.size(), before + 1);
        const plat::MessageBoxRequest& m = seams.box.asked.back();
        EXPECT_EQ(m.title, "The Difference in the Relative Trail Gains is Too Large (252)");
        EXPECT_EQ(m.buttons, plat::vbOKCancel);
        EXPECT_EQ(m.defaultButton, plat::vbDefaultButton2);
        if (answer == plat::vbOK) {
            EXPECT_EQ(state->RelTrials, 0);
            EXPECT_EQ(state->CurrentProcStep, 60);  // SetupMonthly ran at step 61
            EXPECT_EQ(front(), "frmRelative");
        } else {
            EXPECT_EQ(state->RelTrials, 2);
            EXPECT_EQ(state->CurrentProcStep, 62);
            EXPECT_EQ(front(), "frmRelResults");
        }
    }
}

TEST_F(FieldRelativeTest, ReplacementKeepsTheChosenSensorAndFinishesWithReportMessageMenu) {
    chooseMonthly(true);
    EXPECT_EQ(state->CurrentProcedure, 7);
    browse(trialText());
    EXPECT_EQ(front(), "frmRelative");  // the serial list waits for the pick
    auto* serials = on<QTableWidget>(setup, "grdSerialNum");
    ASSERT_EQ(serials->rowCount(), 8);
    EXPECT_EQ(serials->item(0, 0)->text(), QStringLiteral("   Serial Number   "));
    EXPECT_EQ(serials->item(3, 0)->text(), QStringLiteral(" G103"));
    setup->grdSerialNum_Click(3);
    click(setup, "cmdNext");
    ASSERT_EQ(front(), "frmRelResults");
    ASSERT_FALSE(seams.box.asked.empty());
    EXPECT_EQ(seams.box.asked.back().title, "Trial Gain Factor for Replacement Sensor (172)");
    EXPECT_EQ(seams.box.asked.back().text.rfind("* Trial Relative Gain for REPLACED Sensor No. G103 is within the \xB1" "2% tolerance range.\r\n", 0), 0u);
    acceptTrial();
    EXPECT_EQ(state->CurrentProcStep, 70);  // SetupGeophone ran at step 71
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.SC1"));

    browse(trialText());  // the second trial starts at once with sensor 3
    EXPECT_EQ(front(), "frmRelResults");
    // The page names the file it read, and so does the trial's report.
    EXPECT_EQ(on<QLabel>(results, "lblTitle2")->text(),
              QStringLiteral("Data File Name: M0309-2.F25                   Data Set 1 of 1"));
    // From here on every box notes whether the final report was there when it was shown.
    struct Watching : plat::MessageBoxService {
        std::vector<std::string> seen;
        fs::path report;
        int show(const plat::MessageBoxRequest& r) override {
            seen.push_back(r.title + (fs::exists(report) ? " after the report" : "") + ": " + r.text);
            return plat::vbOK;
        }
    };
    auto box = std::make_shared<Watching>();
    box->report = fwd.path() / "M0309-2_03-Mar-2009.SFG";
    plat::seams().messageBox = box;
    std::size_t boxesAtMenu = 0;
    fakes.on["frmMainMenu.BringToFront"] = [&](const std::string&) { boxesAtMenu = box->seen.size(); };
    acceptTrial();
    EXPECT_EQ(state->CurrentProcStep, 79);
    ASSERT_FALSE(box->seen.empty());
    EXPECT_EQ(box->seen.back().rfind("Gain Factor for Replacement Sensor (173) after the report: The Final Gain for "
                                     "the replacement sensor  G103 is ", 0), 0u) << box->seen.back();
    EXPECT_EQ(boxesAtMenu, box->seen.size());  // the main menu came last
    EXPECT_FALSE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.SC2"));
    const std::string second = plat::readFileBytes(fwd.path() / "M0309-2_03-Mar-2009.SC2");
    EXPECT_NE(second.find("\r\nData File Name: M0309-2.F25\r\n"), std::string::npos) << second.substr(0, 400);
    EXPECT_EQ(second.find("M0309-1"), std::string::npos);
    EXPECT_NEAR(state->SensorData(2).FinalGain,
                (state->SensorData(2).RelTrial(0).Gain + state->SensorData(2).RelTrial(1).Gain) / 2, 1e-12);
}

TEST_F(FieldRelativeTest, RejectAnswers) {
    chooseMonthly();
    browse(trialText());
    state->PlotViewed(0) = true;
    host.bringToFront(setup);
    host.bringToFront(results);
    seams.box.answers = {plat::vbCancel, plat::vbYes, plat::vbNo};
    click(results, "cmdReject");
    EXPECT_EQ(front(), "frmRelResults");
    const plat::MessageBoxRequest& q = seams.box.asked.back();
    EXPECT_EQ(q.title, "Rejected Relative Calibration");
    EXPECT_EQ(q.text, "Do you want to repeat the monthly relative calibration trial?\r\n\r\nClicking on YES or NO will "
                        "cause the trial data to be lost!\r\nClicking NO will take you to the Main Menu.");
    EXPECT_FALSE(q.helpButton);
    click(results, "cmdReject");
    EXPECT_EQ(front(), "frmRelative");
    host.bringToFront(results);
    fakes.log.clear();
    click(results, "cmdReject");
    EXPECT_TRUE(logged(fakes.log, "frmMainMenu.BringToFront"));
    EXPECT_EQ(clone.GetProcedureName(), "");
    EXPECT_EQ(state->RelTrials, 0);
}

TEST_F(FieldRelativeTest, FourTrialsWithoutAgreementEndTheProcedure) {
    chooseMonthly();
    state->RelTrials = 3;
    setup->SetupMonthly();
    browse(trialText());
    acceptTrial();
    EXPECT_EQ(seams.box.asked.back().text, "Four relative trials have been performed without meeting the acceptance "
                                             "criteria.\r\nAn Annual FWD Calibration shall be performed as soon as possible.");
    EXPECT_EQ(state->RelTrials, 0);
    EXPECT_EQ(state->CurrentProcStep, 69);
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.MC4"));
}

TEST_F(FieldRelativeTest, AReportThatCannotBeWrittenLeavesTheTrialUncounted) {
    chooseMonthly();
    browse(trialText());
    state->FieldDataFolder = (fwd.path() / "gone" / "").string();
    acceptTrial();
    EXPECT_EQ(state->RelTrials, 0);
    EXPECT_EQ(state->CurrentProcStep, 62);
    EXPECT_EQ(seams.box.asked.back().text.rfind("The trial report " + state->FieldDataFolder, 0), 0u);
    state->FieldDataFolder = fwd.path().string() + "/";
    click(results, "cmdNext");
    EXPECT_EQ(state->RelTrials, 1);
}

TEST_F(FieldRelativeTest, WrongDropCountBringsTheSetUpPageBack) {
    chooseMonthly();
    browse(trialText(0, 34));
    EXPECT_EQ(front(), "frmRelative");
    ASSERT_FALSE(seams.box.asked.empty());
    EXPECT_EQ(seams.box.asked.back().title, "The Number of Drops in the FWD Data File is Incorrect (251)");
    EXPECT_EQ(results->analysis(1), nullptr);
    EXPECT_EQ(state->SensorData(0).RelTrial(0).DropData(0), 0);  // nothing stored
}

// A trial file whose last drop line was cut (the converter leaves the rest of its items
// empty) is refused with one message naming the chosen file, the drop and the item: the
// set-up page comes back, nothing is stored, counted or written, and the complete file is
// taken as the trial.
TEST_F(FieldRelativeTest, ACutFileIsRefusedAndTheCompleteFileCanBeChosen) {
    chooseMonthly();
    std::string cut = trialText();
    const std::size_t last = cut.find("DropData_35 = ");
    cut = cut.substr(0, cut.find(", ", cut.find(", ", last) + 2)) + ", , , , , , \r\n";  // load and sensor 1 kept
    browse(cut);
    EXPECT_EQ(front(), "frmRelative");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The FWD file " + (fwd.path() / "M0309-1.F25").string() +
                                           " has no sensor 2 deflection value for drop 35. The trial is not counted; "
                                           "choose a complete file.");
    EXPECT_EQ(results->analysis(1), nullptr);
    EXPECT_EQ(state->RelTrials, 0);
    EXPECT_EQ(state->SensorData(0).RelTrial(0).DropData(0), 0);  // nothing stored
    EXPECT_EQ(state->SensorData(0).Serial, "");
    results->cmdNext_Click();  // nothing to count
    EXPECT_EQ(state->RelTrials, 0);
    EXPECT_FALSE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.MC1"));

    browse(trialText());
    acceptTrial();
    EXPECT_EQ(state->RelTrials, 1);
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-2_03-Mar-2009.MC1"));
    EXPECT_FALSE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.MC1"));
}

// A trial file with no test location (an F25 file of header records only converts to one, and
// an empty file reads as one) is refused with one message naming the chosen file, even after an
// earlier file of the trial was analysed: the set-up page comes back with Browse the next thing
// to do, the results page offers no plot, standard error or Next, nothing is counted or stored,
// and the next file is taken as the trial.
TEST_F(FieldRelativeTest, AFileWithoutATestLocationIsRefusedAndBrowseWorksAgain) {
    chooseMonthly();
    std::string headerOnly = trialText();
    headerOnly = headerOnly.substr(0, headerOnly.find("[Test Location 1]"));
    headerOnly.replace(headerOnly.find("NumberOfTestLocations = 1"), 25, "NumberOfTestLocations = 0");
    browse(trialText());  // an earlier file of this trial, analysed
    ASSERT_EQ(front(), "frmRelResults");
    ASSERT_TRUE(on(results, "fraStdError")->isVisibleTo(results));
    click(results, "cmdShowPlot");
    host.bringToFront(setup);
    for (const std::string& text : {headerOnly, std::string()}) {
        SCOPED_TRACE(text.empty() ? "empty" : "header only");
        const std::size_t boxes = seams.box.asked.size();
        const calibdata::SensorRec sensor1 = state->SensorData(0);
        browse(text);
        EXPECT_EQ(front(), "frmRelative");
        ASSERT_EQ(seams.box.asked.size(), boxes + 1);
        EXPECT_EQ(seams.box.asked.back().text,
                  "The FWD data file " + (fwd.path() / ("M0309-" + std::to_string(trialFile) + ".F25")).string() +
                      " cannot be analysed: it holds no test location, so it has no drops to analyse.\r\nThe trial "
                      "is not counted; choose the FWD file of the trial's drops.");
        EXPECT_EQ(plat::backColor(on(setup, "cmdBrowse")), calibdata::pages::ColourLightCyan);
        host.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/setup_%1.png").arg(trialFile));
        EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
        EXPECT_TRUE(state->SensorData(0) == sensor1);
        EXPECT_EQ(results->analysis(1), nullptr);
        // The results page, shown all the same, offers nothing of the refused file.
        host.bringToFront(results);
        host.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/refused_%1.png").arg(trialFile));
        for (const char* offered : {"cmdShowPlot", "cmdNext", "fraStdError"})
            EXPECT_FALSE(on(results, offered)->isVisibleTo(results)) << offered;
        EXPECT_EQ(on<QLabel>(results, "lblTitle2")->text(), QString());  // not the earlier file's name
        EXPECT_EQ(on<QPlainTextEdit>(results, "txtResults")->toPlainText(), QString());
        results->cmdNext_Click();
        EXPECT_EQ(state->RelTrials, 0);
        host.bringToFront(setup);
    }
    EXPECT_FALSE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.MC1"));

    browse(trialText());
    ASSERT_EQ(front(), "frmRelResults");
    EXPECT_TRUE(on(results, "fraStdError")->isVisibleTo(results));
    acceptTrial();
    EXPECT_EQ(state->RelTrials, 1);
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-4_03-Mar-2009.MC1"));
}

// A Browse whose file is refused before it is taken (the converter refuses it) leaves the
// set-up page naming the earlier trial's file, whose results and Next stay: the trial counted
// is that file's, under its name.
TEST_F(FieldRelativeTest, ARefusedBrowseKeepsTheEarlierTrialsFileName) {
    chooseMonthly();
    browse(trialText());
    ASSERT_EQ(front(), "frmRelResults");
    const QString first = QString::fromStdString((fwd.path() / "M0309-1.F25").string());
    EXPECT_EQ(on<QLineEdit>(setup, "txtFilename")->text(), first);
    click(results, "cmdShowPlot");
    host.bringToFront(setup);

    const plat::ProcessResult converts = seams.process.result;
    seams.process.result = {true, 2, "", false, "Velkorn: M0309-2.F25: line 4: no drop records\n"};
    const std::size_t boxes = seams.box.asked.size();
    browse(trialText());
    ASSERT_EQ(seams.box.asked.size(), boxes + 1);
    EXPECT_NE(seams.box.asked.back().text.find("M0309-2.F25: line 4: no drop records"), std::string::npos)
        << seams.box.asked.back().text;
    EXPECT_EQ(on<QLineEdit>(setup, "txtFilename")->text(), first);
    for (const QSize size : {QSize(1024, 700), QSize(1280, 955)}) {
        host.resize(size);
        QApplication::processEvents();
        host.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/refused_%1x%2.png").arg(size.width()).arg(size.height()));
    }
    host.resize(1000, 700);

    seams.process.result = converts;
    host.bringToFront(results);
    EXPECT_TRUE(on(results, "cmdNext")->isVisibleTo(results));
    click(results, "cmdNext");
    EXPECT_EQ(state->RelTrials, 1);
    EXPECT_TRUE(fs::exists(fwd.path() / "M0309-1_03-Mar-2009.MC1"));
    EXPECT_FALSE(fs::exists(fwd.path() / "M0309-2_03-Mar-2009.MC1"));
}

// A sensor count of 0 belongs to the file, not to a location: message 250 comes once, however
// many locations the file holds, and the results page offers nothing.
TEST_F(FieldRelativeTest, NoSensorsAreToldOnceForTheFile) {
    chooseMonthly();
    const FieldLocationDrops d = skmtest::fieldDrops(7, skmtest::sevenSensorEffect);
    std::string text = skmtest::fieldTrialText(7, d, 3);
    text.replace(text.find("NumberOfDeflectionSensors = 7"), 29, "NumberOfDeflectionSensors = ");
    browse(text);
    EXPECT_EQ(front(), "frmRelative");
    EXPECT_EQ(boxTitles(), std::vector<std::string>{"Number of Sensors in the FWD Data File is Zero (250)"});
    EXPECT_EQ(plat::backColor(on(setup, "cmdBrowse")), calibdata::pages::ColourLightCyan);
    EXPECT_FALSE(on(results, "cmdShowPlot")->isVisibleTo(results));
}

}  // namespace

namespace {

TEST_F(FieldRelativeTest, EveryTestLocationIsAnalysedAndTheLastOneShown) {
    chooseMonthly();
    const FieldLocationDrops d = skmtest::fieldDrops(7, skmtest::sevenSensorEffect);
    browse(skmtest::fieldTrialText(7, d, 3));
    ASSERT_EQ(front(), "frmRelResults");
    EXPECT_EQ(results->TestLocationCount(), 3);
    for (int l = 1; l <= 3; ++l) EXPECT_NE(results->analysis(l), nullptr) << l;
    EXPECT_EQ(on<QLabel>(results, "lblTitle2")->text(),
              QStringLiteral("Data File Name: M0309-1.F25                   Data Set 3 of 3"));
    EXPECT_EQ(on<QLabel>(results, "lblTitle1")->text(),
              QStringLiteral("FWD S/N: 8002-123  Calibration Date: 03-Mar-2009"));
    // A count of locations beyond what the file holds: one message, no more looking.
    std::string text = skmtest::fieldTrialText(7, d, 1);
    text.replace(text.find("NumberOfTestLocations = 1"), 25, "NumberOfTestLocations = 900");
    const std::size_t before = seams.box.asked.size();
    host.bringToFront(setup);
    browse(text);
    EXPECT_EQ(seams.box.asked.size(), before + 1);
    EXPECT_EQ(front(), "frmRelative");
}

// The page sizes an operator meets: the design size, and the pages' part of 1024x768 and
// 1280x1024 windows.
std::vector<QSize> pageSizes(const shell::Page* page) {
    return {page->designSizePixels(), QSize(1024, 700), QSize(1280, 955)};
}

TEST_F(FieldRelativeTest, TheGridsOfATrialShowAllTheirRowsWithoutScrolling) {
    chooseMonthly();
    browse(trialText());
    ASSERT_EQ(front(), "frmRelResults");
    auto* means = on<QTableWidget>(results, "grdMeans");
    auto* anova = on<QTableWidget>(results, "grdANOVA");
    ASSERT_EQ(means->rowCount(), 2 + 7);
    for (const QSize& size : pageSizes(results)) {
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        host.resize(size);
        EXPECT_EQ(skmtest::RowsOutOfSight(means), 0) << at;
        EXPECT_EQ(skmtest::EmptyBandRight(means), 0) << at;  // as wide as its columns
        host.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/means_%1.png").arg(QString::fromStdString(at)));
        click(results, "chkANOVA");
        ASSERT_TRUE(anova->isVisible()) << at;
        EXPECT_EQ(skmtest::RowsOutOfSight(anova), 0) << at;  // the standard error row included
        EXPECT_EQ(skmtest::EmptyBandRight(anova), 0) << at;
        host.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/anova_%1.png").arg(QString::fromStdString(at)));
        click(results, "chkANOVA");
    }
}

TEST_F(FieldRelativeTest, TheSerialListOfAReplacementShowsTenSensorsWithoutScrolling) {
    chooseMonthly(true);
    browse(skmtest::fieldTrialText(10, skmtest::fieldDrops(10, [](int j, int p, int s, int k) {
        return 300.0 + j * 0.5 + p * 0.1 + s * 0.2 + ((j * 31 + s * 17 + k * 7) % 11 - 5) * 0.05;
    })));
    ASSERT_EQ(front(), "frmRelative");
    auto* serials = on<QTableWidget>(setup, "grdSerialNum");
    ASSERT_GE(serials->rowCount(), 11);
    EXPECT_EQ(serials->item(10, 0)->text(), QStringLiteral(" G110"));
    for (const QSize& size : pageSizes(setup)) {
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        host.resize(size);
        EXPECT_EQ(skmtest::RowsOutOfSight(serials), 0) << at;
        host.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/serials_%1.png").arg(QString::fromStdString(at)));
    }
}

// A metric calibration whose FWD wrote its trial in mils and pound-force takes the drops in
// microns and kilonewtons; a trial file in a unit the program does not know is refused with
// one message naming the chosen file and the unit, nothing stored or counted.
TEST_F(FieldRelativeTest, AFileInOtherUnitsIsConvertedAndOneInAnUnknownUnitRefused) {
    chooseMonthly();
    ASSERT_FALSE(state->EnglishUnits);
    FieldLocationDrops d = skmtest::fieldDrops(7, skmtest::sevenSensorEffect);
    FieldLocationDrops inMils = d;
    for (int drop = 1; drop <= d.NumberOfDrops; ++drop)
        for (int j = 1; j <= 7; ++j) inMils.DropDeflection[j][drop] = d.DropDeflection[j][drop] / 25.4;
    std::string furlong = skmtest::fieldTrialText(7, d);
    furlong.replace(furlong.find("DeflectionUnits = micron"), 24, "DeflectionUnits = furlong");
    browse(furlong);
    EXPECT_EQ(front(), "frmRelative");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The FWD data file " + (fwd.path() / "M0309-1.F25").string() +
                                           " cannot be analysed: it gives its deflections in \"furlong\" "
                                           "(DeflectionUnits in [Units]), a unit the program cannot read deflections "
                                           "in; it reads mils, microns, millimeters and inches");
    EXPECT_EQ(results->analysis(1), nullptr);
    EXPECT_EQ(state->SensorData(0).RelTrial(0).DropData(0), 0);  // nothing stored

    browse(skmtest::fieldTrialText(7, inMils, 1, "", "03-03-2009", skmtest::kEnglishFieldUnits));
    ASSERT_EQ(front(), "frmRelResults");
    EXPECT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NEAR(state->SensorData(0).RelTrial(0).DropData(0), d.DropDeflection[1][1], 1e-4);
    ASSERT_NE(results->analysis(1), nullptr);
    EXPECT_NEAR(results->analysis(1)->SensorMean[1], 300, 10);  // microns, not mils
}

}  // namespace
