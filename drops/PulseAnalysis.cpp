#include "drops/PulseAnalysis.h"

#include "calibdata/Units.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace drops {

namespace {

using units::kStandardGravity;
constexpr std::int32_t kHalfWindow = 75;    // the search windows are 151 samples wide
constexpr std::int32_t kPeakWindow = 1500;  // 100 ms

// A run-time failure inside the analysis: it ends the analysis on the failure path.
struct Failure {};

// plat::Round(x, digits) for the peak, which is rounded at every new maximum on the rise:
// away from a tie the nearest whole number of the scaled value, divided back (a correctly
// rounded division gives the double nearest to the decimal, as plat::Round does); near a
// tie plat::Round itself decides.
double roundPeak(double x, int digits) {
    const double scale = digits == 1 ? 10.0 : 1000.0;
    const double y = x * scale;
    if (std::abs(y) < 1e12) {
        const double whole = std::floor(y);
        const double fraction = y - whole;
        if (std::abs(fraction - 0.5) > 1e-6) return (fraction < 0.5 ? whole : whole + 1) / scale;
    }
    return plat::Round(x, digits);
}

class Analysis {
public:
    Analysis(DropRecord& r, std::int32_t n)
        : r_(r), n_(n), acc_(&r.AccelerationG(0)), sd_(&r.StdDevShort(0)), rel_(&r.RelativeAcceleration(0)),
          relG_(&r.RelativeAccelerationG(0)), vel_(&r.Velocity(0)), defl_(&r.Deflection(0)) {}

    void run() {
        attempt(0);
        // A peak below 50 microns may be a disturbance before the drop: search on for a
        // larger pulse behind this one. The search resumes behind the attempt's peak window,
        // so that the tail of the same pulse is never taken for a new one; a further attempt
        // that finds no new pulse, fails, starts inside the earlier attempt's pulse or
        // measures no larger peak gives the earlier attempt's result back and ends the
        // analysis.
        while (r_.PeakMetric < 50 && !r_.PulseNotFound) {
            const auto kept = std::make_unique<DropRecord>(r_);
            bool better = false;
            try {
                attempt(kept->PeakSearchEnd);
                better = !r_.PulseNotFound && r_.FulcrumIndex > kept->PeakSearchEnd && r_.PeakMetric > kept->PeakMetric;
            } catch (const Failure&) {
            }
            if (!better) {
                r_ = *kept;
                return;
            }
        }
    }

    // Steps after the integrations: the pulse index, the peak, the start of the rise, the
    // rise time and the zero check.
    void measure() {
        const std::int32_t f = r_.FulcrumIndex;
        const std::int32_t end = r_.PeakSearchEnd;
        for (std::int32_t j = f; j < end; ++j) {
            need(j);
            if (defl_[j] > 0.5) {
                r_.PeakSearchStart = j;
                break;
            }
        }

        r_.PeakMetric = 0;
        for (std::int32_t j = r_.PeakSearchStart; j <= end; ++j) {
            need(j);
            // Compared with the stored, rounded peak: a later sample above it takes the peak.
            if (defl_[j] > r_.PeakMetric) {
                r_.PeakMetric = finite(roundPeak(defl_[j], 1));
                r_.PeakEnglish = finite(roundPeak(defl_[j] / 25.4, 3));
                r_.PeakIndex = j;
            }
        }
        measureRise();
    }

private:
    // Index i is a sample of the record.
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
    double t(std::int32_t k) const { return (static_cast<double>(k - r_.FulcrumIndex) * kSampleInterval) * 1000; }

    // One attempt, its first search window centred 75 samples after searchFrom.
    void attempt(std::int32_t searchFrom) {
        std::int32_t zeroStart = 0;
        std::int32_t detectedAt = searchFrom;
        if (search(searchFrom, detectedAt)) {
            const std::int32_t c = detectedAt;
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
            r_.FulcrumIndex = footOfPulse(c, r_.FulcrumIndex);
            zeroStart = std::max(r_.FulcrumIndex - kHalfWindow, 0);
        } else {
            r_.FulcrumIndex = kHalfWindow;
            zeroStart = 0;
            r_.PeakSearchStart = 150;
            r_.PeakSearchEnd = std::min(1575, n_ - 1);
            r_.PulseNotFound = true;
        }

        // Zero level over the quiet period before the pulse.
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
    }

    // The look-back finds a quiet, rising sample; inside a small, smooth pulse every
    // sample looks quiet, so when the band caught only the middle of such a pulse the
    // fulcrum would lie inside it. Measured against the rest before the detection (its
    // mean and spread), a pulse that goes on before the fulcrum is followed back to its
    // foot: where the acceleration has come back to rest for five samples. The fulcrum
    // stays where it is when nothing of a pulse lies before it.
    std::int32_t footOfPulse(std::int32_t centre, std::int32_t fulcrum) const {
        const std::int32_t restEnd = centre - 600, restStart = std::max(centre - 1500, 0);
        if (restEnd - restStart < 75 || fulcrum > n_) return fulcrum;
        double sum = 0, squares = 0;
        for (std::int32_t i = restStart; i <= restEnd; ++i) {
            sum += acc_[i];
            squares += acc_[i] * acc_[i];
        }
        const double count = restEnd - restStart + 1;
        const double rest = sum / count;
        const double spread = std::sqrt(std::max(squares / count - rest * rest, 0.0));
        if (!std::isfinite(rest) || !std::isfinite(spread)) return fulcrum;
        const double band = std::max(r_.TriggerLevel / 4, 4 * spread);

        // The earliest run of five samples outside the band before the fulcrum, with no
        // more than 10 ms of rest between the runs, at most 60 ms back.
        std::int32_t onset = -1;
        int run = 0, quiet = 0;
        for (std::int32_t i = fulcrum - 1; i >= std::max(fulcrum - 900, 1); --i) {
            if (std::abs(acc_[i] - rest) > band) {
                quiet = 0;
                if (++run >= 5) onset = i;
            } else {
                run = 0;
                if (++quiet >= 150) break;
            }
        }
        if (onset < 0) return fulcrum;
        const double still = std::max(3 * spread, 1e-4);
        int atRest = 0;
        for (std::int32_t i = onset; i >= std::max(onset - 900, 0); --i) {
            atRest = std::abs(acc_[i] - rest) <= still ? atRest + 1 : 0;
            if (atRest >= 5) return i + 4;
        }
        return fulcrum;
    }

    // Windows of 151 samples centred 75 apart from searchFrom + 75; true with the centre of
    // the first window holding 11 consecutive samples outside the band.
    bool search(std::int32_t searchFrom, std::int32_t& centre) {
        const double level = r_.TriggerLevel;
        r_.FulcrumIndex = searchFrom;
        for (;;) {
            r_.FulcrumIndex += kHalfWindow;
            const std::int32_t c = r_.FulcrumIndex;
            need(c - kHalfWindow);
            need(c + kHalfWindow);
            int run = 0;
            for (std::int32_t i = c - kHalfWindow; i <= c + kHalfWindow; ++i) {
                if (std::abs(acc_[i] - 1.0) > level) {
                    if (++run > 10) {
                        centre = c;
                        return true;
                    }
                } else {
                    run = 0;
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
            rel_[i] = (acc_[i] - z) * kStandardGravity * 1000000;
        }
        const double dt = kSampleInterval;
        vel_[f] = 0;
        for (std::int32_t i = f - 1; i >= 1; --i) vel_[i] = vel_[i + 1] - (rel_[i + 1] + rel_[i]) * dt / 2;
        for (std::int32_t i = f + 1; i <= n_ - 1; ++i) vel_[i] = vel_[i - 1] + (rel_[i] + rel_[i - 1]) * dt / 2;
        const double post = r_.VelocityOffsetPost, pre = r_.VelocityOffsetPre;
        for (std::int32_t i = 0; i <= n_ - 1; ++i) vel_[i] = vel_[i] - post - pre;
        // A value that is not finite carries on to the ends of both integrations.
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

    // Least-squares fit d = a t + b t^2 of the deflection after the pulse; the second pass
    // takes only samples that end a run of more than 10 quiet ones.
    void fitAfterPulse(bool quietOnly) {
        double s1 = 0, s2 = 0, s3 = 0, s4 = 0, p1 = 0, p2 = 0;
        int run = 0;
        for (std::int32_t k = r_.PeakSearchStart + kPeakWindow; k <= n_; ++k) {
            need(k);
            if (quietOnly) {
                if (std::abs(vel_[k]) < 10000 && std::abs(defl_[k]) < 400)
                    ++run;
                else
                    run = 0;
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
            r_.ZeroLevel = finite(r_.ZeroLevel - 2 * b / kStandardGravity);
            r_.VelocityOffsetPost = finite(r_.VelocityOffsetPost + 1000 * a);
        }
        integrate();
    }

    // Fit d = a t through the origin over the 10 ms before the fulcrum.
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

    void measureRise() {
        const std::int32_t f = r_.FulcrumIndex;
        // Back from the peak to the foot of the rising edge.
        const std::int32_t peak = r_.PeakIndex;
        need(f);
        const double atFulcrum = defl_[f];
        int c = 0;
        std::int32_t start = f - 1;
        for (std::int32_t j = peak; j >= f; --j) {
            need(j);
            if (defl_[j] < atFulcrum) {
                start = j;
                break;
            }
            need(peak);
            need(j + 1);
            const bool near = defl_[j] - atFulcrum < 0.01 * (defl_[peak] - atFulcrum);
            const bool levelOrFalling = std::abs(defl_[j] - defl_[j + 1]) < 0.05 || defl_[j] > defl_[j + 1];
            c = near && levelOrFalling ? c + 1 : 0;
            if (c >= 3) {
                start = j;
                break;
            }
        }

        // Forward to the steady rise; the count goes on from the walk back.
        std::int32_t pulseStart = peak - 4;
        for (std::int32_t j = start + 1; j <= peak; ++j) {
            need(j);
            need(j - 1);
            if (defl_[j] < defl_[j - 1] && defl_[j] > 0) {
                c = 0;
            } else if (c > 5) {
                pulseStart = j - 5;
                break;
            } else {
                ++c;
            }
        }
        r_.PulseStartIndex = static_cast<std::int16_t>(pulseStart);
        r_.RiseTime = (peak - pulseStart) * kMillisecondsPerSample;

        need(pulseStart - 4);
        need(pulseStart - 2);
        const double m = (defl_[pulseStart - 2] + defl_[pulseStart - 3] + defl_[pulseStart - 4]) / 3;
        r_.ZeroCalc = m;
        r_.ZeroCalcCaption(0) = plat::Format(m / 25.4, "#0.000");
        r_.ZeroCalcCaption(1) = plat::Format(m, "#0.0");
    }

    DropRecord& r_;
    const std::int32_t n_;
    const double* acc_;
    const double* sd_;
    double* rel_;
    double* relG_;
    double* vel_;
    double* defl_;
};

// Runs one part of the analysis; a failure leaves the peaks at -1.
template <typename Step>
AnalysisResult runOrFail(DropRecord& record, std::int32_t sampleCount, Step step) {
    try {
        if (sampleCount < 0 || sampleCount > kLastSampleIndex) throw Failure{};
        Analysis analysis(record, sampleCount);
        step(analysis);
        return AnalysisResult::Done;
    } catch (const Failure&) {
        record.PeakMetric = -1;
        record.PeakEnglish = -1;
        return AnalysisResult::Failed;
    }
}

}  // namespace

AnalysisResult MeasurePulse(DropRecord& record, std::int32_t sampleCount) {
    return runOrFail(record, sampleCount, [](Analysis& a) { a.measure(); });
}

AnalysisResult RegressionIntegration(DropRecord& record, std::int32_t sampleCount) {
    record.PeakMetric = 0;
    record.FulcrumIndex = 0;
    record.VelocityOffsetPost = 0;
    record.VelocityOffsetPre = 0;
    return runOrFail(record, sampleCount, [](Analysis& a) { a.run(); });
}

}  // namespace drops
