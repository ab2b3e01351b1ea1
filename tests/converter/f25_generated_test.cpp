// F25 files generated over the kind of every record, not over the samples: stations at every
// hour and minute, end records on every day of the week, GPS records, lanes of a whole
// number, comments ending in an empty field, the other program's shapes. Each converts with
// every key of every section as its lines give it and no warning; lengthened at the end of a
// record kind, or of every record, by one or two fields of each kind a writer adds, it still
// does, with at most one warning for the file; and a decimal comma in a place that holds a
// number with a fraction is refused, or warned naming its line, never read as another number.
#include "tests/converter/F25Generated.h"
#include "tests/support/CaseRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace f25generated {
namespace {

// ---- The files ----

// Fourteen field files, every second one in the other program's shapes; their end dates 33
// days apart fall on every day of the week in each shape (files 0, 2, ..., 12 and 1, 3, ...,
// 13), across years, months and a leap day; the first station of each is measured between
// midnight and one o'clock.
const std::vector<f25gen::File>& fieldFiles() {
    static const std::vector<f25gen::File> files = [] {
        std::vector<f25gen::File> out;
        std::mt19937 rng(8904);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        static const char* const metricFactors[] = {"1.000", "89.00", "90.5", "0.998", "1.0021"};
        static const char* const englishFactors[] = {"1.000", "0.9987", "1.002"};
        for (int i = 0; i < 14; ++i) {
            f25gen::Plan s;
            s.otherProgram = i % 2 == 1;
            s.metric = i % 3 != 2;
            s.stationUnit = s.metric ? 2 + pick(2) : 4 + pick(6);
            s.end = f25gen::dayAfter({2023, 12, 25}, i * 33);
            s.endTime = {pick(24), pick(60)};
            s.pavementType = i % 4 == 0;
            if (s.otherProgram) {
                s.loadCellGain = "1.002E+000";
                s.loadCellFactor = "9.990E-001";
            } else {
                s.loadCellFactor = s.metric ? metricFactors[i / 2 % 5] : englishFactors[i / 2 % 3];
            }
            const int stations = 4 + pick(2);
            for (int k = 0; k < stations; ++k) {
                const f25gen::Clock at = k == 0 ? f25gen::Clock{0, (i * 7) % 24} : f25gen::Clock{pick(24), pick(60)};
                f25gen::Station st = f25gen::FieldStation(rng, i * 10 + k, f25gen::dayAfter(s.end, k == 0 ? -1 : 0), at,
                                                          2 + pick(2));
                if (k == 2) st.samples = 2 + pick(2);
                s.stations.push_back(st);
            }
            const int wd = f25gen::weekday(s.end);
            s.name = "field file " + std::to_string(i) + (s.otherProgram ? " (the other program's shapes" : " (FWD shapes") +
                     (s.metric ? ", metric" : ", English") + ", ending on a " + f25gen::weekdayName(wd) + ")";
            out.push_back(f25gen::Generate(s));
        }
        return out;
    }();
    return files;
}

// The files of a station at every minute of some hours of the day, each its station record
// and one drop: hour 00 and every sixth hour from `from` (0 to 5). The six together hold every
// minute of every hour.
constexpr int kClockFiles = 6;
const f25gen::File& clockFile(int from) {
    static const std::vector<f25gen::File> files = [] {
        std::vector<f25gen::File> out;
        for (int first = 0; first < kClockFiles; ++first) {
            std::mt19937 rng(1440 + static_cast<unsigned>(first));
            f25gen::Plan s;
            s.name = "the file of a station at every minute of hour 00 and of every sixth hour from " + f25gen::two(first);
            s.end = {2025, 3, 9};
            s.endTime = {23, 59};
            for (int h = 0; h < 24; ++h) {
                if (h != 0 && h % kClockFiles != first) continue;
                for (int m = 0; m < 60; ++m) {
                    f25gen::Station st = f25gen::FieldStation(rng, h * 60 + m, {2025, 3, 9}, {h, m}, 1);
                    st.gps = false;
                    st.records = false;
                    s.stations.push_back(st);
                }
            }
            out.push_back(f25gen::Generate(s));
        }
        return out;
    }();
    return files[static_cast<std::size_t>(from)];
}

// ---- What went wrong, said once for a test ----

// The conversions of a test that went wrong, each named by its file, line and value; given as
// one failure at the end, the first few in full.
class Faults {
public:
    void add(std::string what) {
        if (all_++ < kShown) shown_.push_back(std::move(what));
    }
    void count() { ++tried_; }
    ~Faults() {
        if (all_ == 0) return;
        std::string text = std::to_string(all_) + " of " + std::to_string(tried_) + " generated files went wrong";
        for (const std::string& s : shown_) text += "\n  - " + s;
        if (all_ > kShown) text += "\n  ... and " + std::to_string(all_ - kShown) + " more";
        ADD_FAILURE() << text;
    }

private:
    static constexpr std::size_t kShown = 8;
    std::size_t all_ = 0, tried_ = 0;
    std::vector<std::string> shown_;
};

// The line a refusal or a warning names ("line N: ..."), or 0.
std::size_t namedLine(const std::string& text) {
    const std::size_t at = text.find("line ");
    if (at == std::string::npos) return 0;
    std::size_t n = 0;
    for (std::size_t i = at + 5; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + static_cast<std::size_t>(text[i] - '0');
    return n;
}

// `lines`, as `f`'s edited, convert with every key as `f` gives it and at most `warnings`
// warnings; else what went wrong, naming the file, the line and the value.
void ExpectEveryValue(Faults& faults, const f25gen::File& f, const std::vector<std::string>& lines,
                      const std::string& edit, std::size_t warnings) {
    faults.count();
    const f25gen::Converted r = f25gen::Convert(lines);
    const std::string name = f.name + edit;
    if (r.refusal) {
        faults.add(name + ": refused at " + f25gen::Shown(lines, namedLine(*r.refusal)) + ": " + *r.refusal);
        return;
    }
    std::string wrong = f25gen::Differences(f, r.values, lines);
    if (r.warnings.size() > warnings) {
        wrong += (wrong.empty() ? "" : "; ") + std::to_string(r.warnings.size()) + " warnings, the first at " +
                 f25gen::Shown(lines, namedLine(r.warnings[0])) + ": " + r.warnings[0];
    }
    if (!wrong.empty()) faults.add(name + ": " + wrong);
}

// ---- The plain files ----

// The field files of one shape: those of the FWD's (even) or the other program's (odd).
std::vector<const f25gen::File*> filesOfShape(bool otherProgram) {
    std::vector<const f25gen::File*> files;
    for (std::size_t i = otherProgram ? 1 : 0; i < fieldFiles().size(); i += 2) files.push_back(&fieldFiles()[i]);
    return files;
}

TEST(F25GeneratedFiles, InTheShapesFwdSoftwareWritesConvertWithEveryValueAndNoWarning) {
    Faults faults;
    for (const f25gen::File* f : filesOfShape(false)) ExpectEveryValue(faults, *f, f->lines, "", 0);
    for (int from = 0; from < kClockFiles; ++from) ExpectEveryValue(faults, clockFile(from), clockFile(from).lines, "", 0);
}

TEST(F25GeneratedFiles, InTheOtherProgramsShapesConvertWithEveryValueAndNoWarning) {
    Faults faults;
    for (const f25gen::File* f : filesOfShape(true)) ExpectEveryValue(faults, *f, f->lines, "", 0);
}

// A load cell factor as the FWD writes it, a whole number too: what the file says, never
// judged by its size (only a decimal comma that the file shows splits a number).
TEST(F25GeneratedFiles, ALoadCellFactorOfEveryWrittenFormConvertsAsWritten) {
    Faults faults;
    std::mt19937 rng(5200);
    for (const char* factor : {"1.000", "0.998", "1.0021", "89.00", "90.5", "90", "100", "1"}) {
        f25gen::Plan s;
        s.name = std::string("a field file of the load cell factor \"") + factor + "\"";
        s.end = {2014, 7, 7};
        s.endTime = {8, 42};
        s.loadCellFactor = factor;
        for (int k = 0; k < 2; ++k) s.stations.push_back(f25gen::FieldStation(rng, k, s.end, {8, 10 + k}, 4));
        const f25gen::File f = f25gen::Generate(s);
        ExpectEveryValue(faults, f, f.lines, "", 0);
    }
}

// ---- Records lengthened at their end ----

// One or two fields of each kind a writer adds at the end of a record: a zero, a negative
// whole number, a zero with a decimal, a fraction, a year, a word, an empty field.
struct Added {
    const char* name;
    const char* text;
};
const Added kAdded[] = {
    {"Zero", ",0"},
    {"MinusOne", ",-1"},
    {"ZeroPointZero", ",0.0"},
    {"OnePointFive", ",1.5"},
    {"Year", ",2014"},
    {"Word", ",x"},
    {"Empty", ","},
    {"TwoZeros", ",0,0"},
    {"TwoMinusOnes", ",-1,-1"},
    {"TwoZeroPointZeros", ",0.0,0.0"},
    {"TwoFractions", ",1.5,1.5"},
    {"TwoYears", ",2014,2014"},
    {"TwoWords", ",x,y"},
    {"TwoEmpty", ",,"},
    {"ZeroThenMinusOne", ",0,-1"},
    {"MinusOneThenZeroPointZero", ",-1,0.0"},
    {"ZeroPointZeroThenFraction", ",0.0,1.5"},
    {"FractionThenYear", ",1.5,2014"},
    {"YearThenWord", ",2014,x"},
    {"WordThenEmpty", ",x,"},
    {"EmptyThenZero", ",,0"},
};

using LengthenedRecords = skmtest::Rows;

// The record kinds of the files ("5301", "5201" for every sensor record, ...), records only.
std::vector<std::string> recordKinds() {
    std::vector<std::string> kinds;
    for (const f25gen::File& f : fieldFiles())
        for (const std::string& k : f.kinds)
            if (k != "drop" && k != "sample" && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    return kinds;
}

std::vector<std::string> lengthened(const f25gen::File& f, const char* added, auto&& which) {
    std::vector<std::string> lines = f.lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (which(f.kinds[i])) lines[i] += added;
    return lines;
}

bool isRecord(const std::string& kind) { return kind != "drop" && kind != "sample"; }

// Each record kind alone lengthened: the end and station records in every file of the shape
// (every weekday, a station between midnight and one) and the station records of the file of
// every minute of some hours; every other kind in a file of the shape drawn for it.
void EachKindAlone(const Added& a, bool otherProgram) {
    const auto variant = static_cast<std::size_t>(&a - kAdded);
    Faults faults;
    const std::vector<const f25gen::File*> files = filesOfShape(otherProgram);
    std::mt19937 rng(static_cast<unsigned>(variant) + (otherProgram ? 100 : 1));
    for (const std::string& kind : recordKinds()) {
        const std::string edit = " with \"" + std::string(a.text) + "\" added to every " + kind + " record";
        auto same = [&kind](const std::string& k) { return k == kind; };
        std::vector<const f25gen::File*> judged;
        for (const f25gen::File* f : files)
            if (std::find(f->kinds.begin(), f->kinds.end(), kind) != f->kinds.end()) judged.push_back(f);
        if (judged.empty()) continue;
        if (kind != "5011" && kind != "5301") judged = {judged[rng() % judged.size()]};
        for (const f25gen::File* f : judged) ExpectEveryValue(faults, *f, lengthened(*f, a.text, same), edit, 1);
        if (kind == "5301" && !otherProgram) {
            const f25gen::File& clock = clockFile(static_cast<int>(variant % kClockFiles));
            ExpectEveryValue(faults, clock, lengthened(clock, a.text, same), edit, 1);
        }
    }
}

// Every record of every file of the shape lengthened, and every line (drops and samples too).
void AllTogether(const Added& a, bool otherProgram) {
    Faults faults;
    for (const f25gen::File* f : filesOfShape(otherProgram)) {
        ExpectEveryValue(faults, *f, lengthened(*f, a.text, isRecord),
                         " with \"" + std::string(a.text) + "\" added to every record", 1);
        ExpectEveryValue(faults, *f, lengthened(*f, a.text, [](const std::string&) { return true; }),
                         " with \"" + std::string(a.text) + "\" added to every line, drops and samples too", 1);
    }
}

// Records written short of their layout, as devices write them too: the end record stopping
// at its minute (no weekday, name or day of the year), the GPS records at their altitude. With
// every record lengthened, the fields added to a short record stand in places it left out; they
// are passed over as the longer records' are, though the end record comes before the file has
// shown that its writer adds them.
std::vector<std::string> writtenShort(const f25gen::File& f, const char* added) {
    std::vector<std::string> lines = f.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t keep = f.kinds[i] == "5011" ? 8 : f.kinds[i] == "5280" ? 6 : 0;
        if (keep != 0) {
            std::vector<std::string> fields = readertest::FieldsOf(lines[i]);
            fields.resize(std::min(fields.size(), keep));
            lines[i] = readertest::JoinFields(fields);
        }
        if (isRecord(f.kinds[i])) lines[i] += added;
    }
    return lines;
}

TEST_P(LengthenedRecords, AllTogetherWithRecordsWrittenShortOfTheirLayoutConvertWithEveryValue) {
    const Added& a = skmtest::caseOf<Added>();
    Faults faults;
    for (const bool otherProgram : {false, true})
        for (const f25gen::File* f : filesOfShape(otherProgram)) {
            ExpectEveryValue(faults, *f, writtenShort(*f, ""), " with its end and GPS records written short", 0);
            ExpectEveryValue(faults, *f, writtenShort(*f, a.text),
                             " with its end and GPS records written short and \"" + std::string(a.text) +
                                 "\" added to every record",
                             1);
        }
}

TEST_P(LengthenedRecords, EachKindAloneInTheShapesFwdSoftwareWritesConvertsWithEveryValue) {
    EachKindAlone(skmtest::caseOf<Added>(), false);
}
TEST_P(LengthenedRecords, EachKindAloneInTheOtherProgramsShapesConvertsWithEveryValue) {
    EachKindAlone(skmtest::caseOf<Added>(), true);
}
TEST_P(LengthenedRecords, AllTogetherInTheShapesFwdSoftwareWritesConvertWithEveryValue) {
    AllTogether(skmtest::caseOf<Added>(), false);
}
TEST_P(LengthenedRecords, AllTogetherInTheOtherProgramsShapesConvertWithEveryValue) {
    AllTogether(skmtest::caseOf<Added>(), true);
}

INSTANTIATE_TEST_SUITE_P(Table, LengthenedRecords, skmtest::rowsOf(kAdded), skmtest::caseName<Added>);

// ---- A decimal comma where a number with a fraction stands ----

// A place of a number with a fraction: the record kind and field, and whether the calibration
// computes from it (refused) or carries it along (refused, or warned naming the line and
// written as missing). Field 0 with `last`: the drop's last deflection.
struct Place {
    const char* name;
    const char* kind;
    std::size_t field;
    bool computed;
    bool last = false;
    bool fwdShapesOnly = false;  // the other program writes no sensor factor
};
const Place kPlaces[] = {
    {"Station", "5301", 6, false},
    {"Latitude", "5280", 4, false},
    {"Longitude", "5280", 5, false},
    {"Altitude", "5280", 6, false},
    {"AirTemperature", "5303", 5, false},
    {"SurfaceTemperature", "5303", 4, false},
    {"MidDepthTemperature", "5303", 3, false},
    {"Load", "drop", 2, true},
    {"FirstDeflection", "drop", 3, true},
    {"LastDeflection", "drop", 0, true, true},
    {"TimeHistoryValue", "sample", 4, true},
    {"LoadCellGain", "5200", 4, true},
    {"LoadCellFactor", "5200", 5, true},
    {"SensorGain", "5201", 4, true},
    {"SensorFactor", "5201", 5, true, false, true},
    {"Radius", "5020", 2, true},
    {"Diameter", "5021", 2, true},
    {"Position", "5020", 4, true},
};

using DecimalComma = skmtest::Rows;

// In every file of the shape, a line of the place's kind drawn in it (a station that opens a
// test location), as written and with every record lengthened by an added text drawn for it:
// refused naming the line; or, for a carried value, converted with a warning naming the line
// and the line's values written as missing, every other value as the file gives it.
void CommaInPlace(const Place& p, bool otherProgram) {
    const auto place = static_cast<std::size_t>(&p - kPlaces);
    Faults faults;
    std::mt19937 rng(static_cast<unsigned>(place) + (otherProgram ? 700 : 7));
    for (const f25gen::File* file : filesOfShape(otherProgram)) {
        const f25gen::File& f = *file;
        std::vector<std::size_t> candidates;
        bool firstStation = true;
        for (std::size_t k = 0; k < f.lines.size(); ++k) {
            if (f.kinds[k] != p.kind) continue;
            if (p.kind == std::string("5301") && std::exchange(firstStation, false)) continue;
            // A sensor record of serial "NA" gives nothing, and "N0" is no number.
            const std::vector<std::string> fields = readertest::FieldsOf(f.lines[k]);
            if (f.lines[k].find("\"NA") != std::string::npos) continue;
            if (!p.last && p.field <= fields.size() && fields[p.field - 1].find("N0") != std::string::npos) continue;
            candidates.push_back(k);
        }
        if (candidates.empty()) continue;
        const std::size_t at = candidates[rng() % candidates.size()];
        // The other program writes no field after a drop's deflections.
        const std::size_t field = p.last ? readertest::FieldsOf(f.lines[at]).size() - (f.otherProgram ? 0 : 1) : p.field;
        for (const bool longer : {false, true}) {
            const Added& a = kAdded[rng() % std::size(kAdded)];
            std::vector<std::string> lines = longer ? lengthened(f, a.text, isRecord) : f.lines;
            lines[at] = readertest::WithDecimalComma(f.lines[at], field) + (longer && isRecord(p.kind) ? a.text : "");
            faults.count();
            const std::size_t line = at + 1;
            const std::string name = f.name + (longer ? " with \"" + std::string(a.text) + "\" added to every record" : "") +
                                     ", " + p.name + " written with a decimal comma at " + f25gen::Shown(lines, line);
            // What the same lines give without the comma (judged by the properties above).
            std::vector<std::string> plain = lines;
            plain[at] = f.lines[at] + (longer && isRecord(p.kind) ? a.text : "");
            const f25gen::Converted base = f25gen::Convert(plain);
            if (base.refusal) {
                faults.add(name + ": the same file without the comma is refused: " + *base.refusal);
                continue;
            }
            const f25gen::Converted r = f25gen::Convert(lines);
            if (r.refusal) {
                if (namedLine(*r.refusal) != line) faults.add(name + ": refused naming another line: " + *r.refusal);
                // Its cause said: the decimal comma.
                else if (r.refusal->find("decimal comma") == std::string::npos)
                    faults.add(name + ": refused with another cause: " + *r.refusal);
                continue;
            }
            if (p.computed) {
                faults.add(name + ": converted, though the calibration computes from it");
                continue;
            }
            const std::string named = std::string(f25gen::kPath) + ": line " + std::to_string(line) + ": ";
            bool warned = false;
            for (const std::string& w : r.warnings) warned = warned || w.rfind(named, 0) == 0;
            if (!warned) {
                faults.add(name + ": converted without a warning naming the line" +
                           (r.warnings.empty() ? std::string() : " (warned: " + r.warnings[0] + ")"));
                continue;
            }
            // The line's values written as missing, never as another number; every other value
            // as the same file without the comma gives it.
            std::map<std::string, std::string> keys = base.values;
            keys.insert(r.values.begin(), r.values.end());
            for (const auto& [key, unused] : keys) {
                const auto was = base.values.find(key), now = r.values.find(key);
                const std::string before = was == base.values.end() ? std::string() : was->second;
                const std::string after = now == r.values.end() ? std::string() : now->second;
                const auto model = f.expected.find(key);
                const bool ofTheLine = model != f.expected.end() && model->second.line == line;
                if (after == before || (ofTheLine && (after.empty() || readertest::ItemsLeftOut(before, after)))) continue;
                faults.add(name + ": " + key + ": " + (ofTheLine ? "given by the line" : "given by another line") +
                           ", \"" + before + "\" without the comma, written \"" + after + "\"");
                break;
            }
        }
    }
}

TEST_P(DecimalComma, InThePlaceInTheShapesFwdSoftwareWritesIsRefusedOrWarnedNamingItsLine) {
    CommaInPlace(skmtest::caseOf<Place>(), false);
}
TEST_P(DecimalComma, InThePlaceInTheOtherProgramsShapesIsRefusedOrWarnedNamingItsLine) {
    const Place& p = skmtest::caseOf<Place>();
    if (p.fwdShapesOnly) GTEST_SKIP() << "the other program writes no sensor factor";
    CommaInPlace(p, true);
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalComma, skmtest::rowsOf(kPlaces), skmtest::caseName<Place>);

}  // namespace
}  // namespace f25generated
