#pragma once
// The settings dialog's rules, without widgets: the JILS default distances for a sensor
// count, and what OK stores.
#include "converter/ConverterSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkorn {

// The sensor counts the JILS list offers, in list order.
inline constexpr std::array<std::int16_t, 5> kJilsSensorCounts = {6, 7, 8, 9, 10};

struct JilsDistances {
    std::string XAxis;
    std::string YAxis;
};
// The default distance lists (inches) for a JILS FWD with `count` sensors; empty lists for
// counts without defaults.
JilsDistances JilsDefaultDistances(std::int16_t count);

// Whether the settings dialog shows a saved default type as a chosen option (PDDX, Dynatest
// F25 and F20, Carl Bro FWD, JILS DAT, KUAB FWD); other codes show no option chosen.
bool HasConfigurationOption(std::int32_t code);

// What the dialog holds when OK is pressed.
struct ConfigurationInput {
    std::string InputPath;
    std::string HistoryPath;
    std::string ConfigPath;
    std::int32_t ChosenType = 0;
    // The JILS frame (used only when the chosen type is JILS DAT).
    std::optional<std::int16_t> SensorCount;  // none chosen: the saved count stays
    std::string LoadPlateRadius;
    std::string XAxis;
    std::string YAxis;
};

// OK: the folders and the default type; with JILS DAT chosen also the JILS defaults.
void ApplyConfiguration(ConverterSettings& settings, const ConfigurationInput& input);

// The folder picker titles of the three Browse buttons.
inline constexpr std::string_view kInputFolderTitle = "Select folder where input data files are located.";
inline constexpr std::string_view kHistoryFolderTitle = "Select folder where history files are located.";
inline constexpr std::string_view kConfigFolderTitle = "Select folder where configuration files are located.";

}  // namespace velkorn
