// The field relative results page given a trial file whose values are no measurements: one
// message naming the chosen file and the value, the set-up page back for another file, and
// nothing of the file analysed, stored or counted (not even its first test location).
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "relative/qt/frmRelResults.h"
#include "relative/qt/frmRelative.h"
#include "tests/relative/FieldTrialFile.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Children.h"
#include "tests/support/PageChecks.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FieldResultsValuesTest : public skmtest::PageFixture {
protected:
    // Page under test that the operator starts from; the fixture registers it as the relative page
    // and adds it to the host.
    relative::frmRelative* setup = nullptr;
    // Results page that any analysis would land on; the test expects it to stay empty.
    relative::frmRelResults* results = nullptr;
    // Temporary folder set as the executable folder for the whole test.
    skmtest::TempDir bin;
    // Temporary folder that holds each case's chosen raw file.
    skmtest::TempDir fwd;
    std::string converted;  // what the converter writes

    void SetUp() override {
        state->ProgramFolder = dir.path();
        state->EnglishUnits = false;
        plat::setAppTitle("Skellmar");
        seams.clock.current = {2009, 3, 3, 10, 0, 0};
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        setup = new relative::frmRelative(ctx);
        results = new relative::frmRelResults(ctx);
        fakes.pages.relative = setup;
        fakes.pages.relResults = results;
        host.resize(1000, 700);
        host.addPage(setup);
        host.addPage(results);
        host.show();
        // Fakes the converter run: the part of the first argument before its last comma is taken
        // as the input path, and the case's `converted` text is written to the output file named
        // for it. With no comma, rfind gives npos and the whole argument is the input.
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            std::ofstream(calibdata::OutputFileNameFor(input), std::ios::binary) << converted;
        };
        // Cleared last so that only log entries from the test's own clicks are checked.
        fakes.log.clear();
    }
    // Leaves the executable folder unset, so later tests do not see this fixture's temporary
    // folder.
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }

    // Clicks a named button of a page, failing with the button's name if the page does not show
    // it.
    void click(QWidget* p, const char* name) {
        auto* b = skmtest::Child<QAbstractButton>(p, name);
        ASSERT_TRUE(b->isVisibleTo(p)) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, skmtest::ClickPoint(b));
    }
};

TEST_F(FieldResultsValuesTest, AFileOfNoMeasurementsIsRefusedWithNothingStored) {
    const relative::FieldLocationDrops drops = skmtest::fieldDrops(7, skmtest::sevenSensorEffect);
    // Two test locations of the trial, with the line of drop d of location 2 made `line`.
    const auto withLine = [&](const std::string& units, int d, const std::string& line) {
        std::string text = skmtest::fieldTrialText(7, drops, 2, "", "03-03-2009", units);
        const std::string key = "DropData_" + std::to_string(d) + " = ";
        const std::size_t at = text.find(key, text.find("[Test Location 2]")) + key.size();
        return text.replace(at, text.find("\r\n", at) - at, line);
    };
    // Appended to every case's message after the unit limit.
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // after "The FWD file <the chosen file>"
    };
    // Three values well past the limits: a deflection in micron, a deflection in mil, and a load
    // in kilo-Newton. Each case puts its value in a different drop and item.
    const Case cases[] = {
        {"a deflection of 1e308", withLine(skmtest::kMetricFieldUnits, 12, "4012.0, 301, 302, 303, 1e308, 305, 306, 307"),
         " gives the sensor 4 deflection of drop 12 of test location 2 as 1e308 micron, which is no measurement: an "
         "FWD measures at most 254,000 micron." + tail},
        {"1e308 mils in a metric calibration",
         withLine(skmtest::kEnglishFieldUnits, 35, "900.0, 11, 12, 13, 14, 15, 16, 1e308"),
         " gives the sensor 7 deflection of drop 35 of test location 2 as 1e308 mil, which is no measurement: an FWD "
         "measures at most 10,000 mil." + tail},
        {"a load of 1e308", withLine(skmtest::kMetricFieldUnits, 1, "1e308, 301, 302, 303, 304, 305, 306, 307"),
         " gives the load of drop 1 of test location 2 as 1e308 kilo-Newton, which is no measurement: an FWD "
         "measures at most 4,448.2 kilo-Newton." + tail},
    };
    // Numbers the chosen files, so each case browses to its own file: M0309-1.F25, M0309-2.F25,
    // and so on.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts the set-up page afresh with the same procedure and the same two combo
        // choices.
        setup->Start();
        click(setup, "optMonthlyRelative");
        setup->cboFWDMfgR_Click(0);
        setup->cboNumSensorsR_Click(1);
        // Snapshots taken before browsing; the refusal must leave both exactly as they were.
        const auto sensors = state->SensorData;
        const auto stats = state->RelTrialStats;
        converted = c.text;
        const fs::path chosen = fwd.path() / ("M0309-" + std::to_string(++n) + ".F25");
        // Only the raw file's existence matters; the faked converter supplies the real trial text.
        std::ofstream(chosen) << "raw FWD file";
        // Earlier boxes are cleared so the count below holds for this case only. The queued answer
        // is what the browse dialog returns.
        seams.box.asked.clear();
        seams.files.openAnswers.push_back(chosen.string());
        click(setup, "cmdBrowse");

        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_EQ(seams.box.asked[0].text, "The FWD file " + chosen.string() + c.message);
        EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
        // The set-up page stays in front, ready for another file.
        EXPECT_EQ(host.frontPageName().toStdString(), "frmRelative");
        EXPECT_EQ(results->analysis(1), nullptr);
        EXPECT_EQ(results->analysis(2), nullptr);
        EXPECT_EQ(state->RelTrials, 0);
        EXPECT_TRUE(state->SensorData == sensors);
        EXPECT_TRUE(state->RelTrialStats == stats);
    }
}

}  // namespace
