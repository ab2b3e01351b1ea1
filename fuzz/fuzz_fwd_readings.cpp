// Any bytes as a converted FWD file: read as the FWD data page reads it, for a deflection
// sensor trial and a load cell trial, and fitted when the readings were taken. A file that
// cannot be used is an FWDDataError, a DropLineError (a drop without its load or a
// deflection, or with an item too many, a value that is no measurement, a sensor that read
// nothing, a plate's radius that gives no load) or one of the PDDX reader's refusals (a count
// out of range, a key given twice), and a trial that no gain can be fitted to a TrialFitError; anything else escaping, a trial record changed by a refused file or fit, or
// a fit that stores a gain of 0 or no number, is a fault.
#include "calibdata/CalibState.h"
#include "calibdata/DropValues.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "fuzz/PDDXRefusals.h"
#include "fwddata/FWDReadings.h"
#include "fwddata/TrialFit.h"
#include "platform/FakeSeams.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto box = std::make_shared<plat::FakeMessageBox>();
    plat::seams().messageBox = box;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::int32_t procedure : {calibdata::ProcedureCode::SensorReference, calibdata::ProcedureCode::LoadCell}) {
        box->asked.clear();
        auto st = std::make_unique<calibdata::CalibState>();
        st->CurrentProcedure = procedure;
        st->RefTrials = st->LoadCellRefTrials = 1;
        st->NumberOfDeflectionSensors = 3;
        st->NumberLoadLevels = 2;
        st->NumberDropsPerLoadLevel = 3;
        st->TotalDrops = 6;
        for (int i = 0; i < 6; ++i) st->RefPeaks(i) = 10.0 * (i + 1);
        calibdata::PDDXFile pddx;
        if (fuzzing::PDDXReaderRefused([&] { ReadPDDXText(text, "fuzzcvt.ddx", pddx, false, *st); })) continue;
        // The records as they were (a message shown on the way changes the message state).
        const auto sensors = st->SensorData;
        const calibdata::LoadCellRec loadCell = st->LoadCell;
        auto unchanged = [&] { return st->SensorData == sensors && st->LoadCell == loadCell; };
        fwddata::FWDReadResult r;
        try {
            r = fwddata::ReadFWDPeaks(pddx, *st, "fuzzcvt.ddx");
        } catch (const fwddata::FWDDataError&) {
            if (!unchanged()) __builtin_trap();
            continue;
        } catch (const calibdata::DropLineError&) {
            if (!unchanged()) __builtin_trap();
            continue;
        }
        if (r.status != fwddata::FWDReadStatus::Read) {
            if (!unchanged()) __builtin_trap();
            continue;
        }
        const auto read = st->SensorData;
        const calibdata::LoadCellRec readCell = st->LoadCell;
        try {
            if (procedure == calibdata::ProcedureCode::LoadCell)
                fwddata::FitLoadCellTrial(*st);
            else
                fwddata::FitSensorTrial(*st);
        } catch (const fwddata::TrialFitError&) {
            if (!(st->SensorData == read && st->LoadCell == readCell)) __builtin_trap();
            continue;
        }
        auto aGain = [](double g) { return std::isfinite(g) && g != 0; };
        if (procedure == calibdata::ProcedureCode::LoadCell) {
            if (!aGain(st->LoadCell.Trial(0).Gain)) __builtin_trap();
        } else {
            for (int k = 0; k < st->NumberOfDeflectionSensors; ++k)
                if (!aGain(st->SensorData(k).RefTrial(0).Gain)) __builtin_trap();
        }
    }
    return 0;
}
