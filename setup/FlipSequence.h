#pragma once
// The daily flip calibration of the reference accelerometer without widgets: the sequence
// (hold upright, flip upside down, flip back) driven by the one-second ticks of its timer
// and by the blocks the acquisition front completes, the judgement of each block, the final
// evaluation with its four lamps, and the saving of an accepted result into the shared daily
// values. The page draws what the sequence holds after every operation and lends it the
// devices (the front, the simulator's feed, the temperature, the beep).
#include "acquisition/Bench.h"
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace setup {

inline constexpr double kFlipStdDevLimit = 0.02;  // volts: a quiet block
inline constexpr calibdata::pages::Colour kFlipYellow = calibdata::pages::ColourYellow;
inline constexpr calibdata::pages::Colour kFlipRed = calibdata::pages::ColourRed;

// The mean and standard deviation of a captured block, taken at `time`; nothing for a block
// of fewer than two samples (no standard deviation can be formed from it).
struct FlipBlock {
    plat::DateTime time;
    double mean = 0;
    double std = 0;
};
std::optional<FlipBlock> BlockStatistics(std::span<const float> volts, const plat::DateTime& time);

// What the simulator returns for the `call`-th block (from 1) in review mode: the stored
// +1 g, -1 g and flipped +1 g voltages, quiet, and noisy transitions between them.
struct SimulatorFeed {
    double mean = 0;
    double amplitude = 0;
    bool operator==(const SimulatorFeed&) const = default;
};
SimulatorFeed FlipSimulatorFeed(int call, double plus1G, double minus1G, double flipPlus1G);

// A result lamp: its text and colour.
struct Lamp {
    std::string text;
    calibdata::pages::Colour colour = calibdata::pages::ColourLightCyan;
    bool operator==(const Lamp&) const = default;
};
// The new slope against the previous one (relative change; none when there is no previous
// slope), the change of offset against the one shown (volts), the temperature (degrees
// Celsius) and the time the flip took (seconds).
Lamp SlopeLamp(double newSlope, double previousSlope);
Lamp OffsetLamp(double offsetChange);
Lamp TemperatureLamp(double celsius);
Lamp TimeLamp(double seconds);

// What the sequence needs of the page's world.
class FlipDevices {
public:
    virtual ~FlipDevices() = default;
    virtual void linkFront() = 0;          // the link to the front's AcquisitionComplete
    virtual void unlinkFront() = 0;
    virtual void captureBlock() = 0;       // ShowDAQ(false), then CaptureBlock(AccelChannel)
    virtual void abortAcquisition() = 0;
    virtual void setRandom(double mean, double amplitude) = 0;  // the simulator's next blocks
    virtual float readTemperature() = 0;   // degrees Celsius
    virtual void beep(int frequencyHz, int durationMs) = 0;
    virtual void message(const std::string& text) = 0;  // a message box with OK only
    // What the prompt asks the operator to do with the accelerometer, for a stand that does it.
    virtual void askOperator(acq::BenchSetup what) = 0;
};

class FlipSequence {
public:
    enum class Button { None, Start, Abort, Accept, Repeat };

    FlipSequence(calibdata::CalibState& state, FlipDevices& devices) : state_(state), devices_(devices) {}

    // ---- What the page shows ----
    calibdata::pages::Colour pageColour = calibdata::pages::ColourWindowBackground;
    std::string prompt;
    bool promptRed = false;
    std::string log;
    std::string txtCount = "10";
    std::array<std::string, 3> existing;  // txtExistSlope, txtExistOffset, txtExistTemp
    std::array<std::array<std::string, 3>, 3> boxes;  // +1 g, -1 g, flip +1 g: Time, Avg, StdDev
    std::string txtSlope, txtOffset, txtTimeDelta, txtTemperature;
    std::array<Lamp, 4> lamps;
    bool lampsVisible = false;
    bool startVisible = true, abortVisible = false, acceptVisible = false, rejectVisible = false,
         repeatVisible = false, repeatEnabled = true;
    calibdata::pages::Colour startColour = calibdata::pages::ColourButtonFace,
                             acceptColour = calibdata::pages::ColourButtonFace,
                             repeatColour = calibdata::pages::ColourButtonFace;
    Button focus = Button::None;
    Button defaultButton = Button::Start;
    bool timerOn = false;
    bool soundOn = true;  // chkSound

    // ---- The sequence ----
    int step = 0;
    int countdown = 10;
    int blockAccepted = 0;
    int feedCounter = 0;
    std::array<calibdata::FlipReadingRec, 3> readings;  // +1 g, -1 g, flipped +1 g
    double newSlope = 0, newOffset = 0, timeDifferential = 0;
    plat::DateTime calibrationTime;
    double temperature = 0;      // in the unit the daily values had when it was read
    bool temperatureInF = false;
    bool linked() const { return linked_; }

    // The page's part of Start is done (prerequisites met, page shown): resets and runs to
    // step 2.
    void Start();
    void NextStep();
    void Tick();
    // A block the front completed (its samples in volts), at `now`.
    void BlockComplete(std::span<const float> volts, const plat::DateTime& now);
    void StopTest(const std::string& message);
    void cmdStart_Click();
    // Enter at step 2 (true when it was used).
    bool EnterKey();
    void cmdAbort_Click();
    void SaveFlipData();
    double temperatureCelsius() const;

private:
    void chooseSimulatorBlock();
    void fail(const std::string& message);
    void evaluate();
    void logHeader(const char* title);
    void showReading(int which, bool signedAvg);
    void beep(int f, int ms);

    calibdata::CalibState& state_;
    FlipDevices& devices_;
    bool linked_ = false;
};

}  // namespace setup
