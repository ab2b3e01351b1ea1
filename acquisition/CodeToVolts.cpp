#include "acquisition/CodeToVolts.h"

#include <cmath>

namespace acq {

AdcFormat ReadAdcFormat(acq::DaqDevice& device) {
    AdcFormat f;
    f.resolution = device.resolution();
    // The range limits are single-precision properties; the arithmetic is in double.
    f.minRange = static_cast<float>(device.minRange());
    f.maxRange = static_cast<float>(device.maxRange());
    f.encoding = device.encoding();
    return f;
}

double CodeToVolts(const AdcFormat& format, std::int64_t code) {
    // Resolutions outside 1..32 bits are refused when a capture starts; kept in range here.
    const int bits = format.resolution < 1 ? 1 : (format.resolution > 32 ? 32 : format.resolution);
    const double full = std::ldexp(1.0, bits);
    const double lo = format.minRange;
    const double hi = format.maxRange;
    double c = static_cast<double>(code);
    if (format.encoding == acq::kTwosComplement) {
        const auto mask = static_cast<std::int64_t>(full) - 1;
        c = static_cast<double>(code & mask);
        if (c >= full / 2) c -= full;
    }
    double v = (hi - lo) * c / full;
    if (format.encoding == acq::kTwosComplement)
        v += (hi + lo) / 2;
    else
        v += lo;
    return v;
}

double CodeToVolts(acq::DaqDevice& device, std::int64_t code) { return CodeToVolts(ReadAdcFormat(device), code); }

std::int32_t Int2Lng(std::int16_t i) { return i < 0 ? static_cast<std::int32_t>(i) + 65536 : i; }

}  // namespace acq
