#pragma once
// The JILS readers: the DAT data file (type code 6), the Setup.Par setup file (type code 7)
// and the CFG load cell file (type code 10). A JILS file carries no geometry of its own:
// the DAT reader takes the plate radius and sensor distances from the converter's JILS
// defaults.
#include "converter/ConverterReader.h"
#include "converter/readers/ReaderSupport.h"
#include "converter/TextRoutines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {
class PDDXFile;
class PDDXSection;
}

namespace velkorn {

// DAT: the first line names the device; keyword lines ("Date-Time:", "Sensors:",
// "Location:", "Temp:", "Operator:", "Drop ...") and drop lines whose first field is a
// number. A first pass decides whether the drop lines have the basic layout (load and
// deflections) or the extended one (location number, lane, station, load, deflections,
// surface temperature).
class JilsDatReader : public ConverterReader {
public:
    JilsDatReader();  // out of line: its reader state is made in one unit, not in every one that makes a reader
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    void ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

    // Applies the fields of one non-empty line; rewrites the fields of a "Date-Time:" line.
    void ParseJilsLine(FieldArray& fields, calibdata::PDDXFile& pddx);

    // Reader state, fresh for every reader object.
    bool ExtendedLayout = false;
    bool LocationOpened = false;
    calibdata::PDDXSection* CurrentTestLocation = nullptr;
    std::int32_t CurrentLocationNumber = 0;
    std::string AirTemperature;
    // The line being read, and the shape of the file's drop lines.
    std::size_t CurrentLine = 0;
    std::string_view CurrentRecord;
    rd::DropShape Shape{"the load", ""};
    std::int16_t NumSensors = 0;
    // The sensor count of the file's own "Sensors:" line once read, else -1.
    std::int16_t FileSensors = -1;
    // The line of the file's first "Sensors:" line, whose length gives the sensor count (0:
    // none, the count is the one in force); whether a drop line has fitted that count yet;
    // the text whose lines after the current one are looked at when the first drop does not.
    std::size_t SensorsLine = 0;
    bool DropFitted = false;
    std::string_view Bytes;
    // Where a value only carried along that is garbled is said (a line read alone, with
    // neither, refuses it instead).
    ConverterRunState* State = nullptr;
    std::string Path;
    // The first line that is neither a record of the format nor one it passes over, seen
    // before any record (0: none): the file is refused naming it once it shows itself a JILS
    // file, and a file of no JILS record at all is refused as such.
    std::size_t StrayLine = 0;
    std::string StrayRecord;
    // The warnings of lines of words passed over before the file showed a record: said once
    // it does (a file of no JILS record is refused as such, without them).
    std::vector<std::string> PendingWarnings;

private:
    rd::FieldPlace place() const { return {State, &Path, CurrentLine}; }
    // A line that is no record of the format and no line it passes over: refused naming it
    // once the file has shown a record of the format.
    void strayLine(std::string_view first);
    // A line of words that is no record of the format: passed over with a warning naming it.
    void wordsLine(std::string_view first);
    void recordSeen();
    // Whether the drop lines have the extended layout; `declared` receives the count of the
    // file's first "Sensors:" line, or -1 when it has none.
    bool extendedLayout(std::string_view bytes, const std::string& path, long long& declared,
                        std::size_t& declaredLine) const;
    // Refuses the file naming its "Sensors:" line when no drop line holds the items the
    // count it gives asks for (`needed`): the line is cut short or one serial longer.
    void requireCountFitsADrop(std::size_t needed, std::size_t items) const;
    void dateTime(FieldArray& f, calibdata::PDDXFile& pddx);
    // Field 2 of a "Location:" or "Operator:" line, a text, as written (written as missing,
    // said, when the line is its keyword alone).
    std::string text(const FieldArray& f, std::string_view what) const;
    void drop(const FieldArray& f, double first, calibdata::PDDXFile& pddx);
};

// Setup.Par: comment lines ("#") select the element that the data lines after them fill.
class JilsParReader : public ConverterReader {
public:
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    void ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx);
    // Where ReadText warns (a gain far from 1); none: no warning. Read points it at its run.
    ConverterRunState* State = nullptr;
};

// The current target of a Setup.Par file from one line: a "#" clears it, the two target
// comments (with case) select their element.
void JilsParTarget(std::string_view line, std::string& section, std::string& element);

// CFG: line 1 the sensor count N, line N + 3 a count K, line N + K + 4 the load cell gain.
// The most sensors a CFG file's first line may count; a larger count is another file's
// number (an F25's "5001").
inline constexpr std::int16_t kJilsCfgMostSensors = 24;

class JilsCfgReader : public ConverterReader {
public:
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    void ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);
    std::int16_t NumSensors = 0;
};

std::unique_ptr<ConverterReader> MakeJilsDatReader();
std::unique_ptr<ConverterReader> MakeJilsParReader();
std::unique_ptr<ConverterReader> MakeJilsCfgReader();

void ReadJilsDat(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);
void ReadJilsPar(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);
void ReadJilsCfg(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

namespace jils {
// "dd-mmm-yyyy" of a calendar date written m/d/yyyy, dd-mmm-yyyy or yyyy-mm-dd; nothing for
// any other text.
std::optional<std::string> DateText(std::string_view text);
// "hh:nn:ss" of a clock time h:m or h:m:s (24-hour clock, one or two digits a part); nothing
// for any other text.
std::optional<std::string> TimeText(std::string_view text);
}  // namespace jils

}  // namespace velkorn
