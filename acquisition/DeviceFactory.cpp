#include "acquisition/DeviceFactory.h"

#include "acquisition/EmulatedBoard.h"
#include "acquisition/NoBoardDevice.h"

#include <cstdlib>

namespace acq {

namespace {

// Keeps the buffer library alive as long as the emulated board that fills its buffers.
class OwningEmulatedBoard : public EmulatedBoard {
public:
    explicit OwningEmulatedBoard(std::shared_ptr<BufferLibrary> buffers)
        : EmulatedBoard(*buffers), keep_(std::move(buffers)) {}

private:
    std::shared_ptr<BufferLibrary> keep_;
};

}  // namespace

std::string DeviceKindFromEnvironment() {
    const char* v = std::getenv("SKELLMAR_DAQ_DEVICE");
    return v && *v ? std::string(v) : std::string("none");
}

std::shared_ptr<DaqDevice> CreateDaqDevice(const std::string& kind, const std::shared_ptr<BufferLibrary>& buffers) {
    if (kind == "emulated" && buffers) return std::make_shared<OwningEmulatedBoard>(buffers);
    return std::make_shared<NoBoardDevice>();
}

}  // namespace acq
