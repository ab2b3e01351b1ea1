#include "converter/ConverterPDDX.h"

#include "calibdata/PDDXWriter.h"
#include "platform/FileSystem.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace velkorn {

namespace {

// A section of the calibration program's template, with `changes` (key, value) made to the
// values at construction.
calibdata::PDDXSectionRow sharedSection(
    std::string_view name, std::initializer_list<std::pair<std::string_view, std::string_view>> changes = {}) {
    for (const calibdata::PDDXSectionRow& row : calibdata::SkellmarPDDXSchema().Sections) {
        if (row.Name != name) continue;
        calibdata::PDDXSectionRow copy = row;
        for (const auto& [key, value] : changes)
            for (calibdata::PDDXElementRow& e : copy.Elements)
                if (e.Handle == key) e.Value = std::string(value);
        return copy;
    }
    throw std::logic_error("the calibration program's template has no section " + std::string(name));
}

// The converter's template shares with the calibration program's every section but the
// first two (the units, the device's information, configuration and calibration, the
// location and the deflection data, and the test location's elements); it differs in its
// first two sections, in three values at construction, and in having no calibration center
// section.
calibdata::PDDXSchema buildSchema() {
    auto row = [](std::string handle, std::int32_t type, std::string value = {}) {
        return calibdata::PDDXElementRow{std::move(handle), std::string(), type, std::move(value)};
    };
    calibdata::PDDXSchema s;
    s.Sections = {
        {"Pavement Deflection Data Exchange File",
         {row("PDDXVersionNumber", calibdata::pddxNumber, "1.0"),
          row("VelkornVersionNumber", calibdata::pddxText, std::string(kVelkornVersion)),
          row("DelimiterSymbol", calibdata::pddxText, ","), row("DecimalSymbol", calibdata::pddxText, ".")}},
        {"Operations Information",
         {row("DelimiterSymbol", calibdata::pddxText, ","), row("DecimalSymbol", calibdata::pddxText, "."),
          row("SoftwareVersion", calibdata::pddxText), row("FileName", calibdata::pddxText),
          row("StartTime", calibdata::pddxTime), row("EndTime", calibdata::pddxTime),
          row("StartDate", calibdata::pddxDate), row("EndDate", calibdata::pddxDate),
          row("OperatorName", calibdata::pddxText), row("WeatherCondition", calibdata::pddxText)}},
        sharedSection("Units", {{"DropHistoryDataFrequencyUnits", "Hertz"}}),
        sharedSection("Device Information", {{"DeviceLoadType", "Impulse"}}),
        sharedSection("Device Configuration"),
        sharedSection("Device Calibration"),
        sharedSection("Location Identification"),
        sharedSection(calibdata::pddx::kDeflectionData, {{calibdata::pddx::kNumberOfTestLocations, "0"}}),
    };
    s.TestLocation = calibdata::SkellmarPDDXSchema().TestLocation;
    s.Policy.DuplicateSectionIsError = true;
    s.Policy.DuplicateElementIsError = false;
    s.Policy.WriteEmptySections = true;
    s.Policy.SectionCounter = calibdata::PDDXCounterRule::BlankIsZero;
    s.Policy.DropCounter = calibdata::PDDXCounterRule::Strict;
    return s;
}

}  // namespace

const calibdata::PDDXSchema& VelkornPDDXSchema() {
    static const calibdata::PDDXSchema schema = buildSchema();
    return schema;
}

void AddDropData(calibdata::PDDXFile& pddx, std::int16_t dropsToAdd) {
    const std::string& countText =
        pddx.Sections()[calibdata::pddx::kDeflectionData].Elements()[calibdata::pddx::kNumberOfTestLocations].Value();
    const std::int16_t count = calibdata::pddx::ReadCounter(countText, calibdata::PDDXCounterRule::BlankIsZero,
                                                            calibdata::pddx::kNumberOfTestLocations);
    calibdata::PDDXSection& location =
        pddx.Sections()[std::string(calibdata::pddx::kTestLocationPrefix) + calibdata::pddx::NumberText(count)];
    location.Elements()[calibdata::pddx::kNumberOfDrops].setValue(calibdata::pddx::NumberText(dropsToAdd));
    for (int j = 1; j <= dropsToAdd; ++j)
        location.AddElement(std::string(calibdata::pddx::kDropDataPrefix) + calibdata::pddx::NumberText(j), "",
                            calibdata::pddxNumber, "");
}

std::string PDDXOutput(const calibdata::PDDXFile& pddx) { return PDDXText(pddx); }

void WriteDataSet(const calibdata::PDDXFile& pddx, const std::filesystem::path& path) {
    // Written a section at a time in pieces of a quarter megabyte: the text of a large data set
    // is never held whole beside it.
    constexpr std::size_t kPiece = 1u << 18;
    plat::writeFileAtomicPieces(path, [&](const plat::FilePieceWriter& write) {
        std::string piece;
        piece.reserve(kPiece + 16 * 1024);
        for (const calibdata::PDDXSection& s : pddx.Sections()) {
            s.PDDX_Output(piece);
            if (piece.size() >= kPiece) {
                write(piece);
                piece.clear();
            }
        }
        write(piece);
    });
}

}  // namespace velkorn
