/*
 * Parses the simulator's replay files and builds their names. Both readers walk the bytes line by
 * line with LineCursor and count lines from 1, so each SimulationFileError begins with "Line n: ".
 * Every number goes through toSample and store, which convert it, check its range, append it at
 * info.count and update min and max. The name builders only compute strings.
 */
#include "acquisition/SimulationFiles.h"

#include "calibdata/SharedRoutines.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <cmath>
#include <limits>
#include <optional>

namespace acq {

namespace {

std::string lineRef(std::size_t lineNumber) { return "Line " + std::to_string(lineNumber) + ": "; }

// The file's numbers are read in the one grammar of the values read from files
// (plat::grammar::Number), as every other reader of a file reads them.
float toSample(std::string_view field, std::size_t lineNumber) {
    const std::optional<double> v = plat::grammar::Number(field);
    if (!v)
        throw SimulationFileError(lineRef(lineNumber) + "\"" + std::string(plat::TrimSpacesAndTabs(field)) + "\" is not a number.");
    // Magnitudes beyond float's largest finite value are rejected, so the cast below cannot
    // overflow to infinity.
    if (std::fabs(*v) > std::numeric_limits<float>::max())
        throw SimulationFileError(lineRef(lineNumber) + "\"" + std::string(plat::TrimSpacesAndTabs(field)) + "\" is out of range.");
    return static_cast<float>(*v);
}

void store(SampleBlockInfo& info, std::span<float> samples, float v, std::size_t lineNumber) {
    // The check comes before the write, so a file with more values than samples.size() throws at
    // the first extra value.
    if (info.count >= samples.size())
        throw SimulationFileError(lineRef(lineNumber) + "more samples than the block holds (" +
                                  std::to_string(samples.size()) + ").");
    samples[info.count++] = v;
    // min starts at 1E20 and max at -1E20, so a first value within ±1E20 sets both.
    if (v < info.min) info.min = v;
    if (v > info.max) info.max = v;
}

double valueAfterEquals(const std::string& line, std::size_t lineNumber) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) throw SimulationFileError(lineRef(lineNumber) + "no \"=\" before the value.");
    // Only the text after the first '=' is parsed as the number.
    const std::string_view rest = std::string_view(line).substr(eq + 1);
    const std::optional<double> v = plat::grammar::Number(rest);
    if (!v)
        throw SimulationFileError(lineRef(lineNumber) + "\"" + std::string(plat::TrimSpacesAndTabs(rest)) + "\" is not a number.");
    return *v;
}

bool beginsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string atLeastThreeDigits(long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // The magnitude is padded and the sign goes before the padding: 7 gives "007", -7 gives "-007"
    // and 1234 stays "1234".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return (n < 0 ? "-" : "") + digits;
}

}  // namespace

// The count runs on from line to line, so values fill samples in reading order whatever the line
// breaks.
SampleBlockInfo ReadNumberedSimulationFile(std::string_view bytes, std::span<float> samples) {
    SampleBlockInfo info;
    std::size_t lineNumber = 0;
    plat::LineCursor lines(bytes);
    for (std::string_view line; lines.next(line);) {
        ++lineNumber;
        std::size_t start = 0;
        // Using <= visits a field that starts exactly at the line's end, after a trailing comma;
        // the break below ends the loop. For example, "1, 2,,3" yields 1, 2 and 3.
        while (start <= line.size()) {
            std::size_t comma = line.find(',', start);
            std::string_view field = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            // Empty fields (blank lines, a comma at the end of a line) hold no number.
            if (!plat::TrimSpacesAndTabs(field).empty()) store(info, samples, toSample(field, lineNumber), lineNumber);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    return info;
}

StoredDropValues ReadStoredDropFile(std::string_view bytes, std::span<float> samples) {
    StoredDropValues out;
    bool sampleSection = false;
    std::size_t lineNumber = 0;
    // Every line is collapsed into the one text, which keeps its room from line to line.
    std::string line;
    plat::LineCursor lines(bytes);
    for (std::string_view raw; lines.next(raw);) {
        ++lineNumber;
        calibdata::CollapseSpacesInto(raw, line);
        // A line that collapses to nothing is skipped before line[0] is read.
        if (line.empty()) continue;
        // The keyed lines begin with "D" or "I": the thousands of sample rows pass their tests
        // on their first byte.
        const bool keyed = line[0] == 'D' || line[0] == 'I';
        // Keyed lines are tested before the sample section, so they are still recognised after the
        // "Sample" line.
        if (keyed && beginsWith(line, "Daily Shunt")) {
            out.shuntCalibrationMultiplier = valueAfterEquals(line, lineNumber);
        } else if (keyed && beginsWith(line, "Daily +G")) {
            double v = valueAfterEquals(line, lineNumber);
            bool millivolts = line.find("mV") != std::string::npos || line.find("mv") != std::string::npos;
            // A millivolt value is scaled only above 10: "Daily +G = 5000 mV" gives 5.0, while a
            // line marked mV that holds 4.9 is kept as volts.
            if (millivolts && v > 10) v /= 1000;
            out.plus1GVoltage = v;
        } else if (keyed && beginsWith(line, "Daily -G")) {
            double v = valueAfterEquals(line, lineNumber);
            bool millivolts = line.find("mV") != std::string::npos || line.find("mv") != std::string::npos;
            // The mirror of the +G rule: -5000 on an mV line gives -5.0, and values from -10
            // upward are kept as they are.
            if (millivolts && v < -10) v /= 1000;
            out.minus1GVoltage = v;
        } else if (keyed && (beginsWith(line, "Initial Burst Ave") || beginsWith(line, "Initial Burst Std"))) {
            // Kept to six decimals, as the value is formatted "0.000000" and read back.
            const double v = valueAfterEquals(line, lineNumber);
            (beginsWith(line, "Initial Burst Ave") ? out.initialBurstAverage : out.initialBurstStdDev) =
                plat::grammar::Number(plat::Format(v, "0.000000")).value_or(0);
        } else if (sampleSection) {
            // Sample number, time, volts, further columns: the volts are the third field.
            std::size_t first = line.find(',');
            // With no first comma, second stays npos, so a row with fewer than three fields
            // throws.
            std::size_t second = first == std::string::npos ? first : line.find(',', first + 1);
            if (second == std::string::npos)
                throw SimulationFileError(lineRef(lineNumber) + "a sample row needs a third field (volts).");
            // The field runs to the third comma or to the end of the line: in "12,0.0012,1.234,5"
            // it is "1.234".
            std::size_t third = line.find(',', second + 1);
            std::string_view field = std::string_view(line).substr(
                second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
            store(out.block, samples, toSample(field, lineNumber), lineNumber);
        } else if (beginsWith(line, "Sample")) {
            sampleSection = true;
        }
    }
    return out;
}

std::string NumberedSimulationFileName(const std::string& name, std::int16_t level, std::int16_t dropsPerLevel,
                                       std::int16_t drop) {
    // Computed in long so that the int16 product cannot overflow. Drops are numbered from 0 across
    // levels: level 2 with 5 drops per level and drop 3 gives (2-1)*5+3-1 = 7, so the name is
    // "name_007.txt".
    long n = (static_cast<long>(level) - 1) * dropsPerLevel + drop - 1;
    return name + "_" + atLeastThreeDigits(n) + ".txt";
}

std::optional<std::string> StoredDropFileName(std::int32_t procedure, std::int16_t refTrials,
                                              std::int16_t loadCellRefTrials, bool fwdDataStepActive,
                                              std::int16_t level, std::int16_t drop) {
    const int next = fwdDataStepActive ? 0 : 1;
    const std::string h = "-H" + std::to_string(level);
    switch (procedure) {
    // With refTrials 2, the step inactive, level 3 and drop 1, the name is "Reference3-H3D1.txt".
    case 4: return "Reference" + std::to_string(refTrials + next) + h + "D" + std::to_string(drop) + ".txt";
    case 5: return "LoadCell" + std::to_string(loadCellRefTrials + next) + h + "D" + std::to_string(drop) + ".txt";
    // Procedures 8 and 9 use the reference trial count, like procedure 4.
    case 8:
    case 9: return "Reference" + std::to_string(refTrials + next) + h + "D1.txt";
    default: return std::nullopt;
    }
}

}  // namespace acq
