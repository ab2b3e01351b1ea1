#include "calibdata/InterimKeyReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using calibdata::KeyReader;
using calibdata::RestoreStop;

// An item of a list of whole numbers is read by the whole-number rule of the key (the one the
// check of a saved calibration uses), never through a number rounded to the nearest whole:
// "2.5" is no sensor position, neither 2 nor 3.
TEST(InterimKeyReader, AListOfWholeNumbersReadsEachItemAsAWholeNumber) {
    const KeyReader r(plat::IniFile::parse(""));
    struct Case {
        const char* list;
        int item;
        long long value;    // when read
        const char* fault;  // the refusal's words, or nullptr when the item reads
    };
    const Case cases[] = {
        {"1, 2, 3", 2, 2, nullptr},
        {" 7 ,-4", 2, -4, nullptr},
        {"1,2", 3, 0, nullptr},  // a field the list lacks is 0, as for a list of numbers
        {"1, 2.5, 3", 2, 0, "the value \" 2.5\" is not a whole number"},
        {"1, 2.6, 3", 2, 0, "the value \" 2.6\" is not a whole number"},
        {"1, 7.0", 2, 0, "the value \" 7.0\" is not a whole number"},
        {"&H10", 1, 0, "the value \"&H10\" is not a whole number"},
        {"1e1", 1, 0, "the value \"1e1\" is not a whole number"},
        {"1, 70000", 2, 0, "the value \"70000\" is out of range (-32768 to 32767)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " item " + std::to_string(c.item));
        std::string list = c.list;
        try {
            const long long v = r.listWhole("Device Calibration", "SensorRelTrial1Position", list, c.item, -32768, 32767);
            EXPECT_EQ(c.fault, nullptr) << "read as " << v;
            EXPECT_EQ(v, c.value);
        } catch (const RestoreStop& stop) {
            ASSERT_NE(c.fault, nullptr) << stop.problem;
            EXPECT_EQ(stop.section, "Device Calibration");
            EXPECT_EQ(stop.key, "SensorRelTrial1Position");
            EXPECT_EQ(stop.problem, c.fault);
        }
    }
}

}  // namespace
