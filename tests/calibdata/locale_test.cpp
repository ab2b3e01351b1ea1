// Numbers are read and written in the C locale whatever the user's: the calibration program
// takes the user's locale at start-up (Qt does), and under a locale whose decimal symbol is
// a comma "3.5" must still be three and a half, in files and on the pages.
#include "calibdata/CalibState.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

using namespace calibdata;

namespace {

class CommaDecimalLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"})
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point == std::string(",")) return;
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "No locale with a decimal comma is installed; scripts/setup.sh generates de_DE.UTF-8.";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

    std::string saved_;
};

TEST_F(CommaDecimalLocale, TheLocaleIsInForce) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    EXPECT_STREQ(buf, "2,5");  // what the C library itself now does
}

// A counter is a whole number of the grammar whatever the locale: digits alone, never a
// fraction rounded (halves to even, as the classic conversion did) nor "&H" read as sixteen.
TEST_F(CommaDecimalLocale, CountersAreWholeNumbersOfTheGrammar) {
    const struct {
        const char* text;
        std::int16_t value;
    } whole[] = {{"7", 7}, {" 12\t", 12}, {"-3", -3}, {"+5", 5}, {"007", 7}, {"32767", 32767}, {"-32768", -32768}};
    for (const auto& c : whole) {
        std::int16_t n = 0;
        EXPECT_TRUE(pddx::TryWhole16(c.text, n)) << c.text;
        EXPECT_EQ(n, c.value) << c.text;
        EXPECT_EQ(pddx::ReadCounter(c.text, PDDXCounterRule::Strict, "K"), c.value) << c.text;
    }
    for (const char* no : {"3.5", "2.5", "-1.5", "1.5e1", "7.0", "7.", "32767.4", "&H10", "3,5", "4,5", "1 0", "", "x"}) {
        std::int16_t n = 0;
        EXPECT_FALSE(pddx::TryWhole16(no, n)) << no;
        EXPECT_THROW(pddx::ReadCounter(no, PDDXCounterRule::Strict, "K"), PDDXConversionError) << no;
    }
    for (const char* past : {"32768", "-32769", "40000", "99999999999999999999"}) {
        std::int16_t n = 0;
        EXPECT_FALSE(pddx::TryWhole16(past, n)) << past;
        EXPECT_THROW(pddx::ReadCounter(past, PDDXCounterRule::Strict, "K"), PDDXOverflowError) << past;
    }
}

TEST_F(CommaDecimalLocale, ConversionsAndFormats) {
    EXPECT_EQ(plat::CDbl("1.25"), 1.25);
    EXPECT_EQ(plat::Val("2.75 mils"), 2.75);
    EXPECT_EQ(plat::CStr(1.25), "1.25");
    EXPECT_EQ(plat::CStr(-0.000125), "-0.000125");
    EXPECT_EQ(plat::Format(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_EQ(plat::Format(0.00123, "0.0000E+00"), "1.2300E-03");
    EXPECT_EQ(plat::Round(2.675, 2), 2.68);
}

// A PDDX file's sensor count written with a decimal point reads the same under the locale.
TEST_F(CommaDecimalLocale, PDDXCountsReadTheSame) {
    PDDXFile f;
    CalibState state;
    ReadPDDXText("[Device Configuration]\r\nNumberOfDeflectionSensors=9\r\n", "f.ddx", f, false, state);
    EXPECT_EQ(state.NumberOfDeflectionSensors, 9);
    // A fraction or a decimal comma is no count here either: the locale's comma reads nothing.
    for (const char* count : {"9.4", "9,4"}) {
        PDDXFile g;
        EXPECT_THROW(ReadPDDXText(std::string("[Device Configuration]\r\nNumberOfDeflectionSensors=") + count + "\r\n",
                                  "f.ddx", g, false, state),
                     PDDXCountError)
            << count;
    }
}

// The interim keys come out the same under the locale as under C.
TEST_F(CommaDecimalLocale, InterimKeysAreWrittenWithAPoint) {
    CalibState s;
    s.NumberOfDeflectionSensors = 2;
    s.SensorData(0).InterimGain = 1.125;
    s.SensorData(1).InterimGain = -0.5;
    s.LoadCell.NewGain = 1.0012345;
    const std::vector<IniKeyWrite> keys = InterimKeys(s, plat::DateTime{2005, 3, 5, 0, 0, 0});
    auto valueOf = [&](const std::string& key) {
        for (const IniKeyWrite& k : keys)
            if (k.Key == key) return k.Value;
        return std::string("(none)");
    };
    EXPECT_EQ(valueOf("SensorInterimGain"), "1.125, -0.5");
    EXPECT_EQ(valueOf("NewLoadCellCalibrationCenterGain"), "1.00123450");
}

}  // namespace
