#pragma once
// The Dynatest F25 reader (type code 1): one comma-separated record per line, the first
// field its record number. Header records set file-level elements; the second and every
// later 5301 record opens a test location whose following lines are drops, or time-history
// samples after a 5185 record.
#include "converter/ConverterReader.h"
#include "converter/TextRoutines.h"
#include "converter/readers/ReaderSupport.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace calibdata {
class PDDXFile;
class PDDXSection;
}

namespace velkorn {

// The fields the splitter holds for one F25 line; a line with more is a reader error.
inline constexpr std::size_t kF25MaxFields = 40;
// The most deflections a drop line can carry (the fields after the record number and load).
inline constexpr std::int16_t kF25MaxSensors = kF25MaxFields - 2;

// A record of the format: its record numbers, its fields with the read each goes through
// and the keys it fills, and its layouts. The records stand in one table (F25Reader.cpp).
struct F25RecordRule;
struct F25Value;
struct F25Given;
namespace f25table {
enum class ReadAs : std::uint8_t;
enum class Scale : std::uint8_t;
}

namespace f25 {

// How the file writes each place of each record kind in the records read so far, and whether
// its writer adds fields at the end of every record: what settles a record that reads two
// ways. It never unsettles one that reads one way.
class FileShown {
public:
    // A record read as written: the forms of its fields within its layout, and its count of
    // fields against the layout (sensor records aside: their layouts are judged together).
    void learn(const F25RecordRule& rule, std::span<const std::string_view> fields);
    // Whether `item`, read in place `place` of a record of `rule`, is written as the file
    // writes that place in its other records: a part of a date or time with as many digits as
    // the file writes it with, a bare number where it writes numbers; `strictly` (between two
    // readings of a record) also a quoted text where its texts are quoted, a word where it
    // writes words and a number with a fraction only where it writes one. A place the file
    // has shown nothing of takes anything.
    bool asWritten(const F25RecordRule& rule, std::size_t place, std::string_view item, bool strictly) const;
    // Whether the file's other records of `rule` write place `place` as a number with a
    // fraction, and only so.
    bool writesFractionsOnly(const F25RecordRule& rule, std::size_t place) const;
    // Whether the file shows that its writer adds `added` fields (1 or 2) at the end of every
    // record: two records or more read as written hold that many past their layout, and more
    // of them than hold their layout or another count past it.
    bool appends(std::size_t added) const;
    // The most fields the file's writer adds at the end of every record (0: none shown).
    std::size_t appendedMost() const;
    // The unit of the file's values of a kind (lengths: the plate and the sensor positions;
    // temperatures), as its units record gives it: the bounds of such a value are in it.
    enum class Units : std::uint8_t { NotGiven, Metric, English };
    Units unitsOf(f25table::Scale scale) const;

    // The file's position records are the other program's: one place longer than FWD
    // software writes them, "N0" in it. Its sensor records are then the other program's too
    // (serial, a number and one gain).
    void otherProgramsPositions() { otherProgramsPositions_ = true; }
    bool otherProgramsPositionsShown() const { return otherProgramsPositions_; }

    static constexpr std::size_t kMostAppended = 2;

private:
    friend void PrintTo(const FileShown& shown, std::ostream* os);
    // A record's count of fields against its layout.
    void countLength(const F25RecordRule& rule, std::size_t n);
    static constexpr std::uint32_t kQuietRecords = 32;
    std::vector<std::uint32_t> quiet_;  // by kind: the records in a row that showed nothing new
    bool otherProgramsPositions_ = false;
    std::vector<std::uint8_t> forms_;
    std::uint8_t parts_[5] = {};  // the forms of the years, months, days, hours and minutes of every record
    Units units_[3] = {};  // by Scale
    std::size_t appended_[kMostAppended + 1] = {};
    std::size_t laidOut_ = 0;  // records read at exactly their layout
    std::size_t longer_ = 0;   // records read as written more than two fields past it
};

// How a record reads against its layout.
enum class Reading : std::uint8_t {
    AsWritten,  // its values in their places (a longer record's extra fields at its end)
    Shifted,    // a field not of its kind, or no reading fits: its values moved
    Joined,     // longer than its layout, it fits only with two fields read as one number
    Ambiguous,  // longer than its layout, it fits both as written and with two fields joined
    OtherDay,   // its weekday, weekday name or day of the year names another day than its date
};

struct RecordReading {
    Reading reading = Reading::AsWritten;
    // The first of the two fields read as one number, a decimal comma within it (0: none),
    // and that number.
    std::size_t joined = 0;
    std::string joinedText;
    // Ambiguous: every reading that fits, as written first where it does (joined 0), and for a
    // position record the count of positions each gives.
    struct Fitting {
        std::size_t joined = 0;
        std::size_t positions = 0;
    };
    std::vector<Fitting> fitting;
    // Joined: what shows the decimal comma: the record's layout (it fits only so), a gain or
    // factor followed by digits that begin with a zero (as only digits after a comma do), or a
    // gain or factor in a record of a count of fields no writer of the file writes.
    enum class JoinedBy : std::uint8_t { Layout, DigitsAfter, UnwrittenCount };
    JoinedBy joinedBy = JoinedBy::Layout;
    // A sensor record of the other program's layout (serial, a number and one gain): the field
    // in its factor's place is none (one its file's writer adds at the end of every record).
    bool noFactor = false;
    // OtherDay: the fields that disagree and the day the date falls on.
    std::string dayFault;
    // AsWritten: the fields at its end that are passed over (none, or the fields the file's
    // writer adds to every record, standing in places of a record written short of its layout).
    std::size_t passedOver = 0;
};

// The reading of one record: its fields (field 1, the record number, first), its layout from
// the record table, and what the file has shown so far. No reader state.
RecordReading JudgeRecord(const F25RecordRule& rule, std::span<const std::string_view> fields, const FileShown& shown);
// The same for a record's text, its layout found by its record number (none: AsWritten).
RecordReading JudgeRecord(std::string_view record, const FileShown& shown);
// The reading of a record, learned as the reader learns it: a record read as written shows
// how its file writes each place (without the fields passed over), a position record of the
// other program's layout shows that program (whatever its reading).
RecordReading JudgeAndLearn(const F25RecordRule& rule, std::span<const std::string_view> fields, FileShown& shown);
// The same for a record's text, its layout found by its record number (none: nothing learned).
void LearnRecord(FileShown& shown, std::string_view record);
// Whether a position record is of the other program's layout: one place longer than FWD
// software writes it, "N0" in every place past the layout.
bool OtherProgramsPositions(const F25RecordRule& rule, std::span<const std::string_view> fields);
// The forms each place of each kind of record is written in, as far as the file has shown
// them, for a failing test.
void PrintTo(const FileShown& shown, std::ostream* os);

}  // namespace f25

class F25Reader : public ConverterReader {
public:
    F25Reader();  // out of line: its reader state is made in one unit, not in every one that makes a reader
    // Reads the whole file, then sets the file-level elements. Every field the reader
    // writes goes through one of the three reads: a value the calibration computes from (a
    // unit code, the plate radius or diameter, a sensor position, a gain, a factor, a load,
    // a deflection, a count) that is not one number refuses the file naming the line; a
    // value only carried along (a temperature, a time, a date, a position, a station) that
    // is not a number, a clock time or a calendar date is written as missing, with a line in
    // state.Warnings; a text stands as written. A line with more than 40 fields, a line
    // that is no record of the format and holds a digit (its record number not one number,
    // or one from 5000 to 7999 that no record has), a record that does not fit (a drop, a
    // time-history sample, a record cut short of a value the calibration computes from, a
    // configuration record given twice, position records whose sensor count is not the
    // sensor records'), a counter that passes 32767 and a file that cannot be read throw. A
    // record cut short of a carried value, a record whose carried values are shifted, and the
    // file's first record longer than FWD software writes it give a line in state.Warnings. A
    // record longer than FWD software writes it is read as written where its fields fit their
    // places so and, unless the file shows that its writer adds fields at the end of every
    // record, are written as the file writes those places in its other records
    // (f25::JudgeRecord); where they fit only with two fields read as one number (a decimal
    // comma, which stands only in a place of a number with a fraction), or both ways and the
    // file's other records settle neither, its carried values are written as missing with a
    // line in state.Warnings, and a record the calibration computes from throws (naming the
    // place and text of the decimal comma where only that reading fits): a joined reading is
    // never a value computed from. A position record that fits both ways is settled by the
    // file's sensor records: read as written where that reading alone gives as many positions
    // as they, else refused naming the readings that fit. A reading fits only with each value
    // within what its place can hold (a plate, a sensor position, a temperature, a latitude,
    // a longitude, an hour) where the record reads another way too. A record written short of its layout (an end record without its weekday) whose
    // last fields fit only as the fields the file's writer adds to every record is read
    // without them, judged again at the file's end where it came before the file showed them.
    // An end record whose weekday, its name or day of the year names another day than
    // its date is warned naming them and the day the date falls on. A GPS, comment or
    // temperature record given again under one test location is warned naming both lines and
    // the one kept: its first comment and temperatures, and of two GPS records the one nearer
    // its station record (the later of two before it, the first after it); a GPS record that
    // no station record follows is warned. A whole gain or factor is
    // read as the number it is; one that reads with the field after it as one number written
    // with a decimal comma, in a record of a count of fields no writer of the file writes or
    // followed by digits that begin with a zero, throws naming its place and text, and a
    // sensor's gain far from 1 is warned.
    // Drop lines and time-history samples under no test location are left out with one line
    // in state.Warnings naming the first and how many; a file of such lines that opens no test
    // location throws naming the first. A line of words only is passed
    // over with a line in state.Warnings, and so is a line before the first test location
    // numbered as a record (four digits) outside 5000 to 7999; a file that passed one over
    // throws where it then lacks a record the calibration computes from (NeededRecordsGiven)
    // or holds a drop after its first station record and before its first test location.
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return s_.RecordSeen; }
    // The last read's units record named metric units.
    bool MetricUnits() const { return s_.MetricUnits; }
    // The same from the file's bytes in memory (or read a block at a time, as Read does);
    // `path` names the file in errors, warnings and FileName.
    void ReadText(rd::LineSource bytes, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

    // The sensor records that give values (5201 to 5218, "NA" aside), by their count of
    // fields: the first line and record of each count, and how many records have it.
    struct SensorShape {
        std::size_t records = 0;
        std::size_t firstLine = 0;
        std::string firstRecord;
    };
    // Throws ConversionError naming `path` and the line of the first sensor record whose
    // count of fields is not that of the sensor records' layout in the record table, where
    // the file's sensor records hold more than one count of fields or more than the layout's:
    // a decimal comma in its gain or factor, or an item too many or too few. (Sensor records
    // all short of the layout alike are read for what they hold.)
    void SensorRecordsFit(const std::string& path) const;
    // The sensor counts the file gives: each 5020 and 5021 record's count of positions, and
    // the sensor records that give a sensor (5201 to 5218, "NA" aside), one sensor each.
    struct CountGiven {
        std::int16_t count = 0;
        std::size_t line = 0;
        std::string record;  // its name and the record as a message shows it
    };
    // Throws ConversionError naming `path` and the line of the record whose sensor count is
    // not the file's: a 5020 or 5021 record whose positions are more or fewer than the
    // sensor records (a decimal comma in the radius or a position, an item too many or too
    // few), or, in a file without sensor records, than the first of them.
    void SensorCountsAgree(const std::string& path) const;
    // Throws ConversionError naming `path`, the record and the lines passed over, where the
    // file passed over a line numbered as a record before its first test location and lacks
    // a record whose values the calibration computes from (units, sensor positions, load
    // cell, sensors), or a Y-axis record where a line passed over is numbered one digit from
    // it: the line passed over may have been it.
    void NeededRecordsGiven(const std::string& path) const;
    // Names the drop lines and time-history samples left out under no test location in a
    // warning (the first line and how many); throws ConversionError naming the first where the
    // file opens no test location at all.
    void LeftOutDropsNamed(const std::string& path);

private:
    void readLine(std::string_view line, std::size_t lineNumber, calibdata::PDDXFile& pddx);
    // Records of the file's own values judged shifted before the file showed whether its
    // writer adds fields to every record: the line, and the warnings it gave.
    struct HeldRecord {
        std::string line;
        std::size_t lineNumber = 0;
        std::size_t firstWarning = 0;
        std::size_t warnings = 0;
    };
    void rejudgeHeldRecords(calibdata::PDDXFile& pddx);
    // Applies one non-empty line, its `n` fields in views_: a drop or a history sample, or
    // the record of its record number as the table gives it. Every failure is thrown, and
    // refuses the file naming the line.
    void applyLine(std::size_t n, calibdata::PDDXFile& pddx);
    void applyRecord(const F25RecordRule& rule, double record, calibdata::PDDXFile& pddx);
    // The record's count of fields against its layouts, and a record given once given once.
    void checkLayout(const F25RecordRule& rule, double record);
    // Reads `value` through its read into `given`; false when it gives nothing (its keys
    // keep what they hold). A value that is not what its read takes is thrown or warned.
    bool readValue(const F25RecordRule& rule, const F25Value& value, F25Given& given);
    // The reads, by what they read: a text, a value the calibration computes from, a gain or
    // factor, the sensor positions, carried numbers and the temperature sensors.
    bool readText(const F25Value& value, std::string& text) const;
    bool readComputed(const F25Value& value, std::string& text);
    bool readGain(const F25RecordRule& rule, const F25Value& value, std::string& text) const;
    bool readPositions(const F25RecordRule& rule, const F25Value& value, F25Given& given);
    bool readCarried(const F25RecordRule& rule, const F25Value& value, std::string& text);
    bool readTemperatureSensors(const F25Value& value, F25Given& given);
    void putValue(const F25Value& value, F25Given& given, calibdata::PDDXFile& pddx);
    // Whether any of the value's keys takes a value now (a key of a test location needs one).
    bool valueWanted(const F25Value& value) const;
    void drop(std::size_t n, double number, calibdata::PDDXFile& pddx);
    // A drop of the current test location numbered `number`: warned where the location's
    // drop numbers start again (the records of a station lost before it).
    void dropNumbered(double number);
    // The records a test location holds once (f25table::heldOncePerStation): a second one under
    // it is named with the line of the first. A comment or temperature record keeps its first;
    // of two GPS records, the station keeps the one nearer its station record: the later of two
    // before it, the first after it.
    struct OnceRecord {
        const F25RecordRule* rule = nullptr;
        std::size_t line = 0;
    };
    struct StationRecords {
        std::vector<OnceRecord> given;  // the comment and temperature records of the current test location
        OnceRecord position;            // the GPS record that gave it its position
        bool positionAfter = false;     // that record came after its station record
        OnceRecord pending;             // the GPS record of PendingPosition
    };
    // Whether the record being applied, one a test location holds once, is left out (named in a
    // warning); notes it where it is kept.
    bool leftOutAsGivenAgain(const F25RecordRule& rule);
    // A position held for the next station that came after the current one's station record and
    // before its drops, where the station holds one from before its station record: named, and
    // left out.
    void secondPositionBeforeDrops();
    struct LastDrop {
        double number = 0;
        std::size_t line = 0;
    };
    // Marks the file as one of the format; a line before it whose record number is no
    // number is refused now.
    void recordSeen();
    // Field i of the line without the blanks and tabs around it (empty past the last).
    std::string_view field(std::size_t i) const;
    // Whether the line gives field i (a comma ending it gives the field after it, empty).
    bool given(std::size_t i) const;
    // A warning naming the file (held until the file shows a record of the format).
    void warn(std::string text);
    void judgeRecord(const F25RecordRule& rule);
    bool shiftedValue(const F25Value& value, F25Given& given);
    // The first field of `value` the line does not give, 0 where it gives them all.
    std::size_t lackedField(const F25Value& value) const;
    static bool computedFrom(f25table::ReadAs read);
    bool lackedValue(const F25RecordRule& rule, const F25Value& value, F25Given& given, std::size_t lacking);
    // The warning of a carried value a record cut short lacks.
    void warnLacking(const F25RecordRule& rule, std::string_view what);
    rd::FieldPlace place() const { return rd::FieldPlace{s_.state_, s_.path_, s_.CurrentLine}; }

    // A position record that reads both as written and with two fields read as one number:
    // read as written, then settled by the file's sensor records (their count is the
    // positions') when its first test location opens or the file ends; refused where they
    // settle neither.
    // A reading of a record that fits: the first of its two fields read as one (0: as written)
    // and their text as the record writes it, for a message; a position record's count of
    // positions by it.
    struct Way {
        std::size_t joined = 0;
        std::string written;
        std::size_t positions = 0;
    };
    struct PositionsTwoWays {
        std::size_t line = 0;
        std::string record;  // its name and the record as a message shows it, and its count of fields
        std::string placeOfComma[kF25MaxFields + 1];  // by the first of two fields read as one
        std::vector<Way> ways;
    };
    void settlePositions();
    // The place of field `j` of a record, by its value's name (its gain, the radius, the
    // position of a sensor), for a message.
    std::string placeName(const F25RecordRule& rule, std::size_t j) const;
    // "fields 2 and 3 read as one number, a decimal comma between them ("150,5")".
    static std::string joinedText(const Way& w);
    // The readings that fit: "as written", "with fields 2 and 3 read as one number ...",
    // "both as written and with ...".
    static std::string waysText(std::span<const Way> ways);
    // The reading of record r that fits: as written, or with two fields read as one.
    Way wayOf(const f25::RecordReading& r) const;
    // Whether field `j` holds a value the calibration computes from.
    static bool computedPlace(const F25RecordRule& rule, std::size_t j);
    // Reads the values of the line's record and writes them.
    void readValues(const F25RecordRule& rule, calibdata::PDDXFile& pddx);
    // The file's time-history samples, by their count of items after the record number.
    struct SampleShape {
        std::size_t samples = 0;
        std::size_t firstLine = 0;
        std::string firstRecord;
    };
    // Throws ConversionError naming `path` and the first sample whose count of items is not
    // that of most of the file's samples.
    void SamplesAgree(const std::string& path) const;
    // The drop lines and samples left out under no test location: how many, and the first.
    struct LeftOut {
        std::size_t lines = 0;
        std::size_t first = 0;
    };
    // A line that is no record of the format: refused when it holds a digit, else passed over
    // with a warning naming it.
    void noRecord(std::string_view cause);
    // A line before the first test location numbered as a record (four digits) that no
    // record of the format has: passed over with a warning naming it, and kept for the
    // refusals of what the file then lacks.
    void passOver();
    // " (passed over: line N \"record\", ...)" naming the lines passed over, or nothing.
    std::string passedOverNote() const;
    // A time-history sample's count of items against the sensor count and the file's other
    // samples.
    void sampleFits(std::size_t items, std::size_t needed);

    // One read's state, made afresh for every read (ReadText).
    struct ReadState {
        bool RecordSeen = false;  // the read met a record of the format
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
        std::map<std::size_t, SensorShape> SensorShapes;
        // The file declares its sensor count (a 5020 or 5021 record with its "N0" marker).
        bool CountDeclared = false;
        std::vector<CountGiven> PositionCounts;
        std::size_t SensorRecordsGiven = 0;
        // The configuration records given once (load cell and sensors), by record number: the
        // line that gave each.
        std::map<double, std::size_t> GivenOnce;
        std::vector<HeldRecord> heldRecords_;
        bool heldForLater_ = false;  // the line being applied is held for its file's end
        // The record being applied gives no factor (f25::RecordReading::noFactor).
        bool noFactor_ = false;
        double firstDrop_ = 0;  // the number of the current test location's first drop
        LastDrop lastDrop_;
        StationRecords stationRecords_;  // the records the current test location holds once
        // The fields of the line being read, views of its text (1 to the line's count).
        std::string_view views_[kF25MaxFields + 1];
        std::size_t count_ = 0;  // the fields of the line being read
        bool endComma_ = false;    // the line ends with a comma
        bool shifted_ = false;     // the record being applied is shifted: its values written as missing
        // Why the record being applied does not fit its layout (empty where it does): its warning,
        // or where the calibration computes from its values, its refusal.
        std::string misfit_;
        // What the file has shown so far of how its writer writes its records.
        f25::FileShown shown_;
        std::vector<PositionsTwoWays> positionsTwoWays_;
        bool longerNamed_ = false; // a record longer than its shape was named in a warning
        // The station record being applied opens the file's first test location.
        bool firstLocation_ = false;
        // The first line, before the file showed a record of the format, whose record number
        // is no number: refused once the file shows one (a file of another kind is refused as
        // holding no F25 records instead).
        std::optional<std::string> heldRefusal_;
        // The warnings of lines of words passed over before the file showed a record of the
        // format: given once it shows one.
        std::vector<std::string> heldWarnings_;
        std::map<std::size_t, SampleShape> sampleShapes_;  // the file's samples by their count of items
        std::pair<const std::size_t, SampleShape>* lastSample_ = nullptr;  // the last sample's entry
        LeftOut leftOut_;
        // The sensor counts were judged when the first test location opened.
        bool countsJudged_ = false;
        rd::PassedOverLines passedOver_;
        std::vector<int> passedOverNumbers_;  // their record numbers
        // The records given that the calibration computes from (`needed` in the record table).
        std::vector<const F25RecordRule*> neededGiven_;
        ConverterRunState* state_ = nullptr;
        const std::string* path_ = nullptr;
    };
    ReadState s_;
};

std::unique_ptr<ConverterReader> MakeF25Reader();

// Reads the F25 file at `path` into `pddx` with a reader of fresh state (F25Reader::Read).
void ReadF25(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

// The reads of dates, times and record numbers, exposed for tests.
namespace f25 {
// "DD-MMM-YYYY" of a year, month and day field, as the reader writes a date: each field
// digits alone (blanks around allowed); two-digit years 0..29 are 2000..2029, 30..99 are
// 1930..1999. Throws rd::LineError when they give no calendar date (a month or day beyond
// its range is never carried into another date).
std::string DateText(std::string_view year, std::string_view month, std::string_view day);
// "HH:MM:SS" of an hour and a minute field, as the reader writes a time; throws
// rd::LineError when they are no clock time (27:75 is none).
std::string TimeText(std::string_view hour, std::string_view minute);
// The record number: the field, without the blanks and tabs around it, as one number;
// nothing when it is not one.
std::optional<double> RecordNumber(std::string_view field);
}  // namespace f25

}  // namespace velkorn
