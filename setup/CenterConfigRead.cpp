#include "setup/CenterConfigRead.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CommentLines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/SequenceChoices.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/StoredCalibration.h"
#include "calibdata/Units.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <memory>

namespace fs = std::filesystem;

namespace setup {

namespace {

constexpr const char* kHeaderSection = "Pavement Deflection Data Exchange File";
constexpr const char* kCenterSection = "FWD Calibration Center";

// The keys of one data set, converted as the key table says.
class Keys {
public:
    Keys(const calibdata::PDDXFile& pdx, std::string file) : pdx_(pdx), file_(std::move(file)) {}

    std::string text(const char* key, const char* section = kCenterSection) const {
        const calibdata::PDDXSection* s = pdx_.Sections().Find(section);
        const calibdata::PDDXElement* e = s ? s->Elements().Find(key) : nullptr;
        return e ? e->Value() : std::string();
    }
    double number(const char* key) const { return numberOf(key, text(key)); }
    double numberOf(const char* key, const std::string& value) const {
        double v = 0;
        if (calibdata::savedkeys::ToNumber(calibdata::ZeroIfEmpty(value), v) != calibdata::savedkeys::Fault::None)
            throw CenterConfigError(file_, key, value, "is not a number");
        return v;
    }
    std::int16_t whole(const char* key) const {
        const std::string value = text(key);
        try {
            return plat::CInt(calibdata::ZeroIfEmpty(value));
        } catch (const std::exception&) {
            throw CenterConfigError(file_, key, value, "is not a whole number between -32768 and 32767");
        }
    }
    plat::DateTime date(const char* key) const {
        const std::string value = text(key);
        if (plat::TrimSpacesAndTabs(value).empty()) return plat::DateTime{};
        const auto d = plat::ParseDate(value);
        if (!d) throw CenterConfigError(file_, key, value, "is not a date");
        return *d;
    }
    bool flagOrTrue(const char* key) const {
        std::string value = text(key);
        if (value.empty()) return true;
        bool v = true;
        if (calibdata::savedkeys::ToFlag(calibdata::CollapseSpaces(value), v) != calibdata::savedkeys::Fault::None)
            throw CenterConfigError(file_, key, value, "is not True, False or a number");
        return v;
    }
    template <class Array>
    void list(const char* key, Array& into, int last) const {
        std::string value = text(key);
        for (int i = 0; i <= last; ++i) {
            const std::string item = calibdata::GetListItem(static_cast<std::int16_t>(i + 1), value);
            into(i) = numberOf(key, item);
        }
    }

private:
    const calibdata::PDDXFile& pdx_;
    std::string file_;
};

// A key of an INI file in the FWD data folder, as the classic service reads it into a
// buffer of 1000 characters; empty when the folder, the file or the key is missing.
std::string dataFolderKey(const calibdata::CalibState& s, std::string_view fileName, const char* key) {
    if (s.LocationOfFWDDataTransfer.empty()) return {};
    const auto file = plat::findNoCase(fs::path(s.LocationOfFWDDataTransfer), fileName);
    if (!file) return {};
    return plat::GetPrivateProfileString(kCenterSection, key, "", 1000, *file);
}

}  // namespace

CenterConfigError::CenterConfigError(std::string file, std::string key, std::string value, const std::string& why)
    : std::runtime_error("The center configuration " + file + " cannot be read: the value \"" + value +
                         "\" of the key \"" + key + "\" " + why + "."),
      file_(std::move(file)), key_(std::move(key)), value_(std::move(value)) {}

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
    const Keys k(pdx, file);
    s.PDDXVersionNumber = k.text("PDDXVersionNumber", kHeaderSection);
    s.DecimalSymbol = k.text("DecimalSymbol", kHeaderSection);
    s.DelimiterSymbol = k.text("DelimiterSymbol", kHeaderSection);
    s.CalCenterIDCode = k.whole("CalCenterIDCode");
    s.CalibrationCenter = k.text("CalibrationCenter");
    s.CalibrationCenterOperator = k.text("CalibrationCenterOperator");
    s.SignalConditionerSerialNumber = k.text("SignalConditionerSerialNumber");
    s.AtoDBoardSerialNumber = k.text("AtoDBoardSerialNumber");
    s.ReferenceLoadCellName = k.text("ReferenceLoadCellName");
    s.ReferenceLoadCellExcitationVolts = k.number("ReferenceLoadCellExcitationVolts");
    s.ReferenceLoadCellGain = k.text("ReferenceLoadCellGain");
    if (!k.text("ReferenceLoadCell+BVoltage").empty()) {
        s.UseBCalPosition = true;
        s.ReferenceLoadCellPlusVoltage = k.number("ReferenceLoadCell+BVoltage");
        s.ReferenceLoadCellMinusVoltage = k.number("ReferenceLoadCell-BVoltage");
    } else {
        s.UseBCalPosition = false;
        s.ReferenceLoadCellPlusVoltage = k.number("ReferenceLoadCell+AVoltage");
        s.ReferenceLoadCellMinusVoltage = k.number("ReferenceLoadCell-AVoltage");
    }
    if (hooks.shuntPosition) hooks.shuntPosition(s.UseBCalPosition);
    s.EnglishUnits = k.flagOrTrue("EnglishUnits");
    if (hooks.units) hooks.units(s.EnglishUnits);
    s.ReferenceLoadCellUnbalancedZero = k.number("ReferenceLoadCellUnbalancedZero");
    s.ReferenceLoadCellCalibrationDate = k.date("ReferenceLoadCellCalibrationDate");
    s.ReferenceLoadCellUnits = k.text("ReferenceLoadCellUnits");
    k.list("ReferenceLoadCellCalibrationCoefficients", s.ReferenceLoadCellCalibrationCoefficients, 4);
    s.ReferenceLoadCellSensitivity = k.number("ReferenceLoadCellSensitivity");
    s.ReferenceLoadCellUnits = k.text("ReferenceLoadCellUnits");
    s.ShuntCalibrationMultiplier =
        k.text("ShuntCalibrationMultiplier").empty() ? 1.0 : k.number("ShuntCalibrationMultiplier");
    if (hooks.loadCellTrigger) hooks.loadCellTrigger(LoadCellTriggerPlainText(s));
    s.AccelerometerSerialNumber = k.text("AccelerometerSerialNumber");
    if (hooks.accelerometerSerial) hooks.accelerometerSerial();
    s.AccelerometerModelNumber = k.text("AccelerometerModelNumber");
    s.AccelExcitationVolts = k.number("AccelExcitationVolts");
    s.AccelGain = k.text("AccelGain");
    s.AccelReferenceCalibrationDate = k.date("AccelReferenceCalibrationDate");
    s.AccelRefPlus1GDC = k.number("AccelRef+1GDC");
    s.AccelRefMinus1GDC = k.number("AccelRef-1GDC");
    k.list("AccelRefCalibrationCoefficients", s.AccelRefCalibrationCoefficients, 3);
    if (s.InterimCalRestored) {
        s.AccelDailyCalibrationDate = now;
        s.AccelDailyCalibrationTime = now;
    } else {
        s.AccelDailyCalibrationDate = k.date("AccelDailyCalibrationDate");
        s.AccelDailyCalibrationTime = k.date("AccelDailyCalibrationTime");
    }
    s.AccelDailyCalibrationPlus1GVoltage = k.number("AccelDailyCalibration+1GVoltage");
    s.AccelDailyCalibrationMinus1GVoltage = k.number("AccelDailyCalibration-1GVoltage");
    s.AccelDailyCalibrationPlus1GFlipVoltage = k.number("AccelDailyCalibration+1GFlipVoltage");
    s.AccelDailyCalibrationTemp = k.number("AccelDailyCalibrationTemp");
    s.AccelDailyCalibrationTemperatureUnit = k.text("AccelDailyCalibrationTemperatureUnit");
    s.AccelNewSlopeFactor = k.number("AccelNewSlopeFactor");
    s.AccelSensitivity = k.number("AccelSensitivity");
    if (hooks.accelTrigger) hooks.accelTrigger(plat::CStr(s.AccelSensitivity));
    s.LocationOfFWDDataTransfer = k.text("LocationOfFWDDataTransfer");
}

void TakeFlipDeviations(const calibdata::PDDXSource& file, calibdata::CalibState& s) {
    auto number = [&](const char* key) {
        const std::string value = file.get(kCenterSection, key);
        double v = 0;
        if (calibdata::savedkeys::ToNumber(calibdata::ZeroIfEmpty(value), v) != calibdata::savedkeys::Fault::None)
            throw CenterConfigError(file.path(), key, value, "is not a number");
        return v;
    };
    s.AccelDailyPlus1G.StdDev = number("AccelDailyCalibration+1GStdDev");
    s.AccelDailyMinus1G.StdDev = number("AccelDailyCalibration-1GStdDev");
    s.AccelDailyFlipPlus1G.StdDev = number("AccelDailyCalibration+1GFlipStdDev");
}

void ProbeCenterConfigFile(const std::string& fileName, bool restored) {
    RequireCenterSection(fileName);
    auto scratch = std::make_unique<calibdata::CalibState>();
    scratch->InterimCalRestored = restored;
    calibdata::PDDXFile probe;
    ReadPDDXFile(fileName, probe, false, *scratch);
    TakeCenterKeys(probe, *scratch, fileName, plat::DateTime{});
    TakeFlipDeviations(calibdata::PDDXSource::load(fileName), *scratch);
}

void ApplyInterimVersion(calibdata::CalibState& s, const std::string& value) {
    if (value.empty()) {
        s.InterimCalVersion2 = false;
        return;
    }
    const std::size_t blank = value.find(' ');
    if (blank == std::string::npos) return;
    const std::string two = value.substr(blank, 2);
    if (!plat::IsNumeric(two)) return;
    try {
        if (plat::CInt(two) > 1) s.InterimCalVersion2 = true;
    } catch (const std::exception&) {
    }
}

fs::path InterimCenterConfigPath(const calibdata::CalibState& s) {
    const fs::path folder = s.InterimBaseName.empty() ? s.ProgramFolder : plat::resolveNoCase(s.ProgramFolder, s.InterimBaseName);
    return plat::resolveNoCase(folder, calibdata::centercfg::kFileName);
}

void RequireCenterSection(const fs::path& file) {
    if (!plat::IniFile::parse(plat::readFileBytes(file)).hasSection(kCenterSection))
        throw plat::FileError(file, std::string("it holds no section \"") + kCenterSection +
                                        "\", so it is not a center configuration; nothing was read from it");
}

void ReadCenterConfigFile(calibdata::CalibState& s, calibdata::PDDXFile& pdx, const std::string& fileName,
                          const plat::DateTime& now, const CenterReadHooks& hooks) {
    if (fileName.empty()) return;
    std::error_code ec;
    if (fs::exists(fileName, ec)) RequireCenterSection(fileName);
    ReadPDDXFile(fileName, pdx, false, s);
    TakeCenterKeys(pdx, s, fileName, now, hooks);
    TakeFlipDeviations(calibdata::PDDXSource::load(fileName), s);

    ApplyInterimVersion(s, dataFolderKey(s, "interimcal.ddx", "VersionNumber"));

    if (s.InterimCalRestored) {
        const std::string result = "DARAveibration.ddx";
        for (auto [key, into] : {std::pair{"NumberLoadLevels", &s.NumberLoadLevels},
                                 std::pair{"NumberDropsPerLoadLevel", &s.NumberDropsPerLoadLevel}}) {
            const std::string value = dataFolderKey(s, result, key);
            if (value.empty()) continue;
            try {
                *into = plat::CInt(value);
            } catch (const std::exception&) {
                throw CenterConfigError(s.LocationOfFWDDataTransfer + result, key, value, "is not a whole number");
            }
        }
    }

    calibdata::SetCommentLines(s, calibdata::CommentLinesFromNotes(Keys(pdx, fileName).text("Notes")));

    // The copy is replaced as a whole: a failure leaves the old one intact. Before the first
    // calibration of a run this is the program folder's own configuration.
    const fs::path copy = InterimCenterConfigPath(s);
    if (!fs::is_directory(copy.parent_path(), ec)) return;
    s.InterimCenterConfigPath = copy.string();
    RewriteCenterConfig(s, copy);
}

namespace {

constexpr const char* kDeviceInformation = "Device Information";
constexpr const char* kDeviceCalibration = "Device Calibration";

// The last name of a folder path as this program writes it ("/" between names; "\\" read
// as well), trailing separators aside.
std::string lastFolderName(std::string path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool HoldsReviewSetupKeys(const fs::path& file) {
    const plat::IniFile ini = plat::IniFile::load(file);
    return calibdata::savedkeys::SavedByThisProgram(ini) || calibdata::HoldsSaveSetupKeys(ini);
}

void ApplyStoredCalibrationVersion(calibdata::CalibState& s, const fs::path& file) {
    if (HoldsReviewSetupKeys(file)) s.InterimCalVersion2 = true;
}

std::string ReadReviewSetupKeys(calibdata::CalibState& s, const fs::path& file) {
    const plat::IniFile ini = plat::IniFile::load(file);
    const std::string name = file.string();
    // As the restore reads them: whole.
    auto value = [&](const char* section, const char* key) {
        return calibdata::interimcal::ValueAsRead(key, ini.get(section, key, ""));
    };
    auto whole = [&](const char* section, const char* key, int lo, int hi) -> std::int16_t {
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
    s.NumberLoadLevels = whole(kCenterSection, "NumberLoadLevels", calibdata::sequence::FirstLoadLevels,
                               calibdata::sequence::LastLoadLevels);
    s.NumberDropsPerLoadLevel = whole(kCenterSection, "NumberDropsPerLoadLevel", calibdata::sequence::FirstDropsPerLevel,
                                      calibdata::sequence::LastDropsPerLevel);
    {
        const std::string v = calibdata::CollapseSpaces(value(kCenterSection, "EnglishUnits"));
        if (calibdata::savedkeys::ToFlag(v, s.EnglishUnits) != calibdata::savedkeys::Fault::None)
            throw CenterConfigError(name, "EnglishUnits", v, v.empty() ? "is missing" : "is not True or False");
    }
    s.SensorStand = whole(kCenterSection, "SensorStand", 0, 1);
    s.Manufacturer = whole(kDeviceInformation, "Manufacturer", 0, 3);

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
