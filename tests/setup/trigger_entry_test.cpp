// The trigger levels typed on the setup page's sequence frame: what each box shows and keeps,
// in the calibration's unit and the reference load cell's, and what it refuses.
#include "setup/TriggerEntry.h"

#include <gtest/gtest.h>

namespace {

using setup::TriggerEntry;

TEST(TriggerEntry, TheLoadCellTriggerIsShownInTheCalibrationsUnitAndKeptInTheLoadCells) {
    const struct {
        bool english;
        const char* units;
        const char* typed;
        bool accepted;
        const char* shown;
        double kept;
    } cases[] = {
        {true, "kN", "1000", true, "1,000", 4.4},
        {false, "pound-force", "5.54", true, "5.5", 1236},
        {true, "pound-force", "1,500", true, "1,500", 1500},
        {false, "kN", "2.25", true, "2.3", 2.3},
        {true, "pound-force", "x", false, "", 0},
        {false, "pound-force", "1e308", false, "", 0},  // past a Double once in pound-force
        {true, "pound-force", "1e400", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.units);
        const TriggerEntry e = setup::TakeLoadCellTrigger(c.typed, c.english, c.units);
        EXPECT_EQ(e.accepted, c.accepted);
        EXPECT_EQ(e.shown, c.shown);
        EXPECT_DOUBLE_EQ(e.value, c.kept);
        EXPECT_EQ(e.message, c.accepted ? "" : "Please type in a number");
    }
}

TEST(TriggerEntry, TheAccelerometerTriggerIsKeptAsShown) {
    const struct {
        const char* typed;
        bool accepted;
        const char* shown;
        double kept;
    } cases[] = {{"0.125", true, "0.13", 0.13}, {"-1.005", true, "-1.01", -1.01}, {"two", false, "", 0},
                 {"-1E+999", false, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const TriggerEntry e = setup::TakeAccelTrigger(c.typed);
        EXPECT_EQ(e.accepted, c.accepted);
        EXPECT_EQ(e.shown, c.shown);
        EXPECT_EQ(e.value, c.kept);
        EXPECT_EQ(e.message, c.accepted ? "" : "Please type in a number");
    }
}

}  // namespace
