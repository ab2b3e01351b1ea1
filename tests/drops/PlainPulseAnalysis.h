#pragma once
// The plain pulse analysis, for the tests to hold the drop analysis against: the band
// search in windows of 151 samples, the look-back for a quiet, rising sample, the zero
// level over the 76 samples before it, the integrations with the fits after and before the
// pulse and the measuring steps, and attempts while the peak is below 50 microns, each
// searching on from the window in which the one before detected its pulse. It has neither
// the drop analysis's foot search (for a pulse the band catches only in its middle) nor its
// search past the pulses before the drop. The arithmetic is the drop analysis's, step for
// step, so that where both place the fulcrum alike their results are equal to the bit.
#include "calibdata/Units.h"
#include "drops/DropRecord.h"
#include "drops/PulseAnalysis.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace droptest {

class PlainPulseAnalysis {
public:
    // RegressionIntegration without the foot search and the search past earlier pulses.
    static drops::AnalysisResult Run(drops::DropRecord& record, std::int32_t sampleCount) {
        record.PeakMetric = 0;
        record.FulcrumIndex = 0;
        record.VelocityOffsetPost = 0;
        record.VelocityOffsetPre = 0;
        try {
            if (sampleCount < 0 || sampleCount > drops::kLastSampleIndex) throw Failure{};
            PlainPulseAnalysis a(record, sampleCount);
            std::int32_t searchFrom = 0;
            while (record.PeakMetric < 50) {
                searchFrom = a.attempt(searchFrom);
                if (record.PulseNotFound) break;
            }
            return drops::AnalysisResult::Done;
        } catch (const Failure&) {
            record.PeakMetric = -1;
            record.PeakEnglish = -1;
            return drops::AnalysisResult::Failed;
        }
    }

private:
    struct Failure {};
    static constexpr std::int32_t kHalfWindow = 75;
    static constexpr std::int32_t kPeakWindow = 1500;
    static constexpr double kGravity = calibdata::units::kStandardGravity;

    PlainPulseAnalysis(drops::DropRecord& r, std::int32_t n)
        : r_(r), n_(n), acc_(&r.AccelerationG(0)), sd_(&r.StdDevShort(0)), rel_(&r.RelativeAcceleration(0)),
          relG_(&r.RelativeAccelerationG(0)), vel_(&r.Velocity(0)), defl_(&r.Deflection(0)) {}

    void need(long long i) const {
        if (i < 0 || i > n_) throw Failure{};
    }
    static double finite(double x) {
        if (!std::isfinite(x)) throw Failure{};
        return x;
    }
    static double divide(double a, double b) {
        if (b == 0) throw Failure{};
        return finite(a / b);
    }
    double t(std::int32_t k) const {
        return (static_cast<double>(k - r_.FulcrumIndex) * drops::kSampleInterval) * 1000;
    }

    // One attempt; returns the centre of the window in which it detected its pulse.
    std::int32_t attempt(std::int32_t searchFrom) {
        std::int32_t zeroStart = 0;
        std::int32_t c = searchFrom;
        if (search(searchFrom, c)) {
            r_.PeakSearchStart = c + kHalfWindow;
            r_.PeakSearchEnd = std::min(c + kPeakWindow, n_ - 1);
            const auto s = static_cast<std::int32_t>(plat::Round(c - 37.5));
            r_.FulcrumIndex = s - kHalfWindow;
            for (std::int32_t j = s; j >= s - kHalfWindow; --j) {
                need(j);
                need(j - 1);
                if (sd_[j] < 0.02 && acc_[j - 1] < acc_[j]) {
                    r_.FulcrumIndex = j;
                    break;
                }
            }
            zeroStart = std::max(r_.FulcrumIndex - kHalfWindow, 0);
        } else {
            r_.FulcrumIndex = kHalfWindow;
            r_.PeakSearchStart = 150;
            r_.PeakSearchEnd = std::min(1575, n_ - 1);
            r_.PulseNotFound = true;
        }
        const std::int32_t f = r_.FulcrumIndex;
        need(zeroStart);
        need(f);
        double sum = 0;
        for (std::int32_t k = zeroStart; k <= f; ++k) sum += acc_[k];
        r_.ZeroLevel = r_.InitialZeroLevel = divide(sum, f - zeroStart + 1);
        integrate();
        fitAfterPulse(false);
        fitAfterPulse(true);
        fitBeforePulse();
        r_.VelocityFulcrum = r_.DeflectionFulcrum = f;
        measure();
        return c;
    }

    bool search(std::int32_t searchFrom, std::int32_t& centre) {
        r_.FulcrumIndex = searchFrom;
        for (;;) {
            r_.FulcrumIndex += kHalfWindow;
            const std::int32_t c = r_.FulcrumIndex;
            need(c - kHalfWindow);
            need(c + kHalfWindow);
            int run = 0;
            for (std::int32_t i = c - kHalfWindow; i <= c + kHalfWindow; ++i) {
                run = std::abs(acc_[i] - 1.0) > r_.TriggerLevel ? run + 1 : 0;
                if (run > 10) {
                    centre = c;
                    return true;
                }
            }
            if (c > n_ - 150) return false;
        }
    }

    void integrate() {
        const std::int32_t f = r_.FulcrumIndex;
        need(f);
        const double z = r_.ZeroLevel;
        for (std::int32_t i = 0; i <= n_; ++i) {
            relG_[i] = acc_[i] - z;
            rel_[i] = (acc_[i] - z) * kGravity * 1000000;
        }
        const double dt = drops::kSampleInterval;
        vel_[f] = 0;
        for (std::int32_t i = f - 1; i >= 1; --i) vel_[i] = vel_[i + 1] - (rel_[i + 1] + rel_[i]) * dt / 2;
        for (std::int32_t i = f + 1; i <= n_ - 1; ++i) vel_[i] = vel_[i - 1] + (rel_[i] + rel_[i - 1]) * dt / 2;
        const double post = r_.VelocityOffsetPost, pre = r_.VelocityOffsetPre;
        for (std::int32_t i = 0; i <= n_ - 1; ++i) vel_[i] = vel_[i] - post - pre;
        bool finiteAll = true;
        defl_[f] = 0;
        for (std::int32_t i = f - 1; i >= 1; --i) {
            defl_[i] = defl_[i + 1] + (vel_[i + 1] + vel_[i]) * dt / 2;
            finiteAll &= std::isfinite(defl_[i]);
        }
        for (std::int32_t i = f + 1; i <= n_ - 1; ++i) {
            defl_[i] = defl_[i - 1] - (vel_[i] + vel_[i - 1]) * dt / 2;
            finiteAll &= std::isfinite(defl_[i]);
        }
        if (!finiteAll) throw Failure{};
    }

    void fitAfterPulse(bool quietOnly) {
        double s1 = 0, s2 = 0, s3 = 0, s4 = 0, p1 = 0, p2 = 0;
        int run = 0;
        for (std::int32_t k = r_.PeakSearchStart + kPeakWindow; k <= n_; ++k) {
            need(k);
            if (quietOnly) {
                run = std::abs(vel_[k]) < 10000 && std::abs(defl_[k]) < 400 ? run + 1 : 0;
                if (run <= 10) continue;
            }
            const double tk = t(k);
            s1 += tk;
            s2 += tk * tk;
            s3 += tk * tk * tk;
            s4 += tk * tk * tk * tk;
            p1 += tk * defl_[k];
            p2 += tk * tk * defl_[k];
        }
        if (s1 != 0) {
            const double b = divide(p1 - divide(p2 * s2, s3), s3 - divide(s4 * s2, s3));
            const double a = divide(p2 - b * s4, s3);
            r_.ZeroLevel = finite(r_.ZeroLevel - 2 * b / kGravity);
            r_.VelocityOffsetPost = finite(r_.VelocityOffsetPost + 1000 * a);
        }
        integrate();
    }

    void fitBeforePulse() {
        const std::int32_t f = r_.FulcrumIndex;
        need(f - 150);
        double s1 = 0, s2 = 0, p1 = 0;
        for (std::int32_t k = f - 150; k <= f; ++k) {
            const double tk = t(k);
            s1 += tk;
            s2 += tk * tk;
            p1 += tk * defl_[k];
        }
        if (s1 != 0) r_.VelocityOffsetPre = finite(r_.VelocityOffsetPre - divide(1000 * p1, s2));
        integrate();
    }

    // The pulse index, the peak, the walks to the start of the rise and the zero check: the
    // drop analysis's own measuring steps.
    void measure() {
        if (drops::MeasurePulse(r_, n_) == drops::AnalysisResult::Failed) throw Failure{};
    }

    drops::DropRecord& r_;
    const std::int32_t n_;
    const double* acc_;
    const double* sd_;
    double* rel_;
    double* relG_;
    double* vel_;
    double* defl_;
};

}  // namespace droptest
