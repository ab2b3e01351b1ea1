#pragma once
// The operator's comment as lines: split from the comment box's text, joined into the text
// the boxes show, written into the two keys a saved calibration holds, and rebuilt from
// them. The setup page and the results page split and show it through these, the saves
// write it and the restores (continue and review) read it back, so that a comment comes
// back with its lines as they were typed: an empty line in its place, each line once, its
// blanks kept.
//
// The two keys: "Notes" (center section) holds the ten lines, each in its place, joined by
// ","; "CalibrationComment" (calibration section) holds the first line, then ", " and each
// further line that is not empty. A list's reader splits at every comma, so a comma inside
// a line is written as ";" (ListItemText) and comes back so. A value that begins or ends
// with a blank, which the key reader would trim, is written between quotes, which the
// reader takes off.
#include "calibdata/CalibState.h"

#include <array>
#include <string>
#include <string_view>

namespace calibdata {

// The lines a saved comment holds: CalibrationComment lines 0 to 9.
using CommentLineArray = std::array<std::string, CalibLimits::CommentLines>;

// The comment box's text split at its line breaks (CR LF, or LF alone): line k is the text
// after the k-th break, without the break; after the tenth break the rest of the text,
// breaks included, is line 10 (kept while the program runs, never saved). Every line the
// text does not reach is emptied.
void TakeCommentText(CalibState& state, std::string_view text);

// The text the comment boxes show: lines 0 to 9 up to the last one that is not empty,
// joined by CR LF; an empty line before it stays as an empty line.
std::string CommentText(const CalibState& state);

// The values the saves write: "Notes" and "CalibrationComment".
std::string NotesKeyValue(const CalibState& state);
std::string CommentKeyValue(const CalibState& state);

// The lines of a "Notes" value as the key reader gives it: item k (from 1) of the list is
// line k - 1, as it stands (blanks kept); items past the tenth (a file written with commas
// inside a line) stay with the tenth line.
CommentLineArray CommentLinesFromNotes(std::string_view notes);

// The lines a saved calibration's two keys give back (each read whole). When "Notes" holds
// the ten lines and agrees with "CalibrationComment", the lines are Notes' own, each in its
// place. Otherwise (a file of another program, or one key edited)
// they come from "CalibrationComment" alone: item k is line k - 1, without the blank the
// list puts after each comma, blank runs made single; items past the tenth stay with the
// tenth line; lines it does not reach are empty.
CommentLineArray CommentLinesFromKeys(std::string_view notes, std::string_view comment);

// Lines 0 to 9 set from `lines`, line 10 emptied.
void SetCommentLines(CalibState& state, const CommentLineArray& lines);

}  // namespace calibdata
