/*
 * Checks CalibState's fresh defaults, the declared bounds and index base of every array member,
 * reads and writes at each array edge, out-of-range indexing, the tie between step codes and
 * procedure codes, and how ErrArg holds text, numbers and blanks. The bounds are read from each
 * array's type with decltype, so no instance is needed for them. Out-of-range cases are a
 * parameter table of captureless lambdas; each runs against a fresh state, must throw
 * IndexOutOfRange naming the array and index, and is then compared with a copy taken before the
 * write.
 */
#include "calibdata/CalibState.h"

#include "platform/Format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace calibdata;

namespace {

// Each test builds its own default-constructed state on the heap, so no test sees another test's
// writes.
std::unique_ptr<CalibState> Fresh() { return std::make_unique<CalibState>(); }

// A fresh state holds the empty values; start-up gives the first real ones later.
TEST(CalibStateDefaults, FreshStateIsEmpty) {
    auto s = Fresh();
    EXPECT_FALSE(s->EnglishUnits);
    EXPECT_EQ(s->NumberOfDeflectionSensors, 0);
    EXPECT_FALSE(s->AutoPrint);
    EXPECT_FALSE(s->ReviewMode);
    EXPECT_FALSE(s->SetupPending);
    EXPECT_FALSE(s->InterimOpen);
    EXPECT_EQ(s->CurrentProcedure, ProcedureCode::None);
    EXPECT_EQ(s->CurrentProcStep, 0);
    EXPECT_EQ(s->LoadCellRefTrials, 0);
    EXPECT_EQ(s->RefTrials, 0);
    EXPECT_EQ(s->RelTrials, 0);
    EXPECT_EQ(s->LoadCell.NewGain, 0.0);
    // The folders are optionals, so "no folder yet" is told apart from a folder that is an empty
    // string.
    EXPECT_FALSE(s->DeviceOwnerFolder.has_value());
    EXPECT_FALSE(s->DeviceOwnerSNDateFolder.has_value());
    EXPECT_TRUE(s->ProgramFolder.empty());
    EXPECT_EQ(s->ErrMsgNumber, 0);
    EXPECT_TRUE(s->ErrMsgTitle.empty());
    EXPECT_TRUE(s->ErrMsgText.empty());
    // ErrArgs is 1-based, so the range loop covers arguments 1 to 5; each must start empty.
    for (const ErrArg& a : s->ErrArgs) EXPECT_TRUE(a.isEmpty());
    // A date-time at zero is the classic day 0.
    EXPECT_EQ(plat::ToSerial(s->ReferenceLoadCellCalibrationDate), 0.0);
    // Only the serial and the reference-trial drop data of each sensor are sampled here, not every
    // field.
    for (const SensorRec& sensor : s->SensorData) {
        EXPECT_TRUE(sensor.Serial.empty());
        for (const TrialRec& t : sensor.RefTrial)
            for (double v : t.DropData) EXPECT_EQ(v, 0.0);
    }
    // All 15001 captured samples, indices 0 to 15000, must start at zero.
    for (float v : s->CapturedVolts) EXPECT_EQ(v, 0.0f);
}

// The bounds every writer keeps within, with the index base each array has.
struct Bounds {
    const char* name;
    // Both bounds are inclusive, so size is upper - lower + 1: SensorData 0..11 holds 12, ErrArgs
    // 1..5 holds 5.
    long long lower, upper;
    std::size_t size;
};

// Every value comes from the array's type through decltype, so this checks the declarations
// themselves rather than one object's contents.
TEST(CalibStateBounds, ArraysHaveTheirDeclaredBounds) {
    using S = CalibState;
    const Bounds table[] = {
        {"SensorData", decltype(S::SensorData)::lower, decltype(S::SensorData)::upper, decltype(S::SensorData)::size()},
        {"RefTrial", decltype(SensorRec::RefTrial)::lower, decltype(SensorRec::RefTrial)::upper, decltype(SensorRec::RefTrial)::size()},
        {"RelTrial", decltype(SensorRec::RelTrial)::lower, decltype(SensorRec::RelTrial)::upper, decltype(SensorRec::RelTrial)::size()},
        {"Trial", decltype(LoadCellRec::Trial)::lower, decltype(LoadCellRec::Trial)::upper, decltype(LoadCellRec::Trial)::size()},
        {"RefDropData", decltype(TrialRec::RefDropData)::lower, decltype(TrialRec::RefDropData)::upper, decltype(TrialRec::RefDropData)::size()},
        {"DropData", decltype(TrialRec::DropData)::lower, decltype(TrialRec::DropData)::upper, decltype(TrialRec::DropData)::size()},
        {"HeightMean", decltype(TrialRec::HeightMean)::lower, decltype(TrialRec::HeightMean)::upper, decltype(TrialRec::HeightMean)::size()},
        {"DropData", decltype(RelTrialRec::DropData)::lower, decltype(RelTrialRec::DropData)::upper, decltype(RelTrialRec::DropData)::size()},
        {"SetAvg", decltype(RelTrialStatsRec::SetAvg)::lower, decltype(RelTrialStatsRec::SetAvg)::upper, decltype(RelTrialStatsRec::SetAvg)::size()},
        {"RefTrialStats", decltype(S::RefTrialStats)::lower, decltype(S::RefTrialStats)::upper, decltype(S::RefTrialStats)::size()},
        {"RelTrialStats", decltype(S::RelTrialStats)::lower, decltype(S::RelTrialStats)::upper, decltype(S::RelTrialStats)::size()},
        {"CalibrationComment", decltype(S::CalibrationComment)::lower, decltype(S::CalibrationComment)::upper, decltype(S::CalibrationComment)::size()},
        {"CapturedVolts", decltype(S::CapturedVolts)::lower, decltype(S::CapturedVolts)::upper, decltype(S::CapturedVolts)::size()},
        {"InitialBurst", decltype(S::InitialBurst)::lower, decltype(S::InitialBurst)::upper, decltype(S::InitialBurst)::size()},
        {"ReferenceLoadCellCalibrationCoefficients", decltype(S::ReferenceLoadCellCalibrationCoefficients)::lower, decltype(S::ReferenceLoadCellCalibrationCoefficients)::upper, decltype(S::ReferenceLoadCellCalibrationCoefficients)::size()},
        {"AccelRefCalibrationCoefficients", decltype(S::AccelRefCalibrationCoefficients)::lower, decltype(S::AccelRefCalibrationCoefficients)::upper, decltype(S::AccelRefCalibrationCoefficients)::size()},
        {"ErrArgs", decltype(S::ErrArgs)::lower, decltype(S::ErrArgs)::upper, decltype(S::ErrArgs)::size()},
    };
    // ErrArgs is the only 1-based array in the table; every other array starts at 0 and so holds
    // upper + 1 elements, e.g. CapturedVolts 0..15000 holds 15001.
    const Bounds expected[] = {
        {"SensorData", 0, 11, 12}, {"RefTrial", 0, 3, 4},   {"RelTrial", 0, 3, 4},
        {"Trial", 0, 3, 4},        {"RefDropData", 0, 40, 41}, {"DropData", 0, 40, 41},
        {"HeightMean", 0, 4, 5},   {"DropData", 0, 59, 60},  {"SetAvg", 0, 9, 10},
        {"RefTrialStats", 0, 3, 4}, {"RelTrialStats", 0, 3, 4}, {"CalibrationComment", 0, 10, 11},
        {"CapturedVolts", 0, 15000, 15001}, {"InitialBurst", 0, 2, 3},
        {"ReferenceLoadCellCalibrationCoefficients", 0, 5, 6}, {"AccelRefCalibrationCoefficients", 0, 4, 5},
        {"ErrArgs", 1, 5, 5},
    };
    // Rows are paired by position, so the two tables must have the same length before the loop
    // compares them.
    ASSERT_EQ(std::size(table), std::size(expected));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        // "DropData" names two rows, TrialRec's 0..40 and RelTrialRec's 0..59; the pairing is by
        // index, so their order in both tables must match.
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(table[i].lower, expected[i].lower);
        EXPECT_EQ(table[i].upper, expected[i].upper);
        EXPECT_EQ(table[i].size, expected[i].size);
    }
}

// Writing at each end of an array reaches exactly that element.
TEST(CalibStateBounds, EdgesAreUsable) {
    auto s = Fresh();
    s->SensorData(11).RefTrial(3).RefDropData(40) = 1.5;
    s->SensorData(0).RelTrial(0).DropData(59) = 2.5;
    s->LoadCell.Trial(3).DropData(0) = 3.5;
    s->RelTrialStats(3).SetAvg(9) = 4.5;
    s->CalibrationComment(10) = "line";
    // ErrArgs takes both text and numbers: argument 1 gets a string and argument 5 the int 3,
    // which number() later reads back as 3.0.
    s->ErrArgs(1) = "first";
    s->ErrArgs(5) = 3;
    s->CapturedVolts(15000) = 0.25f;
    // LoadLevelStats is indexed as (row, column) with rows 0..4 and columns 0..3, as the
    // out-of-range table below shows; (4, 3) is its last cell.
    s->LoadLevelStats(4, 3) = 5.5;
    EXPECT_EQ(s->SensorData(11).RefTrial(3).RefDropData(40), 1.5);
    EXPECT_EQ(s->SensorData(0).RelTrial(0).DropData(59), 2.5);
    EXPECT_EQ(s->LoadCell.Trial(3).DropData(0), 3.5);
    EXPECT_EQ(s->RelTrialStats(3).SetAvg(9), 4.5);
    EXPECT_EQ(s->CalibrationComment(10), "line");
    EXPECT_EQ(s->ErrArgs(1).text(), "first");
    EXPECT_EQ(s->ErrArgs(5).number(), 3.0);
    EXPECT_EQ(s->CapturedVolts(15000), 0.25f);
    EXPECT_EQ(s->LoadLevelStats(4, 3), 5.5);
    // The neighbours of (4, 3) in both directions stay zero, so a row-major offset error that made
    // cells alias would show here.
    EXPECT_EQ(s->LoadLevelStats(3, 3), 0.0);  // rows do not overlap
    EXPECT_EQ(s->LoadLevelStats(4, 2), 0.0);
}

// A plain function pointer is enough because every case is a captureless lambda that does a single
// write.
struct OutOfBounds {
    const char* what;
    const char* array;  // the name the error carries
    // The index the exception must report; for the huge unsigned case it is -1, the value the cast
    // produces.
    long long index;
    void (*write)(CalibState&);
};

// The fixture adds nothing but the parameter type; each case builds its own state.
class CalibStateOutOfBounds : public ::testing::TestWithParam<OutOfBounds> {};

// An index past a bound throws, names the array and the index, and writes nothing.
TEST_P(CalibStateOutOfBounds, ThrowsAndWritesNothing) {
    const OutOfBounds& c = GetParam();
    auto s = Fresh();
    // A non-default value is set so the later comparison checks more than an all-default state
    // against another.
    s->SensorData(3).Serial = "kept";
    // The copy is taken before the write, so equality afterwards shows the element was never
    // assigned before the throw.
    const auto before = std::make_unique<CalibState>(*s);
    try {
        c.write(*s);
        // FAIL() ends the test at once, so a write that does not throw never reaches the
        // comparison below.
        FAIL() << c.what << " did not throw";
    } catch (const IndexOutOfRange& e) {
        // The exception exposes the array name and index separately, and its what() text must
        // contain both, e.g. "SensorData" and "-1".
        EXPECT_EQ(e.array(), c.array);
        EXPECT_EQ(e.index(), c.index);
        const std::string msg = e.what();
        EXPECT_NE(msg.find(c.array), std::string::npos) << msg;
        EXPECT_NE(msg.find(std::to_string(c.index)), std::string::npos) << msg;
    }
    EXPECT_TRUE(*s == *before) << c.what << " changed the state";
}

// Each case crosses exactly one bound: one past the upper, below the lower (-1, or 0 for the
// 1-based ErrArgs), and each dimension of LoadLevelStats is reported under its own name; the last
// case casts ~0ull to long long, which gives -1, so the sensor index arrives as -1.
const OutOfBounds kOutOfBounds[] = {
    OutOfBounds{"thirteenth sensor", "SensorData", 12, [](CalibState& s) { s.SensorData(12).Serial = "x"; }},
    OutOfBounds{"negative sensor", "SensorData", -1, [](CalibState& s) { s.SensorData(-1).InitialGain = 1; }},
    OutOfBounds{"fifth reference trial", "RefTrial", 4, [](CalibState& s) { s.SensorData(0).RefTrial(4).Gain = 1; }},
    OutOfBounds{"42nd reference drop", "RefDropData", 41, [](CalibState& s) { s.SensorData(0).RefTrial(0).RefDropData(41) = 1; }},
    OutOfBounds{"42nd FWD drop", "DropData", 41, [](CalibState& s) { s.LoadCell.Trial(0).DropData(41) = 1; }},
    OutOfBounds{"fifth load cell trial", "Trial", 4, [](CalibState& s) { s.LoadCell.Trial(4).Gain = 1; }},
    OutOfBounds{"sixth height", "HeightMean", 5, [](CalibState& s) { s.LoadCell.Trial(0).HeightMean(5) = 1; }},
    OutOfBounds{"61st relative drop", "DropData", 60, [](CalibState& s) { s.SensorData(0).RelTrial(0).DropData(60) = 1; }},
    OutOfBounds{"eleventh set", "SetAvg", 10, [](CalibState& s) { s.RelTrialStats(0).SetAvg(10) = 1; }},
    OutOfBounds{"fifth relative trial stats", "RelTrialStats", 4, [](CalibState& s) { s.RelTrialStats(4).Avg = 1; }},
    OutOfBounds{"comment line 11", "CalibrationComment", 11, [](CalibState& s) { s.CalibrationComment(11) = "x"; }},
    OutOfBounds{"argument 0", "ErrArgs", 0, [](CalibState& s) { s.ErrArgs(0) = "x"; }},
    OutOfBounds{"argument 6", "ErrArgs", 6, [](CalibState& s) { s.ErrArgs(6) = 1; }},
    OutOfBounds{"sample past the block", "CapturedVolts", 15001, [](CalibState& s) { s.CapturedVolts(15001) = 1; }},
    OutOfBounds{"burst element 3", "InitialBurst", 3, [](CalibState& s) { s.InitialBurst(3) = 1; }},
    OutOfBounds{"load level row 5", "LoadLevelStats row", 5, [](CalibState& s) { s.LoadLevelStats(5, 0) = 1; }},
    OutOfBounds{"load level row -1", "LoadLevelStats row", -1, [](CalibState& s) { s.LoadLevelStats(-1, 0) = 1; }},
    OutOfBounds{"load level column 4", "LoadLevelStats column", 4, [](CalibState& s) { s.LoadLevelStats(0, 4) = 1; }},
    OutOfBounds{"load cell coefficient 6", "ReferenceLoadCellCalibrationCoefficients", 6,
                [](CalibState& s) { s.ReferenceLoadCellCalibrationCoefficients(6) = 1; }},
    OutOfBounds{"accelerometer coefficient 5", "AccelRefCalibrationCoefficients", 5,
                [](CalibState& s) { s.AccelRefCalibrationCoefficients.at(5) = 1; }},
    OutOfBounds{"huge unsigned index", "SensorData", -1,
                [](CalibState& s) { s.SensorData(static_cast<long long>(~0ull)).Serial = "x"; }},
};

// Cases are named "case" plus their position in the table, so "case0" is the thirteenth sensor.
INSTANTIATE_TEST_SUITE_P(
    Table, CalibStateOutOfBounds,
    ::testing::ValuesIn(kOutOfBounds),
    [](const ::testing::TestParamInfo<OutOfBounds>& info) { return "case" + std::to_string(info.index); });

// Every step of a procedure carries the procedure's code in its tens.
TEST(CalibStateCodes, StepsBelongToTheirProcedure) {
    struct Case {
        // StepCode and ProcedureCode values convert to std::int32_t here, so the codes are
        // compared as plain integers.
        std::int32_t step, procedure;
    };
    const Case table[] = {
        {StepCode::SetupFromMenu, ProcedureCode::Setup},
        {StepCode::SetupNewCalibration, ProcedureCode::Setup},
        {StepCode::SetupSequenceApproval, ProcedureCode::Setup},
        {StepCode::FlipAsked, ProcedureCode::FlipCalibration},
        {StepCode::FlipFinished, ProcedureCode::FlipCalibration},
        {StepCode::SensorRefStarted, ProcedureCode::SensorReference},
        {StepCode::SensorRefAccepted, ProcedureCode::SensorReference},
        {StepCode::LoadCellAsked, ProcedureCode::LoadCell},
        {StepCode::LoadCellFWDData, ProcedureCode::LoadCell},
        {StepCode::MonthlySetup, ProcedureCode::MonthlyRelative},
        {StepCode::MonthlyFinished, ProcedureCode::MonthlyRelative},
        {StepCode::ReplaceSetup, ProcedureCode::ReplaceSensorRelative},
        {StepCode::ReplaceFinished, ProcedureCode::ReplaceSensorRelative},
        {StepCode::TriggerAsked, ProcedureCode::TriggerLevel},
        {StepCode::TriggerPage, ProcedureCode::TriggerLevel},
        {StepCode::DropsAsked, ProcedureCode::NumberOfDrops},
        {StepCode::DropsPage, ProcedureCode::NumberOfDrops},
        {StepCode::ResultsSummary, ProcedureCode::Results},
        {StepCode::ResultsLoadCell, ProcedureCode::Results},
    };
    // Integer division drops the units digit, so a step code 47, for example, would have to belong
    // to procedure 4.
    for (const Case& c : table) EXPECT_EQ(c.step / 10, c.procedure) << c.step;
}

// A message argument is a text, a number or empty.
TEST(ErrArgValue, TextNumberAndEmpty) {
    struct Case {
        ErrArg arg;
        bool blank;
        std::string text;
        double number;
    };
    // isBlank is true for both the default argument and the empty string; a number 0 is not blank
    // and shows as "0".
    const Case table[] = {
        {ErrArg(), true, "", 0.0},
        {ErrArg(""), true, "", 0.0},
        {ErrArg("Velkorn"), false, "Velkorn", -1},  // number not asked
        {ErrArg(0), false, "0", 0.0},
        {ErrArg(3), false, "3", 3.0},
        {ErrArg(2.5), false, "2.5", 2.5},
        {ErrArg(std::size_t{12}), false, "12", 12.0},
        {ErrArg(std::int16_t{-4}), false, "-4", -1},
        {ErrArg(" 4 "), false, " 4 ", 4.0},
    };
    // A number of -1 in the table means number() is not checked, so the -4 case checks only its
    // text.
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.arg.isBlank(), c.blank);
        EXPECT_EQ(c.arg.text(), c.text);
        // " 4 " keeps its spaces as text yet reads as the number 4.0.
        if (c.number >= 0) {
            EXPECT_EQ(c.arg.number(), c.number);
        }
    }
    // Text that does not read as a number throws plat::TypeMismatchError from number().
    EXPECT_THROW(ErrArg("Velkorn").number(), plat::TypeMismatchError);
}

}  // namespace
