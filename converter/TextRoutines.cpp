/*
 * Splits a line of text into numbered fields for the readers, and holds small text and folder
 * routines the dialogs share. All three character splitters run one loop, splitFields, which hands
 * each field, numbered from 1, to a store callback and returns the count. For a FieldArray,
 * FieldFiller copies the fields into the array's strings and only afterwards writes the count into
 * element 0 and clears the elements past it. SplitCommaViews stores views into the caller's text
 * instead, and SplitSpaces has its own loop but fills the array the same way.
 */
#include "converter/TextRoutines.h"

#include "calibdata/ConverterFileType.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace velkorn {

// The one empty string that operator[] returns for any index above the upper bound.
const std::string FieldArray::empty_;

// Reads element 0 as unsigned decimal: "12" gives 1 * 10 + 2 = 12; any non-digit gives 0, and an
// empty element 0 also gives 0 because the loop never runs.
std::size_t FieldArray::count() const {
    std::size_t n = 0;
    for (char c : items_[0]) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

class FieldFiller {
public:
    // Holds a reference to the array's vector, so the FieldArray must outlive the filler.
    explicit FieldFiller(FieldArray& f) : items_(f.items_) {}
    void store(std::size_t index, std::string_view field) {
        // Element 0 is kept for the count, so an array with upper bound 5 takes fields 1 to 5 and
        // field 6 throws "more than 5 fields in a line".
        if (index >= items_.size())
            throw std::out_of_range("more than " + std::to_string(items_.size() - 1) + " fields in a line");
        items_[index].assign(field.data(), field.size());
    }
    void finish(std::size_t count) {
        items_[0] = std::to_string(count);
        // Clearing from count + 1 removes the fields left over from a longer line split into the
        // same array before.
        for (std::size_t i = count + 1; i < items_.size(); ++i) items_[i].clear();
    }

private:
    std::vector<std::string>& items_;
};

namespace {

// The splitter's one loop: store(n, field) for the n-th field from 1; returns the count.
template <class Store>
std::size_t splitFields(std::string_view text, char separator, Store&& store) {
    // Counting starts at 1 because even a text with no separator is one field.
    std::size_t count = 1;
    bool quoted = false;
    std::size_t start = 0;  // 0-based index of the first character of the current field
    // The last character is never examined as a separator.
    const std::size_t last = text.empty() ? 0 : text.size() - 1;
    std::size_t i = 0;
    auto oneCharacter = [&](std::size_t at) {
        const char c = text[at];
        // A quote toggles the quoted state before the separator test, so "a,\"b,c\",d" splits into
        // three fields.
        if (c == '"') quoted = !quoted;
        if (c == separator && !quoted) {
            store(count, text.substr(start, at - start));
            ++count;
            start = at + 1;
        }
    };
#if defined(__SSE2__)
    // Sixteen characters at a time while they hold no quote: the separators among them end
    // fields. A block with a quote is taken one character at a time below.
    const __m128i sep = _mm_set1_epi8(separator);
    const __m128i quote = _mm_set1_epi8('"');
    // The bound i + 16 <= last keeps every block clear of the last character. For a text of 17
    // characters, last is 16 and one block covers 0..15.
    while (i + 16 <= last) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // A quote anywhere in the block sends the whole block through oneCharacter, so quote
        // toggling and separators are taken in their order.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)) != 0) {
            for (const std::size_t end = i + 16; i < end; ++i) oneCharacter(i);
            continue;
        }
        // Quoted with no quote in the block means the whole block lies inside quotes, so none of
        // its separators count.
        if (!quoted) {
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, sep)));
            while (mask != 0) {
                // The lowest set bit is the earliest separator, and clearing it with mask & (mask
                // - 1) moves on to the next, so fields are stored left to right.
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
                mask &= mask - 1;
                store(count, text.substr(start, at - start));
                ++count;
                start = at + 1;
            }
        }
        i += 16;
    }
#endif
    // The characters the blocks left, up to but not including the last one.
    for (; i < last; ++i) oneCharacter(i);
    // Everything from start to the end is the last field; an empty text stores one empty field and
    // returns 1.
    store(count, text.substr(std::min(start, text.size())));
    return count;
}

void splitOn(std::string_view text, char separator, FieldArray& fields) {
    FieldFiller out(fields);
    // finish runs only after every store has succeeded, so a throwing store leaves element 0
    // untouched.
    out.finish(splitFields(text, separator, [&out](std::size_t n, std::string_view field) { out.store(n, field); }));
}

}  // namespace

void SplitTabbed(std::string_view text, FieldArray& fields) { splitOn(text, '\t', fields); }
void SplitComma(std::string_view text, FieldArray& fields) { splitOn(text, ',', fields); }

std::size_t SplitCommaViews(std::string_view text, std::span<std::string_view> fields) {
    // Here field n needs n < fields.size(): a span of 8 views holds at most 7 fields.
    return splitFields(text, ',', [fields](std::size_t n, std::string_view field) {
        if (n >= fields.size())
            throw std::out_of_range("more than " + std::to_string(fields.size() - 1) + " fields in a line");
        // The views point into text and are valid only as long as the caller's text is.
        fields[n] = field;
    });
}

void SplitSpaces(std::string& text, FieldArray& fields) {
    // The appended blank ends the last field like any other. The loops stop one short of n, so
    // this blank never joins a field: "ab  c" becomes "ab  c " (n = 6), which stores "ab" and then
    // "c" for a count of 2.
    text.push_back(' ');
    FieldFiller out(fields);
    const std::size_t n = text.size();
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < n) {
        while (i + 1 < n && text[i] == ' ') ++i;
        if (i + 1 >= n) break;
        const std::size_t start = i;
        while (i + 1 < n && text[i] != ' ') ++i;
        ++count;
        out.store(count, std::string_view(text).substr(start, i - start));
        ++i;
    }
    out.finish(count);
}

std::string UnitName(std::string_view text) {
    struct Unit {
        std::string_view key;
        std::string_view name;
    };
    // Keys are compared against the whole upper-cased text, so "MILS" never matches "MI". The keys
    // are all distinct, so at most one can match.
    static constexpr Unit units[] = {
        {"MI", "mile"},           {"FT", "foot"},          {"IN", "inch"},          {"(IN)", "inch"},
        {"M", "meter"},           {"\xB5M", "micron"},     {"CM", "centimeter"},    {"(CM)", "centimeter"},
        {"MM", "millimeter"},     {"UM", "micron"},        {"LBF", "pound-force"},  {"KN", "kilo-Newton"},
        {"KGF", "kilogram-force"}, {"\xB0""F", "Fahrenheit"}, {"F", "Fahrenheit"}, {"\xB0""C", "Celsius"},
        {"C", "Celsius"},         {"HZ", "Hertz"},         {"MILS", "mil"},
    };
    const std::string upper = plat::toUpper1252(text);
    for (const Unit& u : units)
        if (upper == u.key) return std::string(u.name);
    // An unknown abbreviation comes back as given, not upper-cased: "kPa" stays "kPa".
    return std::string(text);
}

bool ContainsText(std::string_view keyword, std::string_view line) {
    // An empty keyword is found in any line, even an empty one.
    if (keyword.empty()) return true;
    if (keyword.size() > line.size()) return false;
    // Both sides are folded by the same upper1252, so only letters it maps compare without regard
    // to case.
    auto fold = [](char c) { return plat::upper1252(static_cast<unsigned char>(c)); };
    return std::search(line.begin(), line.end(), keyword.begin(), keyword.end(),
                       [&](char a, char b) { return fold(a) == fold(b); }) != line.end();
}

// The name from the calibration data's table, copied into a string.
std::string FileTypeName(std::int32_t code) { return std::string(calibdata::ConverterFileTypeName(code)); }

std::vector<std::string> FindFilesByExtension(const std::string& folder, std::string_view extension) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    // A folder that cannot be opened throws at once, with the folder and the system's message.
    if (ec) throw plat::FileError(folder, ec.message());
    std::vector<std::string> names;
    // The error-code overload of increment does not throw; an error is examined after the loop and
    // thrown there, discarding the names gathered so far.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        // An entry whose type cannot be read is skipped without ending the listing.
        if (!it->is_regular_file(typeEc)) continue;
        const std::string name = it->path().filename().string();
        // The extension is matched as a plain suffix: "DDX" takes "run.ddx" and also "runDDX".
        if (name.size() >= extension.size() &&
            plat::equalsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension))
            names.push_back(name);
    }
    if (ec) throw plat::FileError(folder, ec.message());
    return names;
}

std::string BrowseForFolder(const std::string& title) {
    auto& picker = plat::seams().folderPicker;
    // Without a folder picker in the seams the answer is empty text, the same as a cancelled pick.
    if (!picker) return {};
    // An empty starting folder is passed, and a cancelled pick (no value) becomes empty text.
    return picker->pick(title, "").value_or(std::string());
}

}  // namespace velkorn
