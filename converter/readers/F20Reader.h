#pragma once
// The Dynatest F20 reader (type code 2; also files with the extension FWD): fixed columns.
// The header lines have their meaning by line number (software and date, FWD serial,
// geometry, load cell and sensor calibrations, operator, units); after the header every
// line is a record by its first character: a station opens a test location, the drop lines
// after it carry the load and the deflections.
#include "converter/ConverterReader.h"
#include "converter/readers/ReaderSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace calibdata {
class PDDXFile;
class PDDXSection;
}

namespace velkorn {

class F20Reader : public ConverterReader {
public:
    F20Reader();  // out of line: its reader state is made in one unit, not in every one that makes a reader
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    // The same from the file's bytes; `path` names the file in errors and FileName.
    void ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

    // Applies one non-empty line with its number (from 1). A value the calibration computes
    // from that is not one number, a short calibration line and a "B" record before the
    // first station throw rd::LineError (the plate radius and the sensor positions of line 3,
    // read with line 22, a ConversionError naming line 3). A date, station or time that is
    // not one is written as missing with a warning into State (refused without one). A record
    // line whose first character names no record ("G", "'" and "E" name records passed over)
    // throws rd::LineError when it holds a number or starts with a letter alone, as a record
    // does; a line of words only is passed over with a warning into State.
    void ParseF20Line(std::string_view line, std::size_t lineNumber, calibdata::PDDXFile& pddx);

    // Reader state, fresh for every reader object.
    calibdata::PDDXSection* CurrentTestLocation = nullptr;
    bool DropDataMode = false;
    bool MetricUnits = false;
    std::int16_t HeaderLineCount = 0;
    // The line being read, and the shape of the file's drop lines.
    std::size_t CurrentLine = 0;
    rd::DropShape Shape{"the load", ""};
    std::string GeometryLine;
    // The first empty line read among a station's drops, or 0.
    std::size_t EmptyAmongDrops = 0;
    // The converter's working sensor count, shared with the other readers.
    std::int16_t NumSensors = 0;
    // Where a value only carried along that is garbled is said (a line read alone, with
    // neither, refuses it instead).
    ConverterRunState* State = nullptr;
    std::string Path;

private:
    bool wide(std::string_view line) const;
    void calibration(std::string_view line, std::size_t lineNumber, calibdata::PDDXFile& pddx);
    void unitsLine(std::string_view line, calibdata::PDDXFile& pddx);
    // The plate radius of columns a..b of the geometry line.
    void radius(std::size_t a, std::size_t b, calibdata::PDDXFile& pddx);
    // rd::RequireWithinColumns on the geometry line, refusing the file naming line 3.
    void withinColumns(std::size_t a, std::size_t b, const std::string& what) const;
    // Where a value only carried along is read, for its warning.
    rd::FieldPlace place(std::size_t lineNumber) const;
    void record(std::string_view line, calibdata::PDDXFile& pddx);
};

std::unique_ptr<ConverterReader> MakeF20Reader();

void ReadF20(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

}  // namespace velkorn
