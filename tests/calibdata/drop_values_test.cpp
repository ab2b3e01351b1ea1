// The check every trial reading makes of its drop lines: a load or deflection that is empty,
// blank or left out refuses the drop with a message naming the file, the drop and the item;
// a real 0 and a blank inside a line's spacing stay values.
#include "calibdata/DropValues.h"

#include <gtest/gtest.h>

#include <string>

using namespace calibdata;

namespace {

const std::string kTail = ". The trial is not counted; choose a complete file.";

TEST(DropValues, TheFirstMissingItemOfALineIsNamed) {
    struct Case {
        const char* name;
        std::string line;
        int sensors, location;
        std::string message;  // empty: the line is whole
    };
    const Case cases[] = {
        {"whole", "4500, 10.1, 9.8, 7.2", 3, 0, ""},
        {"a real 0 is a value", "0, 0, 0.0, -0", 3, 0, ""},
        {"items beyond the sensors are not looked at", "4500, 1, 2, 3, , ,", 3, 0, ""},
        {"no spaces", "4500,1,2,3", 3, 0, ""},
        {"cut: the last items empty", "4500, 10.1, , ", 3, 0, "has no sensor 2 deflection value for drop 7"},
        {"cut: the last items gone", "4500, 10.1, 9.8", 3, 0, "has no sensor 3 deflection value for drop 7"},
        {"an empty deflection", "4500,,9.8, 7.2", 3, 0, "has no sensor 1 deflection value for drop 7"},
        {"a blank deflection", "4500,   ,9.8, 7.2", 3, 0, "has no sensor 1 deflection value for drop 7"},
        {"an empty load", ", 10.1, 9.8, 7.2", 3, 0, "has no load value for drop 7"},
        {"a load alone", "4500", 3, 0, "has no sensor 1 deflection value for drop 7"},
        {"the test location when the file has several", "4500, 1, , 3", 3, 2,
         "has no sensor 2 deflection value for drop 7 of test location 2"},
        {"no sensors: the load alone", "4500", 0, 0, ""},
    };
    for (const Case& c : cases) {
        try {
            RequireDropValues(c.line, c.sensors, "/d/T1.F25", 7, c.location);
            EXPECT_EQ(c.message, "") << c.name;
        } catch (const MissingDropValue& e) {
            EXPECT_EQ(std::string(e.what()), "The FWD file /d/T1.F25 " + c.message + kTail) << c.name;
        }
    }
}

TEST(DropValues, TheMessageCanNameTheFileTheOperatorChose) {
    try {
        RequireDropValues("4500, 1, 2, ", 3, "/i/T1cvt.ddx", 24, 0);
        ADD_FAILURE() << "read";
    } catch (const MissingDropValue& e) {
        EXPECT_EQ(e.drop(), 24);
        EXPECT_EQ(e.item(), 4);
        EXPECT_EQ(e.location(), 0);
        EXPECT_EQ(e.textFor("/fwd/T1.F25"),
                  "The FWD file /fwd/T1.F25 has no sensor 3 deflection value for drop 24" + kTail);
    }
}

}  // namespace
