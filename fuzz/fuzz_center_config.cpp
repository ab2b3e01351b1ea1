// Any bytes as a center configuration file: the check of its keys and the key table either
// take every key or stop with an error that names the key (or, for a text without a center
// section, the file); the PDDX reader under the key table refuses a count out of range or a
// key given twice; they never read or write past an array. Anything else escaping is a fault.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "fuzz/PDDXRefusals.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "setup/CenterConfigRead.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto state = std::make_unique<calibdata::CalibState>();
    state->InterimCalRestored = size > 0 && (data[0] & 1) != 0;
    calibdata::PDDXFile pdx;
    try {
        setup::CheckCenterConfigText(plat::IniFile::parse(text), "center.ini");
    } catch (const setup::CenterConfigError& e) {
        if (e.key().empty()) __builtin_trap();
    } catch (const plat::FileError&) {
        // No center section: the error names the file.
    }
    try {
        if (!fuzzing::PDDXReaderRefused([&] { ReadPDDXText(text, "center.ini", pdx, false, *state); }))
            setup::TakeCenterKeys(pdx, *state, "center.ini", plat::DateTime{2005, 3, 5, 14, 30, 0});
    } catch (const setup::CenterConfigError& e) {
        if (e.key().empty()) __builtin_trap();
    }
    setup::ApplyInterimVersion(*state, std::string(text.substr(0, 64)));
    return 0;
}
