#include "converter/TextRoutines.h"

#include "calibdata/ConverterFileType.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace velkorn {

const std::string FieldArray::empty_;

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
    explicit FieldFiller(FieldArray& f) : items_(f.items_) {}
    void store(std::size_t index, std::string_view field) {
        if (index >= items_.size())
            throw std::out_of_range("more than " + std::to_string(items_.size() - 1) + " fields in a line");
        items_[index].assign(field.data(), field.size());
    }
    void finish(std::size_t count) {
        items_[0] = std::to_string(count);
        for (std::size_t i = count + 1; i < items_.size(); ++i) items_[i].clear();
    }

private:
    std::vector<std::string>& items_;
};

namespace {

void splitOn(std::string_view text, char separator, FieldArray& fields) {
    FieldFiller out(fields);
    std::size_t count = 1;
    bool quoted = false;
    std::size_t start = 0;  // 0-based index of the first character of the current field
    // The last character is never examined as a separator.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (c == separator && !quoted) {
            out.store(count, text.substr(start, i - start));
            ++count;
            start = i + 1;
        }
    }
    out.store(count, text.substr(std::min(start, text.size())));
    out.finish(count);
}

}  // namespace

void SplitTabbed(std::string_view text, FieldArray& fields) { splitOn(text, '\t', fields); }
void SplitComma(std::string_view text, FieldArray& fields) { splitOn(text, ',', fields); }

void SplitSpaces(std::string& text, FieldArray& fields) {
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
    static constexpr Unit units[] = {
        {"MI", "mile"},           {"FT", "foot"},          {"IN", "inch"},          {"(IN)", "inch"},
        {"M", "meter"},           {"\xB5M", "micron"},     {"CM", "centimeter"},    {"(CM)", "centimeter"},
        {"MM", "millimeter"},     {"UM", "micron"},        {"LBF", "pound-force"},  {"KN", "kilo-Newton"},
        {"KGF", "kilogram-force"}, {"\xB0""F", "Fahrenheit"}, {"F", "Fahrenheit"}, {"\xB0""C", "Celsius"},
        {"C", "Celsius"},         {"HZ", "Hertz"},         {"MILS", "mil"},
    };
    const std::string upper = plat::toUpper(text);
    for (const Unit& u : units)
        if (upper == u.key) return std::string(u.name);
    return std::string(text);
}

std::string DecimalPoint(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

bool ContainsText(std::string_view keyword, std::string_view line) {
    if (keyword.empty()) return true;
    if (keyword.size() > line.size()) return false;
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::search(line.begin(), line.end(), keyword.begin(), keyword.end(),
                       [&](char a, char b) { return fold(a) == fold(b); }) != line.end();
}

std::string FileTypeName(std::int32_t code) { return std::string(ConverterFileTypeName(code)); }

std::vector<std::string> FindFilesByExtension(const std::string& folder, std::string_view extension) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) throw plat::FileError(folder, ec.message());
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() >= extension.size() &&
            plat::equalsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension))
            names.push_back(name);
    }
    if (ec) throw plat::FileError(folder, ec.message());
    return names;
}

std::string PathWithoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && dot >= nameStart ? path.substr(0, dot) : path;
}

std::string BrowseForFolder(const std::string& title) {
    auto& picker = plat::seams().folderPicker;
    if (!picker) return {};
    return picker->pick(title, "").value_or(std::string());
}

}  // namespace velkorn
