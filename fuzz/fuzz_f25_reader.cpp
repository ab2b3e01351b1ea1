// The Dynatest F25 reader over arbitrary bytes: it either fills the data set or reports a
// reader error; it never crashes, hangs or writes past an array.
#include "converter/ConverterPDDX.h"
#include "converter/ConverterReader.h"
#include "converter/readers/F25Reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velkorn::ConverterRunState state;
    state.Settings.NumSensors = size > 0 ? static_cast<std::int16_t>(data[0] % 48) : 7;
    calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
    try {
        velkorn::F25Reader().ReadText(bytes, "fuzz.F25", pddx, state);
    } catch (const velkorn::ConversionError&) {
        return 0;
    }
    (void)velkorn::PDDXOutput(pddx);
    return 0;
}
