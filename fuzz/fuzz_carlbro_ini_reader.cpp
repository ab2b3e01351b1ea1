// The Carl Bro configuration text reader over arbitrary bytes.
#include "converter/readers/CarlBroReaders.h"
#include "fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::FuzzReader(
        data, size, [](std::string_view bytes, calibdata::PDDXFile& pddx, velkorn::ConverterRunState& state) {
            // As a conversion reads it: a calibration date that is no date warns into the run.
            velkorn::CarlBroIniReader reader;
            reader.State = &state;
            reader.ReadText(bytes, "fuzz.TXT", pddx);
        });
}
