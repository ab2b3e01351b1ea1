#pragma once
// The interim restore's calls of the pages, through the page interfaces: before the interim
// keys are read, the setup page's reading of the file's center and FWD configurations; after,
// the pages showing what was read. Whatever fails in a page call ends the restore
// (RestoreStop). Internal to calibdata.
#include <filesystem>

namespace calibdata {

struct CalibState;
class PDDXSource;
struct InterimRestoreView;
namespace pages { struct Pages; }

// The setup page takes the center configuration and the FWD's configuration of the file, from
// its text as it was read and checked (`checked`), into its data sets and the state, and
// shows them; the sensor count it read is checked before any page shows the sensors; the
// setup counts as done.
void ReadStoredConfigurations(CalibState& state, pages::Pages& pages, const PDDXSource& checked);

// The pages show the restored state: the setup page's units, lists, comment and sections, the
// results page's comment, and the main menu's, main window's and results page's marks of what
// is complete; last the setup page's center section.
void ShowRestoredCalibration(const CalibState& state, pages::Pages& pages, const InterimRestoreView& view);

}  // namespace calibdata
