// The calibration stand behind the emulated board: which drop a capture armed by the
// calibration's steps shows, the FWD's file of a trial growing drop by drop, what the pages
// ask it to set up, the field relative trials it drops, and the files it leaves in its folder.
#include "acquisition/CalibrationStand.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using acq::BenchSetup;
using acq::stand::DropId;
using acq::stand::TrialKind;

class Stand : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    acq::MemoryBufferLibrary buffers;
    acq::EmulatedBoard board{buffers};
    std::unique_ptr<acq::stand::CalibrationStand> stand;

    void SetUp() override {
        seams.clock.current = {2026, 12, 14, 10, 0, 0};
        state->NumberLoadLevels = 3;
        state->NumberDropsPerLoadLevel = 6;
        // Captures are armed without buffers: only their start matters here.
        board.setDataFlow(acq::kSingleValue);
        stand =
            std::make_unique<acq::stand::CalibrationStand>(*state, board, dir.path() / acq::stand::kStandFolderName);
    }
    // The drop page's state for the next trial's drop at `level`, `drop`.
    void at(std::int32_t procedure, int level, int drop) {
        state->CurrentProcedure = procedure;
        state->CurrentLoadLevel = static_cast<std::int16_t>(level);
        state->CurrentDrop = static_cast<std::int16_t>(drop);
    }
    std::string trialFile(const std::string& name) { return plat::readFileBytes(stand->folder() / (name + ".F25")); }
};

struct CaptureCase {
    const char* what;
    std::int32_t procedure;
    int level, drop;
    bool flipBlock;
    std::optional<DropId> expected;
};

TEST_F(Stand, ACaptureShowsTheDropTheCalibrationWaitsFor) {
    state->LoadCellRefTrials = 1;
    state->RefTrials = 2;
    const CaptureCase cases[] = {
        {"load cell trial 2, level 2 drop 3", calibdata::ProcedureCode::LoadCell, 2, 3, false,
         DropId{TrialKind::LoadCell, 2, 8}},
        {"sensor trial 3, level 1 drop 1", calibdata::ProcedureCode::SensorReference, 1, 1, false,
         DropId{TrialKind::Sensor, 3, 0}},
        {"sensor trial 3, level 3 drop 6", calibdata::ProcedureCode::SensorReference, 3, 6, false,
         DropId{TrialKind::Sensor, 3, 17}},
        {"the trigger's test drop from level 3", calibdata::ProcedureCode::TriggerLevel, 3, 1, false,
         DropId{TrialKind::Sensor, 0, 12}},
        {"the number of drops' test drop from level 1", calibdata::ProcedureCode::NumberOfDrops, 1, 1, false,
         DropId{TrialKind::Sensor, 0, 0}},
        {"a block of the flip calibration", calibdata::ProcedureCode::SensorReference, 1, 1, true, std::nullopt},
        {"the main menu", calibdata::ProcedureCode::None, 1, 1, false, std::nullopt},
    };
    for (const CaptureCase& c : cases) {
        at(c.procedure, c.level, c.drop);
        state->FlipCaptureRunning = c.flipBlock;
        EXPECT_EQ(stand->dropForCapture(), c.expected) << c.what;
        board.start();
        EXPECT_EQ(stand->fwd().drop(), c.expected) << c.what;
        board.abort();
    }
}

TEST_F(Stand, TheTrialsFileHoldsTheDropsTakenSoFarAndNeverShrinks) {
    const acq::stand::ModelFWD& fwd = stand->fwd();
    at(calibdata::ProcedureCode::LoadCell, 1, 1);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1, 1));
    at(calibdata::ProcedureCode::LoadCell, 1, 4);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1, 4));
    // A drop taken again keeps the later ones.
    at(calibdata::ProcedureCode::LoadCell, 1, 2);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1, 4));
    // The last drop completes the file as the FWD writes it.
    at(calibdata::ProcedureCode::LoadCell, 3, 6);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1));
    // A sensor trial has a file of its own.
    state->RefTrials = 1;
    at(calibdata::ProcedureCode::SensorReference, 1, 1);
    board.start();
    EXPECT_EQ(trialFile("Reference2"), fwd.trialFileText(TrialKind::Sensor, 2, 1));
    EXPECT_EQ(stand->fwd().conditioner(), BenchSetup::AccelUpright);
}

TEST_F(Stand, TheTrialFollowsTheShapeTheSetupChose) {
    state->NumberLoadLevels = 4;
    state->NumberDropsPerLoadLevel = 5;
    at(calibdata::ProcedureCode::SensorReference, 4, 5);
    board.start();
    EXPECT_EQ(stand->fwd().levels(), 4);
    EXPECT_EQ(stand->fwd().settings().dropsPerLevel, 5);
    EXPECT_EQ(stand->fwd().drop(), (DropId{TrialKind::Sensor, 1, 19}));
    const auto& loads = stand->fwd().settings().levelLoadsKilonewtons;
    EXPECT_DOUBLE_EQ(loads.front(), 27);
    EXPECT_DOUBLE_EQ(loads.back(), 71);
    EXPECT_TRUE(std::is_sorted(loads.begin(), loads.end()));
}

TEST_F(Stand, WhatThePagesAskIsSetUpAndARelativeTrialWritesItsFile) {
    for (BenchSetup what : {BenchSetup::AccelUpsideDown, BenchSetup::PlusCal, BenchSetup::AccelUpright}) {
        stand->setUp(what);
        EXPECT_EQ(stand->fwd().conditioner(), what);
    }
    stand->dropRelativeTrial(2, "Relative2");
    EXPECT_EQ(trialFile("Relative2"), stand->fwd().trialFileText(TrialKind::Relative, 2));
}

TEST_F(Stand, ItsFolderHoldsTheFWDsConfigurationAndAMatchingCenterConfiguration) {
    EXPECT_EQ(plat::readFileBytes(stand->configFile()), stand->fwd().configFileText());
    const std::string center = plat::readFileBytes(stand->centerConfigFile());
    const std::string folder = (stand->folder() / "").string();
    EXPECT_NE(center.find(folder), std::string::npos) << center;
    EXPECT_NE(center.find(acq::stand::kCenterName), std::string::npos) << center;
    // Today's flip calibration is still to do; the certificates are current.
    EXPECT_NE(center.find("AccelDailyCalibrationDate=12-Dec-2026"), std::string::npos) << center;
    EXPECT_NE(center.find("AccelReferenceCalibrationDate=5/28/2026"), std::string::npos) << center;
}

// The drop lines of a Dynatest file: the load level, the pressure, one deflection a sensor.
std::vector<std::vector<double>> dropLines(const std::string& text) {
    std::vector<std::vector<double>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<double> fields;
        std::istringstream items(line);
        std::string item;
        bool numbers = true;
        while (numbers && std::getline(items, item, ',')) {
            double v = 0;
            const auto r = std::from_chars(item.data(), item.data() + item.size(), v);
            numbers = r.ec == std::errc() && r.ptr == item.data() + item.size();
            fields.push_back(v);
        }
        if (numbers && !fields.empty() && fields[0] < 100) lines.push_back(fields);  // header records are 5001 and up
    }
    return lines;
}

TEST_F(Stand, AFieldTrialHasItsSetsWithTheSensorsWhereTheRotationGridPutsThem) {
    // Without noise, and with positions that read differently, every deflection tells the
    // position its sensor stood in.
    acq::stand::ModelSettings m = acq::stand::StandSettings();
    m.fieldPositionSpread = 0.02;
    for (acq::stand::PlantedSensor& p : m.sensors) p.noiseMicrons = 0;
    stand->setModel(m, acq::stand::StandInstruments());
    stand->dropFieldRelativeTrial(1, false);
    const fs::path file = stand->folder() / "Monthly1.F25";
    ASSERT_EQ(stand->fieldTrialFile(1, false), file);
    const std::vector<std::vector<double>> drops = dropLines(plat::readFileBytes(file));
    const int n = 7;
    ASSERT_EQ(drops.size(), 35u);  // 7 sets of 5 recorded drops
    for (int d = 0; d < 35; ++d) {
        const std::vector<double>& line = drops[static_cast<std::size_t>(d)];
        ASSERT_EQ(line.size(), 2u + n) << "drop " << d + 1;
        EXPECT_EQ(line[0], 3) << "the highest of the three load levels";
        const double truth = stand->fwd().truth({TrialKind::FieldRelative, 1, d}).deflectionMicrons;
        const int set = d / 5;  // 0-based
        for (int k = 0; k < n; ++k) {
            // The grid: in set j, the row of position i holds sensor (i + j) mod N + 1.
            int row = 0;
            while ((row + set) % n != k) ++row;
            const double seating = 1 + 0.02 * (row / (n - 1.0) - 0.5);
            const double expected = m.sensors[static_cast<std::size_t>(k)].gainError * seating * truth / 25.4;
            EXPECT_NEAR(line[static_cast<std::size_t>(k) + 2], expected, 0.00006)
                << "drop " << d + 1 << " sensor " << k + 1;
        }
    }
}

TEST_F(Stand, EveryFieldTrialAskedForIsNewDropsUnderItsOwnName) {
    stand->dropFieldRelativeTrial(1, false);
    const std::string first = plat::readFileBytes(stand->folder() / "Monthly1.F25");
    EXPECT_EQ(first, stand->fwd().trialFileText(TrialKind::FieldRelative, 1));
    // The same trial dropped again (after a rejected one): other drops in the same file.
    stand->dropFieldRelativeTrial(1, false);
    EXPECT_NE(plat::readFileBytes(stand->folder() / "Monthly1.F25"), first);
    stand->dropFieldRelativeTrial(2, true);
    EXPECT_EQ(plat::readFileBytes(stand->folder() / "Replace2.F25"),
              stand->fwd().trialFileText(TrialKind::FieldRelative, 3));
    EXPECT_EQ(stand->fieldTrialsDropped(), 3);
}

TEST_F(Stand, TheFWDComesWithItsHistoryOfTwoCalibrationsAtTheCenter) {
    const fs::path file = stand->historyFile();
    EXPECT_EQ(file, stand->folder() / "8002-241 History.ddx");
    calibdata::CalibState scratch;
    calibdata::PDDXFile h;
    ASSERT_NO_THROW(calibdata::ReadPDDXFile(file.string(), h, false, scratch));
    auto value = [&](const std::string& section, const char* key) {
        const calibdata::PDDXSection* sec = h.Sections().Find(section);
        const calibdata::PDDXElement* el = sec ? sec->Elements().Find(key) : nullptr;
        return el ? el->Value() : std::string("(missing)");
    };
    // Who the FWD is, as its configuration file and the setup's FWD folder name it.
    EXPECT_EQ(value("Device Information", "DeviceSerialNumber"), "8002-241");
    EXPECT_EQ(value("Device Information", "DeviceModelNumber"), "8002");
    EXPECT_EQ(value("Device Information", "DeviceDesignationName"), "8002-241");
    // The update writes to the file the history names.
    EXPECT_EQ(fs::path(value("Operations Information", "FileName")), fs::absolute(file));
    EXPECT_EQ(value("Device Calibration", "NumberCalibrations"), "2");
    const acq::stand::ModelSettings& m = stand->fwd().settings();
    std::string serials, gains;
    for (const acq::stand::PlantedSensor& p : m.sensors) {
        serials += (serials.empty() ? "" : ",") + p.serial;
        gains += (gains.empty() ? "" : ", ") + plat::Format(p.initialGain, "#0.0000");
    }
    const struct {
        const char* section;
        const char* date;
    } calibrations[] = {{"Device Calibration_1", "14-Dec-2024"}, {"Device Calibration_2", "14-Dec-2025"}};
    for (const auto& c : calibrations) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(value(c.section, "LoadCellCalibrationCenterDate"), c.date);
        EXPECT_EQ(value(c.section, "SensorCalibrationCenterDate"), c.date);
        EXPECT_EQ(value(c.section, "SensorSerialNumbers"), serials);
        EXPECT_EQ(value(c.section, "LoadCellSerialNumber"), m.loadCell.serial);
        EXPECT_EQ(value(c.section, "NumberOfDeflectionSensors"), "7");
        EXPECT_EQ(value(c.section, "CalCenterIDCode"), std::to_string(acq::stand::kCenterID));
    }
    // The later calibration gave the gains the FWD has now; the earlier ones were others.
    EXPECT_EQ(value("Device Calibration_2", "SensorCalibrationCenterGain"), gains);
    EXPECT_NE(value("Device Calibration_1", "SensorCalibrationCenterGain"), gains);
    EXPECT_NEAR(std::stod(value("Device Calibration_2", "LoadCellCalibrationCenterGain")), m.loadCell.initialGain, 1e-9);

    // What the program appended stays when the stand starts again.
    plat::writeFileAtomic(file, plat::readFileBytes(file) + "[Device Calibration_3]\r\nCalCenterIDCode=7\r\n");
    const std::string appended = plat::readFileBytes(file);
    stand.reset();
    stand = std::make_unique<acq::stand::CalibrationStand>(*state, board, dir.path() / acq::stand::kStandFolderName);
    EXPECT_EQ(plat::readFileBytes(file), appended);
}

}  // namespace
