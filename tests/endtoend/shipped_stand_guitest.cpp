// A calibration as the README tells a newcomer to run one on the emulated board: the program
// started on a fresh data folder with SKELLMAR_DAQ_DEVICE=emulated and nothing else, the
// stand's center configuration read on the start page, the setup with the flip calibration
// the center page asks for, the trigger level, then the load cell and the sensors calibrated
// with the FWD's files that the stand wrote into its folder, the relative trials at the center,
// the results and the certificate. The planted gains come back.
#include "acquisition/CalibrationStand.h"
#include "calibdata/CalibState.h"
#include "platform/Text1252.h"
#include "tests/endtoend/Operator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using acq::stand::TrialKind;

TEST(ShippedStand, TheReadmeRoadCalibratesTheLoadCellAndTheSensorsWithTheStandsFilesToTheCertificate) {
    skmtest::TempDir data, home;
    const fs::path standFolder = data.path() / acq::stand::kStandFolderName;
    // The stand's own FWD and instruments, as the program starts with them.
    e2e::Operator op(acq::stand::StandSettings(), {data.path(), standFolder, home.path()},
                     acq::stand::StandInstruments());
    op.standFiles = true;
    op.startProgram();
    ASSERT_EQ(op.front(), "frmAbout");
    for (const fs::path& f : {op.app().stand()->centerConfigFile(), op.app().stand()->configFile()})
        EXPECT_TRUE(fs::is_regular_file(f)) << f;

    ASSERT_NO_THROW(op.readStandCenterConfiguration());
    EXPECT_EQ(op.state().CalibrationCenter, acq::stand::kCenterName);
    // The FWD's files are where the stand writes them.
    EXPECT_EQ(fs::path(op.state().LocationOfFWDDataTransfer), standFolder / "");

    ASSERT_NO_THROW(op.beginCalibration());
    ASSERT_NO_THROW(op.triggerLevel());
    ASSERT_NO_THROW(op.loadCellCalibration());
    ASSERT_NO_THROW(op.sensorCalibration());

    const calibdata::CalibState& s = op.state();
    const acq::stand::ModelSettings& m = op.fwd().settings();
    ASSERT_GE(s.LoadCellRefTrials, 2);
    ASSERT_GE(s.RefTrials, 2);
    for (int t = 0; t < s.LoadCellRefTrials; ++t)
        EXPECT_NEAR(s.LoadCell.Trial(t).AdjFactor * m.loadCell.gainError, 1.0, e2e::kGainTolerance)
            << "load cell trial " << t + 1;
    for (int k = 0; k < s.NumberOfDeflectionSensors; ++k) {
        const acq::stand::PlantedSensor& p = m.sensors[static_cast<std::size_t>(k)];
        EXPECT_NEAR(s.SensorData(k).InterimGain * p.gainError / p.initialGain, 1.0, e2e::kGainTolerance)
            << "sensor " << k + 1;
    }
    // Every trial's file holds its drops, one for each drop the reference captured.
    for (int t = 1; t <= s.LoadCellRefTrials; ++t)
        EXPECT_EQ(plat::readFileBytes(standFolder / ("LCTrial" + std::to_string(t) + ".F25")),
                  op.fwd().trialFileText(TrialKind::LoadCell, t))
            << "load cell trial " << t;
    for (int t = 1; t <= s.RefTrials; ++t)
        EXPECT_EQ(plat::readFileBytes(standFolder / ("Reference" + std::to_string(t) + ".F25")),
                  op.fwd().trialFileText(TrialKind::Sensor, t))
            << "sensor trial " << t;

    // On to the end: the relative trials with the files the stand wrote when the page asked
    // for their drops, the results, the calibration files and the certificate.
    ASSERT_NO_THROW(op.relativeCalibration());
    EXPECT_TRUE(fs::is_regular_file(standFolder / "Relative1.F25"));
    ASSERT_NO_THROW(op.results());
    EXPECT_TRUE(op.state().LoadCellCalComplete);
    EXPECT_TRUE(op.state().SensorRelCalComplete);
    ASSERT_NO_THROW(op.certificate(data.path() / "certificate.pdf"));
    EXPECT_GT(fs::file_size(data.path() / "certificate.pdf"), 0u);
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

}  // namespace
