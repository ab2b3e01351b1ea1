/*
 * Finds the first key of an ini file that a key table places in another section than the one the
 * file gives it in. Each table's names are indexed once under a look-up form (case folded, digits
 * and placeholders collapsed to '#'), so a file's key reaches its candidate rows by one hash
 * look-up, and namedBy then confirms each candidate exactly. A key is misplaced only when a
 * matching row puts it elsewhere, no matching row puts it in its own section, and the PDDX
 * template gives no element of that name there.
 */
#include "calibdata/KeyPlaces.h"

#include "calibdata/CenterKeyTable.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/PDDXModel.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace calibdata {

namespace {

namespace ik = interimkeys;
using savedkeys::Section;

char folded(char c) { return static_cast<char>(plat::foldAscii(static_cast<unsigned char>(c))); }

// Whether `key` is named by a row's name, each "{i}", "{j}" or "{k}" of it standing for a
// trial's, sensor's or set's number.
bool namedBy(std::string_view name, std::string_view key) {
    // k walks the key while n walks the name; a placeholder takes one or more digits, so "Gain{i}"
    // matches "gain12" but neither "gain" nor "gainx".
    std::size_t k = 0;
    for (std::size_t n = 0; n < name.size(); ++n) {
        // Any single character between the braces makes a placeholder; other braces are compared
        // as plain characters.
        if (name[n] == '{' && n + 2 < name.size() && name[n + 2] == '}') {
            const std::size_t first = k;
            while (k < key.size() && key[k] >= '0' && key[k] <= '9') ++k;
            if (k == first) return false;
            n += 2;
            continue;
        }
        if (k >= key.size() || folded(name[n]) != folded(key[k])) return false;
        ++k;
    }
    return k == key.size();
}

// A name as the look-up of the known keys takes it: case folded, each run of digits (of a
// file's key) or each "{i}", "{j}", "{k}" (of a row's name) one '#'.
std::string lookupForm(std::string_view name) {
    std::string form;
    form.reserve(name.size());
    for (std::size_t n = 0; n < name.size(); ++n) {
        const bool digit = name[n] >= '0' && name[n] <= '9';
        if (name[n] == '{' && n + 2 < name.size() && name[n + 2] == '}') n += 2;
        else if (!digit) {
            form += folded(name[n]);
            continue;
        }
        // Consecutive digits add one '#': "Gain{i}_{j}" and "GAIN3_12" both become "gain#_#".
        if (form.empty() || form.back() != '#') form += '#';
    }
    return form;
}

struct KnownKey {
    std::string_view name;
    Section sect;
};

using KnownMap = std::unordered_multimap<std::string, KnownKey>;

const KnownMap& knownKeys(KnownKeys which) {
    // Built once, on the first call, and shared by every later call.
    static const KnownMap center = [] {
        KnownMap k;
        for (const centerkeys::Key& key : centerkeys::Table()) k.emplace(lookupForm(key.Name), KnownKey{key.Name, key.Sect});
        return k;
    }();
    static const KnownMap save = [] {
        // The save map starts as a copy of the center map, so a save is held to the center keys
        // too.
        KnownMap k = center;
        for (const ik::Key& key : ik::Table()) k.emplace(lookupForm(key.Name), KnownKey{key.Name, key.Sect});
        for (const ik::DataSetKey& key : ik::DataSetTable()) k.emplace(lookupForm(key.Name), KnownKey{key.Name, key.Sect});
        return k;
    }();
    return which == KnownKeys::Center ? center : save;
}

}  // namespace

bool TemplatePutsItThere(std::string_view section, std::string_view key) {
    const PDDXSchema& schema = SkellmarPDDXSchema();
    const auto holds = [&](const std::vector<PDDXElementRow>& rows) {
        return std::any_of(rows.begin(), rows.end(), [&](const PDDXElementRow& r) { return plat::equalsNoCase(r.Handle, key); });
    };
    for (const PDDXSectionRow& row : schema.Sections)
        if (plat::equalsNoCase(row.Name, section) && holds(row.Elements)) return true;
    // The section must be strictly longer than the prefix: the bare prefix is no calibration
    // record.
    const std::string_view prefix = pddx::kCalibrationRecordPrefix;
    return section.size() > prefix.size() && plat::equalsNoCase(section.substr(0, prefix.size()), prefix) &&
           holds(schema.CalibrationRecord);
}

std::optional<MisplacedKey> FindMisplacedKey(const plat::IniFile& ini, KnownKeys which) {
    const KnownMap& known = knownKeys(which);
    for (const std::string& section : ini.sections()) {
        for (const std::string& key : ini.keys(section)) {
            const KnownKey* elsewhere = nullptr;
            bool here = false;
            // Rows sharing a form may differ where the form collapsed digits, so each one is
            // checked with namedBy.
            const auto [first, last] = known.equal_range(lookupForm(key));
            for (auto it = first; it != last; ++it) {
                if (!namedBy(it->second.name, key)) continue;
                if (plat::equalsNoCase(savedkeys::SectionName(it->second.sect), section)) here = true;
                else elsewhere = &it->second;
            }
            // A key no table names is ignored, as is one that any matching row puts in this
            // section.
            if (here || !elsewhere || TemplatePutsItThere(section, key)) continue;
            return MisplacedKey{section, key, std::string(savedkeys::SectionName(elsewhere->sect))};
        }
    }
    return std::nullopt;
}

}  // namespace calibdata
