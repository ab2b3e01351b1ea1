#pragma once
// The text of a calibration saved as the program saves it: a completed setup of an FWD of
// seven sensors, with a whole center configuration, owned by "State DOT", serial "8002-12",
// its end date the fake clock's day. The save is made in a folder of its own, so the caller
// writes the text where its test needs it.
#include "calibdata/CalibState.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "platform/Text1252.h"
#include "tests/calibdata/CenterTestState.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace skmtest {

inline std::string SavedCalibrationText() {
    TempDir folder;
    auto s = std::make_unique<calibdata::CalibState>();
    RecordingPages pages(*s);
    s->ProgramFolder = folder.path();
    s->InterimFileName = "InterimCal20050301.DDX";
    s->InterimBaseName = "InterimCal20050301";
    calibtest::FillCenterConfig(*s);
    s->NumberLoadLevels = 3;
    s->NumberDropsPerLoadLevel = 5;
    s->NumberOfDeflectionSensors = 7;
    s->SetupDone = true;
    s->DeviceOwner = "State DOT";
    s->DeviceSerialNumber = "8002-12";
    calibdata::PDDXFile& warm = pages.setup.warmUp;
    warm.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("7");
    warm.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterGain"].setValue("1.002");
    warm.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue("1, 1, 1, 1, 1, 1, 1");
    calibdata::SaveInterimCal(*s, pages.pages);
    return plat::readFileBytes(folder.path() / s->InterimFileName);
}

}  // namespace skmtest
