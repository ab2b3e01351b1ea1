#pragma once
// Shared by the converter's table tests: a file converted as the command line converts it
// (direct output beside the input), and the sample files they start from.
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace convtest {

struct Conversion {
    bool written = false;
    std::string error;  // the converter's one line when it refused
    std::vector<std::string> warnings;  // what the command line prints after a conversion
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
        c.warnings = run.Warnings;
    } catch (const velkorn::ConversionError& e) {
        c.error = e.what();
    }
    return c;
}

// A sample file of the converter's test data.
inline std::string SampleFile(const std::string& name) {
    return plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / "converter" / name);
}

}  // namespace convtest
