// Every line of an F20 file after its header is a record the format names, a record the
// converter does not read ("G", "'", "E"), or else: a line that holds numbers (a station or a
// drop line whose first character is garbled) is refused naming it, and a line of words only
// is passed over with a warning naming it. Tried on every line of the F20 samples, with its
// first character each of the letters no record has.
#include "converter/readers/F20Reader.h"

#include "tests/converter/ReaderCheck.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace velkorn;
using namespace readertest;

namespace {

const char* const kF20Samples[] = {"Run20.FWD", "Run20E.FWD"};

Outcome convertF20(const std::string& text) { return ReadOutcome(2, text, "d/RUN.FWD"); }

// The lines after the header: line 22 is its last, or the count line 1 announces.
std::size_t firstRecordLine(const std::vector<std::string>& lines) {
    const std::size_t count = static_cast<std::size_t>(std::stoi(lines.at(0).substr(27, 2)));
    return (count > 22 ? count : 22) + 1;
}

// Each record line with its first character a letter no record has: a station or a drop
// line (each holds numbers) or a record's letter alone (a "B" passed over would make the
// time history drops) is refused naming its line, never passed over with what it holds lost
// or joined to the station before; a line of words is passed over with one warning naming
// it, the file converting with all else as before.
TEST(F20RecordKinds, ALineNoRecordNamesIsRefusedOrPassedOverWithAWarning) {
    for (const char* sample : kF20Samples) {
        const std::vector<std::string> lines = DataLines("converter/" + std::string(sample));
        const Outcome plain = convertF20(JoinLines(lines));
        ASSERT_TRUE(plain.written) << sample << ": " << plain.cause;
        ASSERT_TRUE(plain.warnings.empty()) << sample;
        for (std::size_t line = firstRecordLine(lines); line <= lines.size(); ++line) {
            const std::string& original = lines[line - 1];
            if (original.empty()) continue;
            for (const char letter : {'O', 'X', 'q'}) {
                std::vector<std::string> file = lines;
                file[line - 1][0] = letter;
                SCOPED_TRACE(std::string(sample) + " line " + std::to_string(line) + ": " + file[line - 1]);
                const Outcome o = convertF20(JoinLines(file));
                // A letter alone, as the "B", "G" and "E" records write theirs, may be any record's.
                const bool letterAlone = original.size() == 1 || original[1] == ' ';
                if (original.find_first_of("0123456789") != std::string::npos || letterAlone) {
                    ASSERT_FALSE(o.written) << "converted";
                    EXPECT_EQ(o.cause.rfind("line " + std::to_string(line) + ": the line \"", 0), 0u) << o.cause;
                    EXPECT_NE(o.cause.find("is no record of the format"), std::string::npos) << o.cause;
                    continue;
                }
                ASSERT_TRUE(o.written) << o.cause;
                ASSERT_EQ(o.warnings.size(), 1u);
                EXPECT_EQ(o.warnings[0], "d/RUN.FWD: line " + std::to_string(line) + ": the line \"" + file[line - 1] +
                                             "\" is no record of the format: a line of words only; passed over");
                // What the line gave, a section's name, is all that changes.
                std::string expected = plain.output;
                if (original[0] == '*') {
                    const std::string name = "SectionName = " + original.substr(1) + "\r\n";
                    expected.replace(expected.find(name), name.size(), "");
                }
                EXPECT_EQ(o.output, expected);
            }
        }
    }
}

// The two lines of the sample: a drop whose load begins with a letter, and a station
// whose "S" is an "O".
TEST(F20RecordKinds, AGarbledDropOrStationIsRefusedNamingItsLine) {
    const std::vector<std::string> lines = DataLines("converter/Run20.FWD");
    ASSERT_EQ(lines.at(25), "1010.0   260   190   130");
    ASSERT_EQ(lines.at(28), "S   0.150L2                 1005");
    std::vector<std::string> drop = lines, station = lines;
    drop[25] = "O010.0   260   190   130";
    station[28] = "O   0.150L2                 1005";
    const Outcome d = convertF20(JoinLines(drop)), s = convertF20(JoinLines(station));
    ASSERT_TRUE(!d.written && !s.written);
    EXPECT_EQ(d.cause, "line 26: the line \"O010.0   260   190   130\" is no record of the format: its first "
                          "character \"O\" names none, and a line that holds numbers is never passed over");
    EXPECT_EQ(s.cause.rfind("line 29: the line \"O   0.150L2                 1005\" is no record", 0), 0u)
        << s.cause;
}

// A line of words added anywhere among the records is passed over with one warning naming
// it; a header line the file's count covers is not read, and says nothing.
TEST(F20RecordKinds, ALineOfWordsIsPassedOverWithAWarningNamingIt) {
    for (const char* sample : kF20Samples) {
        const std::vector<std::string> lines = DataLines("converter/" + std::string(sample));
        const Outcome plain = convertF20(JoinLines(lines));
        for (std::size_t at = firstRecordLine(lines) - 1; at <= lines.size(); ++at) {
            std::vector<std::string> file = lines;
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), "Rain from here on");
            SCOPED_TRACE(std::string(sample) + " before line " + std::to_string(at + 1));
            const Outcome o = convertF20(JoinLines(file));
            ASSERT_TRUE(o.written) << o.cause;
            EXPECT_EQ(o.output, plain.output);
            ASSERT_EQ(o.warnings.size(), 1u);
            EXPECT_EQ(o.warnings[0], "d/RUN.FWD: line " + std::to_string(at + 1) +
                                         ": the line \"Rain from here on\" is no record of the format: a line of words "
                                         "only; passed over");
        }
    }
    const std::vector<std::string> wide = DataLines("converter/Run20E.FWD");
    std::vector<std::string> file = wide;
    file[29] = "Rain 30";
    const Outcome o = convertF20(JoinLines(file));
    ASSERT_TRUE(o.written) << o.cause;
    EXPECT_TRUE(o.warnings.empty());
    EXPECT_EQ(o.output, convertF20(JoinLines(wide)).output);
}

}  // namespace
