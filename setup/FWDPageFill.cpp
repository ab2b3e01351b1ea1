/*
 * Turns the shared calibration state into what the FWD information page shows, with no widgets:
 * box texts, optional dates with colour and tip, sensor grid rows, heading alignment and folder
 * placement. Every function reads CalibState without changing it, though FolderListStart may
 * create the calibration root through EnsureCalibrationRoot. ReturnFromImproperFolder builds on
 * FolderListStart, and TakeInterimFolders overrides the folder fields that function returned.
 */
#include "setup/FWDPageFill.h"

#include "calibdata/CalibState.h"
#include "calibdata/PDDXReader.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "setup/FWDFolders.h"
#include "setup/FWDInfo.h"

#include <algorithm>

namespace setup {

// A dated box gets its text and no tip; an undated one leaves text as nullopt, so the box keeps
// what it holds, and gets the recommended-date tip.
DateShown ShowDate(const plat::DateTime& date) {
    DateShown d;
    const bool dated = HasDate(date);
    d.colour = DateColour(dated);
    if (dated)
        d.text = ShownDate(date);
    else
        d.tip = kDateRecommendedTip;
    return d;
}

FWDPageValues PageValues(const calibdata::CalibState& s) {
    FWDPageValues v;
    v.name = s.DeviceDesignationName;
    v.model = s.DeviceModelNumber;
    v.serial = s.DeviceSerialNumber;
    v.operatorName = s.OperatorName;
    v.loadCellSerial = s.LoadCell.Serial;
    // Four decimals always, so a gain of 1.5 shows as "1.5000".
    v.loadCellGain = plat::Format(s.LoadCell.InitialGain, "0.0000");
    v.loadCellDate = ShowDate(s.LoadCell.CalibrationCenterDate);
    v.sensorDate = ShowDate(s.SensorCalibrationDate);
    return v;
}

// True only when setup is no longer pending and the interim file was version 2.
bool MakerBeforeValues(const calibdata::CalibState& s) { return !s.SetupPending && s.InterimCalVersion2; }

std::optional<std::string> SensorCountProblem(int n) {
    // Inclusive range: 5 gives "The number of sensors, 5, is not one of 6 to 12."
    if (n >= kFewestSensors && n <= kMostSensors) return std::nullopt;
    return "The number of sensors, " + std::to_string(n) + ", is not one of " + std::to_string(kFewestSensors) +
           " to " + std::to_string(kMostSensors) + ".";
}

std::vector<SensorRow> SensorGridRows(const calibdata::CalibState& s) {
    std::vector<SensorRow> rows;
    // The clamp turns a negative count into no rows and a count above 12 into 12 rows, so
    // SensorData is asked only for indexes 0 to 11.
    const int n = std::clamp<int>(s.NumberOfDeflectionSensors, 0, kMostSensors);
    for (int i = 0; i < n; ++i)
        rows.push_back({std::to_string(i + 1), s.SensorData(i).Serial, plat::Format(s.SensorData(i).InitialGain, "0.0000")});
    return rows;
}

Heading SplitHeading(std::string_view piece) {
    Heading h;
    // Only the first character is a marker: "^ No. " becomes centred " No. " with its leading
    // space kept; a piece with no marker stays left aligned.
    if (!piece.empty() && piece[0] == '^') {
        h.align = HeadingAlign::Centre;
        piece.remove_prefix(1);
    } else if (!piece.empty() && piece[0] == '>') {
        h.align = HeadingAlign::Right;
        piece.remove_prefix(1);
    }
    h.text = std::string(piece);
    return h;
}

FoldersShown FolderListStart(const calibdata::CalibState& s) {
    FoldersShown f;
    // An unset or empty unit folder starts the list at the calibration root, with unitFolderSet
    // left false.
    if (!s.DeviceOwnerSNFolder || s.DeviceOwnerSNFolder->empty()) {
        f.list = EnsureCalibrationRoot(s);
    } else {
        f.list = *s.DeviceOwnerSNFolder;
        f.unitFolderSet = true;
    }
    return f;
}

ImproperReturn ReturnFromImproperFolder(const calibdata::CalibState& s, bool alreadyReturning) {
    const FoldersShown back = FolderListStart(s);
    ImproperReturn r;
    r.unitFolderSet = back.unitFolderSet;
    // An empty list means the caller leaves the list where it is, which stops the choice from
    // sending it back to itself.
    if (!alreadyReturning && LevelOf(back.list) != Level::Improper) r.list = back.list;
    return r;
}

void TakeInterimFolders(const calibdata::CalibState& s, FoldersShown& f) {
    // Nothing is taken unless an interim calibration is open and named.
    if (!s.InterimOpen || s.InterimFileName.empty()) return;
    // The folders of the calibration in hand, as its continue took them from the text it
    // checked or as they were chosen since: the file on disk is not read again.
    if (s.DeviceOwnerFolder && !s.DeviceOwnerFolder->empty()) f.ownerBox = BaseName(s.DeviceOwnerFolder->string());
    if (s.DeviceOwnerSNFolder && !s.DeviceOwnerSNFolder->empty()) {
        const std::string unit = s.DeviceOwnerSNFolder->string();
        f.list = unit;
        f.calibrationFolder = unit;
        f.unitBox = BaseName(unit);
    }
}

std::string FillFailureMessage(std::string_view what) {
    // kCrLf puts the cause on its own line under the heading.
    return "The FWD information could not be shown completely:" + plat::kCrLf + std::string(what);
}

std::string FolderOpenFailure(const std::filesystem::path& folder, std::string_view cause) {
    return "The folder " + folder.string() + " could not be opened: " + std::string(cause);
}

}  // namespace setup
