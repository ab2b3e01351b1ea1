// A failed assertion on a QString prints its text (tests/support/Printers.h).
#include <QString>
#include <gtest/gtest.h>

TEST(Printers, AQStringPrintsAsItsText) {
    EXPECT_EQ(testing::PrintToString(QString::fromUtf8("&Caf\u00e9 \"OK\"")), "\"&Caf\u00e9 \"OK\"\"");
}
