// The KUAB FVO.INI reader over arbitrary bytes, with a fixed date of last change.
#include "converter/readers/KuabReaders.h"
#include "fuzz/ReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::FuzzReader(
        data, size, [](std::string_view bytes, calibdata::PDDXFile& pddx, velkorn::ConverterRunState& state) {
            velkorn::KuabIniReader().ReadText(bytes, "FVO.INI", plat::DateTime{2024, 3, 5, 12, 0, 0}, pddx, state);
        });
}
