#pragma once
// Text files are Windows-1252 bytes kept in std::string end to end. These routines read
// and write lines (CR LF written; CR LF, LF and CR read) and convert code points.
// The single QString conversion for widgets is in platform/qt/QtText.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The first CR or LF in [p, end), or end when there is none (sixteen bytes at a time where
// the processor allows).
const char* findLineBreak(const char* p, const char* end);
inline bool hasLineBreak(std::string_view s) { return findLineBreak(s.data(), s.data() + s.size()) != s.data() + s.size(); }

// The lines of a text one after another, as views of it (nothing copied): cut at CR LF,
// LF or CR, a final line end making no empty last line.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}
    // The next line; false when there is none.
    bool next(std::string_view& line);

private:
    const char* at_;
    const char* end_;
};

// Splits text into lines at CR LF, LF or CR, as LineCursor reads them.
std::vector<std::string> splitLines(std::string_view text);
// Joins lines with CR LF after every line.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

// Reads a whole file's bytes. Throws plat::FileError naming the path and the system's
// reason when it cannot be read; anything but a regular file (after following links: a
// named pipe, a device, a socket, a folder) is refused before it is opened.
std::string readFileBytes(const std::filesystem::path& path);
// The same into `bytes` (whose room is kept), for a reader of many large files one after
// another; on a failure its content is left undefined.
void readFileBytesInto(const std::filesystem::path& path, std::string& bytes);
// Opens a file for reading under the same rules (a regular file only, refused with the
// same errors), giving its size at the opening when asked; the descriptor is the caller's
// to close.
int openRegularFile(const std::filesystem::path& path, std::uintmax_t* size = nullptr);
// Reads the open file `fd` (named `path` in a FileError) on to its end, handing each piece
// read to `take`: a file of any size goes through one buffer of 64 KB.
void readFilePieces(int fd, const std::filesystem::path& path, const std::function<void(std::string_view)>& take);
std::vector<std::string> readTextLines(const std::filesystem::path& path);

// Windows-1252 <-> Unicode code points (the five bytes without a character map to the C1
// control of the same number and back, as Windows does; code points with no 1252 byte
// become '?').
char32_t cp1252ToUnicode(unsigned char byte);
char unicodeToCp1252(char32_t cp);
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view utf8);

// ASCII case folding, the one rule every case-insensitive name look-up uses: 'A'-'Z' to
// 'a'-'z', every other byte as it is, whatever the locale (the <cctype> tests follow it).
inline unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
inline char foldAscii(char c) { return static_cast<char>(foldAscii(static_cast<unsigned char>(c))); }
// Classic string helpers used throughout (byte-wise): toLower folds each byte by foldAscii,
// toUpper is its reverse.
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}
// FNV-1a over the folded bytes, the high bits mixed down: hash tables index by the low bits.
inline std::uint64_t hashNoCase(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= foldAscii(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}
// Windows-1252 upper case of one byte, for comparing the words of a file without regard to
// case: ASCII letters and the letter pairs of the code page (0xE0-0xFE to 0xC0-0xDE except
// the division sign, and the four pairs outside that block: s, oe and z with caron, y with
// diaeresis). The micro sign and sharp s have no capital here and stay. Names of files and
// of PDDX sections and keys keep the ASCII rule above.
inline unsigned char upper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}
std::string toUpper1252(std::string_view s);
// Trimming, named by what it takes off both ends: spaces only, or spaces and tabs. The
// result is a view of the text given, so it lives no longer than that text.
std::string_view TrimSpaces(std::string_view s);
std::string_view TrimSpacesAndTabs(std::string_view s);
// Blanks and tabs off one end.
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

}  // namespace plat
