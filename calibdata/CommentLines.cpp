#include "calibdata/CommentLines.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/SharedRoutines.h"
#include "platform/LineEnd.h"

#include <cstdint>
#include <vector>

namespace calibdata {

namespace {

constexpr int kSavedLines = CalibLimits::CommentLines;

CommentLineArray linesOf(const CalibState& s) {
    CommentLineArray lines;
    for (int k = 0; k < kSavedLines; ++k) lines[static_cast<std::size_t>(k)] = s.CalibrationComment(k);
    return lines;
}

// "CalibrationComment" as the key reader gives it back: line 0, then ", " and each further
// line that is not empty.
std::string commentListOf(const CommentLineArray& lines) {
    std::string list = ListItemText(lines[0]);
    for (std::size_t k = 1; k < lines.size(); ++k)
        if (!lines[k].empty()) list += ", " + ListItemText(lines[k]);
    return list;
}

// A value as it is written so that the key reader gives it back whole: the reader trims
// blanks and tabs at both ends and takes off one pair of enclosing quotes, so such a value
// is put between quotes.
std::string commentValueKeepingEnds(std::string value) {
    if (value.empty()) return value;
    const char first = value.front();
    const char last = value.back();
    const bool trimmed = first == ' ' || first == '\t' || last == ' ' || last == '\t';
    const bool quoted = value.size() >= 2 && (first == '"' || first == '\'') && last == first;
    if (trimmed || quoted) return '"' + value + '"';
    return value;
}

// The comma-separated items of a list, as they stand.
std::vector<std::string> commentItems(std::string_view list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        items.emplace_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

// Items past the tenth (a line that held commas) stay with the tenth line.
CommentLineArray linesFromItems(const std::vector<std::string>& items) {
    CommentLineArray lines;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k < lines.size()) lines[k] = items[k];
        else lines.back() += "," + items[k];
    }
    return lines;
}

}  // namespace

void TakeCommentText(CalibState& s, std::string_view text) {
    std::size_t start = 0;
    for (int line = 0; line <= kSavedLines; ++line) {
        if (start == std::string_view::npos) {
            s.CalibrationComment(line).clear();
            continue;
        }
        const std::size_t lf = line < kSavedLines ? text.find('\n', start) : std::string_view::npos;
        if (lf == std::string_view::npos) {
            s.CalibrationComment(line) = std::string(text.substr(start));
            start = std::string_view::npos;
            continue;
        }
        const std::size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
        s.CalibrationComment(line) = std::string(text.substr(start, end - start));
        start = lf + 1;
    }
}

std::string CommentText(const CalibState& s) {
    int last = 0;
    for (int k = 0; k < kSavedLines; ++k)
        if (!s.CalibrationComment(k).empty()) last = k;
    std::string text = s.CalibrationComment(0);
    for (int k = 1; k <= last; ++k) text += plat::kCrLf + s.CalibrationComment(k);
    return text;
}

std::string NotesKeyValue(const CalibState& s) {
    std::string notes = ListItemText(s.CalibrationComment(0));
    for (int k = 1; k < kSavedLines; ++k) notes += "," + ListItemText(s.CalibrationComment(k));
    return commentValueKeepingEnds(std::move(notes));
}

std::string CommentKeyValue(const CalibState& s) { return commentValueKeepingEnds(commentListOf(linesOf(s))); }

CommentLineArray CommentLinesFromNotes(std::string_view notes) { return linesFromItems(commentItems(notes)); }

CommentLineArray CommentLinesFromKeys(std::string_view notes, std::string_view comment) {
    const std::vector<std::string> items = commentItems(notes);
    if (items.size() == static_cast<std::size_t>(kSavedLines)) {
        const CommentLineArray lines = linesFromItems(items);
        const std::string written = commentListOf(lines);
        if (written == comment) return lines;
    }
    // The comment key alone: its items in order, as an older reading took them.
    std::string list(comment);
    std::vector<std::string> fields;
    const auto count = static_cast<std::int16_t>(commentItems(comment).size());
    for (std::int16_t n = 1; n <= count; ++n) fields.push_back(n <= kSavedLines ? ListItemLine(n, list) : GetListItem(n, list));
    return linesFromItems(fields);
}

void SetCommentLines(CalibState& s, const CommentLineArray& lines) {
    for (int k = 0; k < kSavedLines; ++k) s.CalibrationComment(k) = lines[static_cast<std::size_t>(k)];
    s.CalibrationComment(kSavedLines).clear();
}

}  // namespace calibdata
