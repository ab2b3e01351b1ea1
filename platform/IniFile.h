#pragma once
// INI-style key service with the semantics of the classic profile functions:
// sections and keys compared without regard to case, first match wins, blanks around
// "=" and the value trimmed, one pair of enclosing quotes removed, a default when absent.
// Writing one key rewrites the file atomically, every other line kept byte for byte.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

// A parsed INI text: parse once, then look up many keys without re-scanning.
class IniFile {
public:
    IniFile() = default;
    static IniFile parse(std::string_view bytes);            // CR LF, LF or CR line ends
    static IniFile load(const std::filesystem::path& path);  // missing or unreadable file: empty

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The value of the first matching key, trimmed and unquoted, or `def` when absent.
    std::string get(std::string_view section, std::string_view key, std::string_view def = "") const;
    // Section names and the keys of one section, in file order (first spelling kept).
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Sets one key as "key=value": an existing key's line is rewritten in place, a new key
    // is appended to its section, a new section is appended to the text.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // The text with CR LF line ends; lines not touched by set() keep their bytes.
    std::string text() const;

private:
    struct Line {
        std::string raw;      // the line as read, without its line end
        int section = -1;     // index into sections_, -1 before the first section
        bool isHeader = false;
        std::string key;      // for key lines
        std::string value;    // trimmed and unquoted
    };
    struct Section {
        std::string name;
        std::size_t header = 0;          // index of the "[name]" line in lines_
        std::vector<std::size_t> lines;  // indexes (in lines_) of key lines of this section, in file order
    };
    // Lines are stored in the order they were added and never move, so that indexes held by
    // sections_ and index_ stay valid when set() inserts a line; order_ is the file order.
    std::vector<Line> lines_;
    std::vector<std::size_t> order_;
    std::vector<Section> sections_;
    // lower-cased "section\0key" -> first line index; rebuilt on parse and kept by set()
    std::unordered_map<std::string, std::size_t> index_;
    // lower-cased section name -> index of its first occurrence in sections_
    std::unordered_map<std::string, int> sectionIndex_;
    void rebuildIndex();
    std::size_t insertAfter(std::size_t anchor, Line line);
    const Line* find(std::string_view section, std::string_view key) const;
    int findSection(std::string_view section) const;
};

// GetPrivateProfileString: the value cut to (bufferSize - 1) bytes, as the classic
// function fills a buffer of that size. bufferSize <= 0 means no cut.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    int bufferSize, const std::filesystem::path& path);
// WritePrivateProfileString: writes "key=value" into the file (created when missing),
// atomically. Returns false when the file cannot be written.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& path);

}  // namespace plat
