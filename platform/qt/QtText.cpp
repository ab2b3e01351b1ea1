#include "platform/qt/QtText.h"

#include "platform/Text1252.h"
#include "platform/Utf8.h"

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

namespace {

// Decodes the well-formed UTF-8 sequences of `bytes`; every other byte (ASCII or one that
// belongs to no valid sequence) becomes the character `stray` gives for it.
template <typename Stray>
QString decodeUtf8(std::string_view bytes, Stray stray) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        char32_t cp = 0;
        const std::size_t len = p[i] < 0x80 ? 0 : utf8SequenceAt(bytes, i, cp);
        if (len == 0) {
            out.append(QChar(static_cast<char16_t>(stray(p[i]))));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10))));
            out.append(QChar(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
        i += len;
    }
    return out;
}

}  // namespace

// UTF-8 decoded strictly; a byte that does not belong to a valid sequence becomes the lone
// surrogate U+DC00 + byte, which pathFromQString turns back into the byte. So every name the
// file system holds (one written in another code page included) survives a widget.
QString pathToQString(std::string_view fsBytes) {
    return decodeUtf8(fsBytes, [](unsigned char c) -> char32_t { return c < 0x80 ? c : 0xDC00 + c; });
}

// Text shown only: the paths it quotes in UTF-8, the rest as Windows-1252.
QString displayToQString(std::string_view text) {
    return decodeUtf8(text, [](unsigned char c) -> char32_t { return cp1252ToUnicode(c); });
}

namespace {

// Every line end (CR LF, lone CR, lone LF, the line and paragraph separators) as a line feed.
QString lineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace

QString linesToQString(std::string_view cp1252) { return lineFeeds(toQString(cp1252)); }

QString displayLinesToQString(std::string_view text) { return lineFeeds(displayToQString(text)); }

std::string linesFromQString(const QString& text) {
    const std::string bytes = fromQString(lineFeeds(text));
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string pathFromQString(const QString& path) {
    std::string out;
    out.reserve(static_cast<std::size_t>(path.size()));
    auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    };
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = path[i].unicode();
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && path[i + 1].unicode() >= 0xDC00 && path[i + 1].unicode() <= 0xDFFF) {
            put(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (path[i + 1].unicode() - 0xDC00));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out.push_back(static_cast<char>(u - 0xDC00));  // a byte that was not UTF-8
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back('?');  // a lone surrogate typed from nowhere
        } else {
            put(u);
        }
    }
    return out;
}

}  // namespace plat
