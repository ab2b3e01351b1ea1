/*
 * Judges the signal conditioner's readings against fixed volt limits and against the stored zero
 * and CAL voltages. It builds the message frame's instruction screens from the center
 * configuration's values, and finds the load cell step that waits on a checklist item.
 * ReadingPasses sends a step's Judgement to the matching judgement function, ExpectedReadingFor
 * gives the reading a screen expects, and LoadCellStepFor searches kLoadCellSteps. Nothing is kept
 * between calls.
 */
#include "setup/SignalConditioner.h"

#include "platform/Format.h"

#include <cmath>

namespace setup {

namespace {

// Windows-1252 bullet at the head of the instruction lines.
const std::string kInstructionBullet = "\x95";

// With the time zeroed, the serial difference is a whole count of calendar days: a calibration at
// 23:00 and a check at 01:00 the next day are one day apart, not a fraction of one.
plat::DateTime dayOnly(plat::DateTime d) {
    d.hour = d.minute = d.second = 0;
    return d;
}

// The excitation, gain and filter lines of either setup screen (lines 1 to 4).
std::array<std::string, 5> setupLines(std::string first, const ScreenValues& v) {
    // The first line is the caller's: empty for the accelerometer, the plate warning for the load
    // cell. Index 3 is the gain instruction, the line the setup screens colour.
    return {std::move(first), kInstructionBullet + " Set the Auto Balance switch to OFF",
            kInstructionBullet + " Turn the Excitation switch to ON, and set the Excitation Voltage to " +
                plat::CStr(v.excitationVolts) + " volts.",
            kInstructionBullet + " Adjust the Signal Conditioner Gain to a setting of EXACTLY " + v.gain + ".",
            kInstructionBullet + " Set the Filter to 1 KHz.  The AC IN button should be fully extended."};
}

}  // namespace

// ---- Judgements ---------------------------------------------------------------------

bool UnbalancedZeroPasses(double stored, float reading) {
    // d is narrowed to a Single before it is compared with 0.1 and divided, so the limit is
    // applied to the float difference.
    const float d = static_cast<float>(std::fabs(stored - static_cast<double>(reading)));
    const bool farApart = d >= 0.1;
    if (stored == 0.0) return !farApart;  // no ratio can be formed: the difference alone decides
    const double q = std::fabs(static_cast<double>(d) / stored);
    // Both limits must be crossed to fail. Stored 1.0 V, reading 1.2 V: d 0.2, ratio 20 %, fails.
    // Stored 5.0 V, reading 5.2 V: d 0.2, ratio 4 %, passes.
    return !(q >= 0.05 && farApart);
}

bool AutoBalanceZeroPasses(float reading) { return std::fabs(reading) < 0.01f; }
bool PlusCalPasses(float reading) { return reading > 0.0f; }
bool MinusCalPasses(float reading) { return reading < 0.0f; }

bool ShuntSpanPasses(float plusReading, float minusReading, double storedPlus, double storedMinus) {
    const double storedSpan = storedPlus - storedMinus;
    const double measuredSpan = static_cast<double>(plusReading - minusReading);
    const double e = std::fabs(measuredSpan - storedSpan);
    // Stored +2.0/-2.0 V gives a span of 4.0. A measured span of 4.015 misses 0.01 but lies within
    // 0.5 % (0.02), so it passes. With a negative stored span the second test can never hold.
    return e <= 0.01 || e <= 0.005 * storedSpan;
}

bool SeatingZeroTooLarge(float reading) { return std::fabs(reading) >= 0.01f; }

bool LoadCellCalibrationOutOfDate(const plat::DateTime& calibrated, const plat::DateTime& today) {
    // A gap of 366 days is out of date; exactly 365 is not.
    const double days = plat::ToSerial(dayOnly(today)) - plat::ToSerial(dayOnly(calibrated));
    return days > 365.0;
}

std::optional<double> MeasuredShuntMultiplier(double measuredPlus, double measuredMinus, double storedPlus,
                                              double storedMinus) {
    const double storedSpan = storedPlus - storedMinus;
    // A zero span cannot be divided by, so no multiplier is given.
    if (storedSpan == 0.0) return std::nullopt;
    // Measured +2.02/-2.02 against stored +2.0/-2.0 gives 4.04 / 4.0 = 1.01.
    return (measuredPlus - measuredMinus) / storedSpan;
}

// ---- Screens --------------------------------------------------------------------------

InstructionScreen ScreenFor(Screen screen, const ScreenValues& v) {
    const std::string loadCellTitle = "Set up Signal Conditioner with Load Cell";
    const std::string plateRaised = "Be sure the FWD load plate is raised off the Reference Load Cell.";
    // Every screen keeps the load cell title except the accelerometer screen, which sets its own,
    // and SeatingDrops, which clears it.
    InstructionScreen s;
    s.title = loadCellTitle;
    switch (screen) {
    case Screen::AccelSetup:
        s.title = "Set up Signal Conditioner with Accelerometer";
        s.lines = setupLines("", v);
        s.line3Colour = calibdata::pages::ColourLightYellow;
        s.bench = acq::BenchSetup::AccelUpright;
        break;
    case Screen::LoadCellSetup:
        s.lines = setupLines(plateRaised, v);
        s.line3Colour = calibdata::pages::ColourLightYellow;
        s.bench = acq::BenchSetup::LoadCellPlateRaised;
        break;
    case Screen::AutoBalance:
        // Neither auto-balance screen sets a bench, so the stand is told the default
        // LoadCellBalanced.
        s.lines = {"", "Briefly depress the Auto Balance switch to the RESET position, then ",
                   "release it to the ON position, and adjust the Trim knob to 0.0 volts.", plateRaised, ""};
        break;
    case Screen::AutoBalanceAgain:
        s.lines = {"", "Briefly depress the Auto Balance switch to the RESET position,",
                   "then release it to the ON position, and adjust the Trim knob to 0.0 volts", plateRaised, ""};
        break;
    case Screen::PlusCal:
    case Screen::MinusCal: {
        // PlusCal with bPosition true gives "+B" and the caption "+B Reading"; MinusCal with the A
        // position gives "-A".
        const std::string position =
            std::string(screen == Screen::PlusCal ? "+" : "-") + (v.bPosition ? "B" : "A");
        s.itemCaption = position + " Reading";
        s.lines = {"", "Push and hold the CAL switch in the " + position + " position, then press OK",
                   "to take a reading from the Load Cell for gain verification.", "", ""};
        s.bench = screen == Screen::PlusCal ? acq::BenchSetup::PlusCal : acq::BenchSetup::MinusCal;
        break;
    }
    case Screen::SeatingDrops:
        // The CAL switch let go; the seating drops put the load plate down on the load cell.
        s.title.clear();
        // Only the title and the closes flag are set here; the lines stay empty and the bench
        // stays at its default.
        s.closes = true;
        break;
    }
    return s;
}

// ---- Steps -----------------------------------------------------------------------------

bool ReadingPasses(Judgement judgement, const StoredReadings& stored, float reading) {
    switch (judgement) {
    case Judgement::UnbalancedZero: return UnbalancedZeroPasses(stored.unbalancedZero, reading);
    case Judgement::AutoBalanceZero: return AutoBalanceZeroPasses(reading);
    case Judgement::PlusCal: return PlusCalPasses(reading);
    case Judgement::MinusCal: return MinusCalPasses(reading);
    }
    // Reached only for a value outside the four enumerators, which then fails.
    return false;
}

std::optional<double> ExpectedReadingFor(Screen screen, const StoredReadings& stored) {
    switch (screen) {
    case Screen::LoadCellSetup: return stored.unbalancedZero;
    // A fixed 5 mV, inside the 0.01 V band that AutoBalanceZeroPasses accepts.
    case Screen::AutoBalance: return 0.005;
    case Screen::PlusCal: return stored.plusCal;
    case Screen::MinusCal: return stored.minusCal;
    // AccelSetup, AutoBalanceAgain and SeatingDrops leave the expected reading unchanged.
    default: return std::nullopt;
    }
}

const LoadCellStep* LoadCellStepFor(int pendingItem) {
    // The first entry whose item matches is returned. Only items 2 to 5 have steps; any other
    // item, such as 1, gives nullptr.
    for (const LoadCellStep& s : kLoadCellSteps)
        if (s.item == pendingItem) return &s;
    return nullptr;
}

}  // namespace setup
