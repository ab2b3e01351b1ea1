#pragma once
// The interim calibrations that lie in the program folder, as the start page lists them,
// asks about them and deletes them. Free of widgets.
//
// An interim calibration is a file "InterimCal....DDX" (prefix and extension in any case)
// with its folder of the same name without the extension beside it. Every entry of that
// name is listed, whatever it is (a folder, a link, an empty file), since each keeps the
// center configuration from being updated: the list holds what the operator must continue
// or delete, and a row that cannot be continued says why when it is chosen. Other files
// that share the prefix (backups, copies) are not calibrations and are never listed, so
// their names can never lead a deletion to a calibration's folder.
#include "calibdata/InterimCal.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

inline constexpr std::string_view kInterimPrefix = "InterimCal";
inline constexpr std::string_view kInterimExtension = ".DDX";

// One row of the list: the file name and three keys of the file.
struct InterimRow {
    std::string fileName;
    std::string endDate;       // [Operations Information] EndDate
    std::string owner;         // [Device Information] DeviceOwner
    std::string serialNumber;  // [Device Information] DeviceSerialNumber
    // Why it cannot be continued, as its continue would refuse it (calibdata::ContinueRefusal:
    // an empty file, a key refused, a calibration never saved), or the system's reason it
    // cannot be read; nullopt when it can be continued. The values are empty when the file
    // could not be read or gives a key twice with two values (which value it means is not
    // said).
    std::optional<calibdata::InterimRestoreResult> refusal = {};
    // The entry is a folder (or a link to one), not a file.
    bool folder = false;

    bool operator==(const InterimRow&) const = default;
};

// The four column headings of the list, joined with "|" and "^" (centred) as one layout.
inline constexpr std::string_view kInterimGridFormat =
    "Interim File Name         |^       Date       |^  FWD Owner  |^  FWD Serial Number   ";
// The headings one by one, as the header row shows them.
std::vector<std::string> InterimGridHeadings();

// Whether a name is that of an interim calibration file: begins with "InterimCal" and ends
// in ".DDX" (each in any case), with something before the extension.
bool IsInterimFileName(std::string_view name);

// Whether any entry "InterimCal*.DDX" lies in the folder: whether the list has a row.
bool AnyInterimFile(const std::filesystem::path& programFolder);

// The entries of the folder named as interim calibration files (IsInterimFileName), of any
// kind, sorted by name. A folder that cannot be read gives no names.
std::vector<std::string> ListInterimFiles(const std::filesystem::path& programFolder);

// The row of one entry: its keys read with an empty default and each cut to `maxLength`
// characters, and why it cannot be continued (InterimRow::refusal).
InterimRow ReadInterimRow(const std::filesystem::path& programFolder, const std::string& fileName,
                          std::size_t maxLength = 999);
// The same of the file's text as it was read once (`path` names the file).
InterimRow InterimRowOfText(const std::string& fileName, std::string_view text, const std::filesystem::path& path,
                            std::size_t maxLength = 999);
// The row of an entry whose text could not be read, for the reason given (the system's); a
// folder, a link to a folder and a link whose target is gone are told in words of their own.
InterimRow UnreadableInterimRow(const std::string& fileName, const std::filesystem::path& path,
                                const std::string& reason);

// Every listed file with its keys.
std::vector<InterimRow> ListInterimCalibrations(const std::filesystem::path& programFolder);

// The interim folder's name for a file: the name without its extension
// ("InterimCal20050301.DDX" -> "InterimCal20050301").
std::string InterimBaseNameOf(std::string_view fileName);

// The confirmation text: the question, CR LF, the file name, then each non-empty value on a
// line of its own ("Date: ", "FWD Owner: ", "FWD Serial Number: ").
std::string InterimConfirmationText(std::string_view question, const InterimRow& row);

inline constexpr std::string_view kOpenQuestion = "Are you sure you want to use the following interim calibration?";
inline constexpr std::string_view kOpenTitle = "Continue an Interim Calibration";
inline constexpr std::string_view kDeleteQuestion =
    "Are you sure you want to delete the selected interim calibration data?";

// What the operator is told on choosing a row that cannot be continued, and on Open of it,
// which then asks nothing: the refusal (the file, why) and the way on, which fits the case:
// a file to mend or delete, a file or a folder that holds no calibration to delete, a link
// whose target is gone or that points to a folder, which Delete removes as a link.
inline constexpr std::string_view kUnreadableTitle = "Cannot Read Interim Calibration File";
std::string UnreadableInterimText(const InterimRow& row);

// The first free interim file name of a day: "InterimCal" + yyyymmdd + ".DDX", then
// "-1", "-2" ... before the extension while a file or a folder of that name (the folder's
// without the extension, either in any case) lies in the folder; the same series as a new
// calibration's (calibdata::lifecycle::FirstFreeInterimFileName).
std::string NextInterimFileName(const std::filesystem::path& programFolder, const plat::DateTime& today);

// Whether the listed entry `fileName` is the calibration in hand, which a deletion of it
// renames: none is named yet, or its name finds that entry as its save finds its file
// (without regard to case, the exact spelling first); another spelling beside it is another
// calibration.
bool IsTheCalibrationInHand(const calibdata::CalibState& state, const std::string& fileName);

// What a deletion did. Failures are not reported to the operator; they are kept here.
struct InterimDeletion {
    bool fileRemoved = false;
    bool folderRemoved = false;
    std::string error;  // empty when nothing failed
};

// Deletes the interim file and its folder (the file name without its extension) in the
// program folder, the folder with everything in it, read-only entries included; a listed
// entry that is itself a folder goes the same way. A symbolic link is removed as a link:
// nothing it points to is touched, inside the folder or as the folder itself. A name that
// is not an interim file's, or an empty program folder, deletes nothing. The listed entry
// goes last, so a deletion stopped at any point (a failure, or the program killed) leaves it
// listed, to be deleted again; a failure to read or remove an entry stops the deletion
// there (a folder that cannot be made writable is none by itself). A folder found only in
// another letter case is the calibration's unless it is the exact folder of another listed
// file; a file of the folder's name is not its folder and is left alone. `beforeRemoving`
// is called before each entry is removed (tests stop the deletion there).
using RemovalStep = std::function<void(const std::filesystem::path&)>;
InterimDeletion DeleteInterimCalibration(const std::filesystem::path& programFolder, const std::string& fileName,
                                         const RemovalStep& beforeRemoving = {});

// What a calibration's folder held before an operation that may stop half-way (opening an
// interim calibration): whether it existed, the names in it, and the bytes of its files of
// up to kMaxKeptBytes. Undo() removes the regular files that were not there, puts back the
// kept bytes of files that changed, and removes the folder when it was not there and is
// empty again. Links are never followed; subfolders are left alone.
class FolderSnapshot {
public:
    static constexpr std::uintmax_t kMaxKeptBytes = 1u << 20;
    explicit FolderSnapshot(std::filesystem::path folder);
    void Undo() const;

private:
    std::filesystem::path folder_;
    bool existed_ = false;
    std::vector<std::pair<std::string, std::string>> kept_;  // name, bytes
    std::vector<std::string> names_;                          // every entry, sorted
};

// The folder of a chosen file with its trailing separator ("C:\Centers\A.ini" ->
// "C:\Centers\", "/data/a.ini" -> "/data/"): everything up to the last "\" or "/". A name
// without a folder gives the empty text.
std::string FolderOfFile(std::string_view path);

}  // namespace shell
