// Whole trials in the running program, in review mode (the simulator replays numbered
// simulation files and gives the stored daily voltages) and with the emulated board: the
// daily flip calibration from the main menu through its checklist to Accept, a load cell
// trial and a sensor trial from the main menu through the checklist and every drop to the
// FWD data step.
#include "acquisition/EmulatedBoard.h"
#include "drops/qt/frmOrvane_Accel.h"
#include "drops/qt/frmOrvane_AccelDrop.h"
#include "platform/Format.h"
#include "setup/qt/frmFlipCalibration.h"
#include "setup/qt/frmPrerequisites.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/drops/DropFixtures.h"
#include "tests/programs/skellmar/ProgramFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// Drives whole calibration trials through the running program's pages, once with the emulated
// board and once in review mode, chosen by the test parameter. SetUp fills the calibration state.
// With the board, it installs a per-channel waveform and a block wait that steps the emulator. In
// review mode, it points the setup page at a temporary folder of simulation files. The flags below
// are shared between the tests and the waveform, so a test sets them before each click that reads
// the accelerometer channel. kPulseAt is the sample where every drop's pulse starts.
constexpr int kPulseAt = 6000;

// The bool parameter selects the emulated board (true) or review mode (false); each test is run in
// both modes.
class WholeTrial : public skmtest::ProgramFixture, public testing::WithParamInterface<bool> {
protected:
    bool board() const { return GetParam(); }
    acq::EmulatedBoard* emu = nullptr;
    bool capturing = false;         // the board's waveform: a drop, or the single readings
    double singleVolts = 0;         // what a single reading of the accelerometer channel gives
    double flipVolts = 1.0;         // the accelerometer during the flip calibration
    // While true, the accelerometer channel gives flipVolts ahead of every other accelerometer
    // case in the waveform.
    bool flipping = false;
    // Picks loadSignal instead of accelSignal, both for captured board blocks and for the
    // simulation files.
    bool loadCell = false;
    // Review mode reads its numbered simulation files from this folder, set in SetUp.
    skmtest::TempDir sim;

    calibdata::CalibState& state() { return app->state(); }
    template <class P>
    P* page(const char* name) {
        auto* p = dynamic_cast<P*>(app->master().host()->page(QString::fromLatin1(name)));
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    std::string front() { return app->master().host()->frontPage()->objectName().toStdString(); }

    // A 1.0 baseline plus the drop fixture's pulse, starting at kPulseAt; the sample index is
    // narrowed to int.
    static double accelSignal(std::int64_t i) {
        droptest::Pulse pulse;
        pulse.start = kPulseAt;
        return 1.0 + pulse.g(static_cast<int>(i));
    }
    // A half sine of 5 V peak over samples 6000 to 6450, zero elsewhere; i = 6225 gives 5·sin(π/2)
    // = 5.
    static double loadSignal(std::int64_t i) {
        if (i >= kPulseAt && i <= kPulseAt + 450) return 5.0 * std::sin(std::numbers::pi * (i - kPulseAt) / 450.0);
        return 0.0;
    }

    void SetUp() override {
        startProgram(board());
        app->master().show();
        calibdata::CalibState& s = state();
        // The tests look for output files in this folder under the data path, so it is created
        // before any trial.
        s.InterimBaseName = "InterimCal20050305";
        s.InterimFileName = "InterimCal20050305.DDX";
        std::filesystem::create_directories(data.path() / s.InterimBaseName);
        s.EnglishUnits = true;
        s.NumberLoadLevels = 2;
        s.NumberDropsPerLoadLevel = 2;
        s.NumberOfDeflectionSensors = 7;
        s.AccelSensitivity = 0.3;
        // The certificate and the daily flip calibration make volts read as g.
        skmtest::SetUnitAccelerometerFlippedAt(s, seams.clock.current);
        s.ReferenceLoadCellUnits = "pound-force";
        s.ReferenceLoadCellCalibrationCoefficients(0) = 3000;
        s.ReferenceLoadCellSensitivity = 500;
        s.ReferenceLoadCellUnbalancedZero = 0.002;
        s.ReferenceLoadCellPlusVoltage = 1.0;
        s.ReferenceLoadCellMinusVoltage = -1.0;
        s.ReferenceLoadCellGain = "500";
        s.ReferenceLoadCellExcitationVolts = 10;
        s.ReferenceLoadCellCalibrationDate = {2005, 1, 10, 0, 0, 0};
        s.ShuntCalibrationMultiplier = 1;
        if (board()) {
            emu = dynamic_cast<acq::EmulatedBoard*>(&app->daq().device());
            ASSERT_NE(emu, nullptr);
            // The temperature case applies only when its channel differs from the accelerometer's,
            // so a shared channel still follows the accelerometer rules below.
            emu->setWaveform([this](int channel, std::int64_t i) {
                if (channel == state().TempChannel && channel != state().AccelChannel) return 0.2;  // 20 degrees
                if (channel != state().AccelChannel) return 0.0;  // the remote button, released
                if (flipping) return flipVolts;
                if (!capturing) return singleVolts;
                return loadCell ? loadSignal(i) : accelSignal(i);
            });
            page<drops::frmOrvane_AccelDrop>("frmOrvane_AccelDrop")
                ->setBlockWait([this](acq::frmDAQ& d, const calibdata::CalibState& st, double) {
                    for (int k = 0; k < 200 && !d.BlockCaptured() && !st.StopRequested && !d.CaptureFailed(); ++k)
                        emu->step(500);
                    if (d.BlockCaptured()) return drops::WaitResult::Captured;
                    return st.StopRequested ? drops::WaitResult::Stopped : drops::WaitResult::Failed;
                });
        } else {
            // Review mode has no board, so the simulator is pointed at the folder that
            // writeSimulationFiles fills.
            app->pages().setup->SetSimDataLocation(sim.path().string());
        }
    }

    // Review mode replays numbered simulation files of the trial's drops.
    void writeSimulationFiles(const std::string& name) {
        // Samples 0 to 15000 are written with six decimals and CRLF endings. The same 15001 lines
        // go into name_000 to name_003, one file per drop.
        std::string samples;
        for (int i = 0; i <= 15000; ++i)
            samples += plat::Format(loadCell ? loadSignal(i) : accelSignal(i), "0.000000") + "\r\n";
        for (int k = 0; k < 4; ++k)
            std::ofstream(sim.path() / (name + "_00" + std::to_string(k) + ".txt"), std::ios::binary) << samples;
    }

    setup::frmPrerequisites* checklist() { return page<setup::frmPrerequisites>("frmPrerequisites"); }

    // An acquisition window ("DAQ - KUSB" with the board, "DAQ Simulation" in review mode)
    // that stayed open.
    std::string openAcquisitionWindow() {
        // Returns the title of the first visible top-level window named frmKUSB or frmSimulator,
        // or empty when none is visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((w->objectName() == "frmKUSB" || w->objectName() == "frmSimulator") && w->isVisible())
                return w->windowTitle().toStdString();
        return {};
    }

    // Takes every drop of the trial on the drop page and accepts it, then Next; the drop page
    // shows each drop with no acquisition window left over it.
    void takeTrial() {
        auto* driver = page<drops::frmOrvane_Accel>("frmOrvane_Accel");
        auto* drop = page<drops::frmOrvane_AccelDrop>("frmOrvane_AccelDrop");
        ASSERT_EQ(front(), "frmOrvane_Accel");
        // Four drops are two load levels times two drops per level, as set in SetUp.
        for (int k = 0; k < 4; ++k) {
            // capturing is true only during the click, so readings taken on other pages see
            // singleVolts rather than the pulse.
            capturing = true;
            driver->cmdNext_Click();
            capturing = false;
            ASSERT_EQ(front(), "frmOrvane_AccelDrop") << "drop " << k;
            EXPECT_EQ(openAcquisitionWindow(), "") << "drop " << k;
            drop->cmdAccept_Click();
            ASSERT_EQ(front(), "frmOrvane_Accel") << "drop " << k;
            EXPECT_NE(state().RefPeaks(k), 0.0) << k;
        }
        EXPECT_EQ(app->dropRecord().DropIndex, 4);
        // After the fourth accept, Next leaves the drop page; the callers then expect
        // frmGetFWDData.
        driver->cmdNext_Click();
    }
};

TEST_P(WholeTrial, TheFlipCalibrationRunsFromTheMainMenuAndIsAccepted) {
    app->pages().mainMenu->cmdCalAccelerometer_Click();
    ASSERT_EQ(front(), "frmPrerequisites");
    setup::frmPrerequisites* pre = checklist();
    pre->Check_Click(0, true);
    pre->Check_Click(1, true);
    pre->cmdOK_Click();
    pre->Check_Click(6, true);
    pre->cmdNext_Click();
    ASSERT_EQ(front(), "frmFlipCalibration");
    auto* flip = page<setup::frmFlipCalibration>("frmFlipCalibration");
    const setup::FlipSequence& q = flip->sequence();
    // With the board, each block is captured before the next second.
    auto capture = [&] {
        if (board())
            for (int k = 0; k < 100 && !app->daq().BlockCaptured() && q.linked(); ++k) emu->step(500);
    };
    flipping = true;
    flip->cmdStart_Click();
    capture();
    // Fires tmrFlip up to 40 times, for as long as the timer still ticks.
    for (int i = 0; i < 40 && seams.timers.tick("tmrFlip"); ++i) {
        // The flipped reading: −1.0 only in step 4 once its countdown drops below 9, +1.0
        // otherwise.
        flipVolts = (q.step == 4 && q.countdown < 9) ? -1.0 : 1.0;
        capture();
    }
    ASSERT_EQ(state().CurrentProcStep, 33) << flip->sequence().prompt;
    EXPECT_EQ(flip->sequence().prompt, "All Data Checks Passed");
    EXPECT_EQ(openAcquisitionWindow(), "") << "the sequence is over";
    flip->cmdAccept_Click();
    EXPECT_EQ(state().CurrentProcStep, 39);
    EXPECT_TRUE(state().AccelConstantsComputed);
    EXPECT_EQ(front(), "frmMainMenu");
    EXPECT_EQ(app->pages().mainMenu->CalAccelerometerColour(), calibdata::pages::ColourGreen);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "InterimCal20050305.DDX"));
    // The streamed message reads the first box only when the check fails, that is, when a box was
    // asked.
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked.front().text;
}

TEST_P(WholeTrial, ALoadCellTrialFromTheMainMenuToTheFWDDataStep) {
    loadCell = true;
    if (!board()) writeSimulationFiles("LoadCell1");
    app->pages().mainMenu->cmdCalLoadCell_Click();
    ASSERT_EQ(front(), "frmPrerequisites");
    setup::frmPrerequisites* pre = checklist();
    pre->Check_Click(0, true);
    pre->Check_Click(1, true);
    // Each OK takes one single reading. The four values equal the unbalanced zero (0.002), zero,
    // and the plus (1.0) and minus (−1.0) voltages set in SetUp.
    for (const double v : {0.002, 0.0, 1.0, -1.0}) {
        singleVolts = v;
        pre->cmdOK_Click();
    }
    pre->Check_Click(6, true);
    // Back to 0 V before check 7 takes its reading.
    singleVolts = 0.0;
    pre->Check_Click(7, true);
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked.front().text;
    pre->cmdNext_Click();
    EXPECT_EQ(state().CurrentProcStep, 52);
    takeTrial();
    EXPECT_EQ(front(), "frmGetFWDData");
    EXPECT_TRUE(state().FWDDataStepActive);
    EXPECT_EQ(state().CurrentProcStep, 53);
    // 15000 is the 5 V pulse peak times the first coefficient, 3000, with 300 of tolerance.
    EXPECT_NEAR(state().RefPeaks(0), 15000, 300) << "pound-force";
    EXPECT_TRUE(std::filesystem::exists(data.path() / "InterimCal20050305" / "LoadCell1-H2D2.txt"));
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked.front().text;
}

TEST_P(WholeTrial, ASensorTrialFromTheMainMenuToTheFWDDataStep) {
    if (!board()) writeSimulationFiles("Ref1");
    app->pages().mainMenu->cmdRefCalDefAccel_Click();
    ASSERT_EQ(front(), "frmPrerequisites");
    // The sensor menu entry sets procedure 4 before the checklist opens.
    EXPECT_EQ(state().CurrentProcedure, 4);
    setup::frmPrerequisites* pre = checklist();
    pre->Check_Click(0, true);
    pre->Check_Click(1, true);
    pre->cmdOK_Click();
    pre->Check_Click(6, true);
    pre->Check_Click(7, true);
    pre->cmdNext_Click();
    EXPECT_EQ(state().CurrentProcStep, 42);
    takeTrial();
    EXPECT_EQ(front(), "frmGetFWDData");
    EXPECT_TRUE(state().FWDDataStepActive);
    EXPECT_EQ(state().CurrentProcStep, 43);
    // 500.04 / 25.4 is about 19.69, with 0.5 of tolerance.
    EXPECT_NEAR(state().RefPeaks(3), 500.04 / 25.4, 0.5) << "mils";
    EXPECT_TRUE(std::filesystem::exists(data.path() / "InterimCal20050305" / "Reference1-H2D2.txt"));
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked.front().text;
}

// Names the two instances ReviewMode and EmulatedBoard, from the bool parameter.
INSTANTIATE_TEST_SUITE_P(Mode, WholeTrial, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EmulatedBoard" : "ReviewMode"; });

}  // namespace
