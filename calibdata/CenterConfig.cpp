#include "calibdata/CenterConfig.h"

#include "calibdata/CalibState.h"
#include "calibdata/CommentLines.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <system_error>

namespace calibdata {

namespace {

ProgramVersionInfo& versionStore() {
    static ProgramVersionInfo version;
    return version;
}

std::string number(double v) { return plat::CStr(v); }
std::string whole(long long v) { return plat::CStr(v); }
std::string flag(bool v) { return v ? "True" : "False"; }

// A value as it can stand on one line of the file.
std::string oneLine(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

const ProgramVersionInfo& ProgramVersion() { return versionStore(); }

void SetProgramVersion(const ProgramVersionInfo& version) { versionStore() = version; }

std::string VersionText(const ProgramVersionInfo& v) {
    return "Version " + std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Revision) +
           "  " + v.Comments;
}

std::string ListItemText(std::string_view item) {
    std::string out = oneLine(item);
    for (char& c : out)
        if (c == ',') c = ';';
    return out;
}

std::string ListItemLine(std::int16_t n, std::string& list) {
    std::string line = GetListItem(n, list);
    if (n > 1 && !line.empty() && line.front() == ' ') line.erase(0, 1);
    return line;
}

std::vector<IniKeyWrite> CenterConfigKeys(const CalibState& s, const std::string& fileName,
                                          const plat::DateTime& now) {
    const std::string hdr(centercfg::kHeaderSection);
    const std::string ops(centercfg::kOperationsSection);
    const std::string cen(centercfg::kCenterSection);

    std::string coefficients = number(s.ReferenceLoadCellCalibrationCoefficients(0));
    for (int k = 1; k <= 4; ++k) coefficients += "," + number(s.ReferenceLoadCellCalibrationCoefficients(k));
    std::string accelCoefficients = number(s.AccelRefCalibrationCoefficients(0));
    for (int k = 1; k <= 3; ++k) accelCoefficients += "," + number(s.AccelRefCalibrationCoefficients(k));
    const std::string notes = NotesKeyValue(s);
    const char* plusKey = s.UseBCalPosition ? "ReferenceLoadCell+BVoltage" : "ReferenceLoadCell+AVoltage";
    const char* minusKey = s.UseBCalPosition ? "ReferenceLoadCell-BVoltage" : "ReferenceLoadCell-AVoltage";

    return {
        {hdr, "PDDXVersionNumber", s.PDDXVersionNumber},
        {hdr, "DelimiterSymbol", s.DelimiterSymbol},
        {hdr, "DecimalSymbol", s.DecimalSymbol},
        {ops, "FileName", fileName},
        {ops, "EndTime", plat::Format(now, "hh:nn")},
        {ops, "EndDate", plat::Format(now, "mm-dd-yyyy")},
        {cen, "CalibrationCenter", s.CalibrationCenter},
        {cen, "CalCenterIDCode", whole(s.CalCenterIDCode)},
        {cen, "VersionNumber", VersionText(ProgramVersion())},
        {cen, "CalibrationCenterOperator", s.CalibrationCenterOperator},
        {cen, "SignalConditionerSerialNumber", s.SignalConditionerSerialNumber},
        {cen, "AtoDBoardSerialNumber", s.AtoDBoardSerialNumber},
        {cen, "ReferenceLoadCellName", s.ReferenceLoadCellName},
        {cen, "ReferenceLoadCellCalibrationDate", plat::Format(s.ReferenceLoadCellCalibrationDate, "mm-dd-yyyy")},
        {cen, "ReferenceLoadCellExcitationVolts", number(s.ReferenceLoadCellExcitationVolts)},
        {cen, "ReferenceLoadCellGain", s.ReferenceLoadCellGain},
        {cen, plusKey, number(s.ReferenceLoadCellPlusVoltage)},
        {cen, minusKey, number(s.ReferenceLoadCellMinusVoltage)},
        {cen, "ReferenceLoadCellUnbalancedZero", number(s.ReferenceLoadCellUnbalancedZero)},
        {cen, "ReferenceLoadCellUnits", s.ReferenceLoadCellUnits},
        {cen, "ReferenceLoadCellSensitivity", number(s.ReferenceLoadCellSensitivity)},
        {cen, "ReferenceLoadCellCalibrationCoefficients", coefficients},
        {cen, "ShuntCalibrationMultiplier", number(s.ShuntCalibrationMultiplier)},
        {cen, "AccelerometerSerialNumber", s.AccelerometerSerialNumber},
        {cen, "AccelerometerModelNumber", s.AccelerometerModelNumber},
        {cen, "AccelReferenceCalibrationDate", plat::FormatShortDate(s.AccelReferenceCalibrationDate)},
        {cen, "AccelRef+1GDC", number(s.AccelRefPlus1GDC)},
        {cen, "AccelRef-1GDC", number(s.AccelRefMinus1GDC)},
        {cen, "AccelRefCalibrationCoefficients", accelCoefficients},
        {cen, "AccelDailyCalibrationDate", plat::Format(s.AccelDailyCalibrationDate, "dd-mmm-yyyy")},
        {cen, "AccelDailyCalibrationTime", plat::Format(s.AccelDailyCalibrationTime, "hh:nn")},
        {cen, "AccelDailyCalibrationTemperatureUnit", s.AccelDailyCalibrationTemperatureUnit},
        {cen, "AccelDailyCalibrationTemp", number(s.AccelDailyCalibrationTemp)},
        {cen, "AccelExcitationVolts", number(s.AccelExcitationVolts)},
        {cen, "AccelGain", s.AccelGain},
        {cen, "AccelNewSlopeFactor", number(s.AccelNewSlopeFactor)},
        {cen, "AccelDailyCalibration+1GVoltage", number(s.AccelDailyCalibrationPlus1GVoltage)},
        {cen, "AccelDailyCalibration-1GVoltage", number(s.AccelDailyCalibrationMinus1GVoltage)},
        {cen, "AccelDailyCalibration+1GFlipVoltage", number(s.AccelDailyCalibrationPlus1GFlipVoltage)},
        {cen, "AccelSensitivity", number(s.AccelSensitivity)},
        {cen, "AccelDailyCalibration+1GStdDev", number(s.AccelDailyPlus1G.StdDev)},
        {cen, "AccelDailyCalibration-1GStdDev", number(s.AccelDailyMinus1G.StdDev)},
        {cen, "AccelDailyCalibration+1GFlipStdDev", number(s.AccelDailyFlipPlus1G.StdDev)},
        {cen, "LocationOfFWDDataTransfer", s.LocationOfFWDDataTransfer},
        {cen, "EnglishUnits", flag(s.EnglishUnits)},
        {cen, "Notes", notes},
    };
}

void ApplyKeyWrites(plat::IniFile& ini, const std::vector<IniKeyWrite>& writes) {
    for (const IniKeyWrite& w : writes) ini.set(w.Section, w.Key, oneLine(w.Value));
}

bool IsUnrestoredInterimFile(const CalibState& state, const std::filesystem::path& path) {
    if (state.InterimRestoreFailedPath.empty()) return false;
    std::error_code ec;
    const std::filesystem::path target = plat::resolvePathNoCase(path);
    if (!std::filesystem::exists(target, ec)) return false;
    return plat::equalsNoCase(std::filesystem::path(state.InterimRestoreFailedPath).lexically_normal().string(),
                              target.lexically_normal().string());
}

namespace {
// The file a center key write goes to (its existing spelling when only the case differs);
// throws when it is the interim calibration file whose restore failed.
std::filesystem::path CenterKeysTarget(const CalibState& state, const std::filesystem::path& path) {
    std::filesystem::path target = plat::resolvePathNoCase(path);
    if (IsUnrestoredInterimFile(state, target))
        throw plat::FileError(target, "the interim calibration file could not be read when the calibration was "
                                      "continued; it is not written over with what was read of it");
    return target;
}

void writeCenterFile(const std::filesystem::path& target, std::string_view text) {
    try {
        plat::writeFileAtomic(target, text);
    } catch (const plat::FileError& e) {
        throw CenterConfigWriteError(e.path(), e.description());
    }
}
}  // namespace

void WritePDDXHeader(const CalibState& state, const std::filesystem::path& path) {
    const std::filesystem::path target = CenterKeysTarget(state, path);
    std::error_code ec;
    plat::IniFile ini;
    // An existing file that cannot be read must not be replaced by one holding only these keys.
    if (std::filesystem::exists(target, ec)) ini = plat::IniFile::parse(plat::readFileBytes(target));
    ApplyKeyWrites(ini, CenterConfigKeys(state, target.string(), plat::Now()));
    writeCenterFile(target, ini.text());
}

void RewriteCenterConfig(const CalibState& state, const std::filesystem::path& path) {
    const std::filesystem::path target = CenterKeysTarget(state, path);
    plat::IniFile ini;
    ApplyKeyWrites(ini, CenterConfigKeys(state, target.string(), plat::Now()));
    writeCenterFile(target, ini.text());
}

}  // namespace calibdata
