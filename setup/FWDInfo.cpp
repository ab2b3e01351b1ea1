#include "setup/FWDInfo.h"

#include "setup/FWDPageFill.h"

#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/DataSetValues.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace setup {

namespace {

// A typed number, or nullopt when the text is not one.
std::optional<double> number(std::string_view text) {
    if (!plat::IsNumeric(text)) return std::nullopt;
    try {
        return plat::CDbl(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out;
}

}  // namespace

bool EndsInHyphen(std::string_view serial) {
    return !serial.empty() && (serial.back() == '-' || static_cast<unsigned char>(serial.back()) == 0x96);
}

CheckResult CheckFWDData(const CheckInput& in) {
    CheckResult r;
    if (in.sensorCount < kFewestSensors || in.sensorCount > kMostSensors) {
        r.complete = false;
        r.countIncomplete = true;
    }
    const std::size_t rows = std::min({static_cast<std::size_t>(std::clamp(in.sensorCount, 0, kMostSensors)),
                                       in.serialCells.size(), in.gainCells.size()});

    // Serials, duplicates (a later equal serial is marked; two empty ones are equal) and
    // trailing hyphens.
    r.serials.assign(in.serialCells.begin(), in.serialCells.begin() + static_cast<std::ptrdiff_t>(rows));
    r.serialsJoined = joined(r.serials);
    r.duplicate.assign(rows, false);
    for (std::size_t a = 0; a < rows; ++a)
        for (std::size_t b = a + 1; b < rows; ++b)
            if (r.serials[a] == r.serials[b]) {
                r.duplicate[b] = true;
                r.duplicateHint = true;
            }
    r.serialColours.assign(rows, calibdata::pages::ColourWindowBackground);
    for (std::size_t i = 0; i < rows; ++i) {
        if (EndsInHyphen(r.serials[i])) {
            r.serialColours[i] = ColourLightPeach;
            r.hyphenHint = true;
        }
        if (r.duplicate[i]) r.serialColours[i] = calibdata::pages::ColourLightOrange;
    }

    // Gains: an empty cell, or one being typed that is no number yet, counts 0.
    std::vector<std::string> gainTexts;
    r.gainColours.assign(rows, calibdata::pages::ColourWindowBackground);
    for (std::size_t i = 0; i < rows; ++i) {
        const double g = number(in.gainCells[i]).value_or(0.0);
        r.gains.push_back(g);
        gainTexts.push_back(plat::CStr(g));
        if (g == 0) {
            r.complete = false;
            r.gainColours[i] = calibdata::pages::ColourLightOrange;
        }
    }
    r.gainsJoined = joined(gainTexts);

    if (in.loadCellGain == 0) {
        r.complete = false;
        r.loadCellGainZero = true;
    }
    r.readButtonNext = !r.complete;

    const std::string unit = std::string(plat::TrimSpaces(in.unitFolderText));
    if (unit.empty() || in.unitFolderText == kFolderPlaceholder) {
        r.complete = false;
        r.unitFolderMissing = true;
    }
    r.pageButton = r.complete ? calibdata::pages::ColourGreen : calibdata::pages::ColourLightOrange;
    if (r.duplicateHint) r.pageButton = calibdata::pages::ColourLightOrange;
    r.countColour = r.countIncomplete ? calibdata::pages::ColourLightOrange : calibdata::pages::ColourButtonFace;
    if (r.loadCellGainZero) {
        r.loadCellGainColour = calibdata::pages::ColourLightOrange;
        r.loadCellGainTip = kLoadCellGainZeroTip;
    }
    r.unitFolderColour = r.unitFolderMissing ? calibdata::pages::ColourLightOrange : calibdata::pages::ColourWindowBackground;
    r.nextColour = r.complete ? calibdata::pages::ColourLightCyan : calibdata::pages::ColourLightOrange;
    return r;
}

void ApplyCheck(const CheckResult& r, calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                const std::string& headerFWDName) {
    for (std::size_t i = 0; i < r.serials.size(); ++i) {
        state.SensorData(static_cast<int>(i)).Serial = r.serials[i];
        state.SensorData(static_cast<int>(i)).InitialGain = r.gains[i];
    }
    SetElement(warmUp, "Device Information", "SensorSerialNumbers", r.serialsJoined);
    SetElement(warmUp, "Device Calibration", "SensorCalibrationCenterGain", r.gainsJoined);
    if (!r.unitFolderMissing) state.DeviceDesignationName = headerFWDName;
}

// ---- Typed boxes -----------------------------------------------------------------------

DateBox CheckDateBox(std::string_view text) {
    DateBox d;
    const std::string t = std::string(plat::TrimSpaces(text));
    if (t.empty()) {
        d.kind = Typed::Empty;
        return d;
    }
    // A calendar date by the rule of every date key: a clock time typed in the box is no day
    // (never 30-Dec-1899).
    plat::DateTime date{};
    if (calibdata::savedkeys::ToDate(t, date) == calibdata::savedkeys::Fault::None) {
        d.kind = Typed::Accepted;
        d.date = date;
        d.text = plat::Format(date, "dd-mmm-yyyy");
        d.colour = DateColour(true);
    }
    return d;
}

namespace {
// The gain rule's data: each box's pattern, and what its 0 tells and does.
struct GainRule {
    std::string_view pattern;
    std::string_view zeroMessage;
    bool zeroKeepsFocus;
};
GainRule gainRuleOf(GainField field) {
    return field == GainField::LoadCell ? GainRule{"0.000#", kLoadCellGainZeroMessage, false}
                                        : GainRule{"0.0000", kSensorGainZeroMessage, true};
}
}  // namespace

GainBox CheckGain(GainField field, std::string_view text) {
    const GainRule rule = gainRuleOf(field);
    GainBox g;
    const auto v = number(text);
    if (!v) {
        g.message = kInvalidGainMessage;
        g.keepFocus = true;
        return g;
    }
    g.value = *v;
    if (*v == 0) {
        g.kind = Typed::Zero;
        g.message = rule.zeroMessage;
        g.keepFocus = rule.zeroKeepsFocus;
        return g;
    }
    // The box shows the rewritten text, and the gain is what it shows: the data set, the
    // interim copy and the variable all hold the same number.
    g.kind = Typed::Accepted;
    g.text = plat::Format(*v, rule.pattern);
    g.value = plat::CDbl(g.text);
    return g;
}

bool HasDate(const plat::DateTime& date) { return plat::ToSerial(date) > 0; }
std::string ShownDate(const plat::DateTime& date) { return HasDate(date) ? plat::Format(date, "d-mmm-yyyy") : ""; }
calibdata::pages::Colour DateColour(bool dated) {
    return dated ? calibdata::pages::ColourButtonFace : calibdata::pages::ColourLightYellow;
}

void SetElement(calibdata::PDDXFile& pddx, std::string_view section, std::string_view key, const std::string& value) {
    pddx.MutableSections()[std::string(section)].MutableElements()[std::string(key)].setValue(value);
}

const std::string& Element(const calibdata::PDDXFile& pddx, std::string_view section, std::string_view key) {
    return pddx.Sections()[std::string(section)].Elements()[std::string(key)].Value();
}

std::optional<std::string> InterimCopyPath(const calibdata::CalibState& state) {
    if (state.InterimBaseName.empty() || state.ProgramFolder.empty()) return std::nullopt;
    const fs::path folder = plat::resolveNoCase(state.ProgramFolder, state.InterimBaseName);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return (folder / "OrvaneCenterConfig.Ini").string();
    return plat::resolveNoCase(folder, "OrvaneCenterConfig.Ini").string();
}

namespace {

// The last failure told of a write into the interim copy (its file and reason), until a write
// goes through: a box that writes its key on every change tells it once, not at every key.
std::string& lastToldFailure() {
    static std::string told;
    return told;
}

}  // namespace

void WriteInterimKey(const calibdata::CalibState& state, std::string_view section, std::string_view key,
                     const std::string& value) {
    const std::optional<std::string> path = InterimCopyPath(state);
    if (!path) return;
    // Before the calibration's first save its folder is not there: that save makes it and
    // writes every value the page holds.
    std::error_code ec;
    if (!fs::is_directory(fs::path(*path).parent_path(), ec)) return;
    std::string reason;
    try {
        reason = plat::WriteProfileKeyReason(section, key, value, *path);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (reason.empty()) {
        lastToldFailure().clear();
        return;
    }
    const std::string failure = *path + plat::kCrLf + reason;
    if (failure == lastToldFailure()) return;
    lastToldFailure() = failure;
    plat::MsgBox(std::string(kInterimKeyNotWritten) + plat::kCrLf + failure + plat::kCrLf +
                     std::string(kInterimKeyKept),
                 plat::vbOKOnly + plat::vbExclamation);
}

// ---- Makers ----------------------------------------------------------------------------

std::optional<MakerRow> MakerFor(std::int32_t maker) {
    const std::string geophone(kSensorTypeNames[0]), seismometer(kSensorTypeNames[1]);
    switch (maker) {
    case 0: return MakerRow{4, 6, false, 1, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All files|*.*", {geophone}, true};
    case 1:
        return MakerRow{4, 6, false, 4, "HW_INI.TXT File|*.TXT|*.TST File|*.TST|PDDX Files|*.ddx|All files|*.*",
                        {geophone}, true};
    case 2:
        return MakerRow{3, 8, true, std::nullopt,
                        "CFG files|*.cfg|SetUp.Par Files|*.Par|DAT files|*.dat|PDDX Files|*.ddx|All files|*.*",
                        {geophone}, true};
    case 3: return MakerRow{3, 8, false, 9, "FVO.INI File|*.INI|PDDX Files|*.ddx|All files|*.*", {geophone, seismometer}, false};
    default: return std::nullopt;
    }
}

std::vector<std::string> SensorTypeEntriesBeforeMaker() {
    std::vector<std::string> entries;
    for (std::string_view name : kSensorTypeNames) entries.push_back(std::string(name) + "s");
    return entries;
}

std::optional<std::string_view> SensorTypeQuestion(std::int32_t maker) {
    const auto row = MakerFor(maker);
    if (row && !row->selectsGeophone) return kKuabSensorTypeQuestion;
    return std::nullopt;
}

std::optional<MakerRow> ChooseMaker(calibdata::CalibState& state, std::int32_t position) {
    state.Manufacturer = position;
    auto row = MakerFor(position);
    if (!row) return row;
    if (!state.InterimOpen && !state.InterimCalRestored) {
        state.NumberLoadLevels = row->loadLevels;
        state.NumberDropsPerLoadLevel = row->dropsPerLevel;
    }
    state.FWDFileFilter = row->filter;
    if (row->typeCode) state.ConverterFileTypeCode = *row->typeCode;
    if (row->selectsGeophone) state.SensorStand = 0;
    if (position == 2) state.SmoothingVerified = true;
    return row;
}

std::string JilsFilterAfter(std::string_view extension) {
    if (extension == "cfg" || extension == "CFG")
        return "DAT files|*.dat|CFG files|*.cfg|SetUp.Par Files|*.Par|PDDX Files|*.ddx|All files|*.*";
    return "SetUp.Par Files|*.Par|DAT files|*.dat|CFG files|*.cfg|PDDX Files|*.ddx|All files|*.*";
}

// ---- Reading ---------------------------------------------------------------------------

std::optional<std::int32_t> MakerFromName(std::string_view name) {
    std::optional<std::int32_t> maker;
    const char* marks[] = {"Dynatest", "Carl", "JILS", "KUAB"};
    for (std::int32_t i = 0; i < 4; ++i)
        if (name.find(marks[i]) != std::string_view::npos) maker = i;
    return maker;
}

namespace {
// A value of the configuration that cannot be read: the message names the file, the key and
// what the file holds there.
[[noreturn]] void refuseValue(const std::string& file, std::string_view section, std::string_view key,
                              const std::string& fault) {
    throw std::runtime_error(file + ": " + std::string(key) + " in [" + std::string(section) + "]: " + fault);
}
// The configuration's values as a data set gives them, each fault told naming the file and
// the key. (The values are the data set's, laid over what the page holds: `el` gives them.)
calibdata::DataSetValues configValuesOf(const calibdata::PDDXFile& pddx, const std::string& file) {
    return calibdata::DataSetValues(pddx, [&file](std::string_view section, std::string_view key,
                                                  const std::string& problem) { refuseValue(file, section, key, problem); });
}
// A number of the file; empty reads 0.
double numberIn(const calibdata::DataSetValues& values, std::string_view section, std::string_view key,
                const std::string& what, const std::string& text) {
    return values.number(section, key, what, text, calibdata::DataSetValues::Empty::Zero);
}
// A date of the file, through the one grammar; empty is none.
std::optional<plat::DateTime> dateIn(const calibdata::DataSetValues& values, std::string_view section,
                                     std::string_view key, const std::string& text) {
    if (plat::TrimSpacesAndTabs(text).empty()) return std::nullopt;
    if (const std::optional<plat::DateTime> d = calibdata::PDDXDate(text)) return d;
    values.refuse(section, key, plat::grammar::Fault("the date", text, plat::grammar::kNotADate));
}
}  // namespace

namespace {

// What a configuration data set gives the FWD's variables, judged whole before any is set.
struct FWDConfigValues {
    std::string operatorName, designation, model, serial, loadCellSerial;
    double loadCellGain = 0;
    std::optional<plat::DateTime> loadCellDate, sensorDate;
    std::int16_t count = 0;
    std::vector<std::string> serials;
    std::vector<double> gains;
};

// The elements a configuration gives the FWD's variables.
constexpr std::pair<std::string_view, std::string_view> kConfigElements[] = {
    {"Operations Information", "OperatorName"},
    {"Device Information", "DeviceDesignationName"},
    {"Device Information", "DeviceModelNumber"},
    {"Device Information", "DeviceSerialNumber"},
    {"Device Information", "LoadCellSerialNumber"},
    {"Device Information", "SensorSerialNumbers"},
    {"Device Configuration", "NumberOfDeflectionSensors"},
    {"Device Calibration", "LoadCellCalibrationCenterGain"},
    {"Device Calibration", "LoadCellCalibrationCenterDate"},
    {"Device Calibration", "SensorCalibrationCenterGain"},
    {"Device Calibration", "SensorCalibrationCenterDate"},
};

// `el(section, key)` gives an element's text. Throws when the count or a gain is no number,
// or the count is beyond what the program holds.
template <class El>
FWDConfigValues configValues(El&& el, const calibdata::DataSetValues& values) {
    FWDConfigValues v;
    v.operatorName = el("Operations Information", "OperatorName");
    v.designation = el("Device Information", "DeviceDesignationName");
    v.model = el("Device Information", "DeviceModelNumber");
    v.serial = el("Device Information", "DeviceSerialNumber");
    v.loadCellGain = numberIn(values, "Device Calibration", "LoadCellCalibrationCenterGain", "the load cell gain",
                              el("Device Calibration", "LoadCellCalibrationCenterGain"));
    v.loadCellSerial = std::string(plat::TrimSpaces(el("Device Information", "LoadCellSerialNumber")));
    v.loadCellDate = dateIn(values, "Device Calibration", "LoadCellCalibrationCenterDate",
                            el("Device Calibration", "LoadCellCalibrationCenterDate"));

    const std::string countText = std::string(plat::TrimSpaces(el("Device Configuration", "NumberOfDeflectionSensors")));
    v.count = values.count("Device Configuration", "NumberOfDeflectionSensors", "the sensor count", countText,
                           calibdata::kMaxDeflectionSensors);

    std::string serials = el("Device Information", "SensorSerialNumbers");
    const std::string gains = el("Device Calibration", "SensorCalibrationCenterGain");
    if (!countText.empty())
        values.requireItemsFor("Device Calibration", "SensorCalibrationCenterGain", "the list of gains", gains,
                               v.count);
    for (int i = 0; i < v.count; ++i) {
        v.serials.emplace_back(plat::TrimSpaces(calibdata::GetListItem(static_cast<std::int16_t>(i + 1), serials)));
        v.gains.push_back(numberIn(values, "Device Calibration", "SensorCalibrationCenterGain",
                                   "the gain of sensor " + std::to_string(i + 1),
                                   calibdata::DataSetValues::item(gains, i + 1)));
    }
    v.sensorDate = dateIn(values, "Device Calibration", "SensorCalibrationCenterDate",
                          el("Device Calibration", "SensorCalibrationCenterDate"));
    return v;
}

void applyConfigValues(const FWDConfigValues& v, calibdata::CalibState& state, plat::DateTime& sensorCalibrationDate) {
    state.OperatorName = v.operatorName;
    state.DeviceDesignationName = v.designation;
    if (auto maker = MakerFromName(state.DeviceDesignationName)) state.Manufacturer = *maker;
    state.DeviceModelNumber = v.model;
    state.DeviceSerialNumber = v.serial;
    state.LoadCell.InitialGain = v.loadCellGain;
    state.LoadCell.Serial = v.loadCellSerial;
    if (v.loadCellDate) state.LoadCell.CalibrationCenterDate = *v.loadCellDate;
    state.NumberOfDeflectionSensors = v.count;
    for (int i = 0; i < v.count; ++i) {
        state.SensorData(i).Serial = v.serials[static_cast<std::size_t>(i)];
        state.SensorData(i).InitialGain = v.gains[static_cast<std::size_t>(i)];
    }
    if (v.sensorDate) sensorCalibrationDate = *v.sensorDate;
}

// The FWD's variables from the data set the file was read into.
void takeConfigValues(calibdata::CalibState& state, const calibdata::PDDXFile& warmUp,
                      plat::DateTime& sensorCalibrationDate, const std::string& fileName) {
    const FWDConfigValues v =
        configValues([&](std::string_view section, std::string_view key) { return Element(warmUp, section, key); },
                     configValuesOf(warmUp, fileName));
    applyConfigValues(v, state, sensorCalibrationDate);
}

}  // namespace

void ReadFWDConfig(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, plat::DateTime& sensorCalibrationDate,
                   const std::string& fileName) {
    if (fileName.empty()) return;
    ReadPDDXFile(fileName, warmUp, true, state);
    takeConfigValues(state, warmUp, sensorCalibrationDate, fileName);
}

void TakeFWDConfig(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, plat::DateTime& sensorCalibrationDate,
                   const calibdata::PDDXSource& checked) {
    calibdata::ReadPDDXSource(checked, warmUp, true, state);
    takeConfigValues(state, warmUp, sensorCalibrationDate, checked.path());
}

std::optional<std::string> FWDConfigRefusal(const calibdata::PDDXFile& warmUp, const std::string& fileName) {
    if (fileName.empty()) return std::nullopt;
    // The file read into a data set and a state of its own, then laid over what the page
    // holds as the read would lay it (a value the file leaves empty keeps the held one).
    auto scratchState = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile scratch;
    // Emptied first, so that what stays empty is what the file does not give.
    for (const auto& [section, key] : kConfigElements) SetElement(scratch, section, key, "");
    try {
        ReadPDDXFile(fileName, scratch, true, *scratchState);
    } catch (const std::exception& e) {
        return std::string(kReadProblem) + plat::kCrLf + e.what();
    }
    auto el = [&](std::string_view section, std::string_view key) -> std::string {
        const std::string& own = Element(scratch, section, key);
        return own.empty() ? Element(warmUp, section, key) : own;
    };
    // A count the file gives must be one the page offers.
    const std::string countText = std::string(plat::TrimSpaces(Element(scratch, "Device Configuration", "NumberOfDeflectionSensors")));
    if (const std::optional<long long> count = plat::grammar::Whole(countText, -32768, 32767))
        if (auto problem = SensorCountProblem(static_cast<int>(*count)))
            return std::string(kReadProblem) + plat::kCrLf + *problem;
    try {
        configValues(el, configValuesOf(scratch, fileName));
    } catch (const std::exception& e) {
        // Told with the file and the key whose value could not be read.
        return std::string(kReadProblem) + plat::kCrLf + e.what();
    }
    return std::nullopt;
}

plat::FileDialogRequest ReadFWDConfigDialog(const calibdata::CalibState& state) {
    plat::FileDialogRequest req;
    req.initialDir = state.LocationOfFWDDataTransfer;
    req.filter = state.FWDFileFilter;
    req.title = "Open FWD Warm-up or config file";
    return req;
}

PreparedFile PrepareFWDFile(calibdata::CalibState& state, const std::string& chosen) {
    PreparedFile p;
    const fs::path file(chosen);
    // The folder of the chosen file, whatever its name repeats.
    state.LocationOfFWDDataTransfer = file.parent_path().string() + "/";
    state.FWDDataFileExtension = calibdata::GetFileExtension(file.filename().string());
    if (state.Manufacturer == 2) state.FWDFileFilter = JilsFilterAfter(state.FWDDataFileExtension);
    SetFWDFileType(state);
    p.path = chosen;
    if (state.ConverterFileTypeCode != 0) {
        p.converted = true;
        calibdata::TrialFileConversion conversion(state, chosen);
        const calibdata::ConversionResult& r = conversion.result();
        if (r.outcome == calibdata::ConversionOutcome::Failed) {
            p.message = std::string(kReadProblem) + plat::kCrLf + conversion.NamingChosen(r.reason);
            return p;
        }
        // Declined: the earlier conversion is kept, and nothing is read.
        if (r.outcome == calibdata::ConversionOutcome::Declined) {
            p.message = std::string(kReadProblem);
            return p;
        }
        p.path = conversion.path();
        p.aside = conversion.Keep();
    }
    p.ok = true;
    return p;
}

namespace {

// The prepared file read into the page's data set and the FWD's variables, or what to tell.
std::optional<std::string> readPrepared(calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                                        const std::string& path) {
    // A refused file changes nothing: neither the FWD's variables nor the data set.
    if (auto refusal = FWDConfigRefusal(warmUp, path)) return refusal;
    try {
        ReadFWDConfig(state, warmUp, state.SensorCalibrationDate, path);
    } catch (const std::exception&) {
        return std::string(kReadProblem);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadPreparedFWDFile(calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                                               const std::string& path) {
    if (auto refusal = readPrepared(state, warmUp, path)) return refusal;
    if (state.AutoPrint) calibdata::PrintTextFile(path);
    return std::nullopt;
}

std::optional<std::string> ReadPreparedFWDFile(calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                                               PreparedFile& file) {
    const calibdata::AsideTrialFiles aside = std::exchange(file.aside, {});
    if (auto refusal = readPrepared(state, warmUp, file.path)) {
        // What stays is removed at the next read or start.
        calibdata::DiscardTrialFiles(aside);
        return refusal;
    }
    std::string printed = file.path;
    if (!aside.empty()) {
        const std::string problems = calibdata::TakeTrialFiles(aside);
        if (!problems.empty())
            plat::MsgBox("The FWD's configuration file could not be kept in the calibration's folder:" + plat::kCrLf +
                             problems,
                         plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        // The conversion, under the calibration's name once taken.
        std::error_code ec;
        if (!fs::exists(aside.converted, ec)) printed = aside.convertedTarget.string();
    }
    if (state.AutoPrint) calibdata::PrintTextFile(printed);
    return std::nullopt;
}

}  // namespace setup
