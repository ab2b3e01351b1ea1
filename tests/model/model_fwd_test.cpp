// The model FWD against the real analysis: its captures go through the acquisition front,
// the software trigger and the drop analysis, its data files through the converter's
// readers, the PDDX reader and the regression through the origin, and every planted gain
// comes back.
#include "calibdata/ConverterLink.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SharedRoutines.h"
#include "converter/Conversion.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Text1252.h"
#include "setup/AccelCalibration.h"
#include "tests/support/ModelRig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using acq::stand::Conditioner;
using acq::stand::DropId;
using acq::stand::Maker;
using acq::stand::ReferenceRig;
using acq::stand::TrialKind;

// Planted gains must come back to within this.
constexpr double kGainTolerance = 0.003;

// One parametrised trial: how many sensors the model FWD has, its maker, whether its files use
// English units, which trial is captured, and the shunt factor planted in the conditioner.
struct TrialCase {
    const char* name;
    int sensors;
    Maker maker;
    bool english;
    TrialKind kind;
    double shuntFactor;  // the signal conditioner today against its stored shunt readings
    // Lets gtest print only the case's name in failure messages instead of the raw bytes of the
    // struct.
    friend void PrintTo(const TrialCase& c, std::ostream* os) { *os << c.name; }
};

// Empty fixture: each TEST_P body gets one TrialCase through GetParam().
class TrialRecovery : public ::testing::TestWithParam<TrialCase> {};

TEST_P(TrialRecovery, EveryPlantedGainComesBack) {
    const TrialCase& c = GetParam();
    // Fake seams for the test's scope; their record of message boxes must stay empty after the FWD
    // data step.
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dir;
    acq::stand::ModelSettings settings = acq::stand::TypicalSettings(c.sensors, c.maker, c.english);
    // The shunt factor has to be in the settings before the rig is built from them.
    settings.shuntFactor = c.shuntFactor;
    ReferenceRig rig(settings, dir);
    calibdata::CalibState& s = rig.state();

    if (c.kind == TrialKind::LoadCell) {
        // The shunt check of the checklist: the multiplier every load cell drop uses.
        float plus = 0, minus = 0;
        // The multiplier is the ratio of today's +CAL to -CAL span to the stored span: readings of
        // 2.008 V and -2.008 V against stored 2.0 V and -2.0 V give 4.016 / 4.0 = 1.004.
        rig.fwd().setConditioner(Conditioner::PlusCal);
        rig.daq().OneConversion(s.AccelChannel, plus);
        rig.fwd().setConditioner(Conditioner::MinusCal);
        rig.daq().OneConversion(s.AccelChannel, minus);
        // Set before any capture, so that the load cell drops of the trial are analysed with it.
        s.ShuntCalibrationMultiplier =
            (plus - minus) / (s.ReferenceLoadCellPlusVoltage - s.ReferenceLoadCellMinusVoltage);
        EXPECT_NEAR(s.ShuntCalibrationMultiplier, c.shuntFactor, 1e-4);
    }

    // ASSERT inside the loop ends the test at the first drop that was not analysed, so the checks
    // below never run on a partial trial.
    for (drops::CaptureOutcome o : rig.captureTrial(c.kind)) ASSERT_EQ(o, drops::CaptureOutcome::Analysed);
    // Drop by drop the reference finds the planted truth.
    for (int i = 0; i < s.TotalDrops; ++i) {
        // DropId{kind, 1, i} is drop i of the first trial; the model gives the true peak in the
        // units the case chose, and the reference must match it to 0.1%.
        const double truth = rig.fwd().referencePeak(DropId{c.kind, 1, i}, c.english);
        EXPECT_NEAR(s.RefPeaks(i) / truth, 1.0, 0.001) << "drop " << i;
        EXPECT_FALSE(s.DropExcessNoise(i)) << "drop " << i;
    }

    fwddata::FWDReadResult read;
    // Runs the FWD data step for the trial's file; the read result must report every drop of the
    // trial.
    rig.fwdDataStep(c.kind, &read);
    ASSERT_EQ(read.status, fwddata::FWDReadStatus::Read);
    EXPECT_EQ(read.FWDDropCount, s.TotalDrops);
    // gtest evaluates the streamed message only when the check fails, so front() is called only
    // when the list is not empty.
    EXPECT_TRUE(fakes.box.asked.empty()) << fakes.box.asked.front().text;

    // The standard error the FWD's planted noise alone gives a slope, in the file's units:
    // the reported one may be somewhat larger (the reference has its own), never far off.
    auto expectedStdErr = [&](const calibdata::TrialRec& t, double noise) {
        // Standard error of a slope through the origin: noise / sqrt(sum of x squared), with the
        // drops' FWD readings as x, then scaled by AdjFactor into the file's units. For readings 3
        // and 4, sqrt(25) = 5, giving noise * AdjFactor / 5.
        double squares = 0;
        for (int i = 0; i < s.TotalDrops; ++i) squares += t.DropData(i) * t.DropData(i);
        return noise * t.AdjFactor / std::sqrt(squares);
    };
    // The model's planted truths: gain errors, initial gains and noise levels.
    const auto& planted = rig.fwd().settings();
    if (c.kind == TrialKind::LoadCell) {
        const calibdata::TrialRec& t = s.LoadCell.Trial(0);
        // The adjustment must undo the planted error: a gain error of 1.02 needs an AdjFactor near
        // 0.9804, since 0.9804 * 1.02 is about 1.0.
        EXPECT_NEAR(t.AdjFactor * planted.loadCell.gainError, 1.0, kGainTolerance);
        // The new gain is exactly the FWD's initial gain times the adjustment, to within gtest's
        // four-ULP double comparison.
        EXPECT_DOUBLE_EQ(t.Gain, t.AdjFactor * planted.loadCell.initialGain);
        // The planted noise is in kilonewtons; English files are in pounds, so it is divided by
        // kilonewtons per pound.
        const double noise = planted.loadCell.noiseKilonewtons / (c.english ? acq::stand::kKilonewtonsPerPound : 1.0);
        // A band from half to twice the FWD-only figure; the reference's own noise may push the
        // reported value up.
        EXPECT_GT(t.StdErr, 0.5 * expectedStdErr(t, noise));
        EXPECT_LT(t.StdErr, 2.0 * expectedStdErr(t, noise));
    } else {
        for (int k = 0; k < c.sensors; ++k) {
            // Each sensor's first reference trial, compared against that sensor's own planted
            // error and noise.
            const calibdata::TrialRec& t = s.SensorData(k).RefTrial(0);
            const acq::stand::PlantedSensor& p = planted.sensors[static_cast<std::size_t>(k)];
            EXPECT_NEAR(t.AdjFactor * p.gainError, 1.0, kGainTolerance) << "sensor " << k + 1;
            EXPECT_DOUBLE_EQ(t.Gain, t.AdjFactor * p.initialGain);
            // Microns to mils for English files, as the load cell's noise is converted above.
            const double noise = p.noiseMicrons / (c.english ? acq::stand::kMicronsPerMil : 1.0);
            EXPECT_GT(t.StdErr, 0.5 * expectedStdErr(t, noise)) << "sensor " << k + 1;
            EXPECT_LT(t.StdErr, 2.0 * expectedStdErr(t, noise)) << "sensor " << k + 1;
        }
    }
}

// Four cases: seven Dynatest and nine Kuab sensor trials, and two load cell trials, the last with
// the conditioner 0.4% off its stored shunt readings. The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    ModelFWD, TrialRecovery,
    ::testing::Values(TrialCase{"SevenSensorsDynatestEnglish", 7, Maker::Dynatest, true, TrialKind::Sensor, 1.0},
                      TrialCase{"NineSensorsKuabMetric", 9, Maker::Kuab, false, TrialKind::Sensor, 1.0},
                      TrialCase{"LoadCellDynatestMetric", 7, Maker::Dynatest, false, TrialKind::LoadCell, 1.0},
                      TrialCase{"LoadCellKuabEnglishShuntOff", 9, Maker::Kuab, true, TrialKind::LoadCell, 1.004}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelFWD, TheCenterRelativeAnalysisFindsThePlantedGainsRelativeToTheirMean) {
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dir;
    ReferenceRig rig(acq::stand::TypicalSettings(9, Maker::Dynatest, false), dir);
    calibdata::CalibState& s = rig.state();
    // Before any reference result the sensors keep the FWD's own gains.
    double meanError = 0;
    // Interim gains start at the initial ones, and meanError collects the average of the nine
    // planted gain errors.
    for (int k = 0; k < 9; ++k) {
        s.SensorData(k).InterimGain = s.SensorData(k).InitialGain;
        meanError += rig.fwd().settings().sensors[static_cast<std::size_t>(k)].gainError / 9;
    }
    // Runs the center-relative step on all nine sensors at once.
    rig.relativeStep();
    EXPECT_TRUE(fakes.box.asked.empty()) << fakes.box.asked.front().text;
    for (int k = 0; k < 9; ++k) {
        const calibdata::RelTrialRec& t = s.SensorData(k).RelTrial(0);
        const double planted = rig.fwd().settings().sensors[static_cast<std::size_t>(k)].gainError;
        // A relative trial can only find each gain against the sensors' common mean: planted
        // errors of 1.01 and 0.99 average to 1.0, and need AdjFactors near 0.990 and 1.010.
        EXPECT_NEAR(t.AdjFactor * planted / meanError, 1.0, kGainTolerance) << "sensor " << k + 1;
        // Index 39 is the fortieth drop, so a nonzero value shows that the read reached the end of
        // the trial.
        EXPECT_NE(t.DropData(39), 0.0) << "all 40 drops were read";
    }
}

TEST(ModelFWD, TheDropsOfATrialScatterAsItsKindSays) {
    acq::stand::ModelSettings settings = acq::stand::TypicalSettings(7);
    // Separate scatters for the relative trial and the other kinds, so that the kind of trial
    // decides which one applies.
    settings.dropScatter = 0.01;
    settings.relativeDropScatter = 0.003;
    // A bare model without a rig: only its planted drop truths are read.
    const acq::stand::ModelFWD fwd(settings, acq::stand::TypicalReferenceInstruments());
    const struct {
        TrialKind kind;
        double scatter;
    } cases[] = {{TrialKind::Relative, 0.003}, {TrialKind::Sensor, 0.01}, {TrialKind::LoadCell, 0.01}};
    for (const auto& c : cases) {
        // Against each drop's own load level; 24 to 40 drops estimate the scatter to a fifth.
        double sum = 0, sumSq = 0;
        const int drops = fwd.dropsOf(c.kind);
        for (int i = 0; i < drops; ++i) {
            // Relative drops all fall at the top load level; the others step up a level every
            // dropsPerLevel drops, so with 4 drops a level, drops 0 to 3 are level 0 and 4 to 7
            // are level 1.
            const int level = c.kind == TrialKind::Relative ? fwd.levels() - 1 : i / settings.dropsPerLevel;
            const double nominal = settings.levelLoadsKilonewtons[static_cast<std::size_t>(level)];
            // r is the drop's relative deviation from its level's nominal load.
            const double r = fwd.truth(DropId{c.kind, 1, i}).loadKilonewtons / nominal - 1;
            sum += r;
            sumSq += r * r;
        }
        // Sample standard deviation from running sums: (sum of r squared - (sum of r) squared / n)
        // / (n - 1). For r = 0.01 and -0.01 this is 0.0002 / 1, an sd of about 0.0141.
        const double sd = std::sqrt((sumSq - sum * sum / drops) / (drops - 1));
        // The 35% tolerance allows for estimating a spread from only a few dozen drops.
        EXPECT_NEAR(sd / c.scatter, 1.0, 0.35) << static_cast<int>(c.kind);
    }
}

// A short trial, so that several runs stay quick.
acq::stand::ModelSettings shortTrial() {
    // Two load levels, 40 and 71 kN, with two drops at each.
    acq::stand::ModelSettings m = acq::stand::TypicalSettings(7);
    m.levelLoadsKilonewtons = {40, 71};
    m.dropsPerLevel = 2;
    return m;
}

TEST(ModelFWD, ARepeatedOrResumedRunGivesTheSameNumbers) {
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dirA, dirB;
    // A runs trials 1 and 2; B resumes after trial 1 and runs trial 2 only.
    ReferenceRig a(shortTrial(), dirA), b(shortTrial(), dirB);
    // Rig A captures and converts trial 1 in full.
    a.captureTrial(TrialKind::Sensor);
    a.fwdDataStep(TrialKind::Sensor);
    // Rig B starts as if trial 1 were already done and goes straight to trial 2.
    b.state().RefTrials = 1;

    std::vector<float> lastA, lastB;
    // The same trial-2 steps run on both rigs, keeping each one's last capture before its FWD data
    // step.
    for (ReferenceRig* rig : {&a, &b}) {
        rig->captureTrial(TrialKind::Sensor);
        auto& last = rig == &a ? lastA : lastB;
        // SampleCount is the last sample's index, so SampleCount + 1 values are copied, starting
        // at sample 0.
        last.assign(&rig->state().CapturedVolts(0), &rig->state().CapturedVolts(0) + rig->state().SampleCount + 1);
        rig->fwdDataStep(TrialKind::Sensor);
    }
    EXPECT_EQ(lastA, lastB) << "the last drop's capture, sample for sample";
    EXPECT_EQ(a.state().InitialBurst(0), b.state().InitialBurst(0));
    for (int i = 0; i < a.state().TotalDrops; ++i) EXPECT_EQ(a.state().RefPeaks(i), b.state().RefPeaks(i));
    for (int k = 0; k < 7; ++k) {
        // The second reference trial must match field for field on both rigs.
        EXPECT_EQ(a.state().SensorData(k).RefTrial(1), b.state().SensorData(k).RefTrial(1)) << "sensor " << k + 1;
        // Trial 1 of A is a trial of its own, not a copy of trial 2.
        EXPECT_NE(a.state().SensorData(k).RefTrial(0).DropData(0), a.state().SensorData(k).RefTrial(1).DropData(0));
    }
    // The converted data files of trial 2 must be byte for byte the same.
    EXPECT_EQ(plat::readFileBytes(dirA.path() / "Sensors2.F25"), plat::readFileBytes(dirB.path() / "Sensors2.F25"));
}

TEST(ModelFWD, SimulatedTimeRunsTheCapturesAndThePagesTimersTogether) {
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dir;
    ReferenceRig rig(shortTrial(), dir);
    // A page's remote-button poll, as the trial driver's: a release after a press acts.
    int ticks = 0, actions = 0;
    bool last = false;
    auto timer = plat::CreateTimer("TimerAccel");
    // An interval of 10 gives 100 ticks in one simulated second, as checked below.
    timer->setInterval(10);
    timer->setHandler([&] {
        ++ticks;
        float v = 0;
        rig.daq().OneConversion(rig.state().RemoteButtonChannel, v);
        // The button counts as pressed from 1 V upward.
        const bool pressed = v >= 1.0f;
        // Only a release that follows a press acts, so holding the button down does nothing.
        if (!pressed && last) ++actions;
        last = pressed;
    });
    timer->setEnabled(true);
    // Ties this timer to the rig's simulated clock, so that advance() fires it.
    rig.time().driveTimer("TimerAccel");

    rig.time().advance(1.0);
    // 1.0 s / 10 ms = 100 ticks.
    EXPECT_EQ(ticks, 100);
    rig.fwd().setButton(true);
    rig.time().advance(0.05);
    // A press without a release has not acted yet.
    EXPECT_EQ(actions, 0);
    rig.fwd().setButton(false);
    rig.time().advance(0.05);
    EXPECT_EQ(actions, 1);

    // A drop waits in the pages' own wait while the board takes the samples of each turn
    // and the timer goes on ticking in the same simulated time.
    const double before = rig.clock().elapsed();
    const int ticksBefore = ticks;
    ASSERT_EQ(rig.captureDrop(TrialKind::Sensor, 0), drops::CaptureOutcome::Analysed);
    const double took = rig.clock().elapsed() - before;
    EXPECT_GT(took, 1.5) << "an initial burst and an armed capture of 1 s and more";
    // The timer keeps ticking during the capture: a capture taking 1.8 s should see about 180
    // ticks, give or take 2.
    EXPECT_NEAR(ticks - ticksBefore, took / 0.010, 2);
    // The button stayed released throughout the capture, so no new action was counted.
    EXPECT_EQ(actions, 1);
}

struct ReadingCase {
    const char* what;
    Conditioner conditioner;
    bool temperature;  // read the temperature channel rather than the accelerometer's
    double expected;   // volts
};

TEST(ModelFWD, StaticReadingsAreWhatTheStandShows) {
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dir;
    acq::stand::ModelSettings settings = acq::stand::TypicalSettings(7);
    // Scales the +CAL and -CAL readings by 1.002 against the reference instruments' values.
    settings.shuntFactor = 1.002;
    ReferenceRig rig(settings, dir);
    calibdata::CalibState& s = rig.state();
    // Stored reference values that each reading below must reproduce.
    const acq::stand::ReferenceInstruments r = rig.fwd().reference();
    const ReadingCase cases[] = {
        {"accelerometer upright", Conditioner::AccelUpright, false, r.accelPlus1GVolts},
        {"accelerometer upside down", Conditioner::AccelUpsideDown, false, r.accelMinus1GVolts},
        {"unbalanced zero", Conditioner::LoadCellPlateRaised, false, r.unbalancedZeroVolts},
        {"balanced zero", Conditioner::LoadCellBalanced, false, settings.balancedZeroVolts},
        {"+CAL", Conditioner::PlusCal, false, r.plusCalVolts * 1.002},
        {"-CAL", Conditioner::MinusCal, false, r.minusCalVolts * 1.002},
        {"temperature, 10 mV a degree", Conditioner::PlusCal, true, 0.22},
    };
    for (const ReadingCase& c : cases) {
        rig.fwd().setConditioner(c.conditioner);
        // Three repeats show that a reading does not drift from one conversion to the next.
        for (int repeat = 0; repeat < 3; ++repeat) {
            // Starts far from every expected value, so a conversion that writes nothing fails the
            // check.
            float v = -100;
            rig.daq().OneConversion(c.temperature ? s.TempChannel : s.AccelChannel, v);
            // The mean of ten readings is exact up to the board's 16-bit step (0.3 mV).
            EXPECT_NEAR(v, c.expected, 0.0002) << c.what;
        }
    }

    // The remote button: 1 V or more is a press.
    float button = -1;
    rig.fwd().setButton(true);
    rig.daq().OneConversion(s.RemoteButtonChannel, button);
    EXPECT_GE(button, 1.0f);
    rig.fwd().setButton(false);
    rig.daq().OneConversion(s.RemoteButtonChannel, button);
    EXPECT_LT(button, 1.0f);

    // The daily validity reads the temperature channel: a change of more than 5 degrees
    // makes the daily calibration invalid.
    setup::AccelCalibration accel(s, rig.daq());
    // Stored as done now at 22 degrees; the model's 0.22 V at 10 mV a degree is also 22 degrees,
    // so the calibration is valid at first.
    s.AccelDailyCalibrationDate = s.AccelDailyCalibrationTime = rig.clock().now();
    s.AccelDailyCalibrationTemp = 22.0;
    s.AccelDailyCalibrationTemperatureUnit = "Celsius";
    EXPECT_TRUE(accel.IsAccelDailyCalValid());
    // 27.5 degrees is 5.5 degrees away from the stored 22, beyond the 5-degree limit.
    rig.fwd().setTemperature(27.5);
    EXPECT_FALSE(accel.IsAccelDailyCalValid());
}

TEST(ModelFWD, FlipBlocksGiveTheCertificateOutputsAndAnIdentityCorrection) {
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dir;
    ReferenceRig rig(acq::stand::TypicalSettings(7), dir);
    calibdata::CalibState& s = rig.state();
    // The procedure and the capture flag a flip calibration runs under, set before any block is
    // taken.
    s.CurrentProcedure = calibdata::ProcedureCode::FlipCalibration;
    s.FlipCaptureRunning = true;
    // One flip block: sets the conditioner, captures, waits in simulated time, then takes the mean
    // and sample sd of samples 0 through SampleCount.
    auto block = [&](Conditioner c, double& mean, double& sd) {
        rig.fwd().setConditioner(c);
        rig.daq().CaptureBlock(s.AccelChannel);
        ASSERT_EQ(rig.waitForBlock(), drops::WaitResult::Captured);
        rig.daq().GetResultsVolts(s);
        double sum = 0, squares = 0;
        const int n = s.SampleCount + 1;
        for (int i = 0; i < n; ++i) {
            sum += s.CapturedVolts(i);
            // The square is taken in double, so float products do not lose precision in the sum.
            squares += static_cast<double>(s.CapturedVolts(i)) * s.CapturedVolts(i);
        }
        mean = sum / n;
        // max with 0 keeps rounding from giving a tiny negative variance before the square root.
        sd = std::sqrt(std::max(0.0, (squares - sum * sum / n) / (n - 1)));
    };
    double up = 0, upSd = 0, down = 0, downSd = 0;
    block(Conditioner::AccelUpright, up, upSd);
    block(Conditioner::AccelUpsideDown, down, downSd);
    const acq::stand::ReferenceInstruments& r = rig.fwd().reference();
    EXPECT_NEAR(up, r.accelPlus1GVolts, 0.0002);
    EXPECT_NEAR(down, r.accelMinus1GVolts, 0.0002);
    EXPECT_LT(upSd, 0.02);  // quiet blocks, as the flip calibration accepts them
    EXPECT_LT(downSd, 0.02);
    EXPECT_GT(rig.clock().elapsed(), 1.0) << "the simulated clock moved on with the samples";

    // With readings that match the certificate, the flip correction has to come out as the
    // identity: slope 1 and offset 0.
    s.AccelDailyCalibrationPlus1GVoltage = up;
    s.AccelDailyCalibrationMinus1GVoltage = down;
    ASSERT_TRUE(setup::AccelCalibration(s, rig.daq()).ComputeAccelFlipCalibration());
    EXPECT_NEAR(s.InputSlopeAdj, 1.0, 1e-4);
    EXPECT_NEAR(s.InputOffsetAdj, 0.0, 1e-3);
    EXPECT_NEAR(s.AdjCoefficientC1, r.accelCubic[1], 1e-9) << "the certificate solves its own DC outputs";
}

struct ConfigCase {
    const char* name;
    Maker maker;
    int sensors;
    friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigFile : public ::testing::TestWithParam<ConfigCase> {};

// The model writes its configuration file, the converter turns it into a PDDX file, and the reader
// must then find the planted serials and gains.
TEST_P(ConfigFile, TheConverterReadsTheSerialsAndInitialGains) {
    const ConfigCase& c = GetParam();
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dir;
    acq::stand::ModelFWD fwd(acq::stand::TypicalSettings(c.sensors, c.maker),
                             acq::stand::TypicalReferenceInstruments());
    const std::filesystem::path file = fwd.writeConfigFile(dir);
    velkorn::ConverterRunState converter;
    // Direct, command-line conversion with the output name taken from the input file.
    converter.DirectOutput = true;
    converter.CommandLineMode = true;
    converter.CurrentFileType = fwd.configFileType();
    converter.OutputFileName = calibdata::OutputFileNameFor(file.string());
    ASSERT_EQ(velkorn::GetDataNow(converter, file.string()), velkorn::GetDataResult::Written);

    auto state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile pddx;
    calibdata::ReadPDDXFile(converter.OutputFileName, pddx, false, *state);
    // Gives "<missing>" when the section or key is absent, so a failed comparison shows that value
    // instead of dereferencing a null.
    auto value = [&](const char* section, const char* key) {
        const calibdata::PDDXSection* sec = pddx.Sections().Find(section);
        const calibdata::PDDXElement* e = sec ? sec->Elements().Find(key) : nullptr;
        return e ? e->Value() : std::string("<missing>");
    };
    EXPECT_EQ(value("Device Configuration", "NumberOfDeflectionSensors"), std::to_string(c.sensors));
    EXPECT_EQ(state->NumberOfDeflectionSensors, c.sensors);
    std::string serials = value("Device Information", "SensorSerialNumbers");
    std::string gains = value("Device Calibration", "SensorCalibrationCenterGain");
    for (int k = 0; k < c.sensors; ++k) {
        const acq::stand::PlantedSensor& p = fwd.settings().sensors[static_cast<std::size_t>(k)];
        // List items are numbered from 1, hence k + 1.
        std::string serial = calibdata::GetListItem(static_cast<std::int16_t>(k + 1), serials);
        // Leading spaces in the list item are dropped before it is compared with the planted
        // serial.
        EXPECT_EQ(serial.substr(serial.find_first_not_of(' ')), p.serial);
        EXPECT_DOUBLE_EQ(
            plat::CDbl(calibdata::ZeroIfEmpty(calibdata::GetListItem(static_cast<std::int16_t>(k + 1), gains))),
            p.initialGain);
    }
    // The load cell's initial gain must come through the conversion as well.
    EXPECT_DOUBLE_EQ(plat::CDbl(value("Device Calibration", "LoadCellCalibrationCenterGain")),
                     fwd.settings().loadCell.initialGain);
}

// One Dynatest case with seven sensors and one Kuab case with nine, each named after its case.
INSTANTIATE_TEST_SUITE_P(ModelFWD, ConfigFile,
                         ::testing::Values(ConfigCase{"DynatestWarmUpF25", Maker::Dynatest, 7},
                                           ConfigCase{"KuabFvoIni", Maker::Kuab, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
