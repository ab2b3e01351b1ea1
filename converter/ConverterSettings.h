#pragma once
// The converter's saved settings ("Config.bag") and the property bag they are kept in.
#include "platform/OutOfLineMembers.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace velkorn {

// Named values of simple types (text, 32-bit integers), serialised into one block of bytes.
// Names compare without regard to ASCII case.
class PropertyBag {
public:
    void WriteProperty(std::string_view name, std::string_view value);
    void WriteProperty(std::string_view name, std::int32_t value);
    // The stored value as text, or `def` when the name is absent.
    std::string ReadProperty(std::string_view name, std::string_view def) const;
    // The stored value as a whole number, or `def` when absent or not a 32-bit whole number.
    std::int32_t ReadProperty(std::string_view name, std::int32_t def) const;
    bool Contains(std::string_view name) const;
    bool empty() const { return values_.empty(); }
    void clear() { values_.clear(); }

    // The serialised bytes (a versioned text header, the values, a checksum).
    std::string Contents() const;
    // Replaces the contents with what `bytes` holds. Empty, damaged or foreign bytes leave the
    // bag empty and return false.
    bool SetContents(std::string_view bytes);

private:
    struct Value {
        char type = 's';  // 's' text, 'i' whole number
        std::string name;  // as first written
        std::string text;
    };
    std::map<std::string, Value> values_;  // key: upper-cased name
};

// Reads the bag stored at `path`. A missing, empty, unreadable, damaged or foreign file
// leaves the bag empty (the file is not created or changed).
void LoadBag(PropertyBag& bag, const std::filesystem::path& path);
// Writes the bag to `path` atomically (the old file stays whole until the new one is
// complete). Throws plat::FileError when it cannot be written.
void SaveBag(const PropertyBag& bag, const std::filesystem::path& path);

// The saved settings; the field names are the keys of "Config.bag".
struct ConverterSettings {
    std::string InputPath;
    std::string HistoryPath;
    std::string ConfigPath;
    std::int32_t FileType = 0;
    // The JILS default sensor count and the converter's working sensor count that readers set.
    std::int16_t NumSensors = 0;
    std::string LoadPlateRadius;
    std::string SensorXAxis;
    std::string SensorYAxis;
    // The JILS defaults as the operator last confirmed them in the settings dialog in this
    // run (not a key of its own). They are saved whatever type is in use at exit; the
    // working sensor count above may have been changed by a reader since.
    struct JilsDefaults {
        std::int16_t NumSensors = 0;
        std::string LoadPlateRadius;
        std::string SensorXAxis;
        std::string SensorYAxis;
    };
    std::optional<JilsDefaults> EnteredJils;

    // The special members are compiled once, in ConverterSettings.cpp
    // (platform/OutOfLineMembers.h): inline, they were generated again in every unit that
    // made or copied one.
    SKM_OUT_OF_LINE_MEMBERS(ConverterSettings);
};

// The process-wide working state of the converter.
struct ConverterRunState {
    ConverterSettings Settings;       // FileType, NumSensors and the JILS defaults live here
    bool DirectOutput = false;        // convert straight to OutputFileName, open no window
    std::string OutputFileName;
    std::int32_t CurrentFileType = 0; // the type code GetDataNow dispatches on
    std::string CurrentInputPath;     // working copies of the saved folders, never saved
    std::string CurrentHistoryPath;
    std::string CurrentConfigPath;
    // The sensor count the settings gave at start. Every direct conversion (command line,
    // batch) starts from it, so that a file of a batch reads the same whatever files came
    // before it; interactive reads keep the shared count the last file set.
    std::int16_t StartNumSensors = 0;
    // A command-line run: no message box is shown, every failure goes to standard error.
    bool CommandLineMode = false;
    // Values only carried along for the reader (temperatures, times, dates, texts) that were
    // no number and were written as missing, one line each naming the file and the line.
    // Every read starts them anew; the command line prints them on standard error, the
    // window and the batch in their summaries.
    std::vector<std::string> Warnings;

    // The special members are compiled once, in ConverterSettings.cpp
    // (platform/OutOfLineMembers.h): inline, they were generated again in every unit that
    // made or copied one.
    SKM_OUT_OF_LINE_MEMBERS(ConverterRunState);
};

// The one state of the running program (tests build their own).
ConverterRunState& runState();

inline constexpr std::string_view kSettingsFileName = "Config.bag";

// The converter's data folder: $VELKORN_HOME, else the user's data folder
// ($XDG_DATA_HOME or ~/.local/share) + "/Velkorn". Written without a trailing "/".
std::filesystem::path ConverterDataFolder();

// Loads "Config.bag" from `folder` into `state` (defaults for what is absent), and copies the
// folders and the type into the working copies.
void LoadSettings(ConverterRunState& state, const std::filesystem::path& folder);
// Saves the settings into "Config.bag" of `folder` (created when missing), atomically.
// Throws plat::FileError when it cannot be written; the old file then stays as it was.
void SaveSettings(const ConverterRunState& state, const std::filesystem::path& folder);

// The same with the converter's data folder.
void LoadSettings(ConverterRunState& state);
void SaveSettings(const ConverterRunState& state);

}  // namespace velkorn
