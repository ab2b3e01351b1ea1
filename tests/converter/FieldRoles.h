#pragma once
// Shared by the maker readers' tests of the three reads of a field: a file with one field
// changed is refused naming the line that holds it (a value the calibration computes from),
// or converts with that value written as missing and one warning naming the line (a value
// only carried along), every other value as the file without the change gives it.
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace readertest {

// `text` with the first `from` of its line `line` (from 1; lines end in LF) replaced by
// `to`; the text unchanged when the line has no `from` (the caller checks).
inline std::string EditLine(const std::string& text, std::size_t line, const std::string& from, const std::string& to) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < line && start != std::string::npos; ++n) {
        start = text.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return text;
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::size_t at = text.find(from, start);
    if (at == std::string::npos || at + from.size() > end) return text;
    std::string edited = text;
    return edited.replace(at, from.size(), to);
}

// One field of a file changed: the first `from` of line `line` becomes `to`.
struct FieldEdit {
    const char* name;
    std::size_t line;
    const char* from;
    const char* to;
    // Refused: a part of the message after "line N: ". Carried: the whole warning after
    // "line N: " (empty: none).
    std::string found;
    // Carried: the elements the change writes as missing, each with what it then holds.
    std::initializer_list<Expect> changed = {};
};

inline void PrintTo(const FieldEdit& e, std::ostream* os) { *os << e.name; }

// The changed file is refused naming the edit's line, whatever the run state.
inline void ExpectRefusedNamingTheLine(int code, const std::string& plain, const FieldEdit& e, std::int16_t sensors = 0) {
    const std::string text = EditLine(plain, e.line, e.from, e.to);
    ASSERT_NE(text, plain) << e.name << ": line " << e.line << " has no " << e.from;
    const std::string path = "d/BAD.X";
    ConverterRunState state;
    state.Settings.NumSensors = sensors;
    try {
        ReadAsConversion(code, text, state, path);
        ADD_FAILURE() << e.name << ": converted";
    } catch (const ConversionError& error) {
        const std::string message = error.what();
        const std::string at = path + ": line " + std::to_string(e.line) + ": ";
        EXPECT_EQ(message.rfind(at, 0), 0u) << e.name << ": " << message;
        EXPECT_NE(message.find(e.found), std::string::npos) << e.name << ": " << message;
    }
}

// The changed file converts as the plain one but for the elements the edit names, which are
// written as missing, with one warning naming the edit's line (or none).
inline void ExpectWrittenAsMissing(int code, const std::string& plain, const FieldEdit& e, std::int16_t sensors = 0) {
    const std::string text = EditLine(plain, e.line, e.from, e.to);
    ASSERT_NE(text, plain) << e.name << ": line " << e.line << " has no " << e.from;
    const std::string path = "d/RUN.X";
    ConverterRunState plainState, state;
    plainState.Settings.NumSensors = state.Settings.NumSensors = sensors;
    std::unique_ptr<calibdata::PDDXFile> expected = ReadAsConversion(code, plain, plainState, path);
    ASSERT_TRUE(plainState.Warnings.empty()) << plainState.Warnings.front();
    for (const Expect& x : e.changed) expected->Sections()[x.section].Elements()[x.key].setValue(x.value);
    std::unique_ptr<calibdata::PDDXFile> read;
    ASSERT_NO_THROW(read = ReadAsConversion(code, text, state, path)) << e.name;
    EXPECT_EQ(PDDXOutput(*read), PDDXOutput(*expected)) << e.name;
    const std::vector<std::string> warnings =
        e.found.empty() ? std::vector<std::string>{}
                        : std::vector<std::string>{path + ": line " + std::to_string(e.line) + ": " + e.found};
    EXPECT_EQ(state.Warnings, warnings) << e.name;
}

inline std::string FieldEditName(const ::testing::TestParamInfo<FieldEdit>& info) { return info.param.name; }

}  // namespace readertest
