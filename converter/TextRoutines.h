#pragma once
// Small text and file routines that the converter's readers and dialogs share. Their exact
// rules matter: every reader locates its fields through the splitters.
#include "calibdata/ConverterLink.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkorn {

// A field array as the splitters fill it: index 0 holds the field count as decimal text,
// indexes 1..count the fields, every index above them up to the upper bound empty text.
// The caller chooses the upper bound (the most fields a line may have).
class FieldArray {
public:
    explicit FieldArray(std::size_t upperBound) : items_(upperBound + 1) {}

    std::size_t upperBound() const { return items_.size() - 1; }
    // Element i; any index above the upper bound reads as empty text.
    const std::string& operator[](std::size_t i) const { return i < items_.size() ? items_[i] : empty_; }
    std::string& at(std::size_t i) { return items_.at(i); }
    // The count as stored in element 0 (0 when element 0 is not a number).
    std::size_t count() const;

private:
    friend class FieldFiller;
    std::vector<std::string> items_;
    static const std::string empty_;
};

// Splits on Tab / "," outside double quotes. The last character is never a separator, so
// "a,b," gives the fields "a" and "b,"; quotes stay in the fields; an empty text is one
// empty field. More fields than the array holds throws std::out_of_range at the first one
// that does not fit; the fields before it are stored and element 0 keeps its old value.
void SplitTabbed(std::string_view text, FieldArray& fields);
void SplitComma(std::string_view text, FieldArray& fields);
// SplitComma into views of `text`: fields[1] to fields[n] (fields[0] and those after n are
// left as they were); returns n. A field past the span's end throws std::out_of_range.
std::size_t SplitCommaViews(std::string_view text, std::span<std::string_view> fields);
// Splits on runs of blanks (only the blank separates); appends one blank to the caller's
// text. An empty or all-blank text gives 0 fields. Overflow as above.
void SplitSpaces(std::string& text, FieldArray& fields);

// The PDDX unit name of a maker's abbreviation ("KN" -> "kilo-Newton"); compared whole after
// upper-casing (Windows-1252 letters, so "\xB5m" and "\xB0""c" match); an abbreviation without a key comes back unchanged.
std::string UnitName(std::string_view text);
// True when `line` contains `keyword`, compared without regard to case (Windows-1252 letters).
bool ContainsText(std::string_view keyword, std::string_view line);
// The display name of a converter type code; empty text outside 0..10.
std::string FileTypeName(std::int32_t code);
// The names (no folder) of the files of `folder` (not its subfolders) whose names end with
// `extension` (given without "."), compared without regard to case, in listing order. An
// empty result when none qualifies. A folder that does not exist throws plat::FileError.
std::vector<std::string> FindFilesByExtension(const std::string& folder, std::string_view extension);
// The path up to (not including) the last "." of its file name (shared with the calibration
// program, which finds the converter's output by the same rule).
using calibdata::PathWithoutExtension;
// The folder picker (file-system folders only); the chosen folder or empty text.
std::string BrowseForFolder(const std::string& title);

}  // namespace velkorn
