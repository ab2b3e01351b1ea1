// The check every trial reading makes of its drop lines: a load or deflection that is empty,
// blank or left out refuses the drop with a message naming the file, the drop and the item;
// a line with more items than the load and the sensors' deflections (a decimal comma, a value
// too many, a trailing comma) refuses it with a message naming the file, the drop and the
// count; a real 0 and a blank inside a line's spacing stay values.
#include "calibdata/DropValues.h"

#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace calibdata;

namespace {

const std::string kTail = ". The trial is not counted; choose a complete file.";
const std::string kExtra = ". A decimal comma or an extra value gives a sensor another one's deflection. The trial is "
                           "not counted; choose a file with one value for each";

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
        {"empty items beyond the sensors are items too many", "4500, 1, 2, 3, , ,", 3, 0,
         "has 6 values for drop 7, but the load and the deflections of its 3 sensors are 4" + kExtra},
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
        {"an extra value at the end", "4500, 10.1, 9.8, 7.2, 6.5", 3, 0,
         "has 5 values for drop 7, but the load and the deflections of its 3 sensors are 4" + kExtra},
        {"the comma that ended the FWD's record", "4500, 10.1, 9.8, 7.2, ", 3, 0, ""},
        {"a record that ended with a comma, cut", "4500, 10.1,, , ", 3, 0, "has no sensor 2 deflection value for drop 7"},
        {"a decimal comma in the load", "9000,5, 10.1, 9.8, 7.2", 3, 0,
         "has 5 values for drop 7, but the load and the deflections of its 3 sensors are 4" + kExtra},
        {"a decimal comma in a deflection", "9000, 10,1, 9.8, 7.2", 3, 2,
         "has 5 values for drop 7 of test location 2, but the load and the deflections of its 3 sensors are 4" + kExtra},
        {"too many values and one empty: the gap is told first", "9000,5, 10.1, , 7.2", 3, 0,
         "has no sensor 3 deflection value for drop 7"},
        {"a decimal comma and the comma that ended the record", "9000,5, 10.1, 9.8, 7.2,", 3, 0,
         "has 5 values for drop 7, but the load and the deflections of its 3 sensors are 4" + kExtra},
        {"one sensor", "9000, 1, 2", 1, 0,
         "has 3 values for drop 7, but the load and the deflections of its 1 sensor are 2" + kExtra},
        {"no sensors: a value beside the load", "9000, 1", 0, 0,
         "has 2 values for drop 7, but the load and the deflections of its 0 sensors are 1" + kExtra},
    };
    for (const Case& c : cases) {
        try {
            RequireDropValues(c.line, c.sensors, "/d/T1.F25", 7, c.location);
            EXPECT_EQ(c.message, "") << c.name;
        } catch (const MissingDropValue& e) {
            EXPECT_EQ(std::string(e.what()), "The FWD file /d/T1.F25 " + c.message + kTail) << c.name;
        } catch (const ExtraDropValues& e) {
            EXPECT_EQ(std::string(e.what()), "The FWD file /d/T1.F25 " + c.message + ".") << c.name;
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
    try {
        RequireDropValues("4500,5, 1, 2, 3", 3, "/i/T1cvt.ddx", 24, 2);
        ADD_FAILURE() << "read";
    } catch (const DropLineError& e) {
        EXPECT_EQ(e.drop(), 24);
        EXPECT_EQ(e.location(), 2);
        EXPECT_EQ(e.textFor("/fwd/T1.F25"),
                  "The FWD file /fwd/T1.F25 has 5 values for drop 24 of test location 2, but the load and the "
                  "deflections of its 3 sensors are 4" + kExtra + ".");
    }
}

// The items of a line: its commas and one, the comma that ends it starting none.
TEST(DropValues, ALineHasItsCommasAndOneItems) {
    const std::pair<std::string, int> cases[] = {
        {"", 0},           {"4500", 1},     {" ", 1},           {",", 1},           {",,", 2},
        {"4500, 1, 2", 3}, {"4500,,", 2},   {"4500, 1, 2,", 3}, {"4500, 1, 2, ", 3}, {"a, b, c, d, e", 5},
        {"4500, 1, , 2", 4},
    };
    for (const auto& [line, items] : cases) EXPECT_EQ(DropItemCount(line), items) << '"' << line << '"';
}

// A drop line longer than the reader reads of a value reaches the trial readings cut: the
// count of what is left is not the file's, and the last value read may have lost its end.
// It is refused, and the message gives no count, whether the file's line holds 10,000 items,
// or the right count of values too long to be read whole.
TEST(DropValues, ALineTheReaderCutIsRefusedWithoutACount) {
    auto readDropLine = [](const std::string& line) {
        const std::string text = "[Deflection Data]\r\nNumberOfTestLocations = 1\r\n\r\n[Test Location 1]\r\n"
                                 "NumberOfDrops = 1\r\nDropData_1 = " + line + "\r\n";
        PDDXFile pddx;
        auto state = std::make_unique<CalibState>();
        ReadPDDXText(text, "/d/T1cvt.ddx", pddx, false, *state);
        return pddx.Sections()["Test Location 1"].Elements()["DropData_1"].Value();
    };
    std::string manyItems = "4500";
    for (int k = 1; k < 10000; ++k) manyItems += ", 1.5";
    std::string longValues = "4500";
    for (int k = 0; k < 7; ++k) longValues += ", 12.3456789012345678901234567890123456";  // 7 values, 296 bytes
    const std::string uncounted =
        "The FWD file /d/T1.F25 has more in the line of drop 7 than the 254 characters that are read of it, and the "
        "load and the deflections of its 7 sensors are 8 values" + kExtra + ".";
    for (const std::string& file : {manyItems, longValues}) {
        SCOPED_TRACE(file == manyItems ? "many items" : "long values");
        const std::string line = readDropLine(file);
        ASSERT_EQ(line.size(), kPDDXMaxValueLength);
        try {
            RequireDropValues(line, 7, "/d/T1.F25", 7, 0);
            ADD_FAILURE() << "read";
        } catch (const ExtraDropValues& e) {
            EXPECT_FALSE(e.counted());
            EXPECT_EQ(std::string(e.what()), uncounted);
            EXPECT_EQ(e.textFor("/d/T1.F25"), uncounted);
        } catch (const DropLineError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // A line one byte shorter than the reader's limit is read whole.
    std::string whole = "4500";
    while (whole.size() + 6 < kPDDXMaxValueLength) whole += ", 1.25";
    whole.resize(kPDDXMaxValueLength - 1, ' ');
    const int items = DropItemCount(whole);
    ASSERT_EQ(readDropLine(whole), std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.find_last_not_of(' ') + 1)));
    EXPECT_NO_THROW(RequireDropValues(readDropLine(whole), items - 1, "/d/T1.F25", 7, 0));
}

// A value that is no measurement (not finite in the calibration's units, or beyond the bound)
// is refused naming the file, the item, the drop and the value as the file writes it; a value
// within the bound passes. The message names the file the operator chose on request.
TEST(DropValues, AValueThatIsNoMeasurementIsNamedAsTheFileWritesIt) {
    const MeasurementBound mils{10000, "10,000 mils"};
    const MeasurementBound kn{4448.2, "4,448.2 kilonewtons"};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double value;
        MeasurementBound bound;
        const char* text;
        const char* unit;
        int drop, item, location;
        std::string message;  // empty: a measurement
    };
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    const Case cases[] = {
        {"1e308 mils", 1e308, mils, "1e308", "mils", 3, 2, 0,
         "gives the sensor 1 deflection of drop 3 as 1e308 mils, which is no measurement: an FWD measures at most "
         "10,000 mils."},
        {"converted to inf", inf, kn, " 1E+308 ", "pound-force", 1, 1, 2,
         "gives the load of drop 1 of test location 2 as 1E+308 pound-force, which is no measurement: an FWD "
         "measures at most 4,448.2 kilonewtons."},
        {"negative beyond", -10000.5, mils, "-10000.5", "mils", 7, 4, 0,
         "gives the sensor 3 deflection of drop 7 as -10000.5 mils, which is no measurement: an FWD measures at "
         "most 10,000 mils."},
        {"not a number after conversion", std::numeric_limits<double>::quiet_NaN(), kn, "1e308", "psi", 2, 1, 0,
         "gives the load of drop 2 as 1e308 psi, which is no measurement: an FWD measures at most 4,448.2 "
         "kilonewtons."},
        {"at the bound", 10000, mils, "10000", "mils", 1, 2, 0, ""},
        {"a real 0", 0, kn, "0", "kN", 1, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message.empty()) {
            EXPECT_NO_THROW(RequireMeasurement(c.value, c.bound, c.text, c.unit, "/i/T1cvt.ddx", c.drop, c.item,
                                               c.location));
            continue;
        }
        try {
            RequireMeasurement(c.value, c.bound, c.text, c.unit, "/i/T1cvt.ddx", c.drop, c.item, c.location);
            ADD_FAILURE() << "taken";
        } catch (const UnmeasuredDropValue& e) {
            EXPECT_EQ(std::string(e.what()), "The FWD file /i/T1cvt.ddx " + c.message + tail);
            EXPECT_EQ(e.textFor("/fwd/T1.F25"), "The FWD file /fwd/T1.F25 " + c.message + tail);
            EXPECT_EQ(e.drop(), c.drop);
            EXPECT_EQ(e.item(), c.item);
            EXPECT_EQ(e.location(), c.location);
        }
    }
}

TEST(DropValues, ASensorOrLoadCellThatReadNothingIsNamed) {
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    const NoReadings sensor("/i/T1cvt.ddx", 3, 0);
    EXPECT_EQ(std::string(sensor.what()), "The FWD file /i/T1cvt.ddx gives the sensor 2 deflection as 0 in every drop: "
                                          "no gain can be fitted to a sensor that read nothing." + tail);
    EXPECT_EQ(sensor.textFor("/fwd/T1.F25"), "The FWD file /fwd/T1.F25 gives the sensor 2 deflection as 0 in every "
                                             "drop: no gain can be fitted to a sensor that read nothing." + tail);
    EXPECT_EQ(sensor.drop(), 0);
    EXPECT_EQ(sensor.item(), 3);
    EXPECT_EQ(std::string(NoReadings("/i/T1cvt.ddx", 1, 2).what()),
              "The FWD file /i/T1cvt.ddx gives the load as 0 in every drop of test location 2: no gain can be fitted to "
              "a load cell that read nothing." + tail);
}

}  // namespace
