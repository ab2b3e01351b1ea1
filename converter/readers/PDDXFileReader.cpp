#include "converter/readers/PDDXFileReader.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include <optional>
#include <unordered_map>
#include <vector>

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

// The file's sections, found by one pass with the INI service's rule for a heading; the keys
// of a section are parsed (plat::IniFile) only when asked for, one section at a time, so
// that a file of tens of thousands of test locations is never indexed whole. Answers as the
// whole file's index would, as long as no section name comes twice (the INI service then
// takes keys from every occurrence): make() refuses such a file.
class SectionSource {
public:
    static std::optional<SectionSource> make(std::string_view text) {
        SectionSource s;
        s.text_ = text;
        const char* base = text.data();
        const std::size_t n = text.size();
        std::size_t pos = 0;
        while (pos < n) {
            const std::size_t end = static_cast<std::size_t>(plat::findLineBreak(base + pos, base + n) - base);
            const std::string_view t = trimmed(std::string_view(base + pos, end - pos));
            if (!t.empty() && t.front() == '[') {
                const std::size_t close = t.find(']');
                if (close != std::string_view::npos) {
                    if (!s.ranges_.empty()) s.ranges_.back().end = pos;
                    const std::string_view name = trimmed(t.substr(1, close - 1));
                    if (!s.ids_.emplace(name, static_cast<std::uint32_t>(s.ranges_.size())).second) return std::nullopt;
                    s.ranges_.push_back(Range{pos, n, name});
                }
            }
            pos = (end < n && base[end] == '\r' && end + 1 < n && base[end + 1] == '\n') ? end + 2 : end + 1;
        }
        return s;
    }

    std::size_t sizeBytes() const { return text_.size(); }
    std::uint32_t sectionId(std::string_view section) const {
        const auto it = ids_.find(section);
        return it == ids_.end() ? kNone : it->second;
    }
    std::string get(std::string_view section, std::string_view key) const { return get(sectionId(section), key); }
    std::string get(std::uint32_t id, std::string_view key) const {
        if (id == kNone) return {};
        if (id != parsed_) {
            const Range& r = ranges_[id];
            ini_ = plat::IniFile::view(text_.substr(r.begin, r.end - r.begin));
            parsedId_ = ini_.sectionId(r.name);
            parsed_ = id;
        }
        std::string_view v;
        if (!ini_.find(parsedId_, key, v)) return {};
        return std::string(v.size() > kPDDXMaxValueLength ? v.substr(0, kPDDXMaxValueLength) : v);
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Range {
        std::size_t begin;
        std::size_t end;
        std::string_view name;
    };
    struct NoCaseHash {
        std::size_t operator()(std::string_view s) const { return static_cast<std::size_t>(plat::hashNoCase(s)); }
    };
    struct NoCaseEq {
        bool operator()(std::string_view a, std::string_view b) const { return plat::equalsNoCase(a, b); }
    };
    static std::string_view trimmed(std::string_view s) {
        std::size_t b = 0, e = s.size();
        while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
        return s.substr(b, e - b);
    }

    std::string_view text_;
    std::vector<Range> ranges_;
    std::unordered_map<std::string_view, std::uint32_t, NoCaseHash, NoCaseEq> ids_;
    mutable plat::IniFile ini_;
    mutable std::uint32_t parsed_ = kNone;
    mutable plat::IniFile::SectionId parsedId_ = plat::IniFile::kNoSection;
};

// The element takes the file's value of its section and key, also when empty.
template <class Source>
void readElement(const Source& source, const PDDXElement& element, PDDXFile& pddx) {
    const std::string& section = element.SectionName();
    std::string value = source.get(section, element.Handle());
    pddx.Sections()[section].Elements()[element.Handle()].setValue(std::move(value));
}

template <class Source>
void readSection(const Source& source, PDDXSection& section, PDDXFile& pddx) {
    const PDDXElements& elements = section.Elements();
    for (std::size_t i = 0, n = elements.Count(); i < n; ++i) readElement(source, elements.At(i), pddx);
}

template <class Source>
void readAll(const Source& source, const std::string& path, PDDXFile& pddx, ConverterRunState& state) {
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
    if (const std::optional<SectionSource> sections = SectionSource::make(text)) {
        readAll(*sections, path, pddx, state);
        return;
    }
    const PDDXSource source = PDDXSource::view(text, path);
    readAll(source, path, pddx, state);
}

std::unique_ptr<ConverterReader> MakePDDXFileReader() { return std::make_unique<PDDXFileReader>(); }

void ReadPDDXFile(const std::string& path, PDDXFile& pddx, ConverterRunState& state) {
    PDDXFileReader().Read(path, pddx, state);
}

}  // namespace velkorn
