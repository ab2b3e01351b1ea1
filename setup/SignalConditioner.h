#pragma once
// The signal conditioner's verification inside the prerequisite checklist, without widgets:
// the judgements of its readings, the load cell's four judged steps as a table, the
// instruction screens the checklist's message frame shows, and the shunt calibration
// multiplier that a passed span gives. The checklist (setup/Checklist.h) runs the steps.
//
// Readings are volts; the judgements that compare as a Single take a float.
#include "acquisition/Bench.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace setup {

// ---- Judgements of signal-conditioner readings ----------------------------------------

// The unbalanced zero with the plate high against the stored one: the difference d is taken
// as a Single, its ratio to the stored value in double; it fails when both d >= 0.1 V and the
// ratio >= 5 %. A stored zero of 0 V is judged by the difference alone.
bool UnbalancedZeroPasses(double stored, float reading);
// The zero after the auto balance: below 0.01 V in magnitude (compared as a Single).
bool AutoBalanceZeroPasses(float reading);
// The +CAL shunt reading must be positive, the -CAL reading negative.
bool PlusCalPasses(float reading);
bool MinusCalPasses(float reading);
// The measured span (+CAL minus -CAL reading) against the stored span: within 0.01 V or
// within 0.5 % of the stored span.
bool ShuntSpanPasses(float plusReading, float minusReading, double storedPlus, double storedMinus);
// The zero after the seating drops is too large: 0.01 V or more in magnitude (as a Single).
bool SeatingZeroTooLarge(float reading);
// The reference load cell's calibration is more than 365 calendar days before today.
bool LoadCellCalibrationOutOfDate(const plat::DateTime& calibrated, const plat::DateTime& today);

// The shunt calibration multiplier a passed span gives every load cell drop: the measured
// span over the stored one. A stored span of 0 V gives none (nullopt): the multiplier in
// force stays.
std::optional<double> MeasuredShuntMultiplier(double measuredPlus, double measuredMinus, double storedPlus,
                                              double storedMinus);

// ---- Instruction screens of the message frame ----------------------------------------------

enum class Screen {
    AccelSetup,         // the accelerometer's excitation, gain and filter
    LoadCellSetup,      // the load cell's, with the plate raised
    AutoBalance,        // the auto balance after the unbalanced zero passed
    AutoBalanceAgain,   // the same, worded as the span check's repeat asks for it
    PlusCal,            // hold the CAL switch at + (A or B)
    MinusCal,           // hold it at -
    SeatingDrops,       // the frame closes: the seating drops come next
};

// What the message frame shows for a screen. `lines` are the frame's five lines; line 3
// stands on `line3Colour`; the stand is told `bench`. A screen that `closes` the frame shows
// nothing and clears the title (its lines are left as they were).
struct InstructionScreen {
    std::string title;
    std::array<std::string, 5> lines;
    calibdata::pages::Colour line3Colour = calibdata::pages::ColourButtonFace;
    acq::BenchSetup bench = acq::BenchSetup::LoadCellBalanced;
    bool closes = false;
    std::string itemCaption;  // the CAL screens' caption of the item they ask for ("+B Reading")
};

// The values the screens quote, from the center configuration.
struct ScreenValues {
    double excitationVolts = 0;
    std::string gain;
    bool bPosition = true;  // the CAL switch's B position, else A
};
InstructionScreen ScreenFor(Screen screen, const ScreenValues& values);

// ---- The load cell's judged steps ------------------------------------------------------

enum class Judgement { UnbalancedZero, AutoBalanceZero, PlusCal, MinusCal };

// What the step's reading is held against: the stored unbalanced zero and CAL voltages.
struct StoredReadings {
    double unbalancedZero = 0;
    double plusCal = 0;
    double minusCal = 0;
};
bool ReadingPasses(Judgement judgement, const StoredReadings& stored, float reading);

// The reading a step expects next (its review-mode value): the auto-balanced zero is taken
// as 5 mV, the CAL readings as the stored voltages; nullopt leaves the expected reading as
// it was.
std::optional<double> ExpectedReadingFor(Screen screen, const StoredReadings& stored);

// Where a step keeps its reading in the shared state.
enum class Kept {
    Nothing,
    FirstCalReading,          // before the judgement; MeasuredPlusCalVoltage takes it on a pass
    UnbalancedZeroOnPass,     // MeasuredUnbalancedZero, on a pass only
    MinusCalReading,          // MeasuredMinusCalVoltage, before the judgement
};

// One OK of the load cell's list: the item it waits on (PendingItem), how its reading is
// judged and the numbered message a failed reading shows (the step stays pending); on a
// pass the item is checked, the next item waits, and the next screen is shown.
struct LoadCellStep {
    int item = 0;
    Judgement judgement = Judgement::UnbalancedZero;
    std::int16_t failMessage = 0;
    Kept kept = Kept::Nothing;
    Screen next = Screen::SeatingDrops;
    // The span of the two CAL readings is checked too (message 104: Yes repeats from the
    // auto balance, No leaves for the main menu); its pass gives the shunt multiplier.
    bool spanChecked = false;
};

inline constexpr std::array<LoadCellStep, 4> kLoadCellSteps{{
    {2, Judgement::UnbalancedZero, 210, Kept::UnbalancedZeroOnPass, Screen::AutoBalance, false},
    {3, Judgement::AutoBalanceZero, 201, Kept::Nothing, Screen::PlusCal, false},
    {4, Judgement::PlusCal, 202, Kept::FirstCalReading, Screen::MinusCal, false},
    {5, Judgement::MinusCal, 202, Kept::MinusCalReading, Screen::SeatingDrops, true},
}};

// The step that OK carries out while `pendingItem` waits, nullptr for none.
const LoadCellStep* LoadCellStepFor(int pendingItem);

// The span check's repeat: the items unchecked and hidden again, and the item that waits.
inline constexpr std::array<int, 2> kSpanRepeatUnchecks{3, 4};
inline constexpr int kSpanRepeatItem = 3;
inline constexpr std::int16_t kSpanMessage = 104;

}  // namespace setup
