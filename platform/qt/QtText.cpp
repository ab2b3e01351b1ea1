#include "platform/qt/QtText.h"

#include "platform/Text1252.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace plat {

QString toQString(std::string_view cp1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (unsigned char c : cp1252) {
        char32_t cp = cp1252ToUnicode(c);
        out.append(QChar(static_cast<char16_t>(cp)));  // every 1252 code point is in the BMP
    }
    return out;
}

std::string fromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t cp : text.toUcs4()) out.push_back(unicodeToCp1252(cp));
    return out;
}

QString pathToQString(std::string_view fsBytes) {
    return QFile::decodeName(QByteArray(fsBytes.data(), static_cast<qsizetype>(fsBytes.size())));
}

std::string pathFromQString(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace plat
