// The two readings of an accelerometer drop (ReadAccelDrop): a value stands without a
// warning only where the plain analysis, run alone on the same record, gives it without one,
// and the value, results and arrays are then the plain analysis's own to the bit; every other
// drop with a value is flagged, and a drop fails only when both readings fail. Generated
// records of many families (movements before the drop, bounces and vibration after it, double
// drops, drift, hum, steps, trains, bursts, noise, small and large drops, a movement of the
// rest position ending at the drop, trigger bands of 0.02 to 0.2 g) with a fixed set of seeds,
// and the records named when one way of reading was seen to go wrong. The zero period's noise
// check of each reading, and the trigger sweep's reading of every level.
#include "DropFixtures.h"
#include "drops/AccelCapture.h"
#include "drops/DropReading.h"
#include "drops/PlainPulseAnalysis.h"
#include "drops/PulseAnalysis.h"
#include "drops/TriggerSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using drops::DropReading;
using drops::DropVerdict;
using droptest::Pulse;

constexpr int kLast = 15000;
constexpr double kNoiseLimit = 4.0;

// A record: the drop, what else moves the accelerometer (g added to each sample), the noise
// (standard deviation in g) and the trigger band.
struct Synthetic {
    std::string what;
    Pulse drop;
    std::vector<Pulse> others;           // movements before, bounces after, trains, a second drop
    std::function<double(int)> extra;    // drift, hum, a step, a burst, vibration
    double noise = 0.001;
    double triggerLevel = 0.05;
    std::uint32_t seed = 29;
};

void plant(calibdata::CalibState& s, const Synthetic& r) {
    std::mt19937 random(r.seed);
    for (int i = 0; i <= kLast; ++i) {
        double g = 1.0 + r.drop.g(i);
        for (const auto& p : r.others) g += p.g(i);
        if (r.extra) g += r.extra(i);
        const double noise = (random() + random() + random()) / 4294967296.0 - 1.5;  // sd 0.5
        s.CapturedVolts(i) = static_cast<float>(g + 2 * r.noise * noise);
    }
    s.SampleCount = kLast;
    s.AccelSensitivity = r.triggerLevel;
}

// The capture's steps after the block is in: conversion, range check and the reading.
DropReading readAsTheCaptureDoes(calibdata::CalibState& s, drops::DropRecord& rec) {
    drops::PrepareAccelCapture(s, rec);
    rec.InitialBurstCapture = false;
    EXPECT_TRUE(drops::ConvertAccelRecord(s, rec));
    drops::AccelRangeCheck(s);
    return drops::ReadAccelDrop(rec, s.SampleCount, s.NoiseLimit);
}

// The plain analysis alone, in the capture's order, with its noise check.
struct Alone {
    bool measured = false;
    double peak = -1;
    bool noisy = false;
};
Alone plainAlone(calibdata::CalibState& s, drops::DropRecord& rec) {
    drops::PrepareAccelCapture(s, rec);
    rec.InitialBurstCapture = false;
    drops::ConvertAccelRecord(s, rec);
    Alone a;
    if (drops::PlainRegressionIntegration(rec, s.SampleCount) == drops::AnalysisResult::Done) {
        drops::ZeroPeriodNoiseCheck(rec, s.SampleCount, s.NoiseLimit);
        a = {true, rec.PeakMetric, rec.ExcessNoise};
    }
    return a;
}

// The results and arrays of `read` that differ from those of `alone` (empty: the same to the
// bit). The integrations write Velocity and Deflection from sample 1 to the record's last but
// one; the rest of them is what the record held before.
std::string differences(const drops::DropRecord& read, const drops::DropRecord& alone, int last = kLast) {
    std::string d;
    const auto result = [&](const char* name, auto a, auto b) {
        if (!(a == b)) d += std::string(" ") + name;
    };
    result("PeakMetric", read.PeakMetric, alone.PeakMetric);
    result("PeakEnglish", read.PeakEnglish, alone.PeakEnglish);
    result("PeakIndex", read.PeakIndex, alone.PeakIndex);
    result("FulcrumIndex", read.FulcrumIndex, alone.FulcrumIndex);
    result("PeakSearchStart", read.PeakSearchStart, alone.PeakSearchStart);
    result("PeakSearchEnd", read.PeakSearchEnd, alone.PeakSearchEnd);
    result("PulseStartIndex", read.PulseStartIndex, alone.PulseStartIndex);
    result("RiseTime", read.RiseTime, alone.RiseTime);
    result("ZeroLevel", read.ZeroLevel, alone.ZeroLevel);
    result("InitialZeroLevel", read.InitialZeroLevel, alone.InitialZeroLevel);
    result("VelocityOffsetPost", read.VelocityOffsetPost, alone.VelocityOffsetPost);
    result("VelocityOffsetPre", read.VelocityOffsetPre, alone.VelocityOffsetPre);
    result("ZeroCalc", read.ZeroCalc, alone.ZeroCalc);
    result("ZeroCalcCaption", read.ZeroCalcCaption(1), alone.ZeroCalcCaption(1));
    result("NoiseWindowStart", read.NoiseWindowStart, alone.NoiseWindowStart);
    int samples = 0;
    for (int i = 0; i <= last; ++i) {
        samples += read.RelativeAcceleration(i) != alone.RelativeAcceleration(i) ||
                   read.RelativeAccelerationG(i) != alone.RelativeAccelerationG(i);
        if (i >= 1 && i < last)
            samples += read.Velocity(i) != alone.Velocity(i) || read.Deflection(i) != alone.Deflection(i);
    }
    if (samples > 0) d += " and " + std::to_string(samples) + " samples";
    return d;
}

// Within 1 % of the planted peak (at least 0.5 micron): read right.
bool right(double value, double planted) { return std::abs(value - planted) <= std::max(0.01 * planted, 0.5); }

// The rest position moves by `depth` microns (downwards) over `samples` samples ending at
// `end`, along half a cosine: the acceleration in g that the accelerometer records.
std::function<double(int)> restMoves(double depth, int samples, int end) {
    return [=](int i) {
        const int start = end - samples;
        if (i <= start || i >= end) return 0.0;
        const double w = std::numbers::pi / (samples / 15000.0);
        return -depth * w * w / 2 * std::cos(w * (i - start) / 15000.0) / (9.80665 * 1e6);
    };
}

std::function<double(int)> sine(double amplitude, double hertz, int begin, int samples, double phase = 0) {
    return [=](int i) {
        return i >= begin && i < begin + samples
                   ? amplitude * std::sin(2 * std::numbers::pi * hertz * (i - begin) / 15000.0 + phase)
                   : 0.0;
    };
}

// Uniform numbers of a seed, the same on every platform (the standard distributions are not).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : random_(seed) {}
    double real(double lo, double hi) { return lo + (hi - lo) * (random_() / 4294967296.0); }
    int whole(int lo, int hi) { return lo + static_cast<int>(random_() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::mt19937 random_;
};

std::string num(double x) {
    std::string s = std::to_string(x);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// One record of a family from a seed: the drop at 4000 to 7000, 10 to 2500 microns over 15
// to 40 ms, a trigger band of 0.02 to 0.2 g, and the family's own disturbance.
Synthetic generate(int family, std::uint32_t seed) {
    Dice d(seed * 7919u + static_cast<std::uint32_t>(family));
    Synthetic r;
    r.seed = seed;
    r.drop = Pulse{d.whole(4000, 7000), d.whole(225, 600), d.real(40, 1000)};
    r.triggerLevel = 0.02 * d.whole(1, 10);
    const int start = r.drop.start, end = r.drop.start + r.drop.length;
    std::string what;
    switch (family) {
    case 0: {  // a movement just before the drop
        const int length = d.whole(45, 300);
        const int gap = d.whole(0, 150);
        r.others.push_back(Pulse{start - gap - length, length, d.real(1, 15)});
        what = "movement of " + num(r.others[0].depth) + " microns " + num(gap / 15.0) + " ms before";
        break;
    }
    case 1: {  // a bounce after the drop
        const int after = d.whole(600, 3000);
        r.others.push_back(Pulse{start + after, d.whole(225, 600), d.real(0.1, 0.6) * r.drop.depth});
        what = "bounce of " + num(r.others[0].depth) + " microns " + num(after / 15.0) + " ms after";
        break;
    }
    case 2: {  // vibration after the drop
        const double g = d.real(0.01, 0.08), hz = d.real(5, 40);
        r.extra = sine(g, hz, end, kLast - end);
        what = num(g) + " g of " + num(hz) + " Hz after";
        break;
    }
    case 3: {  // a second drop
        const int after = d.whole(900, 4500);
        r.others.push_back(Pulse{start + after, r.drop.length, d.real(0.5, 1.6) * r.drop.depth});
        what = "second drop of " + num(r.others[0].depth) + " microns " + num(after / 15.0) + " ms after";
        break;
    }
    case 4: {  // drift of the zero level
        const double rate = d.real(-0.006, 0.006);
        r.extra = [rate](int i) { return rate * i / 15000.0; };
        what = "drift of " + num(rate) + " g/s";
        break;
    }
    case 5: {  // hum of the mains over the whole record
        const double g = d.real(0.002, 0.03), hz = d.whole(0, 1) ? 50.0 : 60.0;
        r.extra = sine(g, hz, 0, kLast + 1, d.real(0, 6));
        what = num(g) + " g of hum at " + num(hz) + " Hz";
        break;
    }
    case 6: {  // a step of the zero level before the drop
        const double g = d.real(-0.05, 0.05);
        const int at = start - d.whole(15, 1500);
        r.extra = [g, at](int i) { return i >= at ? g : 0.0; };
        what = "step of " + num(g) + " g " + num((start - at) / 15.0) + " ms before";
        break;
    }
    case 7: {  // a train of small pulses before the drop
        const int count = d.whole(1, 5), length = d.whole(75, 450), apart = d.whole(600, 1500);
        const double depth = d.real(5, 45);
        for (int k = 1; k <= count; ++k) r.others.push_back(Pulse{start - apart * k, length, depth});
        what = std::to_string(count) + " pulses of " + num(depth) + " microns before";
        break;
    }
    case 8: {  // a vibration burst before the drop
        const double g = d.real(0.05, 0.3), hz = d.real(30, 150);
        const int length = d.whole(150, 1200), gap = d.whole(30, 1800);
        r.extra = sine(g, hz, std::max(start - gap - length, 0), length);
        what = num(g) + " g burst of " + num(hz) + " Hz ending " + num(gap / 15.0) + " ms before";
        break;
    }
    case 9:  // noise
        r.noise = d.real(0.002, 0.012);
        what = "noise of " + num(r.noise) + " g";
        break;
    case 10:  // a small drop
        r.drop.depth = d.real(3, 50);
        what = "small drop";
        break;
    case 11:  // a large drop
        r.drop.depth = d.real(1000, 2500);
        r.drop.length = d.whole(450, 600);
        what = "large drop";
        break;
    case 13: {  // a movement just before the drop and a bounce after it
        const int gap = d.whole(0, 150), after = d.whole(900, 3000);
        r.others.push_back(Pulse{start - gap - 150, 150, d.real(2, 12)});
        r.others.push_back(Pulse{start + after, 450, d.real(0.2, 0.7) * r.drop.depth});
        what = "movement of " + num(r.others[0].depth) + " microns " + num(gap / 15.0) + " ms before, bounce of " +
               num(r.others[1].depth) + " microns " + num(after / 15.0) + " ms after";
        break;
    }
    case 14: {  // a small drop, then a larger pulse
        r.drop.depth = d.real(5, 45);
        const int after = d.whole(900, 3000);
        r.others.push_back(Pulse{start + after, 450, d.real(1.2, 3) * r.drop.depth});
        what = "small drop, then " + num(r.others[0].depth) + " microns " + num(after / 15.0) + " ms after";
        break;
    }
    case 15: {  // the rest position moves 3 to 5 microns over 7 to 9 ms, ending at the drop
        r.drop.depth = d.real(100, 1000);
        r.triggerLevel = 0.02 * d.whole(1, 5);
        const double depth = d.real(3, 5);
        const int length = d.whole(105, 135);
        r.extra = restMoves(depth, length, start);
        what = "rest moved " + num(depth) + " microns over " + num(length / 15.0) + " ms up to the drop";
        break;
    }
    default: {  // a small drop with vibration after it
        r.drop.depth = d.real(5, 40);
        const double g = d.real(0.01, 0.06);
        r.extra = sine(g, 8, end, kLast - end);
        what = "small drop, " + num(g) + " g of 8 Hz after";
        break;
    }
    }
    r.what = num(r.drop.depth) + " microns at " + std::to_string(start) + ", band " + num(r.triggerLevel) +
             " g, " + what + " (seed " + std::to_string(seed) + ")";
    return r;
}
constexpr int kFamilies = 16;
constexpr std::uint32_t kSeeds = 12;

struct Tally {
    int records = 0, sound = 0, flagged = 0, failed = 0;
    int silentlyWrongBefore = 0;  // the drop analysis alone: a wrong value, no warning, where the plain one is not wrong
    int silentlyWrongNow = 0;     // the same now
    int offAlike = 0;  // both read alike, more than 1 % off the planted peak (a disturbance moves both)
    int soundReadOtherwise = 0;  // sound, but the drop analysis gave another value within the agreement
};

// The property for one record, and its tally.
void check(const Synthetic& r, calibdata::CalibState& s, drops::DropRecord& rec, drops::DropRecord& alone,
           Tally& tally) {
    plant(s, r);
    const DropReading reading = readAsTheCaptureDoes(s, rec);
    const Alone plain = plainAlone(s, alone);
    const std::string what = r.what + ": drop analysis " + num(reading.program.peakMetric) +
                             (reading.program.excessNoise ? " noisy" : "") + ", plain " + num(plain.peak) +
                             (plain.noisy ? " noisy" : "") + ", shown " + num(rec.PeakMetric);
    ++tally.records;
    // The plain reading inside is the plain analysis alone.
    EXPECT_EQ(reading.plain.measured, plain.measured) << what;
    EXPECT_EQ(reading.plain.peakMetric, plain.peak) << what;
    EXPECT_EQ(reading.plain.excessNoise, plain.noisy) << what;
    switch (reading.verdict) {
    case DropVerdict::Sound:
        ++tally.sound;
        EXPECT_TRUE(plain.measured && !plain.noisy) << what;
        EXPECT_TRUE(drops::PeaksAgree(reading.program.peakMetric, plain.peak, kNoiseLimit)) << what;
        EXPECT_FALSE(rec.ExcessNoise) << what;
        // The value, results and arrays are the plain analysis's alone.
        EXPECT_EQ(rec.PeakMetric, plain.peak) << what << ": the plain analysis's value";
        EXPECT_EQ(differences(rec, alone), "") << what;
        EXPECT_TRUE(reading.plainShown) << what;
        tally.soundReadOtherwise += reading.program.peakMetric != plain.peak;
        if (!right(rec.PeakMetric, r.drop.depth)) ++tally.offAlike;
        break;
    case DropVerdict::Doubtful:
        ++tally.flagged;
        EXPECT_TRUE(rec.ExcessNoise) << what;
        EXPECT_EQ(rec.PeakMetric, reading.program.measured ? reading.program.peakMetric : plain.peak) << what;
        break;
    case DropVerdict::Failed:
        ++tally.failed;
        EXPECT_FALSE(plain.measured) << what;
        EXPECT_FALSE(reading.program.measured) << what;
        EXPECT_EQ(rec.PeakMetric, -1) << what;
        EXPECT_FALSE(rec.ExcessNoise) << what;
        break;
    }
    const bool plainWrong = plain.measured && !plain.noisy && !right(plain.peak, r.drop.depth);
    if (reading.program.measured && !reading.program.excessNoise && !right(reading.program.peakMetric, r.drop.depth) &&
        !plainWrong)
        ++tally.silentlyWrongBefore;
    if (reading.verdict == DropVerdict::Sound && !right(rec.PeakMetric, r.drop.depth) && !plainWrong)
        ++tally.silentlyWrongNow;
}

struct Readings : ::testing::Test {
    std::unique_ptr<calibdata::CalibState> state = droptest::identityState();
    std::unique_ptr<drops::DropRecord> rec = std::make_unique<drops::DropRecord>();
    std::unique_ptr<drops::DropRecord> alone = std::make_unique<drops::DropRecord>();
};

TEST_F(Readings, AValueWithoutAWarningOnlyWhereThePlainAnalysisGivesTheSameWithoutOne) {
    Tally tally;
    for (int family = 0; family < kFamilies; ++family)
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) check(generate(family, seed), *state, *rec, *alone, tally);
    EXPECT_EQ(tally.records, kFamilies * static_cast<int>(kSeeds));
    EXPECT_EQ(tally.silentlyWrongNow, 0);
    EXPECT_GT(tally.sound, tally.records / 3) << "most drops read alike both ways";
    EXPECT_GT(tally.soundReadOtherwise, 0) << "some sound drops hold the plain value where the drop analysis read another";
    std::cout << tally.records << " records: " << tally.sound << " sound (" << tally.soundReadOtherwise
              << " of them read otherwise by the drop analysis), " << tally.flagged << " flagged, " << tally.failed
              << " failed; silently wrong with the drop analysis alone: " << tally.silentlyWrongBefore
              << ", now: " << tally.silentlyWrongNow << "; read alike both ways but off the planted peak: "
              << tally.offAlike << "\n";
    RecordProperty("records", tally.records);
    RecordProperty("flagged", tally.flagged);
    RecordProperty("silently_wrong_before", tally.silentlyWrongBefore);
    RecordProperty("silently_wrong_now", tally.silentlyWrongNow);
}

// The records named when one way of reading was seen to go wrong: each keeps the property,
// and where the plain analysis reads the planted peak the drop is never failed and never
// silently wrong.
TEST_F(Readings, TheNamedRecordsAreNeverSilentlyWrong) {
    struct Case {
        Synthetic record;
        double shownNear;  // the peak the record ends with (flagged or not); 0: not checked
    };
    const auto drop = [](int start, double depth) { return Pulse{start, 450, depth}; };
    const Case cases[] = {
        {{"400 microns, 10 microns 5 ms before, 120 microns 140 ms after", drop(5000, 400),
          {Pulse{5000 - 75 - 150, 150, 10}, Pulse{5000 + 2100, 450, 120}}, {}, 0.001, 0.05}, 0},
        {{"100 microns, 3 microns just before, 60 microns after", drop(5000, 100),
          {Pulse{5000 - 10 - 150, 150, 3}, Pulse{5000 + 2100, 450, 60}}, {}, 0.001, 0.05}, 0},
        {{"30 microns, then 8 Hz of 0.05 g", drop(5000, 30), {}, sine(0.05, 8, 5450, kLast - 5450), 0.001, 0.05}, 0},
        {{"10 microns, then 8 Hz of 0.03 g", drop(5000, 10), {}, sine(0.03, 8, 5450, kLast - 5450), 0.001, 0.02}, 0},
        {{"10 microns at 0.02 g with a drift of 0.003 g/s", drop(5000, 10), {},
          [](int i) { return 0.003 * i / 15000.0; }, 0.001, 0.02}, 0},
        {{"20 microns, then 32 microns 120 ms later", drop(5000, 20), {Pulse{5000 + 1800, 450, 32}}, {}, 0.001, 0.05},
         0},
        {{"3 microns 5 ms before 100 microns", drop(5000, 100), {Pulse{5000 - 75 - 150, 150, 3}}, {}, 0.001, 0.05},
         100},
        // The drop analysis reads the drop from the foot of the movement, 3 microns too deep,
        // within the agreement limit of the plain reading.
        {{"250 microns after the rest moved 3 microns over 9 ms at 0.02 g", drop(5000, 250), {},
          restMoves(3, 135, 5000), 0.001, 0.02}, 250},
    };
    Tally tally;
    for (const Case& c : cases) {
        check(c.record, *state, *rec, *alone, tally);
        const std::string what = c.record.what + ": " + num(rec->PeakMetric);
        if (!rec->ExcessNoise) {
            EXPECT_TRUE(right(rec->PeakMetric, c.record.drop.depth)) << what << " without a warning";
        }
        if (c.shownNear > 0) {
            EXPECT_NE(rec->PeakMetric, -1) << what;
            EXPECT_NEAR(rec->PeakMetric, c.shownNear, 0.01 * c.shownNear) << what;
        }
    }
}

// The record holds one reading to the bit, as that analysis alone (and its noise check)
// leaves the record: the plain one for a sound drop, whatever the drop analysis read, and for
// a doubtful drop to which the drop analysis gave no peak; the drop analysis's for any other
// doubtful drop.
TEST_F(Readings, TheRecordHoldsThePlainReadingUnlessTheDropIsDoubtfulAndTheDropAnalysisReadIt) {
    enum class Holds { Plain, DropAnalysis };
    struct Case {
        const char* what;
        Synthetic record;
        DropVerdict verdict;
        Holds holds;
        bool readingsDiffer;  // the two analyses gave different values
    };
    const Case cases[] = {
        {"a quiet drop", {"", Pulse{5000, 450, 400}, {}, {}, 0.001, 0.05}, DropVerdict::Sound, Holds::Plain, false},
        // The plain analysis's second attempt starts inside the drop.
        {"a drop after a small pulse", {"", Pulse{9000, 450, 400}, {Pulse{7000, 300, 20}}, {}, 0.001, 0.05},
         DropVerdict::Doubtful, Holds::DropAnalysis, true},
        {"a drop after the rest moved, read deeper by the drop analysis",
         {"", Pulse{5000, 450, 250}, {}, restMoves(3, 135, 5000), 0.001, 0.02}, DropVerdict::Sound, Holds::Plain,
         true},
        // The plain analysis's zero period holds the movement: noisy.
        {"a drop after the rest moved, the plain reading noisy",
         {"", Pulse{5000, 450, 250}, {}, restMoves(3, 105, 5000), 0.001, 0.05}, DropVerdict::Doubtful,
         Holds::DropAnalysis, true},
        // The drop analysis fails on a small movement just before the drop; the plain one reads it.
        {"a drop 5 ms after a movement", {"", Pulse{5000, 450, 100}, {Pulse{5000 - 75 - 150, 150, 3}}, {}, 0.001, 0.05},
         DropVerdict::Doubtful, Holds::Plain, true},
    };
    auto other = std::make_unique<drops::DropRecord>();
    for (const Case& c : cases) {
        plant(*state, c.record);
        const DropReading reading = readAsTheCaptureDoes(*state, *rec);
        EXPECT_EQ(reading.verdict, c.verdict) << c.what;
        EXPECT_EQ(reading.plainShown, c.holds == Holds::Plain) << c.what;
        EXPECT_EQ(reading.program.peakMetric != reading.plain.peakMetric, c.readingsDiffer)
            << c.what << ": " << reading.program.peakMetric << " and " << reading.plain.peakMetric;
        EXPECT_EQ(rec->ExcessNoise, c.verdict == DropVerdict::Doubtful) << c.what;
        // The held analysis alone, in the capture's order, on a record of its own.
        drops::PrepareAccelCapture(*state, *alone);
        alone->InitialBurstCapture = false;
        drops::ConvertAccelRecord(*state, *alone);
        const auto result = c.holds == Holds::Plain ? drops::PlainRegressionIntegration(*alone, state->SampleCount)
                                                    : drops::RegressionIntegration(*alone, state->SampleCount);
        ASSERT_EQ(result, drops::AnalysisResult::Done) << c.what;
        drops::ZeroPeriodNoiseCheck(*alone, state->SampleCount, state->NoiseLimit);
        EXPECT_EQ(differences(*rec, *alone), "") << c.what;
        EXPECT_EQ(rec->PeakMetric, c.holds == Holds::Plain ? reading.plain.peakMetric : reading.program.peakMetric)
            << c.what;
        // The search's flag is the drop analysis's in every case.
        drops::PrepareAccelCapture(*state, *other);
        other->InitialBurstCapture = false;
        drops::ConvertAccelRecord(*state, *other);
        drops::RegressionIntegration(*other, state->SampleCount);
        EXPECT_EQ(rec->PulseNotFound, other->PulseNotFound) << c.what;
    }
}

TEST(ReadingsAgree, WithinOnePercentOfThePlainPeakOrTheNoiseLimit) {
    struct Case {
        double program, plain;
        bool agree;
    };
    const Case cases[] = {{400, 404, true},  {400, 405, false}, {100, 104, true}, {100, 104.1, false},
                          {10, 14, true},    {10, 6, true},     {16.3, 10, false}, {990, 1000, true},
                          {989.9, 1000, false}};
    for (const Case& c : cases) EXPECT_EQ(drops::PeaksAgree(c.program, c.plain, 4.0), c.agree) << c.program << " " << c.plain;
}

// The drop page's words for a doubtful drop give both readings in the page's units, or say
// which one gave none.
TEST(DoubtfulDropWords, NameBothReadingsInThePagesUnits) {
    DropReading r;
    r.verdict = DropVerdict::Doubtful;
    r.program = {true, true, 120.0, 4.724, false};
    r.plain = {true, true, 400.0, 15.748, false};
    const std::string metric = drops::DoubtfulDropText(r, false);
    EXPECT_NE(metric.find("Reading past small pulses: 120.0 microns\r\n"), std::string::npos) << metric;
    EXPECT_NE(metric.find("Plain reading: 400.0 microns\r\n"), std::string::npos) << metric;
    EXPECT_NE(metric.find("The peak shown is the reading past small pulses;"), std::string::npos) << metric;
    const std::string english = drops::DoubtfulDropText(r, true);
    EXPECT_NE(english.find("Reading past small pulses: 4.724 mils"), std::string::npos) << english;
    EXPECT_NE(english.find("Plain reading: 15.748 mils"), std::string::npos) << english;

    r.program = {true, false, -1, -1, false};
    r.plain.excessNoise = true;
    r.plainShown = true;
    const std::string failed = drops::DoubtfulDropText(r, false);
    EXPECT_NE(failed.find("Reading past small pulses: no peak found (the analysis failed)"), std::string::npos) << failed;
    EXPECT_NE(failed.find("Plain reading: 400.0 microns, excess noise in the zero array"), std::string::npos) << failed;
    EXPECT_NE(failed.find("The peak shown is the plain reading;"), std::string::npos) << failed;
    EXPECT_EQ(drops::DoubtfulDropTitle(), "Doubtful Drop: The Two Readings Differ");
}

// The trigger sweep compares at every level the value, peak index and rise time that a drop
// read afresh at that trigger shows (the plain reading where both agree, the drop analysis's
// on a doubtful level where it has one), and its own reading of the levels gives the same
// band and leaves the same record.
TEST_F(Readings, TheSweepComparesAtEachLevelWhatADropReadThereShows) {
    struct Case {
        const char* what;
        Synthetic record;
    };
    const Case cases[] = {
        {"a drop that the drop analysis cannot read at the lower levels (a movement 5 ms before it)",
         {"", Pulse{5000, 450, 100}, {Pulse{5000 - 75 - 150, 150, 3}}, {}, 0.001, 0.05}},
        {"a drop that the drop analysis reads deeper (the rest moved just before it)",
         {"", Pulse{5000, 450, 250}, {}, restMoves(3, 135, 5000), 0.001, 0.02}},
    };
    auto fresh = std::make_unique<drops::DropRecord>();
    auto swept = std::make_unique<drops::DropRecord>();
    for (const Case& c : cases) {
        plant(*state, c.record);
        readAsTheCaptureDoes(*state, *rec);
        *swept = *rec;
        int otherwise = 0;  // levels that show the plain value where the drop analysis read another
        const drops::TriggerBand band = drops::Determine_Trigger(*rec, [&](drops::DropRecord& level) {
            const bool carried = level.PulseNotFound;
            const DropReading value = drops::ReadAccelDrop(level, state->SampleCount, drops::kDropNoiseLimit);
            // A drop captured at this trigger, with the search's flag that the sweep carries.
            drops::PrepareAccelCapture(*state, *fresh);
            fresh->InitialBurstCapture = false;
            drops::ConvertAccelRecord(*state, *fresh);
            fresh->TriggerLevel = level.TriggerLevel;
            fresh->PulseNotFound = carried;
            const DropReading shown = drops::ReadAccelDrop(*fresh, state->SampleCount, state->NoiseLimit);
            const std::string what = std::string(c.what) + " at " + num(level.TriggerLevel) + " g";
            EXPECT_EQ(value.verdict, shown.verdict) << what;
            EXPECT_EQ(level.PeakMetric, fresh->PeakMetric) << what;
            EXPECT_EQ(level.PeakIndex, fresh->PeakIndex) << what;
            EXPECT_EQ(level.RiseTime, fresh->RiseTime) << what;
            EXPECT_EQ(level.PulseNotFound, fresh->PulseNotFound) << what;
            EXPECT_EQ(differences(level, *fresh), "") << what;
            if (shown.verdict == DropVerdict::Sound) {
                EXPECT_EQ(level.PeakMetric, shown.plain.peakMetric) << what;
            }
            otherwise += value.plainShown && value.program.peakMetric != value.plain.peakMetric;
        });
        EXPECT_GT(otherwise, 0) << c.what;
        // The sweep's own reading of the levels.
        const drops::TriggerBand own = drops::Determine_Trigger(*swept, state->SampleCount);
        EXPECT_EQ(own.LowerTrigger, band.LowerTrigger) << c.what;
        EXPECT_EQ(own.UpperTrigger, band.UpperTrigger) << c.what;
        EXPECT_EQ(own.AverageTrigger, band.AverageTrigger) << c.what;
        EXPECT_EQ(own.levelsAnalysed, band.levelsAnalysed) << c.what;
        EXPECT_EQ(differences(*swept, *rec), "") << c.what;
        EXPECT_EQ(swept->ExcessNoise, rec->ExcessNoise) << c.what;
    }
}

// The zero period of each reading: the 375 samples (25 ms) up to the fulcrum, cut at the
// record's start; excess noise when the deflection there spreads more than the limit.
TEST(ZeroPeriodNoiseCheck, TheWindowUpToTheFulcrumAndItsSpread) {
    auto rec = std::make_unique<drops::DropRecord>();
    struct Case {
        std::int32_t fulcrum;
        double spread;
        std::int16_t start, end;
        bool excess;
    } cases[] = {
        {1000, 4.0, 625, 1000, false},  // exactly the limit is not excess
        {1000, 4.01, 625, 1000, true},
        {300, 4.01, 0, 300, true},      // a fulcrum below 375: from sample 0
        {-20, 0.0, 0, 0, false},        // a failed analysis's fulcrum before the record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fulcrum " << c.fulcrum << ", spread " << c.spread);
        rec->Deflection.fill(0);
        rec->Deflection(std::max(c.fulcrum - 10, 0)) = c.spread / 2;
        rec->Deflection(std::max(c.fulcrum - 20, 0)) = -c.spread / 2;
        rec->FulcrumIndex = c.fulcrum;
        rec->FulcrumViewMargin = 0;
        drops::ZeroPeriodNoiseCheck(*rec, 15000, kNoiseLimit);
        EXPECT_EQ(rec->NoiseWindowStart, c.start) << c.fulcrum;
        EXPECT_EQ(rec->NoiseWindowEnd, c.end) << c.fulcrum;
        EXPECT_EQ(rec->ExcessNoise, c.excess) << c.fulcrum << " " << c.spread;
        EXPECT_EQ(rec->FulcrumViewMargin, 25);
    }
    // A window past the record's samples holds no noise.
    rec->FulcrumIndex = 1000;
    rec->ExcessNoise = true;
    drops::ZeroPeriodNoiseCheck(*rec, 900, kNoiseLimit);
    EXPECT_FALSE(rec->ExcessNoise);
}

}  // namespace
