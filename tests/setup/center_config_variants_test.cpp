// Nothing is read that a center configuration does not say, over every key of the center key
// table in turn and every place a copy can be cut: each key removed, moved into another
// section, its number written with a decimal comma, and the file cut after each line. Each
// variant is refused in one message naming the file and the key, the values and the files
// left as they were, or read whole, changed only by what the table says a file without the
// key means.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CenterKeyTable.h"
#include "calibdata/CommentLines.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "setup/CenterConfigRead.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace ck = calibdata::centerkeys;
namespace sk = calibdata::savedkeys;

namespace center_config_variants {

const plat::DateTime kNow{2005, 3, 5, 14, 30, 0};

// The test's own files, written without waiting for the disk.
void writeBytes(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}
const std::string kKept = "[Kept]\r\nA=1\r\n";

// The center values of a state, as the write puts them.
std::vector<calibdata::IniKeyWrite> valuesOf(const calibdata::CalibState& s) {
    return calibdata::CenterConfigKeys(s, "center.ini", kNow);
}

// Gives every variable of the table a value that no variant of the file holds, so that any
// value a refused file left behind shows.
void giveEarlierValues(calibdata::CalibState& s) {
    int index = 0;
    for (const ck::Key& key : ck::Table()) {
        ++index;
        if (key.Source == ck::From::Notes) {
            for (int n = 0; n < 10; ++n) s.CalibrationComment(n) = "earlier " + std::to_string(n);
            continue;
        }
        if (key.Source != ck::From::State) continue;
        for (int n = 0; n < std::max(key.Items, 1); ++n) {
            const sk::Slot slot = key.At(s, n);
            switch (key.Fmt) {
            case sk::Format::FreeText:
            case sk::Format::Text: sk::SlotRef<std::string>(slot, key.Name) = "earlier " + std::to_string(index); break;
            case sk::Format::Number:
            case sk::Format::NumberList: sk::SlotRef<double>(slot, key.Name) = 9000 + index + n / 8.0; break;
            case sk::Format::Whole: sk::SlotRef<std::int16_t>(slot, key.Name) = static_cast<std::int16_t>(900 + index); break;
            case sk::Format::Flag: sk::SlotRef<bool>(slot, key.Name) = false; break;
            case sk::Format::Date:
            case sk::Format::Time: sk::SlotRef<plat::DateTime>(slot, key.Name) = {1999, 1, 2, 3, 4, 0}; break;
            default: ADD_FAILURE() << key.Name << ": a format this test gives no value";
            }
        }
    }
    s.UseBCalPosition = true;
}

// What a file without the key means, as its row says, in the state read from the whole file.
void takeAbsence(calibdata::CalibState& s, const ck::Key& key) {
    if (key.Source == ck::From::Notes) {
        calibdata::SetCommentLines(s, calibdata::CommentLinesFromNotes(""));
        return;
    }
    if (key.Source != ck::From::State || key.ReadRank == 0) return;
    const std::string meant = key.IfEmpty ? key.IfEmpty : "";
    switch (key.Fmt) {
    case sk::Format::FreeText:
    case sk::Format::Text: sk::SlotRef<std::string>(key.At(s, 0), key.Name) = meant; return;
    case sk::Format::Flag: sk::SlotRef<bool>(key.At(s, 0), key.Name) = meant == "True"; return;
    default: ADD_FAILURE() << key.Name << ": a key a file may leave out of a format this test does not know";
    }
}

// One line of the file: where it starts and ends (its line end included).
struct Line {
    std::size_t at, end;
    std::string key;  // "" for a heading
};
std::vector<Line> linesOf(const std::string& text) {
    std::vector<Line> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at) + 2;
        const std::string line = text.substr(at, end - 2 - at);
        const std::size_t eq = line.find('=');
        lines.push_back({at, end, line.front() == '[' ? std::string() : line.substr(0, eq)});
        at = end;
    }
    return lines;
}

struct Variant {
    std::string what;
    std::string text;
    std::set<std::string> absent;  // the keys of the table the variant lacks
    bool refused = false;          // the table says it must be refused
    std::set<std::string> named;   // the keys its refusal may name
    std::string bothSections;      // a misplaced key: the section it was moved to
};

// Number text with a decimal comma: the first point made a comma, or ",0" after a number
// without one (a list then holds one number more).
std::string withDecimalComma(std::string value) {
    const std::size_t point = value.find('.');
    if (point == std::string::npos) return value + ",0";
    value[point] = ',';
    return value;
}

// What a center configuration that chooses the A shunt pair must give, written here and not
// asked of the key table under test, so that a rule dropped from the table shows: every
// number, list, date and time the reading computes from, and the unit of a number, given and
// with a value. Every other key the write puts may be left out (or is not read back).
const std::set<std::string> kMustGiveWithAValue = {
    "CalCenterIDCode",
    "ReferenceLoadCellCalibrationDate",
    "ReferenceLoadCellExcitationVolts",
    "ReferenceLoadCell+AVoltage",
    "ReferenceLoadCell-AVoltage",
    "ReferenceLoadCellUnbalancedZero",
    "ReferenceLoadCellUnits",
    "ReferenceLoadCellSensitivity",
    "ReferenceLoadCellCalibrationCoefficients",
    "ShuntCalibrationMultiplier",
    "AccelReferenceCalibrationDate",
    "AccelRef+1GDC",
    "AccelRef-1GDC",
    "AccelRefCalibrationCoefficients",
    "AccelDailyCalibrationDate",
    "AccelDailyCalibrationTime",
    "AccelDailyCalibrationTemperatureUnit",
    "AccelDailyCalibrationTemp",
    "AccelExcitationVolts",
    "AccelNewSlopeFactor",
    "AccelDailyCalibration+1GVoltage",
    "AccelDailyCalibration-1GVoltage",
    "AccelDailyCalibration+1GFlipVoltage",
    "AccelSensitivity",
    "AccelDailyCalibration+1GStdDev",
    "AccelDailyCalibration-1GStdDev",
    "AccelDailyCalibration+1GFlipStdDev",
};
const std::set<std::string> kMayLeaveOut = {
    "PDDXVersionNumber", "DelimiterSymbol", "DecimalSymbol", "FileName", "EndTime", "EndDate",
    "CalibrationCenter", "VersionNumber", "CalibrationCenterOperator", "SignalConditionerSerialNumber",
    "AtoDBoardSerialNumber", "ReferenceLoadCellName", "ReferenceLoadCellGain", "AccelerometerSerialNumber",
    "AccelerometerModelNumber", "AccelGain", "LocationOfFWDDataTransfer", "EnglishUnits", "Notes",
};

bool mustGive(const std::string& name) { return kMustGiveWithAValue.count(name) > 0; }

std::vector<Variant> variantsOf(const std::string& whole) {
    const std::vector<Line> lines = linesOf(whole);
    const plat::IniFile ini = plat::IniFile::parse(whole);
    const bool useB = false;
    std::vector<Variant> variants;
    for (const ck::Key& key : ck::Table()) {
        if (!ck::Written(key, useB)) continue;
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.key == key.Name; });
        if (line == lines.end()) {
            ADD_FAILURE() << key.Name << " is not in the whole file";
            continue;
        }
        const std::string without = whole.substr(0, line->at) + whole.substr(line->end);
        const std::string lineText = whole.substr(line->at, line->end - line->at);

        variants.push_back({std::string("without ") + key.Name, without, {key.Name}, mustGive(key.Name), {key.Name}, {}});

        // Under the heading of every other section of the file: an exemption of one section
        // too many shows wherever it is.
        for (const std::string& other : ini.sections()) {
            if (other == sk::SectionName(key.Sect)) continue;
            const std::string heading = "[" + other + "]\r\n";
            std::string moved = without;
            moved.insert(moved.find(heading) + heading.size(), lineText);
            variants.push_back({std::string(key.Name) + " in [" + other + "]", moved, {key.Name}, true, {key.Name}, other});
        }

        // Given again, in other letters, with another value: the reading would take the first
        // and lose the second without a word.
        {
            std::string lower = lineText.substr(0, lineText.find('='));
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string again = lower + lineText.substr(lower.size(), lineText.size() - lower.size() - 2) + "1\r\n";
            // The refusal names the key as the second line writes it.
            variants.push_back({std::string(key.Name) + " given twice", whole.substr(0, line->end) + again + whole.substr(line->end),
                                {}, true, {lower}, {}});
        }

        // A key the file must give, given empty: refused, whatever its type (a unit as much as
        // a number).
        if (mustGive(key.Name))
            variants.push_back({std::string(key.Name) + " empty",
                                whole.substr(0, line->at) + key.Name + "=\r\n" + whole.substr(line->end), {}, true,
                                {key.Name}, {}});

        // A clock time in a date key, a date in a time key, a day no calendar has, a word: no
        // day 30-Dec-1899, no midnight, no today; refused also where nothing reads the key (a
        // date key holds a date wherever it stands).
        if (key.Fmt == sk::Format::Date || key.Fmt == sk::Format::Time)
            for (const char* other : key.Fmt == sk::Format::Date
                                         ? std::vector<const char*>{"08:05", "14:30", "0:00", "2/30/2026", "soon"}
                                         : std::vector<const char*>{"2026-12-17", "12/17/2026", "25:30", "soon"})
                variants.push_back({std::string(key.Name) + "=" + other,
                                    whole.substr(0, line->at) + key.Name + "=" + other + "\r\n" + whole.substr(line->end),
                                    {}, true, {key.Name}, {}});

        if (key.Fmt == sk::Format::Number || key.Fmt == sk::Format::Whole || key.Fmt == sk::Format::NumberList) {
            const std::string value = ini.get(sk::SectionName(key.Sect), key.Name);
            const std::string comma = std::string(key.Name) + "=" + withDecimalComma(value) + "\r\n";
            variants.push_back({std::string(key.Name) + " with a decimal comma",
                                whole.substr(0, line->at) + comma + whole.substr(line->end), {}, true, {key.Name}, {}});
        }
    }
    // Cut after each line: what stands after it is absent.
    for (std::size_t n = 1; n < lines.size(); ++n) {
        Variant v{"cut after line " + std::to_string(n), whole.substr(0, lines[n - 1].end), {}, false, {}, {}};
        for (std::size_t k = n; k < lines.size(); ++k) {
            if (lines[k].key.empty()) continue;
            v.absent.insert(lines[k].key);
            if (mustGive(lines[k].key)) {
                v.refused = true;
                v.named.insert(lines[k].key);
            }
        }
        variants.push_back(v);
    }
    return variants;
}

// The test's own table names every key the write puts, once: a key added to the table asks
// for its row here.
TEST(CenterKeyPresence, TheVariantsKnowWhatEveryWrittenKeyMustHold) {
    std::set<std::string> written;
    for (const ck::Key& key : ck::Table())
        if (ck::Written(key, false)) written.insert(key.Name);
    std::set<std::string> listed = kMayLeaveOut;
    for (const std::string& name : kMustGiveWithAValue) EXPECT_TRUE(listed.insert(name).second) << name << " listed twice";
    EXPECT_EQ(listed, written);
}

class CenterConfigVariants : public ::testing::Test {
protected:
    void SetUp() override { calibdata::SetProgramVersion({2, 2, 14, "01-Mar-2005"}); }
    void TearDown() override { calibdata::SetProgramVersion({}); }

    // A state of the program before the reading: the interim copy's folder made.
    std::unique_ptr<calibdata::CalibState> before() const {
        auto s = std::make_unique<calibdata::CalibState>();
        s->ProgramFolder = dir.path();
        s->InterimBaseName = "InterimCal20050305";
        return s;
    }
    fs::path copy() const { return dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini"; }

    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
};

TEST_F(CenterConfigVariants, EachVariantIsRefusedInOneMessageOrReadWhole) {
    // Metric units, so that a file without them shows; every value different from the
    // earlier ones.
    const std::string whole = skmtest::CenterConfigWith({{"EnglishUnits", "False"}});
    fs::create_directories(copy().parent_path());
    const fs::path file = dir.path() / "center.ini";

    writeBytes(file, whole);
    auto read = before();
    calibdata::PDDXFile pdx;
    setup::ReadCenterConfigFile(*read, pdx, file.string(), kNow);
    ASSERT_FALSE(read->EnglishUnits);

    auto earlier = before();
    giveEarlierValues(*earlier);
    const std::vector<calibdata::IniKeyWrite> earlierValues = valuesOf(*earlier);

    const std::vector<Variant> variants = variantsOf(whole);
    ASSERT_GT(variants.size(), 150u);
    int refusals = 0, wholeReads = 0;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        writeBytes(file, v.text);
        writeBytes(copy(), kKept);
        auto s = before();
        giveEarlierValues(*s);
        calibdata::PDDXFile into;
        std::string refusal;
        std::string key;
        try {
            setup::ReadCenterConfigFile(*s, into, file.string(), kNow);
        } catch (const setup::CenterConfigError& e) {
            refusal = e.what();
            key = e.key();
        } catch (const plat::FileError& e) {
            // A copy cut before the center's heading is no center configuration.
            refusal = e.what();
            EXPECT_EQ(v.text.find("[FWD Calibration Center]"), std::string::npos) << refusal;
            EXPECT_TRUE(v.refused);
        }
        EXPECT_EQ(plat::readFileBytes(file), v.text) << "the file read is never written";
        if (!refusal.empty()) {
            ++refusals;
            EXPECT_TRUE(v.refused) << refusal;
            EXPECT_NE(refusal.find(file.string()), std::string::npos) << refusal;
            if (!key.empty()) {
                EXPECT_TRUE(v.named.count(key)) << refusal;
                EXPECT_NE(refusal.find("\"" + key + "\""), std::string::npos) << refusal;
            }
            if (!v.bothSections.empty()) {
                EXPECT_NE(refusal.find("[" + v.bothSections + "]"), std::string::npos) << refusal;
                EXPECT_NE(refusal.find("[" + std::string(sk::SectionName(ck::Find(key)->Sect)) + "]"), std::string::npos)
                    << refusal;
            }
            // Nothing read, nothing written.
            EXPECT_EQ(valuesOf(*s), earlierValues);
            EXPECT_EQ(plat::readFileBytes(copy()), kKept);
            continue;
        }
        ++wholeReads;
        EXPECT_FALSE(v.refused) << "read without a word";
        auto expected = std::make_unique<calibdata::CalibState>(*read);
        for (const std::string& name : v.absent) takeAbsence(*expected, *ck::Find(name));
        EXPECT_EQ(valuesOf(*s), valuesOf(*expected));
        EXPECT_NE(plat::readFileBytes(copy()), kKept);
    }
    EXPECT_GT(refusals, 0);
    EXPECT_GT(wholeReads, 0);
}

// The table's rule: every number, whole number, list, date and time the reading takes, and
// the unit of a number, must be given; a key a file may leave out says what a file without
// it means.
TEST(CenterKeyPresence, EveryNumberListDateAndUnitTheReadingTakesMustBeGiven) {
    for (const ck::Key& key : ck::Table()) {
        SCOPED_TRACE(key.Name);
        const bool computed = key.Fmt == sk::Format::Number || key.Fmt == sk::Format::Whole ||
                              key.Fmt == sk::Format::NumberList || key.Fmt == sk::Format::Date ||
                              key.Fmt == sk::Format::Time || key.Unit;
        const ck::Presence given = key.Shunt == ck::Pair::None ? calibdata::Presence::Given : calibdata::Presence::WhenWritten;
        if (key.ReadRank > 0 && computed) {
            EXPECT_EQ(key.Present, given);
        }
        EXPECT_EQ(key.Present == calibdata::Presence::WhenWritten, key.Shunt != ck::Pair::None);
        if (key.Present == calibdata::Presence::MayLeaveOut || key.Present == calibdata::Presence::NotReadBack) {
            ASSERT_NE(key.IfLeftOut, nullptr);
            EXPECT_GT(std::string(key.IfLeftOut).size(), 10u);
        }
    }
}

// The README's list of the keys a center configuration may leave out is the table's, each
// with what a file without it means.
TEST(CenterKeyPresence, TheReadmeListsTheKeysAFileMayLeaveOutAsTheTableDoes) {
    const std::string readme = plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / ".." / ".." / "README.md");
    const std::string begin = "<!-- center keys a configuration may leave out -->";
    const std::string end = "<!-- end of the center keys a configuration may leave out -->";
    const std::size_t from = readme.find(begin), to = readme.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::vector<std::string> listed;
    std::istringstream lines(readme.substr(from + begin.size(), to - from - begin.size()));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t dash = line.find("- `");
        if (dash != std::string::npos) listed.push_back(line.substr(dash));
    }
    std::vector<std::string> table;
    for (const ck::Key& key : ck::Table())
        if (key.Present == calibdata::Presence::MayLeaveOut || key.Present == calibdata::Presence::NotReadBack)
            table.push_back("- `" + std::string(key.Name) + "`: " + key.IfLeftOut + ".");
    EXPECT_EQ(listed, table);
}

}  // namespace center_config_variants
