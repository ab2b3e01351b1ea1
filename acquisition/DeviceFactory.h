#pragma once
// The device the program uses: "none" (no board installed, the default: review mode) or
// "emulated" (an emulated board, which the program connects to a calibration stand:
// acquisition/CalibrationStand.h; on its own it reads 0 V on every channel). A driver for a
// real board becomes a third kind here.
#include "acquisition/BufferLibrary.h"
#include "acquisition/DaqDevice.h"

#include <memory>
#include <string>

namespace acq {

// The kind named by the environment variable SKELLMAR_DAQ_DEVICE, "none" when unset.
std::string DeviceKindFromEnvironment();

// Unknown kinds give the "none" device.
std::shared_ptr<DaqDevice> CreateDaqDevice(const std::string& kind, const std::shared_ptr<BufferLibrary>& buffers);

}  // namespace acq
