// The two acquisition windows on the real event loop: the simulator's playback timer and
// strip chart, and a board capture driven by the KUSB window's timer.
#include "AcqTestSupport.h"

#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "acquisition/frmKUSB.h"
#include "acquisition/qt/AcquisitionWindows.h"
#include "acquisition/qt/FramePacing.h"
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "calibdata/UnhandledError.h"
#include "platform/qt/ExceptionBarrier.h"
#include "platform/qt/QtText.h"
#include "platform/Text1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QWidget* topLevel(const char* title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title) return w;
    return nullptr;
}

// The front without a board, its simulator's window shown by the real views, the pages
// recorded by `Pages`.
template <class Pages>
struct SimulatorRig {
    SimulatorRig() {
        daq.setViews(&views);
        daq.setPages(&pages);
        EXPECT_EQ(daq.FindBoard(), "Simulator");
        daq.InitializeBoard();
    }
    plat::ScopedFakeSeams fakes;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    acq::QtAcquisitionViews views;
    Pages pages;
    acq::frmDAQ daq{*state};
};

TEST(SimulatorWindow, PlaysTheBlockIntoItsStripChart) {
    SimulatorRig<acqtest::RecordingPages> rig;
    acq::frmDAQ& daq = rig.daq;
    auto& pages = rig.pages;

    QWidget* window = topLevel("DAQ Simulation");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QLineEdit*>("txtFilename")->text(), "SimData\\Buf Data Array 0000.txt");
    daq.ShowDAQ(true);
    EXPECT_TRUE(window->isVisible());

    daq.simulator().SetRandom(2.5f, 0.1f);
    daq.CaptureBlock(0);
    EXPECT_FALSE(daq.BlockCaptured()) << "the playback runs from the timer";
    ASSERT_TRUE(waitFor([&] { return daq.BlockCaptured(); }));
    auto* chart = window->findChild<acq::StripChart*>("dtpGraph");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->stripMode());
    EXPECT_EQ(chart->samples().size(), 15000u);
    EXPECT_LT(chart->yMin(), 2.4f);
    EXPECT_GT(chart->yMax(), 2.6f);
    EXPECT_EQ(daq.buffers().capacity(1), 0) << "the playback buffer is freed";

    window->findChild<QPushButton*>("cmdNext")->click();
    EXPECT_EQ(pages.calls, std::vector<std::string>{"trial driver"});
    daq.ShowDAQ(false);
    EXPECT_FALSE(window->isVisible());
}

// A window fed faster than it can be drawn: the first change is drawn at once, the ones
// within the frame once at its end with the newest state; a flush draws what waits at once.
TEST(FramePacing, DrawsTheFirstChangeAtOnceAndTheNewestAtTheFramesEnd) {
    int state = 0;
    std::vector<int> drawn;
    acq::FramePacing paced([&] { drawn.push_back(state); });
    EXPECT_FALSE(paced.waiting());

    state = 1;
    paced.changed();
    EXPECT_EQ(drawn, std::vector<int>{1});
    for (state = 2; state <= 100; ++state) paced.changed();
    state = 100;
    EXPECT_EQ(drawn, std::vector<int>{1}) << "nothing more within the frame";
    EXPECT_TRUE(paced.waiting());
    ASSERT_TRUE(waitFor([&] { return drawn.size() == 2; }));
    EXPECT_EQ(drawn.back(), 100);
    EXPECT_FALSE(paced.waiting());

    // The frame of that picture runs on: a change waits, and a flush draws it now.
    state = 200;
    paced.changed();
    paced.flush();
    EXPECT_EQ(drawn.back(), 200);
    EXPECT_FALSE(paced.waiting());
    paced.flush();
    EXPECT_EQ(drawn.size(), 3u) << "a flush with nothing waiting draws nothing";
}

// A button of the simulator's window whose page throws: the operator reads the program's
// error box and the window serves the next click.
TEST(SimulatorWindow, AThrowingHandlerIsReportedAndTheWindowGoesOn) {
    struct FailingPages : acqtest::RecordingPages {
        bool fail = true;
        void showMainMenuPage() override {
            if (fail) throw plat::FileError("/data/InterimCal20240315.DDX", "No space left on device");
            acqtest::RecordingPages::showMainMenuPage();
        }
    };
    SimulatorRig<FailingPages> rig;
    auto& pages = rig.pages;
    auto& fakes = rig.fakes;
    QWidget* window = topLevel("DAQ Simulation");
    ASSERT_NE(window, nullptr);
    auto* mainMenu = window->findChild<QPushButton*>("cmdMainMenu");
    ASSERT_NE(mainMenu, nullptr);

    mainMenu->click();
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].text, plat::UnhandledErrorText(calibdata::kUnhandledErrorWording, std::make_exception_ptr(
                                           plat::FileError("/data/InterimCal20240315.DDX", "No space left on device"))));
    EXPECT_EQ(fakes.box.asked[0].icon, plat::vbCritical);
    EXPECT_TRUE(pages.calls.empty());

    pages.fail = false;
    mainMenu->click();
    window->findChild<QPushButton*>("cmdNext")->click();
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"main menu", "procedure name ''", "trial driver"}));
    EXPECT_EQ(fakes.box.asked.size(), 1u);
}

TEST(KusbWindow, ShowsABoardCaptureRunByTheFrontsTimer) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    auto lib = std::make_shared<acq::MemoryBufferLibrary>();
    auto board = std::make_shared<acq::EmulatedBoard>(*lib, [](int, std::int64_t s) { return s == 1200 ? 5.0 : 1.0; });
    acq::QtAcquisitionViews views;
    acqtest::LevelTrigger trigger;
    acq::frmDAQ daq(*state, board, lib);
    daq.setViews(&views);
    daq.setEventLoop(std::make_unique<acq::QtEventLoop>());
    daq.setTrigger(&trigger);
    ASSERT_EQ(daq.FindBoard(), "KUSB-3108 (emulated)");
    daq.InitializeBoard();
    int completes = 0;
    daq.AcquisitionComplete.connect([&] { ++completes; });

    daq.CaptureBlock(0);
    QWidget* window = topLevel("DAQ - KUSB");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(waitFor([&] { return daq.BlockCaptured(); }));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(window->findChild<QPlainTextEdit*>("txtLog")->toPlainText().contains("End StopAcq"));
    // The status line is drawn at most once a frame, but the block ends with the last
    // buffer's on it.
    EXPECT_TRUE(window->findChild<QLabel*>("Label1")->text().startsWith("Buf="));
    EXPECT_EQ(window->findChild<QLabel*>("Label1")->text(), plat::toQString(daq.kusb()->Label1()));
    auto* chart = window->findChild<acq::StripChart*>("dtpGraph");
    EXPECT_TRUE(chart->markerOn());
    EXPECT_EQ(chart->markerPosition(), 500 - 10300);  // the plot length less PostTriggerSamples
    std::int32_t count = 0;
    daq.GetResultsVolts(*state);
    count = state->SampleCount;
    EXPECT_EQ(count, 11499);
    EXPECT_NEAR(state->CapturedVolts(1200), 5.0, 0.001);
    EXPECT_EQ(lib->outstanding(), 0u);

    // Closing the monitor during a capture stops it and the pages that wait.
    daq.CaptureBlock(0);
    window->close();
    EXPECT_TRUE(state->StopRequested);
    EXPECT_FALSE(state->AcquisitionRunning);
    EXPECT_EQ(lib->outstanding(), 0u);
}

// The log box shows the whole log after every change, whether the log grew by a line, by a
// text with no line end, by the LF of a CR LF begun before, or lost its oldest part.
TEST(KusbWindow, ItsLogBoxShowsTheWholeLogAfterEveryChange) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    acq::MemoryBufferLibrary lib;
    acq::EmulatedBoard board(lib);
    acq::frmKUSB kusb(*state, board, lib);
    acq::KusbWindow window(kusb);
    auto* box = window.findChild<QPlainTextEdit*>("txtLog");
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> logs = {
        "",
        "\r\nStartAcq",
        "\r\nStartAcq\r\nBegin StopAcq",
        "\r\nStartAcq\r\nBegin StopAcq" "NumSamples=12",
        "\r\nStartAcq\r\nBegin StopAcq" "NumSamples=12\r",
        "\r\nStartAcq\r\nBegin StopAcq" "NumSamples=12\r\nEnd StopAcq",
        "\r\nBegin StopAcq" "NumSamples=12\r\nEnd StopAcq",  // the oldest line cut
        "\r\nBegin StopAcq" "NumSamples=12\r\nEnd StopAcq\r\n\x80 \xB5 \r\nStartAcq",
        "\r\nBegin StopAcq" "NumSamples=12\r\nEnd StopAcq\r\n\x80 \xB5 \r\nStartAcq",
        "\r\nOther",
        "\r\nOther\n\nlone\rends",
    };
    for (const std::string& log : logs) {
        window.setLog(log);
        EXPECT_EQ(box->toPlainText(), plat::linesToQString(log)) << plat::cp1252ToUtf8(log);
        EXPECT_EQ(box->document()->blockCount(), plat::linesToQString(log).count(QLatin1Char('\n')) + 1);
    }
}

// Over a main window that fills the screen, the board's monitor opens where it covers none of
// what the window shows: in the one corner left free, made smaller, with its plot and status
// line and without its details. Hidden and opened again, it is placed again.
TEST(KusbWindow, OpensOverAFullMainWindowClearOfItsControls) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    auto lib = std::make_shared<acq::MemoryBufferLibrary>();
    auto board = std::make_shared<acq::EmulatedBoard>(*lib, [](int, std::int64_t s) { return s == 1200 ? 5.0 : 1.0; });
    acq::QtAcquisitionViews views;
    acq::frmDAQ daq(*state, board, lib);
    daq.setViews(&views);
    daq.setEventLoop(std::make_unique<acq::QtEventLoop>());
    ASSERT_EQ(daq.FindBoard(), "KUSB-3108 (emulated)");
    daq.InitializeBoard();

    QMainWindow main;
    auto* page = new QWidget;
    main.setCentralWidget(page);
    main.setGeometry(main.screen()->availableGeometry());
    main.show();
    QApplication::processEvents();
    // A prompt across the top and a column of buttons at the left: free is only the bottom
    // right, 300 x 200.
    const QSize room(300, 200);
    auto* prompt = new QPlainTextEdit(QStringLiteral("Drop now."), page);
    prompt->setGeometry(0, 0, page->width(), page->height() - room.height());
    for (int k = 0; k < 4; ++k) {
        auto* b = new QPushButton(QStringLiteral("Button %1").arg(k), page);
        b->setGeometry(0, page->height() - room.height() + 50 * k, page->width() - room.width(), 50);
    }
    for (QWidget* w : page->findChildren<QWidget*>()) w->show();
    QApplication::processEvents();

    for (int opening = 1; opening <= 2; ++opening) {
        daq.CaptureBlock(0);
        QWidget* window = topLevel("DAQ - KUSB");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        QApplication::processEvents();
        const QRect frame = window->frameGeometry();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isWindow() && w->parentWidget() == page) {
                EXPECT_FALSE(frame.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())))
                    << opening << ": covers " << w->metaObject()->className();
            }
        }
        EXPECT_TRUE(QRect(page->mapToGlobal(QPoint(0, 0)), page->size()).contains(frame)) << opening;
        EXPECT_LE(frame.width(), room.width());
        EXPECT_TRUE(window->findChild<QWidget*>("dtpGraph")->isVisible());
        EXPECT_TRUE(window->findChild<QLabel*>("Label1")->isVisible());
        EXPECT_FALSE(window->findChild<QPlainTextEdit*>("txtLog")->isVisible()) << "the details do not fit";
        daq.AbortAcquisition();
        daq.kusb()->Hide();
        EXPECT_FALSE(window->isVisible());
        window->move(0, 0);  // wherever it was left, it opens clear again
    }
}

// Where an acquisition window opens: beside the main window when the screen has room, else
// over it where it covers nothing that must stay clear, made smaller where it must be.
struct PlacementCase {
    const char* name;
    QRect screen, mainWindow;
    QSize window;
    std::vector<QRect> keepClear;
    QSize smallest;
    QRect expected;
};

class AcquisitionWindowPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(AcquisitionWindowPlacement, OpensClearOfTheMainWindowAndWhatItShows) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(acq::placeClearOf(c.screen, c.mainWindow, c.window, c.keepClear, c.smallest), c.expected);
}

const QRect kScreen1024(0, 0, 1024, 768);

const PlacementCase kAcquisitionWindowPlacementScreensCases[] = {
        PlacementCase{"RightOfASmallWindow", {0, 0, 1280, 1024}, {0, 0, 640, 480}, {560, 520}, {}, {}, {640, 0, 560, 520}},
        PlacementCase{"BelowAWideWindow", {0, 0, 1280, 1024}, {0, 0, 1280, 480}, {560, 520}, {}, {}, {0, 480, 560, 520}},
        PlacementCase{"LeftOfAWindowAtTheRight", {0, 0, 1920, 1080}, {1000, 0, 920, 1080}, {522, 337}, {}, {},
                      {478, 0, 522, 337}},
        PlacementCase{"BottomRightOfAnEmptyMaximisedWindow", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {560, 520}, {}, {},
                      {720, 504, 560, 520}},
        PlacementCase{"BottomRightWithoutAMainWindow", {0, 0, 1280, 1024}, {}, {522, 337}, {}, {}, {758, 687, 522, 337}},
        // A menu bar, a column of buttons at the right and a prompt at the foot: the window
        // keeps to the bottom right of the room they leave.
        PlacementCase{"ClearOfTheControlsOfAMaximisedWindow",
                      kScreen1024,
                      kScreen1024,
                      {560, 520},
                      {{0, 0, 1024, 20}, {900, 20, 124, 748}, {0, 600, 900, 168}},
                      {220, 150},
                      {340, 80, 560, 520}},
        PlacementCase{"SmallerToFitTheOnlyRoomLeft",
                      kScreen1024,
                      kScreen1024,
                      {560, 520},
                      {{0, 0, 1024, 100}, {0, 300, 1024, 468}, {0, 100, 100, 200}, {400, 100, 624, 200}},
                      {220, 150},
                      {100, 100, 300, 200}},
        PlacementCase{"WhereItCoversLeastWhenNoRoomIsLeft",
                      kScreen1024,
                      kScreen1024,
                      {560, 520},
                      {{0, 0, 1024, 300}, {0, 400, 1024, 368}, {0, 300, 500, 100}, {600, 300, 424, 100}},
                      {220, 150},
                      {500, 300, 220, 150}},
        PlacementCase{"TopWhenTallerThanTheScreen", {0, 0, 800, 600}, {0, 0, 800, 600}, {560, 700}, {}, {}, {0, 0, 560, 700}}
};

INSTANTIATE_TEST_SUITE_P(
    Screens, AcquisitionWindowPlacement,
    ::testing::ValuesIn(kAcquisitionWindowPlacementScreensCases),
    [](const testing::TestParamInfo<PlacementCase>& i) { return i.param.name; });

}  // namespace
