/*
 * Computes the sensor view of the results page from the calibration state: the two final
 * acceptance criteria for each sensor, the sensors' F test over the relative trials, the reference
 * and relative grids, and the visibility, captions and colours of the sensor buttons.
 * RunSensorView drives it all. It builds the headings with FormatRefCalGrid and FormatRelCalGrid,
 * fills one row per sensor record, calls the reference review in fwddata, and calls
 * ComputeAnovaFinal through ShowANOVAFinal. Besides the returned view, a run writes the reference
 * messages, FinalCriteriaStatus, RelCalMessage and RelCalCriteriaMet back into the state. Trial
 * and sensor counts are clamped to the calibration limits before any record is indexed.
 */
#include "results/SensorView.h"

#include "calibdata/InterimCal.h"
#include "calibdata/PDDXReader.h"
#include "results/Acceptance.h"
#include "calibdata/Statistics.h"
#include "fwddata/RefStats.h"
#include "platform/Format.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace results {

namespace {

// Drops read from each sensor in each relative trial. The total sum of squares and the weight of
// 40 in the trial and sensor terms both rest on this count.
constexpr int kAnovaDrops = 40;     // the recorded drops of a center relative trial
// Stand positions 1 to 10. The position sums are indexed by position directly, so slot 0 stays
// unused.
constexpr int kStandPositions = 10;

// Clamps so that a negative or oversized count never indexes past the sensor records; a negative
// count gives 0.
int sensorCount(const calibdata::CalibState& s) {
    return std::clamp<int>(s.NumberOfDeflectionSensors, 0, calibdata::CalibLimits::MaxSensors);
}

}  // namespace

// With Carl Bro a final gain of 10.8 passes and 1.00 fails. With any other maker 1.015 passes and
// 1.03 fails. Both bounds are inclusive.
bool FinalGainInRange(double finalGain, std::int32_t manufacturer) {
    if (manufacturer == calibdata::ManufacturerCode::CarlBro) return finalGain >= 10.1 && finalGain <= 11.5;
    return finalGain >= 0.98 && finalGain <= 1.02;
}

bool ChangeWithinLimit(double finalGain, double initialGain) {
    // Without an initial gain there is no change to judge: the criterion counts as failed.
    if (initialGain == 0) return false;
    // Final 1.008 against initial 1.000 gives 0.8 %, which passes. Final 1.012 gives 1.2 %, which
    // fails. The check works on the size of the change, so a fall is judged like a rise.
    return std::fabs((finalGain - initialGain) / initialGain) <= 0.01;
}

// Criterion 1 decides first. A gain in range gives 1 whatever the change. Out of range, a small
// change gives 2 and a large one gives 3.
std::int16_t FinalCriteriaStatusFor(double finalGain, double initialGain, std::int32_t manufacturer) {
    const bool one = FinalGainInRange(finalGain, manufacturer);
    if (ChangeWithinLimit(finalGain, initialGain)) return one ? 1 : 2;
    return one ? 1 : 3;
}

// The F test is kept exactly as the calibration has always reported it, because its line
// goes on the certificate: it is not a textbook analysis. The grand mean is the mean of
// the trials' means before any rescaling, while every deflection is rescaled by the
// sensor's final / interim gain and rounded to 2 decimals (in mils too); the position
// term weighs 4 where the sensor and trial terms weigh 40; the error degrees of freedom
// take away 2(N - 1) and 7 rather than those of the terms fitted; and since the final
// gains equalise the sensor means of the very data tested, the sensor term is usually
// near 0. Do not "correct" it. When it cannot be computed (fewer than 2 sensors, error
// degrees of freedom below 1, an error mean square of 0 or less - the terms need not add
// up - or a sensor without an interim gain) no line is given.
AnovaFinal ComputeAnovaFinal(const calibdata::CalibState& s) {
    AnovaFinal a;
    // Fewer than 2 relative trials leave every field at its default: p is 1 and there is no line.
    const int T = std::clamp<int>(s.RelTrials, 0, calibdata::CalibLimits::MaxTrials);
    const int N = sensorCount(s);
    if (T < 2) return a;

    double sumAvg = 0;
    for (int t = 0; t < T; ++t) sumAvg += s.RelTrialStats(t).Avg;
    // The mean of the trials' unscaled averages, taken before any sensor's ratio is applied.
    const double M = sumAvg / T;
    a.grandMean = M;

    bool ratiosDefined = true;
    // A sensor without an interim gain adds 0 to the sums and clears ratiosDefined. The sums still
    // finish, but no F value or line follows.
    auto ratio = [&](const calibdata::SensorRec& sensor) {
        if (sensor.InterimGain == 0) {
            ratiosDefined = false;
            return 0.0;
        }
        return sensor.FinalGain / sensor.InterimGain;
    };

    // Every one of the N × T × 40 drops is rescaled, rounded to 2 decimals and measured against
    // the unscaled grand mean.
    for (int sn = 0; sn < N; ++sn) {
        const calibdata::SensorRec& sensor = s.SensorData(sn);
        const double r = ratio(sensor);
        for (int t = 0; t < T; ++t)
            for (int k = 0; k < kAnovaDrops; ++k) {
                const double y = plat::Round(sensor.RelTrial(t).DropData(k) * r, 2);
                a.ssTotal += (y - M) * (y - M);
            }
    }
    for (int t = 0; t < T; ++t) {
        const double d = M - s.RelTrialStats(t).Avg;
        a.ssTrial += 40.0 * N * d * d;
    }
    // Sized 11 so that positions 1 to 10 index directly. A trial whose position is outside that
    // range still counts in its sensor's mean but not in any position term.
    double posSum[kStandPositions + 1] = {};
    int posCount[kStandPositions + 1] = {};
    for (int sn = 0; sn < N; ++sn) {
        const calibdata::SensorRec& sensor = s.SensorData(sn);
        const double r = ratio(sensor);
        double sum = 0;
        for (int t = 0; t < T; ++t) {
            const double scaled = sensor.RelTrial(t).Average * r;
            sum += scaled;
            const int p = sensor.RelTrial(t).Position;
            if (p >= 1 && p <= kStandPositions) {
                posSum[p] += scaled;
                ++posCount[p];
            }
        }
        const double ms = sum / T;
        a.ssSensor += 40.0 * T * (ms - M) * (ms - M);
    }
    for (int p = 1; p <= kStandPositions; ++p) {
        // A position with no trials gets a mean of 0 but also a weight of 0, so it adds nothing.
        const double mp = posCount[p] ? posSum[p] / posCount[p] : 0.0;
        a.ssPosition += 4.0 * posCount[p] * (mp - M) * (mp - M);
    }
    a.ssError = a.ssTotal - a.ssTrial - a.ssSensor - a.ssPosition;
    // With N = 10 and T = 2: 799 − 1 − 18 − 7 = 773.
    a.dfError = (40 * N * T - 1) - (T - 1) - 2 * (N - 1) - 7;
    // The sums of squares stay filled in the result even when the test stops here.
    if (!ratiosDefined || N < 2 || a.dfError < 1) return a;
    a.msError = a.ssError / a.dfError;
    // Written as a negated test so that a NaN mean square also stops here.
    if (!(a.msError > 0)) return a;
    // The sensor mean square has N − 1 degrees of freedom and is divided by the error mean square.
    a.f = (a.ssSensor / (N - 1)) / a.msError;
    if (!std::isfinite(a.f)) return a;
    a.p = calibdata::FProbability(static_cast<std::int16_t>(N - 1), static_cast<std::int16_t>(a.dfError), a.f);
    // A probability of 0.05 or less counts as not random.
    a.line = a.p <= 0.05 ? SensorText::NotRandom : SensorText::Random;
    return a;
}

void ShowANOVAFinal(const calibdata::CalibState& state, std::string& msg) {
    const AnovaFinal a = ComputeAnovaFinal(state);
    if (a.line) msg += *a.line + kCrLf;
}

// Two heading rows: number, serial, initial gain, one column per trial, and an Interim Gain column
// only for an even count of at least 2. With T = 4 that makes 8 columns and with T = 3 makes 6.
// The data rows of RunSensorView follow the same rule.
GridView FormatRefCalGrid(int T) {
    GridView g;
    std::vector<std::string> head{"      ", "   Serial   ", "   Initial   "};
    std::vector<std::string> sub{"No.", "Number", "Gain"};
    for (int i = 1; i <= T; ++i) {
        head.push_back("    Trial " + std::to_string(i) + "    ");
        sub.push_back("Ref. Gain");
    }
    if (T % 2 == 0 && T >= 1) {
        head.push_back("   Interim   ");
        sub.push_back("  Gain   ");
    }
    g.addRow(head);
    g.addRow(sub);
    return g;
}

// With R = 2 there are 5 columns. The final gain is at R + 1 = 3 and the change at R + 2 = 4,
// which are the cells RunSensorView colours.
GridView FormatRelCalGrid(int R, bool accepted) {
    GridView g;
    std::vector<std::string> head{"            "};
    std::vector<std::string> sub{"No."};
    for (int i = 1; i <= R; ++i) {
        head.push_back("    Trial " + std::to_string(i) + "    ");
        sub.push_back("Rel. Gain");
    }
    head.push_back(accepted ? " Accepted " : " Calculated ");
    head.push_back("   Overall   ");
    sub.push_back(" Final Gain ");
    sub.push_back(" % Change ");
    g.addRow(head);
    g.addRow(sub);
    return g;
}

bool InterimHoldsSensorAcceptance(const calibdata::CalibState& s) {
    // Without an interim file name the answer is no, and the disk is not read.
    if (s.InterimFileName.empty()) return false;
    try {
        const std::string file = InterimFilePath(s).string();
        // What the last save wrote, or what a continue checked: the file is not read again.
        if (file == s.SensorAcceptanceFile) return s.SensorAcceptanceInFile;
        // A file that gives a key twice with two values is one that cannot be read.
        return calibdata::HoldsSensorAcceptance(calibdata::PDDXSource::loadChecked(file).ini());
    } catch (const std::exception&) {
        // Any failure, including one while building the path, is read as no acceptance.
        return false;
    }
}

SensorView RunSensorView(calibdata::CalibState& s, calibdata::pages::Colour optionColour, bool accepted) {
    SensorView v;
    v.optionColour = optionColour;
    ControlSettings& c = v.controls;
    const int T = std::clamp<int>(s.RefTrials, 0, calibdata::CalibLimits::MaxTrials);
    const int R = std::clamp<int>(s.RelTrials, 0, calibdata::CalibLimits::MaxTrials);
    const int N = sensorCount(s);

    // Buttons by trial counts.
    c.hide("fraDelRefCal");
    // T = 0 offers the first trial, an even count offers two more, and an odd count offers the
    // next one, so T = 3 gives "Reference Trial 4".
    if (T < 1) c.caption("cmdAdditionalRefTrial", "&Perform First Reference Trial");
    else if (T % 2 == 0) c.caption("cmdAdditionalRefTrial", "&Perform Two More Reference Trials");
    else c.caption("cmdAdditionalRefTrial", "&Perform Reference Trial " + std::to_string(T + 1));
    if (T < 1) {
        c.hide("cmdDelRefCal");
    } else {
        c.show("cmdDelRefCal");
        c.caption("cmdDelRefCal", "&Delete Reference Trials");
    }
    if (R < 1) {
        c.caption("cmdAdditionalRelCal", "&Perform First Relative Trial");
    } else if (R == 2) {
        c.caption("cmdAdditionalRelCal", "&Perform Two More Relative Trials");
        c.hide("cmdAdditionalRelCal");
    } else {
        c.caption("cmdAdditionalRelCal", "&Perform Relative Trial " + std::to_string(R + 1));
        c.show("cmdAdditionalRelCal");
    }
    // With relative trials present, the same delete button is captioned for them, replacing the
    // reference caption set above.
    if (R >= 1) {
        c.caption("cmdDelRefCal", "&Delete Relative Trials");
        c.show("cmdDelRefCal");
    }

    // Three states follow: reference incomplete, reference complete but relative incomplete, and
    // both complete. Each branch sets the option colour and which buttons appear.
    if (!s.SensorRefCalComplete) {
        v.optionColour = calibdata::pages::ColourLightOrange;
        // Acceptance is offered only after an even count of at least 2 reference trials. At four
        // trials no more are offered.
        if (T % 2 == 0 && T >= 2) c.show("cmdAcceptReference");
        else c.hide("cmdAcceptReference");
        if (T == 4) c.hide("cmdAdditionalRefTrial");
        else c.show("cmdAdditionalRefTrial");
        c.hide("cmdReviewSensors");
        c.hide("cmdAdditionalRelCal");
    } else if (!s.SensorRelCalComplete) {
        v.optionColour = calibdata::pages::ColourLightOrange;
        c.hide("cmdAcceptReference");
        c.hide("cmdAdditionalRefTrial");
        if (R > 0) c.show("cmdDelRefCal");
        else c.hide("cmdDelRefCal");
        c.show("cmdAdditionalRelCal");
        // Review Sensors is offered only after an even count of at least 2 relative trials.
        if (R % 2 == 0 && R >= 2) c.show("cmdReviewSensors");
        else c.hide("cmdReviewSensors");
    } else {
        v.optionColour = calibdata::pages::ColourGreen;
        for (const char* name : {"cmdAcceptReference", "cmdAdditionalRefTrial", "cmdDelRefCal", "cmdReviewSensors",
                                 "cmdAdditionalRelCal"})
            c.hide(name);
        OfferNextAfterAcceptance(c, s.LoadCellCalComplete, "cmdPrintPDDX_1", "cmdPrintPDDX_2");
    }
    c.hide("fraANOVA");

    // Reference part.
    v.refGrid = FormatRefCalGrid(T);
    // The same condition as the Interim column of FormatRefCalGrid, so the data rows line up with
    // the headings.
    const bool interim = T % 2 == 0 && T >= 2;
    if (T < 1) {
        v.refMessage = SensorText::NoReference;
    } else {
        double initialSum = 0;
        for (int sn = 0; sn < N; ++sn) {
            const calibdata::SensorRec& sensor = s.SensorData(sn);
            std::vector<std::string> row{std::to_string(sn + 1), sensor.Serial, plat::Format(sensor.InitialGain, "0.000")};
            for (int t = 0; t < T; ++t) row.push_back(plat::Format(sensor.RefTrial(t).Gain, "0.000"));
            if (interim) row.push_back(plat::Format(sensor.InterimGain, "0.000"));
            v.refGrid.addRow(row);
            initialSum += sensor.InitialGain;
        }
        v.refGrid.addRow({});
        // With no sensors the average cell stays empty instead of dividing by zero.
        std::vector<std::string> avg{"-", "Average", N ? plat::Format(initialSum / N, "0.000") : std::string()};
        std::vector<std::string> chg{"-", "Change", ""};
        for (int t = 0; t < T; ++t) {
            avg.push_back(plat::Format(s.RefTrialStats(t).Avg, "0.000"));
            chg.push_back(plat::FormatDifference(s.RefTrialStats(t).Change, "0.0%"));
        }
        if (interim) {
            avg.push_back(plat::Format(s.RefCal.Avg, "0.000"));
            chg.push_back(plat::FormatDifference(s.RefCal.Change, "0.0%"));
        }
        v.refGrid.addRow(avg);
        v.refGrid.addRow(chg);

        fwddata::RefSensorStats stats;
        fwddata::CalcRefStats(s, stats);
        // Cleared here, so whatever it holds when it is read below was written by the calls in
        // between.
        s.RefCalMessages(1).clear();
        for (int t = 0; t < T; ++t) fwddata::RefCalcStats(s, t);
        std::string msg;
        fwddata::RefCalGood(s, stats, msg, v.scrollRefGrid);
        // Scrolling starts the view at the third trial's column, RefTrialColumn(3) = 5.
        if (v.scrollRefGrid) v.refGridLeftColumn = RefTrialColumn(3);
        v.refMessage = msg + s.RefCalMessages(1);
        // Slot 0 keeps only the review's own verdict, without the per-trial messages of slot 1.
        s.RefCalMessages(0) = msg;
        // RefCalCriteriaMet is read after RefCalGood has run, so the colours follow this run's
        // review.
        if (s.RefCalCriteriaMet) {
            c.colour("cmdAcceptReference", calibdata::pages::ColourLightCyan);
            c.colour("cmdAdditionalRefTrial", calibdata::pages::ColourWindowBackground);
        } else {
            c.colour("cmdAcceptReference", calibdata::pages::ColourLightOrange);
            c.colour("cmdAdditionalRefTrial", calibdata::pages::ColourLightYellow);
        }
    }

    // Relative part.
    v.relGrid = FormatRelCalGrid(R, accepted);
    std::string msg = s.SensorRelCalComplete ? SensorText::Completed : "";
    // With no relative trials the run ends here, and RelCalCriteriaMet, RelCalMessage and
    // FinalCriteriaStatus keep their earlier values.
    if (R < 1) {
        v.relMessage = SensorText::NoRelative;
        return v;
    }
    const bool even = R % 2 == 0;
    // An odd trial count is shown on an orange background.
    v.relGrid.background = even ? calibdata::pages::ColourWindowBackground : calibdata::pages::ColourLightOrange;
    double finalSum = 0;
    std::vector<double> trialSums(R, 0.0);
    for (int sn = 0; sn < N; ++sn) {
        const calibdata::SensorRec& sensor = s.SensorData(sn);
        std::vector<std::string> row{std::to_string(sn + 1)};
        for (int t = 0; t < R; ++t) {
            row.push_back(plat::Format(sensor.RelTrial(t).Gain, "0.000"));
            trialSums[t] += sensor.RelTrial(t).Gain;
        }
        row.push_back(plat::Format(sensor.FinalGain, "0.000"));
        // Final 1.005 against initial 1.000 reads as +0.5 %. An initial gain of 0 leaves the cell
        // empty.
        row.push_back(sensor.InitialGain != 0
                          ? plat::FormatDifference((sensor.FinalGain - sensor.InitialGain) / sensor.InitialGain, "0.0%")
                          : std::string());
        finalSum += sensor.FinalGain;
        // Taken before addRow, so it is the index of the row about to be added.
        const int rowIndex = v.relGrid.rows();
        v.relGrid.addRow(row);
        // Status and colours are set only for an even count. With an odd count,
        // FinalCriteriaStatus keeps its earlier values.
        if (even) {
            const bool one = FinalGainInRange(sensor.FinalGain, s.Manufacturer);
            const bool two = ChangeWithinLimit(sensor.FinalGain, sensor.InitialGain);
            s.FinalCriteriaStatus(sn) = FinalCriteriaStatusFor(sensor.FinalGain, sensor.InitialGain, s.Manufacturer);
            v.relGrid.cellColours[{rowIndex, R + 1}] = one ? calibdata::pages::ColourLightGreen : calibdata::pages::ColourLightOrange;
            v.relGrid.cellColours[{rowIndex, R + 2}] = two ? calibdata::pages::ColourLightGreen : calibdata::pages::ColourLightOrange;
        }
    }
    v.relGrid.addRow({});
    std::vector<std::string> avg{"Avg."};
    for (int t = 0; t < R; ++t) avg.push_back(N ? plat::Format(trialSums[t] / N, "0.000") : std::string());
    avg.push_back(N ? plat::Format(finalSum / N, "0.000") : std::string());
    avg.push_back("");
    v.relGrid.addRow(avg);
    std::vector<std::string> chg{"Change"};
    // R + 1 blanks cover the trial columns and the final gain column, so the reference change
    // lands under % Change.
    for (int t = 0; t <= R; ++t) chg.push_back("");
    chg.push_back(plat::FormatDifference(s.RefCal.Change, "0.0%"));
    v.relGrid.addRow(chg);

    // The F test line comes after the Completed text and before the criteria message.
    ShowANOVAFinal(s, msg);

    bool met = false;
    if (even) {
        s.RelCalMessage.clear();
        // Reads the status just written for each sensor. Only status 3, both criteria failed, is
        // listed.
        for (int sn = 0; sn < N; ++sn)
            if (s.FinalCriteriaStatus(sn) >= 3)
                s.RelCalMessage += "Sensor " + std::to_string(sn + 1) + ":(" + s.SensorData(sn).Serial +
                                   ") failed Final Acceptance Criteria 1 and 2." + kCrLf;
        if (!s.RelCalMessage.empty()) {
            s.RelCalMessage = SensorText::CheckTrend + s.RelCalMessage;
        } else {
            s.RelCalMessage = SensorText::AllMet;
            met = true;
        }
        msg += s.RelCalMessage;
    }
    // Reset on every run. It becomes true only for an even count with every sensor meeting the
    // criteria.
    s.RelCalCriteriaMet = false;
    if (even) {
        v.relMessage = msg;
        // RelCalMessage is overwritten with the whole text: the Completed line, the F test line
        // and the criteria message.
        s.RelCalMessage = msg;
        if (met) {
            c.colour("cmdAdditionalRelCal", calibdata::pages::ColourButtonFace);
            c.colour("cmdReviewSensors", calibdata::pages::ColourLightCyan);
            c.focus("cmdReviewSensors");
            // A completed sensor calibration keeps its green colour.
            if (v.optionColour != calibdata::pages::ColourGreen) v.optionColour = calibdata::pages::ColourLightCyan;
            s.RelCalCriteriaMet = true;
        }
    } else {
        msg += SensorText::Missing;
        c.colour("cmdAdditionalRelCal", calibdata::pages::ColourLightCyan);
        c.focus("cmdAdditionalRelCal");
        v.relMessage = msg;
    }
    return v;
}

}  // namespace results
