#include "converter/readers/PDDXFileReader.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/CharClass.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/IniLines.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velkorn {

namespace {

// A count from the file, read through the one grammar: a whole number (digits alone, a sign
// allowed). Text that is no number reads as 0; a number that is not a whole one ("2.6", "7.0",
// "1e1") is refused, as it would be read as another count; a whole number beyond 16 bits is
// an error.
std::int16_t countOf(std::string_view text, const std::string& path, std::string_view section, std::string_view key) {
    namespace grammar = plat::grammar;
    if (const std::optional<long long> n = grammar::Whole(text, -32768, 32767)) return static_cast<std::int16_t>(*n);
    const std::optional<double> v = grammar::Number(text);
    if (!v) return 0;
    const std::string where = "[" + std::string(section) + "] " + std::string(key);
    // A whole number written as digits alone, only too large.
    if (std::trunc(*v) == *v && text.find_first_of(".eE") == std::string_view::npos)
        throw ConversionError(path, where + " = " + std::string(text) + " is more than 32767");
    throw ConversionError(path, grammar::Fault(where, text, grammar::kNotAWholeNumber));
}

// The working sensor count from the file's NumberOfDeflectionSensors: a whole number above 0,
// else none.
std::optional<std::int16_t> sensorCountOf(std::string_view text) {
    const std::optional<std::int16_t> n = plat::grammar::Whole16(text);
    if (n && *n > 0) return n;
    return std::nullopt;
}

// The file's sections, found by one pass with the INI service's rule for a heading; the keys
// of a section are parsed (plat::IniFile) only when asked for, one section at a time, so
// that a file of tens of thousands of test locations is never indexed whole. A file on disk
// is not held whole either: it is read a block at a time to find the sections, and then
// its sections are read again as asked for, through a window of a quarter megabyte (they are
// mostly asked for in file order). Answers as the whole file's index would, as long as no
// section name comes twice (the INI service then takes keys from every occurrence): make()
// refuses such a file.
class SectionSource {
public:
    // `text` outlives the source; `path` names the file in errors.
    static std::optional<SectionSource> fromText(std::string_view text, const std::string& path) {
        SectionSource s;
        s.path_ = path;
        s.text_ = text;
        s.size_ = text.size();
        rd::LineSource(text).forEachLineAt("", [&](std::string_view line, std::size_t number, std::size_t at) {
            s.note(line, number, at);
        });
        if (!s.finish()) return std::nullopt;
        return s;
    }
    static std::optional<SectionSource> fromFile(const std::string& path) {
        SectionSource s;
        s.path_ = path;
        s.file_ = std::make_unique<rd::FileBlocks>(path);
        rd::LineSource::File(path).forEachLineAt(path, [&](std::string_view line, std::size_t number, std::size_t at) {
            s.note(line, number, at);
        });
        s.size_ = s.file_->size();
        if (!s.finish()) return std::nullopt;
        return s;
    }

    std::size_t sizeBytes() const { return size_; }
    std::uint32_t sectionId(std::string_view section) const {
        section = plat::TrimSpacesAndTabs(section);
        // Mostly the section after the one asked for last.
        if (next_ < ranges_.size() && plat::equalsNoCase(nameOf(ranges_[next_]), section)) return next_++;
        const std::uint32_t h = static_cast<std::uint32_t>(plat::hashNoCase(section));
        auto it = std::lower_bound(byHash_.begin(), byHash_.end(), std::pair<std::uint32_t, std::uint32_t>(h, 0));
        for (; it != byHash_.end() && it->first == h; ++it)
            if (plat::equalsNoCase(nameOf(ranges_[it->second]), section)) {
                next_ = it->second + 1;
                return it->second;
            }
        return kNone;
    }
    std::string get(std::string_view section, std::string_view key) const { return get(sectionId(section), key); }
    // Whether the section of that name holds a key line at all.
    bool hasKeys(std::string_view section) const {
        const std::uint32_t id = sectionId(section);
        return id != kNone && !scan(slice(id), {}, true).empty();
    }
    std::string get(std::uint32_t id, std::string_view key) const {
        if (id == kNone) return {};
        if (id != parsed_ && id != scanned_) {
            // The first key asked of a section is found by a scan of its lines (the counts
            // are checked one key a section); the second has its keys parsed.
            scanned_ = id;
            return calibdata::PDDXValueAsRead(key, scan(slice(id), key));
        }
        if (id != parsed_) parse(id);
        std::string_view v;
        if (!ini_.find(parsedId_, key, v)) return {};
        return calibdata::PDDXValueAsRead(key, v);
    }

    // The one check of a key given twice with two values, of every section whose keys were not
    // parsed yet (a section is checked as its keys are parsed): a section read by one key's
    // scan, or none. Throws ConversionError for the first key given twice.
    void requireKeysGivenOnce() const {
        for (std::uint32_t id = 0; id < ranges_.size(); ++id)
            if (!checked_[id]) parse(id);
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::size_t kWindow = 1u << 18;
    struct Range {
        std::size_t begin;
        std::size_t end;
        std::uint32_t nameAt;  // in names_
        std::uint32_t nameLength;
        std::size_t line;      // of the heading, from 1
    };

    // Parses the keys of a section, and checks them once for a key given twice.
    void parse(std::uint32_t id) const {
        ini_ = plat::IniFile::view(slice(id));
        parsedId_ = ini_.sectionId(nameOf(ranges_[id]));
        parsed_ = id;
        if (checked_[id]) return;
        if (const auto twice = plat::FindKeyGivenTwice(ini_)) rd::RefuseKeyGivenTwice(path_, *twice, ranges_[id].line - 1);
        checked_[id] = 1;
    }

    std::string_view nameOf(const Range& r) const { return std::string_view(names_).substr(r.nameAt, r.nameLength); }

    // A line of the file at offset `at` (after the byte-order mark, which the line source
    // skips): a heading starts a section and ends the one before.
    void note(std::string_view line, std::size_t number, std::size_t at) {
        // Only a line that starts with "[" can be a heading: the others need no reading.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] != '[') return;
        const plat::ini::Line read = plat::ini::ReadLine(line);
        if (read.kind != plat::ini::LineKind::Section) return;
        if (!ranges_.empty()) ranges_.back().end = at;
        const std::string_view name = read.name;
        ranges_.push_back(Range{at, kUnbounded, static_cast<std::uint32_t>(names_.size()),
                                static_cast<std::uint32_t>(name.size()), number});
        names_ += name;
    }
    static constexpr std::size_t kUnbounded = SIZE_MAX;

    // Indexes the names; false when one comes twice.
    bool finish() {
        if (!ranges_.empty() && ranges_.back().end == kUnbounded) ranges_.back().end = size_;
        checked_.assign(ranges_.size(), 0);
        byHash_.reserve(ranges_.size());
        for (std::uint32_t i = 0; i < ranges_.size(); ++i)
            byHash_.emplace_back(static_cast<std::uint32_t>(plat::hashNoCase(nameOf(ranges_[i]))), i);
        std::sort(byHash_.begin(), byHash_.end());
        for (std::size_t i = 0; i < byHash_.size(); ++i)
            for (std::size_t j = i + 1; j < byHash_.size() && byHash_[j].first == byHash_[i].first; ++j)
                if (plat::equalsNoCase(nameOf(ranges_[byHash_[i].second]), nameOf(ranges_[byHash_[j].second])))
                    return false;
        return true;
    }

    // The text of a section: from the text, or read from the file into the window.
    std::string_view slice(std::uint32_t id) const {
        const Range& r = ranges_[id];
        if (!file_) return text_.substr(std::min(r.begin, text_.size()), r.end - r.begin);
        if (r.begin < windowAt_ || r.end > windowAt_ + window_.size()) {
            parsed_ = kNone;  // its parse looked into the window
            window_.resize(std::max(kWindow, r.end - r.begin));
            window_.resize(file_->readAt(r.begin, window_.data(), window_.size()));
            windowAt_ = r.begin;
        }
        // A file that has become shorter meanwhile gives what is left of the section.
        const std::size_t from = r.begin - windowAt_;
        return std::string_view(window_).substr(std::min(from, window_.size()), r.end - r.begin);
    }

    // The value of the first key line of the section whose key is `key`, read as the INI
    // service reads the lines (platform/IniLines.h); the section's own heading comes first.
    // With `anyKey`, the first key line's key is returned, whatever it is.
    static std::string_view scan(std::string_view section, std::string_view key, bool anyKey = false) {
        key = plat::TrimSpacesAndTabs(key);
        std::string_view found;
        plat::ini::ForEachLine(section, [&](const plat::ini::Line& line, std::size_t) {
            if (line.kind != plat::ini::LineKind::Key) return true;
            if (anyKey) {
                found = line.name;
                return false;
            }
            if (!plat::equalsNoCase(line.name, key)) return true;
            found = line.value;
            return false;
        });
        return found;
    }

    std::string_view text_;
    std::unique_ptr<rd::FileBlocks> file_;
    std::size_t size_ = 0;
    std::vector<Range> ranges_;
    std::string names_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> byHash_;  // (hash of the name, section), sorted
    mutable std::uint32_t next_ = 0;
    mutable std::string window_;
    mutable std::size_t windowAt_ = 0;
    mutable plat::IniFile ini_;
    mutable std::uint32_t parsed_ = kNone;
    mutable std::uint32_t scanned_ = kNone;
    mutable plat::IniFile::SectionId parsedId_ = plat::IniFile::kNoSection;
    mutable std::vector<char> checked_;  // per section: its keys checked for a key given twice
    std::string path_;                   // names the file in a refusal
};

// The element takes the file's value of its section and key, also when empty.
template <class Source>
void readElement(const Source& source, const calibdata::PDDXElement& element, calibdata::PDDXFile& pddx) {
    const std::string& section = element.SectionName();
    std::string value = source.get(section, element.Handle());
    pddx.Sections()[section].Elements()[element.Handle()].setValue(std::move(value));
}

template <class Source>
void readSection(const Source& source, calibdata::PDDXSection& section, calibdata::PDDXFile& pddx) {
    const calibdata::PDDXElements& elements = section.Elements();
    for (std::size_t i = 0, n = elements.Count(); i < n; ++i) readElement(source, elements.At(i), pddx);
}

template <class Source>
void readAll(const Source& source, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    // 1. Every element of the sections the data set holds now (the template's).
    const calibdata::PDDXSections& sections = pddx.Sections();
    for (std::size_t s = 0, n = sections.Count(); s < n; ++s) readSection(source, sections.At(s), pddx);

    // 2. The working sensor count, when the file gives a whole number above 0.
    if (const calibdata::PDDXSection* config = sections.Find(calibdata::pddx::kDeviceConfiguration))
        if (const calibdata::PDDXElement* e = config->Elements().Find(calibdata::pddx::kNumberOfDeflectionSensors)) {
            if (const std::optional<std::int16_t> sensors = sensorCountOf(e->Value())) state.Settings.NumSensors = *sensors;
        }

    // 3. The file's own count of test locations, and the drops each asks for, checked first.
    const std::int16_t locations =
        countOf(source.get(calibdata::pddx::kDeflectionData, calibdata::pddx::kNumberOfTestLocations), path,
                calibdata::pddx::kDeflectionData, calibdata::pddx::kNumberOfTestLocations);
    if (locations > 0 && static_cast<std::size_t>(locations) > calibdata::PDDXLocationBudget(source.sizeBytes()))
        throw ConversionError(path, "[" + std::string(calibdata::pddx::kDeflectionData) + "] " +
                                        std::string(calibdata::pddx::kNumberOfTestLocations) + " = " +
                                        std::to_string(locations) + " is far more test locations than the file of " +
                                        std::to_string(source.sizeBytes()) + " bytes holds");
    const long long allowance = kPDDXExtraEntries + static_cast<long long>(source.sizeBytes() / 8);
    long long entries = 0;
    for (int i = 1; i <= locations; ++i) {
        const std::string name = std::string(calibdata::pddx::kTestLocationPrefix) + calibdata::pddx::NumberText(i);
        const std::int16_t drops =
            countOf(source.get(name, calibdata::pddx::kNumberOfDrops), path, name, calibdata::pddx::kNumberOfDrops);
        entries += 1 + (drops > 0 ? drops : 0);
        if (entries > allowance)
            throw ConversionError(path, "the test locations and drops it declares (" + std::to_string(locations) +
                                            " test locations) are far more than the file holds");
    }

    // 4. The test locations and their drops. The file's section is looked up once per
    // location and each value set on the element just made.
    for (int i = 1; i <= locations; ++i) {
        calibdata::PDDXSection* section = nullptr;
        try {
            section = &pddx.AddTestLocation(static_cast<std::int16_t>(i));
        } catch (const calibdata::PDDXError&) {
            continue;  // a section of that number exists already: keep it
        }
        const std::uint32_t fileSection = source.sectionId(section->Handle());
        calibdata::PDDXElements& elements = section->MutableElements();
        for (std::size_t e = 0, n = elements.Count(); e < n; ++e) {
            calibdata::PDDXElement& element = elements.At(e);
            element.setValue(source.get(fileSection, element.Handle()));
        }
        const std::int16_t drops = plat::grammar::Whole16(elements[calibdata::pddx::kNumberOfDrops].Value()).value_or(0);
        if (drops > 0) elements.Reserve(elements.Count() + static_cast<std::size_t>(drops));
        for (int j = 1; j <= drops; ++j) {
            calibdata::PDDXElement& drop = section->AddDropData(static_cast<std::int16_t>(j));
            drop.setValue(source.get(fileSection, drop.Handle()));
        }
    }
}

}  // namespace

// A record of a PDDX file is a key of one of the data set's sections; a file without one is
// not a PDDX file, whatever else it holds.
template <class Has>
static bool anySectionHasKeys(const calibdata::PDDXFile& pddx, Has has) {
    const calibdata::PDDXSections& sections = pddx.Sections();
    for (std::size_t s = 0, n = sections.Count(); s < n; ++s)
        if (has(sections.At(s).Handle())) return true;
    return false;
}

void PDDXFileReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    if (const std::optional<SectionSource> sections = SectionSource::fromFile(path)) {
        RecordSeen = anySectionHasKeys(pddx, [&](const std::string& h) { return sections->hasKeys(h); });
        readAll(*sections, path, pddx, state);
        sections->requireKeysGivenOnce();
        return;
    }
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

void PDDXFileReader::ReadText(std::string_view text, const std::string& path, calibdata::PDDXFile& pddx,
                              ConverterRunState& state) {
    // The parse indexes the text where it lies: the text outlives the source.
    if (const std::optional<SectionSource> sections = SectionSource::fromText(text, path)) {
        RecordSeen = anySectionHasKeys(pddx, [&](const std::string& h) { return sections->hasKeys(h); });
        readAll(*sections, path, pddx, state);
        sections->requireKeysGivenOnce();
        return;
    }
    // A section given twice: the whole text is parsed, and checked whole.
    const calibdata::PDDXSource source = calibdata::PDDXSource::view(text, path);
    if (const auto twice = plat::FindKeyGivenTwice(source.ini())) rd::RefuseKeyGivenTwice(path, *twice, 0);
    RecordSeen = anySectionHasKeys(pddx, [&](const std::string& h) { return !source.ini().keys(h).empty(); });
    readAll(source, path, pddx, state);
}

std::unique_ptr<ConverterReader> MakePDDXFileReader() { return std::make_unique<PDDXFileReader>(); }

void ReadPDDXFile(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    PDDXFileReader().Read(path, pddx, state);
}

}  // namespace velkorn
