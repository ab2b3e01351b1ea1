#include "converter/readers/F25Reader.h"

#include "calibdata/PDDXModel.h"
#include "converter/Conversion.h"
#include "converter/readers/F25Records.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>

namespace velkorn {

using namespace rd::sections;
using rd::Element;
using rd::Set;

namespace f25table {
namespace {

std::string removeChars(std::string_view s, std::string_view chars) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (chars.find(c) == std::string_view::npos) r += c;
    return r;
}

// Every double quote and apostrophe removed, then without the blanks and tabs around it.
std::string cleaned(std::string_view s) { return std::string(plat::TrimSpacesAndTabs(removeChars(s, "\"'"))); }
// Every double quote removed, then without the blanks and tabs around it.
std::string unquoted(std::string_view s) { return std::string(plat::TrimSpacesAndTabs(removeChars(s, "\""))); }

// "<name> (field N)", for a message.
std::string named(std::string_view name, std::size_t field) {
    return std::string(name) + " (field " + std::to_string(field) + ")";
}
// "<name> (fields N and M)" / "(fields N to M)", for a message.
std::string named(std::string_view name, const std::uint8_t* fields, std::size_t count) {
    if (count == 1) return named(name, fields[0]);
    return std::string(name) + " (fields " + std::to_string(fields[0]) + (count == 2 ? " and " : " to ") +
           std::to_string(fields[count - 1]) + ")";
}

// "N item(s)", for a message.
std::string itemsText(std::size_t k) { return std::to_string(k) + (k == 1 ? " item" : " items"); }

// A time carried along: empty when both fields are (no time given), else a clock time or
// missing with a warning (rd::CarriedTime). `what()` names it, put together for a warning only.
template <class What>
std::string carriedTime(const rd::FieldPlace& at, std::string_view hour, std::string_view minute, What&& what) {
    if (hour.empty() && minute.empty()) return {};
    if (const auto t = plat::grammar::ClockTimeOf(hour, minute)) return rd::ClockText(*t);
    return rd::CarriedTime(at, hour, minute, {}, {}, what(), std::string(hour) + ":" + std::string(minute));
}

// A date carried along: empty when its three fields are (no date given), else a calendar
// date or missing with a warning (rd::CarriedDate).
std::string carriedDate(const rd::FieldPlace& at, std::string_view year, std::string_view month,
                        std::string_view day, std::string_view what) {
    if (year.empty() && month.empty() && day.empty()) return {};
    return rd::CarriedDate(at, year, month, day, what,
                           std::string(year) + "," + std::string(month) + "," + std::string(day));
}

}  // namespace
}  // namespace f25table

using namespace f25table;

namespace f25 {

std::string DateText(std::string_view year, std::string_view month, std::string_view day) {
    // Without a run state a value that is not what its place holds is thrown, not warned.
    return carriedDate(rd::FieldPlace{}, year, month, day, "the date");
}

std::string TimeText(std::string_view hour, std::string_view minute) {
    if (hour.empty() && minute.empty()) throw rd::LineError("the time \":\" is not a time of day");
    return carriedTime(rd::FieldPlace{}, hour, minute, [] { return std::string("the time"); });
}

std::optional<double> RecordNumber(std::string_view field) {
    // Nearly every record number is a whole number (a drop's, a record's): read as one, it
    // takes no conversion of a decimal number.
    if (const auto whole = plat::grammar::Whole(field, -999999999, 999999999)) return static_cast<double>(*whole);
    return plat::grammar::Number(field);
}

}  // namespace f25

void F25Reader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(rd::LineSource::File(path), path, pddx, state);
}

// Splits one line into views_ and applies it (applyLine), naming the line in what it throws.
void F25Reader::readLine(std::string_view line, std::size_t lineNumber, calibdata::PDDXFile& pddx) {
    // A line of blanks holds no record: read as one, it would be a drop of no values.
    if (plat::TrimSpacesAndTabs(line).empty()) return;
    bool endsWithSeparator = false;
    // A comma ending a record is no item (FWD software may end a record with one).
    const std::string_view record = rd::WithoutEndComma(line, &endsWithSeparator);
    s_.endComma_ = record.size() < line.size() && !endsWithSeparator;
    std::size_t n = 0;
    try {
        n = SplitCommaViews(record, s_.views_);
        if (endsWithSeparator) {
            std::string_view& lastField = s_.views_[n];
            if (!lastField.empty() && lastField.back() == ',') lastField.remove_suffix(1);
            if (n + 1 > kF25MaxFields) throw std::out_of_range("a field past the last");
            s_.views_[++n] = {};
        }
    } catch (const std::out_of_range&) {
        throw ConversionError(*s_.path_, "line " + std::to_string(lineNumber) + " has more than " +
                                          std::to_string(kF25MaxFields) + " fields");
    }
    s_.CurrentLine = lineNumber;
    s_.CurrentRecord = record;
    try {
        applyLine(n, pddx);
    } catch (const calibdata::PDDXOverflowError&) {
        throw ConversionError(*s_.path_, "line " + std::to_string(lineNumber) +
                                          ": more test locations, drops or samples than 32767");
    }
}

// A record of the file's own values read as shifted before the file showed that its writer
// adds fields at the end of every record (an end record comes before most others) is judged
// again once the whole file has shown it: where it then reads with the added fields passed
// over, its warnings are taken back and its values read.
void F25Reader::rejudgeHeldRecords(calibdata::PDDXFile& pddx) {
    std::vector<HeldRecord> held = std::move(s_.heldRecords_);
    s_.heldRecords_.clear();
    if (held.empty() || s_.shown_.appendedMost() == 0) return;
    std::erase_if(held, [this](const HeldRecord& h) {
        const f25::RecordReading r = f25::JudgeRecord(h.line, s_.shown_);
        return r.reading != f25::Reading::AsWritten || r.passedOver == 0;
    });
    // Its warnings taken back, the last line's first so that the earlier lines' stay in place.
    auto& warnings = s_.state_->Warnings;
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        const auto first = warnings.begin() + static_cast<std::ptrdiff_t>(it->firstWarning);
        warnings.erase(first, first + static_cast<std::ptrdiff_t>(it->warnings));
    }
    for (const HeldRecord& h : held) readLine(h.line, h.lineNumber, pddx);
}

void F25Reader::ReadText(rd::LineSource bytes, const std::string& path, calibdata::PDDXFile& pddx,
                         ConverterRunState& state) {
    s_ = ReadState{};
    rd::SharedSensorCount shared(state, s_.NumSensors);
    s_.state_ = &state;
    s_.path_ = &path;
    // The run state and path are the caller's: not kept past the read.
    struct Forget {
        ReadState& s;
        ~Forget() {
            s.state_ = nullptr;
            s.path_ = nullptr;
        }
    } forget{s_};
    bytes.forEachLine(path, [&](std::string_view line, std::size_t lineNumber) {
        const std::size_t warned = state.Warnings.size();
        s_.heldForLater_ = false;
        readLine(line, lineNumber, pddx);
        if (s_.heldForLater_)
            s_.heldRecords_.push_back({std::string(line), lineNumber, warned, state.Warnings.size() - warned});
    });
    rejudgeHeldRecords(pddx);
    if (s_.PendingPosition)
        warn("line " + std::to_string(s_.stationRecords_.pending.line) +
             ": the GPS record is followed by no station record: its position is given to no test location");
    NeededRecordsGiven(path);
    settlePositions();
    SensorRecordsFit(path);
    SensorCountsAgree(path);
    s_.Shape.check(path);
    SamplesAgree(path);
    LeftOutDropsNamed(path);

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".F25", ".DDX"));
    Set(pddx, kDevInfo, "DeviceDesignationName", "Dynatest FWD");
    Set(pddx, kUnits, "GPSUnits", "degree, degree, meter");
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    if (s_.MetricUnits) Set(pddx, kUnits, "LoadPlateRadiusUnits", "millimeter");
}

std::string_view F25Reader::field(std::size_t i) const {
    return i >= 1 && i <= s_.count_ ? plat::TrimSpacesAndTabs(s_.views_[i]) : std::string_view();
}

void F25Reader::recordSeen() {
    if (s_.RecordSeen) return;
    if (s_.heldRefusal_) throw ConversionError(*s_.path_, *s_.heldRefusal_);
    s_.RecordSeen = true;
    for (std::string& w : s_.heldWarnings_) s_.state_->Warnings.push_back(std::move(w));
    s_.heldWarnings_.clear();
}

void F25Reader::passOver() {
    std::string warning = rd::PassedOverWarning(
        *s_.path_, s_.CurrentLine, plat::grammar::Fault("the record number", field(1), "names no record of the format"));
    s_.passedOver_.add(s_.CurrentLine, rd::ShownRecord(s_.CurrentRecord));
    s_.passedOverNumbers_.push_back(static_cast<int>(*f25::RecordNumber(s_.views_[1])));
    if (s_.RecordSeen)
        s_.state_->Warnings.push_back(std::move(warning));
    else
        s_.heldWarnings_.push_back(std::move(warning));
}

std::string F25Reader::passedOverNote() const { return s_.passedOver_.note(); }

// A line passed over before the first test location may have been any record: where the
// file then lacks one whose values the calibration computes from, it is refused naming the
// record and the line, never converted without them.
void F25Reader::NeededRecordsGiven(const std::string& path) const {
    if (s_.passedOver_.empty()) return;
    // Two record numbers that differ in one digit.
    auto oneDigitApart = [](int a, int b) {
        int differ = 0;
        for (; a > 0 || b > 0; a /= 10, b /= 10) differ += a % 10 != b % 10;
        return differ == 1;
    };
    for (const F25RecordRule& rule : kF25Records) {
        if (rule.needed == Need::No ||
            std::find(s_.neededGiven_.begin(), s_.neededGiven_.end(), &rule) != s_.neededGiven_.end())
            continue;
        if (rule.needed == Need::WhereGarbled &&
            std::none_of(s_.passedOverNumbers_.begin(), s_.passedOverNumbers_.end(),
                         [&](int r) { return oneDigitApart(r, static_cast<int>(rule.first)); }))
            continue;
        throw ConversionError(path, "the file gives no record " + std::to_string(static_cast<int>(rule.first)) +
                                        " (" + rule.name + "), whose values the calibration computes from" +
                                        passedOverNote());
    }
}

void F25Reader::noRecord(std::string_view cause) {
    const std::string at = "line " + std::to_string(s_.CurrentLine) + ": ";
    // A line that holds a number is a record whose number is garbled (a drop, a station, a
    // sensor): passed over, what it gives would be lost.
    if (rd::HoldsADigit(s_.CurrentRecord)) {
        if (s_.RecordSeen) throw rd::LineError(std::string(cause));
        // Before the file has shown a record of the format, it may be a file of another kind.
        if (!s_.heldRefusal_) s_.heldRefusal_ = at + std::string(cause);
        return;
    }
    // A line of words only (a note a hand added) gives nothing the calibration reads.
    std::string warning = rd::PassedOverWarning(*s_.path_, s_.CurrentLine, std::string(cause) + ": a line of words only");
    if (s_.RecordSeen)
        s_.state_->Warnings.push_back(std::move(warning));
    else
        s_.heldWarnings_.push_back(std::move(warning));
}

void F25Reader::applyLine(std::size_t n, calibdata::PDDXFile& pddx) {
    s_.count_ = n;
    const std::optional<double> record = f25::RecordNumber(s_.views_[1]);
    // Every line is a record of the format, numbered: one whose number is garbled would be
    // read as a drop, or passed over, and what it gives lost.
    if (!record) return noRecord(plat::grammar::Fault("the record number", field(1), plat::grammar::kNotANumber));
    const F25RecordRule* rule = ruleOf(*record);
    if (!rule) {
        if (inRecordsSpan(*record))
            return noRecord(plat::grammar::Fault("the record number", field(1), "names no record of the format"));
        if (!s_.CurrentTestLocation) {
            // Before the first test location no line is a drop. One numbered as a record is
            // a record whose number is garbled: what it gave is lost, so it is named.
            if (recordShaped(*record)) return passOver();
            // A drop after the first station record (which opens no test location) would be
            // lost: where a line was passed over, that line may have been the station's.
            if (!s_.SkipFirstStation && !s_.passedOver_.empty())
                throw rd::LineError(
                    "a drop or time-history sample before the file's first test location, after its first station "
                    "record (which opens none): it would be lost" +
                    passedOverNote());
        }
        // Nearly every line is a drop, read from the line's own text.
        return drop(n, *record, pddx);
    }
    if (rule->content) recordSeen();
    applyRecord(*rule, *record, pddx);
}


void F25Reader::applyRecord(const F25RecordRule& rule, double record, calibdata::PDDXFile& pddx) {
    // The record is in the file (a sensor of serial "NA" too: the record was not lost).
    if (rule.needed != Need::No && std::find(s_.neededGiven_.begin(), s_.neededGiven_.end(), &rule) == s_.neededGiven_.end())
        s_.neededGiven_.push_back(&rule);
    // The first sensor record takes its serial without its double quotes, the others without
    // quotes and apostrophes; a sensor of serial "NA" gives nothing.
    if (rule.notAvailable == NotAvailable::SerialUnquoted && unquoted(field(2)) == "NA") return;
    if (rule.notAvailable == NotAvailable::SerialCleaned && cleaned(field(2)) == "NA") return;

    s_.firstLocation_ = false;
    if (rule.step == Step::Station) {
        // A held position belongs to the station this record opens; the skipped first station
        // takes its position with it.
        std::optional<std::string> position = std::move(s_.PendingPosition);
        s_.PendingPosition.reset();
        OnceRecord pending = std::move(s_.stationRecords_.pending);
        s_.stationRecords_ = {};
        if (s_.SkipFirstStation) {
            s_.SkipFirstStation = false;
            // It opens no test location, but shows how the file writes a station record.
            f25::JudgeAndLearn(rule, {s_.views_ + 1, s_.count_}, s_.shown_);
            return;
        }
        // Before the first test location's drops, the sensor counts the header gives agree.
        if (!s_.countsJudged_) {
            s_.countsJudged_ = true;
            NeededRecordsGiven(*s_.path_);
            settlePositions();
            SensorRecordsFit(*s_.path_);
            SensorCountsAgree(*s_.path_);
        }
        s_.CurrentTestLocation = &pddx.AddTestLocation(0);
        s_.DropsRead = false;
        s_.PositionGiven = false;
        if (position) {
            s_.CurrentTestLocation->MutableElements()["GPSLocation"].setValue(std::move(*position));
            s_.PositionGiven = true;
            s_.stationRecords_.position = std::move(pending);
        }
        std::int16_t locations = 0;
        s_.firstLocation_ = calibdata::pddx::TryWhole16(
                             Element(pddx, kDeflData, calibdata::pddx::kNumberOfTestLocations).Value(), locations) &&
                         locations == 1;
    }

    if (heldOncePerStation(rule) && leftOutAsGivenAgain(rule)) return;

    // One loop over the record's values, in the table's order. A value that is not one
    // number refuses the file before the record's count of fields is judged (its message
    // says more); a refused file is written nowhere, so what the loop wrote before is lost
    // with it.
    judgeRecord(rule);
    readValues(rule, pddx);
    if (!s_.misfit_.empty()) {
        if (!s_.shifted_) throw rd::GainMisfit(s_.misfit_);
        warn("line " + std::to_string(s_.CurrentLine) + ": " + s_.misfit_);
    }
    checkLayout(rule, record);
    s_.shifted_ = false;
    if (rule.fit == Fit::SensorShape) ++s_.SensorRecordsGiven;

    if (rule.step == Step::Station) {
        s_.DropDataMode = true;
        s_.DropHistoryMode = false;
    } else if (rule.step == Step::History) {
        s_.DropHistoryMode = true;
        s_.DropDataMode = false;
        s_.HistorySampleCount = 0;
        // Only the first drop-history block of a file records the type.
        if (!s_.HistoryTypeAdded && s_.CurrentTestLocation) {
            s_.CurrentTestLocation->Elements()["DropHistoryType"].setValue("load and deflections");
            s_.HistoryTypeAdded = true;
        }
    }
}

void F25Reader::readValues(const F25RecordRule& rule, calibdata::PDDXFile& pddx) {
    for (const F25Value& value : rule.values) {
        if (value.fields[0] == 0) break;
        if (!valueWanted(value)) continue;
        F25Given given;
        if (readValue(rule, value, given)) putValue(value, given, pddx);
    }
}

// A position record that reads more than one way is settled by the file's sensor records:
// read as written where that reading alone gives as many positions as the file has sensors;
// else refused naming the readings that fit (a reading with two fields read as one number
// only shows that a decimal comma may stand there: never a value computed from).
void F25Reader::settlePositions() {
    const std::size_t sensors = s_.SensorRecordsGiven;
    for (const PositionsTwoWays& two : s_.positionsTwoWays_) {
        std::vector<Way> fit;
        for (const Way& w : two.ways)
            if (sensors == 0 || w.positions == sensors) fit.push_back(w);
        // Read as written, or none fits the file's sensors: the count the record gives as
        // written is refused with them (SensorCountsAgree).
        if (fit.empty() || (fit.size() == 1 && fit.front().joined == 0)) continue;
        const std::string at = "line " + std::to_string(two.line) + ": ";
        if (fit.size() == 1)
            throw ConversionError(*s_.path_, at + two.placeOfComma[fit.front().joined] + " " + fit.front().written +
                                              " holds a decimal comma: " + two.record + ", and only " +
                                              waysText(fit) + " does it give as many positions as the file's " +
                                              std::to_string(sensors) +
                                              " sensor records; the calibration computes from them");
        throw ConversionError(*s_.path_, at + two.record + ": its values fit their places " + waysText(fit) +
                                          (sensors == 0 ? std::string(", and the file has no sensor records to settle them")
                                                        : ", each giving as many positions as the file's " +
                                                              std::to_string(sensors) + " sensor records") +
                                          ": which is meant is not known, and the calibration computes from them");
    }
    s_.positionsTwoWays_.clear();
}

bool F25Reader::valueWanted(const F25Value& value) const {
    // A value kept nowhere is still read where the calibration computes from it: a sample
    // count that is no number is no drop history.
    if (value.read == ReadAs::SampleCount) return true;
    for (const Target& t : value.to) {
        if (t.into == Into::File || t.into == Into::GpsPosition) return true;
        if (t.into == Into::FileStart && s_.firstLocation_) return true;
        if (t.into == Into::Location && s_.CurrentTestLocation) return true;
    }
    return false;
}

// A value of the record: missing where the record is shifted or cut short before it (or the
// file refused, where the calibration computes from it); else what its read takes.
bool F25Reader::readValue(const F25RecordRule& rule, const F25Value& v, F25Given& given) {
    if (s_.shifted_) return shiftedValue(v, given);
    if (v.read == ReadAs::Gain && s_.noFactor_ && v.fields[0] == rule.shape) return false;
    if (const std::size_t lacking = lackedField(v)) {
        if (computedFrom(v.read))
            throw rd::LineError(rule.name + rd::ShownRecord(s_.CurrentRecord) + " holds " + std::to_string(s_.count_) +
                                " fields, without " + named(v.names[0], v.fields[0]) +
                                ", which the calibration computes from");
        if (v.read == ReadAs::Date || v.read == ReadAs::Time || v.read == ReadAs::TemperatureSensors)
            return lackedValue(rule, v, given, lacking);
    }
    switch (v.read) {
    case ReadAs::Text:
    case ReadAs::Cleaned:
    case ReadAs::Unquoted:
    case ReadAs::ModelOfSerial:
        return readText(v, given.first);
    case ReadAs::Number:
    case ReadAs::Diameter:
    case ReadAs::UnitCode:
    case ReadAs::SampleCount:
        return readComputed(v, given.first);
    case ReadAs::Gain:
        return readGain(rule, v, given.first);
    case ReadAs::Positions:
        return readPositions(rule, v, given);
    case ReadAs::Carried:
    case ReadAs::Temperatures:
        return readCarried(rule, v, given.first);
    case ReadAs::TemperatureSensors:
        return readTemperatureSensors(v, given);
    case ReadAs::Date:
        given.first = carriedDate(place(), field(v.fields[0]), field(v.fields[1]), field(v.fields[2]),
                                  named(v.names[0], v.fields, 3));
        return true;
    case ReadAs::Time:
        given.first = carriedTime(place(), field(v.fields[0]), field(v.fields[1]),
                                  [&v] { return named(v.names[0], v.fields, 2); });
        return true;
    }
    return false;
}

bool F25Reader::readText(const F25Value& v, std::string& text) const {
    const std::string_view f = field(v.fields[0]);
    switch (v.read) {
    case ReadAs::Cleaned:
        text = cleaned(f);
        return true;
    case ReadAs::Unquoted:
        text = unquoted(f);
        return true;
    case ReadAs::ModelOfSerial: {
        const std::string serial = cleaned(f);
        const std::size_t dash = serial.find('-');
        if (dash == std::string::npos) return false;
        text = serial.substr(0, dash);
        return true;
    }
    default:
        text = rd::AsWritten(f);
        return true;
    }
}

bool F25Reader::readComputed(const F25Value& v, std::string& text) {
    const std::string_view f = field(v.fields[0]);
    const std::string what = named(v.names[0], v.fields[0]);
    switch (v.read) {
    case ReadAs::Diameter: {
        const std::string_view d = rd::ComputedText(f, what, true);
        if (d.empty()) return false;
        const double diameter = rd::ComputedNumber(d, what);
        if (!(diameter > 0)) return false;
        text = plat::CStr(diameter / 2);
        return true;
    }
    case ReadAs::UnitCode: {
        // A code is a whole number (a code left out gives nothing).
        if (f.empty()) return false;
        const std::string code = std::to_string(rd::ComputedWhole(f, what));
        for (const Unit& u : v.units)
            if (u.code == code) {
                text = u.name;
                s_.MetricUnits = u.metric;
                return true;
            }
        return false;
    }
    case ReadAs::SampleCount:
        rd::ComputedWhole(f, what);
        return false;
    default:
        text = rd::ComputedText(f, what, true);
        return true;
    }
}

bool F25Reader::readGain(const F25RecordRule& rule, const F25Value& v, std::string& text) const {
    const std::string_view f = field(v.fields[0]);
    // FWD software writes a gain with an exponent too ("1.002E+000"): one number.
    const std::string whatGain = std::string(rule.name) + rd::ShownRecord(s_.CurrentRecord) + ": " + v.names[0];
    if (plat::grammar::IsPlainNumber(f) || !plat::grammar::IsNumber(f)) rd::CheckGainText(f, whatGain);
    // With an exponent, its digits before it are judged as a number written without one.
    const std::string_view mantissa = f.substr(0, f.find_first_of("eE"));
    if (mantissa.size() < f.size()) rd::CheckGainText(mantissa, whatGain, f);
    if (v.nearOne) rd::WarnGainFarFromOne(place(), f, whatGain);
    text = rd::AsWritten(f);
    return true;
}

bool F25Reader::readPositions(const F25RecordRule& rule, const F25Value& v, F25Given& given) {
    // The first field is always the first position; the list ends at the "N0" marker,
    // whose place gives the sensor count.
    std::string& text = given.first;
    const std::size_t first = v.fields[0];
    std::size_t k = first;
    for (; k <= s_.count_; ++k) {
        const std::string_view item = field(k);
        if (k > first && plat::equalsNoCase(item, "N0")) break;
        if (k > first) text += ", ";
        text += rd::ComputedText(item, named(std::string(v.names[0]) + " of sensor " + std::to_string(k - first + 1), k),
                                 true);
    }
    if (k > s_.count_)
        throw rd::LineError("the sensor positions from field " + std::to_string(first) +
                            " end without the \"N0\" marker that gives the sensor count");
    const auto count = static_cast<std::int16_t>(k - first);
    s_.NumSensors = count;
    s_.CountDeclared = true;
    s_.PositionCounts.push_back({count, s_.CurrentLine, rule.name + rd::ShownRecord(s_.CurrentRecord)});
    given.second = calibdata::pddx::NumberText(count);
    given.ownSecond = true;
    return true;
}

bool F25Reader::readCarried(const F25RecordRule& rule, const F25Value& v, std::string& text) {
    for (std::size_t i = 0; i < std::size(v.fields) && v.fields[i] != 0; ++i) {
        std::string_view item = field(v.fields[i]);
        if (i > 0) text += ", ";
        if (!given(v.fields[i])) {
            warnLacking(rule, named(v.names[i], v.fields[i]));
            continue;
        }
        if (v.read == ReadAs::Temperatures && item == "N0") continue;
        if (plat::grammar::TrimPlainItem(item))
            text += item;
        else
            rd::CarriedOrMissing(place(), false, {}, named(v.names[i], v.fields[i]), item, plat::grammar::kNotANumber);
    }
    text += v.after;
    return true;
}

bool F25Reader::readTemperatureSensors(const F25Value& v, F25Given& given) {
    static constexpr std::string_view kNames[] = {"air, ", "surface, ", "mid-depth, "};
    std::size_t count = 0;
    std::string use;
    for (std::size_t i = 0; i < std::size(v.fields) && v.fields[i] != 0; ++i) {
        std::string_view item = field(v.fields[i]);
        if (item == "N0") continue;
        // Neither a temperature nor the marker: which sensors the record has is not known,
        // and both are written as missing. The temperature's warning names the line; before
        // the first test location, where no temperature is written, this one does.
        if (!plat::grammar::TrimPlainItem(item)) {
            if (!s_.CurrentTestLocation)
                rd::CarriedOrMissing(place(), false, {}, named(v.names[i], v.fields[i]), item, plat::grammar::kNotANumber);
            given.second = std::string();
            given.ownSecond = true;
            return true;
        }
        use += kNames[count++];
    }
    given.first = calibdata::pddx::NumberText(static_cast<std::int16_t>(count));
    // With every temperature missing, the names keep what they held.
    if (!use.empty()) given.second = use.substr(0, use.size() - 2);
    given.ownSecond = true;
    return true;
}

void F25Reader::putValue(const F25Value& v, F25Given& given, calibdata::PDDXFile& pddx) {
    for (std::size_t i = 0; i < std::size(v.to); ++i) {
        const Target& t = v.to[i];
        if (t.into == Into::Nothing) continue;
        if (i > 0 && given.ownSecond && !given.second) continue;
        std::string text = i > 0 && given.ownSecond ? *given.second : given.first;
        switch (t.into) {
        case Into::Nothing:
            break;
        case Into::File:
            if (v.append)
                rd::AppendItem(Element(pddx, t.section, t.key), text);
            else
                Set(pddx, t.section, t.key, std::move(text));
            break;
        case Into::FileStart:
            if (s_.firstLocation_) Set(pddx, t.section, t.key, std::move(text));
            break;
        case Into::Location:
            if (s_.CurrentTestLocation) s_.CurrentTestLocation->Elements()[t.key].setValue(std::move(text));
            break;
        case Into::GpsPosition:
            if (s_.CurrentTestLocation && !s_.DropsRead && !s_.PositionGiven) {
                s_.CurrentTestLocation->Elements()[t.key].setValue(std::move(text));
                s_.PositionGiven = true;
            } else {
                s_.PendingPosition = std::move(text);
            }
            break;
        }
    }
}

// The one check of a record's count of fields against its rule (its gain and factor are
// checked as they are read): a record given once given once; a record longer than FWD
// software writes it (a newer device's) named in one warning for the file. A sensor record's
// count is judged with the file's other sensor records when the file is read
// (SensorRecordsFit).
void F25Reader::checkLayout(const F25RecordRule& rule, double record) {
    const std::size_t n = s_.count_;
    // The other program writes its position records one place longer, "N0" in it: no field a
    // writer added.
    const bool markersPast = f25::OtherProgramsPositions(rule, {s_.views_ + 1, n});
    if (rule.shape != 0 && n > rule.shape && !s_.shifted_ && !s_.longerNamed_ && !markersPast) {
        s_.longerNamed_ = true;
        warn("line " + std::to_string(s_.CurrentLine) + ": " + rule.name + rd::ShownRecord(s_.CurrentRecord) + " holds " +
             std::to_string(n) + " fields, more than the " + std::to_string(rule.shape) +
             " FWD software writes; the fields after them passed over");
    }
    if (rule.fit == Fit::Any) return;
    const auto [given, first] = s_.GivenOnce.emplace(record, s_.CurrentLine);
    if (!first)
        throw rd::GainMisfit(rule.name + rd::ShownRecord(s_.CurrentRecord) + " gives record " + std::string(field(1)) +
                             " a second time (line " + std::to_string(given->second) + " gave it): " +
                             (rule.fit == Fit::Once ? "the load cell's gain and factor would be replaced by another's"
                                                    : "every sensor after it would take the next one's serial and gain"));
    if (rule.fit == Fit::SensorShape) {
        SensorShape& shape = s_.SensorShapes[n];
        if (shape.records++ == 0) {
            shape.firstLine = s_.CurrentLine;
            shape.firstRecord = rd::ShownRecord(s_.CurrentRecord);
        }
    }
}

void F25Reader::warn(std::string text) {
    std::string warning = *s_.path_ + ": " + std::move(text);
    if (s_.RecordSeen)
        s_.state_->Warnings.push_back(std::move(warning));
    else
        s_.heldWarnings_.push_back(std::move(warning));
}

bool F25Reader::given(std::size_t i) const { return i <= s_.count_ || (s_.endComma_ && i == s_.count_ + 1); }



// The record's reading (f25::JudgeRecord): a shifted record's values are written as missing
// with one warning, or, where the calibration computes from one of them, the file is refused
// (after the values are read, whose own refusal says more). A position record that reads two
// ways is read as written and settled by the file's sensor records (settlePositions).
void F25Reader::judgeRecord(const F25RecordRule& rule) {
    s_.shifted_ = false;
    s_.misfit_.clear();
    const f25::RecordReading r = f25::JudgeAndLearn(rule, {s_.views_ + 1, s_.count_}, s_.shown_);
    // A sensor record of the other program's layout, the fields a newer writer adds at its end
    // after its gain: no value of it stands past its layout.
    s_.noFactor_ = r.noFactor;
    if (s_.noFactor_) return;
    if (r.reading == f25::Reading::AsWritten) {
        // The fields the file's writer added in places of a record written short are passed
        // over as a longer record's are: no value is read from them.
        if (r.passedOver != 0) {
            s_.count_ -= r.passedOver;
            s_.endComma_ = false;
        }
        return;
    }
    std::string cause = rule.name + rd::ShownRecord(s_.CurrentRecord) + " holds " + std::to_string(s_.count_) + " fields";
    bool computed = false;
    bool positions = false;
    for (const F25Value& v : rule.values) {
        computed = computed || (v.fields[0] != 0 && computedFrom(v.read));
        positions = positions || v.read == ReadAs::Positions;
    }
    const std::string longer = ", more than the " + std::to_string(rule.shape) + " FWD software writes";
    switch (r.reading) {
    case f25::Reading::Joined: {
        const Way way = wayOf(r);
        // Two fields read as one only show that a decimal comma may stand there: a value the
        // calibration computes from is never taken from them.
        if (computed && computedPlace(rule, r.joined))
            throw rd::GainMisfit(
                placeName(rule, r.joined) + " " + way.written + " holds a decimal comma: " + cause +
                (r.joinedBy == f25::RecordReading::JoinedBy::DigitsAfter
                     ? ", and the field after it, " + plat::grammar::Quoted(field(r.joined + 1)) +
                           ", begins with a zero, as only the digits after a decimal comma do"
                 : r.joinedBy == f25::RecordReading::JoinedBy::UnwrittenCount
                     ? ", a count no writer of the file writes it with: its " + joinedText(way)
                     : longer + ", and its values fit their places only " + waysText({&way, 1})));
        cause += longer + ": its values fit their places only " + waysText({&way, 1});
        break;
    }
    case f25::Reading::Ambiguous: {
        std::vector<Way> ways;
        for (const f25::RecordReading::Fitting& f : r.fitting) {
            f25::RecordReading one;
            one.joined = f.joined;
            ways.push_back(wayOf(one));
            ways.back().positions = f.positions;
        }
        if (positions && !s_.countsJudged_) {
            // The file's sensor records, which come after it, say which reading is meant.
            PositionsTwoWays& two = s_.positionsTwoWays_.emplace_back();
            two.line = s_.CurrentLine;
            two.record = cause + longer;
            for (const Way& w : ways)
                if (w.joined != 0) two.placeOfComma[w.joined] = placeName(rule, w.joined);
            two.ways = std::move(ways);
            return;
        }
        cause += longer + ": its values fit their places " + waysText(ways) + ", and which is meant is not known";
        break;
    }
    case f25::Reading::OtherDay:
        cause = rule.name + rd::ShownRecord(s_.CurrentRecord) + ": " + r.dayFault;
        break;
    default:
        cause += ", of which one is not what its place holds: a decimal comma or an item too many shifted its values";
        break;
    }
    if (computed)
        s_.misfit_ = std::move(cause) + ", and the calibration computes from them";
    else {
        s_.shifted_ = true;
        s_.misfit_ = std::move(cause) + "; written as missing";
        // Values of the file alone, of a record that may be given again, judged before the
        // file showed whether its writer adds fields to every record: judged again at its end.
        s_.heldForLater_ = s_.RecordSeen && s_.shown_.appendedMost() == 0 && rule.step == f25table::Step::None &&
                           rule.fit == f25table::Fit::Any &&
                           std::all_of(std::begin(rule.values), std::end(rule.values), [](const F25Value& v) {
                               return v.fields[0] == 0 || v.to[0].into == f25table::Into::File;
                           });
    }
}

F25Reader::Way F25Reader::wayOf(const f25::RecordReading& r) const {
    Way w;
    w.joined = r.joined;
    if (r.joined != 0)
        w.written = plat::grammar::Quoted(std::string(field(r.joined)) + "," + std::string(field(r.joined + 1)));
    return w;
}

std::string F25Reader::joinedText(const Way& w) {
    return "fields " + std::to_string(w.joined) + " and " + std::to_string(w.joined + 1) +
           " read as one number, a decimal comma between them (" + w.written + ")";
}

std::string F25Reader::waysText(std::span<const Way> ways) {
    const bool asWritten = !ways.empty() && ways.front().joined == 0;
    if (asWritten) ways = ways.subspan(1);
    std::string text = asWritten ? (ways.empty() ? "as written" : "both as written and ") : "";
    if (ways.empty()) return text;
    if (ways.size() == 1) return text + "with " + joinedText(ways.front());
    text += "with two of its fields read as one number, a decimal comma between them: fields ";
    for (std::size_t k = 0; k < ways.size(); ++k)
        text += (k == 0 ? "" : k + 1 == ways.size() ? " or " : ", ") + std::to_string(ways[k].joined) + " and " +
                std::to_string(ways[k].joined + 1) + " (" + ways[k].written + ")";
    return text;
}

namespace {

// The value of `rule` that field j belongs to, and which of its fields j is (a position: any
// field from the first position on); none where the record reads nothing from it.
struct ValuePlace {
    const F25Value* value = nullptr;
    std::size_t k = 0;
    bool position = false;
};

ValuePlace ValueAtField(const F25RecordRule& rule, std::size_t j) {
    for (const F25Value& v : rule.values) {
        if (v.fields[0] == 0) break;
        if (v.read == ReadAs::Positions && j >= v.fields[0]) return {&v, 0, true};
        for (std::size_t k = 0; k < std::size(v.fields) && v.fields[k] != 0; ++k)
            if (v.fields[k] == j) return {&v, k, false};
    }
    return {};
}

}  // namespace

bool F25Reader::computedPlace(const F25RecordRule& rule, std::size_t j) {
    const ValuePlace at = ValueAtField(rule, j);
    return at.value && (at.position || computedFrom(at.value->read));
}

std::string F25Reader::placeName(const F25RecordRule& rule, std::size_t j) const {
    const ValuePlace at = ValueAtField(rule, j);
    if (!at.value) return named("the field", j);
    if (at.position)
        return named(std::string(at.value->names[0]) + " of sensor " + std::to_string(j - at.value->fields[0] + 1), j);
    const std::string_view name = at.value->names[at.k];
    return name.starts_with("its ") ? std::string(rule.name) + "'s " + named(name.substr(4), j) : named(name, j);
}

std::size_t F25Reader::lackedField(const F25Value& v) const {
    for (const std::uint8_t f : v.fields)
        if (f != 0 && !given(f)) return f;
    return 0;
}

bool F25Reader::computedFrom(ReadAs read) {
    switch (read) {
    case ReadAs::Number:
    case ReadAs::Gain:
    case ReadAs::Diameter:
    case ReadAs::UnitCode:
    case ReadAs::Positions:
    case ReadAs::SampleCount:
        return true;
    default:
        return false;
    }
}

void F25Reader::warnLacking(const F25RecordRule& rule, std::string_view what) {
    warn("line " + std::to_string(s_.CurrentLine) + ": " + rule.name + rd::ShownRecord(s_.CurrentRecord) + " holds " +
         std::to_string(s_.count_) + " fields, without " + std::string(what) + "; written as missing");
}

// A date, a time or the temperature sensors a record cut short lacks a field of: written as
// missing, with a warning naming the line (the temperatures' own warning names it where a
// test location takes them).
bool F25Reader::lackedValue(const F25RecordRule& rule, const F25Value& v, F25Given& given, std::size_t lacking) {
    if (v.read == ReadAs::TemperatureSensors) {
        if (!s_.CurrentTestLocation) {
            std::size_t i = 0;
            while (i + 1 < std::size(v.fields) && v.fields[i] != lacking) ++i;
            warnLacking(rule, named(v.names[i], lacking));
        }
        given.second = std::string();
        given.ownSecond = true;
        return true;
    }
    std::size_t count = 0;
    while (count < std::size(v.fields) && v.fields[count] != 0) ++count;
    warnLacking(rule, named(v.names[0], v.fields, count));
    given.first.clear();
    return true;
}

// A value of a record whose values are shifted: missing (the record's one warning names it).
bool F25Reader::shiftedValue(const F25Value& v, F25Given& given) {
    // A list keeps its places, each empty, as a value of it written as missing does.
    given.first.clear();
    if (v.read == ReadAs::Carried || v.read == ReadAs::Temperatures) {
        for (std::size_t i = 1; i < std::size(v.fields) && v.fields[i] != 0; ++i) given.first += ", ";
        given.first += v.after;
    }
    if (v.read == ReadAs::Positions || v.read == ReadAs::TemperatureSensors) {
        given.second = std::string();
        given.ownSecond = true;
    }
    return true;
}

// Sensor records hold the fields of their layout in the record table: record number,
// serial, a field, gain and factor. Where their counts differ, or pass the layout's, the
// refusal names the first record whose count is not the layout's: it holds a decimal comma
// or an item too many or too few, and from it on each gain would be another sensor's.
void F25Reader::SensorRecordsFit(const std::string& path) const {
    constexpr std::size_t layout = sensorLayout();
    if (s_.SensorShapes.empty()) return;
    // Records all of one count are the file's shape (a record longer than FWD software
    // writes it named in a warning as it was read).
    if (s_.SensorShapes.size() == 1) return;
    // The file's own shape is that of most of its sensor records (on a tie, the table's);
    // the refusal names the first record of another count.
    std::size_t own = layout;
    for (const auto& [count, shape] : s_.SensorShapes) {
        const auto ownShape = s_.SensorShapes.find(own);
        const std::size_t ownRecords = ownShape == s_.SensorShapes.end() ? 0 : ownShape->second.records;
        if (shape.records > ownRecords) own = count;
    }
    const SensorShape* odd = nullptr;
    std::size_t oddCount = 0;
    for (const auto& [count, shape] : s_.SensorShapes)
        if (count != own && (!odd || shape.firstLine < odd->firstLine)) {
            odd = &shape;
            oddCount = count;
        }
    const bool others = s_.SensorShapes.count(own) > 0;
    throw ConversionError(
        path, "line " + std::to_string(odd->firstLine) + ": the sensor record" + odd->firstRecord + " holds " +
                  std::to_string(oddCount) +
                  (others ? " fields where the file's other sensor records hold " + std::to_string(own)
                          : " fields where a sensor record holds " + std::to_string(layout) +
                                " (its record number, serial, a field, gain and factor)") +
                  "; a decimal comma or an item too many or too few would give a sensor another one's gain" +
                  passedOverNote());
}

// The positions the 5020 and 5021 records give are one per sensor, and the sensor records
// give one sensor each: where they differ, a decimal comma in the radius, the diameter or a
// position (or an item too many or too few) moved every position after it, and the drops'
// deflections would be read for other sensors. The sensor records, each on its own line, are
// the count a position record is judged by.
void F25Reader::SensorCountsAgree(const std::string& path) const {
    if (s_.PositionCounts.empty()) return;
    const bool bySensors = s_.SensorRecordsGiven > 0;
    const std::size_t want = bySensors ? s_.SensorRecordsGiven : static_cast<std::size_t>(s_.PositionCounts.front().count);
    auto sensors = [](std::size_t k) { return std::to_string(k) + (k == 1 ? " sensor" : " sensors"); };
    for (const CountGiven& g : s_.PositionCounts) {
        if (g.count >= 0 && static_cast<std::size_t>(g.count) == want) continue;
        throw ConversionError(
            path, "line " + std::to_string(g.line) + ": " + g.record + " gives the positions of " +
                      sensors(static_cast<std::size_t>(g.count < 0 ? 0 : g.count)) + " where " +
                      (bySensors ? "the file's sensor records give " + sensors(want)
                                 : "line " + std::to_string(s_.PositionCounts.front().line) + " gives " + sensors(want)) +
                      ": a decimal comma or an item too many or too few would put each position and deflection on "
                      "another sensor" +
                      passedOverNote());
    }
}

// A time-history sample holds its load and one value per sensor after its first field: where
// the file declares its sensor count, exactly those and the fields its writer adds at the end
// of its records; else as many as the file's other samples. One more is a decimal comma or an
// item too many, and every later value of the sample would be another sensor's. Which count
// is the file's is known only from its samples together (SamplesAgree).
void F25Reader::sampleFits(std::size_t items, std::size_t needed) {
    const bool tooMany = s_.CountDeclared && items > needed + s_.shown_.appendedMost();
    if (items >= needed && !tooMany) {
        // Nearly every sample holds the count of the one before it.
        if (s_.lastSample_ && s_.lastSample_->first == items) {
            ++s_.lastSample_->second.samples;
            return;
        }
        s_.lastSample_ = &*s_.sampleShapes_.try_emplace(items).first;
        SampleShape& shape = s_.lastSample_->second;
        if (shape.samples++ == 0) {
            shape.firstLine = s_.CurrentLine;
            shape.firstRecord = rd::ShownRecord(s_.CurrentRecord);
        }
        return;
    }
    const std::size_t sensors = needed - 1;
    throw rd::DropMisfit("the time-history sample" + rd::ShownRecord(s_.CurrentRecord) + " holds " + itemsText(items) +
                         " after its first field, where the load and the values of its " + std::to_string(sensors) +
                         (sensors == 1 ? " sensor are " : " sensors are ") + std::to_string(needed) +
                         ": a decimal comma or an item too many or too few would give a sensor another one's "
                         "sample");
}

// The file's samples hold one count of items: that of most of them (on a tie, the fewer); the
// refusal names the first sample of another count.
void F25Reader::SamplesAgree(const std::string& path) const {
    if (s_.sampleShapes_.size() <= 1) return;
    auto own = s_.sampleShapes_.begin();
    for (auto it = s_.sampleShapes_.begin(); it != s_.sampleShapes_.end(); ++it)
        if (it->second.samples > own->second.samples) own = it;
    auto odd = s_.sampleShapes_.end();
    for (auto it = s_.sampleShapes_.begin(); it != s_.sampleShapes_.end(); ++it)
        if (it != own && (odd == s_.sampleShapes_.end() || it->second.firstLine < odd->second.firstLine)) odd = it;
    throw ConversionError(path, "line " + std::to_string(odd->second.firstLine) + ": the time-history sample" +
                                    odd->second.firstRecord + " holds " + itemsText(odd->first) +
                                    " after its first field, where the file's other samples hold " +
                                    std::to_string(own->first) +
                                    ": a decimal comma or an item too many or too few would give a sensor another "
                                    "one's sample");
}

namespace {

// The end of a warning of a record given twice: which line's value is kept, and which line is
// left out.
std::string KeptAndLeftOut(std::string_view keeper, std::string_view what, std::size_t kept, std::size_t leftOut) {
    return std::string(keeper) + " " + std::string(what) + " of line " + std::to_string(kept) + ", and line " +
           std::to_string(leftOut) + " is left out";
}

}  // namespace

// A record a test location holds once, given again under it: where its station record between
// them is lost, or a writer wrote it twice. Neither value is lost without a word. A GPS record
// belongs to the station record it stands next to: one before a station record waits for it
// (PendingPosition), one after it and before its drops is its station's.
bool F25Reader::leftOutAsGivenAgain(const F25RecordRule& rule) {
    StationRecords& once = s_.stationRecords_;
    // Nearly every record is kept: its words are put together only for a warning.
    auto now = [&] { return "line " + std::to_string(s_.CurrentLine) + ": " + rule.name + rd::ShownRecord(s_.CurrentRecord); };
    auto secondOf = [&](std::size_t first, std::string_view cause, std::string_view values) {
        const std::string location = s_.CurrentTestLocation->Handle(), firstLine = std::to_string(first);
        warn(now() + " is the second " + std::string(rule.name).substr(4) + " of " + location + " (line " +
             firstLine + " gave its first)" + std::string(cause) + ": " +
             KeptAndLeftOut(location + " keeps the", values, first, s_.CurrentLine));
    };
    if (rule.values[0].to[0].into == Into::GpsPosition) {
        if (s_.CurrentTestLocation && !s_.DropsRead && !s_.PositionGiven) {
            once.position = {&rule, s_.CurrentLine};
            once.positionAfter = true;
            return false;
        }
        if (s_.CurrentTestLocation && !s_.DropsRead && once.positionAfter) {
            secondOf(once.position.line, "", "position");
            return true;
        }
        // Held for the next station record, which takes the later of two.
        if (s_.PendingPosition)
            warn(now() + " follows the GPS record of line " + std::to_string(once.pending.line) +
                 " with no station record between them, as where a station record is lost: " +
                 KeptAndLeftOut("the next station record takes the", "position", s_.CurrentLine, once.pending.line));
        once.pending = {&rule, s_.CurrentLine};
        return false;
    }
    // Before the first test location no station holds it.
    if (!s_.CurrentTestLocation) return false;
    for (const OnceRecord& first : once.given)
        if (first.rule == &rule) {
            secondOf(first.line, ", as where the station record between them is lost", "values");
            return true;
        }
    once.given.push_back({&rule, s_.CurrentLine});
    return false;
}

void F25Reader::secondPositionBeforeDrops() {
    const std::string location = s_.CurrentTestLocation->Handle();
    const std::size_t first = s_.stationRecords_.position.line, second = s_.stationRecords_.pending.line;
    warn("line " + std::to_string(second) + ": the GPS record is the second of " + location +
         ", after its station record and before its drops (line " + std::to_string(first) +
         " gave its first, before its station record): " +
         KeptAndLeftOut(location + " keeps the", "position", first, second));
    s_.PendingPosition.reset();
}

// A station's drops are numbered along its sequence (by drop or by drop height, rising or
// falling), which never comes back to its first number once it has left it: a drop that does
// begins another station's sequence, whose station record was lost. Its drops are kept where
// the format puts them, in the test location before it, but never without a word.
void F25Reader::dropNumbered(double number) {
    if (!s_.DropsRead) {
        s_.firstDrop_ = number;
    } else if (number == s_.firstDrop_ && number != s_.lastDrop_.number) {
        const std::string location = s_.CurrentTestLocation->Handle();
        warn("line " + std::to_string(s_.CurrentLine) + ": the drop" + rd::ShownRecord(s_.CurrentRecord) +
             " is numbered " + plat::CStr(number) + " after the drop of line " +
             std::to_string(s_.lastDrop_.line) + ", numbered " + plat::CStr(s_.lastDrop_.number) +
             ": the drop numbers of " + location +
             " start again, as where the records of a station are lost; the drops from this line on are kept in " +
             location);
    }
    // Nearly every line is a drop: only its number and line are kept.
    s_.lastDrop_.number = number;
    s_.lastDrop_.line = s_.CurrentLine;
}

void F25Reader::drop(std::size_t n, double number, calibdata::PDDXFile& pddx) {
    // Lines before the first test location are never drops (nor samples): left out, and
    // named when the file is read.
    if ((!s_.DropDataMode && !s_.DropHistoryMode) || !s_.CurrentTestLocation) {
        if (s_.leftOut_.lines++ == 0) s_.leftOut_.first = s_.CurrentLine;
        return;
    }
    if (s_.NumSensors > kF25MaxSensors)
        throw std::length_error("the sensor count " + std::to_string(s_.NumSensors) + " is more than the " +
                                std::to_string(kF25MaxSensors) + " deflections a line can hold");
    if (s_.DropDataMode) {
        const std::size_t items = n > 0 ? n - 1 : 0;
        const long long sensors = s_.NumSensors > 0 ? s_.NumSensors : 0;
        // Where the file declares its sensor count, a drop record carries at most one number
        // after the deflections (a field F25's); more is a decimal comma or an item too many,
        // even where every drop record has it (a file written with decimal commas throughout).
        // A newer writer that adds fields at the end of every record adds them to drops too.
        s_.Shape.setMaxExtra(s_.CountDeclared ? 1 + s_.shown_.appendedMost() : static_cast<std::size_t>(-1));
        s_.Shape.take(s_.CurrentLine, s_.CurrentRecord, items, static_cast<std::size_t>(1 + sensors), sensors);
    } else {
        sampleFits(n > 0 ? n - 1 : 0, 1 + static_cast<std::size_t>(s_.NumSensors > 0 ? s_.NumSensors : 0));
    }
    // Every item is one number (a comma-separated item left empty marks a missing value);
    // blanks and tabs around it are padding. (The refusal's words are put together only for
    // an item that fails; the text is written at once.)
    const std::size_t count = 1 + static_cast<std::size_t>(s_.NumSensors > 0 ? s_.NumSensors : 0);
    std::string_view items[kF25MaxFields];
    std::size_t length = 2 * (count - 1);
    for (std::size_t k = 0; k < count; ++k) {
        std::string_view& item = items[k];
        item = k + 2 <= n ? s_.views_[k + 2] : std::string_view();
        if (!plat::grammar::TrimPlainItem(item))
            rd::RequirePlainNumber(item,
                                   k > 0 ? "the deflection of sensor " + std::to_string(k)
                                   : s_.DropDataMode ? std::string("the load")
                                                  : std::string("the first value of a time-history sample"),
                                   s_.CurrentRecord, true);
        length += item.size();
    }
    std::string text(length, ',');
    char* out = text.data();
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) {
            out[0] = ',';
            out[1] = ' ';
            out += 2;
        }
        if (!items[k].empty()) std::memcpy(out, items[k].data(), items[k].size());
        out += items[k].size();
    }
    calibdata::PDDXSection& location = *s_.CurrentTestLocation;
    recordSeen();
    // A GPS record after this station's record and before its first drop, where the station
    // holds a position from before its station record, is its second.
    if (!s_.DropsRead && s_.PendingPosition) secondPositionBeforeDrops();
    if (s_.DropDataMode) {
        const std::int16_t last =
            calibdata::pddx::ReadCounter(location.Elements()[calibdata::pddx::kNumberOfDrops].Value(),
                                         calibdata::PDDXCounterRule::Strict, calibdata::pddx::kNumberOfDrops);
        if (last == INT16_MAX)
            throw calibdata::PDDXOverflowError(calibdata::pddx::kNumberOfDrops, calibdata::pddx::NumberText(last));
        const std::string handle = std::string(calibdata::pddx::kDropDataPrefix) + calibdata::pddx::NumberText(last + 1);
        // Only a data set that held drops before the read can have it: the drop is not
        // written over, nor lost without a word.
        if (location.Elements().Contains(handle)) throw rd::LineError("the drop " + handle + " is given already");
        location.AddDropData(0).setValue(std::move(text));
        dropNumbered(number);
    } else {
        if (s_.HistorySampleCount == INT16_MAX) throw calibdata::PDDXOverflowError("DropHistoryData", "32768");
        ++s_.HistorySampleCount;
        const std::int16_t d = rd::ComputedWhole(location.Elements()[calibdata::pddx::kNumberOfDrops].Value(),
                                                 "the test location's count of drops");
        const std::string handle =
            "DropHistoryData_" + calibdata::pddx::NumberText(d) + "_" + calibdata::pddx::NumberText(s_.HistorySampleCount);
        // A second drop-history block after the same drop: its samples would be lost, or
        // written over the first block's.
        if (location.Elements().Contains(handle))
            throw rd::LineError("the time-history sample " + handle +
                                " is given a second time: a second drop-history block follows the same drop");
        location.AddHistoryData(d, s_.HistorySampleCount).setValue(std::move(text));
    }
    s_.DropsRead = true;
}

// Drop lines and time-history samples before the file's first test location (the second
// station record opens it) belong to no test location: they are left out, as the format
// reads them, but never without a word. A file that holds such lines and opens no test
// location would convert with none of its drops: it is refused.
void F25Reader::LeftOutDropsNamed(const std::string& path) {
    if (s_.leftOut_.lines == 0 || !s_.RecordSeen) return;
    const std::string lines = std::to_string(s_.leftOut_.lines) + (s_.leftOut_.lines == 1 ? " line" : " lines");
    if (!s_.CurrentTestLocation)
        throw ConversionError(path, "line " + std::to_string(s_.leftOut_.first) +
                                        ": a drop line, and no test location: the file holds no second station "
                                        "record (5301) to open one, and its " + lines +
                                        " of drops or time-history samples would be lost");
    warn("line " + std::to_string(s_.leftOut_.first) + ": a drop line before the file's first test location (its "
         "second station record, 5301, opens it); from it, " + lines +
         " of drops or time-history samples under no test location left out");
}

std::unique_ptr<ConverterReader> MakeF25Reader() { return std::make_unique<F25Reader>(); }

void ReadF25(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    F25Reader().Read(path, pddx, state);
}

F25Reader::F25Reader() = default;

}  // namespace velkorn
