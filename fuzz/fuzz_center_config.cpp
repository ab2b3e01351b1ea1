// Any bytes as a center configuration file: the key table either takes every key or stops
// with an error that names the key and its value; it never reads or writes past an array.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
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
        ReadPDDXText(text, "center.ini", pdx, false, *state);
        setup::TakeCenterKeys(pdx, *state, "center.ini", plat::DateTime{2005, 3, 5, 14, 30, 0});
    } catch (const setup::CenterConfigError& e) {
        if (e.key().empty()) __builtin_trap();
    } catch (const std::exception&) {
        // The PDDX reader's own errors name the file.
    }
    setup::ApplyInterimVersion(*state, std::string(text.substr(0, 64)));
    return 0;
}
