// The RTF model shown in a QTextDocument (the rich-text box's document).
#include "platform/Rtf.h"
#include "platform/qt/RtfTextDocument.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <vector>

using namespace plat;

namespace {

// Collects the block's fragments in order, each a stretch of text that shares one character
// format, so a test can look at runs by index; fragments that are not valid are skipped.
std::vector<QTextFragment> fragmentsOf(const QTextBlock& block) {
    std::vector<QTextFragment> out;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) out.push_back(it.fragment());
    return out;
}

TEST(RtfTextDocument, RunsKeepTheirFormatting) {
    // The groups sit between single blanks, so each blank outside a group becomes its own plain
    // run between the formatted words.
    const RtfDocument rtf = parseRtf(
        "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}"
        "plain {\\b bold} {\\i\\ul it} {\\fs30 big} {\\f1 times} {\\cf1 red}}");
    QTextDocument doc;
    fillDocument(doc, rtf);
    ASSERT_EQ(doc.blockCount(), 1);
    EXPECT_EQ(doc.toPlainText(), QString("plain bold it big times red"));

    const std::vector<QTextFragment> f = fragmentsOf(doc.firstBlock());
    // Ten fragments: "plain " at 0, then each formatted word at 1, 3, 5, 7 and 9, with a one-blank
    // plain fragment between each pair.
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ(f[0].text(), QString("plain "));
    EXPECT_EQ(f[0].charFormat().fontWeight(), QFont::Normal);
    // Text that names no size shows at 12 points; \fs counts half points, so the \fs30 of "big"
    // gives 15.
    EXPECT_EQ(f[0].charFormat().fontPointSize(), 12.0);
    // \deff0 makes font 0 of the table, Arial, the font of text that names none.
    EXPECT_EQ(f[0].charFormat().fontFamilies().toStringList(), QStringList{"Arial"});

    EXPECT_EQ(f[1].text(), QString("bold"));
    EXPECT_EQ(f[1].charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(f[1].charFormat().fontItalic());

    EXPECT_EQ(f[3].text(), QString("it"));
    EXPECT_TRUE(f[3].charFormat().fontItalic());
    EXPECT_TRUE(f[3].charFormat().fontUnderline());
    EXPECT_EQ(f[3].charFormat().fontWeight(), QFont::Normal);

    EXPECT_EQ(f[5].text(), QString("big"));
    EXPECT_EQ(f[5].charFormat().fontPointSize(), 15.0);

    EXPECT_EQ(f[7].text(), QString("times"));
    EXPECT_EQ(f[7].charFormat().fontFamilies().toStringList(), QStringList{"Times New Roman"});

    EXPECT_EQ(f[9].text(), QString("red"));
    EXPECT_EQ(f[9].charFormat().foreground().color(), QColor(255, 0, 0));
    // Only the run with \cf carries a foreground brush; the plain runs leave that property unset
    // rather than setting a colour.
    EXPECT_FALSE(f[0].charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfTextDocument, ParagraphsAlignmentTablesAndLineBreaks) {
    const RtfDocument rtf = parseRtf(
        "{\\rtf1\\qc Title\\par\\pard\\qr right\\par\\pard"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000 a\\cell b\\cell c\\cell\\row"
        "\\trowd 1\\cell\\cell 3\\cell\\row\\pard one\\line two\\par\\par}");
    QTextDocument doc;
    fillDocument(doc, rtf);
    // Six blocks: Title, right, the two table rows, the line with \line, and the empty paragraph
    // closed by the last of the two final \par.
    ASSERT_EQ(doc.blockCount(), 6);
    EXPECT_EQ(doc.findBlockByNumber(0).text(), QString("Title"));
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // A table row becomes one block with its cells joined by tabs; the \pard before \trowd has
    // already dropped \qr, so the row is left aligned.
    EXPECT_EQ(doc.findBlockByNumber(2).text(), QString("a\tb\tc"));
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The second row has no \cellx of its own and still splits at \cell; its empty middle cell
    // leaves two tabs side by side.
    EXPECT_EQ(doc.findBlockByNumber(3).text(), QString("1\t\t3"));
    // \line stays inside its paragraph as U+2028, so "one" and "two" share one block.
    EXPECT_EQ(doc.findBlockByNumber(4).text(), QString("one") + QChar(QChar::LineSeparator) + "two");
    EXPECT_EQ(doc.findBlockByNumber(5).text(), QString());
}

TEST(RtfTextDocument, EmptyLineTakesItsMarkSize) {
    QTextDocument doc;
    fillDocument(doc, parseRtf("{\\rtf1 a\\par\\fs40\\par b}"));
    ASSERT_EQ(doc.blockCount(), 3);
    // The empty middle paragraph has no run to hold a format, so its block takes the size of its
    // paragraph mark: \fs40 is 40 half points, 20 points.
    EXPECT_EQ(doc.findBlockByNumber(1).charFormat().fontPointSize(), 20.0);
}

TEST(RtfTextDocument, UnicodeOutsideWindows1252IsShown) {
    QTextDocument doc;
    fillDocument(doc, parseRtf("{\\rtf1 \\u937?\\'80\\u-10179?\\u-8694?}"));
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("\xCE\xA9\xE2\x82\xAC\xF0\x9F\x98\x8A"));
}

TEST(RtfTextDocument, FillReplacesEarlierContent) {
    QTextDocument doc;
    doc.setPlainText("rtbMessage");
    fillDocument(doc, parseRtf("{\\rtf1 new}"));
    EXPECT_EQ(doc.toPlainText(), QString("new"));
    // Filling with an empty document clears what the box held before.
    fillDocument(doc, RtfDocument{});
    EXPECT_EQ(doc.toPlainText(), QString());
    // makeTextDocument hands back a new document filled in the same way.
    EXPECT_EQ(makeTextDocument(parseRtf("{\\rtf1 made}"))->toPlainText(), QString("made"));
}

class RtfLoadFile : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder from TempDir; dir_ keeps its path.
    void SetUp() override { dir_ = tmp_.path(); }
    skmtest::TempDir tmp_;
    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps CR LF as written; the temporary stream is flushed and closed at the
        // end of the statement, before any load reads the file.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir_;
};

TEST_F(RtfLoadFile, RtfAndPlainTextFiles) {
    write("msg.rtf", "{\\rtf1\\ansi {\\b Caution:} caf\\'e9\\par}");
    write("msg.txt", "Line 1\r\nLine 2 {\\b}\r\n");
    QTextDocument doc;
    // Preset so the test can show that a successful load leaves the error text untouched.
    std::string error = "untouched";
    ASSERT_TRUE(loadRtfFile(doc, dir_ / "msg.rtf", &error));
    EXPECT_EQ(error, "untouched");
    // \'e9 is é in Windows-1252, and the final \par adds no empty block.
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Caution: caf\xC3\xA9"));
    EXPECT_EQ(fragmentsOf(doc.firstBlock()).at(0).charFormat().fontWeight(), QFont::Bold);

    // A file that does not start as RTF loads as plain text: braces and backslashes stay as
    // written, each CR LF is one break with none added for the last one, and a null error pointer
    // is accepted.
    ASSERT_TRUE(loadRtfFile(doc, dir_ / "msg.txt", nullptr));
    EXPECT_EQ(doc.toPlainText(), QString("Line 1\nLine 2 {\\b}"));
}

TEST_F(RtfLoadFile, MissingFileReportsAndLeavesDocument) {
    QTextDocument doc;
    doc.setPlainText("before");
    std::string error;
    // A failed load returns false, fills in the error and leaves the document as it was.
    EXPECT_FALSE(loadRtfFile(doc, dir_ / "missing.rtf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(doc.toPlainText(), QString("before"));
    // Failure with a null error pointer also just returns false.
    EXPECT_FALSE(loadRtfFile(doc, dir_ / "missing.rtf", nullptr));
}

}  // namespace
