#include "setup/CenterConfigRead.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CenterKeyTable.h"
#include "calibdata/CommentLines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/KeyPlaces.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/SequenceChoices.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/StoredCalibration.h"
#include "calibdata/Units.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace setup {

namespace {

// The names stand as literals in calibdata: their text ends in a null character.
constexpr const char* kCenterSection = calibdata::centercfg::kCenterSection.data();

namespace ck = calibdata::centerkeys;
namespace sk = calibdata::savedkeys;

// Whether the data set's template holds the key: the rest of the center keys are read from
// the file's text.
bool inTemplate(const ck::Key& key) {
    const std::string_view section = sk::SectionName(key.Sect);
    for (const calibdata::PDDXSectionRow& row : calibdata::SkellmarPDDXSchema().Sections) {
        if (row.Name != section) continue;
        return std::any_of(row.Elements.begin(), row.Elements.end(),
                           [&](const calibdata::PDDXElementRow& e) { return e.Handle == key.Name; });
    }
    return false;
}

// The count of items of a comma-separated list: none when it is empty.
int listItems(std::string_view list) {
    if (plat::TrimSpacesAndTabs(list).empty()) return 0;
    return static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1;
}

// A number and a flag of a center configuration: the save's conversions, which read a number
// in the one grammar of the values read from files (the texts the write puts for a value that
// is not finite come back as it), and a flag as "True", "False" or one number.
std::optional<double> centerNumber(std::string_view text) {
    double v = 0;
    if (sk::ToNumber(text, v) != sk::Fault::None) return std::nullopt;
    return v;
}

std::optional<bool> centerFlag(std::string_view text) {
    bool v = false;
    if (sk::ToFlag(text, v) != sk::Fault::None) return std::nullopt;
    return v;
}

// The date or time of a date or time key: a date key holds a calendar date and a time key a
// clock time, by the rule of the save's keys (a time in a date's place is no day, a date in a
// time's place no hour). `value` is the value as the file gives it (`taken` what the reading
// takes for it); one that is not throws CenterConfigError naming `file`, the key and the value.
plat::DateTime centerDateOrTime(const ck::Key& key, const std::string& taken, const std::string& value,
                                const std::string& file) {
    plat::DateTime d{};
    if (sk::ToDateOrTime(key.Fmt, taken, d) != sk::Fault::None)
        throw CenterConfigError(file, key.Name, value,
                                std::string(key.Fmt == sk::Format::Time ? plat::grammar::kNotATime
                                                                        : plat::grammar::kNotADate));
    return d;
}

// Takes the value of a center key into the state, converted as its format says; `value` as
// the data set or the file gives it. A value that does not convert throws CenterConfigError
// naming `file`, the key and the value.
void takeCenterValue(calibdata::CalibState& s, const ck::Key& key, const std::string& value, const std::string& file,
                     const plat::DateTime& now) {
    const char* name = key.Name;
    if (key.Source == ck::From::Notes) {
        calibdata::SetCommentLines(s, calibdata::CommentLinesFromNotes(value));
        return;
    }
    const std::string taken = value.empty() && key.IfEmpty ? std::string(key.IfEmpty) : value;
    auto number = [&](const std::string& text) {
        const auto v = centerNumber(text);
        if (!v) throw CenterConfigError(file, name, text, std::string(plat::grammar::kNotANumber));
        return *v;
    };
    auto at = [&](int n) { return key.At(s, n); };
    switch (key.Fmt) {
    case sk::Format::Text:
    case sk::Format::FreeText: sk::SlotRef<std::string>(at(0), name) = taken; return;
    case sk::Format::Number: sk::SlotRef<double>(at(0), name) = number(taken); return;
    case sk::Format::Whole: {
        const auto v = plat::grammar::Whole(taken, key.Lo, key.Hi);
        if (!v)
            throw CenterConfigError(file, name, value,
                                    std::string(plat::grammar::kNotAWholeNumber) + " between " + std::to_string(key.Lo) +
                                        " and " + std::to_string(key.Hi));
        sk::SlotRef<std::int16_t>(at(0), name) = static_cast<std::int16_t>(*v);
        return;
    }
    case sk::Format::Flag: {
        const auto v = centerFlag(taken);
        if (!v) throw CenterConfigError(file, name, value, "is not True, False or a number");
        sk::SlotRef<bool>(at(0), name) = *v;
        return;
    }
    case sk::Format::Date:
    case sk::Format::Time: {
        plat::DateTime& into = sk::SlotRef<plat::DateTime>(at(0), name);
        if (key.TodayWhenRestored && s.InterimCalRestored) {
            into = now;
            return;
        }
        into = centerDateOrTime(key, taken, value, file);
        return;
    }
    case sk::Format::NumberList: {
        // Every item there, and no more: a decimal comma would make one number two.
        std::string list = taken;
        const int items = listItems(list);
        if (items != key.Items)
            throw CenterConfigError(file, name, value,
                                    "holds " + std::to_string(items) + " numbers, not " + std::to_string(key.Items));
        for (int n = 0; n < key.Items; ++n)
            sk::SlotRef<double>(at(n), name) = number(calibdata::GetListItem(static_cast<std::int16_t>(n + 1), list));
        return;
    }
    case sk::Format::Gain8:
    case sk::Format::ExactTrue:
    case sk::Format::Folder:
    case sk::Format::SaveDate:
    case sk::Format::WholeList:
    case sk::Format::TextList:
    case sk::Format::Comment:
    case sk::Format::Version: break;
    }
    throw std::logic_error(std::string("center key ") + name + " has a format the reading does not know");
}

// What the page is told once the row is taken.
void tell(const calibdata::CalibState& s, ck::Then then, const CenterReadHooks& hooks) {
    switch (then) {
    case ck::Then::Nothing: break;
    case ck::Then::ShuntPosition:
        if (hooks.shuntPosition) hooks.shuntPosition(s.UseBCalPosition);
        break;
    case ck::Then::Units:
        if (hooks.units) hooks.units(s.EnglishUnits);
        break;
    case ck::Then::LoadCellTrigger:
        if (hooks.loadCellTrigger) hooks.loadCellTrigger(LoadCellTriggerPlainText(s));
        break;
    case ck::Then::AccelerometerSerial:
        if (hooks.accelerometerSerial) hooks.accelerometerSerial();
        break;
    case ck::Then::AccelTrigger:
        if (hooks.accelTrigger) hooks.accelTrigger(plat::CStr(s.AccelSensitivity));
        break;
    }
}

// Takes the rows of the reading, in its order, that one source gives: the data set (the keys
// of its template, `fromTemplate`) or the file's text (the others).
template <class Value>
void takeCenterRows(calibdata::CalibState& s, bool fromTemplate, Value&& valueOf, const std::string& file,
                    const plat::DateTime& now, const CenterReadHooks& hooks) {
    std::optional<bool> pairB;
    for (const ck::Key* key : ck::ReadOrder()) {
        if (inTemplate(*key) != fromTemplate) continue;
        const std::string value = valueOf(*key);
        if (key->Shunt != ck::Pair::None) {
            // The pair the file chooses, by the first key of the B pair (met first).
            if (!pairB) {
                pairB = key->Shunt == ck::Pair::B && ck::ChoosesPairB(value);
                s.UseBCalPosition = *pairB;
            }
            if (!ck::Written(*key, *pairB)) continue;
        }
        takeCenterValue(s, *key, value, file, now);
        tell(s, key->After, hooks);
    }
}

// The one check of a key given twice with two values (plat::FindKeyGivenTwice), refused as
// the center configuration's reading refuses a file: CenterConfigError naming the file, the
// key and both values.
void refuseKeyGivenTwice(const plat::IniFile& ini, const std::string& file, const plat::KeyFilter& judged = {}) {
    if (const auto twice = plat::FindKeyGivenTwice(ini, judged))
        throw CenterConfigError::Twice(file, twice->key, sk::GivenTwiceProblem(*twice));
}

// A key of an INI file in the FWD data folder, as the classic service reads it into a
// buffer of 1000 characters; empty when the folder, the file or the key is missing. The key
// given twice in that file with two values refuses it (CenterConfigError naming that file,
// the key and both values): which of them the calibration is to take is not said.
std::string dataFolderKey(const calibdata::CalibState& s, std::string_view fileName, const char* key) {
    if (s.LocationOfFWDDataTransfer.empty()) return {};
    const auto file = plat::findNoCase(fs::path(s.LocationOfFWDDataTransfer), fileName);
    if (!file) return {};
    const calibdata::PDDXSource source = calibdata::PDDXSource::load(file->string());
    refuseKeyGivenTwice(source.ini(), file->string(), [key](std::string_view section, std::string_view name) {
        return plat::equalsNoCase(plat::TrimSpacesAndTabs(section), kCenterSection) && plat::equalsNoCase(name, key);
    });
    std::string value = source.ini().get(kCenterSection, key, "");
    if (value.size() > 999) value.resize(999);
    return value;
}

// A center configuration is a file that holds the section "FWD Calibration Center".
void requireCenterSection(const plat::IniFile& ini, const std::string& file) {
    if (!ini.hasSection(kCenterSection))
        throw plat::FileError(file, std::string("it holds no section \"") + kCenterSection +
                                        "\", so it is not a center configuration; nothing was read from it");
}

}  // namespace

std::string LoadCellTriggerPlainText(const calibdata::CalibState& s) {
    const double v = s.ReferenceLoadCellSensitivity;
    const bool pounds = s.ReferenceLoadCellUnits == "pound-force";
    double shown = v;
    if (s.EnglishUnits && !pounds) shown = v / calibdata::units::kKilonewtonsPerPound;
    if (!s.EnglishUnits && pounds) shown = v * calibdata::units::kKilonewtonsPerPound;
    return plat::CStr(shown);
}

void TakeCenterKeys(const calibdata::PDDXFile& pdx, calibdata::CalibState& s, const std::string& file,
                    const plat::DateTime& now, const CenterReadHooks& hooks) {
    takeCenterRows(
        s, true,
        [&](const ck::Key& key) {
            const calibdata::PDDXSection* section = pdx.Sections().Find(std::string(sk::SectionName(key.Sect)));
            const calibdata::PDDXElement* e = section ? section->Elements().Find(key.Name) : nullptr;
            return e ? e->Value() : std::string();
        },
        file, now, hooks);
}

void TakeFlipDeviations(const calibdata::PDDXSource& file, calibdata::CalibState& s) {
    takeCenterRows(
        s, false, [&](const ck::Key& key) { return file.get(sk::SectionName(key.Sect), key.Name); }, file.path(),
        plat::DateTime{}, {});
}

void CheckCenterKeys(const plat::IniFile& ini, const std::string& file) {
    // A key of the table in a section where the table does not put it: the file says
    // something, but not where this program reads it (the rule of the save's keys).
    if (const auto moved = calibdata::FindMisplacedKey(ini, calibdata::KnownKeys::Center))
        throw CenterConfigError::Misplaced(file, moved->key, moved->section, moved->own);
    const bool useB = ck::ChoosesPairB(ini);
    // A save read for its center keys is held to what a save must hold (its own check has
    // judged it whole); any other file to what a center configuration must.
    const ck::Holder holder = calibdata::IsSavedCalibration(ini) ? ck::Holder::Save : ck::Holder::CenterConfiguration;
    for (const ck::Key& key : ck::Table()) {
        if (!ck::MustGive(key, useB, ck::Holder::CenterConfiguration)) continue;
        const std::string_view own = sk::SectionName(key.Sect);
        if (!ini.hasKey(own, key.Name)) throw CenterConfigError::Missing(file, key.Name, own);
        // A key the file must give is given with a value, as the table says: a unit as much
        // as a number.
        if (ck::MustHoldValue(key, useB, holder) && plat::TrimSpacesAndTabs(ini.get(own, key.Name, "")).empty())
            throw CenterConfigError::Empty(file, key.Name, own);
    }
    // A date or time the reading does not take (the file's own end date and time) need not be
    // given; given, it is a date or a time as every other date and time key.
    for (const ck::Key& key : ck::Table()) {
        if (key.ReadRank > 0 || (key.Fmt != sk::Format::Date && key.Fmt != sk::Format::Time)) continue;
        const std::string value = ini.get(sk::SectionName(key.Sect), key.Name, "");
        if (!plat::TrimSpacesAndTabs(value).empty()) centerDateOrTime(key, value, value, file);
    }
}

void CheckCenterConfigText(const plat::IniFile& ini, const std::string& file) {
    requireCenterSection(ini, file);
    refuseKeyGivenTwice(ini, file);
    CheckCenterKeys(ini, file);
}

namespace {

// A restored calibration's levels and drops from the results file of the data folder the
// configuration names, when it gives them. Throws CenterConfigError naming that file and the
// key for a count that is no whole number.
void takeDataFolderCounts(calibdata::CalibState& s) {
    const std::string result = "DARAveibration.ddx";
    for (auto [key, into] : {std::pair{"NumberLoadLevels", &s.NumberLoadLevels},
                             std::pair{"NumberDropsPerLoadLevel", &s.NumberDropsPerLoadLevel}}) {
        const std::string value = dataFolderKey(s, result, key);
        if (value.empty()) continue;
        const auto count = plat::grammar::Whole16(value);
        if (!count)
            throw CenterConfigError(s.LocationOfFWDDataTransfer + result, key, value,
                                    std::string(plat::grammar::kNotAWholeNumber));
        *into = *count;
    }
}

}  // namespace

namespace {

// The file's bytes, read once for its whole reading.
std::string centerBytes(const std::string& fileName) { return plat::readFileBytes(fileName); }

// Checks the text and takes it into a state of its own, as the reading would.
void probeCenterSource(const calibdata::PDDXSource& source, bool restored) {
    const std::string& fileName = source.path();
    CheckCenterConfigText(source.ini(), fileName);
    auto scratch = std::make_unique<calibdata::CalibState>();
    scratch->InterimCalRestored = restored;
    calibdata::PDDXFile probe;
    calibdata::ReadPDDXSource(source, probe, false, *scratch);
    TakeCenterKeys(probe, *scratch, fileName, plat::DateTime{});
    TakeFlipDeviations(source, *scratch);
    // What the reading takes from the data folder the file names is tried too, so that a
    // refusal there changes nothing either.
    dataFolderKey(*scratch, "interimcal.ddx", "VersionNumber");
    if (restored) takeDataFolderCounts(*scratch);
}

}  // namespace

void ProbeCenterConfigFile(const std::string& fileName, bool restored) {
    const std::string text = centerBytes(fileName);
    probeCenterSource(calibdata::PDDXSource::view(text, fileName), restored);
}

void ProbeCenterConfig(const calibdata::PDDXSource& source, bool restored) { probeCenterSource(source, restored); }

void ApplyInterimVersion(calibdata::CalibState& s, const std::string& value) {
    if (value.empty()) {
        s.InterimCalVersion2 = false;
        return;
    }
    const std::size_t blank = value.find(' ');
    if (blank == std::string::npos) return;
    const std::string two = value.substr(blank, 2);
    if (const auto version = plat::grammar::Whole(two, 0, 99); version && *version > 1) s.InterimCalVersion2 = true;
}

fs::path InterimCenterConfigPath(const calibdata::CalibState& s) {
    const fs::path folder = s.InterimBaseName.empty() ? s.ProgramFolder : plat::resolveNoCase(s.ProgramFolder, s.InterimBaseName);
    return plat::resolveNoCase(folder, calibdata::centercfg::kFileName);
}

CheckedCenterConfig::CheckedCenterConfig() = default;
CheckedCenterConfig::CheckedCenterConfig(CheckedCenterConfig&&) noexcept = default;
CheckedCenterConfig::~CheckedCenterConfig() = default;

CheckedCenterConfig CheckedCenterConfig::Read(const std::string& fileName, bool restored) {
    CheckedCenterConfig c;
    c.text_ = centerBytes(fileName);
    c.source_ = std::make_unique<calibdata::PDDXSource>(calibdata::PDDXSource::view(c.text_, fileName));
    c.restored_ = restored;
    probeCenterSource(*c.source_, restored);
    return c;
}

const calibdata::PDDXSource& CheckedCenterConfig::source() const { return *source_; }

void ReadCenterConfigFile(calibdata::CalibState& s, calibdata::PDDXFile& pdx, const std::string& fileName,
                          const plat::DateTime& now, const CenterReadHooks& hooks) {
    if (fileName.empty()) return;
    std::error_code ec;
    // The file is read once, checked and tried aside whole: a file refused changes nothing,
    // neither the values nor the interim copy. The values are then taken from what was
    // checked. (A file that is not there reads as one without keys, as the data set does.)
    if (fs::exists(fileName, ec)) {
        ReadCenterConfigFile(s, pdx, CheckedCenterConfig::Read(fileName, s.InterimCalRestored), now, hooks);
        return;
    }
    TakeCheckedCenterConfig(s, pdx, calibdata::PDDXSource::load(fileName), now, hooks);
}

void ReadCenterConfigFile(calibdata::CalibState& s, calibdata::PDDXFile& pdx, const CheckedCenterConfig& checked,
                          const plat::DateTime& now, const CenterReadHooks& hooks) {
    // What was tried is what is taken: a restored calibration takes other values (the day of
    // the daily calibration, the data folder's counts) than one that is not.
    if (checked.restored() != s.InterimCalRestored)
        throw std::logic_error("the center configuration " + checked.source().path() +
                               " was tried for another kind of calibration than the one it is read into");
    TakeCheckedCenterConfig(s, pdx, checked.source(), now, hooks);
}

void TakeCheckedCenterConfig(calibdata::CalibState& s, calibdata::PDDXFile& pdx, const calibdata::PDDXSource& source,
                             const plat::DateTime& now, const CenterReadHooks& hooks) {
    std::error_code ec;
    const std::string& fileName = source.path();
    calibdata::ReadPDDXSource(source, pdx, false, s);
    TakeCenterKeys(pdx, s, fileName, now, hooks);
    TakeFlipDeviations(source, s);

    ApplyInterimVersion(s, dataFolderKey(s, "interimcal.ddx", "VersionNumber"));

    if (s.InterimCalRestored) takeDataFolderCounts(s);

    // The copy is replaced as a whole: a failure leaves the old one intact. Before the first
    // calibration of a run this is the program folder's own configuration.
    const fs::path copy = InterimCenterConfigPath(s);
    if (!fs::is_directory(copy.parent_path(), ec)) return;
    s.InterimCenterConfigPath = copy.string();
    RewriteCenterConfig(s, copy);
}

namespace {

constexpr const char* kDeviceInformation = calibdata::interimcal::kDeviceInformationSection.data();
constexpr const char* kDeviceCalibration = calibdata::interimcal::kCalibrationSection.data();

// The last name of a folder path as this program writes it ("/" between names; "\\" read
// as well), trailing separators aside.
std::string lastFolderName(std::string path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

const calibdata::interimkeys::Key& saveRow(std::string_view name) {
    for (const calibdata::interimkeys::Key& key : calibdata::interimkeys::Table())
        if (name == key.Name) return key;
    throw std::logic_error("the save's key table has no row " + std::string(name));
}

}  // namespace

bool HoldsReviewSetupKeys(const plat::IniFile& ini) {
    return calibdata::savedkeys::SavedByThisProgram(ini) || calibdata::HoldsSaveSetupKeys(ini);
}

void ApplyStoredCalibrationVersion(calibdata::CalibState& s, const plat::IniFile& stored) {
    if (HoldsReviewSetupKeys(stored)) s.InterimCalVersion2 = true;
}

std::string ReadReviewSetupKeys(calibdata::CalibState& s, const plat::IniFile& ini, const std::string& name) {
    // As the restore reads them: whole.
    auto value = [&](const char* section, const char* key) {
        return calibdata::interimcal::ValueAsRead(key, ini.get(section, key, ""));
    };
    // Bounded as the save's key table declares them: a review takes what a continued
    // calibration takes.
    auto whole = [&](const char* section, const char* key) -> std::int16_t {
        const calibdata::interimkeys::Key& row = saveRow(key);
        const long long lo = std::max<long long>(row.Lo, std::numeric_limits<std::int16_t>::min());
        const long long hi = std::min<long long>(row.Hi, std::numeric_limits<std::int16_t>::max());
        const std::string v = value(section, key);
        long long n = 0;
        const calibdata::savedkeys::Fault fault = calibdata::savedkeys::ToWhole(v, lo, hi, n);
        if (fault == calibdata::savedkeys::Fault::OutOfRange)
            throw CenterConfigError(name, key, v,
                                    "is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        if (fault != calibdata::savedkeys::Fault::None)
            throw CenterConfigError(name, key, v, v.empty() ? "is missing" : "is not a whole number");
        return static_cast<std::int16_t>(n);
    };
    // The counts the setup's lists offer, as a continued calibration has them.
    s.NumberLoadLevels = whole(kCenterSection, "NumberLoadLevels");
    s.NumberDropsPerLoadLevel = whole(kCenterSection, "NumberDropsPerLoadLevel");
    {
        const std::string v = calibdata::CollapseSpaces(value(kCenterSection, "EnglishUnits"));
        if (calibdata::savedkeys::ToFlag(v, s.EnglishUnits) != calibdata::savedkeys::Fault::None)
            throw CenterConfigError(name, "EnglishUnits", v, v.empty() ? "is missing" : "is not True or False");
    }
    s.SensorStand = whole(kCenterSection, "SensorStand");
    s.Manufacturer = whole(kDeviceInformation, "Manufacturer");

    std::string comment;
    if (const std::string saved = value(kDeviceCalibration, "CalibrationComment"); !saved.empty()) {
        calibdata::SetCommentLines(s, calibdata::CommentLinesFromKeys(value(kCenterSection, "Notes"), saved));
        comment = calibdata::CommentText(s);
    }

    // Who and what was calibrated, as the results and the header name them.
    if (const std::string owner = value(kDeviceInformation, "DeviceOwner"); !owner.empty()) s.DeviceOwner = owner;
    if (const std::string fwd = lastFolderName(value(kDeviceCalibration, "DeviceOwnerSNFolder")); !fwd.empty())
        s.DeviceDesignationName = fwd;
    return comment;
}

}  // namespace setup
