// The simulator's readers of stored drop files and numbered simulation files: any bytes
// give either a block within its bounds or a SimulationFileError.
#include "acquisition/SimulationFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A small block as well as the full one, so that the capacity check is reached.
    for (std::size_t capacity : {std::size_t{4}, std::size_t{15001}}) {
        std::vector<float> block(capacity);
        try {
            acq::StoredDropValues v = acq::ReadStoredDropFile(bytes, block);
            if (v.block.count > capacity) __builtin_trap();
        } catch (const acq::SimulationFileError&) {
        }
        try {
            acq::SampleBlockInfo info = acq::ReadNumberedSimulationFile(bytes, block);
            if (info.count > capacity) __builtin_trap();
        } catch (const acq::SimulationFileError&) {
        }
    }
    return 0;
}
