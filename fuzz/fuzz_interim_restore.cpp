// Any bytes as an interim calibration file: the restore either succeeds or names what was
// wrong, never reads or writes past a record, and leaves every count within the records.
#include "calibdata/CalibState.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PageServices.h"
#include "platform/FakeSeams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto quietBox = [] {
        auto box = std::make_shared<plat::FakeMessageBox>();
        plat::seams().messageBox = box;
        return box;
    }();
    quietBox->asked.clear();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto state = std::make_unique<calibdata::CalibState>();
    state->ProgramFolder = "/nonexistent-interim-fuzz";
    state->InterimFileName = "InterimCal20050305.DDX";
    state->InterimBaseName = "InterimCal20050305";
    // The FWD's sensors come from the setup page, which is not wired here.
    state->NumberOfDeflectionSensors = static_cast<std::int16_t>(size % 13);
    calibdata::pages::Pages none;
    const calibdata::InterimRestoreResult r =
        RestoreInterimCalText(*state, none, text, state->ProgramFolder / state->InterimFileName);

    auto within = [](long long v, long long lo, long long hi) { return v >= lo && v <= hi; };
    if (!within(state->LoadCellRefTrials, 0, 4) || !within(state->RefTrials, 0, 4) ||
        !within(state->RelTrials, 0, 4) || !within(state->NumberLoadLevels, 0, 5) ||
        !within(static_cast<long long>(state->NumberLoadLevels) * state->NumberDropsPerLoadLevel, 0, 41))
        __builtin_trap();
    // A failed restore is always told, last, under the title of message 304.
    if (!r.ok && (quietBox->asked.empty() || quietBox->asked.back().title != "Cannot Read Interim Calibration File (304)"))
        __builtin_trap();
    if (!r.ok && (r.problem.empty() || state->ErrMsgNumber != 304)) __builtin_trap();
    return 0;
}
