/*
 * Works out, without widgets, what each results view shows: the load cell grid with its gains,
 * changes and acceptance checks, the accelerometer formula text and boxes, and the closing
 * question. RunLoadCellView also writes its outcome into the state, namely the message and whether
 * all criteria passed, so calling it updates acceptance data as well as the view. The colour
 * helpers turn acceptance into option colours. ViewStep and ViewProcedureName map a view to its
 * step code and its procedure name.
 */
#include "results/Views.h"

#include "results/Acceptance.h"

#include "calibdata/CommentLines.h"
#include "calibdata/SharedRoutines.h"
#include "platform/Format.h"
#include "platform/Seams.h"

#include <cmath>

namespace results {

namespace {


}  // namespace

// The columns are the serial, the initial gain, one column per trial and, from 2 trials on, a
// final gain, so 3 trials give 6 columns; rows 0 and 1 are the heading rows.
GridView FormatLoadCellGrid(int trials) {
    GridView g;
    std::vector<std::string> head{"   Serial   ", "   Initial   "};
    std::vector<std::string> sub{"Number", "Gain"};
    for (int i = 1; i <= trials; ++i) {
        head.push_back("    Trial " + std::to_string(i) + "    ");
        sub.push_back("Ref. Gain");
    }
    if (trials > 1) {
        head.push_back("    Final    ");
        sub.push_back("  Gain   ");
    }
    g.addRow(head);
    g.addRow(sub);
    g.background = calibdata::pages::ColourWindowBackground;
    return g;
}

LoadCellView RunLoadCellView(calibdata::CalibState& s, calibdata::pages::Colour optionColour) {
    LoadCellView v;
    v.optionColour = optionColour;
    ControlSettings& c = v.controls;
    const int n = std::clamp<int>(s.LoadCellRefTrials, 0, calibdata::CalibLimits::MaxTrials);
    const double initial = s.LoadCell.InitialGain;
    // A change against an initial gain of 0 has no value: its cell stays empty.
    auto change = [&](double gain) { return (gain - initial) / initial; };

    c.hide("fraDelLCTrails");
    v.grid = FormatLoadCellGrid(n);
    // The grid has 5 rows: row 2 holds the serial, the gains and the final gain, and row 4 the
    // changes against the initial gain, while row 3 stays empty.
    v.grid.resize(5, v.grid.columns());
    v.grid.set(2, 0, s.LoadCell.Serial);
    v.grid.set(2, 1, plat::Format(initial, "0.000"));
    double sum = 0, sumSq = 0;
    for (int t = 0; t < n; ++t) {
        const double gain = s.LoadCell.Trial(t).Gain;
        v.grid.set(2, t + 2, plat::Format(gain, "0.000"));
        if (initial != 0) v.grid.set(4, t + 2, plat::FormatDifference(change(gain), "Percent"));
        sum += gain;
        sumSq += gain * gain;
    }

    std::string msg;
    // With fewer than 2 trials the message stays set, so the view never passes; with 2 or more it
    // is cleared and rebuilt from the checks.
    if (n < 2) {
        msg = "Need a minimum of 2 load cell trials.";
        c.colour("cmdLCTrial", calibdata::pages::ColourLightCyan);
    }
    if (n > 0) {
        c.caption("cmdLCTrial", "&Perform Load Cell Trial " + std::to_string(n + 1));
        v.grid.set(4, 0, "Change");
        c.show("cmdDelLCTrials");
    } else {
        c.caption("cmdLCTrial", "&Perform First Load Cell Trial");
        c.hide("cmdDelLCTrials");
    }
    if (n >= 2) {
        c.show("cmdAcceptLC");
        v.finalLoadCellGain = sum / n;
        const double finalGain = v.finalLoadCellGain;
        v.grid.set(2, n + 2, plat::Format(finalGain, "0.0000"));
        msg.clear();
        c.colour("cmdAcceptLC", calibdata::pages::ColourLightCyan);

        bool repeatable = true;
        // Two trials are compared by their gain difference, and three or more by the standard
        // deviation from the running sums, each against kLoadCellRepeatability; a failure sends
        // the operator back to another trial.
        if (n == 2) {
            if (std::fabs(s.LoadCell.Trial(0).Gain - s.LoadCell.Trial(1).Gain) > kLoadCellRepeatability) {
                repeatable = false;
                msg += std::string("Gain difference between Trial 1 and 2 is greater than 0.003.") + kCrLf;
            }
        } else {
            const double sd = calibdata::StdDevFromSums(sum, sumSq, n);
            if (sd > kLoadCellRepeatability) {
                repeatable = false;
                msg += "Standard Deviation > 0.003 (= " + plat::Format(sd, "#0.0000") + ")." + kCrLf;
            }
        }
        if (!repeatable) {
            msg += std::string("     Perform an additional Load Cell Trial or Delete any erroneous trials.") + kCrLf;
            c.colour("cmdAcceptLC", calibdata::pages::ColourButtonFace);
            c.colour("cmdLCTrial", calibdata::pages::ColourLightCyan);
            c.focus("cmdLCTrial");
        }

        // The final gain cell is green unless the gain lies outside kFinalGainLow..kFinalGainHigh.
        // The change is (final - initial) / initial: an initial gain of 1.000 and a final gain of
        // 1.012 give 0.012, whose absolute value is checked against kChangeLimit.
        const std::pair<int, int> gainCell{2, n + 2}, changeCell{4, n + 2};
        v.grid.cellColours[gainCell] = calibdata::pages::ColourGreen;
        if (finalGain > kFinalGainHigh) {
            msg += std::string("     Final Gain larger than 1.02") + kCrLf;
            v.grid.cellColours[gainCell] = calibdata::pages::ColourLightOrange;
        }
        if (finalGain < kFinalGainLow) {
            msg += std::string("     Final Gain smaller than 0.98") + kCrLf;
            v.grid.cellColours[gainCell] = calibdata::pages::ColourLightOrange;
        }
        if (initial == 0) {
            msg += std::string("     Initial Gain is 0; the change cannot be computed") + kCrLf;
            v.grid.cellColours[changeCell] = calibdata::pages::ColourLightOrange;
        } else {
            const double ch = change(finalGain);
            v.grid.set(4, n + 2, plat::FormatDifference(ch, "Percent"));
            if (std::fabs(ch) > kChangeLimit) {
                msg += std::string("     Percent change is greater than 1.0%") + kCrLf;
                v.grid.cellColours[changeCell] = calibdata::pages::ColourLightOrange;
            } else {
                v.grid.cellColours[changeCell] = calibdata::pages::ColourGreen;
            }
        }
    } else {
        c.hide("cmdAcceptLC");
    }

    // Any message fails the view. A passing view keeps a green option colour and otherwise makes
    // it light cyan; either way the state's message and pass flag are written.
    if (!msg.empty()) {
        v.optionColour = calibdata::pages::ColourLightOrange;
        s.LoadCellMessage = msg;
        s.LoadCellPassedAllCriteria = false;
        v.passed = false;
    } else {
        v.mainMenuColour = calibdata::pages::ColourLightCyan;
        if (v.optionColour != calibdata::pages::ColourGreen) v.optionColour = calibdata::pages::ColourLightCyan;
        msg = "All data checks passed";
        s.LoadCellPassedAllCriteria = true;
        v.passed = true;
        c.colour("cmdLCTrial", calibdata::pages::ColourButtonFace);
        c.colour("cmdDelLCTrials", calibdata::pages::ColourButtonFace);
        s.LoadCellMessage = msg;
    }
    // A completed calibration forces the colour to green, hides the action buttons and prefixes
    // the shown message; the message stored in the state keeps no prefix.
    if (s.LoadCellCalComplete) v.optionColour = calibdata::pages::ColourGreen;
    // With four trials no further trial button is offered.
    if (n == 4) c.hide("cmdLCTrial");
    if (s.LoadCellCalComplete) {
        msg = std::string("Load Cell Calibration Complete!") + kCrLf + msg;
        c.hide("cmdAcceptLC");
        c.hide("cmdLCTrial");
        c.hide("cmdDelLCTrials");
        OfferNextAfterAcceptance(c, s.SensorRelCalComplete, "cmdPrintPDDX_2", "cmdPrintPDDX_1");
    }
    v.message = msg;
    return v;
}

std::string CalculatedAccelerometerValues(const calibdata::CalibState& s) {
    // A coefficient above 0 gets one more space than a coefficient of 0 or below.
    auto p = [](double coefficient) { return std::string(coefficient > 0 ? "  " : " "); };
    auto e = [](double v) { return plat::Format(v, "0.0000E+00"); };
    // The offset added as the formula writes it: "+" before a positive one; one that rounds
    // to zero shows no sign at all, as zero does.
    auto offsetTerm = [](double v) {
        const std::string text = plat::FormatDifference(v, "0.0000");
        // For example, a text of 0.2500 becomes +0.2500, while 0.0000, which has no digit 1 to 9,
        // stays as it is.
        const bool zero = text.find_first_of("123456789") == std::string::npos;
        return text.starts_with('-') || zero ? text : "+" + text;
    };
    const std::string lines[] = {
        "Acceleration Calculation",
        "",
        "Input Slope Adjustment = " + plat::FormatDifference(s.InputSlopeAdj, "0.0000") + " g/g",
        "Input Offset Adjustment = " + plat::FormatDifference(s.InputOffsetAdj, "0.0000") + " V",
        "",
        "Transformed 3rd Order Calibration Coefficients",
        "   C0 = " + p(s.AdjCoefficientC0) + "  " + e(s.AdjCoefficientC0) + " g",
        "   C1 = " + p(s.AdjCoefficientC1) + "  " + e(s.AdjCoefficientC1) + " g/V",
        "   C2 = " + p(s.AdjCoefficientC2) + "  " + e(s.AdjCoefficientC2) + " g/V\xB2",
        "   C3 = " + p(s.AdjCoefficientC3) + "  " + e(s.AdjCoefficientC3) + " g/V\xB3",
        "",
        "Adj.Volts (V) = Input Slope Adj. * Input Volts + Input Offset Adj.",
        "                   = " + plat::FormatDifference(s.InputSlopeAdj, "0.0000") + " * Input Volts " +
            offsetTerm(s.InputOffsetAdj),
        "",
        "Acceleration (g) = C0 + Sum(Ci* Adj.Volts (V))",
    };
    std::string text;
    // The lines are joined by CR LF, with none after the last line.
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (i) text += kCrLf;
        text += lines[i];
    }
    return text;
}

// The keys are control names; the unit shows F only when the unit text is exactly "Fahrenheit",
// and any other text shows C.
std::map<std::string, std::string> AccelBoxes(const calibdata::CalibState& s) {
    return {
        {"txtAccelID", s.AccelerometerSerialNumber},
        {"txtFlipDate", plat::Format(s.AccelDailyCalibrationDate, "dd-mmm-yyyy")},
        {"txtFlipTime", plat::Format(s.AccelDailyCalibrationTime, "hh:mm")},
        {"txtP1GAvg", plat::FormatDifference(s.AccelDailyCalibrationPlus1GVoltage, "+#0.0000")},
        {"txtM1GAvg", plat::FormatDifference(s.AccelDailyCalibrationMinus1GVoltage, "#0.0000")},
        {"txtFP1GAvg", plat::FormatDifference(s.AccelDailyCalibrationPlus1GFlipVoltage, "+#0.0000")},
        {"txtSlope", plat::FormatDifference(s.AccelNewSlopeFactor, "0.0000")},
        {"txtDailyOffset", plat::FormatDifference(s.DailyInterpZeroBias, "0.0000")},
        {"txtTemperature", plat::FormatDifference(s.AccelDailyCalibrationTemp, "#0.00") + "\xB0" +
                               (s.AccelDailyCalibrationTemperatureUnit == "Fahrenheit" ? "F" : "C")},
    };
}

void SplitComment(const std::string& text, calibdata::CalibState& s) { calibdata::TakeCommentText(s, text); }

std::optional<std::string> AreYouDoneQuestion(bool loadCellAccepted, bool sensorsAccepted) {
    // No question is asked when both parts are accepted; otherwise there is one line per
    // unfinished part, then the question.
    if (loadCellAccepted && sensorsAccepted) return std::nullopt;
    std::string text = std::string("Calibration is not complete!") + kCrLf;
    if (!loadCellAccepted) text += std::string("Load Cell Calibration is not complete") + kCrLf;
    if (!sensorsAccepted) text += std::string("Deflection Sensor Calibration is not complete") + kCrLf;
    text += std::string("Are you done with the FWD calibration?") + kCrLf + "If No, any interim data will be saved";
    return text;
}

// Acceptance is read from the option colours, where green means accepted. Without a question the
// interim is closed. Otherwise No is the default button, and only Yes closes the interim and
// returns true.
bool AskAreYouDone(calibdata::CalibState& s, calibdata::pages::Colour loadCellOption,
                   calibdata::pages::Colour refOption) {
    const auto question = AreYouDoneQuestion(loadCellOption == calibdata::pages::ColourGreen,
                                             refOption == calibdata::pages::ColourGreen);
    if (!question) {
        s.InterimOpen = false;
        return true;
    }
    const int answer = plat::MsgBox(*question, plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2, "");
    s.InterimOpen = answer != plat::vbYes;
    return !s.InterimOpen;
}

calibdata::pages::Colour AccelOptionColour(bool dailyCalibrationValid) {
    return dailyCalibrationValid ? calibdata::pages::ColourGreen : calibdata::pages::ColourLightOrange;
}

std::int32_t ViewStep(ResultsView view) {
    // The load cell view, and any value not listed, gives the load cell step.
    switch (view) {
    case ResultsView::Summary: return calibdata::StepCode::ResultsSummary;
    case ResultsView::Accelerometer: return calibdata::StepCode::ResultsAccelerometer;
    case ResultsView::Sensors: return calibdata::StepCode::ResultsSensors;
    case ResultsView::LoadCell: break;
    }
    return calibdata::StepCode::ResultsLoadCell;
}

std::string ViewProcedureName(ResultsView view) {
    // Uses the same fallback as ViewStep: any unlisted view gives the load cell procedure name.
    switch (view) {
    case ResultsView::Summary: return kSummaryViewName;
    case ResultsView::Accelerometer: return kFlipProcedureName;
    case ResultsView::Sensors: return kSensorProcedureName;
    case ResultsView::LoadCell: break;
    }
    return kLoadCellProcedureName;
}

ActivationColours ColoursAfterViews(calibdata::pages::Colour loadCell, calibdata::pages::Colour ref,
                                    calibdata::pages::Colour accel) {
    namespace pg = calibdata::pages;
    ActivationColours c;
    // Unless both load cell and reference are green, the default colours are returned. Otherwise
    // the summary turns green, and fwdDoc is green only when the accelerometer is too, else light
    // cyan.
    if (loadCell != pg::ColourGreen || ref != pg::ColourGreen) return c;
    c.summary = pg::ColourGreen;
    c.fwdDoc = accel == pg::ColourGreen ? pg::ColourGreen : pg::ColourLightCyan;
    return c;
}

}  // namespace results
