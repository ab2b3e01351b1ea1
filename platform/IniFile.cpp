#include "platform/IniFile.h"

#include "platform/FileSystem.h"
#include "platform/Text1252.h"

#include <stdexcept>

namespace plat {

namespace {

std::string indexKey(std::string_view section, std::string_view key) {
    std::string k = toLower(trim(section));
    k += '\0';
    k += toLower(trim(key));
    return k;
}

// One pair of matching quotes around the whole value is not part of it.
std::string unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile IniFile::parse(std::string_view bytes) {
    IniFile ini;
    std::vector<std::string> raw = splitLines(bytes);
    ini.lines_.reserve(raw.size());
    int section = -1;
    for (auto& r : raw) {
        Line line;
        line.raw = std::move(r);
        const std::string t = trim(line.raw);
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string::npos) {
            line.isHeader = true;
            line.key = trim(std::string_view(t).substr(1, t.find(']') - 1));  // the section name
            section = static_cast<int>(ini.sections_.size());
            ini.sections_.push_back(Section{line.key, ini.lines_.size(), {}});
            line.section = section;
        } else {
            line.section = section;
            const std::size_t eq = t.find('=');
            if (section >= 0 && !t.empty() && t.front() != ';' && eq != std::string::npos && eq > 0) {
                line.key = rtrim(std::string_view(t).substr(0, eq));
                line.value = unquote(trim(std::string_view(t).substr(eq + 1)));
            }
        }
        ini.lines_.push_back(std::move(line));
    }
    ini.rebuildIndex();
    return ini;
}

IniFile IniFile::load(const std::filesystem::path& path) {
    try {
        return parse(readFileBytes(resolvePathNoCase(path)));
    } catch (const FileError&) {
        return IniFile();
    }
}

void IniFile::rebuildIndex() {
    index_.clear();
    sectionIndex_.clear();
    index_.reserve(lines_.size());
    for (auto& s : sections_) s.lines.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.isHeader) {
            sectionIndex_.emplace(toLower(l.key), l.section);
        } else if (l.section >= 0 && !l.key.empty()) {
            sections_[static_cast<std::size_t>(l.section)].lines.push_back(i);
            index_.emplace(indexKey(sections_[static_cast<std::size_t>(l.section)].name, l.key), i);
        }
    }
}

int IniFile::findSection(std::string_view section) const {
    auto it = sectionIndex_.find(toLower(trim(section)));
    return it == sectionIndex_.end() ? -1 : it->second;
}

const IniFile::Line* IniFile::find(std::string_view section, std::string_view key) const {
    auto it = index_.find(indexKey(section, key));
    return it == index_.end() ? nullptr : &lines_[it->second];
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) >= 0; }

bool IniFile::hasKey(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view def) const {
    const Line* l = find(section, key);
    return l ? l->value : std::string(def);
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (findSection(sections_[i].name) == static_cast<int>(i)) out.push_back(sections_[i].name);
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    const std::string want = toLower(trim(section));
    for (const auto& s : sections_) {
        if (toLower(s.name) != want) continue;
        for (std::size_t li : s.lines) {
            // Only the first line of a key counts, as a look-up finds only that one.
            auto it = index_.find(indexKey(s.name, lines_[li].key));
            if (it != index_.end() && it->second == li) out.push_back(lines_[li].key);
        }
    }
    return out;
}

void IniFile::insertLine(std::size_t at, Line line) {
    const bool shift = at < lines_.size();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    if (!shift) return;
    for (auto& [k, v] : index_)
        if (v >= at) ++v;
    for (auto& s : sections_) {
        if (s.header >= at) ++s.header;
        for (auto& li : s.lines)
            if (li >= at) ++li;
    }
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sec = trim(section);
    const std::string k = trim(key);
    // A line break, or a key or section name that would read back as something else,
    // would corrupt the file for every later reader.
    if (sec.empty() || hasLineBreak(sec) || sec.find(']') != std::string::npos)
        throw std::invalid_argument("Invalid section name \"" + std::string(section) + "\"");
    if (k.empty() || hasLineBreak(k) || k.find('=') != std::string::npos || k.front() == ';' || k.front() == '[')
        throw std::invalid_argument("Invalid key name \"" + std::string(key) + "\"");
    if (hasLineBreak(value)) throw std::invalid_argument("A value cannot hold a line break (key \"" + k + "\")");

    auto it = index_.find(indexKey(sec, k));
    if (it != index_.end()) {
        Line& l = lines_[it->second];
        l.raw = l.key + "=" + std::string(value);
        l.value = unquote(trim(value));
        return;
    }

    int s = findSection(sec);
    if (s < 0) {
        Line header;
        header.raw = "[" + sec + "]";
        header.isHeader = true;
        header.key = sec;
        s = static_cast<int>(sections_.size());
        header.section = s;
        sections_.push_back(Section{sec, lines_.size(), {}});
        sectionIndex_.emplace(toLower(sec), s);
        lines_.push_back(std::move(header));
    }
    Section& target = sections_[static_cast<std::size_t>(s)];
    const std::size_t at = (target.lines.empty() ? target.header : target.lines.back()) + 1;
    Line line;
    line.raw = k + "=" + std::string(value);
    line.section = s;
    line.key = k;
    line.value = unquote(trim(value));
    insertLine(at, std::move(line));
    sections_[static_cast<std::size_t>(s)].lines.push_back(at);
    index_.emplace(indexKey(sec, k), at);
}

std::string IniFile::text() const {
    std::size_t total = 0;
    for (const auto& l : lines_) total += l.raw.size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto& l : lines_) {
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    int bufferSize, const std::filesystem::path& path) {
    const IniFile ini = IniFile::load(path);
    // The classic function drops trailing blanks of the default.
    std::string value = ini.hasKey(section, key) ? ini.get(section, key) : rtrim(def);
    if (bufferSize > 0 && value.size() > static_cast<std::size_t>(bufferSize - 1))
        value.resize(static_cast<std::size_t>(bufferSize - 1));
    return value;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& path) {
    try {
        const std::filesystem::path actual = resolvePathNoCase(path);
        std::error_code ec;
        IniFile ini;
        // A file that exists but cannot be read must not be replaced by one holding only this key.
        if (std::filesystem::exists(actual, ec)) ini = IniFile::parse(readFileBytes(actual));
        ini.set(section, key, value);
        writeFileAtomic(actual, ini.text());
        return true;
    } catch (const FileError&) {
        return false;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

}  // namespace plat
