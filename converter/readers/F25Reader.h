#pragma once
// The Dynatest F25 reader (type code 1): one comma-separated record per line, the first
// field its record number. Header records set file-level elements; the second and every
// later 5301 record opens a test location whose following lines are drops, or time-history
// samples after a 5185 record.
#include "converter/ConverterReader.h"
#include "converter/TextRoutines.h"
#include "converter/readers/ReaderSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace calibdata {
class PDDXFile;
class PDDXSection;
}

namespace velkorn {

// The fields the splitter holds for one F25 line; a line with more is a reader error.
inline constexpr std::size_t kF25MaxFields = 40;
// The most deflections a drop line can carry (the fields after the record number and load).
inline constexpr std::int16_t kF25MaxSensors = kF25MaxFields - 2;

// What a record of the file is: the record numbers and their layouts are one table
// (F25Reader.cpp), from which the reader takes each record's handling and the checks of its
// fields.
enum class F25Kind : std::uint8_t {
    Nothing,
    Texts,
    DeviceSerial,
    Units,
    EndDate,
    GeometryX,
    GeometryY,
    History,
    LoadCell,
    FirstSensor,
    Sensor,
    Position,
    Station,
    Comment,
    Temperatures,
    Drop,
};

struct F25RecordRule;

class F25Reader : public ConverterReader {
public:
    F25Reader();  // out of line: its reader state is made in one unit, not in every one that makes a reader
    // Reads the whole file, then sets the file-level elements. A line with more than 40
    // fields, a record that does not fit (a drop, a temperature record, a configuration
    // record beyond its layout or given twice), a counter that passes 32767 and a file that
    // cannot be read throw; a value only carried along that is not one number is written as
    // missing, with a line in state.Warnings.
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    // The same from the file's bytes in memory (or read a block at a time, as Read does);
    // `path` names the file in errors, warnings and FileName.
    void ReadText(rd::LineSource bytes, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

    // Reader state, fresh for every read.
    calibdata::PDDXSection* CurrentTestLocation = nullptr;
    bool DropDataMode = false;
    bool DropHistoryMode = false;
    std::int16_t HistorySampleCount = 0;
    bool SkipFirstStation = true;
    bool HistoryTypeAdded = false;
    bool MetricUnits = false;
    // A GPS position (5280) waiting for the test location that the next 5301 opens.
    std::optional<std::string> PendingPosition;
    bool PositionGiven = false;  // the current test location has its position
    bool DropsRead = false;      // the current test location has drops or history samples
    // The converter's working sensor count, shared with the other readers.
    std::int16_t NumSensors = 0;
    // The line being applied (its number and its record without an end comma), for the
    // checks' messages.
    std::size_t CurrentLine = 0;
    std::string_view CurrentRecord;
    rd::DropShape Shape{"the load", " after its record number"};
    // The sensor records that give values (5201 to 5218, "NA" aside), by their count of
    // fields: the first line and record of each count, and how many records have it.
    struct SensorShape {
        std::size_t records = 0;
        std::size_t firstLine = 0;
        std::string firstRecord;
    };
    std::map<std::size_t, SensorShape> SensorShapes;
    // Throws ConversionError naming `path` and the line of the first sensor record whose
    // count of fields is not that of a sensor record's layout, where the file's sensor
    // records hold more than one count of fields or more than the layout's: a decimal comma
    // in its gain or factor, or an item too many or too few. (Sensor records all short of
    // the layout alike are read for what they hold.)
    void SensorRecordsFit(const std::string& path) const;
    // The file declares its sensor count (a 5020 or 5021 record with its "N0" marker).
    bool CountDeclared = false;
    // The configuration records given once (load cell and sensors), by record number: the
    // line that gave each.
    std::map<double, std::size_t> GivenOnce;

private:
    // Applies one non-empty line, its `n` fields in views_, to `pddx` and to the reader
    // state; a record other than a drop is applied from `fields`, its fields without the
    // blanks and tabs around them. A record that fails part-way (a field that should be a
    // number, a record that needs a test location before one exists) ends silently, keeping
    // what it had set. A value only carried along (a temperature, a time, a date, a position,
    // a station) that is not one number is written as missing, with a warning. A gain or
    // factor that is not one number, a configuration record beyond its layout or given twice
    // (rd::GainMisfit) and a drop or temperature record that does not fit (rd::DropMisfit)
    // refuse the file: they are thrown.
    void applyLine(std::size_t n, FieldArray& fields, calibdata::PDDXFile& pddx);
    void applyRecord(const F25RecordRule& rule, const FieldArray& f, calibdata::PDDXFile& pddx);
    bool checkLayout(const F25RecordRule& rule, double record, const FieldArray& f);
    void sensorList(const FieldArray& f, calibdata::PDDXFile& pddx, const char* element);
    void temperatures(const FieldArray& f, calibdata::PDDXFile& pddx);
    void station(const FieldArray& f, calibdata::PDDXFile& pddx);
    void drop(std::size_t n, calibdata::PDDXFile& pddx);
    // A carried-along value: `text` when it is one number or empty, else empty with a warning.
    std::string carried(std::string_view text, std::string_view what);
    // "HH:MM:SS" of an hour and a minute field; empty when both are (no warning), or when
    // either is no whole number (a warning for each such field).
    std::string timeOf(const std::string& hour, const std::string& minute, const char* what, std::size_t field);
    // "DD-MMM-YYYY" of a year, month and day field; empty when all three are, or (with a
    // warning) when they give no date.
    std::string dateOf(const FieldArray& f, std::size_t yearField, const char* what);
    void warn(std::string_view what, std::string_view found);

    // The fields of the line being read, views of its text (1 to the line's count).
    std::string_view views_[kF25MaxFields + 1];
    std::size_t filled_ = 0;  // the fields of the FieldArray that the last record filled
    ConverterRunState* state_ = nullptr;
    const std::string* path_ = nullptr;
};

std::unique_ptr<ConverterReader> MakeF25Reader();

// Reads the F25 file at `path` into `pddx` with a reader of fresh state (F25Reader::Read).
void ReadF25(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

// Helpers of the F25 record rules, exposed for tests.
namespace f25 {
// "DD-MMM-YYYY" from year, month and day fields read as 16-bit whole numbers (two-digit years
// 0..29 are 2000..2029, 30..99 are 1930..1999; months and days beyond their range carry).
// Throws when a field is not a number or the date is out of range.
std::string DateText(const std::string& year, const std::string& month, const std::string& day);
// "HH:MM:SS" from an hour and a minute field; text that is not a time of day comes back as
// hour + ":" + minute + ":00".
std::string TimeText(const std::string& hour, const std::string& minute);
// The record number: the decimal number at the start of the field, 0 when none.
double RecordNumber(std::string_view field);
}  // namespace f25

}  // namespace velkorn
