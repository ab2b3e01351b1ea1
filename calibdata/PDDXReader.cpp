#include "calibdata/PDDXReader.h"

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>
#include <cstdlib>

// ---------------------------------------------------------------------------------------
// Errors

namespace {
std::string q(std::string_view s) {
    std::string r;
    r.reserve(s.size() + 2);
    r += '"';
    r += s;
    r += '"';
    return r;
}
}  // namespace

PDDXCountError::PDDXCountError(const std::string& path, std::string_view section, std::string_view key,
                               const std::string& what)
    : PDDXError("PDDX file " + q(path) + ": " + q(section) + " / " + q(key) + " " + what), path_(path),
      key_(key) {}

// ---------------------------------------------------------------------------------------
// Source

// The text is parsed once into a hash index over (section, key) -> value, with the INI
// service's rules (plat::IniFile): lines end at CR LF, LF or CR; a line is trimmed of
// blanks and tabs; "[" ... "]" is a section header (the name trimmed, up to the first
// "]"); in a section, a line not starting with ";" with an "=" after its first byte is a
// key line (key right-trimmed, value trimmed, one pair of matching " or ' quotes dropped);
// section and key names compare without regard to ASCII case; the first line of a key
// wins, also across repeated sections of the same name; lines before the first section
// are ignored. The same rules, without allocating per line, so large files read fast.
struct PDDXSource::Impl {
    std::string owned;      // the bytes, when the source owns them
    std::string_view text;  // the bytes parsed (owned, or the caller's for the length of a read)

    // Key lines in file order, first line of each key only. A section that appears once
    // and holds few keys (every test location) is searched by a short scan of its
    // contiguous entries, starting after the last key found, since keys are mostly asked
    // for in file order: reading stays in cache. Larger or repeated sections go through
    // an open-addressing table.
    struct Entry {
        std::uint32_t section = 0;
        std::uint32_t hash = 0;
        std::uint32_t keyOff = 0;
        std::uint32_t keyLen = 0;
        std::uint32_t valOff = 0;
        std::uint32_t valLen = 0;
    };
    struct SectionInfo {
        std::uint32_t first = 0;  // entries [first, first + count) when not hashed
        std::uint32_t count = 0;
        bool hashed = false;
    };
    struct Slot {
        std::uint32_t hash = 0;  // 0: empty
        std::uint32_t entry = 0;
    };
    static constexpr std::uint32_t kScanLimit = 48;

    std::vector<Entry> entries;
    std::vector<SectionInfo> infos;
    std::vector<Slot> slots;
    std::size_t hashedCount = 0;
    mutable std::size_t cursor = 0;  // entry after the last one found

    struct NoCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return pddx::HashNoCase(s); }
    };
    struct NoCaseEq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return pddx::EqualNoCase(a, b); }
    };
    std::unordered_map<std::string, std::uint32_t, NoCaseHash, NoCaseEq> sections;  // name -> id (first spelling)

    static unsigned char fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
    // Hash of the key alone (entries of one section compare it first).
    static std::uint32_t hashKey(std::string_view key) {
        std::uint64_t h = 1469598103934665603ull;
        for (char c : key) {
            h ^= fold(static_cast<unsigned char>(c));
            h *= 1099511628211ull;
        }
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<std::uint32_t>(h) | 1u;  // never 0
    }
    static std::uint32_t slotHash(std::uint32_t section, std::uint32_t keyHash) {
        std::uint64_t h = (static_cast<std::uint64_t>(section) << 32 | keyHash) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        return static_cast<std::uint32_t>(h >> 32) | 1u;
    }
    std::string_view keyOf(const Entry& e) const { return text.substr(e.keyOff, e.keyLen); }
    bool matches(const Entry& e, std::uint32_t section, std::uint32_t h, std::string_view key) const {
        return e.hash == h && e.section == section && pddx::EqualNoCase(keyOf(e), key);
    }

    void rehash(std::size_t size) {
        slots.assign(size, Slot{});
        const std::size_t mask = slots.size() - 1;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (!infos[entries[k].section].hashed) continue;
            const std::uint32_t sh = slotHash(entries[k].section, entries[k].hash);
            std::size_t i = sh & mask;
            while (slots[i].hash) i = (i + 1) & mask;
            slots[i] = Slot{sh, static_cast<std::uint32_t>(k)};
        }
    }
    // Room in the table for `n` hashed entries (placing those already hashed).
    void ensureCapacity(std::size_t n) {
        if (n * 2 <= slots.size()) return;
        std::size_t size = std::max<std::size_t>(64, slots.size());
        while (size < n * 2) size *= 2;
        rehash(size);
    }
    void place(std::size_t k) {
        const std::uint32_t sh = slotHash(entries[k].section, entries[k].hash);
        const std::size_t mask = slots.size() - 1;
        std::size_t i = sh & mask;
        while (slots[i].hash) i = (i + 1) & mask;
        slots[i] = Slot{sh, static_cast<std::uint32_t>(k)};
    }
    // Moves a section's entries into the table (it grew large, or appeared again).
    void hashSection(std::uint32_t section) {
        SectionInfo& info = infos[section];
        if (info.hashed) return;
        ensureCapacity(hashedCount + info.count);
        info.hashed = true;
        for (std::uint32_t k = info.first; k < info.first + info.count; ++k) place(k);
        hashedCount += info.count;
    }
    const Entry* hashFind(std::uint32_t section, std::uint32_t h, std::string_view key) const {
        if (slots.empty()) return nullptr;
        const std::uint32_t sh = slotHash(section, h);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = sh & mask; slots[i].hash; i = (i + 1) & mask)
            if (slots[i].hash == sh && matches(entries[slots[i].entry], section, h, key)) return &entries[slots[i].entry];
        return nullptr;
    }
    const Entry* find(std::uint32_t section, std::string_view key) const {
        const std::uint32_t h = hashKey(key);
        const SectionInfo& info = infos[section];
        if (info.hashed) return hashFind(section, h, key);
        const std::size_t first = info.first, last = info.first + info.count;
        std::size_t start = (cursor > first && cursor < last) ? cursor : first;
        for (std::size_t k = start; k < last; ++k)
            if (matches(entries[k], section, h, key)) {
                cursor = k + 1;
                return &entries[k];
            }
        for (std::size_t k = first; k < start; ++k)
            if (matches(entries[k], section, h, key)) {
                cursor = k + 1;
                return &entries[k];
            }
        return nullptr;
    }
    void insert(std::uint32_t section, std::string_view key, std::string_view val) {
        const std::uint32_t h = hashKey(key);
        SectionInfo& info = infos[section];
        if (info.hashed) {
            if (hashFind(section, h, key)) return;  // the first line of a key wins
        } else {
            for (std::size_t k = info.first; k < info.first + info.count; ++k)
                if (matches(entries[k], section, h, key)) return;
        }
        // Room first: a rehash places the entries of hashed sections that exist already.
        if (info.hashed) ensureCapacity(hashedCount + 1);
        entries.push_back(Entry{section, h, static_cast<std::uint32_t>(key.data() - text.data()),
                                static_cast<std::uint32_t>(key.size()),
                                static_cast<std::uint32_t>(val.data() - text.data()),
                                static_cast<std::uint32_t>(val.size())});
        if (info.hashed) {
            place(entries.size() - 1);
            ++hashedCount;
        } else {
            ++info.count;
            if (info.count > kScanLimit) hashSection(section);
        }
    }
    static bool blank(char c) { return c == ' ' || c == '\t'; }
    static std::string_view trimmed(std::string_view s) {
        std::size_t b = 0, e = s.size();
        while (b < e && blank(s[b])) ++b;
        while (e > b && blank(s[e - 1])) --e;
        return s.substr(b, e - b);
    }

    void build() {
        // Offsets are 32-bit: a text beyond 4 GB is no PDDX file this program wrote.
        if (text.size() > UINT32_MAX) throw PDDXError("PDDX text too large to read: " + std::to_string(text.size()) + " bytes");
        const char* base = text.data();
        const std::size_t n = text.size();
        {
            std::size_t lines = 1;
            for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(base + n - p)))); ++p)
                ++lines;
            entries.reserve(lines);
        }
        std::size_t pos = 0;
        bool inSection = false;
        std::uint32_t section = 0;
        while (pos < n) {
            // The line runs to the next CR or LF.
            std::size_t end = pos;
            while (end < n && base[end] != '\r' && base[end] != '\n') ++end;
            std::string_view t = trimmed(std::string_view(base + pos, end - pos));
            if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
                std::string_view name = trimmed(t.substr(1, t.find(']') - 1));
                auto it = sections.find(name);
                if (it == sections.end()) {
                    it = sections.emplace(std::string(name), static_cast<std::uint32_t>(infos.size())).first;
                    infos.push_back(SectionInfo{static_cast<std::uint32_t>(entries.size()), 0, false});
                } else if (!infos[it->second].hashed && infos[it->second].count > 0) {
                    // The same section again: its entries are no longer contiguous.
                    hashSection(it->second);
                } else if (!infos[it->second].hashed) {
                    infos[it->second].first = static_cast<std::uint32_t>(entries.size());
                }
                section = it->second;
                inSection = true;
            } else if (inSection && !t.empty() && t.front() != ';') {
                const std::size_t eq = t.find('=');
                if (eq != std::string_view::npos && eq > 0) {
                    std::string_view key = t.substr(0, eq);
                    while (!key.empty() && blank(key.back())) key.remove_suffix(1);
                    std::string_view val = trimmed(t.substr(eq + 1));
                    if (val.size() >= 2 && (val.front() == '"' || val.front() == '\'') && val.back() == val.front())
                        val = val.substr(1, val.size() - 2);
                    insert(section, key, val);
                }
            }
            // Past the line end: CR LF counts as one.
            if (end < n && base[end] == '\r' && end + 1 < n && base[end + 1] == '\n') ++end;
            pos = end + 1;
        }
    }

    static constexpr std::uint32_t kNoSection = UINT32_MAX;
    std::uint32_t sectionId(std::string_view name) const {
        auto it = sections.find(trimmed(name));
        return it == sections.end() ? kNoSection : it->second;
    }
    std::string_view get(std::uint32_t section, std::string_view key) const {
        if (section >= infos.size()) return {};
        const Entry* e = find(section, trimmed(key));
        if (!e) return {};
        std::string_view v = text.substr(e->valOff, e->valLen);
        return v.size() > kPDDXMaxValueLength ? v.substr(0, kPDDXMaxValueLength) : v;
    }
    std::string_view get(std::string_view section, std::string_view key) const { return get(sectionId(section), key); }
};

PDDXSource::PDDXSource() : impl_(std::make_unique<Impl>()) {}
PDDXSource::~PDDXSource() = default;
PDDXSource::PDDXSource(PDDXSource&&) noexcept = default;
PDDXSource& PDDXSource::operator=(PDDXSource&&) noexcept = default;

PDDXSource PDDXSource::parse(std::string_view text, const std::string& path) {
    PDDXSource s;
    s.impl_->owned.assign(text);
    s.impl_->text = s.impl_->owned;
    s.impl_->build();
    s.path_ = path;
    s.size_ = text.size();
    return s;
}

PDDXSource PDDXSource::load(const std::string& path) {
    std::string bytes;
    try {
        bytes = plat::readFileBytes(plat::resolvePathNoCase(path));
    } catch (const std::exception&) {
        // A file that cannot be read reads as one without keys.
        bytes.clear();
    }
    PDDXSource s;
    s.impl_->owned = std::move(bytes);
    s.impl_->text = s.impl_->owned;
    s.impl_->build();
    s.path_ = path;
    s.size_ = s.impl_->text.size();
    return s;
}

PDDXSource PDDXSource::view(std::string_view text, const std::string& path) {
    PDDXSource s;
    s.impl_->text = text;
    s.impl_->build();
    s.path_ = path;
    s.size_ = text.size();
    return s;
}

std::string PDDXSource::get(std::string_view section, std::string_view key) const {
    return std::string(impl_->get(section, key));
}

std::uint32_t PDDXSource::sectionId(std::string_view section) const { return impl_->sectionId(section); }

std::string PDDXSource::get(std::uint32_t sectionId, std::string_view key) const {
    return std::string(impl_->get(sectionId, key));
}

// ---------------------------------------------------------------------------------------
// Reading

namespace {

bool isCounterKey(std::string_view key) {
    return key == pddx::kNumberOfTestLocations || key == pddx::kNumberOfDrops || key == pddx::kNumberCalibrations;
}

// Stores `value` into `pddx`'s element of section/key by the mode's rule.
void store(PDDXElement& target, std::string value, bool skipCounters) {
    if (!value.empty() || !skipCounters) target.setValue(std::move(value));
}

void readKey(const PDDXSource& src, std::string_view section, std::string_view key, PDDXFile& pddx,
             bool skipCounters) {
    if (skipCounters && isCounterKey(key)) return;
    std::string value = src.get(section, key);
    store(pddx.Sections()[section].Elements()[key], std::move(value), skipCounters);
}

enum class CountKind { NotANumber, Whole, OutOfRange };
struct Count {
    CountKind kind = CountKind::NotANumber;
    int value = 0;
};

// A count's text: a 16-bit whole number, a number beyond 16 bits, or no number at all.
Count classify(std::string_view text) {
    Count c;
    std::int16_t n = 0;
    if (pddx::TryWhole16(text, n)) {
        c.kind = CountKind::Whole;
        c.value = n;
        return c;
    }
    try {
        pddx::ReadCounter(text, PDDXCounterRule::Strict, "");
    } catch (const PDDXOverflowError&) {
        c.kind = CountKind::OutOfRange;
    } catch (const PDDXError&) {
    }
    return c;
}

std::string numbered(std::string_view prefix, long n) {
    std::string s(prefix);
    s += pddx::NumberText(n);
    return s;
}

// Drops a file may ask for beyond those it holds (they read as empty) before the request
// counts as absurd: every drop a file really holds needs a line of at least 12 bytes.
std::size_t dropBudget(std::size_t bytes) { return 32767 + bytes / 12; }

struct Plan {
    int locations = 0;          // test locations to read from the file
    std::vector<int> drops;     // merge mode: drops of each file location
    int calibrations = 0;       // calibration records to read
    bool calibrationsGiven = false;
};

Plan checkCounts(const PDDXSource& src, const PDDXFile& pddx, bool skipCounters) {
    const std::string& path = src.path();
    Plan plan;

    // Sensors: the file's count, or in merge mode the data set's when the file has none.
    {
        std::string v = src.get(pddx::kDeviceConfiguration, pddx::kNumberOfDeflectionSensors);
        if (v.empty() && skipCounters) {
            if (const PDDXSection* s = pddx.Sections().Find(pddx::kDeviceConfiguration))
                if (const PDDXElement* e = s->Elements().Find(pddx::kNumberOfDeflectionSensors)) v = e->Value();
        }
        Count c = classify(v);
        if (c.kind == CountKind::OutOfRange || (c.kind == CountKind::Whole && c.value > kMaxDeflectionSensors))
            throw PDDXCountError(path, pddx::kDeviceConfiguration, pddx::kNumberOfDeflectionSensors,
                                 "= " + q(v) + " is more than the " + std::to_string(kMaxDeflectionSensors) +
                                     " deflection sensors the calibration records hold");
    }

    auto existing = [&](std::string_view section, std::string_view key) -> long {
        const PDDXSection* s = pddx.Sections().Find(section);
        const PDDXElement* e = s ? s->Elements().Find(key) : nullptr;
        if (!e) return 0;
        try {
            return pddx::ReadCounter(e->Value(), pddx.Policy().SectionCounter, key);
        } catch (const PDDXError&) {
            return 0;
        }
    };

    // Test locations.
    {
        std::string v = src.get(pddx::kDeflectionData, pddx::kNumberOfTestLocations);
        Count c = classify(v);
        if (c.kind == CountKind::OutOfRange)
            throw PDDXCountError(path, pddx::kDeflectionData, pddx::kNumberOfTestLocations,
                                 "= " + q(v) + " passes the 32767 test locations a data set can number");
        plan.locations = c.kind == CountKind::Whole && c.value > 0 ? c.value : 0;
        if (skipCounters && plan.locations > 0 &&
            existing(pddx::kDeflectionData, pddx::kNumberOfTestLocations) + plan.locations > 32767)
            throw PDDXCountError(path, pddx::kDeflectionData, pddx::kNumberOfTestLocations,
                                 "= " + q(v) + ": added to the data set's test locations it passes 32767");
    }

    // Drops of each location.
    {
        std::size_t budget = dropBudget(src.sizeBytes());
        std::size_t total = 0;
        plan.drops.assign(static_cast<std::size_t>(plan.locations), 0);
        for (int i = 1; i <= plan.locations; ++i) {
            std::string section = numbered(pddx::kTestLocationPrefix, i);
            std::string v = src.get(section, pddx::kNumberOfDrops);
            Count c = classify(v);
            if (c.kind == CountKind::OutOfRange)
                throw PDDXCountError(path, section, pddx::kNumberOfDrops,
                                     "= " + q(v) + " passes the 32767 drops a test location can number");
            int n = c.kind == CountKind::Whole && c.value > 0 ? c.value : 0;
            plan.drops[static_cast<std::size_t>(i - 1)] = n;
            total += static_cast<std::size_t>(n);
            if (total > budget)
                throw PDDXCountError(path, section, pddx::kNumberOfDrops,
                                     "= " + q(v) + ": the drop counts ask for far more drops than the file holds");
        }
    }

    // Calibration records.
    {
        std::string v = src.get(pddx::kDeviceCalibration, pddx::kNumberCalibrations);
        Count c = classify(v);
        if (c.kind == CountKind::OutOfRange)
            throw PDDXCountError(path, pddx::kDeviceCalibration, pddx::kNumberCalibrations,
                                 "= " + q(v) + " passes the 32767 calibration records a data set can number");
        if (c.kind == CountKind::Whole) {
            plan.calibrationsGiven = true;
            plan.calibrations = c.value > 0 ? c.value : 0;
        }
        if (skipCounters && plan.calibrations > 0 &&
            existing(pddx::kDeviceCalibration, pddx::kNumberCalibrations) + plan.calibrations > 32767)
            throw PDDXCountError(path, pddx::kDeviceCalibration, pddx::kNumberCalibrations,
                                 "= " + q(v) + ": added to the data set's calibration records it passes 32767");
    }
    return plan;
}

void readFrom(const PDDXSource& src, PDDXFile& pddx, bool skipCounters, CalibState& state) {
    Plan plan = checkCounts(src, pddx, skipCounters);
    const PDDXSchema& schema = pddx.Schema();

    // 1. Template pass.
    for (const PDDXSectionRow& sec : schema.Sections)
        for (const PDDXElementRow& el : sec.Elements) {
            try {
                readKey(src, sec.Name, el.Handle, pddx, skipCounters);
            } catch (const PDDXError&) {
                // A template key the data set lost: skipped.
            }
        }

    // 2. Sensor count.
    try {
        const std::string& v = pddx.Sections()[pddx::kDeviceConfiguration].Elements()[pddx::kNumberOfDeflectionSensors].Value();
        std::int16_t n = 0;
        if (pddx::TryWhole16(v.empty() ? std::string_view("0") : std::string_view(v), n) && n > 0)
            state.NumberOfDeflectionSensors = n;
    } catch (const PDDXError&) {
    }

    // 3.-5. Test locations.
    pddx.MutableSections().Reserve(pddx.Sections().Count() + static_cast<std::size_t>(plan.locations) +
                                   static_cast<std::size_t>(plan.calibrations));
    for (int i = 1; i <= plan.locations; ++i) {
        try {
            std::string fileSection = numbered(pddx::kTestLocationPrefix, i);
            const std::uint32_t fileId = src.sectionId(fileSection);
            PDDXSection& sec = pddx.AddTestLocation(skipCounters ? 0 : static_cast<std::int16_t>(i));
            sec.MutableElements().Reserve(sec.Elements().Count() +
                                          static_cast<std::size_t>(plan.drops[static_cast<std::size_t>(i - 1)]));
            for (const PDDXElementRow& el : schema.TestLocation) {
                PDDXElement& target = sec.Elements()[el.Handle];
                std::string value = src.get(fileId, el.Handle);
                // Merge mode fills a new section: empty values are set too.
                target.setValue(std::move(value));
            }
            int drops = 0;
            if (skipCounters) {
                drops = plan.drops[static_cast<std::size_t>(i - 1)];
            } else {
                std::int16_t n = 0;
                if (const PDDXElement* e = sec.Elements().Find(pddx::kNumberOfDrops))
                    if (pddx::TryWhole16(e->Value(), n) && n > 0) drops = n;
            }
            std::string key(pddx::kDropDataPrefix);
            const std::size_t keyBase = key.size();
            for (int j = 1; j <= drops; ++j) {
                try {
                    PDDXElement& drop = sec.AddDropData(static_cast<std::int16_t>(j));
                    key.resize(keyBase);
                    key += pddx::NumberText(j);
                    drop.setValue(src.get(fileId, key));
                } catch (const PDDXError&) {
                }
            }
        } catch (const PDDXError&) {
            // A location the data set holds already (or a counter it cannot advance): skipped.
        }
    }

    // 6.-8. Calibration records.
    if (plan.calibrationsGiven) state.NumberCalibrations = static_cast<std::int16_t>(plan.calibrations);
    for (int i = 1; i <= plan.calibrations; ++i) {
        try {
            std::string fileSection = numbered(pddx::kCalibrationRecordPrefix, i);
            const std::uint32_t fileId = src.sectionId(fileSection);
            PDDXSection& sec = pddx.AddOrvaneHistory(skipCounters ? 0 : static_cast<std::int16_t>(i));
            for (const PDDXElementRow& el : schema.CalibrationRecord)
                sec.Elements()[el.Handle].setValue(src.get(fileId, el.Handle));
        } catch (const PDDXError&) {
        }
    }
}

}  // namespace

void ReadPDDXText(std::string_view text, const std::string& path, PDDXFile& pddx, bool skipCounters,
                  CalibState& state) {
    readFrom(PDDXSource::view(text, path), pddx, skipCounters, state);
}

void ReadPDDXFile(const std::string& path, PDDXFile& pddx, bool skipCounters, CalibState& state) {
    readFrom(PDDXSource::load(path), pddx, skipCounters, state);
}

void ReadPDDXElement(const PDDXSource& source, const PDDXElement& element, PDDXFile& pddx, bool skipCounters) {
    readKey(source, element.SectionName(), element.Handle(), pddx, skipCounters);
}

void ReadPDDXElement(const std::string& path, const PDDXElement& element, PDDXFile& pddx, bool skipCounters) {
    if (skipCounters && isCounterKey(element.Handle())) return;
    ReadPDDXElement(PDDXSource::load(path), element, pddx, skipCounters);
}
