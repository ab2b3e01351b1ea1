#pragma once
// The decisions of the converter's windows that need no widgets: names proposed for a
// written data set, the review window's caption, the Add Tests answer, the closing question
// and the places of cascaded windows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkorn {

// The source name of a blank data set.
inline constexpr std::string_view kBlankSourceName = "BlankPDDX.DDX";

// The file-name part of a path (after its last "/").
std::string FileNamePart(const std::string& path);

// The path a review window proposes for writing: the source path up to the last "." of its
// file name, then ".DDX"; the path + ".DDX" when the file name holds no ".". A "." in a
// folder name never counts.
std::string DefaultOutputName(const std::string& sourcePath);

// The closing question of a review window with unsaved data.
std::string UnsavedQuestionText(const std::string& defaultOutputName);

// The Add Tests question and its title.
inline constexpr std::string_view kDropCountTitle = "Input Number of Drops";
std::string DropCountPrompt(const std::string& testLocationNumber);
// What is said when the answer is no whole number from 0 to 32767 (the question comes again).
inline constexpr std::string_view kDropCountInvalid =
    "The number of drops must be a whole number from 0 to 32767.";

struct DropCountAnswer {
    enum Kind { NoDrops, Count, Invalid } kind = NoDrops;
    std::int16_t count = 0;
};
// A cancelled or empty (or blank) answer adds no drops; digits with blanks around them from
// 0 to 32767 are a count; anything else is invalid.
DropCountAnswer ParseDropCount(const std::optional<std::string>& answer);

// The left and top edge, in twips, of the k-th (from 0) window that Cascade arranges.
inline constexpr int CascadeTwips(int k) { return 10 + 400 * k; }

}  // namespace velkorn
