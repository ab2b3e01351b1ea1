// The Dynatest F20 reader over arbitrary bytes.
#include "converter/readers/F20Reader.h"
#include "fuzz/ReaderFuzz.h"

// Reads the bytes as fuzz.FWD with the F20 reader, given the run state FuzzReader prepares; only a
// ConversionError counts as the reader's refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::FuzzReader(
        data, size, [](std::string_view bytes, calibdata::PDDXFile& pddx, velkorn::ConverterRunState& state) {
            velkorn::F20Reader().ReadText(bytes, "fuzz.FWD", pddx, state);
        });
}
