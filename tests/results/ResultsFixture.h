/*
 * Gives each results test a temporary program folder with an interim folder holding one
 * configuration file, and the unit's folder under Calibrations/Owner/FWD123. It adds faked seams
 * with a fixed clock and recording fakes of the other pages, bound to the shared state. SetUp runs
 * prepare on that state, which sets review mode, seven sensors, two load levels of two drops and
 * the serial FWD123. It then points the owner and unit folders at the tree it created.
 */
#pragma once
// A calibration in a temporary program folder: its interim folder with a few files, the
// FWD unit's folder of the calibration tree, scripted seams (the clock at 5 March 2005)
// and recording fakes of the other pages.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace skmtest {

// Binary mode keeps the "\r\n" line ends byte for byte in both directions.
inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ResultsFixture : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    // Declared after state, so state is constructed first and fakes binds to a live object.
    RecordingPages fakes{*state};
    std::filesystem::path interim, unit;

    void SetUp() override { prepare(*state); }

    void prepare(calibdata::CalibState& s) {
        s.ProgramFolder = dir.path();
        s.InterimFileName = "InterimCal20050305.DDX";
        s.InterimBaseName = "InterimCal20050305";
        s.ReviewMode = true;
        s.NumberOfDeflectionSensors = 7;
        s.NumberLoadLevels = 2;
        s.NumberDropsPerLoadLevel = 2;
        s.DeviceSerialNumber = "FWD123";
        interim = dir.path() / s.InterimBaseName;
        std::filesystem::create_directories(interim);
        writeFile(interim / "CenterConfig.ini", "[Center]\r\n");
        unit = dir.path() / "Calibrations" / "Owner" / "FWD123";
        std::filesystem::create_directories(unit);
        s.DeviceOwnerFolder = unit.parent_path();
        s.DeviceOwnerSNFolder = unit;
        // The warm-up data set's serial matches the state's DeviceSerialNumber.
        fakes.setup.warmUp.Sections()["Device Information"].Elements()["DeviceSerialNumber"].setValue("FWD123");
        fakes.setup.warmUp.Sections()["Operations Information"].Elements()["FileName"].setValue("old.ddx");
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
    }
};

}  // namespace skmtest
