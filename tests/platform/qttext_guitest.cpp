// The one conversion between the programs' Windows-1252 bytes and a widget's QString.
#include "platform/qt/QtText.h"

#include <gtest/gtest.h>

#include <QLineEdit>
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

}  // namespace
