// A station's records lost in the middle of an F25 file add its drops to the station before
// it; the drops' own numbers, starting again, show it, and a warning names that line. The
// drops are kept where the format reads them.
#include "tests/converter/F25Generated.h"
#include "tests/support/CaseRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// How a file's drops are numbered within each station.
struct Numbering {
    const char* name;
    std::vector<const char*> numbers;
};

// Numberings that leave their first number: a sequence begun again shows.
const Numbering kNumberings[] = {
    {"InOrder", {"1", "2", "3", "4"}},
    {"ByDropHeight", {"1", "1", "2", "2", "3", "3"}},
    {"Descending", {"4", "3", "2", "1"}},
    {"FromZero", {"0", "1", "2"}},
};
// Every numbering, those that never leave their first number too.
const Numbering kEveryNumbering[] = {
    {"InOrder", {"1", "2", "3", "4"}},
    {"ByDropHeight", {"1", "1", "2", "2", "3", "3"}},
    {"Descending", {"4", "3", "2", "1"}},
    {"FromZero", {"0", "1", "2"}},
    {"OneDrop", {"1"}},
    {"AllAtOneHeight", {"4", "4", "4", "4", "4"}},
};

using DropNumbers = skmtest::Rows;
using WholeStations = skmtest::Rows;

// A field file of eight stations in the shapes FWD software writes, every station's drops
// numbered alike.
f25gen::File fieldFile(const Numbering& c) {
    std::mt19937 rng(89);
    f25gen::Plan plan;
    plan.name = c.name;
    plan.end = {2024, 5, 13};
    plan.endTime = {17, 2};
    for (int i = 0; i < 8; ++i) {
        f25gen::Station st = f25gen::FieldStation(rng, i, {2024, 5, 13}, {8 + i / 60, i * 7 % 60}, 1);
        st.dropNumbers.assign(c.numbers.begin(), c.numbers.end());
        plan.stations.push_back(st);
    }
    return f25gen::Generate(plan);
}

// The lines of station `index` (from 1): its records (GPS, station, comment, temperatures) and
// its drops, as [first, end) of the file's lines (from 0).
std::pair<std::size_t, std::size_t> stationLines(const f25gen::File& f, int index) {
    int seen = -1;  // the first station record opens no test location
    std::size_t first = 0;
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        if (f.kinds[i] != "5301") continue;
        if (++seen == index) {
            first = f.kinds[i - 1] == "5280" ? i - 1 : i;
            std::size_t end = i + 1;
            while (end < f.lines.size() && f.kinds[end] != "5280" && f.kinds[end] != "5301") ++end;
            return {first, end};
        }
    }
    ADD_FAILURE() << "no station " << index;
    return {0, 0};
}

// A station's records lost, or its station record alone, after any station: one warning naming
// the line of its first drop, whose numbers start again; every drop kept in the station before.
TEST_P(DropNumbers, StartingAgainAfterALostStationRecordIsNamed) {
    const Numbering& c = skmtest::caseOf<Numbering>();
    const f25gen::File f = fieldFile(c);
    for (int lost = 2; lost <= 8; ++lost) {
        for (const bool recordAlone : {false, true}) {
            const auto [first, end] = stationLines(f, lost);
            std::vector<std::string> lines = f.lines;
            std::size_t from = first, to = end;
            while (f.kinds[to - 1] == "drop") --to;  // its drops stay
            if (recordAlone) {
                from = first;
                while (f.kinds[from] != "5301") ++from;
                to = from + 1;
            }
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to));
            std::size_t firstDrop = from;  // of the file as read, from 0
            while (f.kinds[firstDrop] != "drop") ++firstDrop;
            firstDrop -= to - from;
            const std::string what = f.name + ": the " + (recordAlone ? "station record" : "records") +
                                     " of station " + std::to_string(lost) + " lost, its first drop at " +
                                     f25gen::Shown(lines, firstDrop + 1);
            SCOPED_TRACE(what);
            const f25gen::Converted r = f25gen::Convert(lines);
            ASSERT_FALSE(r.refusal) << *r.refusal;
            // One warning at its first drop; with its station record alone lost, its comment and
            // temperature records, the second of the station before it, are named too, and left out.
            std::size_t dropWarnings = 0;
            std::vector<std::string> others;
            for (const std::string& w : r.warnings) {
                if (w.rfind(std::string(f25gen::kPath) + ": line " + std::to_string(firstDrop + 1) + ": the drop", 0) ==
                    0) {
                    ++dropWarnings;
                    EXPECT_NE(w.find("start again"), std::string::npos) << w;
                } else {
                    others.push_back(w);
                }
            }
            EXPECT_EQ(dropWarnings, 1u) << testing::PrintToString(r.warnings);
            if (!recordAlone) {
                EXPECT_TRUE(others.empty()) << testing::PrintToString(r.warnings);
            }
            // (Its GPS record, held for the next station record, is named where the next one's
            // follows it, or at the file's end.)
            for (const std::string& w : others)
                EXPECT_TRUE(w.ends_with("is left out") || w.ends_with("is given to no test location")) << w;
            if (recordAlone) {
                for (std::size_t i = to; i < end; ++i) {
                    if (f.kinds[i] != "5302" && f.kinds[i] != "5303") continue;
                    const std::string named = std::string(f25gen::kPath) + ": line " + std::to_string(i - (to - from) + 1) + ": ";
                    EXPECT_EQ(std::count_if(others.begin(), others.end(),
                                            [&](const std::string& w) { return w.rfind(named, 0) == 0; }),
                              1)
                        << named << " in " << testing::PrintToString(others);
                }
            }
            // Its drops follow those of the station before it, which keeps its own records.
            const std::string before = "Test Location " + std::to_string(lost - 1) + "/";
            const std::string gone = "Test Location " + std::to_string(lost) + "/";
            const std::size_t drops = c.numbers.size();
            EXPECT_EQ(r.values.at(before + "NumberOfDrops"), std::to_string(2 * drops));
            for (std::size_t d = 1; d <= drops; ++d)
                EXPECT_EQ(r.values.at(before + "DropData_" + std::to_string(drops + d)),
                          f.expected.at(gone + "DropData_" + std::to_string(d)).value)
                    << "drop " << d;
            EXPECT_EQ(r.values.at("Deflection Data/NumberOfTestLocations"), "7");
            for (const char* key : {"TestTemperatures", "TestComment", "GPSLocation"}) {
                const auto want = f.expected.find(before + key);
                const auto got = r.values.find(before + key);
                EXPECT_EQ(got == r.values.end() ? "(none)" : got->second,
                          want == f.expected.end() ? "(none)" : want->second.value)
                    << before + key;
            }
        }
    }
}

// Every station whole: no word, whatever the numbering.
TEST_P(WholeStations, AreNoWarningWhateverTheirDropNumbers) {
    const Numbering& c = skmtest::caseOf<Numbering>();
    const f25gen::File f = fieldFile(c);
    SCOPED_TRACE(f.name);
    const f25gen::Converted r = f25gen::Convert(f.lines);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    EXPECT_TRUE(r.warnings.empty()) << testing::PrintToString(r.warnings);
    EXPECT_EQ(f25gen::Differences(f, r.values, f.lines), "");
}

INSTANTIATE_TEST_SUITE_P(Table, DropNumbers, skmtest::rowsOf(kNumberings), skmtest::caseName<Numbering>);
INSTANTIATE_TEST_SUITE_P(Table, WholeStations, skmtest::rowsOf(kEveryNumbering), skmtest::caseName<Numbering>);

}  // namespace
