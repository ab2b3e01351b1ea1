// Every record of an F25 file is counted against its layout, and every line is a record the
// format names: each edit a device in another locale or a hand makes to any field or record
// number of the F25 samples is refused naming its own line, or converts with every value the
// calibration computes from or carries along as before. A line of words only is passed over
// with a warning naming it.
#include "converter/readers/F25Reader.h"

#include "calibdata/PDDXModel.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/FileSystem.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace velkorn;
using readertest::DataLines;
using readertest::JoinLines;

namespace {

// The project's short samples and, in the shapes FWD software writes its records, a field
// file's twin and a file in another program's shapes.
const char* const kF25Samples[] = {"converter/Run1.F25",         "converter/FieldF25.F25", "setup/Warmup.F25",
                                "fwddata/Trial1.F25",         "converter/FieldF25Shaped.F25",
                                "converter/ExportF25.F25"};

// How one edited file ends: refused (the refusal's cause), or the elements it gives and the
// warnings.
struct Edited {
    std::optional<std::string> refusal;
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;
};

Edited convertF25(const std::string& text) {
    ConverterRunState state;
    state.Settings.NumSensors = 1;
    const readertest::Outcome o = readertest::ReadOutcome(1, text, "t/RUN.F25", state);
    if (!o.written) return {o.cause, {}, {}};
    return {std::nullopt, readertest::OutputElements(o.output), o.warnings};
}

// The keys that hold a text as the file writes it: a comma in a text stands as written.
bool isText(const std::string& key) {
    static const std::set<std::string> texts = {"SoftwareVersion", "DeviceSerialNumber", "DeviceModelNumber",
                                                "OperatorName",    "FacilityName",       "PavementType",
                                                "SectionName",     "LoadCellSerialNumber", "SensorSerialNumbers",
                                                "TestComment",     "TestLane"};
    return texts.count(key.substr(key.find('/') + 1)) > 0;
}

// The keys of values only carried along: where an edit leaves one unread, it is written as
// missing (empty, or an empty item of its list) with a warning naming the edited line.
bool isCarried(const std::string& key) {
    static const std::set<std::string> carried = {"EndDate",     "EndTime",          "StartDate",
                                                  "StartTime",   "TestTime",         "TestLocation",
                                                  "GPSLocation", "TestTemperatures", "NumberOfTemperatureSensors",
                                                  "TemperatureSensorUse"};
    return carried.count(key.substr(key.find('/') + 1)) > 0;
}

// A converted edit of `line`: every value the calibration computes from as the plain file
// gives it; a carried one as given, or missing with a warning naming the line; a text as
// the edit makes it.
void ExpectAsPlainOrCarriedMissing(const Edited& plain, const Edited& o, std::size_t line) {
    const std::string named = "t/RUN.F25: line " + std::to_string(line) + ": ";
    bool warned = false;
    for (const std::string& w : o.warnings) {
        EXPECT_EQ(w.rfind(named, 0), 0u) << w;
        warned = warned || w.rfind(named, 0) == 0;
    }
    for (const auto& [key, value] : plain.values) {
        if (isText(key)) continue;
        const std::string now = o.values.count(key) ? o.values.at(key) : "";
        if (now == value) continue;
        EXPECT_TRUE(isCarried(key) && warned && (now.empty() || readertest::ItemsLeftOut(value, now)))
            << key << " \"" << value << "\" became \"" << now << "\"";
    }
}

// A file with its line `line` edited: refused naming that line (counted in `refused`; nothing
// returned), or converted with every value as the plain file gives it or carried and missing.
std::optional<Edited> ConvertedOrRefusedAtItsLine(const Edited& plain, const std::vector<std::string>& file,
                                                  std::size_t line, std::size_t& refused) {
    Edited o = convertF25(JoinLines(file));
    if (o.refusal) {
        EXPECT_EQ(o.refusal->rfind("line " + std::to_string(line) + ": ", 0), 0u) << *o.refusal;
        ++refused;
        return std::nullopt;
    }
    ExpectAsPlainOrCarriedMissing(plain, o, line);
    return o;
}

// Every field after the record number that holds two characters or more, outside quotes,
// written as a device in a comma locale writes it: its decimal point a comma, or (a whole
// number, a code, a word) a comma before its last character. Each edit in turn is refused
// naming its line, or converts with every value but a text's as the plain file gives it.
TEST(F25RecordsFit, ACommaInAnyFieldIsRefusedNamingItsLine) {
    for (const char* sample : kF25Samples) {
        const std::vector<std::string> lines = DataLines(sample);
        const Edited plain = convertF25(JoinLines(lines));
        ASSERT_FALSE(plain.refusal) << sample << ": " << *plain.refusal;
        ASSERT_TRUE(plain.warnings.empty()) << sample;
        std::size_t refused = 0;
        for (std::size_t line = 1; line <= lines.size(); ++line) {
            const std::vector<std::string> fields = readertest::FieldsOf(lines[line - 1]);
            for (std::size_t f = 2; f <= fields.size(); ++f) {
                std::string field = fields[f - 1];
                const std::size_t last = field.find_last_not_of(" \t");
                const std::size_t first = field.find_first_not_of(" \t");
                if (last == std::string::npos || last == first || field[first] == '"') continue;
                const std::size_t point = field.find('.');
                if (point != std::string::npos)
                    field[point] = ',';
                else
                    field.insert(last, ",");
                std::vector<std::string> edited = fields;
                edited[f - 1] = field;
                std::vector<std::string> file = lines;
                file[line - 1] = readertest::JoinFields(edited);
                SCOPED_TRACE(std::string(sample) + " line " + std::to_string(line) + ": " + file[line - 1]);
                const std::optional<Edited> o = ConvertedOrRefusedAtItsLine(plain, file, line, refused);
                if (!o) continue;
            }
        }
        EXPECT_GT(refused, 0u) << sample;
    }
}

// Edits of one record each: a value the calibration computes from moved refuses the file
// naming the record with what it holds; carried values moved are written as missing with one
// warning naming the record; a record longer than FWD software writes it is named in one
// warning; fields the reader passes over within that length pass without one.
TEST(F25RecordsFit, TheRecordsJudgedByTheirFields) {
    const std::vector<std::string> run1 = DataLines("converter/Run1.F25");
    enum class Ends { Refused, Warned, Plain };
    struct Edit {
        const char* name;
        const char* from;
        const char* to;
        Ends ends;
        std::size_t line;
        const char* cause;
    } edits[] = {
        {"GpsLatitude", "5280,x,x,40.1,", "5280,x,x,40,1,", Ends::Warned, 21,
         "the GPS record \"5280,x,x,40,1,-75.2,12.5\" holds 7 fields, of which one is not what its place holds: a "
         "decimal comma or an item too many shifted its values; written as missing"},
        {"GpsAltitude", "-75.2,12.5", "-75.2,12,5", Ends::Warned, 21, "the GPS record"},
        {"Station", "x,x,x,x,100.0,x", "x,x,x,x,100,0,x", Ends::Warned, 29, "the station record"},
        {"HistorySample", "9,10,1,2,3", "9,1,0,1,2,3", Ends::Refused, 27,
         "the time-history sample \"9,1,0,1,2,3\" holds 5 items after its first field, where the load and the "
         "values of its 3 sensors are 4"},
        {"EndDate", "5011,x,x,2003,", "5011,x,x,20,03,", Ends::Warned, 5, "the end record"},
        {"SampleCount", ",o,3", ",o,0,3", Ends::Warned, 26,
         "the drop-history record \"5185,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,0,3\" holds 18 fields, more than the 17 FWD "
         "software writes; the fields after them passed over"},
        {"Radius", "5020,150,", "5020,15,0,", Ends::Refused, 6,
         "the record of the X-axis distances \"5020,15,0,0,200,300,N0\" gives the positions of 4 sensors where the "
         "file's sensor records give 3 sensors"},
        {"Diameter", "5021,300,", "5021,30,0,", Ends::Refused, 7, "the record of the Y-axis distances"},
        {"Position", "0,200,300,N0", "0,200,3,00,N0", Ends::Refused, 6, "gives the positions of 4 sensors"},
        {"PavementType", "x,x,\"Flexible\"", "x,x,x,\"Flexible\"", Ends::Warned, 9,
         "the facility record \"5031,\"I-95\",x,x,x,\"Flexible\"\" holds 6 fields, more than the 5"},
        {"UnitsRecord", "e,f,0\r\n", "e,f,0,0,0\r\n", Ends::Plain, 4, ""},
        {"LoadCellFactor", "1.002,0.998", "1.002,0,998", Ends::Refused, 11,
         "the load cell record's calibration factor (field 5) \"0,998\" holds a decimal comma"},
    };
    const Edited plain = convertF25(JoinLines(run1));
    ASSERT_FALSE(plain.refusal);
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        std::string text = JoinLines(run1);
        const std::size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(e.from).size(), e.to);
        const Edited o = convertF25(text);
        const std::string prefix = "line " + std::to_string(e.line) + ": ";
        if (e.ends == Ends::Refused) {
            ASSERT_TRUE(o.refusal) << "converted";
            EXPECT_EQ(o.refusal->rfind(prefix, 0), 0u) << *o.refusal;
            EXPECT_NE(o.refusal->find(e.cause), std::string::npos) << *o.refusal;
            continue;
        }
        ASSERT_FALSE(o.refusal) << *o.refusal;
        if (e.ends == Ends::Plain) {
            EXPECT_TRUE(o.warnings.empty());
            EXPECT_EQ(o.values, plain.values);
            continue;
        }
        ASSERT_EQ(o.warnings.size(), 1u) << testing::PrintToString(o.warnings);
        EXPECT_EQ(o.warnings[0].rfind("t/RUN.F25: " + prefix, 0), 0u) << o.warnings[0];
        EXPECT_NE(o.warnings[0].find(e.cause), std::string::npos) << o.warnings[0];
        ExpectAsPlainOrCarriedMissing(plain, o, e.line);
    }
}

// A record number no record of the format names (a garbled one, here each record's first
// digit made a 6, and its last digit the letter O) is never a drop, a station or a sensor
// passed over: refused naming its line, in every sample.
TEST(F25RecordsFit, ARecordNumberNoRecordNamesIsRefusedNamingItsLine) {
    for (const char* sample : kF25Samples) {
        const std::vector<std::string> lines = DataLines(sample);
        for (std::size_t line = 1; line <= lines.size(); ++line) {
            const std::string& l = lines[line - 1];
            const std::size_t start = l.find_first_not_of(" \t");
            if (start == std::string::npos) continue;
            const bool record = (l[start] == '5' || l[start] == '7') && l.size() >= start + 4 &&
                                l.compare(start + 4, 1, ",") == 0;
            std::vector<std::string> variants;
            if (record) variants.push_back(l.substr(0, start) + "6" + l.substr(start + 1));
            const std::size_t comma = l.find(',');
            const std::size_t digit = l.find_last_of("0123456789", comma == std::string::npos ? l.size() : comma - 1);
            if (digit != std::string::npos && (comma == std::string::npos || digit < comma)) {
                std::string garbled = l;
                garbled[digit] = 'O';
                variants.push_back(garbled);
            }
            for (const std::string& v : variants) {
                std::vector<std::string> file = lines;
                file[line - 1] = v;
                SCOPED_TRACE(std::string(sample) + " line " + std::to_string(line) + ": " + v);
                const Edited o = convertF25(JoinLines(file));
                ASSERT_TRUE(o.refusal) << "converted";
                EXPECT_EQ(o.refusal->rfind("line " + std::to_string(line) + ": the record number \"", 0), 0u)
                    << *o.refusal;
            }
        }
    }
}

// A line of words only (a note a hand added), wherever it stands, gives nothing: it is
// passed over with one warning naming it, and the file converts as before.
TEST(F25RecordsFit, ALineOfWordsIsPassedOverWithAWarningNamingIt) {
    for (const char* sample : kF25Samples) {
        const std::vector<std::string> lines = DataLines(sample);
        const Edited plain = convertF25(JoinLines(lines));
        ASSERT_FALSE(plain.refusal);
        for (std::size_t at = 0; at <= lines.size(); ++at) {
            std::vector<std::string> file = lines;
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), "Rain from station two, wet surface");
            SCOPED_TRACE(std::string(sample) + " before line " + std::to_string(at + 1));
            const Edited o = convertF25(JoinLines(file));
            ASSERT_FALSE(o.refusal) << *o.refusal;
            EXPECT_EQ(o.values, plain.values);
            ASSERT_EQ(o.warnings.size(), 1u);
            EXPECT_EQ(o.warnings[0], "t/RUN.F25: line " + std::to_string(at + 1) +
                                         ": the record number \"Rain from station two\" is not one number: a line of "
                                         "words only; passed over");
        }
    }
}

// A record number garbled out of the records' span (its first digit another: 4, 8 or 9)
// before the first test location, where the format reads no line as a drop: the line is
// passed over with a warning naming it, never without a word. Where the file then lacks
// what it gave that the calibration computes from (units, positions, the load cell, a
// sensor, the station that opens the first test location), the file is refused naming that
// line; else it converts with every value as before, but a text or a carried date or time
// lost with that line. Every record line of every sample in turn.
TEST(F25RecordsFit, ARecordNumberGarbledBeforeTheFirstTestLocationIsNamed) {
    static const std::set<std::string> carried = {"EndDate", "EndTime", "GPSLocation"};
    for (const char* sample : kF25Samples) {
        const std::vector<std::string> lines = DataLines(sample);
        const Edited plain = convertF25(JoinLines(lines));
        ASSERT_FALSE(plain.refusal) << sample << ": " << *plain.refusal;
        ASSERT_TRUE(plain.warnings.empty()) << sample;
        std::size_t refused = 0;
        std::size_t warned = 0;
        for (std::size_t line = 1; line <= lines.size(); ++line) {
            const std::string& l = lines[line - 1];
            const std::size_t start = l.find_first_not_of(" \t");
            if (start == std::string::npos || l.size() < start + 5 || l[start] != '5' || l[start + 4] != ',') continue;
            for (const char digit : {'4', '8', '9'}) {
                std::vector<std::string> file = lines;
                file[line - 1][start] = digit;
                SCOPED_TRACE(std::string(sample) + " line " + std::to_string(line) + ": " + file[line - 1]);
                const Edited o = convertF25(JoinLines(file));
                const std::string named = "line " + std::to_string(line);
                if (o.refusal) {
                    const bool here = o.refusal->rfind(named + ": ", 0) == 0;
                    // The line passed over, quoted where it is short enough to read.
                    const std::size_t at = o.refusal->find("passed over: " + named);
                    const std::size_t after = at + std::string("passed over: ").size() + named.size();
                    EXPECT_TRUE(here || (at != std::string::npos && o.refusal->find_first_of(" ;)", after) == after))
                        << *o.refusal;
                    ++refused;
                    continue;
                }
                // Past the first test location a line is a drop, judged as one: only lines
                // before it reach here unrefused, each with its warning.
                ASSERT_EQ(o.warnings.size(), 1u);
                EXPECT_EQ(o.warnings[0].rfind("t/RUN.F25: " + named + ": the record number \"", 0), 0u) << o.warnings[0];
                EXPECT_NE(o.warnings[0].find("; passed over"), std::string::npos) << o.warnings[0];
                ++warned;
                for (const auto& [key, value] : plain.values) {
                    const auto now = o.values.find(key);
                    if (now != o.values.end() && now->second == value) continue;
                    const std::string name = key.substr(key.find('/') + 1);
                    EXPECT_TRUE((isText(key) || carried.count(name) > 0) &&
                                (now == o.values.end() || now->second.empty()))
                        << key << " \"" << value << "\" became " << (now == o.values.end() ? "(none)" : now->second);
                }
                for (const auto& [key, value] : o.values) EXPECT_EQ(plain.values.count(key), 1u) << key;
            }
        }
        EXPECT_GT(refused, 0u) << sample;
        EXPECT_GT(warned, 0u) << sample;
    }
}

// The software version is field 2 as written: FWD software writes further numbers after it
// ("25.12,1,40"), which are no part of it.
TEST(F25RecordsFit, TheSoftwareVersionIsItsFieldAsWritten) {
    const struct {
        const char* record;
        const char* version;
    } cases[] = {
        {"5001,FWDwin 2.1.3", "FWDwin 2.1.3"},
        {"5001,FWDwin 2,1.3", "FWDwin 2"},
        {"5001,FWDWIN  ,2.1.11", "FWDWIN"},
        {"5001, FWDwin 2.1 ,x", "FWDwin 2.1"},
        {"5001,FWDwin 2,", "FWDwin 2"},
        {"5001,25.12,1,40, 3, 1,\"Model export    \"", "25.12"},
        {"5001,25,60,1,40", "25"},
    };
    std::vector<std::string> lines = DataLines("converter/Run1.F25");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        lines[0] = c.record;
        const Edited o = convertF25(JoinLines(lines));
        ASSERT_FALSE(o.refusal) << *o.refusal;
        EXPECT_TRUE(o.warnings.empty());
        const auto version = o.values.find("Operations Information/SoftwareVersion");
        ASSERT_NE(version, o.values.end());
        EXPECT_EQ(version->second, c.version);
    }
}

// What a refusal after a line passed over says: the record the file lacks, or the drop that
// would be lost, and the line passed over, which may have been it.
TEST(F25RecordsFit, ARefusalAfterALinePassedOverNamesWhatItLacksAndTheLine) {
    const std::vector<std::string> run1 = DataLines("converter/Run1.F25");
    const struct {
        std::size_t line;
        const char* cause;
    } cases[] = {
        {4, "the file gives no record 5010 (the units record), whose values the calibration computes from "
            "(passed over: line 4 \"4010,0,a,b,c,0,0,d,2,e,f,0\")"},
        {6, "the file gives no record 5020 (the record of the X-axis distances), whose values the calibration "
            "computes from (passed over: line 6 \"4020,150,0,200,300,N0\")"},
        {7, "the file gives no record 5021 (the record of the Y-axis distances), whose values the calibration "
            "computes from (passed over: line 7 \"4021,300,0,0,0,N0\")"},
        {11, "the file gives no record 5200 (the load cell record), whose values the calibration computes from "
             "(passed over: line 11 \"4200,\"LC1234\",x,1.002,0.998\")"},
        {12, "the file gives no record 5201 (the sensor record), whose values the calibration computes from "
             "(passed over: line 12 \"4201,\"S1\",x,1.01,0.99\")"},
        {13, "line 6: the record of the X-axis distances \"5020,150,0,200,300,N0\" gives the positions of 3 sensors "
             "where the file's sensor records give 2 sensors: a decimal comma or an item too many or too few would "
             "put each position and deflection on another sensor (passed over: line 13 \"4202,\"S2\",x,1.02,0.98\")"},
        {18, "line 24: a drop or time-history sample before the file's first test location, after its first station "
             "record (which opens none): it would be lost (passed over: line 18 \"4301,first station record is never "
             "a test location\")"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> file = run1;
        file[c.line - 1][0] = '4';
        SCOPED_TRACE(file[c.line - 1]);
        const Edited o = convertF25(JoinLines(file));
        ASSERT_TRUE(o.refusal) << "converted";
        EXPECT_EQ(*o.refusal, c.cause);
    }
}

}  // namespace

namespace {

// The files in the shapes FWD software writes convertF25 without a warning, every value as the
// hand-written golden gives it (the field file's twin gives the values of FieldF25.F25 and
// what its longer records add).
TEST(F25RecordShapes, TheShapesFWDSoftwareWritesConvertWithoutAWarning) {
    for (const char* name : {"FieldF25Shaped", "ExportF25"}) {
        SCOPED_TRACE(name);
        ConverterRunState state;
        const std::string text = plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / "converter" /
                                                     (std::string(name) + ".F25"));
        const readertest::Outcome o = readertest::ReadOutcome(1, text, std::string(name) + ".F25", state);
        ASSERT_TRUE(o.written) << o.cause;
        EXPECT_TRUE(o.warnings.empty()) << testing::PrintToString(o.warnings);
        const std::string golden = plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / "converter" /
                                                       (std::string(name) + "cvt.golden.DDX"));
        EXPECT_EQ(readertest::OutputElements(o.output), readertest::OutputElements(golden));
    }
}

// The fields of `line` without its last one (a line of one field stays).
std::string withoutLastField(const std::string& line) {
    const std::size_t comma = line.rfind(',');
    return comma == std::string::npos ? line : line.substr(0, comma);
}

// Every line of every sample with its last field cut away, and with one field added at its
// end: refused naming that line, or converted with every value the calibration computes from
// as the plain file gives it and every carried value as given or missing with a warning
// naming that line. A field added converts but where it makes a drop unlike the file's
// others, or a record longer than FWD software writes it (one warning naming the line).
TEST(F25RecordShapes, ALineCutByAFieldOrLongerByOneNeverLosesAValueWithoutAWord) {
    for (const char* sample : kF25Samples) {
        const std::vector<std::string> lines = DataLines(sample);
        const Edited plain = convertF25(JoinLines(lines));
        ASSERT_FALSE(plain.refusal) << sample << ": " << *plain.refusal;
        std::size_t refused = 0;
        for (std::size_t line = 1; line <= lines.size(); ++line) {
            if (lines[line - 1].find_first_not_of(" \t") == std::string::npos) continue;
            for (const bool cut : {true, false}) {
                std::vector<std::string> file = lines;
                file[line - 1] = cut ? withoutLastField(lines[line - 1]) : lines[line - 1] + ",0";
                if (file[line - 1] == lines[line - 1]) continue;
                SCOPED_TRACE(std::string(sample) + " line " + std::to_string(line) + ": " + file[line - 1]);
                const std::optional<Edited> o = ConvertedOrRefusedAtItsLine(plain, file, line, refused);
                if (!o) continue;
                if (!cut) {
                    EXPECT_LE(o->warnings.size(), 1u);
                }
            }
        }
        EXPECT_GT(refused, 0u) << sample;
    }
}

// The cases of a record one field short: a value the calibration computes from refuses the
// file naming the line; a carried one is written as missing with a warning naming it.
TEST(F25RecordShapes, ARecordOneFieldShortIsNamed) {
    const std::vector<std::string> run1 = DataLines("converter/Run1.F25");
    const struct {
        std::size_t line;
        const char* record;
        const char* said;  // the refusal's start, or the warning's after the file's name
        bool refused;
    } cases[] = {
        {4, "5010,0,a,b,c,0,0,d,2,e,f",
         "line 4: the units record \"5010,0,a,b,c,0,0,d,2,e,f\" holds 11 fields, without the load unit code (field "
         "12), which the calibration computes from",
         true},
        {11, "5200,\"LC1234\",x,1.002",
         "line 11: the load cell record \"5200,\"LC1234\",x,1.002\" holds 4 fields, without its calibration factor "
         "(field 5), which the calibration computes from",
         true},
        {21, "5280,x,x,40.1,-75.2",
         "line 21: the GPS record \"5280,x,x,40.1,-75.2\" holds 5 fields, without the altitude (field 6); written as "
         "missing",
         false},
        {23, "5303,x,16.0,18.5",
         "line 23: the temperature record \"5303,x,16.0,18.5\" holds 4 fields, without the air temperature (field 5); "
         "written as missing",
         false},
        {5, "5011,x,x,2003,3,5,14",
         "line 5: the end record \"5011,x,x,2003,3,5,14\" holds 7 fields, without the end time (fields 7 and 8); "
         "written as missing",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::vector<std::string> file = run1;
        file[c.line - 1] = c.record;
        const Edited o = convertF25(JoinLines(file));
        if (c.refused) {
            ASSERT_TRUE(o.refusal) << "converted";
            EXPECT_EQ(*o.refusal, c.said);
            continue;
        }
        ASSERT_FALSE(o.refusal) << *o.refusal;
        ASSERT_EQ(o.warnings.size(), 1u) << testing::PrintToString(o.warnings);
        EXPECT_EQ(o.warnings[0], std::string("t/RUN.F25: ") + c.said);
    }
}

// A sign in a part of a date or a time is no part of a calendar date or clock time: the
// value is written as missing, with a warning naming the line, and the other stays.
TEST(F25RecordShapes, ASignInADateOrTimePartIsWrittenAsMissing) {
    const std::vector<std::string> run1 = DataLines("converter/Run1.F25");
    const struct {
        const char* record;
        const char* date;
        const char* time;
    } cases[] = {
        {"5011,0,0,2026,+12,15,+10,05", "", ""},
        {"5011,0,0,2026,+12,15,10,05", "", "10:05:00"},
        {"5011,0,0,2026,12,-15,10,05", "", "10:05:00"},
        {"5011,0,0,+2026,12,15,10,05", "", "10:05:00"},
        {"5011,0,0,2026,12,15,+10,05", "15-Dec-2026", ""},
        {"5011,0,0,2026,12,15,10,-05", "15-Dec-2026", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::vector<std::string> file = run1;
        file[4] = c.record;
        const Edited o = convertF25(JoinLines(file));
        ASSERT_FALSE(o.refusal) << *o.refusal;
        auto value = [&o](const std::string& key) { return o.values.count(key) ? o.values.at(key) : std::string(); };
        EXPECT_EQ(value("Operations Information/EndDate"), c.date);
        EXPECT_EQ(value("Operations Information/EndTime"), c.time);
        ASSERT_FALSE(o.warnings.empty());
        for (const std::string& w : o.warnings) EXPECT_EQ(w.rfind("t/RUN.F25: line 5: the end ", 0), 0u) << w;
    }
}

}  // namespace
