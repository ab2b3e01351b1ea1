#include "drops/PulseAnalysis.h"

#include "calibdata/Units.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace drops {

namespace {

using calibdata::units::kMicronsPerMil;
using calibdata::units::kStandardGravity;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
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
        Start first{0, 0, r_.VelocityOffsetPost, r_.VelocityOffsetPre, r_.PeakEnglish, r_.PeakIndex};
        attempt(0);
        // A repeated analysis of a record in which an earlier one found no pulse makes this
        // one attempt only.
        if (r_.PulseNotFound) {
            if (!measured()) throw Failure{};
            return;
        }
        if (r_.PeakMetric >= 50 && measured()) return;
        first.centre = centre_;
        first.fulcrum = r_.FulcrumIndex;
        searchOn(first);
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
                r_.PeakEnglish = finite(roundPeak(defl_[j] / kMicronsPerMil, 3));
                r_.PeakIndex = j;
            }
        }
        measureRise();
    }

    // The zero level from zeroStart to the fulcrum, the integrations with the fits and the
    // measuring steps.
    void integrateAndMeasure(std::int32_t zeroStart) {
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
        std::int32_t detectedAt = searchFrom;
        if (search(searchFrom, detectedAt)) {
            centre_ = detectedAt;
            const std::int32_t foot = footOfPulse(lookBack(detectedAt));
            if (foot < 0) throw Failure{};
            analyseFrom(detectedAt, foot);
            return;
        }
        r_.FulcrumIndex = kHalfWindow;
        r_.PeakSearchStart = 150;
        r_.PeakSearchEnd = std::min(1575, n_ - 1);
        r_.PulseNotFound = true;
        integrateAndMeasure(0);
    }

    // The look-back from the window centre c: the first quiet sample into which the
    // acceleration rises, from 37.5 samples before c back over 75 more; else the last of them.
    std::int32_t lookBack(std::int32_t c) const {
        const auto s = static_cast<std::int32_t>(plat::Round(c - 37.5));
        for (std::int32_t j = s; j >= s - kHalfWindow; --j) {
            need(j);
            need(j - 1);
            if (sd_[j] < 0.02 && acc_[j - 1] < acc_[j]) return j;
        }
        return s - kHalfWindow;
    }

    // The pulse detected in the window centred on c, measured from `fulcrum`.
    void analyseFrom(std::int32_t c, std::int32_t fulcrum) {
        r_.PeakSearchStart = c + kHalfWindow;
        r_.PeakSearchEnd = std::min(c + kPeakWindow, n_ - 1);
        r_.FulcrumIndex = fulcrum;
        integrateAndMeasure(std::max(fulcrum - kHalfWindow, 0));
    }

    // What an attempt starts from: its pulse (the window centre and the fulcrum), the
    // velocity offsets that the attempt before left, and the peak's mils and index, which
    // an attempt keeps when nothing of its window lies above 0.
    struct Start {
        std::int32_t centre, fulcrum;
        double post, pre, english;
        std::int32_t peakIndex;
    };

    // The attempt measured its pulse: a peak above 0 before the last sample of its window
    // (a deflection still rising there belongs to something the window cut off), and a rise
    // that starts from the fulcrum's rest: up to the start of the rise the deflection stays
    // within 0.5 micron and 2 % of the peak (a disturbance between the fulcrum and the
    // pulse, or an earlier pulse, shows there).
    bool measured() const {
        if (!(r_.PeakMetric > 0) || r_.PeakIndex >= r_.PeakSearchEnd) return false;
        const double limit = 0.5 + 0.02 * r_.PeakMetric;
        for (std::int32_t j = r_.FulcrumIndex; j <= r_.PulseStartIndex - 2; ++j)
            if (!(std::abs(defl_[j]) <= limit)) return false;
        return true;
    }

    // After an attempt below 50 microns (or one that measured nothing): the search goes on
    // over the rest of the record, one pulse after another, each after the rest that follows
    // the one before, until a pulse measures 50 microns or more. Without one the largest
    // pulse measured is the result; without any, the analysis fails. A pulse is measured
    // in full only when a quick double integration over it alone (its zero level, no drift
    // fits) shows it larger than every pulse before it or near 50 microns, so that a long
    // train of like pulses costs one attempt; a pulse that cannot be judged (no rest before
    // it) fails the analysis, as it might be the drop.
    void searchOn(Start current) {
        restSpread();
        std::optional<Start> best;
        double bestPeak = 0;
        std::int32_t bound = restAfter(current.centre);
        // The largest quick peak of the pulses so far.
        double bar = quickPeak(current.fulcrum, bound);
        for (;;) {
            // A pulse below 50 microns counts only when it has ended inside its window.
            if (measured()) {
                if (r_.PeakMetric >= 50) return;
                if (bound <= r_.PeakSearchEnd && (!best || r_.PeakMetric > bestPeak)) {
                    best = current;
                    bestPeak = r_.PeakMetric;
                }
            }
            std::int32_t c = current.centre, fulcrum = -1;
            while (searchAfter(bound, c)) {
                fulcrum = footOfPulse(lookBack(c));
                if (fulcrum < 0) throw Failure{};
                const std::int32_t after = restAfter(c);
                if (fulcrum >= bound) {
                    const double quick = quickPeak(fulcrum, after);
                    const bool larger = quick > 1.02 * bar;
                    bar = std::max(bar, quick);
                    if (larger || quick >= kNearDrop) {
                        bound = after;
                        break;
                    }
                }
                bound = std::max(bound, after);
                fulcrum = -1;
            }
            r_.FulcrumIndex = current.fulcrum;
            if (fulcrum < 0) break;
            current = Start{c, fulcrum, r_.VelocityOffsetPost, r_.VelocityOffsetPre, r_.PeakEnglish, r_.PeakIndex};
            r_.PulseNotFound = false;
            analyseFrom(c, fulcrum);
        }
        if (!best) throw Failure{};
        if (best->centre == current.centre && measured() && r_.PeakMetric == bestPeak) return;
        r_.VelocityOffsetPost = best->post;
        r_.VelocityOffsetPre = best->pre;
        r_.PeakEnglish = best->english;
        r_.PeakIndex = best->peakIndex;
        r_.PulseNotFound = false;
        analyseFrom(best->centre, best->fulcrum);
    }

    // The search from `from` while a whole window fits into the record.
    bool searchAfter(std::int32_t from, std::int32_t& c) {
        return from + 2 * kHalfWindow <= n_ && search(from, c);
    }

    // The start of the first stretch of 10 ms at rest that begins at or after sample c: where
    // a pulse detected around c has ended. Past the record's end when there is none.
    std::int32_t restAfter(std::int32_t c) {
        const double still = restSpread();
        const double off = std::max(r_.TriggerLevel / 4, 2 * still);
        double level = 0;
        for (std::int32_t end = std::max(c, 0) + kStretch - 1; end <= n_; ++end)
            if (atRest(end, still, off, level)) return end - kStretch + 1;
        return n_ + 1;
    }

    // The largest deflection of a quick double integration from `fulcrum` to `end` (plus
    // 10 ms), about the mean acceleration of the 76 samples up to the fulcrum.
    double quickPeak(std::int32_t fulcrum, std::int32_t end) const {
        const std::int32_t from = std::max(fulcrum - kHalfWindow, 0), to = std::min(end + kStretch, n_);
        double zero = 0;
        for (std::int32_t k = from; k <= fulcrum; ++k) zero += acc_[k];
        zero /= fulcrum - from + 1;
        const double scale = kStandardGravity * 1000000 * kSampleInterval * kSampleInterval;
        double v = 0, d = 0, largest = 0;
        for (std::int32_t k = fulcrum + 1; k <= to; ++k) {
            v += (acc_[k] + acc_[k - 1]) / 2 - zero;
            d -= v;
            largest = std::max(largest, d * scale);
        }
        return largest;
    }

    static constexpr double kNearDrop = 40;  // microns: a quick peak this large is measured in full

    // Where the pulse that holds the fulcrum starts. The look-back finds a quiet, rising
    // sample; inside a small, smooth pulse every sample looks quiet, so when the band caught
    // only the middle of such a pulse the fulcrum lies inside it. The rest is judged just
    // before the pulse, never against a window far back, on the signal's means over 1 ms
    // (the noise shrinks, the shape of a pulse does not):
    //  - a stretch of 10 ms (as the fit before the pulse) is at rest when it spreads no more
    //    than the record's rest does (restSpread) and none of it lies clearly off its level
    //    (by a quarter of the trigger band, or twice that spread); when the stretch that
    //    ends at the fulcrum is at rest, nothing of a pulse lies before the fulcrum and it
    //    stays;
    //  - otherwise the rest level is that of the latest stretch at rest before the fulcrum,
    //    within 60 ms. Walking back from the fulcrum, the pulse goes on before it when five
    //    samples in a row lie clearly off that level before 2 ms lie on it (within the
    //    rest's spread): then the foot is where the signal came to rest before the earliest
    //    such run. A fulcrum on the rest level already (after a burst that has died away)
    //    stays.
    // So a step of the zero level, a vibration burst or anything else before the pulse never
    // moves the fulcrum past the pulse's own start. -1 when no stretch at rest lies within
    // 60 ms before the fulcrum (a pulse too near the record's start, or inside a
    // disturbance): the pulse cannot be judged.
    std::int32_t footOfPulse(std::int32_t fulcrum) {
        constexpr std::int32_t kLeadIn = 900;  // 60 ms
        constexpr int kRun = 5;                // samples off the rest level: part of a pulse
        constexpr int kRest = 30;              // 2 ms on the rest level: no pulse yet
        // A fulcrum this early fails anyway: the fit before the pulse needs 10 ms.
        if (fulcrum < kStretch || fulcrum > n_) return fulcrum;
        const double still = restSpread();
        const double off = std::max(r_.TriggerLevel / 4, 2 * still);
        double level = 0;
        if (atRest(fulcrum, still, off, level)) return fulcrum;
        // The fulcrum on a level of its own for 2 ms: what lies before it (a step of the zero
        // level) is no part of a pulse.
        if (flat(fulcrum, kRest, still)) return fulcrum;

        const std::int32_t first = std::max(fulcrum - kLeadIn, kStretch - 1);
        std::int32_t end = fulcrum - 1;
        while (end >= first && !atRest(end, still, off, level)) --end;
        if (end < first) return -1;

        const std::int32_t lowest = end - kStretch + 1;
        std::int32_t onset = -1;
        int offRun = 0, onRun = 0;
        for (std::int32_t i = fulcrum; i >= lowest; --i) {
            const double d = std::abs(smooth_[i] - level);
            offRun = d > off ? offRun + 1 : 0;
            onRun = d <= still ? onRun + 1 : 0;
            if (offRun >= kRun) onset = i;
            if (onRun >= kRest) break;
        }
        if (onset < 0) return fulcrum;
        // Back from the onset to five samples on the rest level: the last of them is the foot.
        int on = 0;
        for (std::int32_t i = onset; i >= lowest; --i) {
            on = std::abs(smooth_[i] - level) <= still ? on + 1 : 0;
            if (on >= kRun) return i + kRun - 1;
        }
        return -1;
    }

    // The `count` means up to `end` lie within `still` of their own mean.
    bool flat(std::int32_t end, std::int32_t count, double still) const {
        double sum = 0;
        for (std::int32_t i = end - count + 1; i <= end; ++i) sum += smooth_[i];
        const double mean = sum / count;
        for (std::int32_t i = end - count + 1; i <= end; ++i)
            if (!(std::abs(smooth_[i] - mean) <= still)) return false;
        return true;
    }

    // The stretch of 10 ms that ends at `end` is at rest: its spread is at most `still` and
    // none of its means lies more than `off` from their mean, which is its `level`.
    bool atRest(std::int32_t end, double still, double off, double& level) const {
        if (!(variances_[end] <= still * still)) return false;
        double sum = 0;
        for (std::int32_t i = end - kStretch + 1; i <= end; ++i) sum += smooth_[i];
        level = sum / kStretch;
        for (std::int32_t i = end - kStretch + 1; i <= end; ++i)
            if (std::abs(smooth_[i] - level) > off) return false;
        return true;
    }

    // The record's means over 1 ms (smooth_, centred on each sample), the variance of them
    // over every stretch of 10 ms (variances_, by its last sample), and three times the lower
    // quartile of the spreads (standard deviations) of one stretch a millisecond: how far a
    // stretch at rest may spread. The quartile is the record's rest whatever else it holds
    // (the pulse, a burst, a step and the ringing after the drop cover far less than three
    // quarters of it), and it takes in a hum of the mains as well as the accelerometer's
    // white noise. At least 1e-5 g, for a record without noise. Computed once a record.
    double restSpread() {
        if (still_ >= 0) return still_;
        constexpr std::int32_t kHalfMean = 7;  // 15 samples: 1 ms
        const auto size = static_cast<std::size_t>(n_) + 1;
        smooth_.assign(size, 0.0);
        variances_.assign(size, kInfinity);
        // Running sums about the first sample's level, so that they do not cancel; each
        // step adds the difference of the sample that comes and the one that goes.
        const double origin = acc_[0];
        constexpr std::int32_t kMean = 2 * kHalfMean + 1;
        constexpr double kPerMean = 1.0 / kMean, kPerStretch = 1.0 / kStretch;
        double sum = 0;
        for (std::int32_t k = 0; k <= std::min(kHalfMean - 1, n_); ++k) sum += acc_[k] - origin;
        for (std::int32_t i = 0; i <= n_; ++i) {
            const std::int32_t in = i + kHalfMean, out = i - kHalfMean - 1;
            if (in <= n_ && out >= 0) {
                sum += acc_[in] - acc_[out];
                smooth_[i] = origin + sum * kPerMean;
                continue;
            }
            if (in <= n_) sum += acc_[in] - origin;
            if (out >= 0) sum -= acc_[out] - origin;
            smooth_[i] = origin + sum / (std::min(in, n_) - std::max(out, -1));
        }
        std::vector<double> quartile;
        quartile.reserve(size / kMean + 1);
        double s1 = 0, s2 = 0;
        for (std::int32_t i = 0; i <= std::min(kStretch - 1, n_); ++i) {
            const double x = smooth_[i] - origin;
            s1 += x;
            s2 += x * x;
        }
        for (std::int32_t i = kStretch - 1; i <= n_; ++i) {
            if (i >= kStretch) {
                const double x = smooth_[i] - origin, leaving = smooth_[i - kStretch] - origin;
                s1 += x - leaving;
                s2 += (x - leaving) * (x + leaving);
            }
            const double mean = s1 * kPerStretch;
            const double variance = std::max(s2 * kPerStretch - mean * mean, 0.0);
            // A sample too large to square is never at rest (and never a NaN to compare).
            if (std::isfinite(variance)) variances_[i] = variance;
        }
        for (std::int32_t i = kStretch - 1; i <= n_; i += kMean) quartile.push_back(variances_[i]);
        double q = 0;
        if (!quartile.empty()) {
            const auto at = quartile.begin() + static_cast<std::ptrdiff_t>(quartile.size() / 4);
            std::nth_element(quartile.begin(), at, quartile.end());
            q = *at;
        }
        still_ = std::max(3 * std::sqrt(q), 1e-5);
        if (!std::isfinite(still_)) throw Failure{};
        return still_;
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
        r_.ZeroCalcCaption(0) = plat::FormatDifference(m / kMicronsPerMil, "#0.000");
        r_.ZeroCalcCaption(1) = plat::FormatDifference(m, "#0.0");
    }

    static constexpr std::int32_t kStretch = 150;  // 10 ms, as the fit before the pulse

    DropRecord& r_;
    const std::int32_t n_;
    std::int32_t centre_ = 0;  // the window centre of the first attempt's detection
    std::vector<double> smooth_, variances_;  // restSpread's, computed once for the record
    double still_ = -1;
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

AnalysisResult SearchPulse(DropRecord& record, std::int32_t sampleCount, std::int32_t searchFrom,
                           std::optional<std::int32_t>& centre) {
    centre.reset();
    return runOrFail(record, sampleCount, [&](Analysis& a) {
        std::int32_t c = searchFrom;
        if (a.search(searchFrom, c)) centre = c;
    });
}

AnalysisResult IntegrateAndMeasure(DropRecord& record, std::int32_t sampleCount, std::int32_t zeroStart) {
    return runOrFail(record, sampleCount, [zeroStart](Analysis& a) { a.integrateAndMeasure(zeroStart); });
}

AnalysisResult RegressionIntegration(DropRecord& record, std::int32_t sampleCount) {
    record.PeakMetric = 0;
    record.FulcrumIndex = 0;
    record.VelocityOffsetPost = 0;
    record.VelocityOffsetPre = 0;
    return runOrFail(record, sampleCount, [](Analysis& a) { a.run(); });
}

}  // namespace drops
