/*
 * Builds a QTextDocument from the RTF model. fillDocument turns each paragraph into one block,
 * formatted by toBlockFormat and given the paragraph mark's character format, and then inserts
 * each run's text with toCharFormat. makeTextDocument and loadRtfFile both end in fillDocument;
 * loadRtfFile reads the whole model before touching the target.
 */
#include "platform/qt/RtfTextDocument.h"

#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "platform/qt/QtText.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextOption>

namespace plat {

namespace {

// Model text is Unicode already (\u characters outside Windows-1252 included), so it does
// not go through the Windows-1252 conversion.
QString runText(const std::u32string& text) {
    QString out = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    // U+2028 breaks the line inside the same block, so text after a \line keeps the paragraph's
    // alignment and tab stops.
    out.replace(QChar(kRtfLineBreak), QChar(QChar::LineSeparator));
    return out;
}

Qt::Alignment toQtAlignment(RtfAlign align) {
    switch (align) {
    case RtfAlign::Center: return Qt::AlignHCenter;
    case RtfAlign::Right: return Qt::AlignRight;
    case RtfAlign::Justify: return Qt::AlignJustify;
    case RtfAlign::Left: break;
    }
    return Qt::AlignLeft;
}

QTextBlockFormat toBlockFormat(const RtfParagraph& para) {
    QTextBlockFormat f;
    f.setAlignment(toQtAlignment(para.align));
    if (!para.tabStops.empty()) {
        // Tab positions of a text document are in pixels at 96 dots per inch, whatever the
        // device (the layout scales them to a printer's resolution): 15 twips to the pixel.
        QList<QTextOption::Tab> tabs;
        // For example, a stop at 720 twips gives a tab at 48 pixels.
        for (int twips : para.tabStops) tabs.append(QTextOption::Tab(twips / 15.0, QTextOption::LeftTab));
        f.setTabPositions(tabs);
    }
    return f;
}

}  // namespace

QTextCharFormat toCharFormat(const RtfDocument& doc, const RtfCharFormat& format) {
    QTextCharFormat f;
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    // Half-points 24 give 12 points.
    f.setFontPointSize(format.halfPoints / 2.0);
    const RtfFont* font = doc.findFont(format.font);
    // When neither font is in the table, the family is left unset.
    if (font == nullptr) font = doc.findFont(doc.defaultFont);
    if (font != nullptr && !font->name.empty()) f.setFontFamilies(QStringList{toQString(font->name)});
    // An unknown colour index leaves the foreground unset, which is the automatic colour.
    if (const RtfColor* c = doc.findColor(format.color)) f.setForeground(QBrush(QColor(c->red, c->green, c->blue)));
    return f;
}

void fillDocument(QTextDocument& target, const RtfDocument& doc) {
    // clear() leaves one empty block; the first paragraph takes that block over instead of
    // inserting one, so the document does not begin with an empty line.
    target.clear();
    QTextCursor cursor(&target);
    // All the insertions form a single undo step.
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph& para : doc.paragraphs) {
        const QTextCharFormat mark = toCharFormat(doc, para.markFormat);
        if (first) {
            cursor.setBlockFormat(toBlockFormat(para));
            cursor.setBlockCharFormat(mark);
            first = false;
        } else {
            cursor.insertBlock(toBlockFormat(para), mark);
        }
        for (const RtfRun& run : para.runs) cursor.insertText(runText(run.text), toCharFormat(doc, run.format));
    }
    cursor.endEditBlock();
}

std::unique_ptr<QTextDocument> makeTextDocument(const RtfDocument& doc, QObject* parent) {
    auto out = std::make_unique<QTextDocument>(parent);
    fillDocument(*out, doc);
    return out;
}

bool loadRtfFile(QTextDocument& target, const std::filesystem::path& path, std::string* error) {
    RtfDocument doc;
    try {
        // The file is read into a local model first, so a failure returns before the target is
        // cleared.
        doc = readRtfFile(path);
    } catch (const FileError& e) {
        if (error != nullptr) *error = e.description();
        return false;
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return false;
    }
    fillDocument(target, doc);
    return true;
}

}  // namespace plat
