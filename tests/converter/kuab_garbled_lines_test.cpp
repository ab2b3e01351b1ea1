// The KUAB samples (and, for the length of a line, the F20 ones) with one edit a hand, a device in another locale or a cut copy makes, each
// in turn over every line or key: a date in every order a device writes, each line's kind
// letter another, each FVO.INI key's name garbled, each section heading in another case.
// Every variant is refused naming its line, or converts with every value as the plain file
// gives it but for what a warning naming the line says was passed over or written as missing.
#include "converter/ConverterPDDX.h"
#include "platform/FakeSeams.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <string>
#include <vector>

using namespace velkorn;
using namespace readertest;

// A named namespace: the tests of this folder are built together in one unit.
namespace kuab_garbled {

constexpr int kKuabFwd = 8, kKuabIni = 9;
const std::string kFwdPath = "d/Kuab1.FWD", kIniPath = "d/FVO.INI";

Outcome convert(int code, const std::string& text) { return ReadOutcome(code, text, code == kKuabFwd ? kFwdPath : kIniPath); }


std::string at(const std::string& path, std::size_t line) { return path + ": line " + std::to_string(line) + ": "; }
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A value of the output: "Key = value" of the first line that gives the key.
std::string valueOf(const std::string& output, const std::string& key) {
    const std::size_t k = output.find("\r\n" + key + " = ");
    if (k == std::string::npos) return "(no key)";
    const std::size_t start = k + 2 + key.size() + 3;
    return output.substr(start, output.find("\r\n", start) - start);
}

// ---- Date Created: kept as written in every order a device writes ----------------------

struct Day {
    int year, month, day;
};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The day written in every order, with every separator, its month as digits, its English
// abbreviation (any case) or its name, its year of four digits (and of two where the month is
// digits), compact "yyyymmdd", and "May 12, 2003".
std::vector<std::string> everyForm(const Day& d, bool twoDigitYears) {
    const std::string name = kMonthNames[d.month - 1];
    std::vector<std::string> months = {two(d.month), std::to_string(d.month), name.substr(0, 3), name,
                                       std::string(1, static_cast<char>(std::toupper(name[0]))) + "" +
                                           std::string(1, static_cast<char>(std::toupper(name[1]))) +
                                           std::string(1, static_cast<char>(std::toupper(name[2])))};
    std::vector<std::string> forms;
    for (const std::string sep : {"/", ".", "-", " "})
        for (std::size_t m = 0; m < months.size(); ++m)
            for (const bool shortYear : {false, true}) {
                if (shortYear && (!twoDigitYears || m > 1)) continue;
                const std::string year = shortYear ? two(d.year % 100) : std::to_string(d.year);
                const std::string& month = months[m];
                const std::string day = m == 1 ? std::to_string(d.day) : two(d.day);
                forms.push_back(day + sep + month + sep + year);
                if (m < 2 || sep == " ") forms.push_back(month + sep + day + sep + year);
                forms.push_back(year + sep + month + sep + day);
            }
    forms.push_back(std::to_string(d.year) + two(d.month) + two(d.day));
    forms.push_back(name.substr(0, 3) + " " + std::to_string(d.day) + ", " + std::to_string(d.year));
    return forms;
}

const std::string kDateLine = "HDate Created: 2003-05-12";
constexpr std::size_t kDateLineNumber = 5;

TEST(KuabDateCreated, KeptAsWrittenInEveryOrderADeviceWrites) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    ASSERT_NE(sample.find(kDateLine + "\r\n"), std::string::npos);
    for (const Day& d : {Day{2003, 5, 12}, Day{2009, 3, 24}, Day{2024, 2, 29}, Day{1999, 12, 31}}) {
        std::vector<std::string> forms = everyForm(d, true);
        // A clock time after the date, as a device may stamp it, in 24 or 12 hours.
        forms.push_back(forms.front() + " 10:30");
        forms.push_back(forms.front() + " 12:30:05 PM");
        forms.push_back(forms.front() + " 8:05:01 am");
        for (const std::string& form : forms) {
            std::string text = sample;
            text.replace(text.find(kDateLine), kDateLine.size(), "HDate Created: " + form);
            const Outcome r = convert(kKuabFwd, text);
            ASSERT_TRUE(r.written) << form << ": " << r.error;
            EXPECT_EQ(valueOf(r.output, "StartDate"), " " + form) << form;
            EXPECT_TRUE(r.warnings.empty()) << form << ": " << r.warnings.front();
        }
    }
}

TEST(KuabDateCreated, ATextThatNamesNoDayIsWrittenMissingWithOneWarning) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    const Outcome plain = convert(kKuabFwd, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    // Days no calendar has, in every order (four-digit years: no order reads them as another
    // day), and texts that name no day at all.
    std::vector<std::string> forms;
    for (const Day& d : {Day{2003, 2, 29}, Day{2003, 4, 31}, Day{2003, 2, 30}})
        for (const std::string& f : everyForm(d, false)) forms.push_back(f);
    for (const char* f : {"2003-13-12", "32/05/2003", "200O-05-12", "12 Mai 2003", "2003-05", "12/05/2003/7",
                          "2003--05-12", "20031312", "unknown"})
        forms.push_back(f);
    for (const std::string& form : forms) {
        std::string text = sample;
        text.replace(text.find(kDateLine), kDateLine.size(), "HDate Created: " + form);
        const Outcome r = convert(kKuabFwd, text);
        ASSERT_TRUE(r.written) << form << ": " << r.error;
        std::string expected = plain.output;
        // An empty value is no line of the output.
        const std::string dateLine = "StartDate =  2003-05-12\r\n";
        expected.erase(expected.find(dateLine), dateLine.size());
        EXPECT_EQ(r.output, expected) << form;
        ASSERT_EQ(r.warnings.size(), 1u) << form;
        EXPECT_EQ(r.warnings[0], at(kFwdPath, kDateLineNumber) + "the date created \"" + form +
                                     "\" is not a calendar date; written as missing");
    }
}

// A time after the date that is no time of day, on either clock (an hour past 12 with "PM",
// 0 with "AM", 25 on the 24-hour clock): the date created is written as missing with one
// warning naming the time as what is at fault, not the date.
TEST(KuabDateCreated, ATimeThatIsNoneIsNamedAsTheTime) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    for (const char* time : {"17:30:05 PM", "0:30:05 AM", "25:30:05", "13:00 am", "12:60", "9:30:5x"}) {
        for (const char* date : {"5/12/2003", "12.05.2003", "2003-05-12"}) {
            const std::string form = std::string(date) + " " + time;
            std::string text = sample;
            text.replace(text.find(kDateLine), kDateLine.size(), "HDate Created: " + form);
            const Outcome r = convert(kKuabFwd, text);
            ASSERT_TRUE(r.written) << form << ": " << r.error;
            EXPECT_EQ(valueOf(r.output, "StartDate"), "(no key)") << form;
            EXPECT_EQ(r.warnings, std::vector<std::string>{at(kFwdPath, kDateLineNumber) +
                                                           "the time of the date created \"" + time +
                                                           "\" is not a time of day; written as missing"})
                << form;
        }
    }
}

// ---- Each line's kind letter another --------------------------------------------------

// Every line of Kuab1.FWD after the first with its first character changed in turn: to a
// character that names no kind, to the same letter in lower case, and to each other kind
// letter. Each variant is refused naming its line, converts with a warning naming its line,
// or converts exactly as the plain file (a header line under another header letter, a
// comment made a header line of no label: still nothing). A line that holds a drop or a value the calibration computes from (the plate
// radius, the sensor distances) is refused, never passed over.
TEST(KuabLines, EachKindLetterAnotherIsRefusedOrSaidAtItsLine) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    const std::vector<std::string> lines = SplitLines(sample);
    const Outcome plain = convert(kKuabFwd, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    ASSERT_TRUE(plain.warnings.empty()) << plain.warnings.front();
    // The lines of values the calibration computes from (the plate radius, the sensor
    // distances and positions, the column heading and units), and the drop lines.
    const std::vector<std::size_t> mustRefuse = {6, 7, 8, 12, 13, 15, 16, 18, 19};

    std::size_t variants = 0, refused = 0, said = 0;
    for (std::size_t n = 2; n <= lines.size(); ++n) {
        const std::string& line = lines[n - 1];
        if (line.empty()) continue;
        std::string others = "X7 #;";
        others += static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        others += "CHIJD";
        for (const char c : others) {
            if (c == line[0]) continue;
            std::vector<std::string> edited = lines;
            edited[n - 1][0] = c;
            const Outcome r = convert(kKuabFwd, JoinLines(edited));
            const std::string where = "line " + std::to_string(n) + " \"" + edited[n - 1] + "\": ";
            ++variants;
            const std::string here = at(kFwdPath, n);
            if (!r.written) {
                ++refused;
                EXPECT_TRUE(startsWith(r.error, here)) << where << r.error;
                continue;
            }
            for (const std::string& w : r.warnings) EXPECT_TRUE(startsWith(w, here)) << where << w;
            if (r.output != plain.output) {
                EXPECT_EQ(std::find(mustRefuse.begin(), mustRefuse.end(), n), mustRefuse.end())
                    << where << "converted, and what the line held is lost";
                EXPECT_FALSE(r.warnings.empty()) << where << "converted otherwise than the plain file, without a word";
                said += r.warnings.empty() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(said, 0u);
    EXPECT_GT(variants, refused + said);
}

// The issue's cases: a drop line "D" -> "X" would lose its drop and move every later drop up
// one; "DB" -> "XB" would merge three stations into one; a header "H" -> "X" would lose the
// plate radius's unit, the distances' unit or the date.
TEST(KuabLines, TheGarbledRecordsOfTheIssue) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    struct Edit {
        const char* from;
        const char* to;
        std::size_t line;
        bool refused;
        const char* said;
    };
    const Edit edits[] = {
        {"DA         12:30:40", "XA         12:30:40", 16, true, "holds numbers"},
        {"DB         12:35:00", "XB         12:35:00", 18, true, "holds numbers"},
        {"HPlate Radius: 150 mm", "XPlate Radius: 150 mm", 6, true, "\"X\" is none of C, H, I, J and D"},
        {"HSensor Distance:", "XSensor Distance:", 7, true, "holds numbers"},
        {"HDate Created:", "XDate Created:", 5, false, "is of no kind a KUAB FWD file names"},
        {"DA         12:30:05", "dA         12:30:05", 15, true, "its kind letter in lower case"},
        {"DA         12:40:10", "HA         12:40:10", 19, true, "a header line whose label \"A         12\" is no label"},
        // The heading lost, the units line after it cannot place the temperature unit.
        {"J Distance Time", "J Distanze Time", 12, true, "no column heading is given before it (passed over: line 12"},
        {"J Distance Time", "j Distance Time", 12, true, "no column heading is given before it (passed over: line 12"},
        {"J-------- ", "X-------- ", 14, false, "passed over"},
    };
    for (const Edit& e : edits) {
        std::string text = sample;
        ASSERT_NE(text.find(e.from), std::string::npos) << e.from;
        text.replace(text.find(e.from), std::string(e.from).size(), e.to);
        const Outcome r = convert(kKuabFwd, text);
        if (e.refused) {
            EXPECT_FALSE(r.written) << e.to;
            EXPECT_TRUE(startsWith(r.error, at(kFwdPath, e.line))) << e.to << ": " << r.error;
            EXPECT_NE(r.error.find(e.said), std::string::npos) << r.error;
        } else {
            ASSERT_TRUE(r.written) << e.to << ": " << r.error;
            ASSERT_EQ(r.warnings.size(), 1u) << e.to;
            EXPECT_TRUE(startsWith(r.warnings[0], at(kFwdPath, e.line))) << r.warnings[0];
            EXPECT_NE(r.warnings[0].find(e.said), std::string::npos) << r.warnings[0];
            EXPECT_NE(r.warnings[0].find("; passed over"), std::string::npos) << r.warnings[0];
        }
    }
}

// A line that places the sensors or the columns, passed over, would change what the lines
// after it are read as: the positions give a sensor in front of the plate its side, the
// heading places the temperature unit, the units line gives every unit. The file is refused
// naming the passed-over line, under every letter that is no kind; a file that simply lacks
// the line (none passed over) reads as before.
TEST(KuabLines, ALinePlacingSensorsOrColumnsPassedOverIsRefusedNamingIt) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    const std::vector<std::string> lines = SplitLines(sample);
    struct Line {
        std::size_t number;
        const char* starts;
        const char* said;
    };
    const Line placing[] = {
        {8, "HSensor Position:", "the sensor positions (a \"Sensor Position\" line) are not given (passed over: line 8 "},
        {12, "J Distance", "a units line, but no column heading is given before it (passed over: line 12 "},
        {13, "J m hh:mm:ss", "a drop line, but no units line is given before it (passed over: line 13 "},
    };
    for (const Line& l : placing) {
        ASSERT_TRUE(startsWith(lines[l.number - 1], l.starts)) << lines[l.number - 1];
        for (const char c : {'X', '#', ';', 'j', 'h'}) {
            if (c == static_cast<char>(std::tolower(static_cast<unsigned char>(lines[l.number - 1][0])))) continue;
            std::vector<std::string> edited = lines;
            edited[l.number - 1][0] = c;
            const Outcome r = convert(kKuabFwd, JoinLines(edited));
            EXPECT_FALSE(r.written) << edited[l.number - 1];
            EXPECT_EQ(r.error.rfind(at(kFwdPath, l.number) + l.said, 0), 0u) << edited[l.number - 1] << ": " << r.error;
        }
        // The line absent, nothing passed over: no line is taken for it.
        if (l.number != 8) continue;
        std::vector<std::string> without = lines;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(l.number - 1));
        const Outcome r = convert(kKuabFwd, JoinLines(without));
        ASSERT_TRUE(r.written) << r.error;
        EXPECT_EQ(valueOf(r.output, "DeflectionSensorXAxisDistances"), "0, 200, 300");
    }
}

// Two lines passed over where the refused one may have stood are listed as every reader lists
// them: in the file's order, "passed over" said once.
TEST(KuabLines, TheLinesPassedOverAreListedInTheFilesOrder) {
    plat::ScopedFakeSeams seams;
    std::vector<std::string> lines = SplitLines(convtest::SampleFile("Kuab1.FWD"));
    ASSERT_TRUE(startsWith(lines[11], "J Distance")) << lines[11];
    ASSERT_TRUE(startsWith(lines[12], "J m hh:mm:ss")) << lines[12];
    lines[11][0] = 'X';
    lines[12][0] = 'X';
    const Outcome r = convert(kKuabFwd, JoinLines(lines));
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.error.rfind(at(kFwdPath, 13) + "a drop line, but no units line is given before it (passed over: line 12 \"" +
                                lines[11] + "\", line 13 \"" + lines[12] + "\"): ",
                            0),
              0u)
        << r.error;
}

// A line of blanks or tabs, and the end-of-file mark an old editor leaves, are no lines: no
// warning, the file as without them.
TEST(KuabLines, BlankLinesAndTheEndOfFileMarkAreNoLines) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    const Outcome plain = convert(kKuabFwd, sample);
    std::string text = sample;
    text.insert(text.find("DB "), "   \r\n\t \r\n");
    text += "\x1A";
    const Outcome r = convert(kKuabFwd, text);
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_EQ(r.output, plain.output);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}

// A comment or header line whose words only hold a column line's word inside another word
// ("unknown" holds "kn", "Stationary" "station") reads as no column line: no warning, and it
// stands for no line the file lacks.
TEST(KuabLines, ACommentOfOrdinaryWordsIsNoColumnLine) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    const std::string comment = "CComment: anything";
    ASSERT_NE(sample.find(comment), std::string::npos);
    for (const char* words : {"CComment: surface condition unknown", "CComment: Stationary traffic, distances unknown",
                              "H Weather: overcast, lbfish"}) {
        std::string text = sample;
        text.replace(text.find(comment), comment.size(), words);
        const Outcome r = convert(kKuabFwd, text);
        ASSERT_TRUE(r.written) << words << ": " << r.error;
        EXPECT_TRUE(r.warnings.empty()) << words << ": " << r.warnings.front();
    }
}

// A station of a file of numbered stations that is no number is refused at its line, the
// first station as any other; a file of named stations keeps its names.
TEST(KuabStations, AGarbledStationIsRefusedWhereverItStands) {
    const std::string head = "x\nHSensor Distance: 0 200 mm\nJ Distance Time Load D0 D1\nJ---- ---- ---- -- --\n";
    const std::vector<std::string> stations = {"10", "10", "20", "30"};
    for (std::size_t garbled = 0; garbled < stations.size(); ++garbled) {
        std::string text = head;
        for (std::size_t i = 0; i < stations.size(); ++i)
            text += "D" + (i == garbled ? stations[i].substr(0, 1) + "O" : stations[i]) + " 9:0" +
                    std::to_string(i) + " 50 1 2\n";
        const std::string error = ErrorOf(kKuabFwd, text, 0, "d/a.FWD");
        EXPECT_TRUE(startsWith(error, at("d/a.FWD", 5 + garbled) + "the station \"" +
                                          stations[garbled].substr(0, 1) + "O\" is not one number"))
            << garbled << ": " << error;
    }
    ConverterRunState state;
    auto p = ReadBytes(kKuabFwd, head + "DA1 9:00 50 1 2\nDB2 9:01 51 1 2\nD3 9:02 52 1 2\n", state, "d/a.FWD");
    ExpectElements(*p, {{DD, "NumberOfTestLocations", "3"}, {T1, "TestLocation", "A1, 0, 0"},
                        {T3, "TestLocation", "3, 0, 0"}});
}

// ---- FVO.INI ---------------------------------------------------------------------------

// Whether a key of the sample, its name garbled, refuses the file: every key the reader takes
// of the load cell, the count, each counted sensor and the distance meter, lost to a line
// passed over, is refused naming that line. Only the model (carried along, said by the
// line's warning) and the keys of a sensor past the count are passed over.
bool refusedKey(const std::string& section) { return section != "rack" && section != "sensor3"; }

// Each key's name of FVO.INI garbled in turn (its first letter another, a letter lost, a
// letter doubled): a key refusedKey names is refused naming the key and the garbled line;
// any other converts with one warning naming the garbled line, and only that key's value
// missing.
TEST(KuabIniKeys, EachKeyNameGarbledIsRefusedOrWarnedAtItsLine) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    const Outcome plain = convert(kKuabIni, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    ASSERT_TRUE(plain.warnings.empty()) << plain.warnings.front();
    std::string section;
    std::size_t keys = 0;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        const std::string& line = lines[n - 1];
        if (startsWith(line, "[")) {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (line.empty() || line[0] == ';' || eq == std::string::npos) continue;
        const std::string key = line.substr(0, line.find_first_of(" ="));
        ++keys;
        for (const std::string& garbled : {"x" + key.substr(1), key.substr(1), key.substr(0, 1) + key}) {
            std::vector<std::string> edited = lines;
            edited[n - 1] = garbled + line.substr(key.size());
            const Outcome r = convert(kKuabIni, JoinLines(edited));
            const std::string where = "[" + section + "] " + garbled + " (line " + std::to_string(n) + "): ";
            if (section == "sensor3") {
                // A sensor past the count is not read; its garbled key is still said.
                ASSERT_TRUE(r.written) << where << r.error;
                EXPECT_EQ(r.output, plain.output) << where;
                ASSERT_EQ(r.warnings.size(), 1u) << where;
                continue;
            }
            if (refusedKey(section)) {
                EXPECT_FALSE(r.written) << where << "converted without the value of the garbled key";
                EXPECT_NE(r.error.find("[" + section + "] " + key + " is not given (passed over: line " +
                                       std::to_string(n) + " \"" + garbled),
                          std::string::npos)
                    << where << r.error;
                continue;
            }
            ASSERT_TRUE(r.written) << where << r.error;
            ASSERT_EQ(r.warnings.size(), 1u) << where;
            EXPECT_EQ(r.warnings[0], at(kIniPath, n) + "the key \"" + garbled + "\" of [" + section +
                                         "] is none a KUAB FVO.INI names; passed over");
            EXPECT_NE(r.output, plain.output) << where << "the value was read through a garbled name";
        }
    }
    EXPECT_EQ(keys, 19u);
}

// The count is a whole number: one the calibration would round, or read as more or fewer
// sensors than written, is refused naming its line.
TEST(KuabIniKeys, TheSensorCountIsAWholeNumber) {
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::string count = "numberofsensors=3";
    for (const char* written : {"2.6", "2.5", "3.0", "3,0", "3e0", "3x", "O3", "+", "3 3"}) {
        std::string text = sample;
        text.replace(text.find(count), count.size(), std::string("numberofsensors=") + written);
        const std::string error = ErrorOf(kKuabIni, text, 0, kIniPath);
        EXPECT_EQ(error, at(kIniPath, 8) + "[sensors] numberofsensors \"" + written + "\" is not a whole number")
            << written;
    }
    for (const char* written : {" 3 ", "03", "+3"}) {
        std::string text = sample;
        text.replace(text.find(count), count.size(), std::string("numberofsensors=") + written);
        ConverterRunState state;
        auto p = ReadBytes(kKuabIni, text, state, kIniPath);
        ExpectElements(*p, {{DC, "NumberOfDeflectionSensors", "3"}, {CAL, "SensorCalibrationCenterGain", "1.03, 2.03, 3.03"}});
    }
}

// Each section heading of FVO.INI garbled in turn (its first letter another, a letter lost, a
// letter doubled): a heading of no section the format names is passed over with a warning
// naming its line. Where that loses a value the reader takes (the load cell's, the count, a
// counted sensor's, the distance meter's), the file is refused naming the garbled heading as
// passed over; the model is carried along, said by the warning; a sensor past the count is
// not read.
TEST(KuabIniKeys, EachSectionHeadingGarbledIsRefusedOrWarnedAtItsLine) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    const Outcome plain = convert(kKuabIni, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    std::size_t headings = 0;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        if (!startsWith(lines[n - 1], "[")) continue;
        ++headings;
        const std::string name = lines[n - 1].substr(1, lines[n - 1].find(']') - 1);
        for (const std::string& garbled : {"x" + name.substr(1), name.substr(1), name.substr(0, 1) + name}) {
            std::vector<std::string> edited = lines;
            edited[n - 1] = "[" + garbled + "]";
            const Outcome r = convert(kKuabIni, JoinLines(edited));
            const std::string where = "[" + garbled + "] (line " + std::to_string(n) + "): ";
            const std::string warning =
                at(kIniPath, n) + "the section [" + garbled + "] is none a KUAB FVO.INI names; passed over";
            if (name == "rack" || name == "sensor3") {
                ASSERT_TRUE(r.written) << where << r.error;
                ASSERT_EQ(r.warnings.size(), 1u) << where;
                EXPECT_EQ(r.warnings[0], warning);
                EXPECT_EQ(valueOf(r.output, "DeviceModelNumber"),
                          name == "rack" ? "(no key)" : valueOf(plain.output, "DeviceModelNumber"))
                    << where;
                continue;
            }
            EXPECT_FALSE(r.written) << where << "converted without the values of the section";
            EXPECT_NE(r.error.find("(passed over: line " + std::to_string(n) + " \"[" + garbled + "]\")"),
                      std::string::npos)
                << where << r.error;
        }
    }
    EXPECT_EQ(headings, 8u);
}

// A section of another name a device writes (not a heading of the format garbled) is passed
// over with a warning naming its line, and takes the place of no section the file lacks: a
// file without [distmeter] converts with the factor missing, as it does without the other
// section.
TEST(KuabIniKeys, AnotherSectionIsWarnedAndStandsForNoneTheFileLacks) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::string meter = "[distmeter]\r\ncalfac=0.012345678\r\n";
    ASSERT_NE(sample.find(meter), std::string::npos);
    std::string withoutMeter = sample;
    withoutMeter.erase(withoutMeter.find(meter), meter.size());
    for (const std::string& text : {sample, withoutMeter}) {
        const Outcome plain = convert(kKuabIni, text);
        ASSERT_TRUE(plain.written) << plain.error;
        const Outcome r = convert(kKuabIni, text + "[printer]\r\nport=1\r\n");
        ASSERT_TRUE(r.written) << r.error;
        EXPECT_EQ(r.output, plain.output);
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_EQ(r.warnings[0], at(kIniPath, SplitLines(text).size() + 1) +
                                     "the section [printer] is none a KUAB FVO.INI names; passed over");
    }
}

// A key of another name a device writes in a section the format reads ("serialnumber" in
// [sensor1], which gives no "dyncalfac") is warned at its line and stands for no key the
// section lacks: the file converts as the plain one.
TEST(KuabIniKeys, AnotherKeyIsWarnedAndStandsForNoneTheSectionLacks) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    const Outcome plain = convert(kKuabIni, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    const auto heading = std::find(lines.begin(), lines.end(), "[sensor1]");
    ASSERT_NE(heading, lines.end());
    std::vector<std::string> edited = lines;
    const std::size_t after = static_cast<std::size_t>(heading - lines.begin()) + 1;  // the heading's line number
    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(after), "serialnumber=77-1");
    const Outcome r = convert(kKuabIni, JoinLines(edited));
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_EQ(r.output, plain.output);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], at(kIniPath, after + 1) + "the key \"serialnumber\" of [sensor1] is none a KUAB FVO.INI names; passed over");
}

// A section heading in another case than the format's own ("[SENSOR1]" for "[sensor1]") is
// the same section: the file converts as the plain one, and a fault in the section is named
// with its line, the key's line where it stands, the heading's where the key is missing.
TEST(KuabIniKeys, AHeadingInAnotherCaseIsNamedWithItsLine) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    const Outcome plain = convert(kKuabIni, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        if (!startsWith(lines[n - 1], "[")) continue;
        std::vector<std::string> edited = lines;
        for (char& c : edited[n - 1]) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string heading = edited[n - 1];
        const Outcome same = convert(kKuabIni, JoinLines(edited));
        ASSERT_TRUE(same.written) << heading << ": " << same.error;
        EXPECT_EQ(same.output, plain.output) << heading;
        EXPECT_TRUE(same.warnings.empty()) << heading << ": " << same.warnings.front();
        // The section's "sharpcalfac" with a decimal comma, then without the key.
        std::size_t gain = 0;
        for (std::size_t k = n + 1; k <= lines.size() && !startsWith(lines[k - 1], "["); ++k)
            if (startsWith(lines[k - 1], "sharpcalfac=")) gain = k;
        if (gain == 0) continue;
        std::vector<std::string> comma = edited;
        comma[gain - 1] = "sharpcalfac=1,5";
        const Outcome r = convert(kKuabIni, JoinLines(comma));
        EXPECT_FALSE(r.written) << heading;
        EXPECT_TRUE(startsWith(r.error, at(kIniPath, gain))) << heading << ": " << r.error;
        const std::string section = lines[n - 1].substr(1, lines[n - 1].find(']') - 1);
        if (section == "sensor3") continue;  // a sensor past the count is not read
        std::vector<std::string> missing = edited;
        missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(gain - 1));
        const Outcome m = convert(kKuabIni, JoinLines(missing));
        EXPECT_FALSE(m.written) << heading << ": converted without the gain";
        const std::string whose = section == "loadplate1"
                                      ? "the load cell's gain, which the calibration computes from,"
                                      : "the gain of sensor " + section.substr(6) + ", which the calibration computes from,";
        EXPECT_EQ(m.error, at(kIniPath, n) + "[" + section + "] sharpcalfac is not given: " + whose +
                                " would be written as missing")
            << heading;
    }
}

// ---- Every F20 and KUAB line one field short or one field longer ---------------------

// The F20 and KUAB samples with every line in turn one field short (its last field cut away,
// with the blanks, "=" or "," before it, or with them kept) or one field longer (a trailing
// field added). A line of fixed columns or of fields never loses or shifts a value without a
// word: each variant is refused naming the line, or converts with every value the
// calibration computes from as the plain file gives it; a value only carried along may be
// written as missing with a warning naming the line; a text may differ by the edit itself.
const std::string kPath = "d/SAMPLE.X";

// The keys by what they hold. A text stands as written, cut or longer with its line; a
// carried value may be written as missing with a warning; any other key is computed from.
bool isText(std::string_view key) {
    for (const char* k : {"FacilityName", "OperatorName", "WeatherCondition", "SectionName", "SensorSerialNumbers",
                          "DeviceSerialNumber", "LoadCellSerialNumber", "SoftwareVersion", "TestLane", "SiteName"})
        if (key == k) return true;
    return false;
}
bool isCarried(std::string_view key) {
    for (const char* k : {"StartDate", "EndDate", "StartTime", "EndTime", "TestTime", "TestLocation",
                          "TestTemperatures", "NominalTestSpacing", "DeviceModelNumber",
                          "NumberOfTemperatureSensors", "TemperatureSensorUse"})
        if (key == k) return true;
    return false;
}

// The line one field short: the last field cut with the separators before it, and with them
// kept ("calfac=1.0" gives "calfac" and "calfac="); a line of one field gives an empty line.
std::vector<std::string> cut(const std::string& line) {
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == '=' || c == ','; };
    std::size_t end = line.size();
    while (end > 0 && separator(line[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !separator(line[start - 1])) --start;
    std::size_t before = start;
    while (before > 0 && separator(line[before - 1])) --before;
    std::vector<std::string> out = {line.substr(0, before)};
    if (before != start) out.push_back(line.substr(0, start));
    return out;
}

// Whether a message names line `n` of the file.
bool namesLine(const std::string& message, std::size_t n) {
    const std::string l = "line " + std::to_string(n);
    for (const char* after : {":", " ", ")"})
        if (message.find(l + after) != std::string::npos) return true;
    return false;
}

struct Sample {
    const char* file;
    int code;
};

TEST(LineLengths, ALineOneFieldShortOrLongerNeverLosesOrShiftsAValueWithoutAWord) {
    plat::ScopedFakeSeams seams;
    std::size_t variants = 0, refused = 0, warned = 0;
    for (const Sample& s : {Sample{"Run20.FWD", 2}, Sample{"Run20E.FWD", 2}, Sample{"Kuab1.FWD", 8},
                            Sample{"FVO.INI", 9}}) {
        const std::string sample = convtest::SampleFile(s.file);
        const std::vector<std::string> lines = SplitLines(sample);
        const Outcome plain = ReadOutcome(s.code, sample, kPath);
        ASSERT_TRUE(plain.written) << s.file << ": " << plain.error;
        ASSERT_TRUE(plain.warnings.empty()) << s.file << ": " << plain.warnings.front();
        const auto plainValues = OutputElements(plain.output);
        for (std::size_t n = 1; n <= lines.size(); ++n) {
            const std::string& line = lines[n - 1];
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            std::vector<std::string> edits = cut(line);
            edits.push_back(line + " 9");
            for (const std::string& edit : edits) {
                std::vector<std::string> edited = lines;
                edited[n - 1] = edit;
                const Outcome r = ReadOutcome(s.code, JoinLines(edited), kPath);
                const std::string where = std::string(s.file) + " line " + std::to_string(n) + " \"" + edit + "\": ";
                // A line cut to nothing is named by what then stands where it stood: the line
                // after it (a heading cut away leaves its keys before any section).
                auto namesLine = [&](const std::string& message) {
                    return kuab_garbled::namesLine(message, n) ||
                           (edit.empty() && kuab_garbled::namesLine(message, n + 1));
                };
                ++variants;
                if (!r.written) {
                    ++refused;
                    EXPECT_TRUE(namesLine(r.error)) << where << r.error;
                    continue;
                }
                for (const std::string& w : r.warnings) EXPECT_TRUE(namesLine(w)) << where << w;
                warned += r.warnings.empty() ? 0 : 1;
                const auto values = OutputElements(r.output);
                for (const auto& [key, value] : plainValues) {
                    const auto it = values.find(key);
                    const std::string now = it == values.end() ? std::string() : it->second;
                    if (now == value || key.ends_with("/FileName")) continue;
                    const std::string name = key.substr(key.find('/') + 1);
                    if (isText(name)) continue;
                    EXPECT_TRUE(isCarried(name)) << where << key << " \"" << value << "\" became \"" << now << "\"";
                    EXPECT_FALSE(r.warnings.empty()) << where << key << " \"" << value << "\" became \"" << now
                                                     << "\" without a word";
                }
                for (const auto& [key, value] : values)
                    EXPECT_TRUE(plainValues.count(key) || isText(key.substr(key.find('/') + 1)))
                        << where << key << " \"" << value << "\" added";
            }
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(warned, 0u);
    EXPECT_GT(variants, refused + warned);
}

// The KUAB column block names each column once in the heading, the units line and the dash
// line: one of them a word short or longer would put the drops' values under other columns.
// The file is refused naming the odd line, the drop lines telling which one it is.
TEST(LineLengths, TheKuabColumnLinesNameTheSameColumns) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("Kuab1.FWD");
    const std::vector<std::string> lines = SplitLines(sample);
    struct Edit {
        std::size_t line;
        std::string to;
        std::string said;
    };
    const Edit edits[] = {
        {12, "J Distance Time Load D0 D1 D2 Air", "line 12: the column heading names 7 columns, but the units line of line 13 names 8"},
        {12, "J Distance Time Load D0 D1 D2 Air Pave Wind", "line 12: the column heading names 9 columns, but the units line of line 13 names 8"},
        {13, "J m hh:mm:ss kN \xB5m \xB5m \xB5m \xB0""C", "line 13: the units line names 7 columns, but the column heading of line 12 names 8"},
        {14, "J-------- ---------- ----- --- --- --- ----", "line 14: the dash line names 7 columns, but the column heading of line 12 names 8"},
    };
    for (const Edit& e : edits) {
        std::vector<std::string> edited = lines;
        edited[e.line - 1] = e.to;
        const Outcome r = ReadOutcome(8, JoinLines(edited), kPath);
        EXPECT_FALSE(r.written) << e.to;
        EXPECT_EQ(r.error.rfind(kPath + ": " + e.said, 0), 0u) << e.to << ": " << r.error;
    }
}

// ---- FVO.INI: a key given twice, a key given empty, a key name two or three letters off --

// A key given twice with two values, in its section or in the section given twice: which the
// FWD holds is not said, and the file is refused naming both lines. The same value twice
// passes, as the plain file.
TEST(KuabIniKeys, AKeyGivenTwiceWithTwoValuesIsRefusedNamingBothLines) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    const Outcome plain = convert(kKuabIni, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    const auto gain = std::find(lines.begin(), lines.end(), "sharpcalfac=2.03");
    ASSERT_NE(gain, lines.end());
    const std::size_t n = static_cast<std::size_t>(gain - lines.begin()) + 1;
    struct Case {
        std::vector<std::string> inserted;  // after the gain's line
        bool refused;
    };
    for (const Case& c : {Case{{"sharpcalfac=9.99"}, true}, Case{{"[sensor1]", "sharpcalfac=9.99"}, true},
                          Case{{"[SENSOR1]", "SharpCalFac = 9.99"}, true}, Case{{"sharpcalfac=2.03"}, false},
                          Case{{"[sensor1]", "sharpcalfac=2.03"}, false}}) {
        std::vector<std::string> edited = lines;
        edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(n), c.inserted.begin(), c.inserted.end());
        const Outcome r = convert(kKuabIni, JoinLines(edited));
        const std::string where = c.inserted.back();
        if (!c.refused) {
            ASSERT_TRUE(r.written) << where << ": " << r.error;
            EXPECT_EQ(r.output, plain.output) << where;
            continue;
        }
        const std::size_t second = n + c.inserted.size();
        EXPECT_FALSE(r.written) << where;
        EXPECT_EQ(r.error, at(kIniPath, second) + "[" + (c.inserted.size() > 1 ? c.inserted[0].substr(1, 7) : "sensor1") +
                               "] " + (c.inserted.size() > 1 && c.inserted[0] == "[SENSOR1]" ? "SharpCalFac" : "sharpcalfac") +
                               ": the key is given twice, with the values \"2.03\" and \"9.99\" (lines " + std::to_string(n) +
                               " and " + std::to_string(second) + ")")
            << where;
    }
}

// Every key the reader takes, in every section, given again right after its line with another
// value is refused naming both lines; a key the reader does not take given twice with two
// values (in a section it reads, in one the format names but it does not read, in one of no
// name) is none of its concern, and the file converts as the plain one.
TEST(KuabIniKeys, EveryKeyTheReaderTakesAndNoOtherIsJudgedGivenTwice) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    const Outcome plain = convert(kKuabIni, sample);
    ASSERT_TRUE(plain.written) << plain.error;
    std::string section;
    std::size_t keys = 0;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        const std::string& line = lines[n - 1];
        if (startsWith(line, "[")) section = line.substr(1, line.find(']') - 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || line[0] == ';') continue;
        ++keys;
        const std::string key = line.substr(0, line.find_first_of(" ="));
        const std::string value = line.substr(line.find_first_not_of(' ', eq + 1));
        std::vector<std::string> edited = lines;
        edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(n), key + "=" + value + "9");
        const Outcome r = convert(kKuabIni, JoinLines(edited));
        EXPECT_FALSE(r.written) << line;
        EXPECT_EQ(r.error, at(kIniPath, n + 1) + "[" + section + "] " + key + ": the key is given twice, with the values \"" +
                               value + "\" and \"" + value + "9\" (lines " + std::to_string(n) + " and " +
                               std::to_string(n + 1) + ")")
            << line;
    }
    EXPECT_EQ(keys, 19u);
    for (const std::vector<std::string>& added :
         {std::vector<std::string>{"[sensor0]", "remark=one", "remark=two"},
          std::vector<std::string>{"[loadplate2]", "calfac=1.5", "calfac=2.5"},
          std::vector<std::string>{"[history]", "calfac=1.5", "calfac=2.5"}}) {
        std::vector<std::string> edited = lines;
        edited.insert(edited.end(), added.begin(), added.end());
        const Outcome r = convert(kKuabIni, JoinLines(edited));
        ASSERT_TRUE(r.written) << added[0] << ": " << r.error;
        EXPECT_EQ(r.output, plain.output) << added[0];
    }
}

// A key of a number given empty (its line cut after the "="), and a key line cut before its
// "=": the value is refused naming the line, never written as missing; the model, only
// carried along, is written as missing with a warning naming its line.
TEST(KuabIniKeys, AKeyGivenEmptyOrCutBeforeItsValueIsNamedAtItsLine) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    std::string section;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        const std::string& line = lines[n - 1];
        if (startsWith(line, "[")) section = line.substr(1, line.find(']') - 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || line[0] == ';' || section == "sensor3") continue;
        const std::string key = line.substr(0, line.find_first_of(" ="));
        for (const std::string& edit : {line.substr(0, eq + 1), key}) {
            std::vector<std::string> edited = lines;
            edited[n - 1] = edit;
            const Outcome r = convert(kKuabIni, JoinLines(edited));
            const std::string where = "line " + std::to_string(n) + " \"" + edit + "\": ";
            if (key == "fwdtype" || (key == "seismoid" && edit != key)) {
                // Carried along or a text: converts, the model said missing at its line.
                ASSERT_TRUE(r.written) << where << r.error;
                if (key == "fwdtype") {
                    ASSERT_EQ(r.warnings.size(), 1u) << where;
                    EXPECT_TRUE(startsWith(r.warnings[0], at(kIniPath, n))) << where << r.warnings[0];
                }
                continue;
            }
            EXPECT_FALSE(r.written) << where << "converted";
            EXPECT_TRUE(r.error.find(at(kIniPath, n)) == 0 ||
                        r.error.find("(passed over: line " + std::to_string(n) + " \"" + key + "\")") != std::string::npos)
                << where << r.error;
        }
    }
}

// Whether a key name passed over stands for the key its section lacks is judged by letters: a
// name two letters off (two changed, or one changed and one lost or added) is the key garbled,
// and the file is refused naming that line; one three letters off is another key a device
// writes, passed over with a warning naming its line (the file refused only where the key it
// lacks must be given, and then not for that line).
TEST(KuabIniKeys, AKeyTwoLettersOffIsTheKeyAndThreeLettersOffIsAnother) {
    plat::ScopedFakeSeams seams;
    const std::string sample = convtest::SampleFile("FVO.INI");
    const std::vector<std::string> lines = SplitLines(sample);
    auto changed = [](std::string name, std::initializer_list<std::size_t> at) {
        for (const std::size_t i : at) name[i] = name[i] == 'q' ? 'z' : 'q';
        return name;
    };
    std::string section;
    std::size_t tried = 0;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        const std::string& line = lines[n - 1];
        if (startsWith(line, "[")) section = line.substr(1, line.find(']') - 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || line[0] == ';' || !refusedKey(section)) continue;
        const std::string key = line.substr(0, line.find_first_of(" ="));
        const std::string rest = line.substr(key.size());
        ++tried;
        const std::string passedOver = "(passed over: line " + std::to_string(n) + " \"";
        for (const std::string& two : {changed(key, {1, 3}), changed(key, {1}).substr(0, key.size() - 1)}) {
            std::vector<std::string> edited = lines;
            edited[n - 1] = two + rest;
            const Outcome r = convert(kKuabIni, JoinLines(edited));
            EXPECT_FALSE(r.written) << two << ": converted without the value of " << key;
            EXPECT_NE(r.error.find("[" + section + "] " + key + " is not given " + passedOver + two), std::string::npos)
                << two << ": " << r.error;
        }
        const std::string three = changed(key, {1, 3, 5});
        std::vector<std::string> edited = lines;
        edited[n - 1] = three + rest;
        const Outcome r = convert(kKuabIni, JoinLines(edited));
        EXPECT_EQ(r.error.find(passedOver), std::string::npos) << three << ": " << r.error;
        const std::string warning =
            at(kIniPath, n) + "the key \"" + three + "\" of [" + section + "] is none a KUAB FVO.INI names; passed over";
        EXPECT_EQ(r.warnings, std::vector<std::string>{warning}) << three;
    }
    EXPECT_EQ(tried, 16u);
}

}  // namespace kuab_garbled
