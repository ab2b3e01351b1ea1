#include "platform/IniFile.h"

#include "platform/FileSystem.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <sys/stat.h>
#include <time.h>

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
    ini.order_.resize(ini.lines_.size());
    for (std::size_t i = 0; i < ini.order_.size(); ++i) ini.order_[i] = i;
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
    for (std::size_t i : order_) {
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

std::size_t IniFile::insertAfter(std::size_t anchor, Line line) {
    const std::size_t id = lines_.size();
    lines_.push_back(std::move(line));
    if (!order_.empty() && order_.back() == anchor) {
        order_.push_back(id);
    } else {
        auto it = std::find(order_.begin(), order_.end(), anchor);
        order_.insert(it == order_.end() ? it : it + 1, id);
    }
    return id;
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
        order_.push_back(lines_.size());
        lines_.push_back(std::move(header));
    }
    Section& target = sections_[static_cast<std::size_t>(s)];
    const std::size_t anchor = target.lines.empty() ? target.header : target.lines.back();
    Line line;
    line.raw = k + "=" + std::string(value);
    line.section = s;
    line.key = k;
    line.value = unquote(trim(value));
    const std::size_t id = insertAfter(anchor, std::move(line));
    target.lines.push_back(id);
    index_.emplace(indexKey(sec, k), id);
}

std::string IniFile::text() const {
    std::size_t total = 0;
    for (const auto& l : lines_) total += l.raw.size() + 2;
    std::string out;
    out.reserve(total);
    for (std::size_t i : order_) {
        const Line& l = lines_[i];
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

namespace {

// Readers ask for one key at a time, often hundreds of keys of one file in a row. The
// parsed file is kept for the next call as long as the file is the same one: same inode,
// size and modification time. File times are coarse (a few milliseconds), so a file
// changed within the last moments could change again without its time changing: such a
// file is parsed again on every call until it has been left alone for a while.
constexpr long long kSettledNs = 200'000'000;

long long nsOf(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

struct CachedIni {
    std::filesystem::path path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    std::shared_ptr<const IniFile> ini;
    bool settled = false;  // the file was older than kSettledNs when it was read
};

std::mutex cacheMutex;
std::vector<CachedIni> cache;  // most recent last
constexpr std::size_t kCacheSize = 4;

std::shared_ptr<const IniFile> loadCached(const std::filesystem::path& requested) {
    std::filesystem::path path = requested;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        path = resolvePathNoCase(requested);
        if (::stat(path.c_str(), &st) != 0) return std::make_shared<const IniFile>();
    }
    if (!S_ISREG(st.st_mode)) return std::make_shared<const IniFile>();
    auto same = [&](const CachedIni& c) {
        return c.path.native() == path.native() && c.dev == st.st_dev && c.ino == st.st_ino && c.size == st.st_size &&
               c.mtime.tv_sec == st.st_mtim.tv_sec && c.mtime.tv_nsec == st.st_mtim.tv_nsec;
    };
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->settled && same(*it)) {
                CachedIni hit = *it;
                cache.erase(it);
                cache.push_back(hit);
                return hit.ini;
            }
    }
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool settled = nsOf(now) - nsOf(st.st_mtim) > kSettledNs;
    std::shared_ptr<const IniFile> ini;
    try {
        ini = std::make_shared<const IniFile>(IniFile::parse(readFileBytes(path)));
    } catch (const FileError&) {
        return std::make_shared<const IniFile>();
    }
    std::lock_guard<std::mutex> lock(cacheMutex);
    std::erase_if(cache, [&](const CachedIni& c) { return c.path.native() == path.native(); });
    if (cache.size() >= kCacheSize) cache.erase(cache.begin());
    cache.push_back(CachedIni{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, ini, settled});
    return ini;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    int bufferSize, const std::filesystem::path& path) {
    const std::shared_ptr<const IniFile> file = loadCached(path);
    const IniFile& ini = *file;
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
