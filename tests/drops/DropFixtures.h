#pragma once
// Synthetic accelerometer records for the drop analysis tests: a state whose correction
// turns volts into the same number of g, records at rest at 1 g, and smooth pulses of a
// known deflection.
#include "calibdata/CalibState.h"
#include "drops/AccelCapture.h"
#include "drops/DropRecord.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace droptest {

// Volts are g: a = v, g = a.
inline std::unique_ptr<calibdata::CalibState> identityState() {
    auto s = std::make_unique<calibdata::CalibState>();
    s->InputSlopeAdj = 1;
    s->AdjCoefficientC1 = 1;
    return s;
}

// Deflection d(t) = D sin^4(pi t / T) for t in [0, T] samples from `start` (microns,
// downwards positive): acceleration, velocity and deflection are continuous at both ends,
// and the peak D lies at start + T / 2.
struct Pulse {
    int start = 5000;
    int length = 450;      // samples (30 ms)
    double depth = 500.04;  // microns
    // The acceleration in g that the accelerometer records at sample i.
    double g(int i) const {
        if (i <= start || i >= start + length) return 0.0;
        const double w = std::numbers::pi / (length / 15000.0);  // rad/s
        const double x = w * ((i - start) / 15000.0);
        const double s = std::sin(x), c = std::cos(x);
        const double d2 = 4 * depth * w * w * s * s * (3 * c * c - s * s);  // d'' in microns/s^2
        return -d2 / (9.80665 * 1e6);  // downwards deflection is an upwards acceleration pulse
    }
    double deflection(int i) const {
        if (i <= start || i >= start + length) return 0.0;
        const double s = std::sin(std::numbers::pi * (i - start) / length);
        return depth * s * s * s * s;
    }
};

// Fills CapturedVolts with the record (1 g plus every pulse) of samples 0 to last and
// converts it into the drop record, as the capture does.
inline void makeRecord(calibdata::CalibState& s, drops::DropRecord& r, int last, const std::vector<Pulse>& pulses,
                       double triggerLevel = 0.3) {
    for (int i = 0; i <= last; ++i) {
        double g = 1.0;
        for (const auto& p : pulses) g += p.g(i);
        s.CapturedVolts(i) = static_cast<float>(g);
    }
    s.SampleCount = last;
    drops::ConvertAccelRecord(s, r);
    r.TriggerLevel = triggerLevel;
}

// The same with small noise (a standard deviation of 0.001 g, the same sequence for every
// record) and whatever `leadIn` adds to the g of each sample (a step of the zero level, a
// vibration burst).
inline void makeNoisyRecord(calibdata::CalibState& s, drops::DropRecord& r, int last, const std::vector<Pulse>& pulses,
                            double triggerLevel, const std::function<double(int)>& leadIn = {}) {
    std::mt19937 random(29);
    for (int i = 0; i <= last; ++i) {
        double g = 1.0;
        for (const auto& p : pulses) g += p.g(i);
        if (leadIn) g += leadIn(i);
        const double noise = (random() + random() + random()) / 4294967296.0 - 1.5;
        s.CapturedVolts(i) = static_cast<float>(g + 0.002 * noise);
    }
    s.SampleCount = last;
    drops::ConvertAccelRecord(s, r);
    r.TriggerLevel = triggerLevel;
}

}  // namespace droptest
