#pragma once
// The files the simulator replays: numbered simulation files (free-format numbers, one
// block per file) and the drop files that the drop page stores for every drop. Both
// readers take the file's bytes and fill a block of a fixed size; they never write past
// it and throw SimulationFileError naming the line and what was wrong.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace acq {

class SimulationFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SampleBlockInfo {
    std::size_t count = 0;  // values read
    float min = 1E20f;      // smallest and largest value read (1E20 / -1E20 when none)
    float max = -1E20f;
};

// Numbers separated by commas or line ends, read in order into `samples`.
SampleBlockInfo ReadNumberedSimulationFile(std::string_view bytes, std::span<float> samples);

// What a stored drop file carries besides its samples.
struct StoredDropValues {
    SampleBlockInfo block;
    std::optional<double> shuntCalibrationMultiplier;  // "Daily Shunt"
    std::optional<double> plus1GVoltage;               // "Daily +G", volts
    std::optional<double> minus1GVoltage;              // "Daily -G", volts
    double initialBurstAverage = 0;                    // "Initial Burst Ave", six decimals
    double initialBurstStdDev = 0;                     // "Initial Burst Std", six decimals
};

// Reads a drop file: the keyed lines and, after the line that begins with "Sample", the
// third comma-separated field of every line as one sample in volts.
StoredDropValues ReadStoredDropFile(std::string_view bytes, std::span<float> samples);

// name + "_" + n + ".txt", n = (level - 1) * dropsPerLevel + drop - 1 with at least three digits.
std::string NumberedSimulationFileName(const std::string& name, std::int16_t level, std::int16_t dropsPerLevel,
                                       std::int16_t drop);

// The drop file that the drop page writes for a procedure, trial, level and drop:
// "Reference" or "LoadCell" + trial + "-H" + level + "D" + drop + ".txt"; procedures 8 and
// 9 always read drop 1. The trial is the count + 1 (the trial being collected), or the
// count itself while the FWD data step is active. No name for other procedures.
std::optional<std::string> StoredDropFileName(std::int32_t procedure, std::int16_t refTrials,
                                              std::int16_t loadCellRefTrials, bool fwdDataStepActive,
                                              std::int16_t level, std::int16_t drop);

}  // namespace acq
