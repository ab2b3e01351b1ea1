// The JILS DAT reader (two passes) over arbitrary bytes.
#include "converter/readers/JilsReaders.h"
#include "fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::FuzzReader(
        data, size, [](std::string_view bytes, calibdata::PDDXFile& pddx, velkorn::ConverterRunState& state) {
            velkorn::JilsDatReader().ReadText(bytes, "fuzz.DAT", pddx, state);
        });
}
