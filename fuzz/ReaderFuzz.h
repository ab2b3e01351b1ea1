#pragma once
// One maker's reader over arbitrary bytes: it either fills the data set or reports a reader
// error; it never crashes, hangs or reads past an array. The first byte also chooses the
// sensor count in force before the read (the settings or an earlier file give one).
#include "converter/ConverterPDDX.h"
#include "converter/ConverterReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzing {

template <class Read>
int FuzzReader(const std::uint8_t* data, std::size_t size, Read read) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velkorn::ConverterRunState state;
    state.Settings.NumSensors = size > 0 ? static_cast<std::int16_t>(data[0] % 48) : 7;
    state.Settings.LoadPlateRadius = "6";
    calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
    try {
        read(bytes, pddx, state);
    } catch (const velkorn::ConversionError&) {
        return 0;
    }
    (void)velkorn::PDDXOutput(pddx);
    return 0;
}

}  // namespace fuzzing
