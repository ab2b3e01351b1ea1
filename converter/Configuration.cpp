/*
 * Holds the settings dialog's rules without widgets: fixed JILS distance texts for a sensor count,
 * a lookup in the converter's file-type table for whether a code shows an option, and what OK
 * stores in ConverterSettings.
 */
#include "converter/Configuration.h"

#include "calibdata/ConverterFileType.h"

namespace velkorn {

JilsDistances JilsDefaultDistances(std::int16_t count) {
    switch (count) {
    case 7: return {"0, 8, 12, 18, 24, 36, 48", "0, 0, 0, 0, 0, 0, 0"};
    case 8: return {"0, 8, 12, 18, 24, 36, 48, 60", "0, 0, 0, 0, 0, 0, 0, 0"};
    case 9: return {"0, 8, 12, 18, 24, 36, 48, 60,-12", "0, 0, 0, 0, 0, 0, 0, 0,  0"};
    // Counts 6 and 10, which the list also offers, fall here and get empty lists.
    default: return {};
    }
}

bool HasConfigurationOption(std::int32_t code) {
    const calibdata::ConverterFileTypeRow* row = calibdata::ConverterFileTypeRowOf(code);
    // A code outside the table has no row and shows no option.
    return row && row->configuration == calibdata::ConverterOption::Shown;
}

void ApplyConfiguration(ConverterSettings& settings, const ConfigurationInput& input) {
    settings.InputPath = input.InputPath;
    settings.HistoryPath = input.HistoryPath;
    settings.ConfigPath = input.ConfigPath;
    settings.FileType = input.ChosenType;
    // Other types store only the folders and the type; the JILS settings keep their values.
    if (input.ChosenType != toCode(calibdata::ConverterFileType::JilsDat)) return;
    if (input.SensorCount) settings.NumSensors = *input.SensorCount;
    settings.LoadPlateRadius = input.LoadPlateRadius;
    settings.SensorXAxis = input.XAxis;
    settings.SensorYAxis = input.YAxis;
    // What the operator entered is kept at exit whatever type is then in use.
    ConverterSettings::JilsDefaults entered;
    // Entered count comes from the input, else the count entered earlier, else the saved count
    // left unchanged above.
    entered.NumSensors = input.SensorCount ? *input.SensorCount
                         : settings.EnteredJils ? settings.EnteredJils->NumSensors
                                                : settings.NumSensors;
    entered.LoadPlateRadius = input.LoadPlateRadius;
    entered.SensorXAxis = input.XAxis;
    entered.SensorYAxis = input.YAxis;
    // The whole entered set is replaced on each OK with JILS DAT chosen.
    settings.EnteredJils = std::move(entered);
}

}  // namespace velkorn
