#include "platform/Format.h"

#include "platform/CharClass.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace plat {

namespace {

// ---------------------------------------------------------------------------------------
// Decimal form of a double: value = 0.<digits> x 10^point, digits without leading or
// trailing zeros (empty for zero). Built from the value's 15 significant digits, the
// precision the classic conversions show.
struct Dec {
    std::string digits;
    int point = 0;
    bool zero() const { return digits.empty(); }
};

Dec toDec(double v, int significant = 15) {
    Dec d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));  // d.ddddddddddddddde[+-]xx
    const std::size_t e = s.find('e');
    d.digits += s[0];
    d.digits += s.substr(2, e - 2);
    int exp = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    d.point = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

void stripZeros(Dec& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.point -= static_cast<int>(lead);
    }
    if (d.digits.empty()) d.point = 0;
}

// Adds one unit in the last kept place.
void incrementLast(Dec& d) {
    int i = static_cast<int>(d.digits.size()) - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
        d.digits[static_cast<std::size_t>(i)] = '0';
        --i;
    }
    if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.point += 1;
    } else {
        ++d.digits[static_cast<std::size_t>(i)];
    }
}

// Rounds to `decimals` places after the point; halves away from zero, or to even.
void roundDec(Dec& d, int decimals, bool halfEven = false) {
    if (d.zero()) return;
    const long k = static_cast<long>(d.point) + decimals;  // digits kept
    if (k >= static_cast<long>(d.digits.size())) return;
    if (k < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const std::size_t kk = static_cast<std::size_t>(k);
    const char next = d.digits[kk];
    const bool moreAfter = kk + 1 < d.digits.size();  // digits are stripped, so any is non-zero
    const char lastKept = kk > 0 ? d.digits[kk - 1] : '0';
    bool up;
    if (halfEven)
        up = next > '5' || (next == '5' && (moreAfter || ((lastKept - '0') % 2 == 1)));
    else
        up = next >= '5';
    d.digits.resize(kk);
    if (up) {
        if (kk == 0) {
            d.digits = "1";
            d.point += 1;
        } else {
            incrementLast(d);
        }
    }
    stripZeros(d);
}

std::string intDigits(const Dec& d) {
    if (d.zero() || d.point <= 0) return "";
    std::string s = d.digits.substr(0, static_cast<std::size_t>(std::min<int>(d.point, static_cast<int>(d.digits.size()))));
    if (static_cast<int>(s.size()) < d.point) s.append(static_cast<std::size_t>(d.point) - s.size(), '0');
    return s;
}

std::string fracDigits(const Dec& d, int count) {
    std::string s;
    for (int j = 0; j < count; ++j) {
        const long idx = static_cast<long>(d.point) + j;
        s += (idx >= 0 && idx < static_cast<long>(d.digits.size())) ? d.digits[static_cast<std::size_t>(idx)] : '0';
    }
    return s;
}

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

// ---------------------------------------------------------------------------------------
// Number patterns.

enum class Tok { Zero, Hash, Point, Comma, Exp, Percent, Literal };
struct NumberToken {
    Tok kind;
    std::string text;   // literal text; for Exp: "E" or "e"
    char sign = '+';    // for Exp: '+' always shows the sign, '-' only a minus
};

std::vector<std::string> splitSections(std::string_view pattern) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
            continue;
        }
        if (!quoted && c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

std::vector<NumberToken> tokenizeNumber(std::string_view p) {
    std::vector<NumberToken> toks;
    auto literal = [&](std::string_view s) {
        if (!toks.empty() && toks.back().kind == Tok::Literal)
            toks.back().text += s;
        else
            toks.push_back({Tok::Literal, std::string(s)});
    };
    bool seenPoint = false, seenExp = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            literal(p.substr(++i, 1));
        } else if (c == '"') {
            const std::size_t close = p.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? p.size() : close;
            literal(p.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0') {
            toks.push_back({Tok::Zero, ""});
        } else if (c == '#') {
            toks.push_back({Tok::Hash, ""});
        } else if (c == '.' && !seenPoint && !seenExp) {
            seenPoint = true;
            toks.push_back({Tok::Point, ""});
        } else if (c == ',' && !seenPoint && !seenExp) {
            toks.push_back({Tok::Comma, ""});
        } else if (c == '%') {
            toks.push_back({Tok::Percent, "%"});
        } else if ((c == 'E' || c == 'e') && !seenExp && i + 2 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-') &&
                   (p[i + 2] == '0' || p[i + 2] == '#')) {
            seenExp = true;
            toks.push_back({Tok::Exp, std::string(1, c), p[i + 1]});
            ++i;
        } else {
            literal(p.substr(i, 1));
        }
    }
    return toks;
}

// What a number pattern's section asks for, worked out once per pattern: the tokens and
// the regions of its placeholders.
struct NumberLayout {
    std::vector<NumberToken> toks;
    int I = 0, F = 0;  // integer and fraction placeholders
    int minInt = 0, minFrac = 0;
    int expZeros = 0, percents = 0, scale = 0;
    bool grouping = false, hasPoint = false, hasExp = false;
};

NumberLayout layoutOf(std::string_view pattern) {
    NumberLayout L;
    L.toks = tokenizeNumber(pattern);
    const std::vector<NumberToken>& toks = L.toks;

    // Regions: integer placeholders (before the point and the exponent), fraction
    // placeholders (after the point), exponent placeholders (after E+/E-).
    std::vector<char> intPh, fracPh;
    int expZeros = 0, percents = 0, scale = 0;
    bool grouping = false, hasPoint = false, hasExp = false;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        const Tok k = toks[i].kind;
        if (k == Tok::Percent) ++percents;
        if (k == Tok::Point) hasPoint = true;
        if (k == Tok::Exp) hasExp = true;
        if (k == Tok::Zero || k == Tok::Hash) {
            const char ph = k == Tok::Zero ? '0' : '#';
            if (hasExp) {
                if (ph == '0') ++expZeros;
            } else if (hasPoint) {
                fracPh.push_back(ph);
            } else {
                intPh.push_back(ph);
            }
        }
        if (k == Tok::Comma) {
            // A comma between digit places asks for thousands separators; commas right of
            // the last digit place divide by 1000 each.
            bool digitAfter = false;
            for (std::size_t j = i + 1; j < toks.size() && toks[j].kind != Tok::Point && toks[j].kind != Tok::Exp; ++j)
                if (toks[j].kind == Tok::Zero || toks[j].kind == Tok::Hash) digitAfter = true;
            bool digitBefore = !intPh.empty();
            if (digitAfter && digitBefore)
                grouping = true;
            else if (digitBefore)
                ++scale;
        }
    }
    const int I = static_cast<int>(intPh.size());
    const int F = static_cast<int>(fracPh.size());
    int minInt = 0;
    for (int j = 0; j < I; ++j)
        if (intPh[static_cast<std::size_t>(j)] == '0') {
            minInt = I - j;
            break;
        }
    int minFrac = 0;
    for (int j = 0; j < F; ++j)
        if (fracPh[static_cast<std::size_t>(j)] == '0') minFrac = j + 1;
    L.I = I;
    L.F = F;
    L.minInt = minInt;
    L.minFrac = minFrac;
    L.expZeros = expZeros;
    L.percents = percents;
    L.scale = scale;
    L.grouping = grouping;
    L.hasPoint = hasPoint;
    L.hasExp = hasExp;
    return L;
}

// Files of many numbers (a drop's samples) format with a few patterns over and over: each
// pattern is worked out once. The cache is per thread and bounded.
const NumberLayout& cachedLayout(std::string_view pattern) {
    thread_local std::unordered_map<std::string, NumberLayout> cache;
    const auto found = cache.find(std::string(pattern));
    if (found != cache.end()) return found->second;
    if (cache.size() >= 256) cache.clear();
    return cache.emplace(std::string(pattern), layoutOf(pattern)).first->second;
}

std::string formatNumberSection(double value, std::string_view pattern, bool showMinus) {
    const NumberLayout& L = cachedLayout(pattern);
    const std::vector<NumberToken>& toks = L.toks;
    const int I = L.I, F = L.F, minInt = L.minInt, minFrac = L.minFrac;
    const int expZeros = L.expZeros, percents = L.percents, scale = L.scale;
    const bool grouping = L.grouping, hasPoint = L.hasPoint, hasExp = L.hasExp;

    Dec d = toDec(value);
    if (!d.zero()) d.point += 2 * percents - 3 * scale;

    int exponent = 0;
    if (hasExp) {
        if (!d.zero()) {
            exponent = d.point - I;
            d.point = I;
            roundDec(d, F);
            if (d.point > I) {  // 9.99 rounded up to 10.0
                exponent += d.point - I;
                d.point = I;
            }
        }
    } else {
        roundDec(d, F);
    }

    std::string S = intDigits(d);
    if (static_cast<int>(S.size()) < minInt) S.insert(0, static_cast<std::size_t>(minInt) - S.size(), '0');
    std::string Fs = fracDigits(d, F);
    while (static_cast<int>(Fs.size()) > minFrac && Fs.back() == '0') Fs.pop_back();

    std::string out;
    if (showMinus) out += '-';
    const int n = static_cast<int>(S.size());
    auto emitInt = [&](int from, int to) {  // digits S[from, to)
        for (int idx = std::max(from, 0); idx < to; ++idx) {
            out += S[static_cast<std::size_t>(idx)];
            const int remaining = n - 1 - idx;
            if (grouping && remaining > 0 && remaining % 3 == 0) out += ',';
        }
    };
    int intSeen = 0, fracSeen = 0;
    bool expDigitsDone = false, intDone = I > 0 ? false : true;
    bool afterExp = false;
    for (const NumberToken& t : toks) {
        switch (t.kind) {
        case Tok::Literal:
        case Tok::Percent:
            out += t.text;
            break;
        case Tok::Comma:
            break;
        case Tok::Zero:
        case Tok::Hash:
            if (afterExp) {
                if (!expDigitsDone) {
                    std::string e = std::to_string(std::abs(exponent));
                    if (static_cast<int>(e.size()) < expZeros) e.insert(0, static_cast<std::size_t>(expZeros) - e.size(), '0');
                    if (expZeros == 0 && exponent == 0) e.clear();
                    out += e;
                    expDigitsDone = true;
                }
            } else if (intSeen < I) {
                const int j = intSeen++;
                if (j == 0)
                    emitInt(0, n - I + 1);
                else
                    emitInt(n - I + j, n - I + j + 1);
            } else {
                const int j = fracSeen++;
                if (j < static_cast<int>(Fs.size())) out += Fs[static_cast<std::size_t>(j)];
            }
            break;
        case Tok::Point:
            if (!intDone && I == 0) emitInt(0, n);
            intDone = true;
            out += '.';
            break;
        case Tok::Exp:
            if (I == 0 && !hasPoint) emitInt(0, n);
            afterExp = true;
            out += t.text;
            if (exponent < 0)
                out += '-';
            else if (t.sign == '+')
                out += '+';
            break;
        }
    }
    return out;
}

bool hasDigitPlaceholder(std::string_view p) {
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"') quoted = !quoted;
        else if (!quoted && p[i] == '\\') ++i;
        else if (!quoted && (p[i] == '0' || p[i] == '#')) return true;
    }
    return false;
}

bool hasAny(std::string_view p, std::string_view chars) {
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"') quoted = !quoted;
        else if (!quoted && p[i] == '\\') ++i;
        else if (!quoted && chars.find(p[i]) != std::string_view::npos) return true;
    }
    return false;
}

bool namedNumberFormat(std::string_view pattern, std::string& resolved) {
    struct Named { const char* name; const char* pattern; };
    static constexpr Named kNamed[] = {
        {"Fixed", "0.00"}, {"Standard", "#,##0.00"}, {"Percent", "0.00%"}, {"Scientific", "0.00E+00"},
    };
    for (const auto& n : kNamed)
        if (equalsNoCase(pattern, n.name)) {
            resolved = n.pattern;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------
// Reading numbers.

// Converts a cleaned decimal text ("-123.45e6") to double; huge magnitudes overflow.
double decimalToDouble(const std::string& clean) {
    double v = 0;
    const char* b = clean.data();
    const char* e = b + clean.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars reports both overflow and underflow; tell them apart by magnitude.
        const std::size_t ePos = clean.find_first_of("eE");
        long long exp10 = 0;
        if (ePos != std::string::npos) {
            const char* xb = clean.data() + ePos + 1;
            if (*xb == '+') ++xb;
            if (std::from_chars(xb, e, exp10).ec == std::errc::result_out_of_range) exp10 = *xb == '-' ? -100000 : 100000;
        }
        const std::string mant = clean.substr(0, ePos);
        long long intLen = 0;
        bool lead = true;
        for (char c : mant) {
            if (c == '.') break;
            if (!isDigit(c)) continue;
            if (lead && c == '0') continue;
            lead = false;
            ++intLen;
        }
        if (exp10 + intLen > 0) throw OverflowError();
        return 0.0;
    }
    if (r.ec != std::errc() || r.ptr != e) throw TypeMismatchError();
    return v;
}

// "&H1F" / "&O17": 16-bit when it fits in four hex (six octal) digits, else 32-bit, as the
// classic literals are typed. Returns false when the text is not such a literal.
bool parseRadix(std::string_view s, std::size_t& used, double& out) {
    if (s.size() < 2 || s[0] != '&') return false;
    const char kind = static_cast<char>(s[1] | 0x20);
    const int base = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
    if (!base) return false;
    std::size_t i = 2;
    unsigned long long v = 0;
    int count = 0;
    for (; i < s.size(); ++i) {
        const char c = static_cast<char>(s[i] | 0x20);
        int dv = isDigit(s[i]) ? s[i] - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
        if (dv >= base) break;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(dv);
        if (v > 0xFFFFFFFFull) throw OverflowError();
        ++count;
    }
    used = i;
    if (count == 0) {
        out = 0;
        return true;
    }
    if (v <= 0xFFFF && (base == 16 ? count <= 4 : count <= 6))
        out = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    else
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
}

// The text as a number: optional sign, digits (commas allowed between integer digits as
// thousands separators), point, digits, exponent E/D. Surrounding blanks allowed.
std::optional<std::string> cleanNumber(std::string_view text) {
    const std::string t(TrimSpacesAndTabs(text));
    std::string clean;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') clean += '-';
        ++i;
    }
    int mantDigits = 0;
    bool lastWasDigit = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            clean += t[i];
            ++mantDigits;
            lastWasDigit = true;
        } else if (t[i] == ',' && lastWasDigit && i + 1 < t.size() && isDigit(t[i + 1])) {
            lastWasDigit = false;
        } else {
            break;
        }
    }
    if (i < t.size() && t[i] == '.') {
        clean += '.';
        ++i;
        for (; i < t.size() && isDigit(t[i]); ++i, ++mantDigits) clean += t[i];
    }
    if (mantDigits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        clean += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean += t[i++];
        int expDigits = 0;
        for (; i < t.size() && isDigit(t[i]); ++i, ++expDigits) clean += t[i];
        if (expDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    if (clean.size() > 1 && clean[0] == '-' && clean[1] == '.') clean.insert(1, "0");
    if (clean[0] == '.') clean.insert(0, "0");
    return clean;
}

}  // namespace

// ---------------------------------------------------------------------------------------

namespace {

// "0.0000E+00" and its like (one integer digit, decimals, a signed exponent of two digits
// or more): the form of a sample in a drop file, written thousands of times a drop. The
// digits are those the general path gives; it only goes straight to them. 0 when the
// pattern is not of this form, else the number of decimals.
int plainScientificDecimals(std::string_view p) {
    const std::size_t n = p.size();
    if (n < 7 || p[0] != '0' || p[1] != '.' || p[n - 4] != 'E' || p[n - 3] != '+' || p[n - 2] != '0' || p[n - 1] != '0')
        return 0;
    for (std::size_t i = 2; i < n - 4; ++i)
        if (p[i] != '0') return 0;
    return static_cast<int>(n - 6);
}

// Room that scientificChars needs beyond the decimals: sign, digit, point, "E", the
// exponent's sign and up to three digits (and "-Inf").
constexpr int kScientificExtra = 8;

// Writes the scientific form of `value` (one integer digit, `decimals` decimals, a signed
// exponent of two digits or more, as the patterns above ask) from `out` on, which has room
// for decimals + kScientificExtra characters, and returns the end. The value's 15
// significant digits, as toDec gives them, are rounded half away from zero to 1 + decimals
// digits on a buffer of their own: a drop file writes thousands of these, so nothing here
// allocates or goes through a string.
char* scientificChars(char* out, double value, int decimals) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NaN" : value < 0 ? "-Inf" : "Inf";
        while (*text) *out++ = *text++;
        return out;
    }
    // "d.dddddddddddddde+xx": the 15 significant digits at 0 and 2 to 15, the exponent's sign
    // at 17 and its digits from 18 on (zero gives "0.00000000000000e+00").
    constexpr int kGiven = 14;  // decimals that to_chars gives
    char buf[32];
    const char* const end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kGiven).ptr;
    int exponent = 0;
    for (const char* c = buf + 18; c < end; ++c) exponent = exponent * 10 + (*c - '0');
    if (buf[17] == '-') exponent = -exponent;
    if (decimals < kGiven && buf[2 + decimals] >= '5') {
        // Half away from zero: one up in the last decimal kept, carried over the nines.
        char* digit = decimals > 0 ? buf + 1 + decimals : buf;
        for (;;) {
            if (*digit != '9') {
                ++*digit;
                break;
            }
            *digit = '0';
            if (digit == buf) {  // 9.99996 rounded up to 10.0000
                *digit = '1';
                ++exponent;
                break;
            }
            digit = digit == buf + 2 ? buf : digit - 1;
        }
    }
    if (value < 0) *out++ = '-';
    *out++ = buf[0];
    *out++ = '.';
    const int given = decimals < kGiven ? decimals : kGiven;
    std::memcpy(out, buf + 2, static_cast<std::size_t>(given));
    out += given;
    for (int i = given; i < decimals; ++i) *out++ = '0';
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    const int power = exponent < 0 ? -exponent : exponent;
    if (power >= 100) *out++ = static_cast<char>('0' + power / 100);
    *out++ = static_cast<char>('0' + power / 10 % 10);
    *out++ = static_cast<char>('0' + power % 10);
    return out;
}

std::string plainScientific(double value, int decimals) {
    std::string out(static_cast<std::size_t>(decimals + kScientificExtra), '\0');
    out.resize(static_cast<std::size_t>(scientificChars(out.data(), value, decimals) - out.data()));
    return out;
}

}  // namespace

std::string FormatDifference(double value, std::string_view pattern) {
    std::string text = Format(value, pattern);
    const std::size_t minus = text.find('-');
    if (minus == std::string::npos) return text;
    // The number's own digits: up to its exponent, whose digits say nothing of its sign.
    const std::size_t exponent = text.find_first_of("Ee", minus);
    const std::string_view digits =
        std::string_view(text).substr(minus, exponent == std::string::npos ? std::string::npos : exponent - minus);
    if (digits.find_first_of("123456789") == std::string_view::npos) text.erase(minus, 1);
    return text;
}

std::string Format(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (const int decimals = plainScientificDecimals(pattern)) return plainScientific(value, decimals);
    std::string named;
    if (pattern.empty() || equalsNoCase(pattern, "General Number")) return CStr(value);
    if (namedNumberFormat(pattern, named)) return Format(value, named);

    // A pattern without ";" is its one section as it stands.
    const std::vector<std::string> sections =
        pattern.find(';') == std::string_view::npos ? std::vector<std::string>{} : splitSections(pattern);
    std::string_view section = sections.empty() ? pattern : std::string_view(sections[0]);
    bool minus = value < 0;
    double v = value;
    if (sections.size() >= 3 && value == 0 && !sections[2].empty()) {
        section = sections[2];
    } else if (sections.size() >= 2 && value < 0 && !sections[1].empty()) {
        section = sections[1];
        minus = false;
        v = -value;
    }

    if (!hasDigitPlaceholder(section)) {
        if (hasAny(section, "@&")) return FormatText(CStr(value), section);
        if (hasAny(section, "dDmMyYhHnNsS")) {
            try {
                return Format(FromSerial(value), section);
            } catch (const OverflowError&) {
                // Not a date: the pattern's text as it stands.
            }
        }
        return (minus ? "-" : "") + formatNumberSection(0, section, false);
    }
    return formatNumberSection(v, section, minus);
}

std::string FormatText(std::string_view text, std::string_view pattern) {
    int places = 0;
    bool leftToRight = false, upper = false, lower = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') ++i;
        else if (c == '@' || c == '&') ++places;
        else if (c == '!') leftToRight = true;
        else if (c == '>') upper = true;
        else if (c == '<') lower = true;
    }
    std::string t = upper ? toUpper(text) : lower ? toLower(text) : std::string(text);
    if (places == 0) return t;
    // Characters are placed from the right (from the left with "!"); texts longer than
    // the places are kept whole.
    const int n = static_cast<int>(t.size());
    const int extra = std::max(0, n - places);
    std::string out;
    int ph = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[++i];
        } else if (c == '@' || c == '&') {
            const int j = ph++;
            int idx;
            if (leftToRight) {
                idx = j;
                if (j == places - 1) {
                    if (idx < n) out += t.substr(static_cast<std::size_t>(idx));
                    else if (c == '@') out += ' ';
                    continue;
                }
            } else {
                idx = n - places + j;
                if (j == 0) {
                    if (extra > 0) out += t.substr(0, static_cast<std::size_t>(extra) + 1);
                    else if (idx >= 0) out += t[static_cast<std::size_t>(idx)];
                    else if (c == '@') out += ' ';
                    continue;
                }
            }
            if (idx >= 0 && idx < n) out += t[static_cast<std::size_t>(idx)];
            else if (c == '@') out += ' ';
        } else if (c == '!' || c == '<' || c == '>') {
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The general conversion with `significant` digits; the exponent form from 10^significant on.
std::string generalText(double value, int significant) {
    if (!std::isfinite(value)) return nonFinite(value);
    const Dec d = toDec(value, significant);
    if (d.zero()) return "0";
    std::string out = value < 0 ? "-" : "";
    const int e = d.point - 1;
    const int len = static_cast<int>(d.digits.size());
    if (e >= significant || e < -4) {
        out += d.digits[0];
        if (len > 1) out += "." + d.digits.substr(1);
        out += e < 0 ? "E-" : "E+";
        std::string ex = std::to_string(std::abs(e));
        if (ex.size() < 2) ex.insert(0, "0");
        return out + ex;
    }
    if (d.point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    if (d.point >= len) return out + d.digits + std::string(static_cast<std::size_t>(d.point - len), '0');
    return out + d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." + d.digits.substr(static_cast<std::size_t>(d.point));
}

}  // namespace

std::string CStr(double value) { return generalText(value, 15); }

std::string CStrSingle(double value) {
    if (!std::isfinite(value)) return generalText(value, 7);
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) throw OverflowError();
    const float f = static_cast<float>(value);
    return generalText(static_cast<double>(f), 7);
}

std::string CStr(long long value) { return std::to_string(value); }

std::string Str(double value) {
    const std::string s = CStr(value);
    return (!s.empty() && s[0] == '-') ? s : " " + s;
}

std::string PrintNumber(double value) {
    std::string digits = CStr(value);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return (negative ? "-" : " ") + digits + " ";
}

int PrintLine::column() const { return static_cast<int>(line_.size() - lineStart_) + 1; }

PrintLine& PrintLine::text(std::string_view s) {
    line_ += s;
    return *this;
}

PrintLine& PrintLine::number(double value) { return text(PrintNumber(value)); }

PrintLine& PrintLine::scientific(double value, int decimals) {
    char buf[48];
    if (decimals < 1 || decimals + kScientificExtra > static_cast<int>(sizeof buf))
        return text(Format(value, "0." + std::string(static_cast<std::size_t>(std::max(decimals, 0)), '0') + "E+00"));
    line_.append(buf, static_cast<std::size_t>(scientificChars(buf, value, decimals) - buf));
    return *this;
}

PrintLine& PrintLine::endLine() {
    line_ += kCrLf;
    lineStart_ = line_.size();
    return *this;
}

PrintLine& PrintLine::tab(int col) {
    if (col < 1) col = 1;
    int at = column();
    if (at > col) {
        endLine();
        at = 1;
    }
    line_.append(static_cast<std::size_t>(col - at), ' ');
    return *this;
}

PrintLine& PrintLine::zone() {
    constexpr int kZone = 14;
    const int c = column();
    return tab(((c - 1 + kZone - 1) / kZone) * kZone + 1);
}

std::int16_t CInt(double value) {
    if (!std::isfinite(value)) throw OverflowError();
    const double r = std::nearbyint(value);  // the default rounding mode: half to even
    if (r < -32768.0 || r > 32767.0) throw OverflowError();
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value) {
    if (!std::isfinite(value)) throw OverflowError();
    const double r = std::nearbyint(value);
    if (r < -2147483648.0 || r > 2147483647.0) throw OverflowError();
    return static_cast<std::int32_t>(r);
}

double CDbl(std::string_view text) {
    const std::string t(TrimSpacesAndTabs(text));
    std::size_t used = 0;
    double radix = 0;
    if (parseRadix(t, used, radix)) {
        if (used != t.size() || used == 2) throw TypeMismatchError();
        return radix;
    }
    const auto clean = cleanNumber(t);
    if (!clean) throw TypeMismatchError();
    return decimalToDouble(*clean);
}

std::int16_t CInt(std::string_view text) { return CInt(CDbl(text)); }
std::int32_t CLng(std::string_view text) { return CLng(CDbl(text)); }

double Val(std::string_view text) {
    // Blanks, tabs and line feeds anywhere are ignored.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    std::size_t used = 0;
    double radix = 0;
    if (parseRadix(s, used, radix)) return radix;
    std::string clean;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    int digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) clean += s[i];
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i, ++digits) clean += s[i];
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string ex = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
        int exDigits = 0;
        for (; j < s.size() && isDigit(s[j]); ++j, ++exDigits) ex += s[j];
        if (exDigits > 0) clean += ex;
    }
    if (clean[0] == '.' || (clean[0] == '-' && clean[1] == '.')) clean.insert(clean[0] == '-' ? 1 : 0, "0");
    return decimalToDouble(clean);
}

bool IsNumeric(std::string_view text) {
    try {
        CDbl(text);
        return true;
    } catch (const TypeMismatchError&) {
        return false;
    } catch (const OverflowError&) {
        // Too large for a Double: no conversion can take it, so it is not a number to anyone
        // who asks before converting.
        return false;
    }
}

double Round(double value, int digits) {
    if (digits < 0) throw std::invalid_argument("Round: negative number of decimals");
    if (!std::isfinite(value) || value == 0) return value;
    // Nothing to round: the value's shortest exact form has no more decimals than asked for
    // (a whole number beyond 15 digits, 0.30000000000000004 to 17 places). Its 15-digit form
    // would change it.
    {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        const std::string_view sv(buf, static_cast<std::size_t>(res.ptr - buf));  // d[.ddd]e[+-]xx
        const std::size_t e = sv.find('e');
        const std::size_t point = sv.find('.');
        const long mantissaDecimals = point == std::string_view::npos ? 0 : static_cast<long>(e - point - 1);
        int exp = 0;
        std::from_chars(sv.data() + e + 1 + (sv[e + 1] == '+' ? 1 : 0), sv.data() + sv.size(), exp);
        if (mantissaDecimals - exp <= digits) return value;
    }
    Dec d = toDec(value);
    roundDec(d, digits, true);
    if (d.zero()) return 0.0;
    std::string s = value < 0 ? "-" : "";
    s += "0." + d.digits + "e" + std::to_string(d.point);
    return decimalToDouble(s);
}

}  // namespace plat
