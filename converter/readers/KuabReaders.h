#pragma once
// The KUAB readers: the data file of a test (type code 8, "KUAB FWD") and the configuration
// file FVO.INI (type code 9).
#include "converter/ConverterReader.h"
#include "converter/readers/ReaderSupport.h"
#include "converter/TextRoutines.h"
#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calibdata {
class PDDXFile;
class PDDXSection;
}

namespace velkorn {

// The most sensors of a KUAB FWD, "D0" to "D24": one bound for the sensor distances, the
// column heading and the configuration file's count.
inline constexpr std::size_t kKuabMaxSensors = 25;
// The most columns of a heading or dash line: a column number picks a field of the drop
// lines, which hold at most rd::kMaxFields (the station, the time, the load, 25 sensors and
// the temperature columns fit).
inline constexpr std::size_t kKuabMaxColumns = rd::kMaxFields;
// The most temperature columns, and the words of a sensor-distance line (a distance per
// sensor and the unit).
inline constexpr std::size_t kKuabMaxTemperatureColumns = 10;
inline constexpr std::size_t kKuabMaxDistanceWords = kKuabMaxSensors + 1;

// The data file: the first line is skipped; then the first character of a line gives its
// kind: "C", "H" or "I" a header label and value, "J" a column heading, units or dash line,
// "D" a drop (station, time, load, deflections, temperatures by column).
class KuabFwdReader : public ConverterReader {
public:
    KuabFwdReader();
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    void ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

    // Applies one non-empty line (not the first). Going past a limit throws rd::LineError.
    void ParseKUABLine(std::string_view line, calibdata::PDDXFile& pddx);

    // Reader state, fresh for every reader object: nothing of one file's layout reaches
    // the next file.
    bool DropLineSeen = false;
    std::string CurrentStation;
    calibdata::PDDXSection* CurrentTestLocation = nullptr;
    std::int16_t TimeColumn = 0;
    std::array<std::int16_t, kKuabMaxTemperatureColumns + 1> TemperatureColumns{};
    FieldArray SensorDistances;
    std::array<std::size_t, kKuabMaxColumns + 1> ColumnWidths{};
    bool DashLineSeen = false;
    // The line being read, and the shape of the file's drop lines.
    std::size_t CurrentLine = 0;
    rd::DropShape Shape{"the station, the time, the load", ""};
    std::int16_t NumSensors = 0;
    // Where a value only carried along that is garbled is said (a line read alone, with
    // neither, refuses it instead).
    ConverterRunState* State = nullptr;
    std::string Path;
    // The drop lines whose station is a number and those whose station is not, and the first
    // of the latter: where most stations of a file are numbers, every station is one.
    std::size_t NumberedStationDrops = 0;
    std::size_t NamedStationDrops = 0;
    std::size_t FirstNamedStationLine = 0;
    std::string FirstNamedStation;
    // Which of the lines that place the columns and their units the file has given, and the
    // lines passed over (their number and text): a line of those the file lacks where a line
    // was passed over is most likely that line garbled.
    bool PositionSeen = false;
    bool HeadingSeen = false;
    bool UnitsSeen = false;
    std::vector<std::pair<std::size_t, std::string>> PassedOver;
    // The column block's lines (heading, units, dash): each names the same columns, one word
    // a column. Their count of words and line; checked against one another at the next drop.
    struct ColumnLine {
        std::size_t count = 0;
        std::size_t line = 0;
        const char* kind = "";
    };
    std::array<ColumnLine, 3> ColumnBlock{};
    bool ColumnBlockChecked = true;

private:
    rd::FieldPlace place() const { return {State, &Path, CurrentLine}; }
    void header(std::string_view line, calibdata::PDDXFile& pddx);
    void heading(std::string_view body, bool firstForm, calibdata::PDDXFile& pddx);
    void unitsLine(std::string_view body, bool metric, calibdata::PDDXFile& pddx);
    void dashLine(std::string_view body);
    // A line the format does not name: refused when it holds numbers, else passed over with a
    // warning naming it. `what` says what it is.
    void lineOfNoKind(std::string_view line, const std::string& what, bool refuseNumbers = true);
    void drop(std::string_view line, calibdata::PDDXFile& pddx);
    // Refuses the file when the column block's lines name different numbers of columns (a
    // line cut short or one word longer): the drop line's `fields` tell which one is odd.
    void checkColumnBlock(std::size_t fields) const;
    // Refuses the file when `what` the file lacks may stand in a line passed over: the
    // refusal names the passed-over lines, the last of them first.
    void refuseIfPassedOver(const std::string& what, const std::string& lost) const;
};

// FVO.INI, read key by key: the model, the load cell factors, the sensor count, the serial
// numbers and factors of every sensor, the distance meter factor.
class KuabIniReader : public ConverterReader {
public:
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    // The same from the file's bytes; `lastChange` (local time) gives EndDate. `state` keeps
    // the warnings of values only carried along.
    void ReadText(std::string_view bytes, const std::string& path, const plat::DateTime& lastChange,
                  calibdata::PDDXFile& pddx, ConverterRunState& state);
};

std::unique_ptr<ConverterReader> MakeKuabFwdReader();
std::unique_ptr<ConverterReader> MakeKuabIniReader();

void ReadKUABFwd(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);
void ReadKUABIni(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

}  // namespace velkorn
