// The JILS Setup.Par reader over arbitrary bytes.
#include "converter/readers/JilsReaders.h"
#include "fuzz/ReaderFuzz.h"

// The Setup.Par reader takes no run state, so the sensor count and plate radius FuzzReader sets
// are unused; the bytes go straight into the data set.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::FuzzReader(
        data, size, [](std::string_view bytes, calibdata::PDDXFile& pddx, velkorn::ConverterRunState& state) {
            (void)state;
            velkorn::JilsParReader().ReadText(bytes, "fuzz.PAR", pddx);
        });
}
