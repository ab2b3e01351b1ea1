// The FWD data page given a file whose readings are no measurements: one message naming the
// file and the value, Next hidden, and nothing of the file stored in the trial (no reading,
// no adjustment factor, no gain of 0), nor saved.
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "fwddata/qt/frmGetFWDData.h"
#include "platform/FakeSeams.h"
#include "tests/fwddata/ConvertedFile.h"
#include "tests/support/Children.h"
#include "tests/support/RefTrialPageFixture.h"
#include "tests/support/TempDir.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a reference trial page with the FWD data page shown over it and a scripted
// converter that writes whatever `converted` holds when it runs. A case only has to fill
// `converted` before clicking Browse.
class FWDDataValuesPageTest : public skmtest::RefTrialPageFixture {
protected:
    fwddata::frmGetFWDData* page = nullptr;
    skmtest::TempDir bin;
    skmtest::TempDir fwdFolder;
    skmtest::FileSpec converted;  // what the scripted converter writes

    // The trial is set up as 3 sensors, 1 load level and 3 drops in English units. This makes each
    // case's three drop lines cover the whole trial.
    void SetUp() override {
        beginRefTrial();
        calibdata::CalibState& s = *state;
        s.EnglishUnits = true;
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 1;
        s.NumberDropsPerLoadLevel = 3;
        s.TotalDrops = 3;
        // The reference peaks for the three drops are 10, 20 and 30.
        for (int i = 0; i < 3; ++i) s.RefPeaks(i) = 10.0 * (i + 1);
        // The executable folder points at the temporary bin folder for the whole test. TearDown
        // clears it again.
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        page = new fwddata::frmGetFWDData(ctx);
        fakes.pages.fwdData = page;
        showPage(page);
        // The converter's first argument is read up to its last comma to get the input path, so an
        // argument such as "…/T1.F25,x" gives "…/T1.F25". The converted text is then written to
        // the output name that OutputFileNameFor derives from that path. The contents are read
        // from `converted` when the converter runs, not when SetUp runs.
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            skmtest::writeBytes(calibdata::OutputFileNameFor(input), skmtest::text(converted));
        };
    }
    // An empty folder is restored so that later tests in the process do not go on using this
    // fixture's temporary bin folder.
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }
};

TEST_F(FWDDataValuesPageTest, AFileOfNoMeasurementsIsRefusedWithNothingStored) {
    const auto sensors = calibdata::ProcedureCode::SensorReference;
    const auto loadCell = calibdata::ProcedureCode::LoadCell;
    const std::string tail = " The trial is not counted; choose the file of the trial's drops.";
    struct Case {
        const char* name;
        std::int32_t procedure;
        const char* loadUnits;
        const char* radius;
        const char* drops[3];
        std::string message;  // after "The FWD file <the chosen file> " or, ending it, after the converted file's name
        bool namesTheChosenFile;
    };
    const Case cases[] = {
        {"a deflection of 1e308", sensors, "pound-force", "5.9", {"1, 10, 5, 20", "1, 20, 1e308, 40", "1, 30, 15, 60"},
         "gives the sensor 2 deflection of drop 2 as 1e308 mils, which is no measurement: an FWD measures at most "
         "10,000 mils." + tail,
         true},
        {"a sensor that read nothing", sensors, "pound-force", "5.9", {"1, 10, 0, 20", "1, 20, 0, 40", "1, 30, 0, 60"},
         "gives the sensor 2 deflection as 0 in every drop: no gain can be fitted to a sensor that read nothing." + tail,
         true},
        {"a load of 1e308", loadCell, "pound-force", "5.9", {"10, 1, 1, 1", "1e308, 1, 1, 1", "30, 1, 1, 1"},
         "gives the load of drop 2 as 1e308 pound-force, which is no measurement: an FWD measures at most 1,000,000 "
         "pound-force." + tail,
         true},
        // The radius named as the chosen F25 gives it, not by its conversion's key.
        {"a stress on a plate of radius 0", loadCell, "pound-force per square inch", "0",
         {"80, 1, 1, 1", "81, 1, 1, 1", "82, 1, 1, 1"},
         "gives the plate's radius (field 2 of its 5020 record) as 0 inch, not a positive number, so no load can be "
         "had from its stresses." + tail,
         true},
        {"a stress on a plate larger than any", sensors, "pound-force per square inch", "1e300",
         {"80, 10, 5, 20", "81, 20, 10, 40", "82, 30, 15, 60"},
         "gives the plate's radius (field 2 of its 5020 record, or half the diameter in field 2 of its 5021 record) "
         "as 1e300 inch, larger than any load plate (at most 1 meter)." + tail,
         true},
    };
    // The counter gives each case its own chosen file: T1.F25, T2.F25 and so on.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The procedure, both trial counts and the unaccepted-trial flag are reset before each
        // Start. This keeps one case's outcome from carrying into the next.
        state->CurrentProcedure = c.procedure;
        state->RefTrials = 0;
        state->LoadCellRefTrials = 0;
        state->FlagUnacceptedTrial = false;
        page->Start();
        // The snapshot is taken after Start, so whatever Start itself sets is not counted as
        // stored from the file.
        const calibdata::CalibState started = *state;
        const fs::path saved = dir.path() / "InterimCal20240315.DDX";
        // The interim file is removed first, so finding it afterwards can only mean this refusal
        // saved the trial.
        fs::remove(saved);
        converted.units = {{"DeflectionUnits", "mils"}, {"LoadUnits", c.loadUnits}, {"LoadPlateRadiusUnits", "inch"}};
        converted.radius = c.radius;
        converted.drops.assign(std::begin(c.drops), std::end(c.drops));
        const std::string chosen = (fwdFolder.path() / ("T" + std::to_string(++n) + ".F25")).string();
        // The chosen file's own bytes do not matter, because the scripted converter writes the
        // converted text regardless of them.
        skmtest::writeBytes(chosen, "the FWD's file");
        seams.box.asked.clear();
        // The queued answer is taken by the open dialog that Browse raises. That makes this file
        // the one converted and read.
        seams.files.openAnswers.push_back(chosen);
        QTest::mouseClick(skmtest::Child<QPushButton>(page, "cmdBrowse"), Qt::LeftButton);

        // ASSERT is used rather than EXPECT because the lines below index the first message.
        // Exactly one box must have been raised.
        ASSERT_EQ(seams.box.asked.size(), 1u);
        const std::string& shown = seams.box.asked[0].text;
        // A message that ends by naming the converted file cannot be compared whole, because that
        // name is not known here. Only its opening and its ending are checked.
        if (c.namesTheChosenFile)
            EXPECT_EQ(shown, "The FWD file " + chosen + " " + c.message);
        else
            EXPECT_TRUE(shown.rfind("The FWD data file ", 0) == 0 && shown.size() > c.message.size() &&
                        shown.compare(shown.size() - c.message.size(), c.message.size(), c.message) == 0)
                << shown;
        // The button that goes on from this page must stay hidden after a refused file.
        EXPECT_TRUE(skmtest::Child<QPushButton>(page, "cmdGraph")->isHidden());
        // Only where the file was chosen from is kept: no reading, factor or gain is stored.
        calibdata::CalibState after = *state;
        // These four fields are copied back from the snapshot because the page may set them from
        // where and how the file was chosen. Every other field must equal the snapshot.
        after.LocationOfFWDDataTransfer = started.LocationOfFWDDataTransfer;
        after.FWDDataFileExtension = started.FWDDataFileExtension;
        after.ConverterFileTypeCode = started.ConverterFileTypeCode;
        after.FWDFileFilter = started.FWDFileFilter;
        EXPECT_TRUE(after == started);
        // A refused file must not save the interim calibration file.
        EXPECT_FALSE(fs::exists(saved));
    }
}

}  // namespace
