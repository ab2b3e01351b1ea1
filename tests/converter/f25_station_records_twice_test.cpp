// A record a station holds once (its GPS record, comment record, temperature record) given a
// second time under it, or moved under another station by two records swapped: a warning
// names both lines and says which is kept, and the data set holds what it says. A file with
// one of each under every station gives no warning.
#include "tests/converter/F25Generated.h"
#include "tests/support/CaseRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace stationrecordstwice {
namespace {

// How a file is written: FWD software's shapes or the other program's, its GPS records just
// before each station record or just after it.
struct Shape {
    const char* name;
    bool otherProgram;
    bool gpsAfterStation;
};
const Shape kShapes[] = {
    {"FwdGpsBefore", false, false},
    {"FwdGpsAfter", false, true},
    {"OtherProgramGpsBefore", true, false},
    {"OtherProgramGpsAfter", true, true},
};

// Lines i and j (from 0) exchanged, and the lines the expected keys name with them.
void swapLines(f25gen::File& f, std::size_t i, std::size_t j) {
    std::swap(f.lines[i], f.lines[j]);
    std::swap(f.kinds[i], f.kinds[j]);
    for (auto& [key, v] : f.expected) {
        if (v.line == i + 1)
            v.line = j + 1;
        else if (v.line == j + 1)
            v.line = i + 1;
    }
}

// Four stations, every one with its GPS, comment and temperature records and three drops.
f25gen::File stationFile(const Shape& c) {
    std::mt19937 rng(93);
    f25gen::Plan plan;
    plan.name = c.name;
    plan.otherProgram = c.otherProgram;
    plan.end = {2024, 2, 29};
    plan.endTime = {18, 5};
    for (int i = 0; i < 4; ++i) {
        f25gen::Station st = f25gen::FieldStation(rng, i, {2024, 2, 29}, {9, 10 + i}, 3);
        st.gps = true;
        st.records = true;
        st.comment = "station " + std::to_string(i + 1);
        plan.stations.push_back(st);
    }
    f25gen::File f = f25gen::Generate(plan);
    if (c.gpsAfterStation)
        for (std::size_t i = 0; i + 1 < f.lines.size(); ++i)
            if (f.kinds[i] == "5280" && f.kinds[i + 1] == "5301") swapLines(f, i, i + 1);
    return f;
}

// The lines of station `index` (from 1): its records and drops, as [first, end) of the file's
// lines (from 0); `record` its station record.
struct StationSpan {
    std::size_t first = 0, record = 0, end = 0;
};
StationSpan stationSpan(const f25gen::File& f, int index) {
    int seen = -1;  // the first station record opens no test location
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        if (f.kinds[i] != "5301" || ++seen != index) continue;
        StationSpan s{i > 0 && f.kinds[i - 1] == "5280" ? i - 1 : i, i, i + 1};
        while (s.end < f.lines.size() && f.kinds[s.end] != "5301" &&
               !(f.kinds[s.end] == "5280" && s.end + 1 < f.lines.size() && f.kinds[s.end + 1] == "5301"))
            ++s.end;
        return s;
    }
    ADD_FAILURE() << "no station " << index;
    return {};
}

// The file with station `index`'s drops left out (a station of no drops: its GPS record after
// its station record may be the next station's).
f25gen::File withoutDrops(const f25gen::File& plain, int index) {
    const StationSpan span = stationSpan(plain, index);
    f25gen::File f = plain;
    f.lines.clear();
    f.kinds.clear();
    std::vector<std::size_t> now(plain.lines.size() + 1, 0);  // by line of the plain file, from 1
    for (std::size_t i = 0; i < plain.lines.size(); ++i) {
        if (i >= span.record && i < span.end && plain.kinds[i] == "drop") continue;
        f.lines.push_back(plain.lines[i]);
        f.kinds.push_back(plain.kinds[i]);
        now[i + 1] = f.lines.size();
    }
    const std::string location = "Test Location " + std::to_string(index) + "/";
    std::erase_if(f.expected, [&](const auto& kv) {
        return kv.first.rfind(location + "DropData_", 0) == 0;
    });
    for (auto& [key, v] : f.expected) v.line = now[v.line];
    f.expected[location + "NumberOfDrops"] = {"0", now[span.record + 1]};
    return f;
}

// A second record of each kind, its values other than any station's, and the keys it gives
// (the end of their names) with their values: its test location's first.
struct Second {
    const char* kind;
    const char* line;
    std::vector<std::pair<std::string, std::string>> gives;
};
const Second kSeconds[] = {
    {"5280", "5280,0,     0,+11.1111111,+022.2222222,  33.3, 5, 9, 100,  0.7",
     {{"GPSLocation", "+11.1111111, +022.2222222, 33.3"}}},
    {"5302", "5302,0,0,A,p,0,0,1,0,\"given again\"", {{"TestComment", "given again"}}},
    {"5303", "5303,0,  99.7,  99.8,  99.9",
     {{"TestTemperatures", "99.9, 99.8, 99.7"},
      {"NumberOfTemperatureSensors", "3"},
      {"TemperatureSensorUse", "air, surface, mid-depth"}}},
};

// Whether `text` names line `line` ("line 12" not followed by a digit).
bool namesLine(const std::string& text, std::size_t line) {
    const std::string l = "line " + std::to_string(line);
    for (std::size_t at = text.find(l); at != std::string::npos; at = text.find(l, at + 1))
        if (at + l.size() == text.size() || !std::isdigit(static_cast<unsigned char>(text[at + l.size()]))) return true;
    return false;
}

// The line a warning leaves out ("and line N is left out"; a position given to no test
// location: that line), and the line it keeps ("of line N,", "takes the position of line N").
struct Said {
    std::size_t leftOut = 0, kept = 0;
};
Said said(const std::string& w) {
    Said s;
    static const std::regex leftOut(R"(and line (\d+) is left out$)"),
        nowhere(R"(^[^:]*: line (\d+): .* is given to no test location$)"),
        kept(R"((?:keeps the \w+ of|takes the position of) line (\d+))");
    std::smatch m;
    if (std::regex_search(w, m, leftOut) || std::regex_search(w, m, nowhere)) s.leftOut = std::stoul(m[1]);
    if (std::regex_search(w, m, kept)) s.kept = std::stoul(m[1]);
    return s;
}

// The key, under `location`, that line `line` (from 1, of the file as generated) gives.
std::optional<std::string> keyOfLine(const f25gen::File& f, std::size_t line, const std::string& key) {
    for (const auto& [k, v] : f.expected)
        if (v.line == line && k.size() > key.size() && k.compare(k.size() - key.size(), key.size(), key) == 0 &&
            k.rfind("Test Location ", 0) == 0)
            return k;
    return std::nullopt;
}

using GivenTwice = skmtest::Rows;
using SwappedRecords = skmtest::Rows;
using OnceEach = skmtest::Rows;

// Every kind given a second time after every line of every station (its GPS record after its
// own GPS record too; that, also at a station without drops): one warning, naming the second
// record's line and the line it competes with, one of them left out; the data set is the
// plain file's, but where the second is kept, its value in place of the other's.
TEST_P(GivenTwice, IsNamedWithBothLinesAndTheValueKeptIsTheOneItSays) {
    const Shape& c = skmtest::caseOf<Shape>();
    const f25gen::File plain = stationFile(c);
    std::size_t tried = 0;
    for (int station = 1; station <= 4; ++station)
    for (const bool drops : {true, false}) {
        const f25gen::File f = drops ? plain : withoutDrops(plain, station);
        const StationSpan span = stationSpan(f, station);
        for (const Second& second : kSeconds) {
            const std::string kind = second.kind;
            // Without drops, only a GPS record may stand for the next station.
            if (!drops && kind != "5280") continue;
            for (std::size_t after = span.first; after < span.end; ++after) {
                if (after < span.record && kind != "5280") continue;  // under the station before it
                std::vector<std::string> lines = f.lines;
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after + 1), second.line);
                const std::size_t added = after + 2;  // its line, from 1
                // A line of the plain file, as numbered in the edited one.
                auto edited = [added](std::size_t plain) { return plain >= added ? plain + 1 : plain; };
                SCOPED_TRACE(std::string(c.name) + ": a second record " + kind + " for station " +
                             std::to_string(station) + (drops ? "" : " (its drops left out)") + " at " +
                             f25gen::Shown(lines, added));
                ++tried;
                const f25gen::Converted r = f25gen::Convert(lines);
                ASSERT_FALSE(r.refusal) << *r.refusal;
                ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
                const std::string& w = r.warnings[0];
                EXPECT_TRUE(namesLine(w, added)) << w;
                const Said s = said(w);
                ASSERT_NE(s.leftOut, 0u) << w;
                if (s.leftOut == added) {
                    // The second left out: every value is the plain file's.
                    EXPECT_EQ(f25gen::Differences(f, r.values, lines), "") << w;
                    if (s.kept != 0) {
                        EXPECT_TRUE(namesLine(w, s.kept)) << w;
                    }
                    continue;
                }
                // The other left out, the second kept in its place.
                EXPECT_EQ(s.kept, added) << w;
                std::size_t plainLine = 0;
                for (std::size_t l = 1; l <= f.lines.size(); ++l)
                    if (edited(l) == s.leftOut) plainLine = l;
                ASSERT_NE(plainLine, 0u) << w;
                EXPECT_EQ(f.kinds[plainLine - 1], kind) << w;
                ASSERT_TRUE(keyOfLine(f, plainLine, second.gives[0].first))
                    << "line " << plainLine << " gives no " << second.gives[0].first << ": " << w;
                // What the line left out gave, the second gives.
                f25gen::File want = f;
                for (auto& [key, v] : want.expected)
                    for (const auto& [end, value] : second.gives)
                        if (v.line == plainLine && key.size() > end.size() &&
                            key.compare(key.size() - end.size(), end.size(), end) == 0)
                            v.value = value;
                EXPECT_EQ(f25gen::Differences(want, r.values, lines), "") << w;
            }
        }
    }
    EXPECT_GT(tried, 60u);
}

// Two of a station's records swapped (GPS, station, comment and temperature records, any
// two), at every station after the first: every value as the plain file's, or the line that
// gives it named in a warning.
TEST_P(SwappedRecords, LoseNoValueWithoutNamingItsLine) {
    const Shape& c = skmtest::caseOf<Shape>();
    const f25gen::File f = stationFile(c);
    std::size_t tried = 0, named = 0;
    for (int station = 2; station <= 4; ++station) {
        const StationSpan span = stationSpan(f, station);
        std::vector<std::size_t> records;
        for (std::size_t i = span.first; i < span.end; ++i)
            if (f.kinds[i] != "drop") records.push_back(i);
        for (std::size_t a = 0; a < records.size(); ++a)
            for (std::size_t b = a + 1; b < records.size(); ++b) {
                f25gen::File g = f;
                swapLines(g, records[a], records[b]);
                SCOPED_TRACE(std::string(c.name) + ": station " + std::to_string(station) + ", " +
                             f25gen::Shown(g.lines, records[a] + 1) + " and " + f25gen::Shown(g.lines, records[b] + 1) +
                             " swapped");
                ++tried;
                const f25gen::Converted r = f25gen::Convert(g.lines);
                ASSERT_FALSE(r.refusal) << *r.refusal;
                for (const auto& [key, v] : g.expected) {
                    const auto got = r.values.find(key);
                    if (got != r.values.end() && got->second == v.value) continue;
                    bool warned = false;
                    for (const std::string& w : r.warnings) warned = warned || namesLine(w, v.line);
                    EXPECT_TRUE(warned) << key << ": " << f25gen::Shown(g.lines, v.line) << " gives \"" << v.value
                                        << "\", written \"" << (got == r.values.end() ? "(none)" : got->second)
                                        << "\"; warnings " << testing::PrintToString(r.warnings);
                    named += warned;
                }
            }
    }
    EXPECT_GT(tried, 15u);
    EXPECT_GT(named, 0u);
}

// One of each under every station: no warning, every value.
TEST_P(OnceEach, GivesNoWarning) {
    const Shape& c = skmtest::caseOf<Shape>();
    const f25gen::File f = stationFile(c);
    const f25gen::Converted r = f25gen::Convert(f.lines);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    EXPECT_TRUE(r.warnings.empty()) << testing::PrintToString(r.warnings);
    EXPECT_EQ(f25gen::Differences(f, r.values, f.lines), "");
}

INSTANTIATE_TEST_SUITE_P(Table, GivenTwice, skmtest::rowsOf(kShapes), skmtest::caseName<Shape>);
INSTANTIATE_TEST_SUITE_P(Table, SwappedRecords, skmtest::rowsOf(kShapes), skmtest::caseName<Shape>);
INSTANTIATE_TEST_SUITE_P(Table, OnceEach, skmtest::rowsOf(kShapes), skmtest::caseName<Shape>);

}  // namespace
}  // namespace stationrecordstwice
