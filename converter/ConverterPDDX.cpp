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
PDDXSectionRow sharedSection(std::string_view name,
                             std::initializer_list<std::pair<std::string_view, std::string_view>> changes = {}) {
    for (const PDDXSectionRow& row : SkellmarPDDXSchema().Sections) {
        if (row.Name != name) continue;
        PDDXSectionRow copy = row;
        for (const auto& [key, value] : changes)
            for (PDDXElementRow& e : copy.Elements)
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
PDDXSchema buildSchema() {
    auto row = [](std::string handle, std::int32_t type, std::string value = {}) {
        return PDDXElementRow{std::move(handle), std::string(), type, std::move(value)};
    };
    PDDXSchema s;
    s.Sections = {
        {"Pavement Deflection Data Exchange File",
         {row("PDDXVersionNumber", pddxNumber, "1.0"), row("VelkornVersionNumber", pddxText, std::string(kVelkornVersion)),
          row("DelimiterSymbol", pddxText, ","), row("DecimalSymbol", pddxText, ".")}},
        {"Operations Information",
         {row("DelimiterSymbol", pddxText, ","), row("DecimalSymbol", pddxText, "."), row("SoftwareVersion", pddxText),
          row("FileName", pddxText), row("StartTime", pddxTime), row("EndTime", pddxTime), row("StartDate", pddxDate),
          row("EndDate", pddxDate), row("OperatorName", pddxText), row("WeatherCondition", pddxText)}},
        sharedSection("Units", {{"DropHistoryDataFrequencyUnits", "Hertz"}}),
        sharedSection("Device Information", {{"DeviceLoadType", "Impulse"}}),
        sharedSection("Device Configuration"),
        sharedSection("Device Calibration"),
        sharedSection("Location Identification"),
        sharedSection(pddx::kDeflectionData, {{pddx::kNumberOfTestLocations, "0"}}),
    };
    s.TestLocation = SkellmarPDDXSchema().TestLocation;
    s.Policy.DuplicateSectionIsError = true;
    s.Policy.DuplicateElementIsError = false;
    s.Policy.WriteEmptySections = true;
    s.Policy.SectionCounter = PDDXCounterRule::BlankIsZero;
    s.Policy.DropCounter = PDDXCounterRule::Strict;
    return s;
}

}  // namespace

const PDDXSchema& VelkornPDDXSchema() {
    static const PDDXSchema schema = buildSchema();
    return schema;
}

void AddDropData(PDDXFile& pddx, std::int16_t dropsToAdd) {
    const std::string& countText =
        pddx.Sections()[pddx::kDeflectionData].Elements()[pddx::kNumberOfTestLocations].Value();
    const std::int16_t count = pddx::ReadCounter(countText, PDDXCounterRule::BlankIsZero, pddx::kNumberOfTestLocations);
    PDDXSection& location = pddx.Sections()[std::string(pddx::kTestLocationPrefix) + pddx::NumberText(count)];
    location.Elements()[pddx::kNumberOfDrops].setValue(pddx::NumberText(dropsToAdd));
    for (int j = 1; j <= dropsToAdd; ++j)
        location.AddElement(std::string(pddx::kDropDataPrefix) + pddx::NumberText(j), "", pddxNumber, "");
}

std::string PDDXOutput(const PDDXFile& pddx) { return PDDXText(pddx); }

void WriteDataSet(const PDDXFile& pddx, const std::filesystem::path& path) {
    // Written a section at a time in pieces of a quarter megabyte: the text of a large data set
    // is never held whole beside it.
    constexpr std::size_t kPiece = 1u << 18;
    plat::writeFileAtomicPieces(path, [&](const plat::FilePieceWriter& write) {
        std::string piece;
        piece.reserve(kPiece + 16 * 1024);
        for (const PDDXSection& s : pddx.Sections()) {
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
