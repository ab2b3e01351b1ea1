// The drop page on an emulated board: a whole accelerometer drop (captions, plot, drop file,
// accept), a load cell drop with its messages after the drop file, excess noise holding the
// buttons until OK, Main Menu during the wait, the remote button, the review of a stored drop
// from the drop table, and a screenshot of the page after a drop.
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "drops/SoftwareTrigger.h"
#include "drops/qt/ctrlHtDropArray.h"
#include "drops/qt/frmOrvane_AccelDrop.h"
#include "platform/qt/Colors.h"
#include "platform/qt/ElidingLabel.h"
#include "platform/Format.h"
#include "tests/acquisition/AcqTestSupport.h"
#include "tests/drops/DropFixtures.h"
#include "tests/support/PageColourChecks.h"
#include "tests/support/RefTrialPageFixture.h"
#include "tests/support/Children.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <sstream>

using skmtest::Log;

namespace {

constexpr int kPulseAt = 6000;  // sample of each capture where the drop starts

// A message box that runs a check when it is asked and answers from a queue.
class CheckingBox : public plat::MessageBoxService {
public:
    std::vector<plat::MessageBoxRequest> asked;
    std::deque<int> answers;
    std::function<void(const plat::MessageBoxRequest&)> onShow;
    int show(const plat::MessageBoxRequest& r) override {
        asked.push_back(r);
        if (onShow) onShow(r);
        if (answers.empty()) return plat::defaultAnswer(r);
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Noise of about unit standard deviation at a sample, the same at every run: the sum of
// three uniform numbers from a hash of the sample.
double noiseOf(std::int64_t i) {
    std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull;
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        sum += static_cast<double>(h >> 11) * 0x1.0p-53;
    }
    return 2 * (sum - 1.5);
}

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DropPageTest : public skmtest::RefTrialPageFixture {
protected:
    acqtest::RecordingViews views;
    std::shared_ptr<acq::MemoryBufferLibrary> lib = std::make_shared<acq::MemoryBufferLibrary>();
    std::shared_ptr<acq::EmulatedBoard> board;
    std::unique_ptr<acq::frmDAQ> daq;
    std::unique_ptr<drops::DropRecord> record = std::make_unique<drops::DropRecord>();
    std::unique_ptr<drops::SoftwareTrigger> trigger;
    std::shared_ptr<CheckingBox> box = std::make_shared<CheckingBox>();
    drops::frmOrvane_AccelDrop* page = nullptr;

    // What the board reads: the accelerometer or load cell on channel 1, the button on 2.
    double buttonVolts = 0;
    bool loadCell = false;
    double loadPeakVolts = 8.0;
    double noiseVolts = 0;
    double ordinaryNoiseVolts = 0;  // about this standard deviation on every load cell sample
    bool atRest = false;  // the accelerometer records no drop
    droptest::Pulse accelPulse{kPulseAt, 450, 500.04};  // the drop the accelerometer records
    std::function<void()> duringWait;  // runs once the wait has produced its first samples

    double signal(int channel, std::int64_t i) const {
        if (channel == 2) return buttonVolts;
        if (loadCell) {
            double v = (noiseVolts != 0 && i > 4000 && i < kPulseAt) ? ((i % 2) ? noiseVolts : -noiseVolts) : 0.0;
            if (i >= kPulseAt && i <= kPulseAt + 450) v += loadPeakVolts * std::sin(std::numbers::pi * (i - kPulseAt) / 450.0);
            return v + ordinaryNoiseVolts * noiseOf(i);
        }
        if (atRest) return 1.0;
        return 1.0 + accelPulse.g(static_cast<int>(i));
    }

    void SetUp() override {
        plat::seams().messageBox = box;
        beginRefTrial("InterimCal20050305");
        calibdata::CalibState& s = *state;
        s.EnglishUnits = true;
        s.NumberLoadLevels = 2;
        s.NumberDropsPerLoadLevel = 4;
        s.AccelChannel = 1;
        s.LoadCellChannel = 1;
        s.RemoteButtonChannel = 2;
        s.AccelSensitivity = 0.3;
        s.InputSlopeAdj = 1;  // volts are g
        s.AdjCoefficientC1 = 1;
        s.ReferenceLoadCellUnits = "pound-force";
        s.ReferenceLoadCellCalibrationCoefficients(0) = 3000;  // pound-force per volt
        s.ReferenceLoadCellSensitivity = 500;
        s.ShuntCalibrationMultiplier = 1;
        board = std::make_shared<acq::EmulatedBoard>(*lib, [this](int c, std::int64_t i) { return signal(c, i); });
        daq = std::make_unique<acq::frmDAQ>(s, board, lib);
        trigger = std::make_unique<drops::SoftwareTrigger>(s, *record);
        daq->setTrigger(trigger.get());
        // The board's monitor, recorded; no simulator window, so that a replay plays at once.
        views.simulatorWindow = false;
        daq->setViews(&views);
        daq->FindBoard();
        daq->InitializeBoard();
        page = new drops::frmOrvane_AccelDrop(ctx, *daq, *record);
        page->setBlockWait([this](acq::frmDAQ& d, const calibdata::CalibState& st, double) {
            bool first = true;
            while (!d.BlockCaptured() && !st.StopRequested && !d.CaptureFailed() && board->running()) {
                board->step(500);
                if (first && duringWait) duringWait();
                first = false;
            }
            if (d.BlockCaptured()) return drops::WaitResult::Captured;
            return st.StopRequested ? drops::WaitResult::Stopped : drops::WaitResult::Failed;
        });
        fakes.pages.drop = page;
        showPage(page, page->designSizePixels());
    }

    template <class W = QLabel>
    W* child(const QString& name) { return skmtest::Child<W>(page, name); }
    QString text(const char* name) { return child<QLabel>(QString::fromLatin1(name))->text(); }
    bool shown(const char* name) { return child<QWidget>(QString::fromLatin1(name))->isVisibleTo(page); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton); }
    std::filesystem::path interim() const { return dir.path() / "InterimCal20050305"; }
    bool tick() { return seams.timers.tick("TimerDrop"); }
};

TEST_F(DropPageTest, AnAccelerometerDropIsCapturedShownStoredAndAccepted) {
    record->DropIndex = 7;  // 4 drops per level: height 2, drop 4
    page->Start();
    EXPECT_EQ(text("lblHeightDrop"), "Height: 2  Drop: 4");
    // The save folder, of any length: the whole caption is the tooltip, and each line shown
    // fits the label, a long folder cut in its middle.
    auto* saveFolder = child<plat::ElidingLabel>(QStringLiteral("lblFilename"));
    const QString caption = QStringLiteral("Save Directory = %1/InterimCal20050305\n%2%3")
                                .arg(QString::fromStdString(dir.path().generic_string()))
                                .arg(QString(26, QLatin1Char(' ')))
                                .arg("05-Mar-2005 14:30:00");
    EXPECT_EQ(saveFolder->fullText(), caption);
    EXPECT_EQ(saveFolder->toolTip(), caption);
    const QStringList lines = saveFolder->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_LE(saveFolder->fontMetrics().horizontalAdvance(line), saveFolder->contentsRect().width()) << line.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Save Directory = /"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("/InterimCal20050305"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], caption.section(QLatin1Char('\n'), 1));
    EXPECT_TRUE(shown("lblFilename"));
    // The pulse of 500 microns was found, and the captions show it in their formats.
    EXPECT_NEAR(record->PeakMetric, 500.04, 10.0);
    EXPECT_EQ(text("lblPeakMils"), QString::fromStdString(plat::Format(record->PeakEnglish, "#0.00")));
    EXPECT_EQ(text("lblPeakMicrons"), QString::fromStdString(plat::Format(record->PeakMetric, "#0")));
    EXPECT_EQ(text("lblRiseTime"), QString::fromStdString(plat::Format(record->RiseTime, "#0.0")));
    EXPECT_EQ(text("Label2_11"), "Peak Deflection");
    EXPECT_EQ(text("Label2_1"), "Deflection at Start of Pulse");
    EXPECT_EQ(text("lblEPeak_1"), "(mils)");
    EXPECT_EQ(text("lblMPeak_0"), "(microns)");
    EXPECT_EQ(child<QRadioButton>("optVelocity")->text(), "Velocity");
    // The plot: the deflection, zoomed in, 40 ms before the fulcrum.
    EXPECT_TRUE(child<QRadioButton>("optDeflection")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkZoom")->isChecked());
    EXPECT_EQ(text("lblZoomed"), "Zoomed In");
    EXPECT_EQ(text("lblYTitle"), "mils");
    EXPECT_EQ(page->plot().window.first, std::max(record->FulcrumIndex - 600, 0));
    EXPECT_EQ(page->plot().window.last - page->plot().window.first, 3000);
    EXPECT_TRUE(page->plot().DropShown);
    EXPECT_TRUE(child<QLabel>("lblXTic_1")->isVisibleTo(page));
    // Waiting for the operator: Accept is the default button, the remote button is polled,
    // and the drop file is written.
    EXPECT_TRUE(shown("cmdAccept"));
    EXPECT_TRUE(shown("cmdReject"));
    EXPECT_EQ(page->defaultButton(), child<QPushButton>("cmdAccept"));
    EXPECT_TRUE(page->TimerDropEnabled());
    EXPECT_FALSE(page->DropFileBusy());
    const auto file = interim() / "Reference1-H2D4.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(readBytes(file).find("Peak Value (microns) = " + plat::PrintNumber(record->PeakMetric) + "\r\n"),
              std::string::npos);
    EXPECT_TRUE(box->asked.empty()) << box->asked.front().text;

    // The page's own screenshot, written where the test run keeps them: the curve is drawn in
    // the plot and the peak caption fits its label.
    const QImage shot = page->grab().toImage();
    const QString folder = QStringLiteral(SKM_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/frmOrvane_AccelDrop_drop.png"), "PNG"));
    const QRect pic = child<QWidget>("picDropResponse")->geometry();
    int curvePixels = 0;
    for (int y = pic.top(); y <= pic.bottom(); ++y)
        for (int x = pic.left(); x <= pic.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60) ++curvePixels;  // the rising edge
        }
    EXPECT_GT(curvePixels, 20);
    QLabel* peak = child<QLabel>("lblPeakMils");
    EXPECT_LE(peak->fontMetrics().horizontalAdvance(peak->text()), peak->width());

    QTest::keyClick(page, Qt::Key_Return);  // Enter presses the default button: Accept
    EXPECT_DOUBLE_EQ(state->RefPeaks(7), record->PeakEnglish);
    EXPECT_FALSE(state->DropExcessNoise(7));
    EXPECT_FALSE(page->TimerDropEnabled());
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_Accel.BringToFront", "frmOrvane_Accel.GetResults",
                              "frmOrvane_Accel.SetTimerAccelEnabled(true)"}));
}

TEST_F(DropPageTest, ALoadCellDropShowsItsMessageAfterTheDropFile) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    loadCell = true;
    loadPeakVolts = 8.0;  // 24000 pound-force
    const auto file = interim() / "LoadCell1-H1D1.txt";
    bool fileWhenAsked = false;
    box->onShow = [&](const plat::MessageBoxRequest&) { fileWhenAsked = std::filesystem::exists(file); };
    record->DropIndex = 0;
    page->Start();
    ASSERT_EQ(box->asked.size(), 1u);
    EXPECT_TRUE(fileWhenAsked);
    const plat::MessageBoxRequest& m = box->asked[0];
    EXPECT_EQ(m.title, "Peak Load Above Acceptable Limits (303)");
    EXPECT_EQ(m.icon, plat::vbCritical);
    EXPECT_EQ(m.buttons, plat::vbOKOnly);
    EXPECT_TRUE(m.helpButton);
    EXPECT_EQ(m.helpContext, 10303);
    EXPECT_EQ(state->ErrMsgNumber, 0);
    EXPECT_NEAR(record->PeakEnglish, 24000, 100);
    EXPECT_EQ(text("lblPeakMils"), QString::fromStdString(plat::Format(record->PeakEnglish, "#,000")));
    EXPECT_EQ(text("Label2_11"), "Peak Load");
    EXPECT_EQ(text("lblMPeak_1"), "(kilo-Newtons)");
    EXPECT_EQ(child<QRadioButton>("optDeflection")->text(), "Force");
    EXPECT_EQ(text("lblYTitle"), "lbf");
    EXPECT_TRUE(shown("cmdAccept")) << "the drop can still be accepted";
}

// Ordinary noise stops the load cell's search back from the peak before any sample under
// 0.1 % of it: the page and the drop file still give the rise of the 30 ms half-sine, about
// 15 ms, not the time from the record's first sample.
TEST_F(DropPageTest, ALoadCellDropWithOrdinaryNoiseShowsTheRiseTimeOfItsPulse) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    loadCell = true;
    loadPeakVolts = 3.0;           // 9000 pound-force
    ordinaryNoiseVolts = 0.002;    // about 6 pound-force
    record->DropIndex = 0;
    page->Start();
    EXPECT_TRUE(box->asked.empty());
    EXPECT_FALSE(record->ExcessNoise);
    EXPECT_NEAR(record->PeakEnglish, 9000, 30);
    EXPECT_NEAR(record->RiseTime, 15.0, 1.0);
    EXPECT_EQ(text("lblRiseTime"), QString::fromStdString(plat::Format(record->RiseTime, "#0.0")));
    const std::string file = readBytes(interim() / "LoadCell1-H1D1.txt");
    EXPECT_NE(file.find("\r\nPulse Rise Time (mSec) = " + plat::Format(record->RiseTime, "#0.0") + "\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("\r\nStart Pulse Reading Number = "), std::string::npos);
}

TEST_F(DropPageTest, ExcessNoiseHoldsAcceptAndRejectUntilOK) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    loadCell = true;
    loadPeakVolts = 4.0;
    noiseVolts = 0.05;  // 300 pound-force peak to peak in the zero period
    record->DropIndex = 2;
    page->Start();
    EXPECT_TRUE(record->ExcessNoise);
    EXPECT_TRUE(shown("fraMessage"));
    EXPECT_EQ(child<QGroupBox>("fraMessage")->title(), "Excess Noise in the Load Cell Average Zero Array (103)");
    EXPECT_TRUE(shown("lblNoise"));
    EXPECT_FALSE(shown("cmdAccept"));
    EXPECT_FALSE(shown("cmdReject"));
    EXPECT_EQ(page->defaultButton(), child<QPushButton>("cmdErrOK"));
    EXPECT_TRUE(box->asked.empty());

    click("cmdErrOK");
    EXPECT_FALSE(shown("fraMessage"));
    EXPECT_TRUE(shown("cmdAccept"));
    EXPECT_TRUE(shown("cmdReject"));
    EXPECT_EQ(page->defaultButton(), child<QPushButton>("cmdAccept"));
    click("cmdAccept");
    EXPECT_TRUE(state->DropExcessNoise(2)) << "the noise flag is stored with the drop";
    EXPECT_DOUBLE_EQ(state->RefPeaks(2), record->PeakEnglish);
}

// A drop that only one reading gives (a pulse of 40 microns, below the plain analysis's 50)
// is doubtful: the message frame gives both readings in the page's units and holds Accept
// and Reject until OK, and the accepted drop is stored as a noisy one.
TEST_F(DropPageTest, ADoubtfulDropShowsBothReadingsAndIsStoredAsNoisy) {
    accelPulse = droptest::Pulse{kPulseAt, 150, 40.0};
    state->EnglishUnits = false;
    record->DropIndex = 1;
    page->Start();
    EXPECT_NEAR(record->PeakMetric, 40.0, 1.0) << "the drop analysis's reading is shown";
    EXPECT_TRUE(record->ExcessNoise);
    ASSERT_TRUE(shown("fraMessage"));
    EXPECT_EQ(child<QGroupBox>("fraMessage")->title(), "Doubtful Drop: The Two Readings Differ");
    const QString words = child<QPlainTextEdit>("txtError")->toPlainText();
    EXPECT_TRUE(words.contains(QStringLiteral("Reading past small pulses: ") +
                               QString::fromStdString(plat::Format(record->PeakMetric, "0.0")) + " microns"))
        << words.toStdString();
    EXPECT_TRUE(words.contains("Plain reading: no peak found")) << words.toStdString();
    EXPECT_FALSE(shown("lblNoise")) << "neither zero period is noisy";
    EXPECT_FALSE(shown("cmdAccept"));
    EXPECT_FALSE(shown("cmdReject"));
    EXPECT_EQ(page->defaultButton(), child<QPushButton>("cmdErrOK"));
    EXPECT_TRUE(box->asked.empty());
    const QString folder = QStringLiteral(SKM_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(page->grab().save(folder + QStringLiteral("/frmOrvane_AccelDrop_doubtful.png"), "PNG"));
    // The page as the main window shows it on the two screens: the frame and its words whole.
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        host.resize(screen);
        QApplication::processEvents();
        QGroupBox* frame = child<QGroupBox>("fraMessage");
        EXPECT_TRUE(page->rect().contains(frame->geometry())) << screen.width();
        EXPECT_TRUE(page->grab().save(folder + QStringLiteral("/frmOrvane_AccelDrop_doubtful_%1x%2.png")
                                                   .arg(screen.width())
                                                   .arg(screen.height()),
                                      "PNG"));
    }

    click("cmdErrOK");
    EXPECT_FALSE(shown("fraMessage"));
    ASSERT_TRUE(shown("cmdAccept"));
    EXPECT_TRUE(child<QPushButton>("cmdAccept")->isEnabled());
    click("cmdAccept");
    EXPECT_TRUE(state->DropExcessNoise(1)) << "stored as a noisy drop";
    EXPECT_DOUBLE_EQ(state->RefPeaks(1), record->PeakMetric);
}

TEST_F(DropPageTest, AFailedAnalysisClearsTheResultsAndCannotBeAccepted) {
    record->DropIndex = 3;
    page->Start();
    ASSERT_FALSE(text("lblZeroCalc_1").isEmpty());
    atRest = true;  // no pulse: the analysis fails
    daq->setTrigger(nullptr);  // the block is taken at once (nothing would trigger)
    page->Start();
    ASSERT_EQ(record->PeakEnglish, -1);
    ASSERT_EQ(box->asked.size(), 1u);
    EXPECT_NE(box->asked[0].title.find("(270)"), std::string::npos) << box->asked[0].title;
    for (const char* label : {"lblPeakMils", "lblPeakMicrons", "lblRiseTime", "lblZeroCalc_0", "lblZeroCalc_1"})
        EXPECT_EQ(text(label), "") << label << ": neither -1 nor the drop before";
    EXPECT_TRUE(shown("cmdAccept"));
    EXPECT_FALSE(child<QPushButton>("cmdAccept")->isEnabled());
    EXPECT_EQ(page->defaultButton(), child<QPushButton>("cmdReject"));
    const QString folder = QStringLiteral(SKM_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(page->grab().save(folder + QStringLiteral("/frmOrvane_AccelDrop_failed.png"), "PNG"));

    // The remote button's release reaches Accept: refused with 270 again, nothing stored.
    fakes.log.clear();
    buttonVolts = 2.0;
    tick();
    buttonVolts = 0.0;
    tick();
    ASSERT_EQ(box->asked.size(), 2u);
    EXPECT_NE(box->asked[1].title.find("(270)"), std::string::npos);
    EXPECT_EQ(state->RefPeaks(3), 0);
    EXPECT_TRUE(fakes.log.empty()) << "the page stays for the drop to be taken again";
    EXPECT_TRUE(page->TimerDropEnabled());
}

TEST_F(DropPageTest, MainMenuDuringTheWaitEndsTheCaptureAndAsksTheRejectQuestion) {
    struct Case {
        int answer;
        Log log;
    };
    const Case cases[] = {
        {plat::vbYes,
         {"frmMainMenu.BringToFront", "header.SetProcedureName()", "frmOrvane_Accel.SetTimerAccelEnabled(true)",
          "frmOrvane_Accel.BringToFront"}},
        {plat::vbNo, {"frmMainMenu.BringToFront", "header.SetProcedureName()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer);
        fakes.log.clear();
        box->asked.clear();
        box->answers = {c.answer};
        record->DropRejected = false;
        state->RemoteButtonLastState = false;
        duringWait = [this] { click("cmdMainMenu"); };
        record->DropIndex = 5;
        page->Start();
        duringWait = nullptr;
        ASSERT_EQ(box->asked.size(), 1u);
        EXPECT_EQ(box->asked[0].title, "Reject Drop (120)");
        EXPECT_EQ(box->asked[0].buttons, plat::vbYesNo);
        EXPECT_EQ(box->asked[0].icon, plat::vbQuestion);
        EXPECT_EQ(box->asked[0].helpContext, 10120);
        EXPECT_EQ(fakes.log, c.log);
        EXPECT_EQ(record->DropRejected, c.answer == plat::vbYes);
        EXPECT_EQ(state->RemoteButtonLastState, c.answer == plat::vbYes) << "the press that repeats the drop";
        EXPECT_FALSE(std::filesystem::exists(interim() / "Reference1-H2D2.txt")) << "no file for a stopped drop";
        EXPECT_EQ(record->DropIndex, 5);
        EXPECT_FALSE(page->TimerDropEnabled());
    }
}

// The board's monitor shows while a drop is captured and is gone once the capture ends,
// however it ends, so that it never stays over the drop shown or the pages after it.
TEST_F(DropPageTest, TheBoardsMonitorShowsOnlyWhileTheDropIsCaptured) {
    struct Case {
        const char* what;
        bool loadCell;
        bool mainMenu;
    };
    const Case cases[] = {{"an accelerometer drop", false, false},
                          {"a load cell drop", true, false},
                          {"Main Menu during the wait", false, true}};
    ASSERT_NE(views.kusb, nullptr);
    for (const Case& c : cases) {
        state->CurrentProcedure =
            c.loadCell ? calibdata::ProcedureCode::LoadCell : calibdata::ProcedureCode::SensorReference;
        loadCell = c.loadCell;
        loadPeakVolts = 5.0;
        box->answers = {plat::vbNo};
        bool shownDuringWait = false;
        duringWait = [&] {
            shownDuringWait = views.kusb->visible;
            if (c.mainMenu) click("cmdMainMenu");
        };
        record->DropIndex = 1;
        page->Start();
        duringWait = nullptr;
        EXPECT_TRUE(shownDuringWait) << c.what;
        EXPECT_FALSE(views.kusb->visible) << c.what;
    }
}

TEST_F(DropPageTest, TheRemoteButtonActsOnItsRelease) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    loadCell = true;
    loadPeakVolts = 4.0;
    noiseVolts = 0.05;  // the message frame is shown first
    page->Start();
    ASSERT_TRUE(shown("fraMessage"));
    buttonVolts = 2.0;
    EXPECT_TRUE(tick());
    EXPECT_TRUE(tick());
    EXPECT_TRUE(shown("fraMessage")) << "a button held down does nothing";
    buttonVolts = 0.0;
    EXPECT_TRUE(tick());
    EXPECT_FALSE(shown("fraMessage")) << "its release closes the frame";
    EXPECT_TRUE(fakes.log.empty());

    buttonVolts = 1.0;  // 1.0 V is a press
    tick();
    buttonVolts = 0.2;
    tick();
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_Accel.BringToFront", "frmOrvane_Accel.GetResults",
                              "frmOrvane_Accel.SetTimerAccelEnabled(true)"}));
    EXPECT_FALSE(tick()) << "Accept stops the timer";
}

TEST_F(DropPageTest, AStoredDropIsReviewedFromTheDropTable) {
    record->DropIndex = 7;
    page->Start();
    const double peak = record->PeakEnglish;
    click("cmdAccept");
    const auto file = interim() / "Reference1-H2D4.txt";
    const std::string bytes = readBytes(file);
    state->RefPeaks(7) = -5;  // a review must not store

    drops::ctrlHtDropArray table(*state);
    table.setPages(&fakes.pages);
    table.resize(520, 390);
    table.CreateResultTable(2, 4);
    table.ShowResults(std::vector<double>(8, 1.0), false);
    box->answers = {plat::vbYes};
    fakes.log.clear();
    seams.clock.current = {2005, 3, 5, 15, 0, 0};
    QTest::mouseDClick(table.findChild<QLineEdit*>("txtData_7"), Qt::LeftButton);
    ASSERT_EQ(box->asked.size(), 1u);
    EXPECT_EQ(box->asked[0].text, "Do you wish to review Drop Height 2, Drop Number 4?");
    EXPECT_EQ(box->asked[0].title, "Review Collected Data");
    EXPECT_EQ(box->asked[0].buttons, plat::vbYesNo);
    EXPECT_EQ(box->asked[0].icon, plat::vbQuestion);
    EXPECT_EQ(box->asked[0].defaultButton, plat::vbDefaultButton2);
    EXPECT_TRUE(state->DropReviewMode);
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_Accel.SetTimerAccelEnabled(false)"}));

    // The stored drop replayed: the same peak as plain numbers, Return only, no file written.
    EXPECT_NEAR(record->PeakEnglish, peak, 0.05);
    EXPECT_EQ(text("lblPeakMils"), QString::fromStdString(plat::CStr(record->PeakEnglish)));
    EXPECT_EQ(child<QPushButton>("cmdAccept")->text(), "&Return");
    EXPECT_TRUE(shown("cmdAccept"));
    EXPECT_FALSE(shown("cmdReject"));
    EXPECT_EQ(readBytes(file), bytes);
    click("cmdAccept");
    EXPECT_EQ(state->RefPeaks(7), -5);
    EXPECT_EQ(record->DropIndex, 7);
}

TEST_F(DropPageTest, AReviewedLoadCellDropUsesItsOwnShuntMultiplierAndKeepsTheLiveOne) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    loadCell = true;
    // The conditioner reads 0.4 % high today, and the shunt check measured it.
    state->ShuntCalibrationMultiplier = 1.004;
    loadPeakVolts = 3.0 * 1.004;  // 9000 pound-force
    record->DropIndex = 0;
    page->Start();
    EXPECT_NEAR(record->PeakEnglish, 9000, 0.9);
    click("cmdAccept");
    const auto file = interim() / "LoadCell1-H1D1.txt";
    EXPECT_NE(readBytes(file).find("Daily Shunt Multiplier = 1.004\r\n"), std::string::npos);

    // A later shunt check measured another drift; the stored drop keeps its own.
    state->ShuntCalibrationMultiplier = 0.996;
    state->DropReviewMode = true;
    page->StartReview(0);
    EXPECT_NEAR(record->PeakEnglish, 9000, 0.9);
    EXPECT_EQ(state->ShuntCalibrationMultiplier, 0.996) << "the live multiplier is not replaced";
}

TEST_F(DropPageTest, AcceptRefusesADropIndexOutsideTheTrial) {
    page->Start();
    box->asked.clear();
    record->DropIndex = 41;
    click("cmdAccept");
    ASSERT_EQ(box->asked.size(), 1u);
    EXPECT_EQ(box->asked[0].text, "The drop number 42 lies outside the 41 drops a trial can hold; its peak was not stored.");
    EXPECT_TRUE(fakes.log.empty()) << "the page stays";
}

TEST_F(DropPageTest, ADropFileThatCannotBeWrittenIsReportedAndTheDropStays) {
    // The interim folder's name is taken by a file.
    std::ofstream(interim()) << "x";
    record->DropIndex = 0;
    page->Start();
    ASSERT_EQ(box->asked.size(), 1u);
    EXPECT_EQ(box->asked[0].text.rfind("The drop file could not be written: " +
                                           (interim() / "Reference1-H1D1.txt").string() + "\r\n", 0),
              0u)
        << box->asked[0].text;
    EXPECT_FALSE(page->DropFileBusy());
    EXPECT_TRUE(shown("cmdAccept"));
    click("cmdAccept");
    EXPECT_DOUBLE_EQ(state->RefPeaks(0), record->PeakEnglish);
}

TEST_F(DropPageTest, PrintSendsThePageAsOnePicture) {
    page->cmdPrint_Click();
    ASSERT_EQ(seams.printer.jobs.size(), 1u);
    const plat::PrintJob& job = seams.printer.jobs[0];
    ASSERT_TRUE(job.image);
    EXPECT_EQ(job.image->width, page->width());
    EXPECT_EQ(job.image->height, page->height());
    EXPECT_FALSE(job.portrait);
    seams.printer.failWith = "No printer";
    page->cmdPrint_Click();  // ignored
    EXPECT_TRUE(box->asked.empty());
}

TEST_F(DropPageTest, AFailedCaptureReturnsToTheTrialDriverWithoutTheRejectQuestion) {
    board->failNext(acq::EmulatedBoard::Op::Start, 4, "Start refused");
    record->DropIndex = 1;
    page->Start();
    ASSERT_EQ(box->asked.size(), 1u) << "only the board's own report";
    EXPECT_EQ(box->asked[0].title, "OLE Automation Error");
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_Accel.BringToFront"}));
    EXPECT_FALSE(state->RemoteButtonLastState) << "the drop is not repeated at once";
    EXPECT_FALSE(page->TimerDropEnabled());
    EXPECT_FALSE(std::filesystem::exists(interim() / "Reference1-H1D2.txt"));
}

TEST_F(DropPageTest, ClosingThePagesRequestsAStop) {
    host.UnloadPages();
    EXPECT_TRUE(state->StopRequested);
}

// While the page waits for the drop it shows the colour of the wait; its boxes and buttons
// keep theirs.
TEST_F(DropPageTest, ThePageColourStaysOutOfItsBoxesAndButtons) {
    std::vector<std::string> faults;
    std::uint32_t during = 0;
    duringWait = [&] {
        during = plat::backColor(page);
        faults = skmtest::PageColourInControls(page);
    };
    page->Start();
    duringWait = nullptr;
    EXPECT_NE(during, 0u);
    for (const std::string& why : faults) ADD_FAILURE() << why;
    for (const std::string& why : skmtest::PageColourInControls(page)) ADD_FAILURE() << "after: " << why;
}

// Before the page has shown a drop its plot is empty at any size, whatever the arrays hold
// (here the faint remains of another capture): no axis of noise, such as "-0.0" five times.
TEST_F(DropPageTest, TheEmptyPlotShowsNoAxisWhenThePageIsResized) {
    for (long long i = 0; i <= drops::kLastSampleIndex; ++i) record->RelativeAccelerationG(i) = -0.0003 - 0.0001 * (i % 7);
    for (const QSize size : {QSize(1024, 700), page->designSizePixels()}) {
        host.resize(size);
        QApplication::processEvents();
        for (int k = 1; k <= 10; ++k) {
            const QString name = QStringLiteral("lblYTic_%1").arg(k);
            EXPECT_FALSE(child<QLabel>(name)->isVisibleTo(page)) << name.toStdString() << ": " << child<QLabel>(name)->text().toStdString();
        }
    }
}

}  // namespace
