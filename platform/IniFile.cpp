/*
 * Parses INI bytes in one pass into compact entries that hold offsets into the text, answers
 * look-ups from them, and keeps edits beside the text for text() to merge back. build() passes
 * each line from ini::ForEachLine to addSection or insertEntry. A section stays a contiguous run
 * of entries, searched by a scan, until it is given again, grows past kScanLimit keys or gains a
 * key through set(). From then on its entries live in the shared open-addressing table slots_.
 * set() appends new and rewritten lines to edited_ and indexes them by parsed line start
 * (replaced_, insertedAfter_) or in tail_.
 */
#include "platform/IniFile.h"

#include "platform/CharClass.h"
#include "platform/FileSystem.h"
#include "platform/IniLines.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>


namespace plat {

namespace {

// Hash of a key alone (entries of one section compare it first); never 0.
std::uint32_t keyHash(std::string_view key) { return static_cast<std::uint32_t>(hashNoCase(key)) | 1u; }

// Table position of a key of a section; never 0.
std::uint32_t slotHash(std::uint32_t section, std::uint32_t key) {
    // The section id fills the high half and the key hash the low half, so one key in two sections
    // gets two slots; the multiply and shift spread both halves into the upper 32 bits taken
    // below.
    std::uint64_t h = (static_cast<std::uint64_t>(section) << 32 | key) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    // The low bit is set so that 0 stays free as the empty-slot mark of Slot.
    return static_cast<std::uint32_t>(h >> 32) | 1u;
}

// A section that appears once and holds at most this many keys is scanned, not hashed: its
// entries lie together and readers ask for them in file order, so a scan from the last key
// found stays in the cache where a hash table's probes would not (a test location of a
// hundred drops is one such section).
constexpr std::uint32_t kScanLimit = 128;

}  // namespace

// Paired with NoCaseEq for sectionIds_, so names that differ only in ASCII case map to one id.
std::size_t IniFile::NoCaseHash::operator()(std::string_view s) const {
    return static_cast<std::size_t>(hashNoCase(s));
}
bool IniFile::NoCaseEq::operator()(std::string_view a, std::string_view b) const { return equalsNoCase(a, b); }

IniFile::IniFile() noexcept = default;
IniFile::IniFile(const IniFile&) = default;
IniFile::IniFile(IniFile&&) = default;
IniFile& IniFile::operator=(const IniFile&) = default;
IniFile& IniFile::operator=(IniFile&&) = default;
IniFile::~IniFile() = default;

// The bytes are copied once into own_, and every offset refers to that copy.
IniFile IniFile::parse(std::string_view bytes) { return adopt(std::string(bytes)); }

IniFile IniFile::adopt(std::string bytes) {
    IniFile ini;
    ini.own_ = std::move(bytes);
    ini.owning_ = true;
    ini.build();
    return ini;
}

IniFile IniFile::view(std::string_view bytes) {
    IniFile ini;
    ini.ext_ = bytes;
    ini.owning_ = false;
    ini.build();
    return ini;
}

// Any FileError from resolving or reading the path yields an empty IniFile, so a missing file
// reads as one without sections; other exceptions, such as the size limit of build(), pass
// through.
IniFile IniFile::load(const std::filesystem::path& path) {
    try {
        return adopt(readFileBytes(resolvePathNoCase(path)));
    } catch (const FileError&) {
        return IniFile();
    }
}

// Ids are indices into infos_, given in order of first appearance. `name` must be a view into
// buffer `buf` (0 the parsed bytes, else edited_[buf - 1]), because only its offset is stored.
// `first` is the current end of entries_, where the section's first key goes.
IniFile::SectionId IniFile::addSection(std::string_view name, std::uint32_t buf) {
    const SectionId id = static_cast<SectionId>(infos_.size());
    sectionIds_.emplace(std::string(name), id);
    SectionInfo info;
    info.nameBuf = buf;
    info.nameOff = static_cast<std::uint32_t>(name.data() - textOf(buf).data());
    info.nameLen = static_cast<std::uint32_t>(name.size());
    info.first = static_cast<std::uint32_t>(entries_.size());
    infos_.push_back(info);
    return id;
}

// A heading switches the current section, either making it or, when it is given again, moving it
// into the table. Each key line goes to insertEntry. `anchor` follows the last key line of the
// section's first occurrence, the place where set() inserts new keys.
void IniFile::build() {
    const std::string_view text = bytes();
    // Offsets are 32-bit: a text beyond 4 GB is no settings or data file of this system.
    if (text.size() >= UINT32_MAX)
        throw std::length_error("INI text too large to read: " + std::to_string(text.size()) + " bytes");
    {
        // One entry per LF plus one, so entries_ does not reallocate while parsing; a text whose
        // lines end in CR alone counts as one line here and grows as needed.
        std::size_t lines = 1;
        const char* base = text.data();
        const char* endp = base + text.size();
        // memchr jumps to the next LF, ++p steps past it, and the loop ends when no LF is left.
        for (const char* p = base; p < endp && (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(endp - p)))); ++p)
            ++lines;
        entries_.reserve(lines);
    }
    SectionId section = kNoSection;
    std::string_view heading;
    ini::ForEachLine(text, [&](const ini::Line& line, std::size_t start) {
        if (line.kind == ini::LineKind::Section) {
            heading = line.name;
            // Closing the previous section stops its anchor from following key lines of later
            // occurrences.
            if (section != kNoSection) infos_[section].open = false;
            auto it = sectionIds_.find(line.name);
            if (it == sectionIds_.end()) {
                // The name is a view into the parsed bytes (buf 0). The anchor starts at the
                // heading line, so that keys set() adds to a section without keys follow its
                // header.
                section = addSection(line.name, 0);
                infos_[section].anchor = static_cast<std::uint32_t>(start);
            } else {
                section = it->second;
                SectionInfo& info = infos_[section];
                // The same section again: its entries are no longer contiguous.
                if (!info.hashed) {
                    // A section given again with keys goes into the table now. One still without
                    // keys only restarts its run at the current end of entries_, so it can stay a
                    // scan.
                    if (info.count > 0) hashSection(section);
                    else info.first = static_cast<std::uint32_t>(entries_.size());
                }
            }
            return;
        }
        insertEntry(section, line.name, line.value, heading, start);
        // This also runs for a repeated key line, so the anchor moves to any key line of the open
        // occurrence.
        if (infos_[section].open) infos_[section].anchor = static_cast<std::uint32_t>(start);
    });
    if (section != kNoSection) infos_[section].open = false;
}

// Keeps the table at most half full, so n hashed entries need 2n slots; the size grows from 64 by
// doubling and stays a power of two for the masks of place() and hashFind(). Example: n = 40 needs
// 80 slots, so 64 becomes 128. Growing clears every slot and places again each entry of a section
// already marked hashed. A caller therefore grows before it marks a section hashed or pushes a new
// entry, so no entry is placed twice.
void IniFile::ensureCapacity(std::size_t n) {
    if (n * 2 <= slots_.size()) return;
    std::size_t size = std::max<std::size_t>(64, slots_.size());
    while (size < n * 2) size *= 2;
    slots_.assign(size, Slot{});
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (infos_[entries_[k].section].hashed) place(k);
}

// Linear probing from the slot chosen by the low bits. A free slot must exist, which
// ensureCapacity guarantees. The slot keeps the full slotHash, so most mismatches are skipped
// without reading the entry.
void IniFile::place(std::size_t k) {
    const std::uint32_t sh = slotHash(entries_[k].section, entries_[k].hash);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = sh & mask;
    while (slots_[i].hash) i = (i + 1) & mask;
    slots_[i] = Slot{sh, static_cast<std::uint32_t>(k)};
}

void IniFile::hashSection(SectionId section) {
    SectionInfo& info = infos_[section];
    if (info.hashed) return;
    ensureCapacity(hashedCount_ + info.count);
    info.hashed = true;
    for (std::uint32_t k = info.first; k < info.first + info.count; ++k) place(k);
    hashedCount_ += info.count;
}

// Slots are never removed, so the probe ends at the first empty slot. A matching slot hash is
// confirmed by key hash, section and a case-blind key compare, because different pairs can share a
// slot hash.
const IniFile::Entry* IniFile::hashFind(SectionId section, std::uint32_t h, std::string_view key) const {
    // No section has been hashed yet, so the table was never sized and slots_[0] does not exist.
    if (slots_.empty()) return nullptr;
    const std::uint32_t sh = slotHash(section, h);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = sh & mask; slots_[i].hash; i = (i + 1) & mask) {
        if (slots_[i].hash != sh) continue;
        const Entry& e = entries_[slots_[i].entry];
        if (e.hash == h && e.section == section && equalsNoCase(keyOf(e), key)) return &e;
    }
    return nullptr;
}

void IniFile::insertEntry(SectionId section, std::string_view key, std::string_view value, std::string_view heading,
                          std::size_t lineStart) {
    const std::uint32_t h = keyHash(key);
    SectionInfo& info = infos_[section];
    const char* base = bytes().data();
    // The first line of a key wins; every later one is noted for set(), and one with another
    // value for the check of a key given twice.
    auto repeated = [&](const Entry& first) {
        // The first line's index, taken before the push_back below can move entries_.
        const auto entry = static_cast<std::uint32_t>(&first - entries_.data());
        later_.push_back(Later{entry, static_cast<std::uint32_t>(lineStart)});
        // The same value is no conflict, but the line is still noted in later_ because set() must
        // rewrite it along with the first.
        if (valueOf(first) == value) return;
        // The heading is the current occurrence's, so a report names the section as written above
        // the later line.
        repeats_.push_back(Repeat{entry, first.keyOff, first.valOff, first.valLen,
                                  static_cast<std::uint32_t>(heading.data() - base), static_cast<std::uint32_t>(heading.size()),
                                  static_cast<std::uint32_t>(key.data() - base), static_cast<std::uint32_t>(key.size()),
                                  static_cast<std::uint32_t>(value.data() - base), static_cast<std::uint32_t>(value.size())});
    };
    if (info.hashed) {
        if (const Entry* first = hashFind(section, h, key)) {
            repeated(*first);
            return;
        }
        // Capacity is made before the push_back, so a rehash there cannot place the new entry
        // before place() below does.
        ensureCapacity(hashedCount_ + 1);
    } else {
        // An unhashed section's keys are exactly the run [first, first + count).
        for (std::size_t k = info.first; k < info.first + info.count; ++k) {
            const Entry& e = entries_[k];
            if (e.hash == h && equalsNoCase(keyOf(e), key)) {
                repeated(e);
                return;
            }
        }
    }
    entries_.push_back(Entry{section, h, static_cast<std::uint32_t>(key.data() - base),
                             static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(value.data() - base),
                             static_cast<std::uint32_t>(value.size()), 0});
    if (info.hashed) {
        place(entries_.size() - 1);
        ++hashedCount_;
    } else if (++info.count > kScanLimit) {
        hashSection(section);
    }
}

// The key is trimmed as the parser trims keys. A scan starts at the hint when it falls inside the
// run and wraps to the run's start. Keys asked in file order are then found on the first step:
// after entry k is found, the hint is k + 1.
const IniFile::Entry* IniFile::findEntry(SectionId section, std::string_view key) const {
    // kNoSection, or any other id beyond infos_, finds nothing.
    if (section >= infos_.size()) return nullptr;
    key = TrimSpacesAndTabs(key);
    const std::uint32_t h = keyHash(key);
    const SectionInfo& info = infos_[section];
    if (info.hashed) return hashFind(section, h, key);
    const std::size_t first = info.first, last = info.first + info.count;
    const std::size_t hint = hint_.at.load(std::memory_order_relaxed);
    const std::size_t start = (hint > first && hint < last) ? hint : first;
    auto scan = [&](std::size_t from, std::size_t to) -> const Entry* {
        for (std::size_t k = from; k < to; ++k) {
            const Entry& e = entries_[k];
            if (e.hash == h && equalsNoCase(keyOf(e), key)) {
                hint_.at.store(k + 1, std::memory_order_relaxed);
                return &e;
            }
        }
        return nullptr;
    };
    if (const Entry* e = scan(start, last)) return e;
    return scan(first, start);
}

IniFile::SectionId IniFile::sectionId(std::string_view section) const {
    auto it = sectionIds_.find(TrimSpacesAndTabs(section));
    return it == sectionIds_.end() ? kNoSection : it->second;
}

bool IniFile::find(SectionId section, std::string_view key, std::string_view& value) const {
    const Entry* e = findEntry(section, key);
    if (!e) return false;
    value = valueOf(*e);
    return true;
}

bool IniFile::find(std::string_view section, std::string_view key, std::string_view& value) const {
    return find(sectionId(section), key, value);
}

bool IniFile::hasSection(std::string_view section) const { return sectionId(section) != kNoSection; }

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    return findEntry(sectionId(section), key) != nullptr;
}

// The value is copied, so the result stays valid after set().
std::string IniFile::get(std::string_view section, std::string_view key, std::string_view def) const {
    std::string_view v;
    return find(section, key, v) ? std::string(v) : std::string(def);
}

// In id order, that is first appearance in the text, then the sections set() added.
std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    out.reserve(infos_.size());
    for (const SectionInfo& s : infos_) out.emplace_back(nameOf(s));
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    const SectionId id = sectionId(section);
    if (id == kNoSection) return out;
    const SectionInfo& info = infos_[id];
    if (!info.hashed) {
        for (std::size_t k = info.first; k < info.first + info.count; ++k) out.emplace_back(keyOf(entries_[k]));
    } else {
        // A hashed section's entries may be scattered (a repeated section, keys from set()), so
        // every entry is walked; this still gives them in the order they were added.
        for (const Entry& e : entries_)
            if (e.section == id) out.emplace_back(keyOf(e));
    }
    return out;
}

// Checks names and value by writing them as lines and reading them back. It then rewrites the
// existing key's first line and every later line of it, or adds a new key line after the section's
// anchor or in its tail block. A missing section is first made at the end of the text.
void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view sec = TrimSpacesAndTabs(section);
    const std::string_view k = TrimSpacesAndTabs(key);
    // A name is written only when its line reads back, by the one reading of INI lines, as
    // that name: any other would corrupt the file for every later reader, and every name
    // that reading gives is written.
    const std::string headingLine = "[" + std::string(sec) + "]";
    const ini::Line heading = ini::ReadWrittenLine(headingLine);
    if (heading.kind != ini::LineKind::Section || heading.name != sec)
        throw std::invalid_argument("Invalid section name \"" + std::string(section) + "\"");
    const std::string keyLine = std::string(k) + "=";
    const ini::Line named = ini::ReadWrittenLine(keyLine);
    if (named.kind != ini::LineKind::Key || named.name != k)
        throw std::invalid_argument("Invalid key name \"" + std::string(key) + "\"");
    // Only the kind is checked, so blanks and quotes around the value are accepted, and makeLine
    // records the value trimmed and unquoted as a reader would get it.
    if (ini::ReadWrittenLine(keyLine + std::string(value)).kind != ini::LineKind::Key)
        throw std::invalid_argument("A value cannot hold a line break (key \"" + std::string(k) + "\")");
    // An edited line is referred to as buf = index + 1 in 32 bits, so the count must stay below
    // UINT32_MAX - 1.
    if (edited_.size() >= UINT32_MAX - 1) throw std::length_error("Too many INI lines changed");

    // The new line "key=value"; the key keeps the spelling of an existing line.
    auto lineOf = [&](std::string_view keyText) {
        std::string line;
        line.reserve(keyText.size() + 1 + value.size());
        line += keyText;
        line += '=';
        line += value;
        return line;
    };
    // Points the entry into the new line: keyOff 0, and the value where a reader finds it.
    // Example: key "Gain" and value ` "7" ` give the line `Gain= "7" `; trimming leaves `"7"` at
    // 6, unquoting leaves 7, so valOff is 7 and valLen is 1. The caller sets e.buf afterwards.
    auto makeLine = [&](std::string_view keyText, Entry& e) {
        std::string line = lineOf(keyText);
        const std::string_view v = ini::Unquoted(TrimSpacesAndTabs(std::string_view(line).substr(keyText.size() + 1)));
        e.keyOff = 0;
        e.keyLen = static_cast<std::uint32_t>(keyText.size());
        e.valOff = static_cast<std::uint32_t>(v.data() - line.data());
        e.valLen = static_cast<std::uint32_t>(v.size());
        return line;
    };

    SectionId id = sectionId(sec);
    if (id != kNoSection) {
        if (const Entry* found = findEntry(id, k)) {
            const auto index = static_cast<std::uint32_t>(found - entries_.data());
            Entry& e = entries_[index];
            const std::string keyText(keyOf(e));
            const std::string_view text = bytes();
            // Already rewritten by an earlier set(): its edited line is replaced, and replaced_
            // already maps its parsed line.
            if (e.buf != 0) {
                edited_[e.buf - 1] = makeLine(keyText, e);
            } else {
                // The parsed line starts at the first byte after the previous line end (or
                // after the byte-order mark).
                std::uint32_t start = e.keyOff;
                const std::size_t first = ini::ByteOrderMarkSize(text);
                while (start > first && text[start - 1] != '\r' && text[start - 1] != '\n') --start;
                edited_.push_back(makeLine(keyText, e));
                e.buf = static_cast<std::uint32_t>(edited_.size());
                // text() puts edited_[e.buf - 1] in place of the raw line that starts at `start`.
                replaced_[start] = e.buf - 1;
            }
            // The key given again: a later line left as it was would give the key a second
            // value, and the text could no longer be read.
            for (const Later& l : later_) {
                if (l.entry != index) continue;
                // Each later line is read again from the parsed bytes and keeps its own spelling
                // of the key with the new value; replaceParsedLine overwrites one an earlier set()
                // already replaced.
                const char* lineBegin = text.data() + l.lineStart;
                const std::string_view raw(lineBegin,
                                           static_cast<std::size_t>(findLineBreak(lineBegin, text.data() + text.size()) -
                                                                    lineBegin));
                replaceParsedLine(l.lineStart, lineOf(ini::ReadLine(raw).name));
            }
            // Each line of the key now gives the value written: none is a key given twice.
            repeats_.erase(std::remove_if(repeats_.begin(), repeats_.end(),
                                          [&](const Repeat& r) { return r.entry == index; }),
                           repeats_.end());
            return;
        }
    } else {
        // The new heading is stored in edited_. addSection receives the name as a view after its
        // '[' with buf header + 1 and keeps only an offset, so later growth of edited_ does not
        // matter. The tail block starts with the header line.
        edited_.push_back("[" + std::string(sec) + "]");
        const std::uint32_t header = static_cast<std::uint32_t>(edited_.size() - 1);
        id = addSection(std::string_view(edited_.back()).substr(1, sec.size()), header + 1);
        infos_[id].tailBlock = static_cast<std::int32_t>(tail_.size());
        tail_.push_back({header});
    }
    // A new key of the section: its entries leave the parsed order, so it is hashed.
    hashSection(id);
    ensureCapacity(hashedCount_ + 1);
    Entry e;
    e.section = id;
    e.hash = keyHash(k);
    edited_.push_back(makeLine(k, e));
    e.buf = static_cast<std::uint32_t>(edited_.size());
    const SectionInfo& info = infos_[id];
    // Sections made by set() gather their keys in their tail block; parsed ones queue them after
    // the anchor line, in the order of the set() calls.
    if (info.tailBlock >= 0) tail_[static_cast<std::size_t>(info.tailBlock)].push_back(e.buf - 1);
    else insertedAfter_[info.anchor].push_back(e.buf - 1);
    entries_.push_back(e);
    place(entries_.size() - 1);
    ++hashedCount_;
}

// The replacement is keyed by the parsed line's start, the same offset ForEachRawLine hands to
// text().
void IniFile::replaceParsedLine(std::uint32_t start, std::string line) {
    if (const auto it = replaced_.find(start); it != replaced_.end()) {
        edited_[it->second] = std::move(line);
        return;
    }
    if (edited_.size() >= UINT32_MAX - 1) throw std::length_error("Too many INI lines changed");
    edited_.push_back(std::move(line));
    replaced_[start] = static_cast<std::uint32_t>(edited_.size() - 1);
}

// Walks the raw parsed lines, swapping in replaced ones and following each anchor with its
// inserted lines, then appends the tail blocks. put() writes a line's end only when another line
// follows; the end waits in `owed` until then. Example: `a=1` without an end plus a new section
// [S] with k=v gives `a=1`, CR LF, `[S]`, CR LF, `k=v`, and no end at the close.
std::string IniFile::text() const {
    const std::string_view text = bytes();
    const std::size_t mark = ini::ByteOrderMarkSize(text);
    // The file's last line end, the form of the lines added at its end (CR LF when it has
    // none); a file whose last line has no end keeps it so, whatever is added after it.
    std::string_view lastEnd = kCrLf;
    if (const std::size_t at = text.find_last_of("\r\n"); at != std::string_view::npos) {
        // at > mark keeps at - 1 within the text after the byte-order mark.
        const bool crLf = text[at] == '\n' && at > mark && text[at - 1] == '\r';
        lastEnd = crLf ? text.substr(at - 1, 2) : text.substr(at, 1);
    }
    // An empty text, or one that is only a mark, is not open, so a line added to a new file is
    // ended.
    const bool endsOpen = text.size() > mark && text.back() != '\r' && text.back() != '\n';

    std::size_t total = text.size() + 16;
    for (const std::string& l : edited_) total += l.size() + 2;
    std::string out;
    out.reserve(total);
    // A byte-order mark stays where it was, before the first line.
    out += text.substr(0, mark);
    // Each line is put out with the end it owes, given when the next line comes (an added
    // line after a last line without an end needs one there, in the form of the added line).
    bool any = false;
    std::string_view owed;
    auto put = [&](std::string_view line, std::string_view end, std::string_view form) {
        // An empty `owed` means the previous line was the parsed last line without an end, so
        // `form` separates it from the added line.
        if (any) out += owed.empty() ? form : owed;
        out += line;
        owed = end;
        any = true;
    };
    ini::ForEachRawLine(text, [&](std::size_t start, std::string_view raw) {
        const std::size_t stop = start + raw.size();
        const std::string_view end = text.substr(stop, ini::LineEndSize(text, stop));
        if (!replaced_.empty()) {
            auto r = replaced_.find(static_cast<std::uint32_t>(start));
            // Only the line's bytes change; the parsed line's own end is still written after it.
            if (r != replaced_.end()) raw = edited_[r->second];
        }
        put(raw, end, lastEnd);
        if (!insertedAfter_.empty()) {
            auto it = insertedAfter_.find(static_cast<std::uint32_t>(start));
            if (it != insertedAfter_.end()) {
                // A key added after a line takes that line's end.
                const std::string_view form = end.empty() ? lastEnd : end;
                for (std::uint32_t i : it->second) put(edited_[i], form, form);
            }
        }
    });
    for (const auto& block : tail_)
        for (std::uint32_t i : block) put(edited_[i], lastEnd, lastEnd);
    // Unless the parsed text ended without an end, the end still owed closes the text.
    if (!endsOpen) out += owed;
    return out;
}

// The 60 is counted in bytes of the view.
std::string QuotedValue(std::string_view value) {
    constexpr std::size_t shown = 60;
    return "\"" + (value.size() > shown ? std::string(value.substr(0, shown)) + "..." : std::string(value)) + "\"";
}

std::string GivenTwiceProblem(const KeyGivenTwice& twice) {
    return "the key is given twice, with the values " + QuotedValue(twice.first) + " and " + QuotedValue(twice.second);
}

IniFile ReadProfileForWrite(const std::filesystem::path& path, IfMissing missing) {
    std::error_code ec;
    IniFile ini;
    // Refused reads the file whatever exists() says, so a missing file fails in readFileBytes. A
    // skipped read leaves an empty IniFile, which has no repeats and passes the check.
    if (missing == IfMissing::Refused || std::filesystem::exists(path, ec)) ini = IniFile::adopt(readFileBytes(path));
    if (const auto twice = FindKeyGivenTwice(ini))
        throw FileError(path, "[" + twice->section + "] " + twice->key + ": " + GivenTwiceProblem(*twice) +
                                  "; the file is not written into");
    return ini;
}

std::string WriteProfileKeyReason(std::string_view section, std::string_view key, std::string_view value,
                                  const std::filesystem::path& path) {
    // FileError and invalid_argument become their text, and a FileError without a description gets
    // the generic reason. Other exceptions, such as length_error from build() or set(), are not
    // caught here.
    try {
        const std::filesystem::path actual = resolvePathNoCase(path);
        IniFile ini = ReadProfileForWrite(actual);
        ini.set(section, key, value);
        writeFileAtomic(actual, ini.text());
        return {};
    } catch (const FileError& e) {
        return e.description().empty() ? std::string("the file could not be written") : e.description();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& path) {
    return WriteProfileKeyReason(section, key, value, path).empty();
}

namespace {

// The line (counted from 1, as platform/IniLines.h reads lines) of each offset, in order.
std::vector<std::size_t> linesOf(std::string_view text, std::vector<std::size_t> offsets) {
    // Offsets are ordered through an index permutation, so results come back in the given order.
    // Each offset gets the first line whose end is at or past it, and the callback stops the walk
    // once all are placed. Example: offsets {8, 0} in `a=1`, LF, `b=2`, LF, `a=3` give lines {3,
    // 1}.
    std::vector<std::size_t> order(offsets.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
    std::vector<std::size_t> lines(offsets.size(), 0);
    std::size_t next = 0, number = 0;
    ini::ForEachRawLine(text, [&](std::size_t start, std::string_view raw) {
        ++number;
        while (next < order.size() && offsets[order[next]] <= start + raw.size()) lines[order[next++]] = number;
        return next < order.size();
    });
    return lines;
}

}  // namespace

// Repeats are in file order, so the first one the filter accepts is the earliest conflicting later
// line. The filter sees the heading and key as that later line's text writes them. Line numbers
// cost a pass over the text only for the one repeat returned.
std::optional<KeyGivenTwice> FindKeyGivenTwice(const IniFile& ini, const KeyFilter& judged) {
    const std::string_view text = ini.bytes();
    auto at = [&](std::uint32_t off, std::uint32_t len) { return text.substr(off, len); };
    for (const IniFile::Repeat& r : ini.repeats_) {
        const std::string_view section = at(r.headingOff, r.headingLen);
        const std::string_view key = at(r.keyOff, r.keyLen);
        if (judged && !judged(section, key)) continue;
        const std::vector<std::size_t> lines = linesOf(text, {r.firstKeyOff, r.keyOff});
        return KeyGivenTwice{std::string(section), std::string(key), std::string(at(r.firstValOff, r.firstValLen)),
                             std::string(at(r.valOff, r.valLen)), lines[0], lines[1]};
    }
    return std::nullopt;
}

}  // namespace plat
