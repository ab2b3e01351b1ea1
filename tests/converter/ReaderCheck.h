#pragma once
// Shared by the maker readers' tests: read bytes with the reader of a type code, and check
// elements of the data set by section and key.
#include "calibdata/PDDXModel.h"
#include "converter/ConverterPDDX.h"
#include "converter/ConverterReader.h"
#include "converter/readers/CarlBroReaders.h"
#include "converter/readers/F20Reader.h"
#include "converter/readers/F25Reader.h"
#include "converter/readers/JilsReaders.h"
#include "converter/readers/KuabReaders.h"
#include "platform/DateTime.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace readertest {

using namespace velkorn;

// Texts the tables give as written: the tables stay constant data, built by no code at start-up.
struct Expect {
    const char* section;
    const char* key;
    const char* value;
};

inline const plat::DateTime kLastChange{2024, 3, 5, 12, 0, 0};

inline constexpr char U[] = "Units", DC[] = "Device Configuration", DI[] = "Device Information",
                      CAL[] = "Device Calibration", OPS[] = "Operations Information", DD[] = "Deflection Data",
                      LOC[] = "Location Identification", T1[] = "Test Location 1", T2[] = "Test Location 2",
                      T3[] = "Test Location 3";

inline void ReadInto(int code, const std::string& text, ConverterRunState& state, const std::string& path,
                     calibdata::PDDXFile& p) {
    switch (code) {
    case 1: F25Reader().ReadText(text, path, p, state); break;
    case 2: F20Reader().ReadText(text, path, p, state); break;
    case 3: CarlBroFwdReader().ReadText(text, path, p, state); break;
    case 4: CarlBroIniReader().ReadText(text, path, p); break;
    case 6: JilsDatReader().ReadText(text, path, p, state); break;
    case 7: {
        JilsParReader reader;
        reader.State = &state;
        reader.ReadText(text, path, p);
        break;
    }
    case 8: KuabFwdReader().ReadText(text, path, p, state); break;
    case 9: KuabIniReader().ReadText(text, path, kLastChange, p, state); break;
    case 10: JilsCfgReader().ReadText(text, path, p, state); break;
    default: ADD_FAILURE() << "no reader for code " << code;
    }
}

inline std::unique_ptr<calibdata::PDDXFile> ReadBytes(int code, const std::string& text, ConverterRunState& state,
                                                      const std::string& path) {
    auto p = std::make_unique<calibdata::PDDXFile>(VelkornPDDXSchema());
    ReadInto(code, text, state, path, *p);
    return p;
}

// Reads `text` with the reader of `code` as a conversion does, warnings into `state` (the
// Carl Bro configuration reader warns through the run state it is given).
inline std::unique_ptr<calibdata::PDDXFile> ReadAsConversion(int code, const std::string& text,
                                                             ConverterRunState& state, const std::string& path) {
    if (code != 4) return ReadBytes(code, text, state, path);
    auto p = std::make_unique<calibdata::PDDXFile>(VelkornPDDXSchema());
    CarlBroIniReader reader;
    reader.State = &state;
    reader.ReadText(text, path, *p);
    return p;
}

// How one reading of an edited file ends: written (the data set as the converter writes it)
// or refused (the refusal whole, and its cause without the file's name), and the warnings.
struct Outcome {
    bool written = false;
    std::string error;
    std::string cause;
    std::string output;
    std::vector<std::string> warnings;
};

inline Outcome ReadOutcome(int code, const std::string& text, const std::string& path, ConverterRunState state = {}) {
    Outcome o;
    try {
        o.output = PDDXOutput(*ReadAsConversion(code, text, state, path));
        o.written = true;
    } catch (const ConversionError& e) {
        o.error = e.what();
        o.cause = e.cause();
    }
    o.warnings = state.Warnings;
    return o;
}

// The lines of a text, without their ends (CR LF or LF), numbered from 1 as the readers
// number them; and lines joined again with CR LF, as the makers write them.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}
inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}
// The elements of a data set as the converter writes it (PDDXOutput), by "section/key"; an
// element left empty is not written.
inline std::map<std::string, std::string> OutputElements(const std::string& output) {
    std::map<std::string, std::string> m;
    std::string section;
    for (const std::string& l : SplitLines(output)) {
        if (!l.empty() && l.front() == '[') section = l.substr(1, l.size() - 2);
        const std::size_t eq = l.find(" = ");
        if (eq != std::string::npos) m[section + "/" + l.substr(0, eq)] = l.substr(eq + 3);
    }
    return m;
}

// Whether `now` is `was` with some of its ", "-parted items left empty: a list whose values
// were written as missing.
inline bool ItemsLeftOut(const std::string& was, const std::string& now) {
    std::size_t a = 0, b = 0;
    for (;;) {
        const std::size_t ea = was.find(", ", a), eb = now.find(", ", b);
        const std::string ia = was.substr(a, ea - a), ib = now.substr(b, eb - b);
        if (ib != ia && !ib.empty()) return false;
        if ((ea == std::string::npos) != (eb == std::string::npos)) return false;
        if (ea == std::string::npos) return true;
        a = ea + 2;
        b = eb + 2;
    }
}

// The fields of a line, split at its commas.
inline std::vector<std::string> FieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
        const std::size_t comma = line.find(',', at);
        fields.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return fields;
}

// Fields joined again with commas, as FieldsOf parts them.
inline std::string JoinFields(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i > 0 ? "," : "") + fields[i];
    return s;
}

// Field `field` (from 1) of `line` written with a decimal comma: its point made a comma, or a
// whole number followed by ",5". `written`, where given, takes the field as now written, its
// padding before it left out.
inline std::string WithDecimalComma(const std::string& line, std::size_t field, std::string* written = nullptr) {
    std::vector<std::string> fields = FieldsOf(line);
    std::string& v = fields.at(field - 1);
    const std::size_t point = v.find('.');
    if (point != std::string::npos)
        v[point] = ',';
    else
        v += ",5";
    if (written) *written = v.substr(std::min(v.size(), v.find_first_not_of(' ')));
    return JoinFields(fields);
}

// The lines of a test data file ("converter/Run1.F25", under tests/data).
inline std::vector<std::string> DataLines(const std::string& name) {
    return SplitLines(plat::readFileBytes(std::string(SKM_TEST_DATA_DIR) + "/" + name));
}

// How an F25 file of `lines` reads as a conversion does (t/RUN.F25, a run of one sensor before
// it): refused (its cause, without the file's name), or the elements it gives and the warnings.
struct F25Read {
    std::optional<std::string> refusal;
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;
};
inline F25Read ReadF25Lines(const std::vector<std::string>& lines) {
    ConverterRunState state;
    state.Settings.NumSensors = 1;
    const Outcome o = ReadOutcome(1, JoinLines(lines), "t/RUN.F25", state);
    if (!o.written) return {o.cause, {}, o.warnings};
    return {std::nullopt, OutputElements(o.output), o.warnings};
}
// The index of the first of `lines` that starts with `start`.
inline std::size_t LineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return i;
    ADD_FAILURE() << "no line starts with " << start;
    return 0;
}
// Whether an F25 line is a record of the format (numbered 5xxx or 7xxx), not a drop or sample.
inline bool IsF25FormatRecord(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos && line.size() >= start + 5 && (line[start] == '5' || line[start] == '7') &&
           line[start + 4] == ',';
}

inline void ExpectElements(const calibdata::PDDXFile& pddx, std::initializer_list<Expect> expected) {
    for (const Expect& e : expected) {
        const calibdata::PDDXSection* s = pddx.Sections().Find(e.section);
        ASSERT_NE(s, nullptr) << "section " << e.section;
        const calibdata::PDDXElement* el = s->Elements().Find(e.key);
        ASSERT_NE(el, nullptr) << e.section << " / " << e.key;
        EXPECT_EQ(el->Value(), e.value) << e.section << " / " << e.key;
    }
}

inline std::string ErrorOf(int code, const std::string& text, std::int16_t sensorsBefore, const std::string& path) {
    ConverterRunState state;
    state.Settings.NumSensors = sensorsBefore;
    try {
        ReadBytes(code, text, state, path);
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.path(), path);
        return e.what();
    }
    return "";
}


// One small file through one reader: the elements it must give, the sections it must
// not make, and the shared sensor count after it (-1: not checked).
struct Case {
    const char* name;
    int code;
    std::string text;
    std::int16_t sensorsBefore;
    // Lists of constant data, which the tables' start-up code does not build.
    std::initializer_list<Expect> expected;
    std::initializer_list<const char*> absentSections = {};
    std::int16_t sensorsAfter = -1;
    const char* path = "d/RUN.X";
};

inline void CheckCase(const Case& c) {
    ConverterRunState state;
    state.Settings.NumSensors = c.sensorsBefore;
    state.Settings.LoadPlateRadius = "6";
    state.Settings.SensorXAxis = "0, 8, 12";
    std::unique_ptr<calibdata::PDDXFile> p;
    ASSERT_NO_THROW(p = ReadBytes(c.code, c.text, state, c.path)) << c.name;
    ExpectElements(*p, c.expected);
    for (const char* s : c.absentSections) EXPECT_FALSE(p->Sections().Contains(s)) << s;
    if (c.sensorsAfter >= 0) {
        EXPECT_EQ(state.Settings.NumSensors, c.sensorsAfter);
    }
}

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// A reader error: the file, the line and what was wrong.
struct ErrorCase {
    const char* name;
    int code;
    std::string text;
    std::int16_t sensorsBefore;
    const char* message;  // a part of the error's text
};

inline void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
inline std::string ErrorCaseName(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

inline void CheckError(const ErrorCase& c) {
    const std::string path = "d/BAD.X";
    const std::string message = ErrorOf(c.code, c.text, c.sensorsBefore, path);
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
}

// Reading `second` after `first` with one reader object gives what reading `second` alone
// gives: nothing of the first file's state reaches the second.
template <class Reader>
void ExpectFreshPerFile(const std::string& first, const std::string& second, std::int16_t sensors) {
    ConverterRunState alone;
    alone.Settings.NumSensors = sensors;
    calibdata::PDDXFile a(VelkornPDDXSchema());
    std::string aloneError;
    try {
        Reader().ReadText(second, "d/RUN.X", a, alone);
    } catch (const ConversionError& e) {
        aloneError = e.what();
    }
    ConverterRunState batch;
    batch.Settings.NumSensors = sensors;
    Reader reader;
    calibdata::PDDXFile x(VelkornPDDXSchema()), y(VelkornPDDXSchema());
    reader.ReadText(first, "d/RUN.X", x, batch);
    batch.Settings.NumSensors = sensors;
    std::string batchError;
    try {
        reader.ReadText(second, "d/RUN.X", y, batch);
    } catch (const ConversionError& e) {
        batchError = e.what();
    }
    EXPECT_EQ(batchError, aloneError);
    if (aloneError.empty()) {
        EXPECT_EQ(PDDXOutput(y), PDDXOutput(a));
    }
}

}  // namespace readertest
