#pragma once
// The plain pulse analysis, for the tests to hold the drop analysis against: attempts while
// the peak is below 50 microns, each searching on from the window in which the one before
// detected its pulse, with the fulcrum at the look-back for a quiet, rising sample and the
// zero level over the 76 samples before it. It has neither the drop analysis's foot search
// (for a pulse the band catches only in its middle) nor its search past the pulses before
// the drop. The band search, the integrations with the fits and the measuring steps are the
// drop analysis's own, so that where both place the fulcrum alike their results are equal
// to the bit.
#include "drops/DropRecord.h"
#include "drops/PulseAnalysis.h"
#include "platform/Format.h"

#include <algorithm>
#include <cstdint>
#include <optional>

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

    PlainPulseAnalysis(drops::DropRecord& r, std::int32_t n) : r_(r), n_(n) {}

    void need(long long i) const {
        if (i < 0 || i > n_) throw Failure{};
    }
    static void check(drops::AnalysisResult result) {
        if (result == drops::AnalysisResult::Failed) throw Failure{};
    }

    // One attempt; returns the centre of the window in which it detected its pulse.
    std::int32_t attempt(std::int32_t searchFrom) {
        std::int32_t zeroStart = 0;
        std::optional<std::int32_t> centre;
        check(drops::SearchPulse(r_, n_, searchFrom, centre));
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
        check(drops::IntegrateAndMeasure(r_, n_, zeroStart));
        return centre.value_or(searchFrom);
    }

    drops::DropRecord& r_;
    const std::int32_t n_;
};

}  // namespace droptest
