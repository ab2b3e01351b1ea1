#pragma once
// The PDDX text form of a data set:
//   "[" section name "]" CR LF, then "key = value" CR LF for every element with a value, in
//   element order, then an empty line (CR LF). A section none of whose elements has a
//   value is not written at all (unless the data set's policy writes empty sections).
// Values are written as they stand (no quoting, escaping or trimming), except that a line
// break inside a value (CR LF, CR or LF) is written as one blank. Bytes are Windows-1252.
#include "calibdata/PDDXModel.h"

#include <string>

namespace calibdata {

// The whole text of a data set, for callers that assemble a file in memory.
std::string PDDXText(const PDDXFile& pddx);

// Writes the data set to `path`. An empty path does nothing. The file is replaced
// atomically: on any failure the old file stays as it was and a message box (OK only, no
// icon, the program's title) shows "Unable to create PDDX file:" CR LF path CR LF the
// system's description. The caller is not told, as the program always did.
// An existing file of the same name in another case is replaced under its own spelling.
void WritePDDXFile(const PDDXFile& pddx, const std::string& path);

}  // namespace calibdata
