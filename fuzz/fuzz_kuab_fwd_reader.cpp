// The KUAB FWD data file reader over arbitrary bytes.
#include "converter/readers/KuabReaders.h"
#include "fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::FuzzReader(
        data, size, [](std::string_view bytes, calibdata::PDDXFile& pddx, velkorn::ConverterRunState& state) {
            velkorn::KuabFwdReader().ReadText(bytes, "fuzz.FWD", pddx, state);
        });
}
