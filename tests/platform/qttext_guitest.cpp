// The one conversion between the programs' Windows-1252 bytes and a widget's QString.
#include "platform/qt/QtText.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace {

std::string everyByte() {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    return all;
}

TEST(QtText, EveryByteSurvivesTheRoundTrip) {
    const std::string all = everyByte();
    const QString text = plat::toQString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(plat::fromQString(text), all);
    // The five bytes without a character are the C1 controls of the same number.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text.at(b).unicode(), b);
    EXPECT_EQ(text.at(0x80).unicode(), 0x20AC);
}

// Through a widget that keeps every character it is given: what the operator sees and
// edits comes back as the bytes it came from.
TEST(QtText, PrintableBytesSurviveAWidget) {
    std::string printable;
    for (int b = 0x20; b < 256; ++b) printable += static_cast<char>(b);
    QLineEdit edit;
    edit.setMaxLength(1000);
    edit.setText(plat::toQString(printable));
    EXPECT_EQ(plat::fromQString(edit.text()), printable);
}

TEST(QtText, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(plat::fromQString(QString::fromUtf8("\xE4\xB8\xAD" "a\xE2\x82\xAC")), "?a\x80");
    EXPECT_EQ(plat::fromQString(QString::fromUtf8("\xF0\x9F\x98\x80")), "?");  // one character, two UTF-16 units
}

// The line ends between the programs' texts (CR LF written; CR LF, LF and a lone CR read) and
// a text box, which breaks its lines at a line feed.
struct LinesCase {
    const char* what;
    std::string program;  // the program's text
    QString widget;       // what the box shows
    std::string back;     // what the box gives back
};

TEST(QtText, EveryLineEndIsOneLineBreakAndComesBackAsCrLf) {
    const LinesCase cases[] = {
        {"CR LF", "one\r\ntwo", QStringLiteral("one\ntwo"), "one\r\ntwo"},
        {"LF", "one\ntwo", QStringLiteral("one\ntwo"), "one\r\ntwo"},
        {"lone CR", "one\rtwo", QStringLiteral("one\ntwo"), "one\r\ntwo"},
        {"mixed", "a\r\nb\nc\rd\n\re\r\r\nf", QStringLiteral("a\nb\nc\nd\n\ne\n\nf"),
         "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf"},
        {"LF CR is two breaks", "a\n\rb", QStringLiteral("a\n\nb"), "a\r\n\r\nb"},
        {"trailing", "last line\r\n", QStringLiteral("last line\n"), "last line\r\n"},
        {"trailing lone CR", "last line\r", QStringLiteral("last line\n"), "last line\r\n"},
        {"only line ends", "\r\n\r\n", QStringLiteral("\n\n"), "\r\n\r\n"},
        {"no line end", "Caf\xE9 \x80", QString::fromUtf8("Café €"), "Caf\xE9 \x80"},
        {"empty", "", QString(), ""},
    };
    for (const LinesCase& c : cases) {
        const QString shown = plat::linesToQString(c.program);
        EXPECT_EQ(shown, c.widget) << c.what;
        EXPECT_EQ(plat::linesFromQString(shown), c.back) << c.what;
        // Through a real box: what it shows is what it gives back.
        QPlainTextEdit box;
        box.setPlainText(shown);
        EXPECT_EQ(plat::linesFromQString(box.toPlainText()), c.back) << c.what;
        // Text that is only shown breaks at the same places.
        EXPECT_EQ(plat::displayLinesToQString(c.program), c.widget) << c.what;
    }
}

// What an operator's box gives back may hold any kind of line break; each is one CR LF.
TEST(QtText, EveryLineBreakOfABoxComesBackAsCrLf) {
    const std::pair<QString, std::string> cases[] = {
        {QStringLiteral("a\r\nb"), "a\r\nb"},
        {QStringLiteral("a\rb"), "a\r\nb"},
        {QStringLiteral("a\nb"), "a\r\nb"},
        {QStringLiteral("a\u2028b\u2029c"), "a\r\nb\r\nc"},
    };
    for (const auto& [widget, program] : cases) EXPECT_EQ(plat::linesFromQString(widget), program) << program;
}

// The 256 bytes: every one but CR and LF keeps its character both ways; CR and LF each show
// as one line break and come back as CR LF.
TEST(QtText, EveryByteSurvivesTheLineConversion) {
    const std::string all = everyByte();
    const QString shown = plat::linesToQString(all);
    ASSERT_EQ(shown.size(), 256);
    EXPECT_EQ(shown.at('\n'), QLatin1Char('\n'));
    EXPECT_EQ(shown.at('\r'), QLatin1Char('\n'));
    std::string expected;
    for (char c : all) expected += (c == '\n' || c == '\r') ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(plat::linesFromQString(shown), expected);
    const QString plain = plat::toQString(all);
    for (int b = 0; b < 256; ++b) {
        if (b != '\n' && b != '\r') {
            EXPECT_EQ(shown.at(b), plain.at(b)) << b;
        }
    }
    // Text written with CR LF goes round unchanged.
    EXPECT_EQ(plat::linesFromQString(plat::linesToQString(expected)), expected);
}

// A text that is only shown may hold a path (UTF-8) among Windows-1252 words: each shows its
// own letters, and a byte that is neither stays visible as its Windows-1252 letter.
TEST(QtText, ShownTextDecodesThePathsUtf8AndTheRestAsWindows1252) {
    const std::pair<std::string, QString> cases[] = {
        {"Unable to create PDDX file:\r\n/data/Pr\xC3\xBC" "f\xC3\xA4/L\xC3\xA4uf \xC3\xA4.DDX",
         QString::fromUtf8("Unable to create PDDX file:\r\n/data/Prüfä/Läuf ä.DDX")},
        {"Caf\xE9 at 20\xB0 costs 5\x80", QString::fromUtf8("Café at 20° costs 5€")},
        {"/\xD0\x98\xD1\x81\xE2\x98\x83 and \xF0\x9F\x98\x80", QString::fromUtf8("/Ис☃ and 😀")},
        // A name in another code page, a cut sequence, an overlong form: their bytes as letters.
        {"/Pr\xFC" "fung/a\xC3", QString::fromUtf8("/Prüfung/aÃ")},
        {"/\xC0\xAF", QString::fromUtf8("/À¯")},
        {"", QString()},
    };
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(plat::displayToQString(bytes), shown) << bytes;
    // Its line ends as line breaks, the path still in its own letters.
    EXPECT_EQ(plat::displayLinesToQString("Unable to create PDDX file:\r/data/Pr\xC3\xBC" "fung\r\n"),
              QString::fromUtf8("Unable to create PDDX file:\n/data/Prüfung\n"));
}

// Paths are the file system's bytes: UTF-8 names show as their letters, and any bytes at
// all (a name written in another code page, a broken sequence) come back unchanged.
struct PathCase {
    const char* what;
    std::string bytes;
    QString shown;  // empty: only the round trip is checked
};

TEST(QtText, PathsKeepTheFileSystemsBytes) {
    const PathCase cases[] = {
        {"ASCII", "/data/Run1.F25", QStringLiteral("/data/Run1.F25")},
        {"umlauts", "/data/Pr\xC3\xBC" "fung/Lauf1.F25", QString::fromUtf8("/data/Prüfung/Lauf1.F25")},
        {"outside the code page", "/\xD0\x98\xD1\x81\xE2\x98\x83", QString::fromUtf8("/Ис☃")},
        {"four bytes", "/\xF0\x9F\x98\x80.ddx", QString::fromUtf8("/😀.ddx")},
        {"a Windows-1252 name", "/Pr\xFC" "fung", QString()},
        {"a cut sequence", "/a\xC3", QString()},
        {"an overlong slash", "/\xC0\xAF", QString()},
        {"an encoded surrogate", "/\xED\xA0\x80", QString()},
        {"a lone continuation byte", "/\x80\xBF", QString()},
    };
    for (const PathCase& c : cases) {
        const QString text = plat::pathToQString(c.bytes);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(text, c.shown) << c.what;
        }
        EXPECT_EQ(plat::pathFromQString(text), c.bytes) << c.what;
        QLineEdit edit;
        edit.setText(text);
        EXPECT_EQ(plat::pathFromQString(edit.text()), c.bytes) << c.what;
    }
    // Every byte, alone or after a valid letter.
    for (int b = 1; b < 256; ++b) {
        const std::string one = "x" + std::string(1, static_cast<char>(b)) + "\xC3\xA4";
        EXPECT_EQ(plat::pathFromQString(plat::pathToQString(one)), one) << b;
    }
    // What the operator types is the file system's name.
    EXPECT_EQ(plat::pathFromQString(QString::fromUtf8("Straße")), "Stra\xC3\x9F" "e");
}

}  // namespace
