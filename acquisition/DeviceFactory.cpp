#include "acquisition/DeviceFactory.h"

#include "acquisition/EmulatedBoard.h"
#include "acquisition/NoBoardDevice.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace acq {

namespace {

// Keeps the buffer library alive as long as the emulated board that fills its buffers.
class OwningEmulatedBoard : public EmulatedBoard {
public:
    explicit OwningEmulatedBoard(std::shared_ptr<BufferLibrary> buffers)
        : EmulatedBoard(*buffers, DemonstrationWaveform), keep_(std::move(buffers)) {}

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

double DemonstrationWaveform(int channel, std::int64_t sample) {
    const double t = static_cast<double>(sample) / 15000.0;
    const double base = 2.5 + 0.002 * std::sin(2 * std::numbers::pi * 60 * t);
    if (channel != 0) return base;
    const double since = std::fmod(t, 3.0) - 1.0;  // a pulse 1 s into every 3 s
    if (since < 0 || since > 0.1) return base;
    return base + 1.5 * std::sin(std::numbers::pi * since / 0.03) * std::exp(-since / 0.02);
}

}  // namespace acq
