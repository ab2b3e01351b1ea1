/*
 * Builds damaged or edited copies of a good interim save (CRLF-separated lines, "[Section]"
 * headings and "key=value" lines) and predicts how loading each copy should turn out. SavedLines
 * splits a save into key lines with byte offsets. Each generator splices new text at those offsets
 * and returns SaveVariant records of kind, description, key and text. ExpectedOutcome maps one
 * record to a SaveOutcome by its kind and key alone, without loading anything.
 */
#include "tests/support/SaveVariants.h"

#include <regex>
#include <set>
#include <string_view>

namespace skmtest {

// Keeps only lines that are non-empty, do not start with '[' and contain '='; key and value are
// cut at the first '=' and trimmed of spaces and tabs. `at` is where the line starts and `end` is
// where its "\r\n" starts, or the text's size for a final line without one.
std::vector<SavedLine> SavedLines(const std::string& text) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return std::string(s);
    };
    std::vector<SavedLine> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(at, end - at);
        const std::size_t eq = line.find('=');
        if (!line.empty() && line[0] != '[' && eq != std::string_view::npos)
            lines.push_back({trim(line.substr(0, eq)), trim(line.substr(eq + 1)), at, end});
        // Skips the two bytes of "\r\n"; after a final line without one, `at` passes the size and
        // the loop ends.
        at = end + 2;
    }
    return lines;
}

// Each key line gives Removed, Emptied, WrongType and GivenTwice variants, plus EmptyItem for a
// list value and two CountChanged variants for a count key. Then one SectionTwice variant, and
// five Cut variants when there are more than 60 key lines.
std::vector<SaveVariant> SaveVariants(const std::string& good, const std::string& section,
                                      const std::string& key, const std::string& other) {
    using K = SaveVariant::Kind;
    const std::vector<SavedLine> lines = SavedLines(good);
    std::vector<SaveVariant> out;
    auto replaced = [&](const SavedLine& l, const std::string& by) {
        std::string text = good;
        // Replaces the whole line including its "\r\n", so an empty `by` removes the line
        // entirely.
        text.replace(l.at, l.end + 2 - l.at, by);
        return text;
    };
    for (const SavedLine& l : lines) {
        const std::string& k = l.key;
        out.push_back({K::Removed, k + " removed", k, replaced(l, "")});
        out.push_back({K::Emptied, k + " emptied", k, replaced(l, k + "=\r\n")});
        // A list's first value, or a word for anything else.
        const std::size_t comma = l.value.find(',');
        // A lone "," is not treated as a list. For "1,2,3", WrongType writes "x,2,3" and EmptyItem
        // writes ",2,3".
        const bool list = comma != std::string::npos && l.value != ",";
        out.push_back({K::WrongType, k + " of the wrong type", k,
                       replaced(l, k + "=" + (list ? "x" + l.value.substr(comma) : "x") + "\r\n")});
        // Keeps the original line and adds a second one whose value has "1" appended, so "3" is
        // followed by "31".
        out.push_back({K::GivenTwice, k + " given twice with two values", k,
                       replaced(l, good.substr(l.at, l.end - l.at) + "\r\n" + k + "=" + l.value + "1\r\n")});
        if (list) out.push_back({K::EmptyItem, k + " with an empty item", k, replaced(l, k + "=" + l.value.substr(comma) + "\r\n")});
        // A count one more or one less than the lists and trials it counts.
        static const std::set<std::string> counts = {"NumberOfDeflectionSensors", "NumberLoadLevels",
                                                     "NumberDropsPerLoadLevel", "LoadCellRefTrials", "RefTrials",
                                                     "RelTrials"};
        // These keys' values must start with an integer, or std::stoi throws. Their variants carry
        // an empty key because the mismatch lies between the count and what it counts, not in the
        // count's own line.
        if (counts.count(k))
            for (const int by : {-1, 1})
                out.push_back({K::CountChanged, k + " changed by " + std::to_string(by), "",
                               replaced(l, k + "=" + std::to_string(std::stoi(l.value) + by) + "\r\n")});
    }
    // Appends a second "[section]" holding `key=other` at the end of the save, which assumes the
    // save ends with "\r\n".
    out.push_back({K::SectionTwice, "a section given twice", key, good + "[" + section + "]\r\n" + key + "=" + other + "\r\n"});
    // Five cut points inside the text: after the ninth key line, 3 bytes into the 41st, after the
    // middle one, 5 bytes into the thirtieth from the end, and just before the last. With 61 lines
    // the middle is lines[30] and the fourth point is in lines[31].
    if (lines.size() > 60)
        for (const std::size_t cut : {lines[8].end + 2, lines[40].at + 3, lines[lines.size() / 2].end + 2,
                                      lines[lines.size() - 30].at + 5, lines.back().at})
            out.push_back({K::Cut, "cut at byte " + std::to_string(cut), "", good.substr(0, cut)});
    return out;
}

// Removes the InterimFileVersion line and then, on top of that, removes each other key line in
// turn, renames the first section and removes the first section. Returns nothing when the version
// line is absent or is the save's first line, since the search needs a "\r\n" before it.
std::vector<SaveVariant> VersionlessVariants(const std::string& good) {
    using K = SaveVariant::Kind;
    const std::string versionLine = "InterimFileVersion=";
    const std::size_t at = good.find("\r\n" + versionLine);
    if (at == std::string::npos) return {};
    std::string base = good;
    // Erases from the line's start through its own "\r\n".
    base.erase(at + 2, good.find("\r\n", at + 2) + 2 - (at + 2));
    std::vector<SaveVariant> out{{K::Removed, "the version line removed", "InterimFileVersion", base}};
    const std::vector<SavedLine> lines = SavedLines(base);
    for (const SavedLine& l : lines) {
        std::string text = base;
        text.erase(l.at, l.end + 2 - l.at);
        out.push_back({K::Removed, "without the version line, " + l.key + " removed", l.key, text});
    }
    // The first section: its header line and the key lines up to the next section.
    const std::size_t open = base.find('[');
    const std::size_t close = base.find("]\r\n", open);
    const std::size_t next = base.find("\r\n[", close);
    // Needs a first heading and a later section; with one section only the removal variants are
    // returned.
    if (open == std::string::npos || close == std::string::npos || next == std::string::npos) return out;
    const std::string name = base.substr(open + 1, close - open - 1);
    std::string firstKey;
    for (const SavedLine& l : lines)
        if (l.at > close && l.at < next) {
            firstKey = l.key;
            break;
        }
    std::string renamed = base;
    renamed.replace(open + 1, name.size(), name + " (renamed)");
    out.push_back({K::SectionRenamed, "without the version line, [" + name + "] renamed", firstKey, renamed});
    std::string removed = base;
    // Erases from '[' up to the next heading's '[', removing the heading and every line of the
    // first section.
    removed.erase(open, next + 2 - open);
    out.push_back({K::SectionRemoved, "without the version line, [" + name + "] removed", firstKey, removed});
    return out;
}

namespace {

// The first item of a value (up to a comma) when it is a plain number: an optional sign,
// digits, and a point with digits after it; its length, 0 when it is none.
std::size_t leadingNumber(const std::string& value) {
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    if (i == digits) return 0;
    if (i < value.size() && value[i] == '.') {
        ++i;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    }
    std::size_t end = i;
    while (end < value.size() && value[end] == ' ') ++end;
    // Trailing spaces are allowed before a comma or the end but are not counted: "12.5 , 3" gives
    // 4, "-3." gives 3, while ".5", "+" and "12abc" give 0.
    return end == value.size() || value[end] == ',' ? i : 0;
}

}  // namespace

// For each key line: Removed, Moved under every heading of another name, OtherDateKind for a date
// or time value, and DecimalComma for a leading number. Then a Cut after every "\r\n" that has
// text after it.
std::vector<SaveVariant> EditedSaveVariants(const std::string& good) {
    using K = SaveVariant::Kind;
    const std::vector<SavedLine> lines = SavedLines(good);
    // The headings, where each section's lines begin.
    struct Heading {
        std::string name;
        std::size_t end;  // after its line end
    };
    std::vector<Heading> headings;
    for (std::size_t at = 0; at < good.size();) {
        std::size_t end = good.find("\r\n", at);
        if (end == std::string::npos) end = good.size();
        // A heading's name runs to the first ']' after '['; `end` is just past its line's "\r\n".
        if (good[at] == '[') headings.push_back({good.substr(at + 1, good.find(']', at) - at - 1), end + 2});
        at = end + 2;
    }
    std::vector<SaveVariant> out;
    for (const SavedLine& l : lines) {
        const std::string line = good.substr(l.at, l.end + 2 - l.at);
        std::string removed = good;
        removed.erase(l.at, line.size());
        out.push_back({K::Removed, l.key + " removed", l.key, removed});

        // Under the heading of every section but its own: an exemption of one section too
        // many shows wherever it is.
        std::size_t own = 0;
        while (own + 1 < headings.size() && headings[own + 1].end <= l.at) ++own;
        // `own` is the last heading ending at or before the line, or heading 0 for lines above
        // every heading. Headings that repeat the own section's name are skipped, so a move never
        // lands in a section of the same name.
        for (std::size_t h = 0; h < headings.size(); ++h) {
            if (h == own || headings[h].name == headings[own].name) continue;
            const Heading& to = headings[h];
            std::string moved = removed;
            // `moved` already lacks the line, so a heading below it has shifted up by the line's
            // length. For a 20-byte line at 100, a heading ending at 300 receives it at 280.
            moved.insert(to.end > l.at ? to.end - line.size() : to.end, line);
            out.push_back({K::Moved, l.key + " moved into [" + to.name + "]", l.key, moved});
        }

        // A date where the save writes one, a clock time in its place, and the other way.
        static const std::regex date(R"(\d{1,2}[-/](\d{1,2}|[A-Za-z]{3})[-/]\d{4})");
        static const std::regex time(R"(\d{1,2}:\d{2}(:\d{2})?)");
        // Dates such as "15-Mar-2024" or "3/15/2024" and times such as "8:05" or "08:05:30" are
        // each swapped for one fixed value of the other kind.
        const bool isDate = std::regex_match(l.value, date);
        if (isDate || std::regex_match(l.value, time)) {
            const std::string other = isDate ? "08:05" : "2026-12-17";
            out.push_back({K::OtherDateKind, l.key + (isDate ? " a clock time" : " a date"), l.key,
                           good.substr(0, l.at) + l.key + "=" + other + "\r\n" + good.substr(l.end + 2)});
        }

        // Only the leading number changes and the rest of the value stays: "12.5, 3" becomes
        // "12,5, 3" and "7" becomes "7,0".
        if (const std::size_t n = leadingNumber(l.value)) {
            const std::string number = l.value.substr(0, n);
            const std::size_t point = number.find('.');
            const std::string comma =
                point == std::string::npos ? number + ",0" : number.substr(0, point) + "," + number.substr(point + 1);
            out.push_back({K::DecimalComma, l.key + " with a decimal comma", l.key,
                           good.substr(0, l.at) + l.key + "=" + comma + l.value.substr(n) + "\r\n" +
                               good.substr(l.end + 2)});
        }
    }
    for (std::size_t at = 0; at < good.size();) {
        std::size_t end = good.find("\r\n", at);
        // Stops at the first line without "\r\n" or at the save's final "\r\n", so the full text
        // never appears as a cut.
        if (end == std::string::npos || end + 2 >= good.size()) break;
        out.push_back({K::Cut, "cut after byte " + std::to_string(end + 2), "", good.substr(0, end + 2)});
        at = end + 2;
    }
    return out;
}

std::vector<SaveVariant> MarkedSaveVariants(const std::string& good) {
    const std::string mark = "\xEF\xBB\xBF";
    std::vector<SaveVariant> out = {{SaveVariant::Kind::Marked, "the save with a byte-order mark", "", mark + good}};
    // With empty section, key and other, only the Removed variants of SaveVariants are kept, each
    // prefixed with the same mark.
    for (SaveVariant& v : SaveVariants(good, "", "", ""))
        if (v.kind == SaveVariant::Kind::Removed)
            out.push_back({v.kind, v.what + ", with a byte-order mark", v.key, mark + v.text});
    return out;
}

// One variant per heading with its "]" deleted, then one per key line that repeats the line, with
// "1" appended to its value, under an unclosed copy of its section's heading.
std::vector<SaveVariant> UnclosedHeadingVariants(const std::string& good) {
    // Where the heading of the line starting at `at` or before it starts.
    auto headingBefore = [&](std::size_t at) {
        const std::size_t found = good.rfind("\r\n[", at);
        return found == std::string::npos ? std::size_t{0} : found + 2;
    };
    std::vector<SaveVariant> out;
    // Starts at 0 when the save opens with a heading, otherwise at the "\r\n" before the first
    // one.
    for (std::size_t at = good.starts_with('[') ? 0 : good.find("\r\n[");
         at != std::string::npos; at = good.find("\r\n[", at + 1)) {
        // Searching back from `at + 1` finds the "\r\n[" at `at` itself, or none when the heading
        // opens the save, giving 0.
        const std::size_t heading = headingBefore(at + 1);
        const std::size_t close = good.find("]\r\n", heading);
        if (close == std::string::npos) break;
        std::string text = good;
        text.erase(close, 1);
        out.push_back({SaveVariant::Kind::HeadingUnclosed,
                       "the heading " + good.substr(heading, close + 1 - heading) + " without its \"]\"", "", text});
    }
    for (const SavedLine& l : SavedLines(good)) {
        // The heading of the line's section, without its "]".
        const std::size_t heading = headingBefore(l.at);
        const std::string unclosed = good.substr(heading, good.find(']', heading) - heading);
        std::string text = good;
        // Inserts after the line's "\r\n", for example "[Section\r\nkey=value1\r\n".
        text.insert(l.end + 2, unclosed + "\r\n" + l.key + "=" + l.value + "1\r\n");
        out.push_back({SaveVariant::Kind::GivenTwice, l.key + " given again after " + unclosed, l.key, text});
    }
    return out;
}

// Decided by key membership in the fixed sets. Moved is settled first and the keys that are not
// read back next; the switch then handles the rest. CountChanged and Cut variants carry an empty
// key, so they are always Refused.
SaveOutcome ExpectedOutcome(const SaveVariant& v) {
    using K = SaveVariant::Kind;
    static const std::set<std::string> freeTexts = {
        "DeviceOwner", "DeviceSerialNumber", "CalibrationComment", "NewSensorCalibrationCenterGain", "CalibrationCenter", "CalibrationCenterOperator", "Notes",
        // The PDDX header and the texts of a center that no configuration gave.
        "PDDXVersionNumber", "DelimiterSymbol", "DecimalSymbol", "SignalConditionerSerialNumber",
        "AtoDBoardSerialNumber", "ReferenceLoadCellName", "ReferenceLoadCellGain", "ReferenceLoadCellUnits",
        "AccelerometerSerialNumber", "AccelerometerModelNumber", "AccelDailyCalibrationTemperatureUnit", "AccelGain",
        "LocationOfFWDDataTransfer"};
    static const std::set<std::string> notReadBack = {"SensorFinalDate", "FileName", "EndTime", "EndDate",
                                                      "DeflectionUnits", "LoadUnits"};
    // Of those, the dates and times: not needed, but one given holds a date or a time.
    static const std::set<std::string> datesNotReadBack = {"SensorFinalDate", "EndTime", "EndDate"};
    static const std::set<std::string> mayBeMissing = {"DeviceOwnerFolder", "DeviceOwnerSNFolder",
                                                       "DeviceOwnerSNDateFolder", "InterimFileVersion", "LoadPlateRadius",
                                                       "SensorSerialNumbers", "LoadCellSerialNumber",
                                                       "DeviceDesignationName"};
    // Texts of any words: a word in place of one is still text.
    static const std::set<std::string> texts = {
        "PDDXVersionNumber", "DelimiterSymbol", "DecimalSymbol", "VersionNumber", "SignalConditionerSerialNumber",
        "AtoDBoardSerialNumber", "ReferenceLoadCellName", "ReferenceLoadCellGain", "ReferenceLoadCellUnits",
        "AccelerometerSerialNumber", "AccelerometerModelNumber", "AccelDailyCalibrationTemperatureUnit", "AccelGain",
        "LocationOfFWDDataTransfer", "SensorSerialNumbers", "LoadCellSerialNumber", "DeviceDesignationName"};
    const std::string& k = v.key;
    const bool free = freeTexts.count(k) > 0;
    // A key that no table of the save knows may stand in any section; one it knows may not.
    if (v.kind == K::Moved) return k == "DeflectionUnits" || k == "LoadUnits" ? SaveOutcome::NotReadBack : SaveOutcome::Refused;
    // A date or time key that is not read back gives NotReadBack only when Removed. EndDate with
    // WrongType falls to the switch and is Refused, while FileName with WrongType gives
    // NotReadBack.
    if (notReadBack.count(k) && v.kind != K::GivenTwice && v.kind != K::EmptyItem &&
        (!datesNotReadBack.count(k) || v.kind == K::Removed))
        return SaveOutcome::NotReadBack;
    switch (v.kind) {
    case K::Marked:
    case K::HeadingUnclosed: return SaveOutcome::Taken;
    case K::Removed: return mayBeMissing.count(k) ? SaveOutcome::Taken : SaveOutcome::Refused;
    case K::Emptied: return free ? SaveOutcome::Taken : SaveOutcome::Refused;
    case K::WrongType:
    case K::DecimalComma:
    case K::OtherDateKind:
        if (free || texts.count(k)) return SaveOutcome::Taken;
        // A folder key with a bad value, such as DeviceOwnerFolder with WrongType, gives
        // FolderNotThere; every other non-text key gives Refused.
        return k.find("Folder") != std::string::npos ? SaveOutcome::FolderNotThere : SaveOutcome::Refused;
    case K::EmptyItem: return free || k == "SensorSerialNumbers" ? SaveOutcome::Taken : SaveOutcome::Refused;
    case K::GivenTwice:
    case K::CountChanged:
    case K::SectionTwice:
    case K::Cut:
    case K::SectionRenamed:
    case K::SectionRemoved:
    case K::Moved: break;
    }
    return SaveOutcome::Refused;
}

}  // namespace skmtest
