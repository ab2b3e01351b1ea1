#include "calibdata/DataSetValues.h"

#include "calibdata/CalibState.h"
#include "calibdata/PDDXReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using calibdata::DataSetValues;

// A refusal as a reader makes it: its section, key and words.
struct Refused : std::runtime_error {
    Refused(std::string_view s, std::string_view k, const std::string& p)
        : std::runtime_error(p), section(s), key(k) {}
    std::string section, key;
};

class DataSetValuesTest : public ::testing::Test {
protected:
    void read(const std::string& text) {
        pddx = std::make_unique<calibdata::PDDXFile>();
        auto state = std::make_unique<calibdata::CalibState>();
        calibdata::ReadPDDXText(text, "d.ddx", *pddx, false, *state);
        values = std::make_unique<DataSetValues>(*pddx, [](std::string_view s, std::string_view k, const std::string& p) {
            throw Refused(s, k, p);
        });
    }
    // The refusal's words, or nothing when `f` reads.
    template <class F>
    std::optional<std::string> refusal(F&& f) {
        try {
            f();
        } catch (const Refused& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }
    std::unique_ptr<calibdata::PDDXFile> pddx;
    std::unique_ptr<DataSetValues> values;
};

// A number of the grammar, never another grammar's read as one; an empty text reads 0 only
// where the reader says so.
TEST_F(DataSetValuesTest, NumbersThroughTheGrammarWithOneWording) {
    read("");
    struct Case {
        const char* text;
        DataSetValues::Empty empty;
        std::optional<double> value;  // nothing: refused
    };
    const auto Z = DataSetValues::Empty::Zero, R = DataSetValues::Empty::Refused;
    const Case cases[] = {
        {"1.0234", R, 1.0234}, {" -5 ", R, -5},     {".998", R, 0.998},     {"1E-05", R, 1e-5},   {"", Z, 0},
        {" \t", Z, 0},         {"", R, {}},         {"1,02", R, {}},        {"1,020.5", Z, {}},   {"&H10", Z, {}},
        {"5 mm", Z, {}},       {"1O10.0", Z, {}},   {"1.0.2", Z, {}},       {"nan", Z, {}},       {"inf", R, {}},
        {"1e400", Z, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        double v = 0;
        const auto r = refusal([&] { v = values->number("S", "K", "the gain", c.text, c.empty); });
        if (c.value) {
            EXPECT_EQ(r, std::nullopt);
            EXPECT_DOUBLE_EQ(v, *c.value);
        } else {
            EXPECT_EQ(r, "the gain is not a number: \"" + std::string(c.text) + "\"");
        }
    }
}

// A count is digits alone within its range, never a fraction rounded; an empty one counts 0.
TEST_F(DataSetValuesTest, CountsAreWholeNumbersInTheirRange) {
    read("");
    struct Case {
        const char* text;
        std::int16_t most;
        std::optional<int> value;
        std::int16_t least = 0;
    };
    const Case cases[] = {
        {"7", 32767, 7},     {" 12 ", 12, 12},    {"", 32767, 0},      {"  ", 12, 0},        {"007", 12, 7},
        {"32767", 32767, 32767},                  {"32768", 32767, {}}, {"13", 12, {}},      {"-1", 12, {}},
        {"2.6", 32767, {}},  {"2.5", 32767, {}},  {"7.0", 32767, {}},  {"7e0", 32767, {}},  {"&H7", 32767, {}},
        {"7,0", 32767, {}},  {"seven", 32767, {}}, {"1 2", 32767, {}},
        {"-2", 32767, -2, -32768},                {"-2.0", 32767, {}, -32768}, {"-32769", 32767, {}, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int v = -99;
        const auto r = refusal([&] { v = values->count("S", "K", "the count", c.text, c.most, c.least); });
        if (c.value) {
            EXPECT_EQ(r, std::nullopt);
            EXPECT_EQ(v, *c.value);
        } else {
            EXPECT_EQ(r, "the count is not a whole number from " + std::to_string(c.least) + " to " +
                             std::to_string(c.most) + ": \"" + std::string(c.text) + "\"");
        }
    }
}

// A list of one item per sensor: no more items than the file's sensors (a decimal comma or a
// thousands separator parts a number in two); each item a number, an empty one 0; the refusal
// names the section and the key to the reader.
TEST_F(DataSetValuesTest, AListHoldsOneNumberPerSensorOfTheFile) {
    struct Case {
        const char* sensors;  // the file's NumberOfDeflectionSensors
        const char* list;
        int item;
        std::optional<double> value;
        const char* refusal;
    };
    const Case cases[] = {
        {"3", "1.01, 0.99, 1.0", 2, 0.99, nullptr},
        {"3", "1.01, 0.99", 3, 0, nullptr},   // a gain the list leaves out
        {"3", "1.01, , 1.0", 2, 0, nullptr},  // an empty gain
        {"", "1.01, 0,99, 1.0", 1, 1.01, nullptr},  // sensors not given: the items are not counted
        {"3", "1,01, 0,99, 1,0", 1, {}, "K holds 6 items for 3 sensors: \"1,01, 0,99, 1,0\""},
        {"2", "1.01, 0.99, 1.0", 1, {}, "K holds 3 items for 2 sensors: \"1.01, 0.99, 1.0\""},
        {"3", "1.01, 0.9x9, 1.0", 2, {}, "gain 2 is not a number: \" 0.9x9\""},
        {"2", "1.01, 1,020.5", 1, {}, "K holds 3 items for 2 sensors: \"1.01, 1,020.5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sensors) + " sensors, \"" + c.list + "\" item " + std::to_string(c.item));
        read(std::string("[Device Configuration]\r\nNumberOfDeflectionSensors = ") + c.sensors + "\r\n");
        double v = -1;
        try {
            v = values->listNumber("S", "K", c.list, c.item, "gain " + std::to_string(c.item));
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_DOUBLE_EQ(v, c.value.value_or(-1));
        } catch (const Refused& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), c.refusal);
            EXPECT_EQ(e.section, "S");
            EXPECT_EQ(e.key, "K");
        }
    }
}

TEST_F(DataSetValuesTest, TheFileSensorsAreItsCountWhenItIsOne) {
    for (const auto& [text, sensors] : std::vector<std::pair<std::string, std::optional<int>>>{
             {"7", 7}, {" 12 ", 12}, {"", std::nullopt}}) {
        SCOPED_TRACE(text);
        read("[Device Configuration]\r\nNumberOfDeflectionSensors = " + text + "\r\n");
        EXPECT_EQ(values->fileSensors(), sensors);
    }
    EXPECT_EQ(DataSetValues::listItems(""), 0);
    EXPECT_EQ(DataSetValues::listItems(" \t"), 0);
    EXPECT_EQ(DataSetValues::listItems("1"), 1);
    EXPECT_EQ(DataSetValues::listItems("1,,3,"), 4);
}

// A section or key the data set lacks is refused naming it; a key given empty is its text.
TEST_F(DataSetValuesTest, AValueTheDataSetLacksIsRefusedNamingIt) {
    read("[Device Information]\r\nDeviceModelNumber = F25\r\n");
    EXPECT_EQ(values->value("Device Information", "DeviceModelNumber"), "F25");
    EXPECT_EQ(refusal([&] { values->value("No Such Section", "K"); }), "it has no section [No Such Section]");
    EXPECT_EQ(refusal([&] { values->value("Device Information", "NoSuchKey"); }),
              "it has no NoSuchKey in [Device Information]");
}

// A refusal that returns is a fault of the reader, never a value read.
TEST(DataSetValues, ARefusalThatReturnsStopsTheReadingAllTheSame) {
    calibdata::PDDXFile f;
    const DataSetValues values(f, [](std::string_view, std::string_view, const std::string&) {});
    EXPECT_THROW(values.number("S", "K", "x", "1,5"), std::logic_error);
}

}  // namespace
