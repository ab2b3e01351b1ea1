// The converter's PDDX reader over arbitrary bytes, and the writer over what it read.
#include "converter/ConverterPDDX.h"
#include "converter/ConverterReader.h"
#include "converter/readers/PDDXFileReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velkorn::ConverterRunState state;
    calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
    try {
        velkorn::PDDXFileReader().ReadText(bytes, "fuzz.DDX", pddx, state);
    } catch (const velkorn::ConversionError&) {
        return 0;
    }
    (void)velkorn::PDDXOutput(pddx);
    return 0;
}
