/*
 * Runs the daily flip calibration as a state machine over `step`. Start resets everything and
 * lands at step 2, the Start button or Enter moves to step 3, and each one-second Tick counts
 * `countdown` down and advances the step at zero. Blocks from the front arrive through
 * BlockComplete, which judges each one by the current step and countdown and keeps the +1 g, -1 g
 * and flipped +1 g readings. Step 6 evaluates these into slope, offset and lamps. `linked_`
 * mirrors the front's link and state_.FlipCaptureRunning, and StopTest ends a run by unlinking and
 * stopping the timer.
 */
#include "setup/FlipSequence.h"

#include "calibdata/SharedRoutines.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <cmath>

namespace setup {

namespace {
using plat::kCrLf;
// Column heading that logHeader writes under each phase's title, above the lines BlockComplete
// appends for each block.
const std::string kHeader = "  Time      Avg.   Std.Dev.";
const std::string kRecording = "Recording data." + kCrLf + kCrLf + "Hold accelerometer steady.";

// Limits are compared on the value as it would be shown, not on the last bits of a
// difference of two nearly equal numbers.
double Settled(double v) { return plat::Round(v, 10); }

// The limit in the message is kFlipStdDevLimit as formatted, so the message follows any change to
// the constant.
std::string TooNoisy(const char* which) {
    return std::string("Standard Deviation of ") + which + " is too large." + kCrLf + "(Should be less than " +
           plat::Format(kFlipStdDevLimit, "0.00") + ")" + kCrLf + "Repeat Calibration.";
}

// Keeps only the clock time by fixing the date, so evaluate's difference of two block times is
// their gap within the day.
plat::DateTime TimeOfDay(plat::DateTime t) {
    t.year = 1899;
    t.month = 12;
    t.day = 30;
    return t;
}

// The escape and the unit letter are split into two literals because F and C are hex digits and
// would otherwise extend the escape.
const char* DegreesText(bool fahrenheit) { return fahrenheit ? " \xB0" "F" : " \xB0" "C"; }
}  // namespace

// Sums and sums of squares are accumulated in double from the float samples. With {1.0, 1.2}, the
// sum is 2.2 and the mean is 1.1, and StdDevFromSums gets the same three values.
std::optional<FlipBlock> BlockStatistics(std::span<const float> volts, const plat::DateTime& time) {
    if (volts.size() < 2) return std::nullopt;
    double sum = 0, sumSq = 0;
    for (float v : volts) {
        sum += v;
        sumSq += static_cast<double>(v) * v;
    }
    const auto n = static_cast<std::int32_t>(volts.size());
    FlipBlock b;
    b.time = time;
    b.mean = sum / n;
    b.std = calibdata::StdDevFromSums(sum, sumSq, n);
    return b;
}

// Calls come from feedCounter, which step 3 resets and every Tick increments, so there is one call
// per second. Call 11 falls on the tick that ends step 3, and call 21 on the tick that ends step
// 4. Any call past 30 falls back to the quiet +1 g entry.
SimulatorFeed FlipSimulatorFeed(int call, double p, double m, double f) {
    if (call == 1) return {p, 0.002};
    if (call >= 2 && call <= 9) return {p, 0.0014};
    if (call == 10) return {p / 2, 0.35};
    if (call == 11) return {0, 0.5};
    if (call == 12) return {m / 2, 0.35};
    if (call >= 13 && call <= 19) return {m, 0.0014};
    if (call == 20) return {m / 2, 0.35};
    if (call == 21) return {0, 0.5};
    if (call == 22) return {m / 2, 0.35};
    if (call >= 23 && call <= 30) return {f, 0.0014};
    return {p, 0.0014};
}

namespace {
// The three bands of a result lamp, on the settled magnitude of its value: within `good`
// light cyan, within `fair` light yellow, beyond light orange.
calibdata::pages::Colour BandColour(double value, double good, double fair) {
    // With the <= comparisons, a magnitude equal to a bound stays in the better band: with good
    // 0.01, a value of -0.01 is light cyan.
    const double a = Settled(std::fabs(value));
    return a <= good ? calibdata::pages::ColourLightCyan
           : a <= fair ? calibdata::pages::ColourLightYellow
                       : calibdata::pages::ColourLightOrange;
}
}  // namespace

Lamp SlopeLamp(double newSlope, double previousSlope) {
    // Without a previous slope there is nothing to compare with (and nothing to divide by).
    if (previousSlope == 0) return {"No previous slope", calibdata::pages::ColourLightYellow};
    // New 1.002 against previous 1.0 gives r = 0.002, which is within 0.0025 and light cyan; 0.005
    // is light yellow and 0.02 light orange.
    const double r = (newSlope - previousSlope) / previousSlope;
    return {plat::FormatDifference(r, "0.00%"), BandColour(r, 0.0025, 0.01)};
}

// The offset change in volts is banded at 0.01 and 0.02 on its magnitude, so a drop counts the
// same as a rise.
Lamp OffsetLamp(double d) { return {plat::FormatDifference(d, "0.0000"), BandColour(d, 0.01, 0.02)}; }

Lamp TemperatureLamp(double celsius) {
    // The bounds are checked in order, so exactly -15 degrees Celsius is OK.
    if (celsius < -15) return {"Too cold (less than -15\xB0" "C)", calibdata::pages::ColourLightOrange};
    if (celsius < 55) return {"OK", calibdata::pages::ColourLightCyan};
    return {"Too hot (more than 55\xB0" "C)", calibdata::pages::ColourLightOrange};
}

Lamp TimeLamp(double seconds) {
    // Rounding first means a gap of 8.9999999 seconds counts as 9.0, which is too long.
    if (plat::Round(seconds, 6) < 9.0) return {"OK", calibdata::pages::ColourLightCyan};
    return {"Too long", calibdata::pages::ColourLightOrange};
}

// temperature is in the unit chosen at step 3, so it is converted only when that unit was
// Fahrenheit.
double FlipSequence::temperatureCelsius() const { return temperatureInF ? calibdata::FtoC(temperature) : temperature; }

void FlipSequence::beep(int f, int ms) {
    if (soundOn) devices_.beep(f, ms);
}

void FlipSequence::Start() {
    const calibdata::CalibState& s = state_;
    // A sequence still running ends here: its blocks are not wanted any more.
    if (linked_) devices_.unlinkFront();
    linked_ = false;
    state_.FlipCaptureRunning = false;
    timerOn = false;
    step = 0;
    // The existing offset is the midpoint of the stored -1 g and +1 g voltages; evaluate parses it
    // back from this text.
    const bool f = s.AccelDailyCalibrationTemperatureUnit == "Fahrenheit";
    existing = {plat::FormatDifference(s.AccelNewSlopeFactor, "#0.0000"),
                plat::FormatDifference((s.AccelDailyCalibrationMinus1GVoltage + s.AccelDailyCalibrationPlus1GVoltage) / 2, "0.0000"),
                plat::FormatDifference(s.AccelDailyCalibrationTemp, "#0.0") + DegreesText(f)};
    log.clear();
    for (auto& row : boxes)
        for (auto& b : row) b.clear();
    txtSlope.clear();
    txtOffset.clear();
    txtTimeDelta.clear();
    txtTemperature.clear();
    repeatVisible = acceptVisible = rejectVisible = abortVisible = false;
    startVisible = true;
    focus = Button::Start;
    startColour = calibdata::pages::ColourLightCyan;
    lampsVisible = false;
    // A standard deviation of 100 is far above kFlipStdDevLimit, so if step 3 accepts no quiet
    // block, the +1 g check at step 4 fails.
    for (calibdata::FlipReadingRec& r : readings) r = calibdata::FlipReadingRec{plat::DateTime{}, 0, 100};
    promptRed = false;
    NextStep();
}

void FlipSequence::logHeader(const char* title) { log += kCrLf + title + kCrLf + kHeader; }

void FlipSequence::NextStep() {
    ++step;
    switch (step) {
    // Step 1 has no work of its own; it forwards so that Start always ends at step 2 with its
    // prompt.
    case 1: NextStep(); break;
    case 2:
        pageColour = kFlipYellow;
        prompt = "Hold accelerometer upright and still." + kCrLf + kCrLf +
                 "Hit ENTER key or Start button to begin calibration.";
        devices_.askOperator(acq::BenchSetup::AccelUpright);
        startVisible = true;
        focus = Button::Start;
        break;
    case 3: {
        // The reading is in Celsius; it is shown and kept in the unit of the daily values, and
        // evaluate measures drift against it.
        const float t = devices_.readTemperature();
        temperatureInF = state_.AccelDailyCalibrationTemperatureUnit == "Fahrenheit";
        temperature = temperatureInF ? calibdata::CtoF(t) : t;
        txtTemperature = plat::FormatDifference(temperature, "#0.00") + DegreesText(temperatureInF);
        pageColour = calibdata::pages::ColourGreen;
        blockAccepted = 0;
        startVisible = false;
        abortVisible = true;
        prompt = kRecording;
        feedCounter = 0;
        chooseSimulatorBlock();
        logHeader("+1g");
        countdown = 10;
        // linked_ must be true before the first capture, or BlockComplete would drop its block.
        linked_ = true;
        state_.FlipCaptureRunning = true;  // every capture of the sequence triggers at once
        devices_.linkFront();
        timerOn = true;
        devices_.captureBlock();
        break;
    }
    case 4: {
        const calibdata::FlipReadingRec& p = readings[0];
        // This is the last quiet block of step 3, or the reset entry with deviation 100 when none
        // was quiet.
        if (p.StdDev > kFlipStdDevLimit) {
            fail(TooNoisy("+1g"));
            break;
        }
        // A negative +1 g mean means the accelerometer started upside down.
        if (p.Avg < 0) {
            fail("Recording of +1g voltage shows the accelerometer was upside down." + kCrLf + "Repeat Calibration.");
            break;
        }
        // Clearing blockAccepted lets step 4 take exactly one -1 g block.
        blockAccepted = 0;
        pageColour = kFlipRed;
        beep(330, 300);
        prompt = "Flip Accelerometer Upside Down";
        devices_.askOperator(acq::BenchSetup::AccelUpsideDown);
        countdown = 10;
        logHeader("-1g");
        break;
    }
    case 5:
        pageColour = kFlipRed;
        blockAccepted = 0;
        beep(330, 300);
        prompt = "Flip Accelerometer Right Side Up";
        devices_.askOperator(acq::BenchSetup::AccelUpright);
        countdown = 10;
        logHeader("Flip +1g");
        break;
    // Reached from BlockComplete when the step-5 block passes, or from Tick when step 5's
    // countdown reaches 0.
    case 6: evaluate(); break;
    default: break;
    }
}

void FlipSequence::chooseSimulatorBlock() {
    ++feedCounter;
    const SimulatorFeed f = FlipSimulatorFeed(feedCounter, state_.AccelDailyCalibrationPlus1GVoltage,
                                              state_.AccelDailyCalibrationMinus1GVoltage,
                                              state_.AccelDailyCalibrationPlus1GFlipVoltage);
    devices_.setRandom(f.mean, f.amplitude);
}

void FlipSequence::Tick() {
    if (!timerOn) return;
    // The feed is chosen before the capture at the end, so the block requested on this tick uses
    // this call's schedule entry.
    chooseSimulatorBlock();
    --countdown;
    txtCount = std::to_string(countdown);
    // Steps 3 and 4 warn from countdown 2 and advance at 0; step 5 skips the warning and advances
    // with a beep at 0.
    if (countdown < 3 && step != 5) {
        pageColour = kFlipYellow;
        beep(880, 200);
        prompt = "Get ready to flip accelerometer.";
        if (countdown == 0) NextStep();
    } else if (countdown != 0) {
        pageColour = calibdata::pages::ColourGreen;
        prompt = kRecording;
    } else {
        beep(330, 300);
        NextStep();
    }
    // No capture is started once the sequence has ended: nothing would take its block.
    if (linked_) devices_.captureBlock();
}

void FlipSequence::showReading(int which, bool signedAvg) {
    const calibdata::FlipReadingRec& r = readings[which];
    boxes[which][0] = plat::Format(r.Time, "hh:nn:ss");
    // A positive signed average gets an explicit plus, and a zero or negative one gets a leading
    // space in its format, so the column lines up.
    boxes[which][1] = signedAvg ? (r.Avg <= 0 ? plat::FormatDifference(r.Avg, " #0.0000") : plat::FormatDifference(r.Avg, "+#0.0000"))
                                : plat::FormatDifference(r.Avg, "#0.0000");
    boxes[which][2] = plat::Format(r.StdDev, "#0.0000");
    log += " *";
}

void FlipSequence::BlockComplete(std::span<const float> volts, const plat::DateTime& now) {
    if (!linked_) return;  // the sequence has ended: the block is not taken
    const plat::DateTime time = TimeOfDay(now);
    const auto block = BlockStatistics(volts, time);
    if (!block) {
        // A block without samples can be neither judged nor accepted.
        log += kCrLf + plat::Format(time, "hh:nn:ss") + ",  block without samples, not used";
        return;
    }
    log += kCrLf + plat::Format(time, "hh:nn:ss") + ",  " + plat::Format(block->mean, "#0.0000") + ",  " +
           plat::Format(block->std, "#0.0000");
    const calibdata::FlipReadingRec reading{block->time, block->mean, block->std};
    switch (step) {
    case 3:
        // Each quiet block overwrites the +1 g reading, so step 4 checks the last quiet one.
        if (block->std < kFlipStdDevLimit) {
            readings[0] = reading;
            showReading(0, true);
        }
        break;
    case 4:
        // Blocks at countdown 10 to 8 are skipped while the operator turns the accelerometer, and
        // only one -1 g block is ever taken.
        if (countdown >= 8 || blockAccepted != 0) break;
        if (block->std < kFlipStdDevLimit) {
            readings[1] = reading;
            showReading(1, false);
            blockAccepted = 1;
        } else if (countdown < 4) {
            fail(TooNoisy("-1g"));
            break;
        }
        // A noisy block before countdown 4 also reaches this, while readings[1] still holds the
        // reset average of 0, which passes.
        if (readings[1].Avg > 0)
            fail("Recording of -1g voltage shows the accelerometer was not flipped." + kCrLf + "Repeat Calibration.");
        break;
    case 5:
        // Only a block arriving while countdown is 5 becomes the flipped reading; blocks at other
        // counts are logged only.
        if (countdown != 5) break;
        readings[2] = reading;
        showReading(2, true);
        if (reading.StdDev > kFlipStdDevLimit)
            fail(TooNoisy("Flip +1g"));
        else if (reading.Avg < 0)
            fail("Recording of Flip +1g voltage shows the accelerometer was not flipped." + kCrLf +
                 "Repeat Calibration.");
        else
            NextStep();
        break;
    default: break;
    }
}

void FlipSequence::fail(const std::string& message) {
    // fail adds to StopTest the red prompt and the Repeat button in place of Abort.
    StopTest(message);
    promptRed = true;
    timerOn = false;
    repeatVisible = true;
    abortVisible = false;
}

void FlipSequence::StopTest(const std::string& message) {
    // The front is unlinked as well, so later blocks are dropped by BlockComplete's linked_ check.
    state_.StopRequested = true;
    timerOn = false;
    txtCount.clear();
    repeatEnabled = true;
    prompt = message;
    if (linked_) devices_.unlinkFront();
    linked_ = false;
    state_.FlipCaptureRunning = false;
}

void FlipSequence::evaluate() {
    devices_.abortAcquisition();
    const calibdata::FlipReadingRec &p = readings[0], &m = readings[1];
    // With +1 g at 1.0 V and -1 g at -0.98 V, the slope is 0.99 and the offset is 0.01.
    newSlope = (p.Avg - m.Avg) / 2;
    newOffset = (p.Avg + m.Avg) / 2;
    // Serial days are converted to seconds; the block times share one fixed date, so this is the
    // gap between the +1 g and -1 g readings.
    timeDifferential = (plat::ToSerial(m.Time) - plat::ToSerial(p.Time)) * 3600 * 24;
    lamps[0] = SlopeLamp(newSlope, state_.AccelNewSlopeFactor);
    // The new offset is compared with the existing offset as shown, parsed back from its
    // four-decimal text.
    lamps[1] = OffsetLamp(newOffset - plat::Val(existing[1]));
    const double celsius = temperatureCelsius();
    lamps[2] = TemperatureLamp(celsius);
    lamps[3] = TimeLamp(timeDifferential);
    lampsVisible = true;
    calibrationTime = plat::Now();
    txtSlope = plat::FormatDifference(newSlope, "0.0000");
    txtOffset = plat::FormatDifference(newOffset, "0.0000");
    txtTimeDelta = plat::Format(timeDifferential, "#0.0");
    // A second reading in Celsius is taken against the step-3 temperature; a drift above 0.5
    // degrees hides Accept and leaves Reject and Repeat.
    const double drift = std::fabs(static_cast<double>(devices_.readTemperature()) - celsius);
    if (Settled(drift) <= 0.5) {
        acceptVisible = true;
        rejectVisible = true;
    } else {
        devices_.message("Temperature change during calibration was " + plat::FormatDifference(drift, "#0.0") + "\xB0" "C" +
                         kCrLf + "Calibration should be repeated.");
        acceptVisible = false;
        rejectVisible = true;
    }
    repeatVisible = true;
    abortVisible = false;
    std::string result = "All Data Checks Passed";
    focus = acceptVisible ? Button::Accept : Button::None;
    pageColour = calibdata::pages::ColourWindowBackground;
    acceptColour = calibdata::pages::ColourLightCyan;
    repeatColour = calibdata::pages::ColourButtonFace;
    bool allPassed = true;
    // All four lamps must be light cyan; any other colour turns the page orange and moves focus to
    // Repeat.
    for (const Lamp& l : lamps) allPassed = allPassed && l.colour == calibdata::pages::ColourLightCyan;
    if (!allPassed) {
        result = "Check Results! One or more acceptance criteria needs to be reviewed.";
        pageColour = calibdata::pages::ColourLightOrange;
        repeatColour = calibdata::pages::ColourLightCyan;
        focus = Button::Repeat;
        acceptColour = calibdata::pages::ColourLightOrange;
    }
    StopTest(result);
    state_.CurrentProcStep = calibdata::StepCode::FlipSequenceRun;
}

void FlipSequence::cmdStart_Click() {
    startVisible = false;
    defaultButton = Button::Abort;
    NextStep();
    state_.CurrentProcStep = calibdata::StepCode::FlipPrerequisitesMet;
}

bool FlipSequence::EnterKey() {
    // Enter acts only at step 2, and not while CurrentProcStep is FlipPrerequisitesMet, the value
    // cmdStart_Click sets.
    if (step != 2 || state_.CurrentProcStep == calibdata::StepCode::FlipPrerequisitesMet) return false;
    NextStep();
    return true;
}

void FlipSequence::cmdAbort_Click() {
    devices_.abortAcquisition();
    StopTest("Flip calibration canceled by operator.");
    timerOn = false;
    pageColour = calibdata::pages::ColourLightOrange;
    repeatVisible = true;
    repeatColour = calibdata::pages::ColourLightCyan;
    abortVisible = false;
    state_.CurrentProcStep = calibdata::StepCode::FlipAsked;
}

void FlipSequence::SaveFlipData() {
    calibdata::CalibState& s = state_;
    s.AccelDailyPlus1G = readings[0];
    s.AccelDailyMinus1G = readings[1];
    s.AccelDailyFlipPlus1G = readings[2];
    // Date and time both take the moment evaluate ran.
    s.AccelDailyCalibrationDate = calibrationTime;
    s.AccelDailyCalibrationTime = calibrationTime;
    s.AccelDailyCalibrationPlus1GVoltage = readings[0].Avg;
    s.AccelDailyCalibrationMinus1GVoltage = readings[1].Avg;
    s.AccelDailyCalibrationPlus1GFlipVoltage = readings[2].Avg;
    double t = 0;
    // The temperature is converted into the unit EnglishUnits asks for, and that unit's name is
    // saved with it.
    if (!s.EnglishUnits) {
        t = temperatureInF ? calibdata::FtoC(temperature) : temperature;
        s.AccelDailyCalibrationTemperatureUnit = "Celsius";
    } else {
        t = temperatureInF ? temperature : calibdata::CtoF(temperature);
        s.AccelDailyCalibrationTemperatureUnit = "Fahrenheit";
    }
    // Formatting and parsing back rounds to one decimal, for example 21.46 to 21.5.
    s.AccelDailyCalibrationTemp = plat::Val(plat::Format(t, "#0.0"));
    s.AccelNewSlopeFactor = newSlope;
}

}  // namespace setup
