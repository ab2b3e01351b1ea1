// A calibration as the README tells a newcomer to run one on the emulated board: the program
// started on a fresh data folder with SKELLMAR_DAQ_DEVICE=emulated and nothing else, the
// stand's center configuration read on the start page, the setup with the flip calibration
// the center page asks for, the trigger level, then in the order the program leads: the
// sensors calibrated with the FWD's files that the stand wrote into its folder, the relative
// trials at the center, the load cell, the FWD's history that the stand brought read and
// updated, and the certificate. The planted gains come back. And the monthly relative
// calibration that the README tells a field operator to run on the same stand.
#include "acquisition/CalibrationStand.h"
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/Format.h"
#include "platform/Text1252.h"
#include "shell/qt/Page.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/endtoend/Operator.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>

namespace {

namespace fs = std::filesystem;
using acq::stand::TrialKind;

// The program started on the shipped stand: the stand's own FWD and instruments, its files in
// the data folder's stand folder, the start page in front.
class ShippedStand : public testing::Test {
protected:
    void SetUp() override {
        op.standFiles = true;
        op.startProgram();
        ASSERT_EQ(op.front(), "frmAbout");
    }

    skmtest::TempDir data, home;
    const fs::path standFolder = data.path() / acq::stand::kStandFolderName;
    e2e::Operator op{acq::stand::StandSettings(), {data.path(), standFolder, home.path()},
                     acq::stand::StandInstruments()};
};

// What the header under a page's title says (the procedure's name) where the road comes to a
// page: the name of the procedure the operator is in, or none where the page is in none.
struct SubtitleSeen {
    std::string page;
    std::string subtitle;
    std::int32_t procedure;
    int refTrials;
    bool everythingAccepted;
    std::string view;  // the results page's view chosen (its option's caption)
};

TEST_F(ShippedStand, TheReadmeRoadCalibratesTheLoadCellAndTheSensorsWithTheStandsFilesToTheCertificate) {
    std::vector<SubtitleSeen> subtitles;
    op.afterClick = [this, &subtitles] {
        const std::string front = op.front();
        if (front.empty()) return;
        shell::Page* page = op.page(front);
        const QLabel* label = page->header() ? page->header()->findChild<QLabel*>("lblProcedureName") : nullptr;
        const calibdata::CalibState& s = op.state();
        std::string view;
        if (front == "frmResults")
            for (const char* option : {"optSummary", "optAccel", "optRef", "optLoadCell"})
                if (auto* b = qobject_cast<QAbstractButton*>(op.control(front, option)); b->isChecked())
                    view = b->text().toStdString();
        subtitles.push_back({front, label ? label->text().toStdString() : "<no header>", s.CurrentProcedure,
                             s.RefTrials, s.SensorRelCalComplete && s.LoadCellCalComplete, view});
    };
    for (const fs::path& f : {op.app().stand()->centerConfigFile(), op.app().stand()->configFile()})
        EXPECT_TRUE(fs::is_regular_file(f)) << f;

    ASSERT_NO_THROW(op.readStandCenterConfiguration());
    EXPECT_EQ(op.state().CalibrationCenter, acq::stand::kCenterName);
    // The FWD's files are where the stand writes them.
    EXPECT_EQ(fs::path(op.state().LocationOfFWDDataTransfer), standFolder / "");

    // In the order the program leads: the setup's Next goes on to the deflection sensors,
    // whose reference trials, once accepted, go on to the relative trials at the center; the
    // relative calibration accepted, the results page's Next goes on to the load cell.
    ASSERT_NO_THROW(op.beginCalibration());
    ASSERT_NO_THROW(op.triggerLevel());
    ASSERT_NO_THROW(op.sensorCalibration());
    ASSERT_NO_THROW(op.relativeCalibration());
    EXPECT_TRUE(fs::is_regular_file(standFolder / "Relative1.F25"));
    ASSERT_NO_THROW(op.results());
    EXPECT_TRUE(op.state().SensorRelCalComplete);
    EXPECT_FALSE(op.state().LoadCellCalComplete);
    ASSERT_EQ(op.front(), "frmResults");
    op.click("frmResults", "cmdNext");
    EXPECT_EQ(op.front(), "frmPrerequisites");
    ASSERT_NO_THROW(op.loadCellCalibration());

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

    // On to the end: the load cell accepted, the FWD's history, the calibration files and the
    // certificate.
    ASSERT_NO_THROW(op.results());
    EXPECT_TRUE(op.state().LoadCellCalComplete);
    EXPECT_TRUE(op.state().SensorRelCalComplete);

    // The FWD's history, as the stand brought it: two calibrations, read without a word on the
    // FWD's identity (a box about it would be unexpected), then this one appended.
    const fs::path historyFile = op.app().stand()->historyFile();
    ASSERT_TRUE(fs::is_regular_file(historyFile));
    fs::path updated;
    ASSERT_NO_THROW(updated = op.history());
    EXPECT_EQ(updated, historyFile);
    {
        calibdata::CalibState scratch;
        calibdata::PDDXFile history;
        ASSERT_NO_THROW(calibdata::ReadPDDXFile(historyFile.string(), history, false, scratch));
        auto value = [&](const char* section, const char* key) {
            const calibdata::PDDXSection* sec = history.Sections().Find(section);
            const calibdata::PDDXElement* el = sec ? sec->Elements().Find(key) : nullptr;
            return el ? el->Value() : std::string("(missing)");
        };
        EXPECT_EQ(value("Device Calibration", "NumberCalibrations"), "3");
        std::string serials, gains;
        for (int k = 0; k < s.NumberOfDeflectionSensors; ++k) {
            serials += (k ? "," : "") + s.SensorData(k).Serial;
            gains += (k ? ", " : "") + plat::Format(s.SensorData(k).FinalGain, "#0.0000");
        }
        EXPECT_EQ(value("Device Calibration_3", "SensorSerialNumbers"), serials);
        EXPECT_EQ(value("Device Calibration_3", "SensorCalibrationCenterGain"), gains);
        EXPECT_EQ(value("Device Calibration_3", "LoadCellSerialNumber"), m.loadCell.serial);
        EXPECT_EQ(value("Device Calibration_3", "LoadCellCalibrationCenterGain"), plat::CStr(s.LoadCell.NewGain));
        // The two calibrations the FWD came with are as they were.
        EXPECT_EQ(value("Device Calibration_2", "CalCenterIDCode"), std::to_string(acq::stand::kCenterID));
        EXPECT_EQ(value("Device Calibration_1", "SensorSerialNumbers"), serials);
    }
    // Read again, the history shows this calibration first of three.
    op.seams().files.openAnswers.push_back(historyFile.string());
    op.click("frmResults", "cmdReadHistory");
    auto* grid = qobject_cast<QTableWidget*>(op.control("frmResults", "grdFWDHistory"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 4);
    ASSERT_NE(grid->item(4, 1), nullptr);
    EXPECT_EQ(grid->item(4, 1)->text().toStdString(), plat::Format(s.SensorData(0).FinalGain, "0.000"));
    ASSERT_NO_THROW(op.certificate(data.path() / "certificate.pdf"));
    EXPECT_GT(fs::file_size(data.path() / "certificate.pdf"), 0u);

    // The subtitles where the road came: every page the rule picks out, each time it was in
    // front after a click, says what the row expects.
    namespace ProcedureCode = calibdata::ProcedureCode;
    struct Where {
        const char* what;
        std::function<bool(const SubtitleSeen&)> at;
        std::string subtitle;
    };
    const std::vector<Where> where{
        {"the setup page back from the trigger level",
         [](const SubtitleSeen& v) { return v.page == "frmSetup" && v.procedure == ProcedureCode::TriggerLevel; },
         "Calibration Triggers & Sequence"},
        {"the setup page back from the number of drops",
         [](const SubtitleSeen& v) { return v.page == "frmSetup" && v.procedure == ProcedureCode::NumberOfDrops; },
         "Calibration Triggers & Sequence"},
        {"the first sensor trial's checklist",
         [](const SubtitleSeen& v) {
             return v.page == "frmPrerequisites" && v.procedure == ProcedureCode::SensorReference && v.refTrials == 0;
         },
         "FWD Deflection Sensor Calibration"},
        {"the second sensor trial's checklist",
         [](const SubtitleSeen& v) {
             return v.page == "frmPrerequisites" && v.procedure == ProcedureCode::SensorReference && v.refTrials == 1;
         },
         "FWD Deflection Sensor Calibration"},
        {"the load cell's checklist",
         [](const SubtitleSeen& v) { return v.page == "frmPrerequisites" && v.procedure == ProcedureCode::LoadCell; },
         "FWD Load Cell Calibration"},
        // The results page names the view it shows, whatever is accepted.
        {"the results page's Deflection Sensors view",
         [](const SubtitleSeen& v) { return v.page == "frmResults" && v.view == "Deflection Sensors"; },
         "FWD Deflection Sensor Calibration"},
        {"the results page's Load Cell view",
         [](const SubtitleSeen& v) { return v.page == "frmResults" && v.view == "Load Cell"; },
         "FWD Load Cell Calibration"},
        {"the results page's Summary view with everything accepted",
         [](const SubtitleSeen& v) { return v.page == "frmResults" && v.view == "Summary" && v.everythingAccepted; },
         "FWD Calibration Summary"},
        {"the certificate", [](const SubtitleSeen& v) { return v.page == "frmReport"; }, "FWD Calibration Certificate"},
    };
    for (const Where& w : where) {
        int times = 0;
        for (const SubtitleSeen& v : subtitles)
            if (w.at(v)) {
                ++times;
                EXPECT_EQ(v.subtitle, w.subtitle) << w.what;
            }
        EXPECT_GT(times, 0) << "the road never came to " << w.what;
    }
    op.afterClick = nullptr;
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

// The monthly relative calibration on the shipped stand, as the README tells it: from the
// start page, the stand dropping each trial the set-up page asks for and saving the FWD's
// file in its folder, to the trial reports, the final report and the main menu. The relative
// gains come back as planted.
TEST_F(ShippedStand, TheMonthlyRelativeCalibrationRunsOnTheStandsTrialFilesToItsReports) {

    // The planted gain errors put sensors outside the 0.3 % tolerance: a second trial, then
    // the two agree and the program asks for the new gains in the FWD.
    op.boxes().expected.push_back({"Please update the Calculated Relative Gains", plat::vbOK});
    std::vector<fs::path> files;
    ASSERT_NO_THROW(files = op.monthlyRelativeCalibration());
    ASSERT_EQ(files.size(), 2u);
    const calibdata::CalibState& s = op.state();
    EXPECT_EQ(s.CurrentProcStep, calibdata::StepCode::MonthlyFinished);
    EXPECT_EQ(s.RelTrials, 2);

    // Each trial's file is the FWD's file of that trial: 35 drops of the seven sensors.
    const acq::stand::ModelFWD& fwd = op.fwd();
    ASSERT_EQ(op.app().stand()->fieldTrialsDropped(), 2);
    for (int t = 1; t <= 2; ++t) {
        EXPECT_EQ(files[static_cast<std::size_t>(t - 1)], standFolder / ("Monthly" + std::to_string(t) + ".F25"));
        EXPECT_EQ(plat::readFileBytes(files[static_cast<std::size_t>(t - 1)]),
                  fwd.trialFileText(acq::stand::TrialKind::FieldRelative, t));
    }

    // Relative gain of sensor k = its gain in the file x (mean of all sensors / its own mean);
    // every sensor reads every drop, so it is the initial gain x (mean planted error / its own).
    // A reading's noise (0.3 micron on about 570) averages over 35 drops to 0.05 micron, 1e-4
    // of the mean; 0.001 is ten times that and three times finer than the 0.003 within which
    // the program asks the two trials to agree.
    const acq::stand::ModelSettings& m = fwd.settings();
    double meanError = 0;
    for (const acq::stand::PlantedSensor& p : m.sensors) meanError += p.gainError / static_cast<double>(m.sensors.size());
    for (int k = 0; k < s.NumberOfDeflectionSensors; ++k) {
        const acq::stand::PlantedSensor& p = m.sensors[static_cast<std::size_t>(k)];
        const double planted = p.initialGain * meanError / p.gainError;
        for (int t = 0; t < 2; ++t)
            EXPECT_NEAR(s.SensorData(k).RelTrial(t).Gain, planted, 0.001) << "sensor " << k + 1 << " trial " << t + 1;
        EXPECT_NEAR(s.SensorData(k).FinalGain, planted, 0.001) << "sensor " << k + 1;
    }

    // The reports beside the FWD's files: each trial's and the final gains.
    const std::string day = plat::Format(plat::Now(), "dd-mmm-yyyy");
    for (const std::string& name : {"Monthly1_" + day + ".MC1", "Monthly2_" + day + ".MC2", "Monthly2_" + day + ".MFG"})
        EXPECT_TRUE(fs::is_regular_file(standFolder / name)) << name;
    const std::string final = plat::readFileBytes(standFolder / ("Monthly2_" + day + ".MFG"));
    EXPECT_NE(final.find("AASHTO R32 FWD Monthly Relative Calibration - Final Gain Factors"), std::string::npos);
    for (int k = 0; k < s.NumberOfDeflectionSensors; ++k)
        EXPECT_NE(final.find(plat::Format(s.SensorData(k).FinalGain, "0.000")), std::string::npos) << "sensor " << k + 1;
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

// A sensor replacement on the shipped stand in a metric calibration, as the README tells it
// (Replace a Sensor, the stand's Replace1.F25 and Replace2.F25, sensor 4 picked): every trial
// report shows the replaced sensor with the figures the results page and message 172 show
// (its relative gain is its gain in the file x the mean planted error of the others over its
// own), names the file the trial read, and heads its loads with their unit.
TEST_F(ShippedStand, ASensorReplacementReportsWhatThePageShows) {
    constexpr int replaced = 4;
    op.boxes().standing.push_back({"Trial Relative Gain for REPLACED Sensor No.", plat::vbOK});
    op.boxes().expected.push_back({"The Final Gain for the replacement sensor", plat::vbOK});
    std::vector<fs::path> files;
    ASSERT_NO_THROW(files = op.replaceSensorCalibration(replaced, true));
    ASSERT_EQ(files.size(), 2u);
    const calibdata::CalibState& s = op.state();
    EXPECT_FALSE(s.EnglishUnits);
    EXPECT_EQ(s.CurrentProcStep, calibdata::StepCode::ReplaceFinished);
    ASSERT_EQ(s.RelTrials, 2);

    const acq::stand::ModelSettings& m = op.fwd().settings();
    const acq::stand::PlantedSensor& p = m.sensors.at(replaced - 1);
    double others = 0;
    for (std::size_t k = 0; k < m.sensors.size(); ++k)
        if (static_cast<int>(k) != replaced - 1) others += m.sensors[k].gainError / static_cast<double>(m.sensors.size() - 1);
    const double planted = p.initialGain * others / p.gainError;

    const std::string day = plat::Format(plat::Now(), "dd-mmm-yyyy");
    std::vector<std::string> told;
    for (const auto& box : op.boxes().asked)
        if (box.text.find("Trial Relative Gain for REPLACED Sensor No.") != std::string::npos) told.push_back(box.text);
    ASSERT_EQ(told.size(), 2u);
    for (int t = 1; t <= 2; ++t) {
        SCOPED_TRACE("trial " + std::to_string(t));
        const std::string base = "Replace" + std::to_string(t);
        EXPECT_EQ(files[static_cast<std::size_t>(t - 1)], standFolder / (base + ".F25"));
        const calibdata::RelTrialRec& rec = s.SensorData(replaced - 1).RelTrial(t - 1);
        EXPECT_NEAR(rec.Gain, planted, 0.001);
        const std::string gain = plat::Format(rec.Gain, "0.000");
        EXPECT_NE(told[static_cast<std::size_t>(t - 1)].find(" is " + gain + "\r\n"), std::string::npos)
            << told[static_cast<std::size_t>(t - 1)];

        const fs::path reportFile = standFolder / (base + "_" + day + ".SC" + std::to_string(t));
        ASSERT_TRUE(fs::is_regular_file(reportFile)) << reportFile;
        const std::string report = plat::readFileBytes(reportFile);
        EXPECT_NE(report.find("\r\nData File Name: " + base + ".F25\r\n"), std::string::npos) << report.substr(0, 300);
        const std::size_t at = report.find("\r\n      " + std::to_string(replaced) + " ");
        ASSERT_NE(at, std::string::npos) << report;
        const std::string row = report.substr(at + 2, report.find("\r\n", at + 2) - at - 2);
        ASSERT_GE(row.size(), 54u) << row;
        EXPECT_EQ(row.substr(11, 8), plat::FormatText(p.serial, "@@@@@@@@")) << row;
        EXPECT_EQ(row.substr(36, 6), plat::Format(rec.AdjFactor, "0.0000")) << row;
        EXPECT_EQ(row.substr(49, 5), gain) << row;
        // The serial as the file lists it (a blank after the list's comma kept).
        const std::string serial = s.SensorData(replaced - 1).Serial;
        EXPECT_NE(report.find("* Trial Relative Gain for REPLACED Sensor No." + serial + " is " +
                              plat::Format(rec.Gain, "0.0##") + "\r\n"),
                  std::string::npos);
        // The FWD gives its loads as the stress on its plate, here in kilopascals.
        EXPECT_NE(report.find("\r\n #    #    kPa     Df1"), std::string::npos);
    }
    const std::string final = plat::readFileBytes(standFolder / ("Replace2_" + day + ".SFG"));
    EXPECT_NE(final.find("Data File Name: Replace2.F25"), std::string::npos);
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

}  // namespace
