#pragma once
// The one conversion between the Windows-1252 bytes the programs keep and the QString
// a widget shows, and the one for paths, which are the file system's bytes.
#include <QString>
#include <string>
#include <string_view>

namespace plat {

QString toQString(std::string_view cp1252);
std::string fromQString(const QString& text);  // characters without a 1252 byte become '?'

// A path between the file system and a widget or a Qt dialog. A path is the file system's
// bytes (UTF-8 on Linux) from the dialog or the text box to the open call, never the
// Windows-1252 text above: "Prüfung/Lauf1.F25" is shown as such and opens the file of that
// name. Any bytes come back unchanged: those that are not UTF-8 (a name written in another
// code page) pass through the widget as lone surrogates.
QString pathToQString(std::string_view fsBytes);
std::string pathFromQString(const QString& path);

// Text that is only shown (a message, a title, a label) and may hold a path among words of
// the Windows-1252 text: "Unable to create PDDX file:" and a folder "Prüfung" shows the
// folder's letters, not "PrÃ¼fung". A well-formed UTF-8 sequence of two to four bytes is taken
// as UTF-8 (the path's bytes; Windows-1252 words practically never form one), every other
// byte as Windows-1252, so a byte that is not UTF-8 stays visible as a letter of its own.
// Never read back: a text box that is edited keeps to toQString or pathToQString.
QString displayToQString(std::string_view text);

// Line ends between the programs' texts and a text box or label. The programs write CR LF;
// a text also comes with a lone LF or a lone CR (a file written elsewhere, a message put
// together from pieces), and each of the three is one line break. A widget breaks its lines
// at a line feed alone. So linesToQString gives every line end of the program's text as a
// line feed, and linesFromQString gives every line break of the widget's text (LF, CR, CR LF,
// the line and paragraph separators) back as CR LF; the other characters convert as
// toQString and fromQString do.
QString linesToQString(std::string_view cp1252);
std::string linesFromQString(const QString& text);
// The same line ends for text that is only shown, converted as displayToQString does.
QString displayLinesToQString(std::string_view text);

}  // namespace plat
