// The two readings of an accelerometer drop (ReadAccelDrop): a value stands without a
// warning only where the plain analysis, run alone on the same record, gives the same value
// without one; every other drop with a value is flagged, and a drop fails only when both
// readings fail. Generated records of many families (movements before the drop, bounces and
// vibration after it, double drops, drift, hum, steps, trains, bursts, noise, small and large
// drops, trigger bands of 0.02 to 0.2 g) with a fixed set of seeds, and the records named
// when one way of reading was seen to go wrong.
#include "DropFixtures.h"
#include "drops/AccelCapture.h"
#include "drops/DropReading.h"
#include "drops/PlainPulseAnalysis.h"
#include "drops/PulseAnalysis.h"
#include "drops/TriggerSweep.h"

#include <gtest/gtest.h>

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
        drops::ZeroPeriodNoiseCheck(s, rec);
        a = {true, rec.PeakMetric, rec.ExcessNoise};
    }
    return a;
}

// Within 1 % of the planted peak (at least 0.5 micron): read right.
bool right(double value, double planted) { return std::abs(value - planted) <= std::max(0.01 * planted, 0.5); }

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
constexpr int kFamilies = 15;
constexpr std::uint32_t kSeeds = 12;

struct Tally {
    int records = 0, sound = 0, flagged = 0, failed = 0;
    int silentlyWrongBefore = 0;  // the drop analysis alone: a wrong value, no warning, where the plain one is not wrong
    int silentlyWrongNow = 0;     // the same now
    int offAlike = 0;  // both read alike, more than 1 % off the planted peak (a disturbance moves both)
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
        EXPECT_TRUE(drops::PeaksAgree(rec.PeakMetric, plain.peak, kNoiseLimit)) << what;
        EXPECT_FALSE(rec.ExcessNoise) << what;
        EXPECT_EQ(rec.PeakMetric, reading.program.peakMetric) << what << ": the drop analysis's value";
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
    std::cout << tally.records << " records: " << tally.sound << " sound, " << tally.flagged << " flagged, "
              << tally.failed << " failed; silently wrong with the drop analysis alone: " << tally.silentlyWrongBefore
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

// Where the drop analysis gives a peak the record is its own reading to the bit, whatever the
// plain reading says; where it gives none, the record is the plain analysis's.
TEST_F(Readings, TheRecordHoldsTheDropAnalysisReadingWhereItHasOneElseThePlainOne) {
    auto own = std::make_unique<drops::DropRecord>();
    struct Case {
        const char* what;
        Synthetic record;
    };
    const Case cases[] = {
        {"a quiet drop", {"", Pulse{5000, 450, 400}, {}, {}, 0.001, 0.05}},
        {"a drop after a small pulse", {"", Pulse{9000, 450, 400}, {Pulse{7000, 300, 20}}, {}, 0.001, 0.05}},
        // The drop analysis fails on a small movement just before the drop; the plain one reads it.
        {"a drop 5 ms after a movement", {"", Pulse{5000, 450, 100}, {Pulse{5000 - 75 - 150, 150, 3}}, {}, 0.001, 0.05}},
    };
    for (const Case& c : cases) {
        plant(*state, c.record);
        const DropReading reading = readAsTheCaptureDoes(*state, *rec);
        drops::PrepareAccelCapture(*state, *own);
        own->InitialBurstCapture = false;
        drops::ConvertAccelRecord(*state, *own);
        const auto ownResult = drops::RegressionIntegration(*own, state->SampleCount);
        if (ownResult == drops::AnalysisResult::Failed) {
            drops::PrepareAccelCapture(*state, *own);
            own->InitialBurstCapture = false;
            drops::PlainRegressionIntegration(*own, state->SampleCount);
            EXPECT_TRUE(reading.plainShown) << c.what;
        } else {
            EXPECT_FALSE(reading.plainShown) << c.what;
        }
        EXPECT_EQ(rec->PeakMetric, own->PeakMetric) << c.what;
        EXPECT_EQ(rec->PeakEnglish, own->PeakEnglish) << c.what;
        EXPECT_EQ(rec->PeakIndex, own->PeakIndex) << c.what;
        EXPECT_EQ(rec->FulcrumIndex, own->FulcrumIndex) << c.what;
        EXPECT_EQ(rec->PulseStartIndex, own->PulseStartIndex) << c.what;
        EXPECT_EQ(rec->RiseTime, own->RiseTime) << c.what;
        EXPECT_EQ(rec->ZeroLevel, own->ZeroLevel) << c.what;
        EXPECT_EQ(rec->ZeroCalcCaption(1), own->ZeroCalcCaption(1)) << c.what;
        int differing = 0;
        // The integrations write samples 1 to the record's last but one.
        for (int i = 1; i < kLast; ++i)
            differing += rec->Deflection(i) != own->Deflection(i) || rec->Velocity(i) != own->Velocity(i) ||
                         rec->RelativeAcceleration(i) != own->RelativeAcceleration(i);
        EXPECT_EQ(differing, 0) << c.what;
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

// The trigger sweep reads every level through the same function, for its value only: the
// value is the one the full reading gives (the plain reading where the drop analysis gives
// none), level by level.
TEST_F(Readings, TheSweepReadsEachLevelForTheValueTheFullReadingGives) {
    // A drop that the drop analysis cannot read at the lower levels (a movement 5 ms before it).
    plant(*state, {"", Pulse{5000, 450, 100}, {Pulse{5000 - 75 - 150, 150, 3}}, {}, 0.001, 0.05});
    readAsTheCaptureDoes(*state, *rec);
    auto full = std::make_unique<drops::DropRecord>();
    int levels = 0, plainLevels = 0;
    drops::Determine_Trigger(*rec, [&](drops::DropRecord& level) {
        // Every third level is read in full on a copy as well (a full copy costs its time).
        const bool compare = levels++ % 3 == 0;
        if (compare) *full = level;
        const DropReading value =
            drops::ReadAccelDrop(level, state->SampleCount, kNoiseLimit, drops::ReadingScope::ValueOnly);
        plainLevels += value.plainShown;
        if (!compare) return;
        drops::ReadAccelDrop(*full, state->SampleCount, kNoiseLimit);
        EXPECT_EQ(value.verdict == DropVerdict::Failed, full->PeakMetric == -1) << level.TriggerLevel;
        EXPECT_EQ(level.PeakMetric, full->PeakMetric) << level.TriggerLevel;
        EXPECT_EQ(level.PeakIndex, full->PeakIndex) << level.TriggerLevel;
        EXPECT_EQ(level.RiseTime, full->RiseTime) << level.TriggerLevel;
        EXPECT_EQ(level.PulseNotFound, full->PulseNotFound) << level.TriggerLevel;
    });
    EXPECT_GT(levels, 1);
    EXPECT_GT(plainLevels, 0) << "the levels at which the drop analysis gives no peak read the plain way";
}

}  // namespace
