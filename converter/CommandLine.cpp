#include "converter/CommandLine.h"

#include "converter/Conversion.h"
#include "platform/Grammar.h"
#include "platform/Printable.h"
#include "platform/Text1252.h"

#include <climits>
#include <filesystem>
#include <system_error>

namespace velkorn {

namespace {

constexpr std::string_view kProgram = "Velkorn: ";

// Writes one line: "Velkorn: " and the text with its control bytes shown escaped.
void errorLine(std::ostream& err, std::string_view text) { err << kProgram << PrintableLine(text) << '\n'; }

}  // namespace

std::string PrintableLine(std::string_view text) { return plat::printableLine(text); }

std::optional<CommandLine> ParseCommandLine(std::string_view text, std::string& error) {
    const std::size_t comma = text.rfind(',');
    if (comma == std::string_view::npos) {
        error = "no type code: the argument must be the file's path, \",\" and a type code from 0 to 10";
        return std::nullopt;
    }
    CommandLine cl;
    cl.Path = std::string(text.substr(0, comma));
    if (cl.Path.empty()) {
        error = "no file named before the \",\"";
        return std::nullopt;
    }
    const std::string_view code = plat::TrimSpacesAndTabs(text.substr(comma + 1));
    const std::optional<long long> type = plat::grammar::Whole(code, INT32_MIN, INT32_MAX);
    if (!type) {
        error = "the type code \"" + std::string(code) + "\" is not a whole number from 0 to 10";
        return std::nullopt;
    }
    cl.FileType = static_cast<std::int32_t>(*type);
    return cl;
}

std::string ArgumentText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

int RunCommandLine(ConverterRunState& state, std::string_view argText, const std::filesystem::path& dataFolder,
                   std::ostream& err) {
    LoadSettings(state, dataFolder);
    state.DirectOutput = true;
    state.CommandLineMode = true;

    std::string error;
    const std::optional<CommandLine> cl = ParseCommandLine(argText, error);
    if (!cl) {
        errorLine(err, '"' + std::string(argText) + "\": " + error);
        return ExitBadArgument;
    }
    // The code becomes the saved default, also when it has no reader.
    state.Settings.FileType = cl->FileType;
    state.CurrentFileType = cl->FileType;
    state.OutputFileName = calibdata::OutputFileNameFor(cl->Path);

    // A refusal of a file that was read removes its earlier output, so that nobody reads it as
    // this file's conversion: the run says so, naming it, as the window's batch does.
    std::error_code ec;
    const bool outputBefore =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(state.OutputFileName, ec));
    auto sayRemoved = [&] {
        std::error_code gone;
        if (outputBefore && !std::filesystem::exists(std::filesystem::symlink_status(state.OutputFileName, gone)))
            errorLine(err, state.OutputFileName + ": the earlier output was removed, so that it is not read as this "
                                                  "file's conversion");
    };
    int status = ExitConverted;
    try {
        switch (GetDataNow(state, cl->Path)) {
        case GetDataResult::UnknownFileType:
            errorLine(err, cl->Path + ": " + std::string(kUnknownFileType) + " (type code " +
                               std::to_string(cl->FileType) + "; the codes with a reader are 0 to 4 and 6 to 10)");
            status = ExitUnknownFileType;
            break;
        case GetDataResult::NoFile:  // not reached: ParseCommandLine refuses an empty path
        case GetDataResult::Written:
        case GetDataResult::Opened:
            break;
        }
        for (const std::string& warning : state.Warnings) errorLine(err, "warning: " + warning);
    } catch (const ConversionError& e) {
        errorLine(err, e.what());
        sayRemoved();
        status = ExitConversionFailed;
    } catch (const std::exception& e) {
        errorLine(err, cl->Path + ": " + e.what());
        sayRemoved();
        status = ExitConversionFailed;
    }

    try {
        SaveSettings(state, dataFolder);
    } catch (const std::exception& e) {
        // The conversion's outcome stands; the default type simply is not remembered.
        errorLine(err, std::string("warning: the settings were not saved: ") + e.what());
    }
    return status;
}

}  // namespace velkorn
