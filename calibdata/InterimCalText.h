#pragma once
// The words of the interim calibration file's save and restore when they refuse or fail:
// each problem as the operator reads it after the file's name (and key). The failure box's
// whole text is InterimRestoreFailureText (calibdata/InterimCal.h). Internal to calibdata.
#include <string>

namespace calibdata::interimtext {

// A file whose setup was never completed.
std::string UnfinishedCalibration();
// A file that holds nothing but blanks and line ends.
std::string EmptyFile();
// A save over the file whose restore failed.
std::string UnrestoredFile();
// A save without the setup page that holds the FWD configuration.
std::string NoSetupPage();
// A count of the state outside the records, found by a save.
std::string SaveCountOutOfRange(const std::string& name, long long value, long long highest);
// No name for the interim file or folder (`what`).
std::string NothingNamed(const std::string& what);
// The interim folder could not be made.
std::string FolderNotCreated(const std::string& reason);
// The center configuration a page writes on the restore's way could not be written.
std::string CenterConfigNotWritten(const std::string& path, const std::string& reason);
// A page call of the restore (`what`) failed.
std::string PageCallFailed(const std::string& what, const std::string& reason);
// A count outside `lo` to `hi`.
std::string CountOutOfRange(long long count, long long lo, long long hi);

}  // namespace calibdata::interimtext
