/*
 * Holds the table of center configuration keys, one row per key in the order the write puts them,
 * and the lookups the write, the reading and the checks of a stored calibration share. Each row
 * ties a key name and section to a value format, a value source, a presence rule, a read rank and
 * an accessor into CalibState. ReadOrder gives the reading its own order of the rows. Written,
 * MustGive and MustHoldValue decide from the presence rule and the chosen shunt pair whether a
 * file must hold a key and a value. ValueText turns a row into the text the write stores, from a
 * source outside the state or through the row's accessor.
 */
#include "calibdata/CenterKeyTable.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CommentLines.h"
#include "calibdata/PDDXModel.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace calibdata {

namespace centerkeys {

namespace {

using S = savedkeys::Section;
using F = savedkeys::Format;
using savedkeys::Slot;
using P = Presence;

// The bounds that CalCenterIDCode's row gives as Lo and Hi: -32768 and 32767, held as long long
// like every row's Lo and Hi.
constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();

// A row with ReadRank 0 (FileName, EndTime, EndDate, VersionNumber) is written but skipped by the
// reading of a center configuration. The four shunt rows share rank 12, so their table order
// decides which the reading meets first. The English-units row copies its name, section and format
// from savedkeys::kEnglishUnitsKey, so both tables name the same key.
const Key kTable[] = {
    // The PDDX header, as the center configuration gave it; a center typed on its page has
    // none, and the write then puts them empty. Nothing is computed from them.
    {.Name = "PDDXVersionNumber", .Sect = S::Header, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: the configuration names no PDDX version", .ReadRank = 1,
     .At = [](CalibState& s, int) -> Slot { return &s.PDDXVersionNumber; }},
    {.Name = "DelimiterSymbol", .Sect = S::Header, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: lists are read with \",\" whatever it says", .ReadRank = 3,
     .At = [](CalibState& s, int) -> Slot { return &s.DelimiterSymbol; }},
    {.Name = "DecimalSymbol", .Sect = S::Header, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: numbers are read with \".\" whatever it says", .ReadRank = 2,
     .At = [](CalibState& s, int) -> Slot { return &s.DecimalSymbol; }},

    // Which file this is and when it was written: nothing reads them back (the date and time,
    // given, still hold a date and a time).
    {.Name = "FileName", .Sect = S::Operations, .Fmt = F::FreeText, .Source = From::File, .Present = P::NotReadBack,
     .IfLeftOut = "nothing reads it back"},
    {.Name = "EndTime", .Sect = S::Operations, .Fmt = F::Time, .Source = From::Now, .Pattern = "hh:nn",
     .Present = P::NotReadBack, .IfLeftOut = "nothing reads it back; given, it is a clock time"},
    {.Name = "EndDate", .Sect = S::Operations, .Fmt = F::Date, .Source = From::Now, .Pattern = "mm-dd-yyyy",
     .Present = P::NotReadBack, .IfLeftOut = "nothing reads it back; given, it is a calendar date"},

    // The center and its operator, as its configuration gave them or its page was filled: a
    // center configuration may leave any text out, and the write then puts it empty.
    {.Name = "CalibrationCenter", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: the center is unnamed until it is chosen on its page", .ReadRank = 5,
     .At = [](CalibState& s, int) -> Slot { return &s.CalibrationCenter; }},
    {.Name = "CalCenterIDCode", .Sect = S::Center, .Fmt = F::Whole, .ReadRank = 4, .Lo = kInt16Min, .Hi = kInt16Max,
     .At = [](CalibState& s, int) -> Slot { return &s.CalCenterIDCode; }},
    // The program that wrote the file; read back as the data folder's version of its
    // interim calibration, not into the center.
    {.Name = "VersionNumber", .Sect = S::Center, .Fmt = F::Text, .Source = From::Program,
     .Present = P::MayLeaveOut,
     .IfLeftOut = "not read from a center configuration; the data folder's interim calibration without it is an "
               "older program's"},
    {.Name = "CalibrationCenterOperator", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: the center page asks for the operator before it goes on", .ReadRank = 6,
     .At = [](CalibState& s, int) -> Slot { return &s.CalibrationCenterOperator; }},
    {.Name = "SignalConditionerSerialNumber", .Sect = S::Center, .Fmt = F::FreeText,
     .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: shown and reported as given, empty", .ReadRank = 7,
     .At = [](CalibState& s, int) -> Slot { return &s.SignalConditionerSerialNumber; }},
    {.Name = "AtoDBoardSerialNumber", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: shown and reported as given, empty", .ReadRank = 8,
     .At = [](CalibState& s, int) -> Slot { return &s.AtoDBoardSerialNumber; }},

    // The reference load cell.
    {.Name = "ReferenceLoadCellName", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: shown and reported as given, empty", .ReadRank = 9,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellName; }},
    {.Name = "ReferenceLoadCellCalibrationDate", .Sect = S::Center, .Fmt = F::Date, .Pattern = "mm-dd-yyyy",
     .ReadRank = 15, .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellCalibrationDate; }},
    {.Name = "ReferenceLoadCellExcitationVolts", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 10,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellExcitationVolts; }},
    // The gains are the signal conditioner's settings as the operator is told to set them.
    {.Name = "ReferenceLoadCellGain", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: the setting the operator is shown, empty", .ReadRank = 11,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellGain; }},
    // The shunt pair: B before A, so that the reading meets "+B" first and chooses by it.
    {.Name = kPairBChoosingKey, .Sect = S::Center, .Fmt = F::Number, .Shunt = Pair::B,
     .Present = P::WhenWritten, .ReadRank = 12,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellPlusVoltage; }},
    {.Name = "ReferenceLoadCell-BVoltage", .Sect = S::Center, .Fmt = F::Number, .Shunt = Pair::B,
     .Present = P::WhenWritten, .ReadRank = 12, .After = Then::ShuntPosition,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellMinusVoltage; }},
    {.Name = "ReferenceLoadCell+AVoltage", .Sect = S::Center, .Fmt = F::Number, .Shunt = Pair::A,
     .Present = P::WhenWritten, .ReadRank = 12,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellPlusVoltage; }},
    {.Name = "ReferenceLoadCell-AVoltage", .Sect = S::Center, .Fmt = F::Number, .Shunt = Pair::A,
     .Present = P::WhenWritten, .ReadRank = 12, .After = Then::ShuntPosition,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellMinusVoltage; }},
    {.Name = "ReferenceLoadCellUnbalancedZero", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 14,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellUnbalancedZero; }},
    {.Name = "ReferenceLoadCellUnits", .Sect = S::Center, .Fmt = F::FreeText, .Unit = true, .ReadRank = 16,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellUnits; }},
    {.Name = "ReferenceLoadCellSensitivity", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 18,
     .At = [](CalibState& s, int) -> Slot { return &s.ReferenceLoadCellSensitivity; }},
    {.Name = "ReferenceLoadCellCalibrationCoefficients", .Sect = S::Center, .Fmt = F::NumberList, .Items = 5,
     .ReadRank = 17, .At = [](CalibState& s, int n) -> Slot { return &s.ReferenceLoadCellCalibrationCoefficients(n); }},
    {.Name = "ShuntCalibrationMultiplier", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 19,
     .After = Then::LoadCellTrigger, .At = [](CalibState& s, int) -> Slot { return &s.ShuntCalibrationMultiplier; }},

    // The reference accelerometer, its certificate and its daily flip calibration.
    {.Name = "AccelerometerSerialNumber", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: shown and reported as given, empty", .ReadRank = 20,
     .After = Then::AccelerometerSerial, .At = [](CalibState& s, int) -> Slot { return &s.AccelerometerSerialNumber; }},
    {.Name = "AccelerometerModelNumber", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: shown and reported as given, empty", .ReadRank = 21,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelerometerModelNumber; }},
    {.Name = "AccelReferenceCalibrationDate", .Sect = S::Center, .Fmt = F::Date, .ReadRank = 24,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelReferenceCalibrationDate; }},
    {.Name = "AccelRef+1GDC", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 25,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelRefPlus1GDC; }},
    {.Name = "AccelRef-1GDC", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 26,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelRefMinus1GDC; }},
    {.Name = "AccelRefCalibrationCoefficients", .Sect = S::Center, .Fmt = F::NumberList, .Items = 4, .ReadRank = 27,
     .At = [](CalibState& s, int n) -> Slot { return &s.AccelRefCalibrationCoefficients(n); }},
    {.Name = "AccelDailyCalibrationDate", .Sect = S::Center, .Fmt = F::Date, .Pattern = "dd-mmm-yyyy",
     .ReadRank = 28, .TodayWhenRestored = true,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyCalibrationDate; }},
    {.Name = "AccelDailyCalibrationTime", .Sect = S::Center, .Fmt = F::Time, .Pattern = "hh:nn", .ReadRank = 29,
     .TodayWhenRestored = true, .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyCalibrationTime; }},
    {.Name = "AccelDailyCalibrationTemperatureUnit", .Sect = S::Center, .Fmt = F::FreeText, .Unit = true,
     .ReadRank = 34,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyCalibrationTemperatureUnit; }},
    {.Name = "AccelDailyCalibrationTemp", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 33,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyCalibrationTemp; }},
    {.Name = "AccelExcitationVolts", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 22,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelExcitationVolts; }},
    {.Name = "AccelGain", .Sect = S::Center, .Fmt = F::FreeText, .Present = P::MayLeaveOut,
     .IfLeftOut = "a text: the setting the operator is shown, empty", .ReadRank = 23,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelGain; }},
    {.Name = "AccelNewSlopeFactor", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 35,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelNewSlopeFactor; }},
    {.Name = "AccelDailyCalibration+1GVoltage", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 30,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyCalibrationPlus1GVoltage; }},
    {.Name = "AccelDailyCalibration-1GVoltage", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 31,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyCalibrationMinus1GVoltage; }},
    {.Name = "AccelDailyCalibration+1GFlipVoltage", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 32,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyCalibrationPlus1GFlipVoltage; }},
    {.Name = "AccelSensitivity", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 36, .After = Then::AccelTrigger,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelSensitivity; }},
    // The flip calibration's deviations, which the data set's template does not hold: the
    // reading takes them from the file's text.
    {.Name = "AccelDailyCalibration+1GStdDev", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 38,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyPlus1G.StdDev; }},
    {.Name = "AccelDailyCalibration-1GStdDev", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 39,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyMinus1G.StdDev; }},
    {.Name = "AccelDailyCalibration+1GFlipStdDev", .Sect = S::Center, .Fmt = F::Number, .ReadRank = 40,
     .At = [](CalibState& s, int) -> Slot { return &s.AccelDailyFlipPlus1G.StdDev; }},

    // The FWD data folder (empty when the folder was set on the setup page), the units, and
    // the comment's lines, which the operator may leave empty.
    {.Name = "LocationOfFWDDataTransfer", .Sect = S::Center, .Fmt = F::FreeText,
     .Present = P::MayLeaveOut, .IfLeftOut = "a text: empty, the FWD data folder is then the one the setup page sets",
     .ReadRank = 37,
     .At = [](CalibState& s, int) -> Slot { return &s.LocationOfFWDDataTransfer; }},
    // A configuration without the units is read in English units: the center's numbers are
    // written with units of their own (ReferenceLoadCellUnits,
    // AccelDailyCalibrationTemperatureUnit), and this flag chooses only the units the pages
    // and reports show.
    {.Name = savedkeys::kEnglishUnitsKey.Name, .Sect = savedkeys::kEnglishUnitsKey.Sect,
     .Fmt = savedkeys::kEnglishUnitsKey.Fmt, .Present = P::MayLeaveOut,
     .IfLeftOut = "English units: the units the pages and reports show; the center's numbers keep their own",
     .ReadRank = 13, .IfEmpty = "True",
     .After = Then::Units, .At = [](CalibState& s, int) -> Slot { return &s.EnglishUnits; }},
    {.Name = "Notes", .Sect = S::Center, .Fmt = F::Comment, .Source = From::Notes, .Present = P::MayLeaveOut,
     .IfLeftOut = "the comment's lines: all empty", .ReadRank = 41},
};

}  // namespace

// The table is a namespace-scope array, so the span and any row pointer taken from it stay valid
// for the whole run.
std::span<const Key> Table() { return kTable; }

// Keeps only rows with a positive ReadRank, then orders them by rank. DecimalSymbol (rank 2) comes
// before DelimiterSymbol (rank 3) although it is written after it.
std::vector<const Key*> ReadOrder() {
    std::vector<const Key*> rows;
    for (const Key& key : kTable)
        if (key.ReadRank > 0) rows.push_back(&key);
    // The sort must be stable: the four rank-12 shunt rows keep their table order, +B, -B, +A, -A,
    // so the reading sees "+B" before the A pair.
    std::stable_sort(rows.begin(), rows.end(), [](const Key* a, const Key* b) { return a->ReadRank < b->ReadRank; });
    return rows;
}

// Only a WhenWritten row depends on the position. With useB false, "+A" gives (A == B) == false,
// which is true, so it is written, while "+B" gives true == false, so it is not. Every other row
// is always written.
bool Written(const Key& key, bool useB) {
    return key.Present != Presence::WhenWritten || (key.Shunt == Pair::B) == useB;
}

// Passes the row's presence, whether this position writes it, and whether the holder is a center
// configuration to the rule every key table shares. A shunt key of the pair not chosen is
// therefore never required.
bool MustGive(const Key& key, bool useB, Holder file) {
    return calibdata::MustGive(key.Present, Written(key, useB), file == Holder::CenterConfiguration);
}

// A key the file need not give never needs a value.
bool MustHoldValue(const Key& key, bool useB, Holder file) {
    if (!MustGive(key, useB, file)) return false;
    // A value is required when the format may not be empty. In a center configuration it is also
    // required for a unit row: ReferenceLoadCellUnits must hold a value there even if its format
    // may be empty, while a save may hold it empty.
    return !savedkeys::MayBeEmpty(key.Fmt) || (key.Unit && file == Holder::CenterConfiguration);
}

// Only blanks and tabs count as nothing. A value of " \t" chooses pair A; " 1.25" chooses pair B.
bool ChoosesPairB(std::string_view plusB) { return !plat::TrimSpacesAndTabs(plusB).empty(); }

// The key is always looked up in the center section with "" as the default, so a file without
// "+B", or with "+B" in another section, chooses pair A.
bool ChoosesPairB(const plat::IniFile& ini) {
    return ChoosesPairB(ini.get(savedkeys::SectionName(S::Center), kPairBChoosingKey, ""));
}

// Linear scan with exact, case-sensitive comparison. The first row of that name is returned, or
// nullptr when no row has it.
const Key* Find(std::string_view name) {
    for (const Key& key : kTable)
        if (name == key.Name) return &key;
    return nullptr;
}

// Maps the row's format, not its source, to the template's data type.
std::int32_t PDDXType(const Key& key) {
    switch (key.Fmt) {
    case F::Number:
    case F::Whole:
    // A whole number and a list of numbers both count as numbers, so CalCenterIDCode and the
    // coefficient lists are numeric elements.
    case F::NumberList: return pddxNumber;
    case F::Date: return pddxDate;
    case F::Time: return pddxTime;
    // Every remaining format is text unless the row is a unit. ReferenceLoadCellUnits gives
    // pddxUnit, CalibrationCenter gives pddxText.
    default: return key.Unit ? pddxUnit : pddxText;
    }
}

// The value is chosen first by the row's source. Only From::State rows reach the accessor, which
// matters because rows such as Notes, FileName and EndTime have no At to call.
std::string ValueText(const CalibState& state, const Key& key, const std::string& file, const plat::DateTime& now) {
    switch (key.Source) {
    case From::File: return file;
    // The row's own pattern formats the clock: EndTime with "hh:nn", EndDate with "mm-dd-yyyy".
    case From::Now: return plat::Format(now, key.Pattern);
    case From::Program: return VersionText(ProgramVersion());
    case From::Notes: return NotesKeyValue(state);
    case From::State: break;
    }
    // The table's accessors serve the write and the reading; the write only reads through them.
    CalibState& s = const_cast<CalibState&>(state);
    // Wraps the row's accessor so that list element n is fetched by index, with 0 for a single
    // value.
    auto at = [&](int n) { return key.At(s, n); };
    switch (key.Fmt) {
    // The key name goes along with each slot read, so a slot of an unexpected type can be tied to
    // its key.
    case F::Whole: return plat::CStr(savedkeys::WholeOf(at(0), key.Name));
    case F::Number: return plat::CStr(savedkeys::SlotRef<double>(at(0), key.Name));
    // These exact spellings are what the English-units row's IfEmpty "True" stands for when a file
    // leaves the key out.
    case F::Flag: return savedkeys::SlotRef<bool>(at(0), key.Name) ? "True" : "False";
    case F::Text:
    case F::FreeText: return savedkeys::SlotRef<std::string>(at(0), key.Name);
    case F::Date:
    // A row with a Pattern is formatted by it; one without, such as AccelReferenceCalibrationDate,
    // gets the short date. ReferenceLoadCellCalibrationDate uses "mm-dd-yyyy" and
    // AccelDailyCalibrationDate "dd-mmm-yyyy".
    case F::Time: {
        const plat::DateTime& d = savedkeys::SlotRef<plat::DateTime>(at(0), key.Name);
        return key.Pattern ? plat::Format(d, key.Pattern) : plat::FormatShortDate(d);
    }
    // Element 0 comes first, then each further element is preceded by "," with no blank. A row
    // with Items 5 gives five values and four commas; Items 4 gives four values and three.
    case F::NumberList: {
        std::string text = plat::CStr(savedkeys::SlotRef<double>(at(0), key.Name));
        for (int n = 1; n < key.Items; ++n) text += "," + plat::CStr(savedkeys::SlotRef<double>(at(n), key.Name));
        return text;
    }
    // These formats have no write path here. The Comment row of this table takes its value from
    // From::Notes above, so it never gets this far.
    case F::Gain8:
    case F::ExactTrue:
    case F::Folder:
    case F::SaveDate:
    case F::WholeList:
    case F::TextList:
    case F::Comment:
    case F::Version: break;
    }
    // Reached only by a From::State row whose format the switch above does not write, for example
    // a new row added with one of the formats listed there. The error names the key.
    throw std::logic_error(std::string("center key ") + key.Name + " has a format the write does not know");
}

}  // namespace centerkeys

}  // namespace calibdata
