/*
 * Reads text files as raw bytes, splits them into lines, joins lines back with CR LF, and converts
 * between Windows-1252 bytes and Unicode code points or UTF-8. Files open through openRegularFile,
 * which refuses anything but a regular file. They are then read either whole into one string or
 * piece by piece into a callback, and readTextLines chains the whole read with splitLines.
 * LineCursor finds each break with findLineBreak and steps over CR LF as one break. Both code page
 * directions share one table for bytes 0x80 to 0x9F; every other byte is the code point of the
 * same number.
 */
#include "platform/Text1252.h"

#include "platform/CharClass.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Utf8.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

const char* findLineBreak(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Sixteen bytes are compared with CR and LF at once, and movemask gives one bit per byte, so
    // the lowest set bit is the first break (mask 0b1000 gives p + 3). Fewer than sixteen
    // remaining bytes fall through to the byte loop below.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n') return p;
    return end;
}

bool LineCursor::next(std::string_view& line) {
    if (at_ == end_) return false;
    const char* const brk = findLineBreak(at_, end_);
    line = std::string_view(at_, static_cast<std::size_t>(brk - at_));
    at_ = brk;
    if (at_ != end_) {
        // A CR followed by LF counts as one break, and a lone CR or LF steps over one byte. So
        // "a\r\nb" gives "a" then "b", and "a\n\n" gives "a" then "". A break at the very end
        // leaves at_ equal to end_, so no empty line follows it.
        const bool crLf = *at_ == '\r' && at_ + 1 != end_ && at_[1] == '\n';
        at_ += crLf ? 2 : 1;
    }
    return true;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    LineCursor cursor(text);
    for (std::string_view line; cursor.next(line);) lines.emplace_back(line);
    return lines;
}

std::string joinLinesCrLf(const std::vector<std::string>& lines) {
    std::size_t total = 0;
    // Two bytes are counted for each CR LF, so the string is allocated once.
    for (const auto& l : lines) total += l.size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += kCrLf;
    }
    return out;
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::string bytes;
    readFileBytesInto(path, bytes);
    return bytes;
}

int openRegularFile(const std::filesystem::path& path, std::uintmax_t* size) {
    // Only a regular file is read: a named pipe would wait for a writer for ever, and a
    // device such as /dev/zero never ends. The type is checked before the file is opened and
    // again on what was opened (without blocking), in case the name changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw FileError(path, notRegularFileText(st.st_mode));
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw FileError(path, std::strerror(errno));
    // The type is checked again on the open descriptor. When fstat itself fails, st still holds
    // the regular-file result of stat, so the system's reason is reported. errno is saved before
    // close, which may change it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        ::close(fd);
        throw FileError(path, S_ISREG(st.st_mode) ? std::strerror(err) : notRegularFileText(st.st_mode));
    }
    // A size that is not positive is given as 0.
    if (size) *size = st.st_size > 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    return fd;
}

void readFilePieces(int fd, const std::filesystem::path& path, const std::function<void(std::string_view)>& take) {
    // One stack buffer is reused for every read, so the view passed to take is only valid during
    // that call.
    char piece[65536];
    for (;;) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, std::strerror(errno));
        }
        if (got == 0) return;
        take(std::string_view(piece, static_cast<std::size_t>(got)));
    }
}

void readFileBytesInto(const std::filesystem::path& path, std::string& bytes) {
    std::uintmax_t size = 0;
    const int fd = openRegularFile(path, &size);
    // Read straight into the string, sized once from the file's size; a file that grew
    // meanwhile is read on to its end.
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t have = 0;
    char more[65536];
    for (;;) {
        // While the string has unfilled room from the stated size, reads go straight into it. Once
        // it is full, reads go into `more` and are appended. For example, a file stated as 100
        // bytes that grew to 150 fills 100 in place, then appends 50.
        const bool inPlace = have < bytes.size();
        char* into = inPlace ? bytes.data() + have : more;
        const std::size_t room = inPlace ? bytes.size() - have : sizeof more;
        const ssize_t got = ::read(fd, into, room);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw FileError(path, std::strerror(err));
        }
        if (got == 0) break;
        if (inPlace) {
            have += static_cast<std::size_t>(got);
        } else {
            bytes.resize(have);
            bytes.append(more, static_cast<std::size_t>(got));
            have = bytes.size();
        }
    }
    ::close(fd);
    // This drops the unfilled tail when the file turned out shorter than its stated size.
    bytes.resize(have);
}

std::vector<std::string> readTextLines(const std::filesystem::path& path) {
    return splitLines(readFileBytes(path));
}

namespace {
// 0x80..0x9F as Windows maps them. The five bytes without a character of their own
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number, as
// Windows does, so that every byte survives a trip through Unicode.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t cp) {
    // Code points are encoded in one to four bytes by range. For example, 0x20AC (the euro sign
    // for byte 0x80) becomes E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    // Below 0x80 and from 0xA0 up, the byte is the code point of the same number.
    if (byte < 0x80 || byte >= 0xA0) return byte;
    return kHigh[byte - 0x80];
}

char unicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // This is a linear search of the 32 table entries, so U+20AC is found at index 0 and gives
    // byte 0x80.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The input size is only a first guess, since each byte from 0x80 up grows to two or three
    // UTF-8 bytes.
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += unicodeToCp1252(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        // A rejected sequence puts out one '?' and resumes at the very next byte, so each byte of
        // a broken sequence gives its own '?'.
        const std::size_t len = utf8SequenceAt(utf8, i, cp);
        if (len == 0) {  // a stray, cut or broken sequence, or no character
            out += '?';
            ++i;
            continue;
        }
        out += unicodeToCp1252(cp);
        i += len;
    }
    return out;
}

std::string toUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string toUpper1252(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(upper1252(static_cast<unsigned char>(c)));
    return r;
}

std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = foldAscii(c);
    return out;
}


std::string ltrim(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && isBlank(s[b])) ++b;
    // Unlike TrimSpaces, ltrim and rtrim return a copy, so the result outlives the text given.
    return std::string(s.substr(b));
}

std::string rtrim(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && isBlank(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

std::string_view TrimSpaces(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    // When the text is all spaces, b reaches e and the result is an empty view.
    return s.substr(b, e - b);
}

std::string_view TrimSpacesAndTabs(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace plat
