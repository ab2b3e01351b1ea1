/*
 * Locates the history database in the program folder and reads its owner and unit tables through
 * the platform's table seam. A TableError becomes the short problem text and its file for the
 * grids.
 */
#include "setup/FWDHistoryDatabase.h"

#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"

namespace setup {

std::filesystem::path HistoryDatabasePath(const calibdata::CalibState& state) {
    return plat::resolveNoCase(state.ProgramFolder, kHistoryDatabase);
}

std::string HistoryDatabaseProblem(const std::filesystem::path& file, std::string_view cause) {
    return file.filename().string() + ": " + std::string(cause);
}

HistoryGrids ReadHistoryGrids(const calibdata::CalibState& state) {
    HistoryGrids g;
    if (state.ProgramFolder.empty()) return g;
    const std::string file = HistoryDatabasePath(state).string();
    try {
        // Both tables are read before either is stored, so a failure on the second table leaves
        // both grids empty.
        plat::TableRows owners = plat::seams().tables->read(file, std::string(kOwnerTable));
        plat::TableRows units = plat::seams().tables->read(file, std::string(kUnitTable));
        g.owners = std::move(owners);
        g.units = std::move(units);
    } catch (const plat::TableError& e) {
        g.problem = HistoryDatabaseProblem(e.file(), e.cause());
        g.problemFile = e.file();
    }
    return g;
}

}  // namespace setup
