// The values of a save as its keys' conversions read them back, and the README's list of
// what a save may leave out against the key tables.
#include "calibdata/InterimKeyTable.h"
#include "calibdata/KeyPresence.h"
#include "calibdata/SavedKeys.h"
#include "platform/Format.h"
#include "platform/Text1252.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace calibdata;
namespace sk = calibdata::savedkeys;

// Every number the save writes (the general conversion, the gains' eight decimals) reads back
// as the number the text names: the same text written again, the sign of a zero kept, the
// largest doubles, the smallest, exponents and whole numbers alike.
TEST(SavedNumbers, EveryNumberTheSaveWritesReadsBackUnchanged) {
    constexpr double kMax = std::numeric_limits<double>::max();
    std::vector<double> values = {0.0,     -0.0,    1E-05,   -1E-05,   0.1,     2.5,     -2.5,     1.0 / 3,
                                  1E+15,   1E+16,   123456789012345.0,  -32768,  32767,   1E-300,   1E+300,
                                  kMax,    -kMax,   std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(), 1.002, 0.9988, 10000.5};
    std::mt19937_64 random(76);
    std::uniform_int_distribution<std::uint64_t> bits;
    while (values.size() < 2000) {
        const std::uint64_t b = bits(random);
        double v = 0;
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (const double v : values) {
        SCOPED_TRACE(plat::CStr(v));
        double back = 1;
        ASSERT_EQ(sk::ToNumber(plat::CStr(v), back), sk::Fault::None);
        EXPECT_EQ(plat::CStr(back), plat::CStr(v));
        EXPECT_EQ(std::signbit(back), std::signbit(v) && plat::CStr(v)[0] == '-');
        // A gain as the save writes an accepted one (only one above 0), with eight decimals.
        if (!(v > 0 && v < 1E+6)) continue;
        const std::string gain = plat::Format(v, "0.00000000");
        ASSERT_EQ(sk::ToNumber(gain, back), sk::Fault::None) << gain;
        EXPECT_EQ(plat::Format(back, "0.00000000"), gain);
        EXPECT_LE(std::fabs(back - v), 0.5E-8 * (1 + 1E-6));
    }
    for (const char* text : {"NaN", "Inf", "-Inf"}) {
        double back = 0;
        EXPECT_EQ(sk::ToNumber(text, back), sk::Fault::None) << text;
        EXPECT_FALSE(std::isfinite(back)) << text;
    }
    for (const long long whole : {0LL, -1LL, 32767LL, -32768LL, 2147483647LL, -2147483648LL}) {
        long long back = 1;
        EXPECT_EQ(sk::ToWhole(plat::CStr(whole), -2147483648LL, 2147483647LL, back), sk::Fault::None);
        EXPECT_EQ(back, whole);
    }
}

// A number in another grammar than the save's is no number of a save, whatever conversion
// would make one of it: never read as another number.
TEST(SavedNumbers, ANumberInAnotherGrammarIsNone) {
    for (const char* text : {"1,02", "1,020.5", "1.020,5", "&H10", "&h10", "0x10", "1 000", "5 mm", "1.0.2", "1e",
                             "--1", "+-1", "1,5E-3", "1.5D3", ".", "", " ", "$5", "1_000", "∞"}) {
        SCOPED_TRACE(text);
        double number = 0;
        EXPECT_EQ(sk::ToNumber(text, number), sk::Fault::NotOfType);
        EXPECT_THAT(sk::NumberProblem(text), ::testing::HasSubstr("is not one number"));
        long long whole = 0;
        EXPECT_EQ(sk::ToWhole(text, -100000, 100000, whole), sk::Fault::NotOfType);
        bool flag = false;
        EXPECT_EQ(sk::ToFlag(text, flag), sk::Fault::NotOfType);
    }
    long long whole = 0;
    EXPECT_EQ(sk::ToWhole("3,0", 0, 10, whole), sk::Fault::NotOfType);
    EXPECT_EQ(sk::ToWhole("3.0", 0, 10, whole), sk::Fault::NotOfType);
    EXPECT_EQ(sk::ToWhole("11", 0, 10, whole), sk::Fault::OutOfRange);
    EXPECT_EQ(sk::ToWhole("-99999999999999999999", 0, 10, whole), sk::Fault::OutOfRange);
}

// The README lists what a save may leave out and what a save without it means, line for line
// as the key tables' presence column gives it, and nothing else.
TEST(SavedKeyTables, TheReadmeListsWhatASaveMayLeaveOutAsTheTablesSay) {
    const std::string readme =
        plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR).parent_path().parent_path() / "README.md");
    const std::string heading = "The interim keys and the FWD's data set that a save may";
    const std::size_t at = readme.find(heading);
    ASSERT_NE(at, std::string::npos) << heading;
    // The list: the lines "  - `..." after the heading's paragraph, up to the first other line.
    std::string listed;
    std::size_t line = readme.find("\n  - `", at);
    ASSERT_NE(line, std::string::npos);
    for (++line; readme.compare(line, 5, "  - `") == 0;) {
        const std::size_t end = readme.find('\n', line);
        // An item may go on over lines indented further.
        std::string item = readme.substr(line + 2, end - line - 2);
        line = end + 1;
        while (readme.compare(line, 4, "    ") == 0) {
            const std::size_t next = readme.find('\n', line);
            item += " " + readme.substr(line + 4, next - line - 4);
            line = next + 1;
        }
        listed += item + "\n";
    }
    EXPECT_EQ(listed, interimkeys::LeftOutList());
    // Every key a save may leave out says what its absence means.
    for (const interimkeys::Key& key : interimkeys::Table()) {
        if (key.Present == Presence::MayLeaveOut) {
            EXPECT_TRUE(key.IfLeftOut && *key.IfLeftOut) << key.Name;
        }
    }
    for (const interimkeys::DataSetKey& key : interimkeys::DataSetTable()) {
        if (key.Present == Presence::MayLeaveOut) {
            EXPECT_TRUE(key.IfLeftOut && *key.IfLeftOut) << key.Name;
        }
    }
}

}  // namespace
