/*
 * Builds what the calibration center page shows and how it is checked from the calibration state,
 * and carries out the page's file work. The box texts, colours and tips are computed from the
 * state alone. The name and operator boxes write a single key into the interim center
 * configuration as they change. Choosing another configuration runs in a fixed order through
 * ReadChosenCenterConfig: a confirmation or a backup, the open dialog, a whole trial read
 * (TryCenterFile), the folder taken, a new calibration in review mode, then the page's own reading
 * of the checked text and, when a setup is pending in review mode, the restore of the stored
 * calibration.
 */
#include "setup/CenterPage.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CenterKeyTable.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PageServices.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Units.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "setup/CenterConfigRead.h"
#include "setup/Checklist.h"
#include "setup/ReviewRestore.h"

#include <system_error>

namespace setup {

namespace fs = std::filesystem;
using namespace calibdata::pages;
using plat::Format;
using plat::FormatDifference;

// Review mode gets the review tip, a light yellow button and no caption reset; otherwise the
// standard tip, the button face colour and the caption set again.
ReadCenterLook ReadCenterButton(bool reviewMode) {
    if (reviewMode) return {kReadCenterReviewTip, false, ColourLightYellow};
    return {kReadCenterTip, true, ColourButtonFace};
}

// Approval needs both an operator name and a valid daily calibration or the load-cell-only choice;
// for example, named, not valid, load-cell-only gives a green page button and an enabled approve
// button.
CenterCheck CheckCenterPage(bool operatorNamed, bool dailyValid, bool loadCellOnly) {
    CenterCheck c;
    if (!operatorNamed) {
        c.operatorBox = ColourLightOrange;
        c.operatorTip = kOperatorRequiredTip;
    }
    if (operatorNamed && (dailyValid || loadCellOnly)) {
        c.pageButton = ColourGreen;
        c.approveEnabled = true;
        c.approveTip = kApproveCenterTip;
    } else {
        c.approveTip = kOrangeCellsTip;
    }
    return c;
}

namespace {

// A certificate coefficient: its sign's column kept, so the digits line up.
std::string centerCoefficientText(double c, std::string_view pattern, bool zeroPlain) {
    // Only the load cell coefficients pass zeroPlain, so an exact zero shows as "  0" there and in
    // exponent form for the accelerometer.
    if (zeroPlain && c == 0) return "  0";
    // The column of the sign as the text shows it: a value that rounds to zero has none.
    const std::string text = FormatDifference(c, pattern);
    // The sign is judged on the formatted text, not on c, so the prefix follows what is shown:
    // "-1.23450E-03" gets one space and "1.23450E-03" two, which puts the digits in one column.
    return (text.starts_with('-') ? " " : "  ") + text;
}

}  // namespace

CenterBoxes CenterPageBoxes(const calibdata::CalibState& s, const plat::DateTime& today, bool dailyValid) {
    CenterBoxes b;
    b.calCenter = s.CalibrationCenter;
    b.centerID = CenterIDText(s);
    b.centerOperator = s.CalibrationCenterOperator;
    b.serialEquipment = "     Signal Conditioner: \t" + s.SignalConditionerSerialNumber + plat::kCrLf +
                        "    KUSB DAQ Board: \t" + s.AtoDBoardSerialNumber + plat::kCrLf +
                        "          Accelerometer: \t" + s.AccelerometerSerialNumber + plat::kCrLf +
                        " Reference Load Cell: \t" + s.ReferenceLoadCellName;
    b.refLoadCellID = " " + s.ReferenceLoadCellName;
    b.refLoadCellExcitation = Format(s.ReferenceLoadCellExcitationVolts, " 00");
    b.refLoadCellGain = " " + s.ReferenceLoadCellGain;
    b.refLoadCellBPlus = "  " + FormatDifference(s.ReferenceLoadCellPlusVoltage, "#0.0000");
    b.refLoadCellBMinus = " " + FormatDifference(s.ReferenceLoadCellMinusVoltage, "#0.0000");
    b.refLoadCellUnbalancedZero = " " + FormatDifference(s.ReferenceLoadCellUnbalancedZero, "#0.0000");
    b.refLoadCellCalDate = Format(s.ReferenceLoadCellCalibrationDate, " dd-mmm-yyyy");
    if (LoadCellCalibrationOutOfDate(s.ReferenceLoadCellCalibrationDate, today)) {
        b.loadCellDate = ColourLightYellow;
        b.loadCellDateTip = kLoadCellOutOfDateTip;
    }
    b.refLoadCellCalUnits = " " + s.ReferenceLoadCellUnits;
    // Five load cell coefficients with a plain zero; the accelerometer's four below keep the
    // exponent form.
    for (int i = 0; i < 5; ++i)
        b.refLoadCellCalA[static_cast<std::size_t>(i)] =
            centerCoefficientText(s.ReferenceLoadCellCalibrationCoefficients(i), "0.00000E+00", true);
    b.triggerUnits = s.EnglishUnits ? "pound-force" : "kN";
    b.accelerometerSN = " " + s.AccelerometerSerialNumber;
    b.accelerometerModel = " " + s.AccelerometerModelNumber;
    b.accelerometerExcitation = " " + Format(s.AccelExcitationVolts, "00");
    b.accelerometerGain = " " + s.AccelGain;
    b.certDate = "  " + Format(s.AccelReferenceCalibrationDate, "dd-mmm-yyyy");
    // The certificate's outputs in whole millivolts, three digits at least.
    b.certP1GDC = "  " + FormatDifference(s.AccelRefPlus1GDC * 1000, "#,000");
    b.certM1GDC = " " + FormatDifference(s.AccelRefMinus1GDC * 1000, "#,000");
    b.nistGravity = "  " + Format(calibdata::units::kStandardGravity, "0.00000");
    for (int i = 0; i < 4; ++i)
        b.cert[static_cast<std::size_t>(i)] =
            centerCoefficientText(s.AccelRefCalibrationCoefficients(i), "0.000E+00", false);
    b.dailyDate = " " + Format(s.AccelDailyCalibrationDate, "dd-mmm-yyyy");
    b.dailyTime = " " + Format(s.AccelDailyCalibrationTime, "hh:mm:ss");
    if (!dailyValid) {
        b.daily = ColourLightOrange;
        b.accelButton = ColourLightOrange;
        b.accelButtonTip = kAccelNotCalibratedTip;
    }
    // Above one volt the daily outputs need no decimal; the choice is made on the +1 g output.
    const double plus = s.AccelDailyCalibrationPlus1GVoltage;
    const double minus = s.AccelDailyCalibrationMinus1GVoltage;
    // The +1 g output alone chooses the format, and the -1 g output follows it: plus 1.2 V gives
    // "1,200", plus 0.95 V gives "950.0".
    if (plus > 1.0) {
        b.dailyP1GDC = "   " + FormatDifference(plus * 1000, "#,##0");
        b.dailyM1GDC = "  " + FormatDifference(minus * 1000, "#,##0");
    } else {
        b.dailyP1GDC = "  " + FormatDifference(plus * 1000, "#,##0.0");
        b.dailyM1GDC = " " + FormatDifference(minus * 1000, "#,##0.0");
    }
    b.fieldGravity = "  " + Format(calibdata::units::kStandardGravity, "0.000000");
    b.dailyTemp = "  " + FormatDifference(s.AccelDailyCalibrationTemp, "#0.0");
    // Any unit text other than exactly "Celsius" gets the F label.
    b.dailyTempUnit = s.AccelDailyCalibrationTemperatureUnit == "Celsius" ? " \xB0" "C" : " \xB0" "F";
    b.slopeFactor = "  " + FormatDifference(s.AccelNewSlopeFactor, "#0.0000");
    return b;
}

ShuntCaptions ShuntLabels(bool useB) {
    if (useB) return {"+B Voltage:", "-B Voltage:"};
    return {"+A Voltage:", "-A Voltage:"};
}

void TakeCenterText(calibdata::CalibState& state, CenterText box, const std::string& text) {
    // The state is set before the write, so a write that throws still leaves the new value in
    // place.
    const bool name = box == CenterText::Name;
    (name ? state.CalibrationCenter : state.CalibrationCenterOperator) = text;
    const char* key = name ? "CalibrationCenter" : "CalibrationCenterOperator";
    const fs::path path = InterimCenterConfigPath(state);
    std::error_code ec;
    // The error_code form of is_directory does not throw; until the interim folder exists only the
    // state changes.
    if (!fs::is_directory(path.parent_path(), ec)) return;
    // An empty cause means the key was written; any other text is the failure reason put into the
    // FileError.
    if (const std::string cause = plat::WriteProfileKeyReason(calibdata::centercfg::kCenterSection, key, text, path);
        !cause.empty())
        throw plat::FileError(path, "the key \"" + std::string(key) + "\" could not be written: " + cause);
}

fs::path ApprovedCenterConfigPath(const calibdata::CalibState& state) {
    // Review mode writes to the interim copy so the program folder's own configuration is kept;
    // otherwise resolveNoCase finds the file whatever the case of its name.
    return state.ReviewMode ? InterimCenterConfigPath(state)
                            : plat::resolveNoCase(state.ProgramFolder, calibdata::centercfg::kFileName);
}

bool StartFWDPageAfresh(calibdata::CalibState& state) {
    if (!state.SetupPending) return false;
    state.Manufacturer = 0;
    return true;
}

CentersList ReadCentersList(const std::string& databasePath) {
    CentersList list;
    std::error_code ec;
    // The error_code form does not throw; a path that is a folder or that cannot be checked is
    // reported as missing too.
    if (!fs::is_regular_file(databasePath, ec)) {
        // A fresh machine has no centers database: the list stays empty and says why.
        list.status = "The centers database " + databasePath + " is missing.";
        return list;
    }
    try {
        plat::TableRows t = plat::seams().tables->read(databasePath, std::string(kCentersTable));
        for (std::vector<std::string>& row : t.rows) {
            // Cells after the second are dropped; shorter rows are kept as they are.
            if (row.size() > 2) row.resize(2);
            list.rows.push_back(std::move(row));
        }
    } catch (const plat::TableError& e) {
        // Cleared so that a status text always comes with an empty list.
        list.rows.clear();
        list.status = "The centers list could not be read from " + e.file() + ": " + e.cause();
    }
    return list;
}

std::optional<std::string> ChooseCenter(calibdata::CalibState& state, const std::string& idText,
                                        const std::string& name, const std::string& databasePath) {
    // The code by the rule a center configuration reads it with: a whole number of the grammar
    // in the key's range ("7.5" is no code, never rounded to 8); an empty ID is 0.
    const calibdata::centerkeys::Key* key = calibdata::centerkeys::Find("CalCenterIDCode");
    // A key missing from the table also gives nullopt. Examples: "7.5" gives nullopt, "" becomes
    // "0" and gives 0.
    const std::optional<long long> code =
        key ? plat::grammar::Whole(calibdata::ZeroIfEmpty(idText), key->Lo, key->Hi) : std::nullopt;
    if (!code) return "The center ID \"" + idText + "\" in " + databasePath + " is not a whole number.";
    // The cast relies on the key's Lo/Hi range; nothing in the state changes until the code is
    // accepted.
    state.CalCenterIDCode = static_cast<std::int16_t>(*code);
    state.CalibrationCenter = name;
    return std::nullopt;
}

// "00" gives at least two digits: 7 shows as "07", 123 as "123".
std::string CenterIDText(const calibdata::CalibState& state) { return Format(state.CalCenterIDCode, "00"); }

void BackUpCenterConfig(const calibdata::CalibState& state) {
    try {
        // The path lookup and the copy are both inside the try, so any std::exception from them is
        // dropped and the reading continues.
        const fs::path current = InterimCenterConfigPath(state);
        std::error_code ec;
        if (fs::is_regular_file(current, ec))
            plat::copyFileAtomic(current, current.parent_path() / calibdata::centercfg::kBackupFileName);
    } catch (const std::exception&) {
        // The backup is a courtesy: the reading goes on without it.
    }
}

plat::FileDialogRequest CenterConfigDialog(const calibdata::CalibState& state) {
    plat::FileDialogRequest req;
    req.title = "Open";
    req.filter = "FWD Cal. Center Files|*.ini";
    req.initialDir = state.ProgramFolder.string();
    req.fileName = "";
    // The dialog lists only existing files, starting in the program folder with no name filled in.
    req.mustExist = true;
    return req;
}

ChosenCenterFile TryCenterFile(const fs::path& file, bool restored) {
    // A file that is no center configuration, or that cannot be read, changes nothing: not the
    // folders, not the program folder's configuration, and it begins no review. It is tried
    // whole before anything starts; the reason is told under the file's name, once.
    ChosenCenterFile chosen;
    // The two specific handlers come first so that each error's own text is kept; only the cause
    // is stored, because the report adds the file name.
    try {
        chosen.checked.emplace(CheckedCenterConfig::Read(file.string(), restored));
    } catch (const CenterConfigError& e) {
        chosen.refused = e.reason();
    } catch (const plat::FileError& e) {
        chosen.refused = e.description();
    } catch (const std::exception& e) {
        chosen.refused = std::string(e.what());
    }
    return chosen;
}

// Tried with restored false, whatever the state's flag is.
std::optional<std::string> RefuseCenterFile(const fs::path& file) { return TryCenterFile(file, false).refused; }

std::string TakeChosenFolder(calibdata::CalibState& state, const fs::path& file) {
    std::string folder = file.parent_path().string();
    // A final '/' is always added: "C:/data/x.ini" gives "C:/data/", and a bare file name gives
    // "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    state.LocationOfFWDDataTransfer = folder;
    return folder;
}

std::optional<fs::path> ReviewInterimFile(const calibdata::CalibState& state, const std::string& simulationFolder) {
    if (!state.ReviewMode || !state.SetupPending) return std::nullopt;
    // Appending the file name and taking parent_path drops the box's final "/": "D:/sim/" becomes
    // "D:/sim".
    return StoredCalibrationIn(fs::path(simulationFolder + "InterimCal.DDX").parent_path());
}

void ReadChosenCenterConfig(calibdata::CalibState& s, calibdata::pages::Pages& pg, const CenterReadFlow& page) {
    if (!s.ReviewMode) {
        // Button 2 is the default; any answer other than OK ends the command before the dialog
        // opens.
        if (calibdata::ShowNumberedMessage(s, 101, plat::vbOKCancel, plat::vbExclamation, plat::vbDefaultButton2) !=
            plat::vbOK)
            return;
    } else {
        // The operator's own configuration is kept; quitting puts it back.
        BackUpCenterConfig(s);
    }
    const auto chosen = plat::seams().fileDialog->open(CenterConfigDialog(s));
    // Brings back the start page only in review mode and only when that page exists.
    auto backToStart = [&] {
        if (s.ReviewMode && pg.about) pg.about->BringToFront();
    };
    if (!chosen || chosen->empty()) {
        backToStart();
        return;
    }
    const fs::path file(*chosen);
    // The trial uses the current InterimCalRestored because the checked text may only be read with
    // the flag it was tried with.
    const ChosenCenterFile tried = TryCenterFile(file, s.InterimCalRestored);
    if (tried.refused) {
        calibdata::ReportUnreadableCenterConfig(file.string(), *tried.refused);
        backToStart();
        return;
    }
    try {
        // The folder is taken before StartNewCal and the reading, and stays taken if either fails
        // afterwards.
        page.showChosenFolder(TakeChosenFolder(s, file));
        if (s.ReviewMode) {
            // When the new calibration is refused the configuration is not read at all.
            if (!calibdata::StartNewCal(s, pg, true)) {
                backToStart();
                return;
            }
            page.focusAccelCalButton();
        }
        page.readCenterConfig(*tried.checked);
        page.showCenterPage();
        const std::string folder = page.simulationFolder();
        // The else branch covers the review case where the folder holds no stored calibration, and
        // one message says so.
        if (const auto stored = ReviewInterimFile(s, folder)) {
            if (!page.restoreForReview(stored->string())) backToStart();
        } else if (s.ReviewMode && s.SetupPending) {
            plat::MsgBox(NoStoredCalibrationMessage(fs::path(folder + "InterimCal.DDX").parent_path()));
        }
    } catch (const std::exception& e) {
        // Anything thrown after the trial is reported under the chosen file; changes made before
        // it, such as the folder, stay.
        calibdata::ReportUnreadableCenterConfig(file.string(), e);
        backToStart();
    }
}

}  // namespace setup
