// The Carl Bro and JILS samples, each line and each value of a kind in turn, edited as a hand,
// a device in another locale or a cut copy edits them, and read in this process as a
// conversion reads them (warnings into the run state):
// - the character that names a line's kind (a label's, a keyword's, a "$" or a first
//   number's first character) made another: the file is refused naming that line (or the
//   configuration key it took away), or converts with every value the calibration computes
//   from as the plain file gives it, and any other value changed only with a warning naming
//   that line;
// - a gain or factor whose decimal separator is lost, doubled or written in the other
//   notation, and a count that is no whole number: refused naming the line.
#include "converter/readers/CarlBroReaders.h"
#include "converter/readers/JilsReaders.h"

#include "tests/converter/CommandLineConversion.h"
#include "tests/converter/FieldRoles.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace carlbrojilsedits {

using namespace velkorn;
using namespace readertest;

struct Sample {
    const char* file;
    int code;
};

const Sample kSamples[] = {
    {"CarlBro1.FWD", 3}, {"CB7.TXT", 4}, {"Jils1.DAT", 6}, {"SETUP.PAR", 7}, {"LOAD.CFG", 10},
};

const std::string kPath = "d/RUN.X";

// The run state of a conversion whose settings give what a Carl Bro export leaves to them.
Outcome read(int code, const std::string& text) {
    ConverterRunState state;
    state.Settings.LoadPlateRadius = "6";
    state.Settings.SensorXAxis = "0, 8, 12";
    return ReadOutcome(code, text, kPath, state);
}

// The output's values by section and key ("[Test Location 1]", "TestLane"); a key the
// output leaves out is one without a value.
std::map<std::pair<std::string, std::string>, std::string> valuesOf(const std::string& output) {
    std::map<std::pair<std::string, std::string>, std::string> values;
    std::istringstream in(output);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') section = line;
        const std::size_t eq = line.find(" = ");
        if (eq != std::string::npos) values[{section, line.substr(0, eq)}] = line.substr(eq + 3);
    }
    return values;
}

// The keys whose values no calibration computes from: texts and values only carried along.
// Such a value may change with an edit of its line, said in a warning naming it.
bool mayChangeWithAWarning(const std::string& key) {
    static const std::set<std::string> kKeys = {
        "OperatorName",        "TestComment", "PavementType", "DeviceSerialNumber", "SensorSerialNumbers",
        "LoadCellSerialNumber", "SiteName",   "FacilityName", "SectionName",        "TestLane",
        "FileName",            "TestTemperatures", "TestLocation", "TestTime",     "StartTime",
        "EndTime"};
    if (kKeys.count(key)) return true;
    return key.size() > 4 && key.compare(key.size() - 4, 4, "Date") == 0;
}

// The judgement of one variant, empty when it holds.
std::string judge(const Outcome& plain, const Outcome& r, std::size_t line) {
    const std::string n = std::to_string(line);
    if (!r.written) {
        // Names the line, or the key of a setup file the edit took away.
        if (r.error.find("line " + n + ":") != std::string::npos || r.error.find("line " + n + " ") != std::string::npos ||
            r.error.find("\"# ") != std::string::npos)
            return {};
        return "refused without naming line " + n + ": " + r.error;
    }
    const std::string here = kPath + ": line " + n + ": ";
    for (const std::string& w : r.warnings)
        if (w.rfind(here, 0) != 0) return "a warning names another line: " + w;
    if (r.output == plain.output) return {};
    if (r.warnings.empty()) return "converted with another output and no warning";
    auto a = valuesOf(plain.output), b = valuesOf(r.output);
    for (const auto& [key, value] : b) a.emplace(key, std::string());
    for (const auto& [key, value] : a) {
        const std::string now = b.count(key) ? b.at(key) : std::string();
        if (value == now) continue;
        if (!mayChangeWithAWarning(key.second))
            return "a value the calibration computes from changed: " + key.first + " " + key.second + " = \"" + value +
                   "\" became \"" + now + "\"";
    }
    return {};
}

std::string sampleName(const ::testing::TestParamInfo<Sample>& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class LineKinds : public ::testing::TestWithParam<Sample> {};

TEST_P(LineKinds, AGarbledLineIsRefusedNamingItOrSaid) {
    const Sample& s = GetParam();
    const std::string text = convtest::SampleFile(s.file);
    const Outcome plain = read(s.code, text);
    ASSERT_TRUE(plain.written) << plain.error;
    ASSERT_TRUE(plain.warnings.empty()) << plain.warnings.front();
    std::size_t start = 0, line = 0, edited = 0;
    while (start < text.size()) {
        ++line;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::size_t at = start;
        while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
        // The JILS DAT's first line is the device's name, any text.
        const bool named = !(s.code == 6 && line == 1);
        if (at < end && text[at] != '\r' && named) {
            std::string variant = text;
            variant[at] = text[at] == 'X' ? 'Y' : 'X';
            ++edited;
            const std::string fault = judge(plain, read(s.code, variant), line);
            EXPECT_EQ(fault, "") << s.file << " line " << line << " \"" << text.substr(start, end - start) << "\"";
        }
        start = end + 1;
    }
    EXPECT_GT(edited, 5u);
}

INSTANTIATE_TEST_SUITE_P(EverySample, LineKinds, ::testing::ValuesIn(kSamples), sampleName);

// Each line of a sample with its last field cut away, or with one field more at its end (a
// number, and a word), as a cut copy or another version of the device writes it: refused
// naming the line, or converted with every value the calibration computes from as the plain
// file gives it and any other value as given or changed only with a warning naming the line.
// A count the format takes from a line's length (a Carl Bro export's radial offsets, a JILS
// file's sensors) that no longer fits the drops is one such refusal.
char separatorOf(int code) {
    switch (code) {
    case 3:
    case 4: return '\t';
    case 6: return ' ';
    default: return ',';
    }
}

// `line` with its last field (after the last separator, blanks at its end aside) cut away,
// separator included; nothing when the line holds one field only.
std::optional<std::string> lastFieldCut(const std::string& line, char separator) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') --end;
    if (separator == ' ') {
        std::size_t at = end;
        while (at > 0 && line[at - 1] != ' ') --at;
        std::size_t before = at;
        while (before > 0 && line[before - 1] == ' ') --before;
        if (before == 0) return std::nullopt;
        return line.substr(0, before);
    }
    const std::size_t at = line.rfind(separator, end == 0 ? 0 : end - 1);
    if (at == std::string::npos) return std::nullopt;
    return line.substr(0, at);
}

class FieldEdits : public ::testing::TestWithParam<Sample> {};

TEST_P(FieldEdits, ALineCutOrLongerIsRefusedNamingItOrSaid) {
    const Sample& s = GetParam();
    const std::string text = convtest::SampleFile(s.file);
    const Outcome plain = read(s.code, text);
    ASSERT_TRUE(plain.written) << plain.error;
    std::vector<std::string> lines = SplitLines(text);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const char sep = separatorOf(s.code);
    std::size_t edited = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::vector<std::pair<std::string, std::string>> edits;
        if (const std::optional<std::string> cut = lastFieldCut(line, sep)) edits.emplace_back("last field cut", *cut);
        const std::string end = line.substr(0, line.find_last_not_of(' ') + 1);
        edits.emplace_back("a number added", end + sep + "7");
        edits.emplace_back("a word added", end + sep + "x");
        for (const auto& [edit, to] : edits) {
            std::vector<std::string> variant = lines;
            variant[i] = to;
            ++edited;
            const Outcome r = read(s.code, JoinLines(variant));
            // The JILS DAT's first line is the device's name, whole: it is the edited line.
            const bool nameOnly = s.code == 6 && i == 0 && r.written && r.warnings.empty() &&
                                  r.output.find("DeviceDesignationName = " + to.substr(to.find_first_not_of(' '))) !=
                                      std::string::npos;
            const std::string fault = nameOnly ? std::string() : judge(plain, r, i + 1);
            EXPECT_EQ(fault, "") << s.file << " line " << i + 1 << ", " << edit << ": \"" << to << "\"";
        }
    }
    EXPECT_GT(edited, 10u);
}

INSTANTIATE_TEST_SUITE_P(EverySample, FieldEdits, ::testing::ValuesIn(kSamples), sampleName);

// The cuts and added fields of the property above whose fault was a value lost, changed or
// shifted without a word, each with the refusal or warning it now gives.
struct SampleEdit {
    int code;
    const char* file;
    FieldEdit edit;
};
void PrintTo(const SampleEdit& e, std::ostream* os) { *os << e.edit.name; }
std::string sampleEditName(const ::testing::TestParamInfo<SampleEdit>& info) { return info.param.edit.name; }

class CountFromARowsLength : public ::testing::TestWithParam<SampleEdit> {};
TEST_P(CountFromARowsLength, MustFitTheDropsOrTheRowIsRefused) {
    ExpectRefusedNamingTheLine(GetParam().code, convtest::SampleFile(GetParam().file), GetParam().edit);
}
const SampleEdit kCountFromARowsLengthCarlBroAndJilsCases[] = {
    SampleEdit{3, "CarlBro1.FWD", {"RadialOffsetsOneShort", 11, "\t300", "", "the radial offsets row gives 2 sensors, but "
                                   "the column heading on line 19 holds 8 columns, of which 2 temperatures"}},
    SampleEdit{3, "CarlBro1.FWD", {"RadialOffsetsOneMore", 11, "\t300", "\t300\t400", "gives 4 sensors"}},
    SampleEdit{3, "CarlBro1.FWD", {"RadialOffsetsNone", 11, "\t0\t200\t300", "", "holds no offset"}},
    // The column heading itself a column short or longer: the rows, which hold the
    // offsets' columns, name it.
    SampleEdit{3, "CarlBro1.FWD", {"HeadingAColumnShort", 19, "\tSurface", "", "the column heading holds 7 columns, but "
                                   "no drop row under it holds as many (the first, line 21, holds 8)"}},
    SampleEdit{3, "CarlBro1.FWD", {"HeadingAColumnLonger", 19, "\tSurface", "\tSurface\tx", "holds 9 columns, but no "
                                   "drop row under it holds as many"}},
    SampleEdit{6, "Jils1.DAT", {"JilsSensorsOneShort", 5, " 5678", "", "the \"Sensors:\" line names 2 sensors, but no "
                                "drop line holds the 8 items they ask for (the first, line 7, holds 9)"}},
    SampleEdit{6, "Jils1.DAT", {"JilsSensorsOneMore", 5, " 5678", " 5678 9012", "names 4 sensors, but no drop line holds "
                                "the 10 items"}}
};
INSTANTIATE_TEST_SUITE_P(
    CarlBroAndJils, CountFromARowsLength,
    ::testing::ValuesIn(kCountFromARowsLengthCarlBroAndJilsCases),
    sampleEditName);

class ACutCarriedValue : public ::testing::TestWithParam<SampleEdit> {};
TEST_P(ACutCarriedValue, IsWrittenAsMissingWithAWarning) {
    ExpectWrittenAsMissing(GetParam().code, convtest::SampleFile(GetParam().file), GetParam().edit);
}
const SampleEdit kACutCarriedValueCarlBroAndJilsCases[] = {
    SampleEdit{3, "CarlBro1.FWD", {"Chainage", 13, "\t0,150", "", "the chainage (field 2) is not given; written as missing",
                                   {{T1, "TestLocation", ", 0, 0"}}}},
    SampleEdit{3, "CarlBro1.FWD", {"ClientsName", 4, "\t City Works ", "",
                                   "the name of the client (field 2) is not given; written as missing",
                                   {{OPS, "OperatorName", ""}}}},
    SampleEdit{3, "CarlBro1.FWD", {"Lane", 27, "\t2", "", "the lane (field 2) is not given; written as missing",
                                   {{T2, "TestLane", ""}}}},
    SampleEdit{4, "CB7.TXT", {"CarlBroCustomer", 1, "\tDK-8012", "", "the customer (field 2) is not given; written as missing",
                              {{DI, "DeviceSerialNumber", ""}}}},
    SampleEdit{4, "CB7.TXT", {"CarlBroGeophonesSerial", 3, "\tA11", "",
                              "the serial number of geophone 1 (field 2) is not given; written as missing",
                              {{DI, "SensorSerialNumbers", ", A12, A13,x"}}}},
    SampleEdit{4, "CB7.TXT", {"CarlBroCalibrationDate", 5, "\t05/11/98", "",
                              "the calibration date is not given; written as missing",
                              {{CAL, "SensorDynamicCalibrationDate", ""}}}},
    SampleEdit{6, "Jils1.DAT", {"JilsSeconds", 2, " 7: 2", " 7:", "the start time \"9:07:\" is not a time of day; "
                                "written as missing", {{OPS, "StartTime", ""}}}},
    SampleEdit{6, "Jils1.DAT", {"JilsTime", 2, " 9: 7: 2", "", "the start time is not given; written as missing",
                                {{OPS, "StartTime", ""}}}},
    SampleEdit{6, "Jils1.DAT", {"JilsAirTemperature", 6, " 72", "", "the air temperature is not given; written as missing",
                                {{T1, "TestTemperatures", ", 76"}, {T2, "TestTemperatures", ", 77"}}}},
    SampleEdit{6, "Jils1.DAT", {"JilsCompletionTime", 12, " 10:55", "",
                                "the completion time is not given; written as missing",
                                {{OPS, "EndTime", ""}, {T2, "TestTime", ""}}}}
};
INSTANTIATE_TEST_SUITE_P(
    CarlBroAndJils, ACutCarriedValue,
    ::testing::ValuesIn(kACutCarriedValueCarlBroAndJilsCases),
    sampleEditName);

// One value of a sample and the line that holds it; each edit of its kind in turn.
struct Value {
    const char* name;
    int code;
    const char* file;
    std::size_t line;
    std::string value;  // as the line writes it (the first of the line)
};

void PrintTo(const Value& v, std::ostream* os) { *os << v.name; }
std::string valueName(const ::testing::TestParamInfo<Value>& info) { return info.param.name; }

// `value` with its decimal separator (a comma or a point) replaced by `by`.
std::string separatorMadeInto(const std::string& value, const std::string& by) {
    std::string s = value;
    const std::size_t at = s.find_first_of(",.");
    return at == std::string::npos ? s : s.replace(at, 1, by);
}

void expectRefusedAtItsLine(const Value& v, const std::string& edit, const std::string& to) {
    const std::string text = convtest::SampleFile(v.file);
    const std::string variant = EditLine(text, v.line, v.value, to);
    ASSERT_NE(variant, text) << v.name << ": line " << v.line << " has no " << v.value;
    const Outcome r = read(v.code, variant);
    EXPECT_FALSE(r.written) << v.name << ", " << edit << " (" << to << "): converted";
    EXPECT_EQ(r.error.rfind(kPath + ": line " + std::to_string(v.line) + ": ", 0), 0u)
        << v.name << ", " << edit << " (" << to << "): " << r.error;
}

// A gain whose decimal separator is lost: a whole number of its digits. Its size is no sign
// of a decimal comma, so it is refused at its line only where its digits are those after one
// (a leading zero), and otherwise read as written with a warning naming its line: a gain of
// 10,234 is never taken without a word.
void expectRefusedOrWarnedAtItsLine(const Value& v, const std::string& to) {
    const std::string text = convtest::SampleFile(v.file);
    const std::string variant = EditLine(text, v.line, v.value, to);
    ASSERT_NE(variant, text) << v.name << ": line " << v.line << " has no " << v.value;
    const Outcome r = read(v.code, variant);
    const std::string named = kPath + ": line " + std::to_string(v.line) + ": ";
    if (!r.written) {
        EXPECT_EQ(r.error.rfind(named, 0), 0u) << v.name << " (" << to << "): " << r.error;
        return;
    }
    // A gain past the sensors' is read by nobody.
    if (r.output.find(to) == std::string::npos) {
        EXPECT_TRUE(r.warnings.empty()) << v.name << " (" << to << "): " << testing::PrintToString(r.warnings);
        return;
    }
    ASSERT_EQ(r.warnings.size(), 1u) << v.name << " (" << to << "): " << testing::PrintToString(r.warnings);
    EXPECT_EQ(r.warnings[0].rfind(named, 0), 0u) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find("lies far from 1"), std::string::npos) << r.warnings[0];
}

// Every gain and factor of the configuration samples: one doubled, in the other notation (a
// comma in a file of points splits it in two; a point in a Carl Bro file is read as the comma
// it stands for), or written with an exponent, is refused naming its line: never a gain of
// 9,988; one whose separator is lost is refused or named in a warning.
class Gains : public ::testing::TestWithParam<Value> {};
TEST_P(Gains, AreOneNumberInTheFilesNotationOrRefused) {
    const Value& v = GetParam();
    const bool commas = v.code == 4;
    expectRefusedOrWarnedAtItsLine(v, separatorMadeInto(v.value, ""));
    expectRefusedAtItsLine(v, "separator doubled", separatorMadeInto(v.value, commas ? ",," : ".."));
    expectRefusedAtItsLine(v, "exponent", v.value + "e0");
    expectRefusedAtItsLine(v, "a letter for its last digit", v.value.substr(0, v.value.size() - 1) + "O");
    if (!commas) expectRefusedAtItsLine(v, "a decimal comma", separatorMadeInto(v.value, ","));
}

const Value kGainsEverySampleCases[] = {
    Value{"CarlBroGeophone1Slope", 4, "CB7.TXT", 4, "1,0234"},
    Value{"CarlBroGeophone2Slope", 4, "CB7.TXT", 8, "1,0111"},
    Value{"CarlBroGeophone3Slope", 4, "CB7.TXT", 12, "0,9988"},
    Value{"CarlBroLoadCellSlope", 4, "CB7.TXT", 17, "0,998"},
    Value{"ParGain1", 7, "SETUP.PAR", 5, "1.01"}, Value{"ParGain4", 7, "SETUP.PAR", 5, "1.04"},
    Value{"ParGain7", 7, "SETUP.PAR", 5, "1.07"}, Value{"ParGainPastTheSensors", 7, "SETUP.PAR", 5, "1.08"},
    Value{"CfgLoadCellGain", 10, "LOAD.CFG", 13, "1.0123"}
};
INSTANTIATE_TEST_SUITE_P(
    EverySample, Gains,
    ::testing::ValuesIn(kGainsEverySampleCases),
    valueName);

// Every count a calibration computes from (a sensor count, a geophone's number, the count
// that places a gain): a whole number, or the file is refused naming its line.
class Counts : public ::testing::TestWithParam<Value> {};
TEST_P(Counts, AreWholeNumbersOrRefused) {
    const Value& v = GetParam();
    expectRefusedAtItsLine(v, "a decimal point", v.value + ".0");
    expectRefusedAtItsLine(v, "a half", v.value + ".5");
    expectRefusedAtItsLine(v, "an exponent", v.value + "e0");
    expectRefusedAtItsLine(v, "a decimal comma", v.value + ",0");
    expectRefusedAtItsLine(v, "a letter", "O");
}

const Value kCountsEverySampleCases[] = {
    Value{"CarlBroGeophone1", 4, "CB7.TXT", 2, "1"}, Value{"CarlBroGeophone2", 4, "CB7.TXT", 6, "2"},
    Value{"CarlBroGeophone3", 4, "CB7.TXT", 10, "3"}, Value{"ParSensorCount", 7, "SETUP.PAR", 3, "7"},
    Value{"CfgSensorCount", 10, "LOAD.CFG", 1, "7"},
    Value{"CfgCountBeforeTheGain", 10, "LOAD.CFG", 10, "2"}
};
INSTANTIATE_TEST_SUITE_P(
    EverySample, Counts,
    ::testing::ValuesIn(kCountsEverySampleCases),
    valueName);

// Every date the two makers' samples carry, made a day no calendar has (a day 45, a month
// 13, a 30th of February): written as missing with the one wording of "no date", naming its
// line.
struct DateValue {
    const char* name;
    int code;
    const char* file;
    std::size_t line;
    std::string value;
    std::vector<std::string> noDays;
};

void PrintTo(const DateValue& v, std::ostream* os) { *os << v.name; }

class Dates : public ::testing::TestWithParam<DateValue> {};
TEST_P(Dates, NoCalendarDateIsSaidInTheOneWording) {
    const DateValue& v = GetParam();
    const std::string text = convtest::SampleFile(v.file);
    for (const std::string& to : v.noDays) {
        const std::string variant = EditLine(text, v.line, v.value, to);
        ASSERT_NE(variant, text) << v.name;
        const Outcome r = read(v.code, variant);
        ASSERT_TRUE(r.written) << v.name << ": " << r.error;
        ASSERT_EQ(r.warnings.size(), 1u) << v.name << " " << to;
        EXPECT_EQ(r.warnings[0].rfind(kPath + ": line " + std::to_string(v.line) + ": ", 0), 0u) << r.warnings[0];
        EXPECT_NE(r.warnings[0].find("\" is not a calendar date; written as missing"), std::string::npos) << r.warnings[0];
    }
}

const DateValue kDatesEverySampleCases[] = {
    DateValue{"CarlBroExportDate", 3, "CarlBro1.FWD", 8, "24/03/09", {"45/03/09", "24/13/09", "30/02/09"}},
    DateValue{"CarlBroSensorCalibrationDate", 4, "CB7.TXT", 5, "05/11/98", {"45/11/98", "05/13/98", "30/02/98"}},
    DateValue{"CarlBroLoadCellCalibrationDate", 4, "CB7.TXT", 18, "24/03/2009",
              {"45/03/2009", "24/13/2009", "30/02/2009"}},
    DateValue{"JilsStartDate", 6, "Jils1.DAT", 2, "3/ 5/2004", {"3/45/2004", "13/05/2004", "2/30/2004"}}
};
INSTANTIATE_TEST_SUITE_P(
    EverySample, Dates,
    ::testing::ValuesIn(kDatesEverySampleCases),
    [](const ::testing::TestParamInfo<DateValue>& info) { return std::string(info.param.name); });

}  // namespace carlbrojilsedits
