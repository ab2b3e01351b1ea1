// What comes before a drop (small pulses, vibration bursts, steps of the zero level) never
// turns the capture's reading of the drop into a silent wrong one: through the capture's
// order, each record is held against the plain pulse analysis (drops/PlainPulseAnalysis.h). Where
// the plain analysis reads the drop within 1 %, flags it or fails, the capture reads it
// within 1 %, flags it or fails. A drop with a quiet lead-in is analysed as the plain
// analysis does it, to the bit.
#include "LeadInRecords.h"
#include "drops/PlainPulseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace leadin_test {

using droptest::LeadInRecord;
using droptest::Pulse;
using droptest::Verdict;

std::string ms(int samples) { return std::to_string(samples / 15) + " ms"; }
std::string num(double x) {
    std::string s = std::to_string(x);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// What the table expects beyond never being silently wrong where the plain analysis is not.
enum class Expect {
    Sound,     // within 1 %, flagged or failed
    TheDrop,   // the drop is measured within 1 % (flagged or not)
};

struct Row {
    LeadInRecord record;
    Expect expect;
    int stepAt = -1;  // a step of the zero level: the fulcrum never lies before it
};

// Trains of one to three small pulses (10 to 45 microns, 10 to 30 ms long, 50 to 200 ms
// apart) before a drop; vibration bursts (0.1 to 0.3 g, 40 to 150 Hz, 20 to 80 ms long,
// ending 5 to 120 ms before the drop) before drops of 50 to 1000 microns; steps of the zero
// level 2 to 15 ms before the drop. Trigger bands of 0.05 and 0.1 g. The grid's last
// dimensions turn with the row, so that every value meets the others without the full
// product.
std::vector<Row> rows() {
    std::vector<Row> rows;
    const double levels[] = {0.05, 0.1};
    int turn = 0;
    for (const double depth : {10.0, 20.0, 30.0, 45.0})
        for (const int count : {1, 2, 3})
            for (const int length : {150, 300, 450})
                for (const int apart : {750, 1500, 3000}) {
                    const double drop = turn % 3 == 2 ? 100.0 : 400.0;
                    const double level = levels[turn++ % 2];
                    LeadInRecord r{std::to_string(count) + " pulses of " + num(depth) + " microns, " + ms(length) +
                                       " long, " + ms(apart) + " apart, before " + num(drop) + " microns at " +
                                       num(level) + " g",
                                   Pulse{11000, 450, drop}, {}, {}, level};
                    for (int k = 1; k <= count; ++k) r.before.push_back(Pulse{11000 - apart * k, length, depth});
                    rows.push_back({r, Expect::TheDrop});
                }
    const double drops[] = {50.0, 100.0, 400.0, 1000.0};
    turn = 0;
    for (const double amplitude : {0.1, 0.2, 0.3})
        for (const double hertz : {40.0, 90.0, 150.0})
            for (const int length : {300, 600, 1200})
                for (const int gap : {75, 300, 900, 1800}) {
                    const double drop = drops[turn % 4];
                    const double level = levels[turn / 4 % 2];
                    ++turn;
                    rows.push_back({{num(amplitude) + " g of " + num(hertz) + " Hz for " + ms(length) + " ending " +
                                         ms(gap) + " before " + num(drop) + " microns at " + num(level) + " g",
                                     Pulse{5000, 450, drop},
                                     {},
                                     droptest::burst(amplitude, hertz, 5000 - gap - length, length),
                                     level},
                                    gap >= 300 ? Expect::TheDrop : Expect::Sound});
                }
    turn = 0;
    for (const double g : {0.02, -0.02, 0.03, -0.03, 0.04, -0.04})
        for (const int before : {30, 75, 105, 150, 225}) {
            const double drop = drops[turn % 4];
            const double level = levels[turn / 4 % 2];
            ++turn;
            const int at = 5000 - before;
            rows.push_back({{"a step of " + num(g) + " g " + ms(before) + " before " + num(drop) + " microns at " +
                                 num(level) + " g",
                             Pulse{5000, 450, drop},
                             {},
                             droptest::step(g, at),
                             level},
                            Expect::Sound,
                            at});
        }
    // The cases named when the search stopped at the first small pulse or measured a burst.
    rows.push_back({{"two pulses of 20 microns, 10 ms long, 100 ms apart, before 400 microns at 0.05 g",
                     Pulse{11000, 450, 400},
                     {Pulse{8000, 150, 20}, Pulse{9500, 150, 20}},
                     {},
                     0.05},
                    Expect::TheDrop});
    for (const auto& [amplitude, drop] : std::vector<std::pair<double, double>>{{0.3, 400}, {0.1, 100}, {0.3, 50}})
        rows.push_back({{num(amplitude) + " g of 40 Hz for 40 ms ending 60 ms before " + num(drop) + " microns at 0.1 g",
                         Pulse{5000, 450, drop},
                         {},
                         droptest::burst(amplitude, 40, 5000 - 900 - 600, 600),
                         0.1},
                        Expect::TheDrop});
    return rows;
}

TEST(LeadIns, NoRecordReadsSilentlyWrongWhereThePlainAnalysisDoesNot) {
    auto state = droptest::identityState();
    auto rec = std::make_unique<drops::DropRecord>();
    for (const Row& row : rows()) {
        const LeadInRecord& r = row.record;
        droptest::plant(*state, r);
        const droptest::Captured plain = droptest::capture(*state, *rec, r, drops::PlainRegressionIntegration);
        const droptest::Captured ours = droptest::capture(*state, *rec, r, drops::RegressionIntegration);
        const std::string what = r.what + ": " + ours.text() + "; the plain analysis " + plain.text();
        if (plain.verdict != Verdict::Wrong) {
            EXPECT_NE(ours.verdict, Verdict::Wrong) << what;
        }
        if (ours.verdict != Verdict::Fails) {
            EXPECT_LT(ours.peakIndex, ours.peakSearchEnd) << what << ": a peak on its window's last sample";
        }
        if (row.expect == Expect::TheDrop) {
            EXPECT_NE(ours.verdict, Verdict::Fails) << what;
            EXPECT_NEAR(ours.peak, r.drop.depth, 0.01 * r.drop.depth) << what;
        }
        // The step is never taken for the pulse's start: the fulcrum lies after it (the means
        // over 1 ms that judge the rest reach 7 samples across it), or where the plain
        // analysis's look-back puts it.
        if (row.stepAt >= 0 && ours.verdict != Verdict::Fails) {
            EXPECT_GE(ours.fulcrum, std::min(plain.fulcrum, row.stepAt - 8)) << what;
        }
    }
}

// The records of the earlier rounds, read both ways as the capture reads them: the planted
// peak, flagged or not, wherever either analysis alone reads the drop; never a wrong value
// without a warning.
TEST(LeadIns, TheTwoReadingsGiveEveryEarlierRecordsPlantedPeakFlaggedOrNot) {
    auto state = droptest::identityState();
    auto rec = std::make_unique<drops::DropRecord>();
    int flagged = 0, count = 0;
    for (const Row& row : rows()) {
        const LeadInRecord& r = row.record;
        droptest::plant(*state, r);
        const droptest::Captured both = droptest::captureBoth(*state, *rec, r);
        const std::string what = r.what + ": " + both.text();
        ++count;
        flagged += both.verdict == Verdict::Flags;
        EXPECT_NE(both.verdict, Verdict::Wrong) << what;
        if (row.expect == Expect::TheDrop) {
            EXPECT_NE(both.verdict, Verdict::Fails) << what;
            EXPECT_NEAR(both.peak, r.drop.depth, 0.01 * r.drop.depth) << what;
        }
    }
    EXPECT_LT(flagged, count) << "most earlier records read alike both ways";
}

// Where the plain analysis reads a drop of 50 microns or more with nothing before it, the
// drop analysis is its own, to the bit: every result and the velocity and deflection it
// leaves; the drop's two readings then leave the plain analysis's reading, without a warning.
TEST(LeadIns, ADropWithAQuietLeadInIsAnalysedAsThePlainAnalysisDoes) {
    auto state = droptest::identityState();
    auto plain = std::make_unique<drops::DropRecord>();
    auto ours = std::make_unique<drops::DropRecord>();
    auto read = std::make_unique<drops::DropRecord>();
    int compared = 0;
    for (const int start : {1000, 5000})
        for (const int length : {150, 450})
            for (const double depth : {50.04, 100.0, 400.0, 1500.0})
                for (const double level : {0.02, 0.05, 0.1, 0.3}) {
                    const LeadInRecord r{"", Pulse{start, length, depth}, {}, {}, level};
                    droptest::plant(*state, r);
                    const auto p = droptest::capture(*state, *plain, r, drops::PlainRegressionIntegration);
                    if (p.verdict != Verdict::Reads || p.peak < 50) continue;
                    droptest::capture(*state, *ours, r, drops::RegressionIntegration);
                    // Both readings leave the drop as the plain analysis alone does, without a warning.
                    const auto both = droptest::captureBoth(*state, *read, r);
                    ++compared;
                    const std::string what = num(depth) + " microns over " + ms(length) + " from " +
                                             std::to_string(start) + " at " + num(level) + " g";
                    EXPECT_EQ(ours->PeakMetric, plain->PeakMetric) << what;
                    EXPECT_EQ(ours->PeakEnglish, plain->PeakEnglish) << what;
                    EXPECT_EQ(ours->PeakIndex, plain->PeakIndex) << what;
                    EXPECT_EQ(ours->FulcrumIndex, plain->FulcrumIndex) << what;
                    EXPECT_EQ(ours->PeakSearchStart, plain->PeakSearchStart) << what;
                    EXPECT_EQ(ours->PeakSearchEnd, plain->PeakSearchEnd) << what;
                    EXPECT_EQ(ours->PulseStartIndex, plain->PulseStartIndex) << what;
                    EXPECT_EQ(ours->RiseTime, plain->RiseTime) << what;
                    EXPECT_EQ(ours->ZeroLevel, plain->ZeroLevel) << what;
                    EXPECT_EQ(ours->InitialZeroLevel, plain->InitialZeroLevel) << what;
                    EXPECT_EQ(ours->VelocityOffsetPost, plain->VelocityOffsetPost) << what;
                    EXPECT_EQ(ours->VelocityOffsetPre, plain->VelocityOffsetPre) << what;
                    EXPECT_EQ(ours->ZeroCalc, plain->ZeroCalc) << what;
                    EXPECT_EQ(ours->ExcessNoise, plain->ExcessNoise) << what;
                    int differing = 0;
                    // The integrations write samples 1 to the record's last but one.
                    for (int i = 1; i < 15000; ++i)
                        differing += ours->Deflection(i) != plain->Deflection(i) || ours->Velocity(i) != plain->Velocity(i);
                    EXPECT_EQ(differing, 0) << what;
                    EXPECT_EQ(both.verdict, Verdict::Reads) << what;
                    EXPECT_FALSE(read->ExcessNoise) << what;
                    EXPECT_EQ(read->PeakMetric, plain->PeakMetric) << what;
                    EXPECT_EQ(read->PeakEnglish, plain->PeakEnglish) << what;
                    EXPECT_EQ(read->PeakIndex, plain->PeakIndex) << what;
                    EXPECT_EQ(read->FulcrumIndex, plain->FulcrumIndex) << what;
                    EXPECT_EQ(read->PulseStartIndex, plain->PulseStartIndex) << what;
                    EXPECT_EQ(read->RiseTime, plain->RiseTime) << what;
                    EXPECT_EQ(read->ZeroLevel, plain->ZeroLevel) << what;
                    EXPECT_EQ(read->VelocityOffsetPost, plain->VelocityOffsetPost) << what;
                    EXPECT_EQ(read->VelocityOffsetPre, plain->VelocityOffsetPre) << what;
                    EXPECT_EQ(read->NoiseWindowStart, plain->NoiseWindowStart) << what;
                    int changed = 0;
                    for (int i = 0; i <= 15000; ++i) {
                        changed += read->RelativeAcceleration(i) != plain->RelativeAcceleration(i) ||
                                   read->RelativeAccelerationG(i) != plain->RelativeAccelerationG(i);
                        if (i >= 1 && i < 15000)
                            changed += read->Deflection(i) != plain->Deflection(i) || read->Velocity(i) != plain->Velocity(i);
                    }
                    EXPECT_EQ(changed, 0) << what;
                }
    EXPECT_GT(compared, 40) << "the plain analysis reads most of these drops";
}

}  // namespace leadin_test
