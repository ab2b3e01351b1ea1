#pragma once
// The FWD calibration history database of the FWD information page: its file in the
// program's data folder, the two tables its grids show (the FWD owners and the FWD units),
// and what the page says under the grids when the file cannot be read.
//
// The tables are read through the platform's table seam. Texts are Windows-1252 bytes.
#include "platform/Seams.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calibdata { struct CalibState; }

namespace setup {

// The database in the program's data folder (found without regard to case).
inline constexpr std::string_view kHistoryDatabase = "FWD Calibration History.mdb";
std::filesystem::path HistoryDatabasePath(const calibdata::CalibState& state);

// The tables the two grids show, and the grids' tips.
inline constexpr std::string_view kOwnerTable = "FWDs Owners";
inline constexpr std::string_view kUnitTable = "FWD Information";
inline constexpr std::string_view kOwnerGridTip = "FWD Owner";
inline constexpr std::string_view kUnitGridTip = "FWD Unit";

// A database that cannot be read, as the page says it under the grids: the file's name and
// the cause (the whole path goes in the tip).
std::string HistoryDatabaseProblem(const std::filesystem::path& file, std::string_view cause);

// What the grids show: both tables, or (when either cannot be read) neither, and the
// problem with the file's whole path for its tip. Without a program folder nothing is read.
struct HistoryGrids {
    plat::TableRows owners, units;
    std::optional<std::string> problem;
    std::string problemFile;
};
HistoryGrids ReadHistoryGrids(const calibdata::CalibState& state);

}  // namespace setup
