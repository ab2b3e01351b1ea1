// The field relative results page's trial read without widgets: which files and locations
// are analysed and shown, which are refused with what message, what stays stored, the one
// place that catches the reading's refusals, the replaced sensor's check, and what a view
// leaves in the state.
#include "tests/relative/FieldTrialRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace relative;
using skmtest::FieldTrialRig;

namespace {

// The 7-sensor trial text with `from` replaced by `to` (the first occurrence).
std::string trialWith(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("not in the trial text: " + from);
    return text.replace(at, from.size(), to);
}

std::string cutLastDrop() {
    const std::string text = skmtest::sevenSensorTrial();
    const std::size_t last = text.find("DropData_35 = ");
    // The load and sensor 1 kept, the other items empty.
    return text.substr(0, text.find(", ", text.find(", ", last) + 2)) + ", , , , , , \r\n";
}

std::string headerOnly() {
    std::string text = skmtest::sevenSensorTrial();
    text = text.substr(0, text.find("[Test Location 1]"));
    return trialWith(text, "NumberOfTestLocations = 1", "NumberOfTestLocations = 0");
}

TEST(FieldTrialReading, EachFileAnalysedOrRefused) {
    const std::string sevenSensors = skmtest::sevenSensorTrial();
    const std::string threeLocations = skmtest::sevenSensorTrial(3);
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> screen;  // what the page is told, in order
        std::vector<std::string> told;    // each box's title and text hold these, in order
        std::vector<int> analysed;        // test locations
    } cases[] = {
        {"one location", sevenSensors, {"ShowRelativeResults", "OfferResults"}, {}, {1}},
        {"three locations",
         threeLocations,
         {"ShowRelativeResults", "ShowRelativeResults", "ShowRelativeResults", "OfferResults"},
         {},
         {1, 2, 3}},
        {"no test location", headerOnly(), {"OfferResults"}, {"it holds no test location"}, {}},
        {"a cut drop line", cutLastDrop(), {"OfferResults"}, {"has no sensor 2 deflection value for drop 35"}, {}},
        {"34 drops of 35",
         trialWith(sevenSensors, "NumberOfDrops = 35", "NumberOfDrops = 34"),
         {"OfferResults"},
         {"The Number of Drops in the FWD Data File is Incorrect (251)"},
         {}},
        {"no sensors, three locations: told once",
         trialWith(threeLocations, "NumberOfDeflectionSensors = 7", "NumberOfDeflectionSensors = "),
         {"OfferResults"},
         {"Number of Sensors in the FWD Data File is Zero (250)"},
         {}},
        {"more locations counted than held",
         trialWith(sevenSensors, "NumberOfTestLocations = 1", "NumberOfTestLocations = 2"),
         {"ShowRelativeResults", "OfferResults"},
         {"Test Location 2"},
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTrialRig rig;
        rig.start(c.text);
        EXPECT_EQ(rig.screen.calls, c.screen);
        ASSERT_EQ(rig.seams.box.asked.size(), c.told.size());
        for (std::size_t k = 0; k < c.told.size(); ++k) {
            const auto& box = rig.seams.box.asked[k];
            EXPECT_NE((box.title + ": " + box.text).find(c.told[k]), std::string::npos) << box.text;
            EXPECT_EQ(box.icon, plat::vbCritical);
        }
        // A refusal brings the set-up page back for another file.
        EXPECT_EQ(skmtest::logged(rig.fakes.log, "frmRelative.BringToFront"), !c.told.empty());
        std::vector<int> analysed;
        for (const auto& [location, a] : rig.trial.analyses) analysed.push_back(location);
        EXPECT_EQ(analysed, c.analysed);
        // Drops, serials and gains are stored only for an analysed location.
        EXPECT_EQ(rig.state->SensorData(0).Serial, c.analysed.empty() ? "" : "G101");
        EXPECT_EQ(rig.state->SensorData(0).RelTrial(0).DropData(0) != 0, !c.analysed.empty());
    }
}

// A refused file names the file the operator chose.
TEST(FieldTrialReading, ARefusalNamesTheChosenFile) {
    FieldTrialRig rig;
    rig.start(headerOnly());
    ASSERT_EQ(rig.seams.box.asked.size(), 1u);
    const std::string start = "The FWD data file " + rig.dataFile() + " cannot be analysed: ";
    EXPECT_EQ(rig.seams.box.asked[0].text.rfind(start, 0), 0u);
}

// A refused file leaves nothing of the file before it: no analysis, no test location, and
// the page told to offer nothing.
TEST(FieldTrialReading, ARefusedFileForgetsTheFileBeforeIt) {
    FieldTrialRig rig;
    rig.start(skmtest::sevenSensorTrial(2));
    ASSERT_TRUE(rig.trial.analysed());
    rig.screen.calls.clear();
    rig.start(headerOnly());
    EXPECT_FALSE(rig.trial.analysed());
    EXPECT_EQ(rig.trial.header.TestLocationCount, 0);
    EXPECT_TRUE(rig.trial.drops.empty());
    EXPECT_EQ(rig.screen.calls, std::vector<std::string>{"OfferResults"});
}

// The page shows the last location; what its view computed stays in the state and in the
// trial.
TEST(FieldTrialReading, TheLastLocationIsShownAndItsStandardErrorStored) {
    FieldTrialRig rig;
    rig.start(skmtest::sevenSensorTrial(3));
    EXPECT_EQ(rig.screen.shown.title2, "Data File Name: M0309.F25                   Data Set 3 of 3");
    EXPECT_EQ(rig.screen.shown.title1, "FWD S/N: 8002-123  Calibration Date: 03-Mar-2009");
    EXPECT_EQ(rig.trial.view.title2, rig.screen.shown.title2);
    EXPECT_GT(rig.screen.shown.standardError, 0);
    EXPECT_EQ(rig.state->RelTrialStats(0).StdError, rig.screen.shown.standardError);
    EXPECT_EQ(rig.state->NumberOfDeflectionSensors, 7);
    EXPECT_EQ(rig.trial.fwdSerial, "8002-123");
    EXPECT_EQ(rig.trial.operatorName, "J. Smith");
}

TEST(FieldTrialReading, TheReadingsRefusalsAreCaughtInOnePlaceAndNothingElse) {
    const struct {
        const char* name;
        std::function<void()> read;
        std::optional<std::string> refusal;
    } cases[] = {
        {"read", [] {}, std::nullopt},
        {"file refused", [] { throw FieldDataError("t.ddx", "no drops"); },
         std::string("The FWD data file t.ddx cannot be analysed: no drops")},
        {"drop line refused", [] { throw calibdata::MissingDropValue("t.ddx", 4, 3, 0); },
         std::string(calibdata::MissingDropValue("t.ddx", 4, 3, 0).what())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldReadRefusal(c.read), c.refusal);
    }
    // Anything else is no refusal of the file: it passes on.
    EXPECT_THROW(FieldReadRefusal([] { throw std::out_of_range("trial 5"); }), std::out_of_range);
}

TEST(FieldTrialReading, TheReplacedSensorIsCheckedOnlyWhenReplacedAndInRange) {
    const struct {
        const char* name;
        int procedure;
        int replaced;
        bool checked;
        const char* letter;
    } cases[] = {
        {"replace, sensor 3", calibdata::ProcedureCode::ReplaceSensorRelative, 3, true, "S"},
        {"replace, none chosen", calibdata::ProcedureCode::ReplaceSensorRelative, 0, false, "S"},
        {"replace, sensor 8 of 7", calibdata::ProcedureCode::ReplaceSensorRelative, 8, false, "S"},
        {"monthly, sensor 3", calibdata::ProcedureCode::MonthlyRelative, 3, false, "M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTrialRig rig(c.procedure);
        rig.start(skmtest::sevenSensorTrial(), c.replaced);
        EXPECT_EQ(rig.trial.ReportLetter, c.letter);
        const std::vector<std::string> told{"Trial Gain Factor for Replacement Sensor (172)"};
        EXPECT_EQ(rig.boxTitles(), c.checked ? told : std::vector<std::string>{});
        EXPECT_EQ(rig.trial.ReplaceGainText,
                  c.checked ? "* Trial Relative Gain for REPLACED Sensor No. G103 is " : "");
        if (!c.checked) continue;
        // The check's means ratio and gain take the place of the analysis's.
        const FieldAnalysis& a = rig.trial.analyses.at(1);
        const auto check =
            ReplaceSensorCheckFor(a, 3, rig.trial.header.SensorSerial.at(3), rig.trial.header.SensorGain.at(3));
        ASSERT_TRUE(check);
        EXPECT_EQ(rig.state->SensorData(2).RelTrial(0).AdjFactor, check->MeansRatio);
        EXPECT_EQ(rig.state->SensorData(2).RelTrial(0).Gain, check->RelativeGain);
        EXPECT_EQ(rig.seams.box.asked[0].text.rfind(check->message, 0), 0u);
    }
}

TEST(FieldTrialReading, WhatAViewLeavesInTheState) {
    const struct {
        const char* name;
        std::optional<double> finalGain, stdDev;
        int replaced;
        int relTrials;
        double expectFinalGain3, expectStdDev, expectStdError;  // sensor 3's FinalGain; trial's StdError
    } cases[] = {
        {"monthly view", std::nullopt, std::nullopt, 0, 1, -1, -1, 0.5},
        {"replace, gain and spread", 1.004, 0.002, 3, 2, 1.004, 0.002, 0.5},
        {"replace, gain without a sensor", 1.004, std::nullopt, 0, 1, -1, -1, 0.5},
        {"a fifth trial has no place for its standard error", std::nullopt, std::nullopt, 0, 4, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<calibdata::CalibState>();
        s->RelTrials = static_cast<std::int16_t>(c.relTrials);
        s->SensorData(2).FinalGain = -1;
        s->ReplacementGainStdDev = -1;
        for (int t = 0; t < calibdata::CalibLimits::MaxTrials; ++t) s->RelTrialStats(t).StdError = -1;
        FieldResultsView v;
        v.replacedFinalGain = c.finalGain;
        v.replacementStdDev = c.stdDev;
        v.standardError = 0.5;
        StoreFieldResultsView(*s, v, c.replaced);
        EXPECT_EQ(s->SensorData(2).FinalGain, c.expectFinalGain3);
        EXPECT_EQ(s->ReplacementGainStdDev, c.expectStdDev);
        for (int t = 0; t < calibdata::CalibLimits::MaxTrials; ++t)
            EXPECT_EQ(s->RelTrialStats(t).StdError, t == c.relTrials ? c.expectStdError : -1) << t;
    }
}

TEST(FieldTrialReading, TheReportIsOfLocationOneOrTheLastAnalysed) {
    const struct {
        std::vector<int> analysed;
        int location;
    } cases[] = {{{1}, 1}, {{1, 2, 3}, 1}, {{2, 3}, 3}, {{3}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "analysed " << testing::PrintToString(c.analysed));
        FieldTrialOnPage t;
        for (int l : c.analysed) t.analyses[l] = FieldAnalysis{};
        EXPECT_EQ(t.reportLocation(), c.location);
    }
}

// A file that holds what is no measurement, in any of its locations, is refused as a whole
// with one message naming the chosen file and the value, before any location is analysed or
// stored; so is a file whose gain leaves a sensor without a relative gain, and nothing of its
// analysis is kept.
TEST(FieldTrialReading, AFileOfNoMeasurementsIsRefusedBeforeAnythingIsStored) {
    // The trial of two locations with the line of drop d of location l made `line`.
    const auto withLine = [](int l, int d, const std::string& line) {
        std::string text = skmtest::sevenSensorTrial(2);
        const std::string key = "DropData_" + std::to_string(d) + " = ";
        const std::size_t at = text.find(key, text.find("[Test Location " + std::to_string(l) + "]")) + key.size();
        return text.replace(at, text.find("\r\n", at) - at, line);
    };
    std::string silent = skmtest::sevenSensorTrial(2);  // sensor 4 of location 2 reads 0 in every drop
    for (int d = 1; d <= 35; ++d) {
        const std::string key = "DropData_" + std::to_string(d) + " = ";
        std::size_t at = silent.find(key, silent.find("[Test Location 2]")) + key.size();
        for (int i = 1; i < 5; ++i) at = silent.find(',', at) + 1;
        silent.replace(at, silent.find(',', at) - at, " 0");
    }
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    const std::string file = "<file>";  // the chosen file of each case's run
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"a deflection of 1e308 in location 2", withLine(2, 3, "4003.0, 301, 1e308, 302, 303, 304, 305, 306"),
         "The FWD file " + file + " gives the sensor 2 deflection of drop 3 of test location 2 as 1e308 micron, which "
         "is no measurement: an FWD measures at most 254,000 micron." + tail},
        {"a load of 1e308 in location 2", withLine(2, 30, "1e308, 301, 301, 302, 303, 304, 305, 306"),
         "The FWD file " + file + " gives the load of drop 30 of test location 2 as 1e308 kilo-Newton, which is no "
         "measurement: an FWD measures at most 4,448.2 kilo-Newton." + tail},
        {"inf in location 2", withLine(2, 4, "4004.0, 301, 301, inf, 303, 304, 305, 306"),
         "The FWD data file " + file + " cannot be analysed: item 4 of key DropData_4 in section [Test Location 2] is "
         "not a number: \"inf\""},
        {"a sensor that read nothing in location 2", silent,
         "The FWD file " + file + " gives the sensor 4 deflection as 0 in every drop of test location 2: no gain can "
         "be fitted to a sensor that read nothing." + tail},
        {"a gain of 0", skmtest::fieldTrialText(7, skmtest::fieldDrops(7, skmtest::sevenSensorEffect), 2,
                                                "1, 1, 1, 1, 0, 1, 1"),
         "The FWD data file " + file + " cannot be analysed: sensor 5 gets no relative gain: its gain in the file "
         "(item 5 of SensorCalibrationCenterGain) or its means ratio is 0 or no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTrialRig rig;
        const auto sensors = rig.state->SensorData;
        const auto stats = rig.state->RelTrialStats;
        rig.start(c.text);
        EXPECT_EQ(rig.screen.calls, std::vector<std::string>{"OfferResults"});
        ASSERT_EQ(rig.seams.box.asked.size(), 1u);
        std::string message = c.message;
        message.replace(message.find(file), file.size(), rig.dataFile());
        EXPECT_EQ(rig.seams.box.asked[0].text, message);
        EXPECT_EQ(rig.seams.box.asked[0].icon, plat::vbCritical);
        EXPECT_TRUE(skmtest::logged(rig.fakes.log, "frmRelative.BringToFront"));
        EXPECT_FALSE(rig.trial.analysed());
        EXPECT_TRUE(rig.state->SensorData == sensors);
        EXPECT_TRUE(rig.state->RelTrialStats == stats);
    }
}

}  // namespace
