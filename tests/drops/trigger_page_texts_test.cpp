// The texts of the trigger page without the page: a test drop's results in each unit
// system, the trigger after a correction, and the setup page's trigger box from a label.
#include "drops/TriggerPageTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(TriggerPageTexts, ATestDropsResults) {
    const struct {
        double peakMetric, riseTime;
        bool english;
        const char* peak;
        const char* rise;
    } cases[] = {
        {500.04, 12.34, false, "500", "12.3"},
        {500.04, 12.34, true, "19.69", "12.3"},  // 19.6866 mils
        {12.25, 12.25, false, "12.2", "12.2"},   // halves to the even digit
        {12.35, 0.05, false, "12.4", "0"},       // of the decimal form
        {254, 7, true, "10", "7"},
        {-1, 7, false, "", ""},  // a failed analysis shows nothing, no -1
        {-1, 7, true, "", ""},
    };
    for (const auto& c : cases) {
        drops::DropRecord r;
        r.PeakMetric = c.peakMetric;
        r.PeakEnglish = c.peakMetric < 0 ? -1 : c.peakMetric / 25.4;
        r.RiseTime = c.riseTime;
        const drops::TestDropCaptions t = drops::TestDropResults(r, c.english);
        EXPECT_EQ(t.peakValue, c.peak) << c.peakMetric << (c.english ? " mils" : " microns");
        EXPECT_EQ(t.riseTime, c.rise) << c.riseTime;
    }
    EXPECT_EQ(drops::PeakUnits(true), "mils");
    EXPECT_EQ(drops::PeakUnits(false), "microns");
}

TEST(TriggerPageTexts, TheTriggerAfterCorrectionsShowsTwoDecimals) {
    double g = 0.3;
    for (int i = 0; i < 7; ++i) g += 0.05;  // 0.65000000000000013
    EXPECT_EQ(drops::CorrectedTriggerCaption(g), "0.65");
    EXPECT_EQ(drops::CorrectedTriggerCaption(2), "2.00");
    EXPECT_EQ(drops::TriggerCaption(0.3), "0.3");
    EXPECT_EQ(drops::TriggerCaption(2), "2");
}

TEST(TriggerPageTexts, TheSetupPagesTriggerBoxFromALabel) {
    const struct {
        const char* label;
        std::optional<std::string> box;
    } cases[] = {
        {"0.3", "0.30"}, {"1", "1.00"}, {"0.225", "0.23"}, {"", std::nullopt}, {"g", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(drops::SetupTriggerText(c.label), c.box) << c.label;
}

}  // namespace
