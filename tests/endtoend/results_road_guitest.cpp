// The end of the road in the whole program: the relative calibration at the center with the
// model FWD's 40-drop files through the converter, the results page's acceptances, the FWD's
// history, the calibration files and the certificate printed to a PDF file; for an English
// Dynatest FWD of 7 sensors and a metric KUAB FWD of 9.
//
// The reference calibration before it is the state it leaves, set directly: two reference
// trials whose gains stand a little off the planted ones (a different amount for every
// sensor, which the relative calibration must even out), the load cell's two trials, the
// results page showing the deflection sensors. The whole road with the real earlier steps
// runs in whole_calibration_guitest.cpp; here the end of it stays quick.
#include "calibdata/InterimCal.h"
#include "calibdata/PageServices.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtSeams.h"
#include "tests/endtoend/Operator.h"
#include "tests/support/TempDir.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numeric>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using e2e::kGainTolerance;

struct Road {
    const char* name;
    int sensors;
    acq::stand::Maker maker;
    bool englishUnits;
};

// How far each sensor's reference gain stands off the planted one: the relative
// calibration brings every sensor to the same footing, their mean.
constexpr double kReferenceOffsets[] = {0.004, -0.003, 0.002, -0.005, 0.001, 0.003, -0.002, 0.005, -0.004};

double number(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    double v = 0;
    std::from_chars(text.data() + first, text.data() + text.size(), v);
    return v;
}

std::vector<std::string> items(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        const std::size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? std::string() : item.substr(a, b - a + 1));
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// The dialogs, the timers and the printer an operator's run answers are the fakes; only the
// converter process, the printer taken for a PDF file and the tables are the system's.
TEST(ScriptedOperatorSeams, TheFakesStayInPlaceBesideTheRealServices) {
    skmtest::TempDir data, fwdFiles, home;
    e2e::Operator op(acq::stand::TypicalSettings(7), {data.path(), fwdFiles.path(), home.path()});
    plat::Seams& s = plat::seams();
    EXPECT_EQ(s.fileDialog.get(), static_cast<plat::FileDialogService*>(&op.seams().files));
    EXPECT_EQ(s.printer.get(), static_cast<plat::PrinterService*>(&op.seams().printer));
    EXPECT_EQ(s.timers.get(), static_cast<plat::TimerService*>(&op.seams().timers));
    EXPECT_EQ(s.inputBox.get(), static_cast<plat::InputBoxService*>(&op.seams().input));
    EXPECT_EQ(s.messageBox.get(), static_cast<plat::MessageBoxService*>(&op.boxes()));
    EXPECT_EQ(s.clock.get(), static_cast<plat::ClockService*>(&op.clock()));
    EXPECT_NE(s.process.get(), static_cast<plat::ProcessService*>(&op.seams().process));
    EXPECT_NE(dynamic_cast<plat::QtPrinterService*>(&op.realPrinter()), nullptr);
}

class ResultsStage : public testing::Test {
protected:
    skmtest::TempDir data, fwdFiles, home, printed;
    std::unique_ptr<e2e::Operator> op;

    void start(acq::stand::ModelSettings settings) {
        op = std::make_unique<e2e::Operator>(std::move(settings),
                                             e2e::RoadFolders{data.path(), fwdFiles.path(), home.path()});
        op->startProgram();
        afterTheReferenceCalibration();
    }
    void TearDown() override {
        for (const auto& box : op->boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
        op.reset();
    }

    calibdata::CalibState& state() { return op->state(); }
    const acq::stand::ModelSettings& planted() { return op->fwd().settings(); }
    int sensors() { return static_cast<int>(planted().sensors.size()); }
    // The gain that makes sensor k read true: its own gain over its planted error.
    double trueGain(int k) {
        const acq::stand::PlantedSensor& p = planted().sensors[static_cast<std::size_t>(k)];
        return p.initialGain / p.gainError;
    }
    double meanOffset() {
        double sum = 0;
        for (int k = 0; k < sensors(); ++k) sum += 1 + kReferenceOffsets[k];
        return sum / sensors();
    }
    fs::path interimFolder() { return data.path() / state().InterimBaseName; }
    std::string today(const char* pattern) { return plat::Format(op->clock().now(), pattern); }

    // The state the reference calibration leaves, as its review page leaves it.
    void afterTheReferenceCalibration() {
        calibdata::CalibState& s = state();
        const acq::stand::ModelSettings& m = planted();
        op->fwd().reference().ApplyTo(s);
        s.AccelerometerSerialNumber = "RA-2201";
        s.AccelDailyCalibrationDate = s.AccelDailyCalibrationTime = op->clock().now();
        s.AccelDailyCalibrationTemp = 22;
        s.AccelDailyCalibrationTemperatureUnit = "Celsius";
        s.ReferenceLoadCellName = "RLC-3300";
        s.CalibrationCenter = "Model Calibration Center";
        s.CalibrationCenterOperator = "Center Operator";
        s.CalCenterIDCode = 12;
        s.PDDXVersionNumber = "1.0";
        s.DeviceOwner = "Model Roads Department";
        s.DeviceDesignationName = "Model FWD";
        s.DeviceModelNumber = m.maker == acq::stand::Maker::Kuab ? "150" : "8002";
        s.DeviceSerialNumber = m.fwdSerial;
        s.OperatorName = m.operatorName;
        s.Manufacturer = m.maker == acq::stand::Maker::Kuab ? calibdata::ManufacturerCode::KUAB
                                                            : calibdata::ManufacturerCode::Dynatest;
        s.EnglishUnits = m.englishUnits;
        s.NumberOfDeflectionSensors = static_cast<std::int16_t>(sensors());
        s.NumberLoadLevels = static_cast<std::int16_t>(m.levelLoadsKilonewtons.size());
        s.NumberDropsPerLoadLevel = static_cast<std::int16_t>(m.dropsPerLevel);
        s.LocationOfFWDDataTransfer = fwdFiles.path().string() + "/";
        // The FWD's last calibration, as its configuration gives it: a year ago.
        plat::DateTime lastCalibration = m.testDate;
        lastCalibration.year -= 1;
        s.SensorCalibrationDate = lastCalibration;
        s.LoadCell.CalibrationCenterDate = lastCalibration;

        s.InterimBaseName = "InterimCal" + today("yyyymmdd");
        s.InterimFileName = s.InterimBaseName + ".DDX";
        fs::create_directories(interimFolder());
        s.DeviceOwnerSNFolder = data.path() / "Calibrations" / s.DeviceOwner / s.DeviceSerialNumber;
        fs::create_directories(*s.DeviceOwnerSNFolder);

        for (int k = 0; k < sensors(); ++k) {
            calibdata::SensorRec& r = s.SensorData(k);
            r.Serial = m.sensors[static_cast<std::size_t>(k)].serial;
            r.InitialGain = m.sensors[static_cast<std::size_t>(k)].initialGain;
            const double gain = trueGain(k) * (1 + kReferenceOffsets[k]);
            r.RefTrial(0).Gain = gain * (1 - 0.0004);
            r.RefTrial(1).Gain = gain * (1 + 0.0004);
            r.InterimGain = gain;
        }
        s.RefTrials = 2;
        s.LoadCell.Serial = m.loadCell.serial;
        s.LoadCell.InitialGain = m.loadCell.initialGain;
        const double loadCellGain = m.loadCell.initialGain / m.loadCell.gainError;
        s.LoadCell.Trial(0).Gain = loadCellGain * (1 - 0.0003);
        s.LoadCell.Trial(1).Gain = loadCellGain * (1 + 0.0003);
        s.LoadCellRefTrials = 2;
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.CurrentProcStep = calibdata::StepCode::SensorRefDrops;
        s.InterimOpen = true;
        SaveInterimCal(s, op->app().pages());
        calibdata::pages::ResultsPage* results = op->app().pages().results;
        results->SelectRefOption();
        results->BringToFront();
        ASSERT_EQ(op->front(), "frmResults");
    }

    // The standard error a relative trial should show, in microns: the scatter of its drops
    // within their sets (every sensor sees the same drop) and the sensors' own noise, over
    // the error's degrees of freedom.
    double expectedStandardError(int trial) {
        const int n = sensors();
        double withinSets = 0;
        for (int set = 0; set < 8; ++set) {
            double mean = 0;
            for (int j = 0; j < 5; ++j)
                mean += op->fwd().truth({acq::stand::TrialKind::Relative, trial, set * 5 + j}).deflectionMicrons / 5;
            for (int j = 0; j < 5; ++j) {
                const double d =
                    op->fwd().truth({acq::stand::TrialKind::Relative, trial, set * 5 + j}).deflectionMicrons;
                withinSets += (d - mean) * (d - mean);
            }
        }
        const double noise = planted().sensors[0].noiseMicrons;
        return std::sqrt(n * withinSets / (39.0 * n - 7) + noise * noise);
    }

    // The final gains as the program writes them into a calibration file and the history.
    std::vector<std::string> finalGainTexts(const char* pattern) {
        std::vector<std::string> out;
        for (int k = 0; k < sensors(); ++k) out.push_back(plat::Format(state().SensorData(k).FinalGain, pattern));
        return out;
    }
    // Gains read back from a file: each sensor's own gain over its true one, relative to the
    // mean of the reference offsets, is 1.
    void expectRecovered(const std::string& gainList, const std::string& where) {
        const std::vector<std::string> gains = items(gainList);
        ASSERT_EQ(static_cast<int>(gains.size()), sensors()) << where;
        for (int k = 0; k < sensors(); ++k)
            EXPECT_NEAR(number(gains[static_cast<std::size_t>(k)]) / trueGain(k) / meanOffset(), 1.0, kGainTolerance)
                << where << ", sensor " << k + 1;
    }
};

class ResultsRoad : public ResultsStage, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        const Road& r = GetParam();
        start(acq::stand::TypicalSettings(r.sensors, r.maker, r.englishUnits));
    }
};

TEST_P(ResultsRoad, TheRelativeCalibrationRecoversThePlantedGainsAndIsAccepted) {
    // Each trial's standard error as the trial page shows it once the file is read.
    struct Shown {
        std::string microns;
        std::uint32_t colour;
    };
    std::vector<Shown> standardErrors;
    op->onCheckpoint = [&](const std::string& name) {
        if (name != "relative file converted") return;
        auto* box = qobject_cast<QLineEdit*>(
            op->control("frmCenterRelative", planted().englishUnits ? "txtStandardError_1" : "txtStandardError_0"));
        standardErrors.push_back({box->text().toStdString(), plat::backColor(box)});
    };
    op->relativeCalibration();
    calibdata::CalibState& s = state();
    ASSERT_EQ(standardErrors.size(), 2u);
    for (int t = 0; t < 2; ++t) {
        const double expected = expectedStandardError(t + 1);
        EXPECT_NEAR(number(standardErrors[static_cast<std::size_t>(t)].microns) / expected, 1.0, 0.1)
            << "trial " << t + 1 << ": " << standardErrors[static_cast<std::size_t>(t)].microns << " against "
            << expected;
        // Within the 3-micron limit: the page marks it as passed.
        EXPECT_EQ(standardErrors[static_cast<std::size_t>(t)].colour, calibdata::pages::ColourGreen)
            << "trial " << t + 1;
    }
    ASSERT_EQ(op->front(), "frmResults");
    ASSERT_EQ(s.RelTrials, 2);
    EXPECT_TRUE(s.SensorRefCalComplete);
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < sensors(); ++k) {
            const calibdata::RelTrialRec& trial = s.SensorData(k).RelTrial(t);
            // The means ratio undoes the sensor's reference offset against the mean one.
            EXPECT_NEAR(trial.AdjFactor * (1 + kReferenceOffsets[k]) / meanOffset(), 1.0, kGainTolerance)
                << "trial " << t + 1 << ", sensor " << k + 1;
            EXPECT_NEAR(trial.Gain / trueGain(k) / meanOffset(), 1.0, kGainTolerance)
                << "trial " << t + 1 << ", sensor " << k + 1;
            EXPECT_NE(trial.DropData(39), 0.0) << "all 40 drops were read";
        }
        // The trial's report: one row a sensor with its relative trial gain.
        const fs::path report =
            interimFolder() / (s.DeviceSerialNumber + " " + today("dd-mm-yyyy") + " .RL" + std::to_string(t + 1));
        const std::string text = plat::readFileBytes(report);
        for (int k = 0; k < sensors(); ++k) {
            const calibdata::SensorRec& r = s.SensorData(k);
            EXPECT_NE(text.find(r.Serial), std::string::npos) << report;
            EXPECT_NE(text.find(plat::Format(r.RelTrial(t).Gain, "0.0000")), std::string::npos)
                << report << ", sensor " << k + 1;
        }
    }
    for (int k = 0; k < sensors(); ++k)
        EXPECT_NEAR(s.SensorData(k).FinalGain / trueGain(k) / meanOffset(), 1.0, kGainTolerance) << "sensor " << k + 1;

    op->results();
    ASSERT_EQ(op->front(), "frmResults");
    EXPECT_TRUE(s.LoadCellCalComplete);
    EXPECT_TRUE(s.SensorRelCalComplete);
    EXPECT_EQ(s.CurrentProcedure, calibdata::ProcedureCode::Results);
    calibdata::pages::ResultsPage* results = op->app().pages().results;
    EXPECT_EQ(results->RefOptionColour(), calibdata::pages::ColourGreen);
    EXPECT_EQ(results->LoadCellOptionColour(), calibdata::pages::ColourGreen);
    const std::string verdict =
        qobject_cast<QPlainTextEdit*>(op->control("frmResults", "txtRelMsg"))->toPlainText().toStdString();
    EXPECT_NE(verdict.find("Final Acceptance Critera are met for all sensors."), std::string::npos) << verdict;
    // The accepted final gains, rounded to 8 decimals, in the relative calibration table.
    auto* grid = qobject_cast<QTableWidget*>(op->control("frmResults", "grdRelCal"));
    ASSERT_NE(grid->item(0, 3), nullptr);
    EXPECT_EQ(grid->item(0, 3)->text().trimmed(), QStringLiteral("Accepted"));
    for (int k = 0; k < sensors(); ++k) {
        const double gain = s.SensorData(k).FinalGain;
        EXPECT_DOUBLE_EQ(gain, number(plat::Format(gain, "0.00000000"))) << "sensor " << k + 1;
        ASSERT_NE(grid->item(2 + k, 3), nullptr);
        EXPECT_EQ(grid->item(2 + k, 3)->text().toStdString(), plat::Format(gain, "0.000")) << "sensor " << k + 1;
    }
    EXPECT_NEAR(s.LoadCell.NewGain * planted().loadCell.gainError / planted().loadCell.initialGain, 1.0,
                kGainTolerance);
}

TEST_P(ResultsRoad, TheFilesTheHistoryAndTheCertificateHoldTheFinalGains) {
    op->relativeCalibration();
    op->results();
    const fs::path historyFile = op->history();
    op->calibrationFiles();
    const fs::path pdf = printed.path() / "Certificate.pdf";
    op->certificate(pdf);
    calibdata::CalibState& s = state();
    EXPECT_EQ(op->front(), "frmMainMenu");
    EXPECT_TRUE(s.CertificationComplete);

    std::vector<std::string> serials;
    for (int k = 0; k < sensors(); ++k) serials.push_back(s.SensorData(k).Serial);
    const std::string gains = joined(finalGainTexts("#0.0000"), ", ");
    expectRecovered(gains, "the formatted final gains");

    // The calibration result: in the interim folder, the center's and the FWD's copies.
    ASSERT_TRUE(s.DeviceOwnerSNDateFolder.has_value());
    const fs::path dateFolder = *s.DeviceOwnerSNDateFolder;
    EXPECT_EQ(dateFolder, *s.DeviceOwnerSNFolder / today("yyyymmdd"));
    const std::string output = "DARAveibrationOutput " + today("dd-mmm-yyyy") + ".ddx";
    // The date folder's copy is the interim folder's file as it is, its own name included.
    const fs::path result = interimFolder() / "DARAveibration.ddx";
    EXPECT_EQ(plat::readFileBytes(dateFolder / "DARAveibration.ddx"), plat::readFileBytes(result));
    for (const fs::path& file : {result, dateFolder / output, fwdFiles.path() / output}) {
        const plat::IniFile ini = plat::IniFile::load(file);
        EXPECT_EQ(ini.get("Device Calibration", "SensorCalibrationCenterGain"), gains) << file;
        EXPECT_EQ(ini.get("Device Calibration", "SensorCalibrationCenterDate"), today("dd-mmm-yyyy")) << file;
        EXPECT_EQ(ini.get("Device Calibration", "LoadCellCalibrationCenterGain"),
                  plat::Format(s.LoadCell.NewGain, "#0.0000"))
            << file;
        EXPECT_EQ(ini.get("Device Information", "DeviceSerialNumber"), planted().fwdSerial) << file;
        EXPECT_EQ(ini.get("Device Information", "SensorSerialNumbers"), joined(serials, ", ")) << file;
        EXPECT_EQ(ini.get("Operations Information", "FileName"), file.string()) << file;
    }
    // The record of the calibration: the interim calibration as accepted, under its own name.
    const plat::IniFile record =
        plat::IniFile::load(dateFolder / ("DARAveibrationRecord " + today("dd-mmm-yyyy") + ".ddx"));
    EXPECT_EQ(record.get("Device Calibration", "NewSensorCalibrationCenterGain"),
              joined(finalGainTexts("0.00000000"), ", "));

    // The history: this calibration after the one the FWD brought.
    const plat::IniFile history = plat::IniFile::load(historyFile);
    EXPECT_EQ(history.get("Device Calibration", "NumberCalibrations"), "2");
    EXPECT_EQ(history.get("Device Calibration_2", "SensorCalibrationCenterGain"), gains);
    EXPECT_EQ(history.get("Device Calibration_2", "SensorSerialNumbers"), joined(serials, ","));
    EXPECT_EQ(history.get("Device Calibration_2", "NumberOfDeflectionSensors"), std::to_string(sensors()));
    EXPECT_EQ(history.get("Device Calibration_2", "LoadCellCalibrationCenterGain"), plat::CStr(s.LoadCell.NewGain));
    EXPECT_EQ(history.get("Device Calibration_1", "SensorSerialNumbers"), joined(serials, ","));

    // The certificate: saved twice, printed once.
    const std::string certificateName = "CalibrationCertificate" + today("dd-mmm-yyyy") + ".rtf";
    const std::string rtf = plat::readFileBytes(dateFolder / certificateName);
    EXPECT_EQ(plat::readFileBytes(interimFolder() / certificateName), rtf);
    EXPECT_NE(rtf.find(planted().fwdSerial), std::string::npos);
    for (int k = 0; k < sensors(); ++k)
        EXPECT_NE(rtf.find(serials[static_cast<std::size_t>(k)] + "\\tab "), std::string::npos) << "sensor " << k + 1;
    const std::string text = e2e::Operator::pdfText(pdf);
    EXPECT_NE(text.find(planted().fwdSerial), std::string::npos) << text;
    EXPECT_NE(text.find(plat::Format(s.LoadCell.NewGain, "0.000")), std::string::npos) << text;
    // Each sensor's line: its serial, ..., its final gain last.
    for (int k = 0; k < sensors(); ++k) {
        const std::size_t at = text.find(serials[static_cast<std::size_t>(k)]);
        ASSERT_NE(at, std::string::npos) << "sensor " << k + 1 << "\n" << text;
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t last = line.find_last_not_of(" \t\r");
        const std::size_t start = line.find_last_of(" \t", last);
        EXPECT_EQ(line.substr(start + 1, last - start), plat::Format(s.SensorData(k).FinalGain, "0.000"))
            << "sensor " << k + 1 << ": " << line;
    }
}

// A sensor far off its gain fails both final criteria: the relative calibration is not
// accepted, the page names the sensor, and only the load cell's files are offered.
TEST_F(ResultsStage, ASensorOutsideTheFinalCriteriaKeepsTheRelativeCalibrationOpen) {
    acq::stand::ModelSettings settings = acq::stand::TypicalSettings(7);
    settings.sensors[2].gainError = 0.96;
    start(settings);
    op->relativeCalibration();
    op->results();
    calibdata::CalibState& s = state();
    ASSERT_EQ(op->front(), "frmResults");
    EXPECT_GT(std::abs(s.SensorData(2).FinalGain / s.SensorData(2).InitialGain - 1), 0.01);
    EXPECT_GT(s.SensorData(2).FinalGain, 1.02);
    EXPECT_FALSE(s.RelCalCriteriaMet);
    EXPECT_FALSE(s.SensorRelCalComplete);
    EXPECT_TRUE(s.LoadCellCalComplete);
    EXPECT_NE(op->app().pages().results->RefOptionColour(), calibdata::pages::ColourGreen);
    const std::string verdict =
        qobject_cast<QPlainTextEdit*>(op->control("frmResults", "txtRelMsg"))->toPlainText().toStdString();
    EXPECT_NE(verdict.find("One of more sensors needs to have Criterion 3 (Historical trend) checked.\n"
                           "Sensor 3:(GP-4103) failed Final Acceptance Criteria 1 and 2."),
              std::string::npos)
        << verdict;
    EXPECT_EQ(verdict.find("Sensor 1:"), std::string::npos) << verdict;
    EXPECT_FALSE(op->control("frmResults", "cmdPrintPDDX_0")->isVisible());
    EXPECT_FALSE(op->control("frmResults", "cmdPrintPDDX_1")->isVisible());
    // The load cell's button stands in the load cell view.
    EXPECT_TRUE(op->control("frmResults", "cmdPrintPDDX_2")->isVisibleTo(op->control("frmResults", "fraLoadCell")));
}

INSTANTIATE_TEST_SUITE_P(, ResultsRoad,
                         testing::Values(Road{"SevenSensorsEnglishDynatest", 7, acq::stand::Maker::Dynatest, true},
                                         Road{"NineSensorsMetricKuab", 9, acq::stand::Maker::Kuab, false}),
                         [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
