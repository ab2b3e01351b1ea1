#pragma once
// Shows the RTF document model (platform/Rtf.h) in a QTextDocument, the document of a
// rich-text box (QTextEdit). Paragraphs become blocks with their alignment and tab stops;
// runs become fragments with bold, italic, underline, the font family of the font table,
// the size in points (half-points / 2) and the colour of the colour table. Tabs stay tabs (a table's
// row is one tab-separated line) and \line breaks become line separators.
#include "platform/Rtf.h"

#include <QTextCharFormat>
#include <QTextDocument>

#include <filesystem>
#include <memory>
#include <string>

namespace plat {

// The character format a run shows with (font numbers and colour indexes are looked up in
// the document's tables; unknown ones give the default font and the automatic colour).
QTextCharFormat toCharFormat(const RtfDocument& doc, const RtfCharFormat& format);

// Replaces the whole content of `target` by the document.
void fillDocument(QTextDocument& target, const RtfDocument& doc);

// A new QTextDocument holding the document.
std::unique_ptr<QTextDocument> makeTextDocument(const RtfDocument& doc, QObject* parent = nullptr);

// Reads the file (RTF, or plain text when it does not start with "{\rtf") into `target`.
// When the file cannot be read, returns false, leaves `target` unchanged and, when `error`
// is given, sets it to the system's description of the failure (Windows-1252).
bool loadRtfFile(QTextDocument& target, const std::filesystem::path& path, std::string* error);

}  // namespace plat
