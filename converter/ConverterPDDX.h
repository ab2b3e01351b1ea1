#pragma once
// The converter's variant of the PDDX data set: its template (8 sections, 67 elements, ten
// initial values), its rules (adding a section that exists is an error, adding an element
// that exists is ignored, every section is written) and its writer. Built on the shared
// PDDX model: a data set is `PDDXFile pddx(velkorn::VelkornPDDXSchema());`.
#include "calibdata/PDDXModel.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkorn {

// The program's version as major.minor.revision (written as VelkornVersionNumber).
inline constexpr std::string_view kVelkornVersion = "1.3.2";

// The converter's template and policy (a static object; it outlives every data set).
const calibdata::PDDXSchema& VelkornPDDXSchema();

// Sets "NumberOfDrops" of the last test location ("Test Location " + NumberOfTestLocations,
// an empty or blank count being 0) to `dropsToAdd` and adds "DropData_1" .. "DropData_" +
// dropsToAdd; drop elements that exist keep their values. Throws PDDXKeyNotFound when that
// section does not exist (nothing changed), PDDXConversionError when the count is not a
// whole number.
void AddDropData(calibdata::PDDXFile& pddx, std::int16_t dropsToAdd);

// The PDDX text of a data set: every section, also one without values.
std::string PDDXOutput(const calibdata::PDDXFile& pddx);

// Writes the data set to `path` atomically (a failed write leaves any old file whole).
// Throws plat::FileError naming the path.
void WriteDataSet(const calibdata::PDDXFile& pddx, const std::filesystem::path& path);

}  // namespace velkorn
