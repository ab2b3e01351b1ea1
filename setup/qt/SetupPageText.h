#pragma once
// What the setup page's files share: the conversions between the page's boxes and the
// calibration's texts and paths, and the section of the center configuration it writes.
#include "platform/Format.h"
#include "platform/Seams.h"
#include "platform/qt/QtText.h"

#include <QString>

#include <exception>
#include <string>
#include <string_view>

namespace setup::setuppage {

// A message that names a path, with a line break allowed after each folder separator, so
// that a long path wraps in a narrow label instead of running past its edge.
inline QString breakablePath(QString text) {
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    return text;
}

inline constexpr const char* kCenterSection = "FWD Calibration Center";

inline QString q(std::string_view s) { return plat::toQString(s); }
inline std::string str(const QString& s) { return plat::fromQString(s); }
// The folder boxes hold paths: the file system's bytes, not Windows-1252 text.
inline QString qPath(std::string_view s) { return plat::pathToQString(s); }
inline std::string strPath(const QString& s) { return plat::pathFromQString(s); }

inline bool endsWithSeparator(const QString& t) {
    return t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\'));
}

inline void tellFileError(const std::exception& e) { plat::MsgBox(e.what(), plat::vbOKOnly + plat::vbCritical); }

}  // namespace setup::setuppage
