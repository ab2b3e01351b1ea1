#pragma once
// Shared by the converter's table tests: a file converted as the command line converts it
// (direct output beside the input), and the sample files they start from.
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace convtest {

// The output `text` with each (before, after) change made in turn, each found after the
// one before; a change whose text is not there fails the test.
inline std::string WithChanges(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
    std::size_t from = 0;
    for (const auto& [before, after] : changes) {
        const std::size_t at = text.find(before, from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "not in the output: " << before;
            continue;
        }
        text.replace(at, before.size(), after);
        from = at + after.size();
    }
    return text;
}

struct Conversion {
    bool written = false;
    std::string error;  // the converter's one line when it refused
    std::vector<std::string> warnings;  // the values written as missing, one line each
};

// Converts `input` by type `code`; `outputFile`, when given, receives the output's path.
inline Conversion ConvertAsCommandLine(const std::filesystem::path& input, std::int32_t code,
                                       std::string* outputFile = nullptr) {
    velkorn::ConverterRunState run;
    run.CommandLineMode = true;
    run.DirectOutput = true;
    run.CurrentFileType = code;
    run.OutputFileName = velkorn::OutputFileNameFor(input.string());
    if (outputFile) *outputFile = run.OutputFileName;
    Conversion c;
    try {
        c.written = velkorn::GetDataNow(run, input.string()) == velkorn::GetDataResult::Written;
    } catch (const velkorn::ConversionError& e) {
        c.error = e.what();
    }
    c.warnings = run.Warnings;
    return c;
}

// `text` with the first `from` replaced by `to`; "not found: <from>" when it has none.
inline std::string once(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return "not found: " + from;
    return text.replace(at, from.size(), to);
}

struct Converted {
    bool written = false;
    std::string error;
    std::string output;  // without its FileName line
    std::vector<std::string> warnings;
};

// `text` written as `name` in `folder` and converted by type `code`.
inline Converted convertText(const std::filesystem::path& folder, const std::string& name, std::int32_t code,
                             const std::string& text) {
    const std::filesystem::path input = folder / name;
    std::ofstream(input, std::ios::binary) << text;
    std::string outputFile;
    const Conversion conversion = ConvertAsCommandLine(input, code, &outputFile);
    Converted c;
    c.written = conversion.written;
    c.error = conversion.error;
    c.warnings = conversion.warnings;
    if (std::filesystem::exists(outputFile)) {
        c.output = plat::readFileBytes(outputFile);
        const std::size_t at = c.output.find("FileName = ");
        if (at != std::string::npos) c.output.erase(at, c.output.find("\r\n", at) - at);
    }
    return c;
}

// The conversion of `input` was refused with one line naming the file, `line` and `found`,
// and wrote nothing.
inline void ExpectRefusedAt(const Converted& r, const std::string& input, int line, const std::string& found) {
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.error.rfind(input + ": line " + std::to_string(line) + ": ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(found), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find_first_of("\r\n"), std::string::npos) << r.error;
    EXPECT_TRUE(r.output.empty());
}

// A sample file of the converter's test data.
inline std::string SampleFile(const std::string& name) {
    return plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / "converter" / name);
}

}  // namespace convtest
