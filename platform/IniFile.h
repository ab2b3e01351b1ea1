#pragma once
// INI-style key service with the semantics of the classic profile functions:
// sections and keys compared without regard to case, first match wins, blanks around
// "=" and the value trimmed, one pair of enclosing quotes removed, a default when absent.
// Writing one key rewrites the file atomically, every other line kept byte for byte.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

struct KeyGivenTwice;
// Which keys a check of a key given twice judges (section as the line's heading writes it,
// key as the line writes it): every key when empty.
using KeyFilter = std::function<bool(std::string_view section, std::string_view key)>;

// A parsed INI text: parse once, then look up many keys without re-scanning.
//
// Parsing makes one pass over the bytes and records only where things are: the key lines
// (the first line of each key of each section, as offsets into the text) and the sections.
// No line is copied, so large files parse at memory speed. Look-ups compare section and key
// names without regard to ASCII case. A section that appears once and holds few keys is
// searched by a short scan of its contiguous entries, starting after the key found last
// (readers mostly ask for keys in file order); larger or repeated sections go through a
// hash table. set() keeps its changes beside the parsed text and text() merges them in.
//
// The lines are read as platform/IniLines.h says (the one reading every reader of INI
// syntax shares: a byte-order mark at the start skipped, CR LF, LF or CR line ends, section
// headings, key lines, comments); the first line of a key wins, also across repeated
// sections of the same name. text() keeps a byte-order mark where it was.
class IniFile {
public:
    // Compiled once, in IniFile.cpp: each of them handles every table of the file, and an
    // inline one was generated again in every unit that made, copied or dropped an IniFile.
    IniFile() noexcept;
    IniFile(const IniFile&);
    IniFile(IniFile&&);
    IniFile& operator=(const IniFile&);
    IniFile& operator=(IniFile&&);
    ~IniFile();
    static IniFile parse(std::string_view bytes);            // CR LF, LF or CR line ends
    // As parse(), taking the bytes over without copying them.
    static IniFile adopt(std::string bytes);
    // As parse(), without copying: `bytes` must outlive the IniFile and its copies.
    static IniFile view(std::string_view bytes);
    static IniFile load(const std::filesystem::path& path);  // missing, unreadable or not a regular file: empty

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The value of the first matching key, trimmed and unquoted, or `def` when absent.
    std::string get(std::string_view section, std::string_view key, std::string_view def = "") const;
    // Section names and the keys of one section, in file order (first spelling kept).
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Look-ups without copying, for readers that ask for many keys. A section's id once,
    // then its keys; the view is valid until the next set() or the end of the IniFile.
    using SectionId = std::uint32_t;
    static constexpr SectionId kNoSection = UINT32_MAX;
    SectionId sectionId(std::string_view section) const;  // kNoSection when absent
    bool find(SectionId section, std::string_view key, std::string_view& value) const;
    bool find(std::string_view section, std::string_view key, std::string_view& value) const;
    // Bytes parsed (the text as given, before any set()).
    std::size_t sizeBytes() const { return bytes().size(); }


    // Sets one key as "key=value": an existing key's line is rewritten in place, and so is
    // every later line of the same key (the next line, another case of its name, the section
    // given again), each keeping its own spelling of the key, so that the text still gives
    // the key one value, the one written; a new key is appended to its section, a new
    // section is appended to the text. A section or key name is taken only when the line
    // written with it reads back as that name (platform/IniLines.h, ReadWrittenLine), a
    // value only without a line break: otherwise std::invalid_argument.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // The text with the changes of set(): every byte set() did not write is kept, line ends
    // (CR LF, LF, CR, mixed), a last line without an end and a byte-order mark included. A
    // rewritten line keeps its own end; an added line takes the end of the line it follows,
    // one added at the end of the text the text's last line end, and CR LF when the text has
    // none (a new file). A text whose last line has no end still ends without one.
    std::string text() const;

private:
    // A later line of a key already given (section and key compared as find() compares
    // them, in the same section or in the section given again) with another value than the
    // first line, which find() answers: noted while parsing, in file order, so that the one
    // check of a key given twice (FindKeyGivenTwice) costs no second reading of the text;
    // dropped when set() writes the key, which gives each of its lines the one value.
    // Offsets into the parsed bytes.
    struct Repeat {
        std::uint32_t entry = 0;        // the first line's entry
        std::uint32_t firstKeyOff = 0;  // the first line's key and value
        std::uint32_t firstValOff = 0;
        std::uint32_t firstValLen = 0;
        std::uint32_t headingOff = 0;   // the name of the heading the later line stands under
        std::uint32_t headingLen = 0;
        std::uint32_t keyOff = 0;       // the later line's key and value
        std::uint32_t keyLen = 0;
        std::uint32_t valOff = 0;
        std::uint32_t valLen = 0;
    };
    // A key line. Offsets into the parsed bytes (buf 0) or into edited line buf - 1.
    struct Entry {
        std::uint32_t section = 0;
        std::uint32_t hash = 0;
        std::uint32_t keyOff = 0;
        std::uint32_t keyLen = 0;
        std::uint32_t valOff = 0;
        std::uint32_t valLen = 0;
        std::uint32_t buf = 0;
    };
    struct SectionInfo {
        std::uint32_t nameBuf = 0;          // first spelling, as an Entry's key
        std::uint32_t nameOff = 0;
        std::uint32_t nameLen = 0;
        std::uint32_t first = 0;            // entries [first, first + count) when not hashed
        std::uint32_t count = 0;
        bool hashed = false;
        bool open = true;                   // still in its first occurrence while parsing
        // Where set() puts a new key: after this line of the parsed bytes (the last key line
        // of the first occurrence, else its header), or into a block of new lines at the end.
        std::uint32_t anchor = 0;
        std::int32_t tailBlock = -1;
    };
    struct Slot {
        std::uint32_t hash = 0;  // 0: empty
        std::uint32_t entry = 0;
    };
    struct NoCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const;
    };
    struct NoCaseEq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // The scan's starting hint; a relaxed atomic so that a shared const IniFile may be read
    // from several threads (a stale hint only costs a longer scan).
    struct Hint {
        mutable std::atomic<std::size_t> at{0};
        Hint() = default;
        Hint(const Hint&) {}
        Hint& operator=(const Hint&) { return *this; }
    };

    std::string own_;          // the bytes, when owned
    std::string_view ext_;     // the caller's bytes, when viewed
    bool owning_ = true;
    std::vector<Entry> entries_;
    std::vector<SectionInfo> infos_;
    std::vector<Slot> slots_;
    std::size_t hashedCount_ = 0;
    std::unordered_map<std::string, SectionId, NoCaseHash, NoCaseEq> sectionIds_;
    Hint hint_;
    // Changes made by set(): new and rewritten lines, which parsed line each replaces, which
    // new lines follow a parsed line, and the new sections' lines (header first).
    std::vector<std::string> edited_;
    std::unordered_map<std::uint32_t, std::uint32_t> replaced_;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> insertedAfter_;
    std::vector<std::vector<std::uint32_t>> tail_;
    std::vector<Repeat> repeats_;
    // Every later line of a key already given, whatever its value (one of the same value
    // reads as the same key, and a write must change it with the first): the entry of the
    // first line and where the later line starts in the parsed bytes, in file order. Files
    // rarely give a key again, so set() looks through them all.
    struct Later {
        std::uint32_t entry = 0;
        std::uint32_t lineStart = 0;
    };
    std::vector<Later> later_;
    friend std::optional<KeyGivenTwice> FindKeyGivenTwice(const IniFile&, const KeyFilter&);

    std::string_view bytes() const { return owning_ ? std::string_view(own_) : ext_; }
    std::string_view textOf(std::uint32_t buf) const {
        return buf == 0 ? bytes() : std::string_view(edited_[buf - 1]);
    }
    std::string_view keyOf(const Entry& e) const { return textOf(e.buf).substr(e.keyOff, e.keyLen); }
    std::string_view valueOf(const Entry& e) const { return textOf(e.buf).substr(e.valOff, e.valLen); }
    void build();
    const Entry* findEntry(SectionId section, std::string_view key) const;
    const Entry* hashFind(SectionId section, std::uint32_t h, std::string_view key) const;
    void insertEntry(SectionId section, std::string_view key, std::string_view value, std::string_view heading,
                     std::size_t lineStart);
    // Puts `line` in place of the parsed line starting at `start` (again when set() changed it).
    void replaceParsedLine(std::uint32_t start, std::string line);
    void ensureCapacity(std::size_t n);
    void place(std::size_t entry);
    void hashSection(SectionId section);
    std::string_view nameOf(const SectionInfo& s) const { return textOf(s.nameBuf).substr(s.nameOff, s.nameLen); }
    SectionId addSection(std::string_view name, std::uint32_t buf);
};

// WritePrivateProfileString: writes "key=value" into the file (created when missing),
// atomically (WriteProfileKeyReason). Returns false when the file is not written.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& path);
// The same write, giving the reason when the file is not written (empty when it is), so that
// a caller can tell the operator why: the system's reason, or the key the file gives twice
// (ReadProfileForWrite); the file is then left as it was.
std::string WriteProfileKeyReason(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& path);

// A key given twice in an INI text (in one section or in a section given twice), section and
// key compared without regard to case as the service finds them, with two different values:
// the service takes the first and the second would be lost without a word. The one check of
// every INI file the programs read (a saved calibration, a center configuration, the data
// sets of the FWD's readings, configuration, history and relative trials, the converter's
// KUAB FVO.INI); the reader words the refusal. Lines as platform/IniLines.h reads them; the
// first such key in file order, by its later line.
struct KeyGivenTwice {
    std::string section;  // as the heading of the second line writes it
    std::string key;      // as the second line writes it
    std::string first;   // the values, as the two lines give them
    std::string second;
    std::size_t firstLine = 0;   // the two lines, counted from 1 as platform/IniLines.h counts them
    std::size_t secondLine = 0;
};
// Of a text already parsed: nothing is read again. `judged` limits the check to the keys a
// reader takes (a device's file may repeat a key the reader never reads).
std::optional<KeyGivenTwice> FindKeyGivenTwice(const IniFile& ini, const KeyFilter& judged = {});

// A value as a message shows it: in double quotes, one of more than 60 characters cut there
// with "..." after it.
std::string QuotedValue(std::string_view value);
// The words of a key given twice, the same for every file that gives one: "the key is given
// twice, with the values "7" and "71"".
std::string GivenTwiceProblem(const KeyGivenTwice& twice);

// The INI file at `path` (its spelling already resolved) read for a write of its keys, the one
// reading of every writer that puts keys into a file it does not write whole anew: empty when
// the file does not exist, unless the writer adds to a file that must be there
// (IfMissing::Refused: a file of records gone since it was read is not made anew holding
// only the keys written). Throws FileError naming the file, and nothing may be written, when
// the file cannot be read (it must not be replaced by one holding only the keys written), and
// when it gives a key twice with two values ("[section] key: the key is given twice, with the
// values ...; the file is not written into"): a key written would stand beside its other
// value, and which one the file means would stay unsaid.
enum class IfMissing { ReadsEmpty, Refused };
IniFile ReadProfileForWrite(const std::filesystem::path& path, IfMissing missing = IfMissing::ReadsEmpty);

}  // namespace plat
