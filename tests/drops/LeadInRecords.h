#pragma once
// Drops with something before them (a train of small pulses, a vibration burst, a step of
// the accelerometer's zero level), run through the accelerometer capture's steps:
// conversion, range check, then one pulse analysis and its zero-period noise check, or the
// drop's two readings (ReadAccelDrop). What the capture reports of each is sorted into a
// reading within 1 % of the planted peak, a flagged drop (excess noise), a failed analysis,
// or a silent wrong reading.
#include "DropFixtures.h"
#include "drops/AccelCapture.h"
#include "drops/DropReading.h"
#include "drops/PulseAnalysis.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace droptest {

using Analyse = std::function<drops::AnalysisResult(drops::DropRecord&, std::int32_t)>;

// A record: a drop, whatever comes before it, and noise of 0.001 g.
struct LeadInRecord {
    std::string what;
    Pulse drop;
    std::vector<Pulse> before;           // small pulses before the drop
    std::function<double(int)> leadIn;   // g added to each sample (a burst, a step)
    double triggerLevel = 0.05;
};

enum class Verdict { Reads, Flags, Fails, Wrong };

inline const char* name(Verdict v) {
    switch (v) {
    case Verdict::Reads: return "reads it";
    case Verdict::Flags: return "flags it";
    case Verdict::Fails: return "fails";
    case Verdict::Wrong: return "reads it wrong";
    }
    return "";
}

struct Captured {
    Verdict verdict = Verdict::Wrong;
    double peak = 0;
    std::int32_t peakIndex = 0;
    std::int32_t peakSearchEnd = 0;
    std::int32_t fulcrum = 0;
    std::string text() const {
        return std::string(name(verdict)) + " (" + std::to_string(peak) + " at " + std::to_string(peakIndex) +
               ", window to " + std::to_string(peakSearchEnd) + ", fulcrum " + std::to_string(fulcrum) + ")";
    }
};

// The samples of `r` in volts (the state's correction takes volts as g) into `s`.
inline void plant(calibdata::CalibState& s, const LeadInRecord& r, int last = 15000) {
    std::mt19937 random(29);
    for (int i = 0; i <= last; ++i) {
        double g = 1.0 + r.drop.g(i);
        for (const auto& p : r.before) g += p.g(i);
        if (r.leadIn) g += r.leadIn(i);
        const double noise = (random() + random() + random()) / 4294967296.0 - 1.5;
        s.CapturedVolts(i) = static_cast<float>(g + 0.002 * noise);
    }
    s.SampleCount = last;
    s.AccelSensitivity = r.triggerLevel;
}

// What the capture left in `rec`, judged against the planted drop of `r`.
inline Captured judged(const drops::DropRecord& rec, const LeadInRecord& r, bool failed) {
    Captured c;
    const double depth = r.drop.depth;
    c.verdict = failed                                                ? Verdict::Fails
                : rec.ExcessNoise                                     ? Verdict::Flags
                : std::abs(rec.PeakMetric - depth) <= 0.01 * depth    ? Verdict::Reads
                                                                      : Verdict::Wrong;
    c.peak = rec.PeakMetric;
    c.peakIndex = rec.PeakIndex;
    c.peakSearchEnd = rec.PeakSearchEnd;
    c.fulcrum = rec.FulcrumIndex;
    return c;
}

// The capture's steps after the block is in, with `analyse` as its pulse analysis.
inline Captured capture(calibdata::CalibState& s, drops::DropRecord& rec, const LeadInRecord& r,
                        const Analyse& analyse) {
    drops::PrepareAccelCapture(s, rec);
    rec.InitialBurstCapture = false;
    if (!drops::ConvertAccelRecord(s, rec)) return Captured{};
    drops::AccelRangeCheck(s);
    const bool failed = analyse(rec, s.SampleCount) == drops::AnalysisResult::Failed;
    if (failed) rec.ExcessNoise = false;
    else drops::ZeroPeriodNoiseCheck(rec, s.SampleCount, s.NoiseLimit);
    return judged(rec, r, failed);
}

// The capture's steps after the block is in, with the drop's two readings (ReadAccelDrop),
// which make their own noise checks and mark a doubtful drop as noisy.
inline Captured captureBoth(calibdata::CalibState& s, drops::DropRecord& rec, const LeadInRecord& r) {
    drops::PrepareAccelCapture(s, rec);
    rec.InitialBurstCapture = false;
    if (!drops::ConvertAccelRecord(s, rec)) return Captured{};
    drops::AccelRangeCheck(s);
    const drops::DropReading reading = drops::ReadAccelDrop(rec, s.SampleCount, s.NoiseLimit);
    return judged(rec, r, reading.verdict == drops::DropVerdict::Failed);
}

// A sine of `amplitude` g and `hertz` from `begin` for `samples` samples.
inline std::function<double(int)> burst(double amplitude, double hertz, int begin, int samples) {
    return [=](int i) {
        return i >= begin && i < begin + samples
                   ? amplitude * std::sin(2 * std::numbers::pi * hertz * (i - begin) / 15000.0)
                   : 0.0;
    };
}

// The zero level moves by `g` from sample `at` on.
inline std::function<double(int)> step(double g, int at) {
    return [=](int i) { return i >= at ? g : 0.0; };
}

}  // namespace droptest
