// The whole calibration program in review mode: start, start a calibration, the main
// menu, the setup page and back, quit; and a screenshot of the main window with the start
// page in front.
#include "acquisition/EmulatedBoard.h"
#include "calibdata/CenterConfig.h"
#include "drops/AccelCapture.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "platform/LineEnd.h"
#include "programs/skellmar/SkellmarApp.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/Page.h"
#include "shell/qt/ctrlHeader.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/support/CaseRows.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A whole center configuration of "Test Center", without a data folder of its own.
const std::string kTestCenter =
    skmtest::CenterConfigWith({{"CalibrationCenter", "Test Center"}, {"LocationOfFWDDataTransfer", ""}});

class ProgramTest : public skmtest::ProgramFixture {
protected:
    void SetUp() override {
        plat::setAppTitle("Skellmar");
        startProgram();
        QApplication::processEvents();
    }
    // What the header under a page's title says.
    std::string subtitle(const char* pageName) const {
        return page(pageName)->header()->findChild<QLabel*>(QStringLiteral("lblProcedureName"))->text().toStdString();
    }
    // Saves the calibration in hand, with what the state holds, as "InterimCal20050301.DDX":
    // two load cell trials after a completed setup of an FWD of seven sensors.
    void saveTwoLoadCellTrials() {
        calibdata::CalibState& s = app->state();
        s.InterimFileName = "InterimCal20050301.DDX";
        s.InterimBaseName = "InterimCal20050301";
        fs::create_directories(data.path() / s.InterimBaseName);
        s.LoadCellRefTrials = 2;
        s.SetupDone = true;
        // The FWD's data set as a completed setup holds it: the sensor count and gains.
        calibdata::PDDXFile& warm = app->pages().setup->pdxFWDWarmUp();
        warm.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("7");
        warm.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterGain"].setValue("1.002");
        warm.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue("1, 1, 1, 1, 1, 1, 1");
        SaveInterimCal(s, app->pages());
        ASSERT_TRUE(fs::exists(data.path() / "InterimCal20050301.DDX"));
    }
};

TEST_F(ProgramTest, StartsInReviewModeWithTheStartPageInFront) {
    EXPECT_EQ(app->master().windowTitle(), "Skellmar");
    EXPECT_EQ(app->master().host()->pages().size(), 18u);
    EXPECT_EQ(front(), "frmAbout");
    EXPECT_TRUE(app->state().ReviewMode);
    EXPECT_EQ(app->clone().GetBoardName(), "No Board: Review");
    EXPECT_EQ(control<QPushButton>("frmAbout", "cmdStartNewCal")->text(), "Start Cal. &Review");
    EXPECT_EQ(app->state().HelpFile, data.path() / "SkellmarHelp.hlp");
    // The main window holds the page table's pages in its order, every role wired.
    const auto& table = skellmar::PageTable();
    ASSERT_EQ(table.size(), 18u);
    for (std::size_t k = 0; k < table.size(); ++k)
        EXPECT_EQ(app->master().host()->pages()[k]->objectName(), QString::fromLatin1(table[k].name)) << "page " << k;
    EXPECT_TRUE(calibdata::pages::UnwiredRoles(app->pages()).empty());
    // The simulation row of the setup page stays in review mode; Auto Print is off.
    EXPECT_FALSE(control<QWidget>("frmSetup", "txtSimDataLocation")->isHidden());
    EXPECT_TRUE(control<QAbstractButton>("frmSetup", "optAutoPrint_1")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("frmRelative", "optAutoPrint_1")->isChecked());
}

TEST_F(ProgramTest, TheProgramsVersionIsTheBuildsEverywhere) {
    const calibdata::ProgramVersionInfo& v = calibdata::ProgramVersion();
    EXPECT_EQ(v.Major, 1);
    EXPECT_EQ(v.Minor, 0);
    EXPECT_EQ(v.Revision, 0);
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(SKELLMAR_TEST_VERSION));
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Revision), QCoreApplication::applicationVersion());
    EXPECT_EQ(control<QLabel>("frmAbout", "lblVersion")->text().toStdString(), VersionText(v));
}

TEST_F(ProgramTest, MenusAtStart) {
    struct Item {
        const char* name;
        bool visible;
        bool enabled;
    };
    const Item items[] = {{"ExitSkellmar", true, true},   {"Setup", false, false},    {"AccelCal", true, false},
                          {"LoadCell", true, false},      {"Sensors", true, false},   {"Documentation", true, false},
                          {"RelCal", true, false},        {"ReplaceSensor", true, false}, {"WinHelp", true, true},
                          {"HelpIndex", false, false},    {"About", true, true}};
    for (const Item& i : items) {
        QAction* a = app->master().menuItem(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->isVisible(), i.visible) << i.name;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
    }
    app->master().menuItem("About")->trigger();
    app->master().menuItem("WinHelp")->trigger();
    ASSERT_EQ(seams.help.contexts.size(), 1u);
    EXPECT_EQ(seams.help.contexts[0].second, 100);
    EXPECT_EQ(seams.help.contents.size(), 1u);
}

TEST_F(ProgramTest, StartCalibrationMainMenuSetupAndQuit) {
    // The center configuration to review with.
    const fs::path center = data.path() / "review" / "OrvaneCenterConfig.ini";
    fs::create_directories(center.parent_path());
    std::ofstream(center) << kTestCenter;
    seams.box.answers = {plat::vbOK};  // message 100: go on with the review
    seams.files.openAnswers = {center.string()};

    click("frmAbout", "cmdStartNewCal");
    EXPECT_EQ(front(), "frmSetup");
    EXPECT_EQ(subtitle("frmSetup"), "Calibration Center Information");
    EXPECT_EQ(app->state().CurrentProcedure, 1);
    EXPECT_EQ(app->state().CurrentProcStep, 11);
    // A review works under names of its own, which no list of interim calibrations shows.
    EXPECT_EQ(app->state().InterimFileName, "ReviewCal20050305.DDX");
    EXPECT_TRUE(app->master().SetupMenuEnabled());

    // To the main menu through the header, answering its question.
    seams.box.answers = {plat::vbYes, plat::vbYes};
    click("frmSetup", "cmdMainMenu");
    EXPECT_EQ(front(), "frmMainMenu");

    // The setup page and back.
    seams.box.answers = {plat::vbYes, plat::vbYes};
    click("frmMainMenu", "cmdEditSetup");
    EXPECT_EQ(front(), "frmSetup");
    seams.box.answers = {plat::vbYes, plat::vbYes};
    click("frmSetup", "cmdMainMenu");
    EXPECT_EQ(front(), "frmMainMenu");

    // Quit: the calibration was never saved, so nothing of it stays and nothing is asked.
    seams.box.asked.clear();
    app->master().menuItem("ExitSkellmar")->trigger();
    EXPECT_TRUE(app->master().programEnded());
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_FALSE(fs::exists(data.path() / "ReviewCal20050305.DDX"));
    EXPECT_FALSE(fs::exists(data.path() / "ReviewCal20050305"));
}

// With a board, Start New Calibration opens the setup page, whose header names the section
// it shows; so it does after a saved calibration was refused.
TEST(ProgramWithBoard, TheSetupPageNamesItsSectionWhenANewCalibrationOpensIt) {
    for (const bool refusedFirst : {false, true}) {
        SCOPED_TRACE(refusedFirst ? "after a refused continuation" : "at once");
        skmtest::TempDir data;
        plat::ScopedFakeSeams seams;
        skmtest::TempDir bin;
        std::ofstream(bin.path() / "Velkorn") << "converter";
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        std::ofstream(data.path() / "OrvaneCenterConfig.ini") << kTestCenter;
        // A calibration whose first save never came: it cannot be continued.
        if (refusedFirst)
            std::ofstream(data.path() / "InterimCal20050301.DDX")
                << "[Operations Information]\r\nEndDate=03-01-2005\r\n[FWD Calibration Center]\r\nCalibrationCenter=Test Center\r\n";
        ::setenv("SKELLMAR_DAQ_DEVICE", "emulated", 1);
        {
            skellmar::SkellmarApp app(data.path());
            QApplication::processEvents();
            auto click = [&](const char* pageName, const char* name) {
                QTest::mouseClick(skmtest::ProgramControl<QPushButton>(app, pageName, name), Qt::LeftButton);
                QApplication::processEvents();
            };
            if (refusedFirst) {
                auto* grid = skmtest::ProgramControl<QTableWidget>(app, "frmAbout", "grdInterim");
                grid->setCurrentCell(0, 0);
                emit grid->cellClicked(0, 0);
                // Choosing it says why it cannot be continued, and Open says it again.
                seams.box.answers = {plat::vbOK, plat::vbOK};
                click("frmAbout", "cmdOpenInterimCal");
                ASSERT_EQ(seams.box.asked.size(), 2u);
                EXPECT_NE(seams.box.asked[1].text.find("unfinished calibration"), std::string::npos)
                    << seams.box.asked[1].text;
                ASSERT_EQ(app.master().host()->frontPageName(), "frmAbout");
            }
            click("frmAbout", "cmdStartNewCal");
            ASSERT_EQ(app.master().host()->frontPageName(), "frmSetup");
            const shell::Page* setup = skmtest::ProgramPage(app, "frmSetup");
            EXPECT_EQ(setup->header()->findChild<QLabel*>(QStringLiteral("lblProcedureName"))->text().toStdString(),
                      "Calibration Center Information");
        }
        ::unsetenv("SKELLMAR_DAQ_DEVICE");
        calibdata::lifecycle::SetExecutableFolder({});
    }
}

// A review begun with a center configuration in a folder whose name, like the file's,
// holds letters outside ASCII: the file is read and the folder boxes show its name.
TEST_F(ProgramTest, ReviewWithACenterConfigurationInAFolderWithLettersOutsideAscii) {
    const fs::path center = data.path() / "Prüfung Straße" / "Zentrum-ä.ini";
    fs::create_directories(center.parent_path());
    std::ofstream(center) << kTestCenter;
    seams.box.answers = {plat::vbOK};
    seams.files.openAnswers = {center.string()};
    click("frmAbout", "cmdStartNewCal");
    EXPECT_EQ(front(), "frmSetup");
    EXPECT_EQ(app->state().CalibrationCenter, "Test Center");
    // The boxes keep the chosen folder (the file's own folder key, absent here, goes to the state).
    const std::string folder = center.parent_path().string() + "/";
    auto* box = control<QLineEdit>("frmSetup", "txtFWDDataFolder");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8(folder.c_str()));
    for (const auto& asked : seams.box.asked) EXPECT_EQ(asked.text.find("not exist"), std::string::npos) << asked.text;
    // The box as the operator sees it, the folder's letters as they are.
    EXPECT_TRUE(box->grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/txtFWDDataFolder.png"), "PNG"));
}

TEST_F(ProgramTest, ClosingFromTheTitleBarAsksFirst) {
    EXPECT_TRUE(app->master().QueryUnload(false));  // the program closing it: no question
    EXPECT_TRUE(seams.box.asked.empty());
    seams.box.answers = {plat::vbNo};
    EXPECT_FALSE(app->master().QueryUnload(true));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Are you sure you want to terminate the FWD Calibration software?");
    EXPECT_FALSE(app->master().programEnded());
    seams.box.answers = {plat::vbYes};
    EXPECT_TRUE(app->master().QueryUnload(true));
    EXPECT_TRUE(app->master().programEnded());
}

// A message box that fails on one question: a failure planted in the step that asks it.
class FailingQuestion : public plat::FakeMessageBox {
public:
    std::string failOn;
    int show(const plat::MessageBoxRequest& request) override {
        if (request.text != failOn) return FakeMessageBox::show(request);
        asked.push_back(request);
        throw std::runtime_error("the question could not be shown");
    }
};

// The window manager's close with a failure in QuitProgram: the failure is reported once in
// the program's words, and the window and the program stay (as after the same failure through
// the Exit menu); the program still ends by the Exit menu afterwards.
TEST_F(ProgramTest, AFailureWhileQuittingFromTheTitleBarKeepsTheWindowAndTheProgram) {
    auto box = std::make_shared<FailingQuestion>();
    box->failOn = "There is an uncompleted interim calibration." + plat::kCrLf + "Do you really want to quit?";
    plat::seams().messageBox = box;
    app->state().InterimOpen = true;  // QuitProgram asks before it lets the program end
    app->master().show();
    QApplication::processEvents();
    ASSERT_NE(app->master().windowHandle(), nullptr);

    // The window manager's close: a close event that the window system delivers to the
    // window (QWindow::close() would count as the program's own close).
    box->answers = {plat::vbYes};  // the close question
    QCloseEvent close;
    QApplication::sendEvent(app->master().windowHandle(), &close);
    EXPECT_FALSE(close.isAccepted());
    QApplication::processEvents();
    EXPECT_TRUE(app->master().isVisible());
    EXPECT_FALSE(app->master().programEnded());
    ASSERT_EQ(box->asked.size(), 3u);
    EXPECT_EQ(box->asked[0].text, "Are you sure you want to terminate the FWD Calibration software?");
    EXPECT_EQ(box->asked[1].text, box->failOn);
    const std::string reported =
        shell::UnhandledErrorText(std::make_exception_ptr(std::runtime_error("the question could not be shown")));
    EXPECT_EQ(box->asked[2].text, reported);
    EXPECT_EQ(box->asked[2].icon, plat::vbCritical);
    EXPECT_EQ(box->asked[2].buttons, plat::vbOKOnly);

    box->failOn.clear();
    box->asked.clear();
    box->answers = {plat::vbYes};  // QuitProgram's question
    app->master().menuItem("ExitSkellmar")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(app->master().programEnded());
    EXPECT_FALSE(app->master().isVisible());
    ASSERT_EQ(box->asked.size(), 1u);
    EXPECT_EQ(box->asked[0].icon, plat::vbQuestion);
}

TEST(ProgramWithBoard, StartsInBoardModeWithTheEmulatedBoard) {
    skmtest::TempDir data;
    plat::ScopedFakeSeams seams;
    ::setenv("SKELLMAR_DAQ_DEVICE", "emulated", 1);
    {
        skellmar::SkellmarApp app(data.path());
        EXPECT_FALSE(app.state().ReviewMode);
        EXPECT_NE(app.clone().GetBoardName(), "No Board: Review");
        EXPECT_EQ(app.master().host()->frontPageName(), "frmAbout");
        auto* sim = skmtest::ProgramControl<QWidget>(app, "frmSetup", "txtSimDataLocation");
        ASSERT_NE(sim, nullptr);
        EXPECT_TRUE(sim->isHidden());
        auto* start = skmtest::ProgramControl<QPushButton>(app, "frmAbout", "cmdStartNewCal");
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->text(), "Start &New Calibration");
    }
    ::unsetenv("SKELLMAR_DAQ_DEVICE");
}

TEST(ProgramWithBoard, BoardCapturesTriggerThroughTheSoftwareTrigger) {
    skmtest::TempDir data;
    plat::ScopedFakeSeams seams;
    ::setenv("SKELLMAR_DAQ_DEVICE", "emulated", 1);
    {
        skellmar::SkellmarApp app(data.path());
        calibdata::CalibState& s = app.state();
        EXPECT_NE(dynamic_cast<setup::AccelCalibration*>(app.pages().accel), nullptr);
        EXPECT_EQ(s.AccelChannel, 1) << "the setup page's channels";
        EXPECT_EQ(s.RemoteButtonChannel, 2);
        auto& board = dynamic_cast<acq::EmulatedBoard&>(app.daq().device());
        double volts = 1.0;
        board.setWaveform([&](int, std::int64_t) { return volts; });
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.AccelSensitivity = 0.3;
        s.InputSlopeAdj = 1;
        s.AdjCoefficientC1 = 1;  // volts are g
        drops::PrepareAccelCapture(s, app.dropRecord());
        app.dropRecord().InitialBurstCapture = false;
        app.daq().CaptureBlock(s.AccelChannel);
        board.step(5000);
        EXPECT_FALSE(app.daq().BlockCaptured()) << "at rest the armed capture waits";
        volts = 2.0;
        for (int i = 0; i < 40 && !app.daq().BlockCaptured(); ++i) board.step(500);
        EXPECT_TRUE(app.daq().BlockCaptured());
    }
    ::unsetenv("SKELLMAR_DAQ_DEVICE");
}

TEST_F(ProgramTest, ScreenshotOfTheMainWindow) {
    app->master().resize(1024, 768);
    QApplication::processEvents();
    const QString file = skmtest::ScreenshotFolder() + QStringLiteral("/skellmar_main_window.png");
    ASSERT_TRUE(app->master().grab().save(file, "PNG"));
    const QImage shot(file);
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    // The start page is what it shows: its title in dark red somewhere in the title label.
    auto* title = control<QLabel>("frmAbout", "Label2_0");
    ASSERT_NE(title, nullptr);
    const QRect area(title->mapTo(&app->master(), QPoint(0, 0)), title->size());
    bool darkRed = false;
    for (int y = area.top(); y < area.bottom() && !darkRed; ++y)
        for (int x = area.left(); x < area.right() && !darkRed; ++x)
            darkRed = shot.pixelColor(x, y) == QColor(192, 0, 0);
    EXPECT_TRUE(darkRed);
}

TEST_F(ProgramTest, TheMainWindowHasANormalSizeBeforeItIsMaximised) {
    app->master().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(app->master().size(), shell::frmMaster::kNormalSize);
}

// A center configuration that the reader refuses (99 sensors): the start button reports it
// and no calibration begins; the program goes on.
const std::string kBadCenter = skmtest::CenterConfigWith({{"CalibrationCenter", "Bad"}}) +
                               "[Device Configuration]\r\nNumberOfDeflectionSensors=99\r\n";

void expectNothingBegun(skellmar::SkellmarApp& app, const plat::FakeMessageBox& box) {
    EXPECT_EQ(app.master().host()->frontPageName(), "frmAbout");
    EXPECT_EQ(app.state().CurrentProcedure, 0);
    EXPECT_FALSE(app.master().SetupMenuEnabled());
    EXPECT_FALSE(app.master().programEnded());
    ASSERT_FALSE(box.asked.empty());
    const plat::MessageBoxRequest& last = box.asked.back();
    EXPECT_EQ(last.icon, plat::vbCritical);
    EXPECT_NE(last.text.find("The center configuration could not be read"), std::string::npos) << last.text;
    EXPECT_NE(last.text.find("NumberOfDeflectionSensors"), std::string::npos) << last.text;
}

TEST_F(ProgramTest, ReviewWithAMalformedCenterConfigurationBeginsNothing) {
    const fs::path center = data.path() / "review" / "OrvaneCenterConfig.ini";
    fs::create_directories(center.parent_path());
    std::ofstream(center, std::ios::binary) << kBadCenter;
    seams.box.answers = {plat::vbOK};  // message 100
    seams.files.openAnswers = {center.string()};
    click("frmAbout", "cmdStartNewCal");
    expectNothingBegun(*app, seams.box);
    EXPECT_EQ(app->state().InterimFileName, "");
    for (const auto& entry : fs::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("InterimCal", 0), std::string::npos) << entry.path();
}

TEST(ProgramWithBoard, AMalformedCenterConfigurationBeginsNothing) {
    skmtest::TempDir data, bin;
    plat::ScopedFakeSeams seams;
    std::ofstream(bin.path() / "Velkorn") << "converter";
    calibdata::lifecycle::SetExecutableFolder(bin.path());
    std::ofstream(data.path() / "OrvaneCenterConfig.Ini", std::ios::binary) << kBadCenter;
    ::setenv("SKELLMAR_DAQ_DEVICE", "emulated", 1);
    {
        skellmar::SkellmarApp app(data.path());
        ASSERT_FALSE(app.state().ReviewMode);
        auto* start = skmtest::ProgramControl<QPushButton>(app, "frmAbout", "cmdStartNewCal");
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
        QApplication::processEvents();
        expectNothingBegun(app, seams.box);
        EXPECT_EQ(app.state().InterimFileName, "");
    }
    ::unsetenv("SKELLMAR_DAQ_DEVICE");
    calibdata::lifecycle::SetExecutableFolder({});
}

// The page table: every role of the registry is wired at start-up, and a program built
// without one of its pages stops with an error naming what is missing.
TEST_F(ProgramTest, APageMissingFromTheTableIsAStartUpErrorNamingIt) {
    std::vector<skellmar::PageRow> table;
    for (const skellmar::PageRow& r : skellmar::PageTable())
        if (std::string_view(r.name) != "frmOrvane_AccelTrigger") table.push_back(r);
    calibdata::CalibState state;
    shell::Clone clone;
    calibdata::pages::Pages registry;
    registry.master = &app->master();
    registry.header = app->pages().header;
    registry.accel = app->pages().accel;
    shell::ShellContext ctx{state, clone, registry, nullptr};
    try {
        skellmar::BuildPages(table, ctx, registry, skellmar::PageDeps{&app->daq(), &app->dropRecord(), dynamic_cast<setup::AccelCalibration*>(app->pages().accel)});
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "The program has no page for: trigger.");
    }
}

// An interim calibration with two load cell trials, opened from the start page of a new run:
// the main menu, which came forward once before the restore, shows what was restored at
// once (the owner's label, the trials), not what it showed before.
TEST_F(ProgramTest, AnOpenedInterimCalibrationShowsItsStatusOnTheMainMenuAtOnce) {
    app->state().DeviceOwner = "Model Roads Agency";
    saveTwoLoadCellTrials();

    app.reset();
    startProgram();
    QApplication::processEvents();
    ASSERT_EQ(front(), "frmAbout");
    auto* list = control<QTableWidget>("frmAbout", "grdInterim");
    ASSERT_NE(list, nullptr);
    emit list->cellClicked(0, 0);
    seams.box.answers = {plat::vbYes};
    click("frmAbout", "cmdOpenInterimCal");
    ASSERT_EQ(front(), "frmMainMenu");
    EXPECT_EQ(app->state().LoadCellRefTrials, 2);
    auto* status = control<QPlainTextEdit>("frmMainMenu", "txtLoadCellStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->toPlainText().section(QLatin1Char('\n'), 0, 0), "2 Trials Done");
    auto* owner = control<QLabel>("frmMainMenu", "lblFWDOwner");
    EXPECT_TRUE(owner->isVisible());
    EXPECT_EQ(owner->text(), "FWD Owner: Model Roads Agency");
}

// The message boxes of the fake seams, but the answer to the question that opens an interim
// calibration first puts another file in its place: the continue has read the file by then,
// and everything it takes must come from that text.
class SwapOnOpen : public plat::MessageBoxService {
public:
    SwapOnOpen(std::shared_ptr<plat::MessageBoxService> boxes, fs::path file, std::string swapped)
        : boxes_(std::move(boxes)), file_(std::move(file)), swapped_(std::move(swapped)) {}
    int show(const plat::MessageBoxRequest& request) override {
        if (request.title == "Continue an Interim Calibration") plat::writeFileAtomic(file_, swapped_);
        return boxes_->show(request);
    }

private:
    std::shared_ptr<plat::MessageBoxService> boxes_;
    fs::path file_;
    std::string swapped_;
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A continue takes every value from the one text it read and checked: with the file swapped
// for another save (another center, owner, FWD and folders) once the operator has been asked,
// or once the continue has read its text, every page (the center page, the FWD page's owner,
// FWD and calibration folders, the main menu, the header) and the calibration's own folders
// name the first save's; nothing anywhere names the other; in review mode and with the board,
// whose preparations read the center configuration.
struct SwapCase {
    const char* name;
    bool board;
    bool atTheQuestion;  // else once the continue has read the text
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }
const SwapCase kSwapCases[] = {
    {"ReviewAtTheQuestion", false, true},
    {"ReviewOnceRead", false, false},
    {"BoardAtTheQuestion", true, true},
    {"BoardOnceRead", true, false},
};

class SwappedSave : public ProgramTest, public skmtest::WithCase<SwapCase> {};

TEST_P(SwappedSave, AContinueTakesEveryValueFromTheTextItChecked) {
    const SwapCase& c = GetParam();
    const fs::path firstUnit = data.path() / "Calibrations" / "FirstOwner" / "FW-1";
    fs::create_directories(firstUnit);
    fs::create_directories(data.path() / "Calibrations" / "SwappedOwner" / "SW-1");
    std::ofstream(data.path() / "OrvaneCenterConfig.ini") << kTestCenter;
    calibdata::CalibState& before = app->state();
    before.CalibrationCenter = "Test Center";
    before.DeviceOwner = "FirstOwner";
    before.DeviceDesignationName = "FW-1";
    before.DeviceOwnerFolder = firstUnit.parent_path();
    before.DeviceOwnerSNFolder = firstUnit;
    saveTwoLoadCellTrials();
    const fs::path file = data.path() / "InterimCal20050301.DDX";
    const std::string first = plat::readFileBytes(file);
    ASSERT_NE(first.find("FirstOwner"), std::string::npos);
    ASSERT_NE(first.find("Test Center"), std::string::npos);
    const std::string swapped = replaceAll(
        replaceAll(replaceAll(first, "FirstOwner", "SwappedOwner"), "FW-1", "SW-1"), "Test Center", "SwappedCenter");

    app.reset();
    startProgram(c.board);
    QApplication::processEvents();
    auto* list = control<QTableWidget>("frmAbout", "grdInterim");
    ASSERT_NE(list, nullptr);
    emit list->cellClicked(0, 0);
    if (c.atTheQuestion) {
        plat::seams().messageBox = std::make_shared<SwapOnOpen>(plat::seams().messageBox, file, swapped);
        seams.box.answers = {plat::vbYes};
        click("frmAbout", "cmdOpenInterimCal");
    } else {
        // The start page's steps, the continue given the text it read before the swap.
        plat::writeFileAtomic(file, swapped);
        calibdata::CalibState& s = app->state();
        s.InterimFileName = "InterimCal20050301.DDX";
        s.InterimBaseName = "InterimCal20050301";
        OpenInterimCalPrepare(s, app->pages());
        s.SetupPending = false;
        calibdata::RestoreInterimCalText(s, app->pages(), first, file);
        if (s.ErrMsgNumber != 304) OpenInterimCalPrepare(s, app->pages());
        QApplication::processEvents();
    }
    ASSERT_EQ(plat::readFileBytes(file).find("FirstOwner"), std::string::npos) << "the file was not swapped";
    std::string told;
    for (const plat::MessageBoxRequest& box : seams.box.asked) told += box.title + ": " + box.text + "\n";
    ASSERT_NE(app->state().ErrMsgNumber, 304) << told;
    ASSERT_EQ(front(), "frmMainMenu");

    const calibdata::CalibState& s = app->state();
    EXPECT_EQ(s.CalibrationCenter, "Test Center");
    EXPECT_EQ(s.DeviceOwner, "FirstOwner");
    EXPECT_EQ(s.DeviceDesignationName, "FW-1");
    EXPECT_EQ(s.DeviceOwnerFolder, std::optional<fs::path>(firstUnit.parent_path()));
    EXPECT_EQ(s.DeviceOwnerSNFolder, std::optional<fs::path>(firstUnit));
    auto text = [&](const char* pageName, const char* name) {
        const QWidget* w = control<QWidget>(pageName, name);
        return w ? w->property("text").toString().toStdString() : std::string();
    };
    EXPECT_EQ(text("frmSetup", "txtCalCenter"), "Test Center");
    EXPECT_EQ(text("frmSetup", "txtFWDOwner"), "FirstOwner");
    EXPECT_EQ(text("frmSetup", "txtFWDUnitFolder"), "FW-1");
    EXPECT_EQ(text("frmSetup", "txtCalibrationFolder"), firstUnit.string());
    EXPECT_EQ(text("frmMainMenu", "lblFWDOwner"), "FWD Owner: FirstOwner");
    // Nothing on any page, shown or kept for later, names the other save.
    for (const QWidget* w : app->master().findChildren<QWidget*>()) {
        for (const QString& shown : {w->property("text").toString(), w->toolTip(), w->property("plainText").toString()}) {
            EXPECT_FALSE(shown.contains(QLatin1String("SwappedOwner")) || shown.contains(QLatin1String("SW-1")) ||
                         shown.contains(QLatin1String("SwappedCenter")))
                << w->objectName().toStdString() << ": " << shown.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SwappedSave, skmtest::rowsOf(kSwapCases), skmtest::caseName<SwapCase>);

}  // namespace
