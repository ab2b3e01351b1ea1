// The center relative trial page given a file whose deflections are no measurements: one
// message naming the chosen file and the value, no results, and nothing of the file stored
// in the trial, counted or saved.
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "relative/qt/frmCenterRelative.h"
#include "tests/relative/RelativeFile.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Children.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fixture for the center relative trial page: seven sensors with set gains, the page shown in the
// host, and a fake converter process that writes `converted` wherever the page expects the
// converted file.
class CenterRelativeValuesTest : public skmtest::PageFixture {
protected:
    relative::frmCenterRelative* page = nullptr;
    skmtest::TempDir bin;
    skmtest::TempDir fwd;
    // Each case replaces this before browsing, so the fake converter writes that case's file.
    skmtest::RelativeFile converted = skmtest::centerTrialFile(40);  // what the converter writes

    void SetUp() override {
        calibdata::CalibState& s = *state;
        skmtest::prepareCenterTrial(s, dir.path());
        // Interim gains run from 1.00 for sensor index 0 to 1.06 for index 6, while every initial
        // gain stays 1.0.
        for (int i = 0; i < 7; ++i) {
            s.SensorData(i).InitialGain = 1.0;
            s.SensorData(i).InterimGain = 1.0 + 0.01 * i;
        }
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        page = new relative::frmCenterRelative(ctx);
        fakes.pages.centerRelative = page;
        host.resize(1000, 700);
        host.addPage(page);
        host.show();
        // Only the first argument is used; everything from its last comma on is cut, so "a.F25,x"
        // gives "a.F25". With no comma, rfind gives npos and the whole argument is kept.
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            skmtest::write(calibdata::OutputFileNameFor(input), converted);
        };
        // Cleared after setup, so the log holds only what the test itself causes.
        fakes.log.clear();
    }
    // Resets the executable folder, so later tests do not see this fixture's temporary folder.
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }

    void click(const char* name) { QTest::mouseClick(skmtest::Child<QPushButton>(page, name), Qt::LeftButton); }
    // Tests the widget's own hidden flag through isHidden.
    bool shown(const char* name) { return !skmtest::Child<QWidget>(page, name)->isHidden(); }
};

TEST_F(CenterRelativeValuesTest, AFileOfNoMeasurementsIsRefusedWithNothingStored) {
    // The center trial with item k of drop d (both from 1) made `value`.
    const auto withItem = [](skmtest::RelativeFile f, int d, int k, const std::string& value) {
        std::string& line = f.locations[0][d - 1];
        std::size_t start = 0;
        for (int i = 1; i < k; ++i) start = line.find(',', start) + 1;
        const std::size_t end = line.find(',', start);
        line = line.substr(0, start) + value + (end == std::string::npos ? "" : line.substr(end));
        return f;
    };
    skmtest::RelativeFile silent = skmtest::centerTrialFile(40);  // sensor 6 reads 0 in every drop
    // Item 7 is sensor 6: the items are counted from 1, and the sensor numbers in the messages are
    // one less.
    for (int d = 1; d <= 40; ++d) silent = withItem(std::move(silent), d, 7, " 0");
    skmtest::RelativeFile noPlate = skmtest::centerTrialFile(40);  // stresses on a plate of radius 0
    noPlate.loadUnits = "pound-force per square inch";
    noPlate.radius = "0";
    noPlate.radiusUnits = "inch";
    // Every expected message ends with this sentence.
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    struct Case {
        const char* name;
        skmtest::RelativeFile file;
        bool english;
        std::string message;  // after "The FWD file <the chosen file>"
    };
    const Case cases[] = {
        {"a deflection of 1e308", withItem(skmtest::centerTrialFile(40), 8, 4, " 1e308"), true,
         " gives the sensor 3 deflection of drop 8 as 1e308 mil, which is no measurement: an FWD measures at most "
         "10,000 mil." + tail},
        {"1e308 mils in a metric calibration", withItem(skmtest::centerTrialFile(40), 40, 2, " 1e308"), false,
         " gives the sensor 1 deflection of drop 40 as 1e308 mil, which is no measurement: an FWD measures at most "
         "10,000 mil." + tail},
        {"a sensor that read nothing", silent, true,
         " gives the sensor 6 deflection as 0 in every drop: no gain can be fitted to a sensor that read nothing." +
             tail},
        // Named as the chosen F25 gives it, not by its conversion's key.
        {"a stress on a plate of radius 0", noPlate, true,
         " gives the plate's radius (field 2 of its 5020 record) as 0 inch, not a positive number, so no load can "
         "be had from its stresses." + tail},
    };
    // Numbers the chosen files Relative1.F25, Relative2.F25 and so on, so each case picks a new
    // name.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->EnglishUnits = c.english;
        converted = c.file;
        page->Start();
        click("cmdRelSteps");
        click("Command1");
        const fs::path saved = dir.path() / "InterimCal20050305.DDX";
        // Removed first, so the check at the end covers only this case.
        fs::remove(saved);
        const std::string chosen = (fwd.path() / ("Relative" + std::to_string(++n) + ".F25")).string();
        // The chosen file's content is only a marker; what the page reads back is `converted`,
        // written by the fake converter.
        std::ofstream(chosen) << "FWD file";
        state->LocationOfFWDDataTransfer = fwd.path().string() + "/";
        // Snapshot of the state taken just before browsing. The check after browsing must find it
        // unchanged.
        const calibdata::CalibState before = *state;
        // The fake file dialog answers with `chosen`. Clearing asked lets exactly one message be
        // counted.
        seams.box.asked.clear();
        seams.files.openAnswers.push_back(chosen);
        click("cmdBrowse");

        // ASSERT, so the case stops before asked[0] is read when no message was shown.
        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_EQ(seams.box.asked[0].text, "The FWD file " + chosen + c.message);
        for (const char* hidden : {"cmdPlot", "fraStdError", "grdSensors", "grdSets"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        calibdata::CalibState after = *state;
        // These three fields are copied from the snapshot, so the comparison leaves them out.
        after.FWDDataFileExtension = before.FWDDataFileExtension;
        after.ConverterFileTypeCode = before.ConverterFileTypeCode;
        after.FWDFileFilter = before.FWDFileFilter;
        EXPECT_TRUE(after == before);
        EXPECT_FALSE(fs::exists(saved));
    }
}

}  // namespace
