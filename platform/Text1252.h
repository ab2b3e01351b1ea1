#pragma once
// Text files are Windows-1252 bytes kept in std::string end to end. These routines read
// and write lines (CR LF written; CR LF, LF and CR read) and convert code points.
// The single QString conversion for widgets is in platform/qt/QtText.h.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Splits text into lines at CR LF, LF or CR. A final line end does not make an empty last line.
std::vector<std::string> splitLines(std::string_view text);
// Joins lines with CR LF after every line.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

// Reads a whole file's bytes. Throws plat::FileError naming the path when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);
std::vector<std::string> readTextLines(const std::filesystem::path& path);

// Windows-1252 <-> Unicode code points (undefined 1252 bytes map to U+FFFD; code points
// with no 1252 byte become '?').
char32_t cp1252ToUnicode(unsigned char byte);
char unicodeToCp1252(char32_t cp);
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view utf8);

// Classic string helpers used throughout (byte-wise, ASCII case folding).
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
std::string trim(std::string_view s);   // blanks and tabs
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

}  // namespace plat
