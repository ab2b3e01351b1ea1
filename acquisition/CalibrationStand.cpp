#include "acquisition/CalibrationStand.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace acq::stand {

namespace {
plat::DateTime daysBefore(const plat::DateTime& d, double days) { return plat::FromSerial(plat::ToSerial(d) - days); }

// The operator is told of an FWD data file that the stand could not write; the stand works on.
void reportUnwrittenTrialFile(const std::exception& e) {
    plat::MsgBox(std::string("The calibration stand could not write the FWD's data file: ") + e.what(),
                 plat::vbOKOnly + plat::vbExclamation);
}
}  // namespace

ModelSettings StandSettings() {
    ModelSettings m = TypicalSettings(7, Maker::Dynatest, true);
    // The shortest trials the setup accepts: three load levels of six drops.
    m.levelLoadsKilonewtons = {27, 49, 71};
    m.dropsPerLevel = 6;
    return m;
}

ReferenceInstruments StandInstruments() {
    ReferenceInstruments r = TypicalReferenceInstruments();
    r.accelChannel = 1;
    r.loadCellChannel = 1;
    r.remoteButtonChannel = 2;
    r.tempChannel = 0;
    return r;
}

void FillCenterConfiguration(calibdata::CalibState& s, const ModelSettings& settings,
                             const ReferenceInstruments& reference, const plat::DateTime& now,
                             const plat::DateTime& dailyCheck, const std::filesystem::path& fwdFolder) {
    reference.ApplyTo(s);
    s.PDDXVersionNumber = "1.0";
    s.DecimalSymbol = ".";
    s.DelimiterSymbol = ",";
    s.CalCenterIDCode = static_cast<std::int16_t>(kCenterID);
    s.CalibrationCenter = kCenterName;
    s.CalibrationCenterOperator = "";
    s.SignalConditionerSerialNumber = "SC-2210";
    s.AtoDBoardSerialNumber = "KUSB-3108-0417";
    s.ReferenceLoadCellName = "RLC-5521";
    s.ReferenceLoadCellExcitationVolts = 10;
    s.ReferenceLoadCellGain = "500";
    s.UseBCalPosition = true;
    s.ReferenceLoadCellCalibrationDate = daysBefore(now, 120);
    s.EnglishUnits = settings.englishUnits;
    s.AccelerometerSerialNumber = "AC-3301";
    s.AccelerometerModelNumber = "SA-307HP";
    s.AccelExcitationVolts = 15;
    s.AccelGain = "1";
    s.AccelReferenceCalibrationDate = daysBefore(now, 200);
    s.AccelDailyCalibrationDate = dailyCheck;
    s.AccelDailyCalibrationTime = dailyCheck;
    s.AccelDailyCalibrationTemp = settings.temperatureC;
    s.AccelDailyCalibrationTemperatureUnit = "Celsius";
    // The center's trigger, well inside the first swing of the model's lowest drop (about
    // 0.3 g), so that the trigger page's test drop finds a band around it.
    s.AccelSensitivity = 0.15;
    std::string folder = fwdFolder.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    s.LocationOfFWDDataTransfer = folder;
}

CalibrationStand::CalibrationStand(calibdata::CalibState& state, acq::EmulatedBoard& board,
                                   std::filesystem::path folder, ModelSettings settings, ReferenceInstruments reference)
    : state_(state), board_(board), folder_(std::move(folder)), fwd_(std::move(settings), reference) {
    fwd_.attach(board_);
    board_.setStartHandler([this] { captureArmed(); });
    try {
        writeFiles();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Skellmar: the calibration stand's files: %s\n", e.what());
    }
}

CalibrationStand::~CalibrationStand() {
    board_.setStartHandler({});
    board_.setWaveform({});
}

void CalibrationStand::setModel(ModelSettings settings, ReferenceInstruments reference) {
    fwd_ = ModelFWD(std::move(settings), reference);
    fwd_.attach(board_);
    written_.clear();
    fieldTrials_ = 0;
    writeFiles();
}

// Spelt as the update's file dialog filters (*.ini).
std::filesystem::path CalibrationStand::centerConfigFile() const { return folder_ / "OrvaneCenterConfig.ini"; }

std::filesystem::path CalibrationStand::configFile() const {
    return folder_ / fwd_.configFileName();
}

std::filesystem::path CalibrationStand::historyFile() const {
    return folder_ / (fwd_.settings().fwdSerial + " History.ddx");
}

std::filesystem::path CalibrationStand::fieldTrialFile(int trial, bool replacement) const {
    return folder_ / fwd_.trialFileName((replacement ? "Replace" : "Monthly") + std::to_string(trial));
}

namespace {
// The FWD's calibration history at `path`: the FWD's identity (its serial, the model number
// before the serial's dash, its name as the setup's FWD folder: the serial), two calibrations
// at the stand's center 730 and 365 days before `today`, the later one with the gains the
// FWD's configuration file gives, the earlier with gains a little off them.
std::string historyText(const ModelSettings& m, const std::filesystem::path& path, const plat::DateTime& today) {
    const std::string& eol = plat::kCrLf;
    std::string serials;
    for (const PlantedSensor& p : m.sensors) serials += (serials.empty() ? "" : ",") + p.serial;
    const std::string n = std::to_string(m.sensors.size());
    // One calibration: its date, the load cell's gain and the sensors' gains as the center
    // gave them (four decimals, as the update writes them for a Dynatest FWD).
    auto calibration = [&](int number, const plat::DateTime& date, double loadCellGain,
                           const std::vector<double>& gains) {
        const std::string day = plat::Format(date, "dd-mmm-yyyy");
        std::string list;
        for (double g : gains) list += (list.empty() ? "" : ", ") + plat::Format(g, "#0.0000");
        std::string t = "[Device Calibration_" + std::to_string(number) + "]" + eol;
        t += "LoadCellSerialNumber = " + m.loadCell.serial + eol;
        t += "LoadCellCalibrationCenterDate = " + day + eol;
        t += "LoadCellCalibrationCenterGain = " + plat::Format(loadCellGain, "0.00000000") + eol;
        t += "NumberOfDeflectionSensors = " + n + eol;
        t += "SensorCalibrationCenterDate = " + day + eol;
        t += "SensorSerialNumbers = " + serials + eol;
        t += "SensorCalibrationCenterGain = " + list + eol;
        t += "CalCenterIDCode = " + std::to_string(kCenterID) + eol + eol;
        return t;
    };
    const std::size_t dash = m.fwdSerial.find('-');
    std::string t = "[Device Information]" + eol;
    t += "DeviceDesignationName = " + m.fwdSerial + eol;
    t += "DeviceModelNumber = " + m.fwdSerial.substr(0, dash) + eol;
    t += "DeviceSerialNumber = " + m.fwdSerial + eol + eol;
    t += "[Operations Information]" + eol;
    t += "FileName = " + path.string() + eol + eol;
    t += "[Device Configuration]" + eol;
    t += "NumberOfDeflectionSensors = " + n + eol + eol;
    t += "[Device Calibration]" + eol;
    t += "NumberCalibrations = 2" + eol + eol;
    // The earlier calibration found gains a little off those of the later one, which the FWD
    // still has.
    std::vector<double> earlier, later;
    for (std::size_t k = 0; k < m.sensors.size(); ++k) {
        later.push_back(m.sensors[k].initialGain);
        earlier.push_back(m.sensors[k].initialGain * (k % 2 ? 1.0021 : 0.9983));
    }
    t += calibration(1, daysBefore(today, 730), m.loadCell.initialGain * 1.0035, earlier);
    t += calibration(2, daysBefore(today, 365), m.loadCell.initialGain, later);
    return t;
}
}  // namespace

void CalibrationStand::writeFiles() {
    std::filesystem::create_directories(folder_);
    fwd_.writeConfigFile(folder_);
    // Written anew at every start, dated from today: the reference instruments' certificates
    // stay current, and the daily flip calibration is of two days before, so that the setup
    // asks for today's.
    const plat::DateTime now = plat::Now();
    const plat::DateTime today{now.year, now.month, now.day, 0, 0, 0};
    const plat::DateTime dailyCheck = plat::FromSerial(plat::ToSerial(today) - 2 + 8.0 / 24);
    auto center = std::make_unique<calibdata::CalibState>();
    FillCenterConfiguration(*center, fwd_.settings(), fwd_.reference(), today, dailyCheck, folder_);
    RewriteCenterConfig(*center, centerConfigFile());
    // The history keeps what the program appended to it.
    const std::filesystem::path history = historyFile();
    if (!std::filesystem::exists(history))
        plat::writeFileAtomic(history, historyText(fwd_.settings(), std::filesystem::absolute(history), today));
}

std::string CalibrationStand::trialFileName(TrialKind kind, int trial) {
    return (kind == TrialKind::LoadCell ? "LCTrial" : kind == TrialKind::Sensor ? "Reference" : "Relative") +
           std::to_string(trial);
}

std::optional<DropId> CalibrationStand::dropForCapture() const {
    const calibdata::CalibState& s = state_;
    if (s.FlipCaptureRunning) return std::nullopt;
    const int level = std::max<int>(s.CurrentLoadLevel, 1);
    switch (s.CurrentProcedure) {
    case calibdata::ProcedureCode::LoadCell:
    case calibdata::ProcedureCode::SensorReference: {
        const bool loadCell = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell;
        const int drop = std::max<int>(s.CurrentDrop, 1);
        return DropId{loadCell ? TrialKind::LoadCell : TrialKind::Sensor,
                      (loadCell ? s.LoadCellRefTrials : s.RefTrials) + 1,
                      (level - 1) * fwd_.settings().dropsPerLevel + drop - 1};
    }
    case calibdata::ProcedureCode::TriggerLevel:
    case calibdata::ProcedureCode::NumberOfDrops:
        // A test drop of the chosen load level, of no trial.
        return DropId{TrialKind::Sensor, 0, (level - 1) * fwd_.settings().dropsPerLevel};
    default: return std::nullopt;
    }
}

void CalibrationStand::captureArmed() {
    const calibdata::CalibState& s = state_;
    fwd_.clearDrop();
    if (s.FlipCaptureRunning) return;
    fwd_.setShape(s.NumberLoadLevels, s.CurrentProcedure == calibdata::ProcedureCode::LoadCell ||
                                              s.CurrentProcedure == calibdata::ProcedureCode::SensorReference
                                          ? s.NumberDropsPerLoadLevel
                                          : 0);
    const std::optional<DropId> drop = dropForCapture();
    if (!drop) return;
    // The reference accelerometer sits upright on the pavement for a deflection drop.
    if (drop->kind == TrialKind::Sensor) fwd_.setConditioner(acq::BenchSetup::AccelUpright);
    fwd_.setDrop(*drop);
    if (drop->trial < 1) return;
    // The FWD's file of the trial with this drop added.
    int& count = written_[{static_cast<int>(drop->kind), drop->trial}];
    count = std::max(count, drop->index + 1);
    try {
        fwd_.writeTrialFile(folder_, trialFileName(drop->kind, drop->trial), drop->kind, drop->trial, count);
    } catch (const std::exception& e) {
        reportUnwrittenTrialFile(e);
    }
}

void CalibrationStand::setUp(acq::BenchSetup what) { fwd_.setConditioner(what); }

void CalibrationStand::dropFieldRelativeTrial(int trial, bool replacement) {
    // Every trial asked for is new drops, a trial dropped again (after a rejected one) too.
    ++fieldTrials_;
    try {
        std::filesystem::create_directories(folder_);
        plat::writeFileAtomic(fieldTrialFile(trial, replacement),
                              fwd_.trialFileText(TrialKind::FieldRelative, fieldTrials_));
    } catch (const std::exception& e) {
        reportUnwrittenTrialFile(e);
    }
}

void CalibrationStand::dropRelativeTrial(int trial, const std::string& fileName) {
    try {
        std::filesystem::create_directories(folder_);
        fwd_.writeTrialFile(folder_, fileName, TrialKind::Relative, trial);
    } catch (const std::exception& e) {
        reportUnwrittenTrialFile(e);
    }
}

}  // namespace acq::stand
