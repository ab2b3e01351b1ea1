#include "converter/readers/PDDXFileReader.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/Text1252.h"

namespace velkorn {

namespace {

// A count from the file: not a number reads as 0; a number beyond 16 bits is an error.
std::int16_t countOf(std::string_view text, const std::string& path, std::string_view section, std::string_view key) {
    try {
        return pddx::ReadCounter(text, PDDXCounterRule::Strict, key);
    } catch (const PDDXOverflowError&) {
        throw ConversionError(path, "[" + std::string(section) + "] " + std::string(key) + " = " + std::string(text) +
                                        " is more than 32767");
    } catch (const PDDXError&) {
        return 0;
    }
}

void readSection(const PDDXSource& source, PDDXSection& section, PDDXFile& pddx) {
    const PDDXElements& elements = section.Elements();
    for (std::size_t i = 0, n = elements.Count(); i < n; ++i) ReadPDDXElement(source, elements.At(i), pddx, false);
}

void readAll(const PDDXSource& source, const std::string& path, PDDXFile& pddx, ConverterRunState& state) {
    // 1. Every element of the sections the data set holds now (the template's).
    const PDDXSections& sections = pddx.Sections();
    for (std::size_t s = 0, n = sections.Count(); s < n; ++s) readSection(source, sections.At(s), pddx);

    // 2. The working sensor count, when the file gives a whole number above 0.
    if (const PDDXSection* config = sections.Find(pddx::kDeviceConfiguration))
        if (const PDDXElement* e = config->Elements().Find(pddx::kNumberOfDeflectionSensors)) {
            std::int16_t sensors = 0;
            if (pddx::TryWhole16(e->Value(), sensors) && sensors > 0) state.Settings.NumSensors = sensors;
        }

    // 3. The file's own count of test locations, and the drops each asks for, checked first.
    const std::int16_t locations = countOf(source.get(pddx::kDeflectionData, pddx::kNumberOfTestLocations), path,
                                           pddx::kDeflectionData, pddx::kNumberOfTestLocations);
    if (locations > 0 && static_cast<std::size_t>(locations) > PDDXLocationBudget(source.sizeBytes()))
        throw ConversionError(path, "[" + std::string(pddx::kDeflectionData) + "] " +
                                        std::string(pddx::kNumberOfTestLocations) + " = " + std::to_string(locations) +
                                        " is far more test locations than the file of " +
                                        std::to_string(source.sizeBytes()) + " bytes holds");
    const long long allowance = kPDDXExtraEntries + static_cast<long long>(source.sizeBytes() / 8);
    long long entries = 0;
    for (int i = 1; i <= locations; ++i) {
        const std::string name = std::string(pddx::kTestLocationPrefix) + pddx::NumberText(i);
        const std::int16_t drops = countOf(source.get(name, pddx::kNumberOfDrops), path, name, pddx::kNumberOfDrops);
        entries += 1 + (drops > 0 ? drops : 0);
        if (entries > allowance)
            throw ConversionError(path, "the test locations and drops it declares (" + std::to_string(locations) +
                                            " test locations) are far more than the file holds");
    }

    // 4. The test locations and their drops. The file's section is looked up once per
    // location and each value set on the element just made.
    for (int i = 1; i <= locations; ++i) {
        PDDXSection* section = nullptr;
        try {
            section = &pddx.AddTestLocation(static_cast<std::int16_t>(i));
        } catch (const PDDXError&) {
            continue;  // a section of that number exists already: keep it
        }
        const std::uint32_t fileSection = source.sectionId(section->Handle());
        PDDXElements& elements = section->MutableElements();
        for (std::size_t e = 0, n = elements.Count(); e < n; ++e) {
            PDDXElement& element = elements.At(e);
            element.setValue(source.get(fileSection, element.Handle()));
        }
        std::int16_t drops = 0;
        if (!pddx::TryWhole16(elements[pddx::kNumberOfDrops].Value(), drops)) drops = 0;
        if (drops > 0) elements.Reserve(elements.Count() + static_cast<std::size_t>(drops));
        for (int j = 1; j <= drops; ++j) {
            PDDXElement& drop = section->AddDropData(static_cast<std::int16_t>(j));
            drop.setValue(source.get(fileSection, drop.Handle()));
        }
    }
}

}  // namespace

void PDDXFileReader::Read(const std::string& path, PDDXFile& pddx, ConverterRunState& state) {
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

void PDDXFileReader::ReadText(std::string_view text, const std::string& path, PDDXFile& pddx,
                              ConverterRunState& state) {
    // The parse indexes the text where it lies: the text outlives the source.
    const PDDXSource source = PDDXSource::view(text, path);
    // A record of a PDDX file is a key of one of the data set's sections; a file without
    // one is not a PDDX file, whatever else it holds.
    RecordSeen = false;
    const PDDXSections& sections = pddx.Sections();
    for (std::size_t s = 0, n = sections.Count(); s < n && !RecordSeen; ++s)
        RecordSeen = !source.ini().keys(sections.At(s).Handle()).empty();
    readAll(source, path, pddx, state);
}

std::unique_ptr<ConverterReader> MakePDDXFileReader() { return std::make_unique<PDDXFileReader>(); }

void ReadPDDXFile(const std::string& path, PDDXFile& pddx, ConverterRunState& state) {
    PDDXFileReader().Read(path, pddx, state);
}

}  // namespace velkorn
