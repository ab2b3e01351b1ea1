#pragma once
// A/D codes to volts.
#include "acquisition/DaqDevice.h"

#include <cstdint>

namespace acq {

// The converter's format: bits per sample, input range and encoding.
struct AdcFormat {
    int resolution = 16;
    double minRange = -10.0;
    double maxRange = 10.0;
    int encoding = acq::kOffsetBinary;
};

// Reads the subsystem's resolution, range and encoding.
AdcFormat ReadAdcFormat(acq::DaqDevice& device);

// Volts of a code: offset binary codes run from the range's low end; two's-complement
// codes are taken modulo 2^bits as signed values around the range's middle.
double CodeToVolts(const AdcFormat& format, std::int64_t code);
// As above, reading the device's properties first.
double CodeToVolts(acq::DaqDevice& device, std::int64_t code);

// A 16-bit code as an unsigned value (i + 65536 when i is negative).
std::int32_t Int2Lng(std::int16_t i);

}  // namespace acq
