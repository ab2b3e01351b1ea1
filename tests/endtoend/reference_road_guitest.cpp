// The reference calibration of the load cell and of every deflection sensor, run by the
// scripted operator through the whole program against the model FWD: the checklist with
// the signal conditioner, every drop captured from the emulated board in simulated time,
// the FWD's files converted by the converter program, the plots, the review. Every planted
// gain comes back, the standard errors agree with the planted noise, and the reports and
// the interim calibration file hold the recovered values as the program writes them.
#include "platform/Format.h"
#include "platform/Text1252.h"
#include "platform/qt/QtText.h"
#include "shell/qt/Page.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/endtoend/Operator.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using acq::stand::Maker;

using e2e::kGainTolerance;
using e2e::RoadCase;

std::string boxText(e2e::Operator& op, const char* page, const char* control) {
    return plat::fromQString(qobject_cast<QPlainTextEdit*>(op.control(page, control))->toPlainText());
}

// The value a report line puts at column 40 after its label.
std::string reportValue(const std::string& report, const std::string& label) {
    const std::size_t at = report.find(label);
    if (at == std::string::npos) return "<no " + label + ">";
    const std::size_t lineStart = report.rfind("\r\n", at) + 2;
    const std::size_t lineEnd = report.find("\r\n", at);
    const std::string line = report.substr(lineStart, lineEnd - lineStart);
    return line.size() > 39 ? line.substr(39) : "<short line: " + line + ">";
}

// The number after a label in a file's line; NaN when there is none.
double fileNumber(const std::string& file, const std::string& label) {
    const std::size_t at = file.find(label);
    if (at == std::string::npos) return std::nan("");
    const std::string text = file.substr(at + label.size(), file.find("\r\n", at) - at - label.size());
    const std::size_t digits = text.find_first_not_of(' ');
    double value = std::nan("");
    if (digits != std::string::npos) std::from_chars(text.data() + digits, text.data() + text.size(), value);
    return value;
}

// A key's value in the interim calibration file ("key = value" or "key=value").
std::string interimValue(const std::string& file, const std::string& key) {
    for (std::size_t at = file.find("\n" + key); at != std::string::npos; at = file.find("\n" + key, at + 1)) {
        std::size_t p = at + 1 + key.size();
        while (p < file.size() && file[p] == ' ') ++p;
        if (p >= file.size() || file[p] != '=') continue;
        ++p;
        while (p < file.size() && file[p] == ' ') ++p;
        return file.substr(p, file.find("\r\n", p) - p);
    }
    return "<no " + key + ">";
}

std::string numberList(int n, const std::function<double(int)>& value) {
    std::string list;
    for (int k = 0; k < n; ++k) list += (k ? ", " : "") + plat::CStr(value(k));
    return list;
}

// The standard error the FWD's planted noise alone gives a slope: the one reported may be
// somewhat larger (the reference has noise of its own), never far off.
double plantedStdErr(const calibdata::CalibState& s, const calibdata::TrialRec& t, double noise) {
    double squares = 0;
    for (int i = 0; i < s.TotalDrops; ++i) squares += t.DropData(i) * t.DropData(i);
    return noise * t.AdjFactor / std::sqrt(squares);
}

class ReferenceRoad : public ::testing::TestWithParam<RoadCase> {};

TEST_P(ReferenceRoad, EveryPlantedGainComesBackThroughThePages) {
    const RoadCase& c = GetParam();
    skmtest::TempDir data, fwdFiles, home;
    e2e::Operator op(e2e::Operator::LeanSettings(c.sensors, c.maker, c.english),
                     {data.path(), fwdFiles.path(), home.path()}, e2e::Operator::RoadInstruments());
    op.prepareDataFolder();
    op.startProgram();
    op.beginCalibration();
    op.dailyAccelerometerCheck();
    op.triggerLevel();
    std::vector<std::string> checkpoints;
    op.onCheckpoint = [&](const std::string& name) { checkpoints.push_back(name); };

    op.loadCellCalibration();
    ASSERT_EQ(op.front(), "frmResults");
    EXPECT_NE(boxText(op, "frmResults", "txtMsg").find("All data checks passed"), std::string::npos)
        << boxText(op, "frmResults", "txtMsg");
    op.sensorCalibration();
    ASSERT_EQ(op.front(), "frmResults");
    EXPECT_NE(boxText(op, "frmResults", "txtRefMsg").find("Reference Trial Acceptance Criteria Met."), std::string::npos)
        << boxText(op, "frmResults", "txtRefMsg");
    EXPECT_TRUE(op.control("frmResults", "cmdAcceptReference")->isVisible());

    const calibdata::CalibState& s = op.state();
    const acq::stand::ModelSettings& m = op.fwd().settings();
    ASSERT_EQ(s.LoadCellRefTrials, 2);
    ASSERT_EQ(s.RefTrials, 2);
    EXPECT_EQ(checkpoints, (std::vector<std::string>{
                               "load cell trial 1: drops", "load cell trial 1: FWD data", "load cell trial 1: accepted",
                               "load cell trial 2: drops", "load cell trial 2: FWD data", "load cell trial 2: accepted",
                               "sensor trial 1: drops", "sensor trial 1: FWD data", "sensor trial 1: accepted",
                               "sensor trial 2: drops", "sensor trial 2: FWD data", "sensor trial 2: accepted"}));

    const std::string date = plat::Format(op.clock().now(), "dd-mmm-yyyy");
    const fs::path interim = data.path() / s.InterimBaseName;
    const std::string interimFile = plat::readFileBytes(data.path() / s.InterimFileName);
    const double loadNoise = m.loadCell.noiseKilonewtons / (c.english ? acq::stand::kKilonewtonsPerPound : 1.0);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE("trial " + std::to_string(t + 1));
        const std::string n = std::to_string(t + 1);
        const calibdata::TrialRec& lc = s.LoadCell.Trial(t);
        // Drop by drop the reference found what the model dropped.
        for (int i = 0; i < s.TotalDrops; ++i) {
            const double loadPeak = op.fwd().referencePeak({acq::stand::TrialKind::LoadCell, t + 1, i}, c.english);
            const double sensorPeak = op.fwd().referencePeak({acq::stand::TrialKind::Sensor, t + 1, i}, c.english);
            EXPECT_NEAR(lc.RefDropData(i) / loadPeak, 1.0, 0.001) << "load cell drop " << i + 1;
            // Its drop file gives the rise of the model's half-sine load pulse, half its
            // length, though the reference's noise stops the search back from the peak early.
            const std::string dropName = "LoadCell" + n + "-H" + std::to_string(i / s.NumberDropsPerLoadLevel + 1) +
                                         "D" + std::to_string(i % s.NumberDropsPerLoadLevel + 1) + ".txt";
            EXPECT_NEAR(fileNumber(plat::readFileBytes(interim / dropName), "Pulse Rise Time (mSec) = "),
                        m.loadPulseMs / 2, 1.0)
                << dropName;
            EXPECT_NEAR(s.SensorData(0).RefTrial(t).RefDropData(i) / sensorPeak, 1.0, 0.001) << "sensor drop " << i + 1;
        }
        EXPECT_NEAR(lc.AdjFactor * m.loadCell.gainError, 1.0, kGainTolerance) << "load cell";
        EXPECT_DOUBLE_EQ(lc.Gain, lc.AdjFactor * m.loadCell.initialGain);
        EXPECT_GT(lc.StdErr, 0.5 * plantedStdErr(s, lc, loadNoise));
        EXPECT_LT(lc.StdErr, 2.0 * plantedStdErr(s, lc, loadNoise));
        const std::string report = plat::readFileBytes(interim / (s.DeviceSerialNumber + " " + date + ".LC" + n));
        EXPECT_EQ(reportValue(report, "Adjustment Factor:"), plat::Format(lc.AdjFactor, "0.0000"));
        EXPECT_EQ(reportValue(report, "Standard Error of Adj. Factor:"), plat::Format(lc.StdErr, "0.0000"));
        EXPECT_EQ(reportValue(report, "Load Cell Gain Factor:"), plat::Format(lc.Gain, "0.0000"));
        EXPECT_EQ(reportValue(report, "OLD Load Cell Gain:"), plat::Format(m.loadCell.initialGain, "0.0000"));
        EXPECT_EQ(interimValue(interimFile, "LoadCellTrial" + n + "AdjFactor"), plat::CStr(lc.AdjFactor));
        EXPECT_EQ(interimValue(interimFile, "LoadCellTrial" + n + "Gain"), plat::CStr(lc.Gain));

        for (int k = 0; k < c.sensors; ++k) {
            SCOPED_TRACE("sensor " + std::to_string(k + 1));
            const acq::stand::PlantedSensor& p = m.sensors[static_cast<std::size_t>(k)];
            const calibdata::TrialRec& r = s.SensorData(k).RefTrial(t);
            EXPECT_NEAR(r.AdjFactor * p.gainError, 1.0, kGainTolerance);
            EXPECT_DOUBLE_EQ(r.Gain, r.AdjFactor * p.initialGain);
            const double noise = p.noiseMicrons / (c.english ? acq::stand::kMicronsPerMil : 1.0);
            EXPECT_GT(r.StdErr, 0.5 * plantedStdErr(s, r, noise));
            EXPECT_LT(r.StdErr, 2.0 * plantedStdErr(s, r, noise));
            const std::string sensorReport = plat::readFileBytes(
                interim / (s.DeviceSerialNumber + " " + date + " " + s.SensorData(k).Serial + ".RF" + n));
            EXPECT_EQ(reportValue(sensorReport, "Adjustment Factor:"), plat::Format(r.AdjFactor, "0.0000"));
            EXPECT_EQ(reportValue(sensorReport, "Standard Error of Adj. Factor:"), plat::Format(r.StdErr, "0.0000"));
            EXPECT_EQ(reportValue(sensorReport, "Sensor Calibration Gain Factor:"), plat::Format(r.Gain, "0.0000"));
            EXPECT_EQ(reportValue(sensorReport, "OLD Sensor Gain Factor:"), plat::Format(p.initialGain, "0.0000"));
        }
        EXPECT_EQ(interimValue(interimFile, "SensorRefTrial" + n + "AdjFactor"),
                  numberList(c.sensors, [&](int k) { return s.SensorData(k).RefTrial(t).AdjFactor; }));
        EXPECT_EQ(interimValue(interimFile, "SensorRefTrial" + n + "Gain"),
                  numberList(c.sensors, [&](int k) { return s.SensorData(k).RefTrial(t).Gain; }));
    }
    // The pair's interim gain of every sensor: the mean of its two trials' gains.
    for (int k = 0; k < c.sensors; ++k) {
        const calibdata::SensorRec& r = s.SensorData(k);
        EXPECT_DOUBLE_EQ(r.InterimGain, (r.RefTrial(0).Gain + r.RefTrial(1).Gain) / 2) << "sensor " << k + 1;
        EXPECT_NEAR(r.InterimGain * m.sensors[static_cast<std::size_t>(k)].gainError /
                        m.sensors[static_cast<std::size_t>(k)].initialGain,
                    1.0, kGainTolerance)
            << "sensor " << k + 1;
    }
    EXPECT_EQ(interimValue(interimFile, "SensorInterimGain"),
              numberList(c.sensors, [&](int k) { return s.SensorData(k).InterimGain; }));
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

// A load cell calibrated first and accepted before any sensor trial: the results page's
// Next (or the main menu's Calibrate Deflection Sensors) leads to the sensors' checklist,
// which holds none of the load cell's ticks, is met with its own items, and the sensor
// trials run to their acceptance criteria.
struct LoadCellFirstCase {
    const char* name;
    bool throughMainMenu;
    friend void PrintTo(const LoadCellFirstCase& c, std::ostream* os) { *os << c.name; }
};

class LoadCellFirst : public ::testing::TestWithParam<LoadCellFirstCase> {};

TEST_P(LoadCellFirst, TheSensorChecklistThatFollowsTheAcceptedLoadCellCanBeMet) {
    skmtest::TempDir data, fwdFiles, home;
    e2e::Operator op(e2e::Operator::LeanSettings(7), {data.path(), fwdFiles.path(), home.path()},
                     e2e::Operator::RoadInstruments());
    op.prepareDataFolder();
    op.startProgram();
    ASSERT_NO_THROW(op.beginCalibration());
    ASSERT_NO_THROW(op.dailyAccelerometerCheck());
    ASSERT_NO_THROW(op.triggerLevel());
    ASSERT_NO_THROW(op.loadCellCalibration());
    ASSERT_NO_THROW(op.results());
    ASSERT_TRUE(op.state().LoadCellCalComplete);
    ASSERT_EQ(op.front(), "frmResults");
    if (GetParam().throughMainMenu) {
        op.click("frmResults", "cmdMainMenu");
        op.click("frmMainMenu", "cmdRefCalDefAccel");
    } else {
        op.click("frmResults", "cmdNext");
    }
    ASSERT_EQ(op.front(), "frmPrerequisites");
    for (int k = 0; k < 8; ++k) {
        auto* item = qobject_cast<QAbstractButton*>(op.control("frmPrerequisites", "Check_" + std::to_string(k)));
        EXPECT_FALSE(item->isChecked()) << "item " << k << " of the load cell's list is still ticked";
    }
    EXPECT_TRUE(op.control("frmPrerequisites", "Check_0")->isEnabled());
    const auto* subtitle =
        op.page("frmPrerequisites")->header()->findChild<QLabel*>(QStringLiteral("lblProcedureName"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->text().toStdString(), "FWD Deflection Sensor Calibration");

    ASSERT_NO_THROW(op.sensorCalibration());
    const calibdata::CalibState& s = op.state();
    EXPECT_EQ(s.RefTrials, 2);
    EXPECT_TRUE(s.RefCalCriteriaMet);
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

INSTANTIATE_TEST_SUITE_P(Road, LoadCellFirst,
                         ::testing::Values(LoadCellFirstCase{"ResultsPageNext", false},
                                           LoadCellFirstCase{"MainMenu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Road, ReferenceRoad,
                         ::testing::Values(RoadCase{"SevenSensorsEnglishDynatestF25", 7, Maker::Dynatest, true},
                                           RoadCase{"NineSensorsMetricKuab", 9, Maker::Kuab, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
