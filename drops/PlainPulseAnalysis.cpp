#include "drops/PlainPulseAnalysis.h"

#include "platform/Format.h"

#include <algorithm>
#include <optional>

namespace drops {

namespace plain_analysis {

struct Failure {};
constexpr std::int32_t kHalfWindow = 75;
constexpr std::int32_t kPeakWindow = 1500;

class PlainAnalysis {
public:
    PlainAnalysis(DropRecord& r, std::int32_t n) : r_(r), n_(n) {}

    // One attempt; returns the centre of the window in which it detected its pulse, from
    // which the next attempt searches on (so the attempts end with the record).
    std::int32_t attempt(std::int32_t searchFrom) {
        std::int32_t zeroStart = 0;
        std::optional<std::int32_t> centre;
        check(SearchPulse(r_, n_, searchFrom, centre));
        if (centre) {
            const std::int32_t c = *centre;
            r_.PeakSearchStart = c + kHalfWindow;
            r_.PeakSearchEnd = std::min(c + kPeakWindow, n_ - 1);
            // The fulcrum: the first quiet sample into which the acceleration rises, from
            // 37.5 samples before the centre back over 75 more; else the last of them.
            const auto s = static_cast<std::int32_t>(plat::Round(c - 37.5));
            r_.FulcrumIndex = s - kHalfWindow;
            for (std::int32_t j = s; j >= s - kHalfWindow; --j) {
                need(j);
                need(j - 1);
                if (r_.StdDevShort(j) < 0.02 && r_.AccelerationG(j - 1) < r_.AccelerationG(j)) {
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
        check(IntegrateAndMeasure(r_, n_, zeroStart));
        return centre.value_or(searchFrom);
    }

private:
    void need(long long i) const {
        if (i < 0 || i > n_) throw Failure{};
    }
    static void check(AnalysisResult result) {
        if (result == AnalysisResult::Failed) throw Failure{};
    }

    DropRecord& r_;
    const std::int32_t n_;
};

}  // namespace plain_analysis

AnalysisResult PlainRegressionIntegration(DropRecord& record, std::int32_t sampleCount) {
    record.PeakMetric = 0;
    record.FulcrumIndex = 0;
    record.VelocityOffsetPost = 0;
    record.VelocityOffsetPre = 0;
    using plain_analysis::Failure;
    try {
        if (sampleCount < 0 || sampleCount > kLastSampleIndex) throw Failure{};
        plain_analysis::PlainAnalysis a(record, sampleCount);
        std::int32_t searchFrom = 0;
        while (record.PeakMetric < 50) {
            searchFrom = a.attempt(searchFrom);
            if (record.PulseNotFound) break;
        }
        return AnalysisResult::Done;
    } catch (const Failure&) {
        record.PeakMetric = -1;
        record.PeakEnglish = -1;
        return AnalysisResult::Failed;
    }
}

}  // namespace drops
