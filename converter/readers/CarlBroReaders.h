#pragma once
// The Carl Bro readers: the FWD export (type code 3, tab-separated blocks "$1" header,
// "$2" test location, "$3" drops) and the configuration text (type code 4, "label<Tab>value"
// lines of the geophones and the load cell).
#include "converter/ConverterReader.h"
#include "converter/readers/ReaderSupport.h"
#include "converter/TextRoutines.h"
#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace calibdata {
class PDDXFile;
class PDDXSection;
}

namespace velkorn {

inline constexpr std::size_t kCarlBroMaxTemperatureColumns = 10;

class CarlBroFwdReader : public ConverterReader {
public:
    CarlBroFwdReader();  // out of line: its reader state is made in one unit, not in every one that makes a reader
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    void ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

    // Applies one split non-empty line. A line that breaks a rule throws rd::LineError: a
    // value the calibration computes from that is not one number, a drop row whose fields
    // are not its heading's, a row of values whose drop number is no number. A date, time,
    // chainage or temperature that is not one is written as missing with a warning into
    // State (refused without one).
    void ParseCarlBroRecord(const FieldArray& fields, calibdata::PDDXFile& pddx);

    // Reader state, fresh for every reader object: a file's drop rows never reach a test
    // location or columns of an earlier file.
    std::int16_t CarlBroBlock = 0;
    calibdata::PDDXSection* CarlBroLocation = nullptr;
    bool CarlBroTimeSet = false;
    bool StartTimeSet = false;
    // The line being read, and the shape of the file's drop rows.
    std::size_t CurrentLine = 0;
    std::string_view CurrentRecord;
    rd::DropShape Shape{"the drop number, the load, the column before the load", ""};
    std::array<std::int16_t, kCarlBroMaxTemperatureColumns + 1> CarlBroTempColumns{};
    // The fields of the file's last column heading (0: none yet), which every drop row
    // holds, and its line.
    std::size_t HeadingFields = 0;
    std::size_t HeadingLine = 0;
    std::int16_t NumSensors = 0;
    // The line of the file's "Radial offset" row, whose length gives the sensor count (0:
    // none yet, the count is the one in force).
    std::size_t OffsetsLine = 0;
    // The current line holds no tab: a label alone, its value's field cut away.
    bool LabelAlone = false;
    // A drop row has held the columns of the last column heading; the text read, whose lines
    // after the current one are looked at when the first row under a heading does not.
    bool RowFitted = false;
    std::string_view Bytes;
    // Where a value only carried along that is garbled is said (a line read alone, with
    // neither, refuses it instead).
    ConverterRunState* State = nullptr;
    std::string Path;

private:
    // Each applies a line of its block; false when the line is none the block names.
    bool header(const FieldArray& f, calibdata::PDDXFile& pddx);
    bool location(const FieldArray& f, calibdata::PDDXFile& pddx);
    // A line none of its block's (or outside the blocks): refused when it holds numbers
    // (a digit in any field, its label's too: a garbled "$2"), else passed over (said in the
    // warnings, but for a title before the first block).
    void unnamedLine(const FieldArray& f);
    void drops(const FieldArray& f, calibdata::PDDXFile& pddx);
    // Refuses a column heading whose columns do not fit the sensor count (the radial offsets
    // row's length) and its temperature columns, naming the offsets row.
    void requireSensorColumns(const FieldArray& f, std::size_t sensors, std::size_t temperatures) const;
    // Whether a drop row after the current line, up to the next column heading, holds
    // `columns` fields.
    bool aLaterRowHolds(std::size_t columns) const;
    // Refuses the current line, a column heading of `columns` columns no row holds.
    [[noreturn]] void refuseHeading(std::size_t columns) const;
    calibdata::PDDXSection& currentLocation(std::string_view label) const;
    // Field 2 of a block 1 or 2 line, a text, as written (written as missing, said, when the
    // line is its label alone).
    std::string text(const FieldArray& f, std::string_view what) const;
    // Where a value only carried along is read, for its warning: the current line.
    rd::FieldPlace place() const { return rd::FieldPlace{State, &Path, CurrentLine}; }
};

class CarlBroIniReader : public ConverterReader {
public:
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    void ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx);
    // Where a calibration date that is no date is said while Read runs (a text read alone
    // refuses it instead).
    ConverterRunState* State = nullptr;
};

std::unique_ptr<ConverterReader> MakeCarlBroFwdReader();
std::unique_ptr<ConverterReader> MakeCarlBroIniReader();

void ReadCarlBroFWD(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);
void ReadCarlBroIni(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

// The text between the first "[" and the first "]" (from the start when there is no "[").
// Throws rd::LineError when there is no "]" or it stands before the "[".
std::string BracketText(std::string_view text);
// The date that `value` gives read by `mask`: its "Y", "M" and "D" letters (either case)
// pick the year, month and day characters at their positions; two-digit years 0..29 are
// 2000..2029 and 30..99 are 1930..1999. Written "dd-mmm-yyyy". Throws rd::LineError when a
// part is missing or not digits alone, the value runs past the mask, or the parts are no
// calendar date (a month 13 or a day 45 is never carried into another date).
std::string ParseDateMask(std::string_view mask, std::string_view value);

}  // namespace velkorn
