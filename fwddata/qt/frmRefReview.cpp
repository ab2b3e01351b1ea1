// Stand-in for the reference review page until the real page is built.
#include "fwddata/qt/frmRefReview.h"

#include <QLabel>
#include <cmath>

frmRefReview::frmRefReview(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRefReview"), 12000, 8400, parent) {
    addHeader("Reference Review");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Reference review (stand-in until the review page is built)"));
}

bool frmRefReview::RefCalGood(std::string& message) {
    CalibState& s = state();
    s.RefCalCriteriaMet = false;
    if (s.RefTrials < 2) {
        message += "At least 2 reference calibrations must be done.\r\n";
        return false;
    }
    if (s.RefTrials % 2 != 0) {
        message += "Missing calibration; a calibration must be done for each stand position.\r\n";
        return false;
    }
    bool good = true;
    const int sensors = std::min<int>(s.NumberOfDeflectionSensors, CalibLimits::MaxSensors);
    const int trials = std::min<int>(s.RefTrials, CalibLimits::MaxTrials);
    for (int k = 0; k < sensors; ++k) {
        for (int t = 0; t + 1 < trials; t += 2) {
            if (std::fabs(s.SensorData(k).RefTrial(t).Gain - s.SensorData(k).RefTrial(t + 1).Gain) > 0.005) {
                message += "Sensor " + std::to_string(k + 1) +
                           ": the reference gains of its two trials differ by more than 0.005.\r\n";
                good = false;
            }
        }
    }
    s.RefCalCriteriaMet = good;
    return good;
}
