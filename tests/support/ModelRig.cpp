/*
 * ReferenceRig joins a simulated FWD model to an emulated acquisition board, in-memory buffers, a
 * simulated clock and the program's calibration state, so that tests can run reference and
 * relative calibration steps through the program's own drop, converter and reader code. The
 * constructor installs the simulated clock in the global seams (the destructor puts back the
 * previous one), fills the state from the settings and reference instruments, wires board, time,
 * DAQ and trigger together and computes the accelerometer flip calibration. captureTrial captures
 * every drop of a trial; fwdDataStep then has the model write the FWD's trial file, converts and
 * reads it, copies the reference peaks the drops left in the state and fits the trial. Both take
 * the trial number from the completed count plus one, and only fwdDataStep raises that count, so a
 * capture and the following data step of a kind belong to the same trial.
 */
#include "tests/support/ModelRig.h"

#include "acquisition/CaptureWait.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "converter/Conversion.h"
#include "drops/DropResults.h"
#include "fwddata/TrialFit.h"
#include "relative/CenterAnalysis.h"
#include "platform/FakeSeams.h"
#include "platform/Seams.h"
#include "setup/AccelCalibration.h"

#include <stdexcept>

namespace acq::stand {

namespace {
// A capture that has not ended after this many simulated seconds never will (no trigger).
constexpr double kWaitLimitSeconds = 60;
}  // namespace

// The clock in place before the rig is kept so the destructor can restore it.
ReferenceRig::ReferenceRig(ModelSettings settings, const std::filesystem::path& folder, ReferenceInstruments reference)
    : settings_(settings),
      folder_(folder),
      fwd_(std::move(settings), reference),
      clock_(std::make_shared<SimulatedClock>(settings_.testDate)),
      previousClock_(plat::seams().clock),
      state_(std::make_unique<calibdata::CalibState>()),
      record_(std::make_unique<drops::DropRecord>()),
      buffers_(std::make_shared<acq::MemoryBufferLibrary>()),
      board_(std::make_shared<acq::EmulatedBoard>(*buffers_)) {
    // From here on, any code that reads the seams' clock sees simulated time.
    plat::seams().clock = clock_;

    calibdata::CalibState& s = *state_;
    // The reference instruments are applied first; the fields set from the settings below take
    // precedence over them.
    reference.ApplyTo(s);
    s.ProgramFolder = folder_;
    s.EnglishUnits = settings_.englishUnits;
    s.Manufacturer =
        settings_.maker == Maker::Dynatest ? calibdata::ManufacturerCode::Dynatest : calibdata::ManufacturerCode::KUAB;
    s.NumberLoadLevels = static_cast<std::int16_t>(fwd_.levels());
    s.NumberDropsPerLoadLevel = static_cast<std::int16_t>(settings_.dropsPerLevel);
    s.TotalDrops = static_cast<std::int16_t>(fwd_.dropsPerTrial());
    s.NumberOfDeflectionSensors = static_cast<std::int16_t>(settings_.sensors.size());
    // What the setup takes from the FWD's configuration file.
    s.DeviceSerialNumber = settings_.fwdSerial;
    s.LoadCell.Serial = settings_.loadCell.serial;
    s.LoadCell.InitialGain = settings_.loadCell.initialGain;
    for (std::size_t k = 0; k < settings_.sensors.size(); ++k) {
        s.SensorData(static_cast<long long>(k)).Serial = settings_.sensors[k].serial;
        s.SensorData(static_cast<long long>(k)).InitialGain = settings_.sensors[k].initialGain;
    }

    fwd_.attach(*board_);
    // The simulated time takes the seams' timers cast to the fake timers type.
    time_ = std::make_unique<SimulatedTime>(fwd_, *clock_, dynamic_cast<plat::FakeTimers*>(plat::seams().timers.get()));
    daq_ = std::make_unique<acq::frmDAQ>(s, board_, buffers_);
    // The DAQ's waits run on the simulated time's event loop, and its trigger is set before the
    // board is found and initialised.
    daq_->setEventLoop(time_->eventLoop());
    trigger_ = std::make_unique<drops::SoftwareTrigger>(s, *record_);
    daq_->setTrigger(trigger_.get());
    daq_->FindBoard();
    daq_->InitializeBoard();
    // A failed flip calibration ends construction with an exception; AccelConstantsComputed is set
    // only after it succeeds.
    if (!setup::AccelCalibration(s, *daq_).ComputeAccelFlipCalibration())
        throw std::logic_error("the model's accelerometer certificate gives no correction");
    s.AccelConstantsComputed = true;

    // The drop code's wait hook ignores its arguments and waits for a block on the rig's own DAQ
    // and state.
    hooks_.wait = [this](acq::frmDAQ&, const calibdata::CalibState&, double) { return waitForBlock(); };
}

ReferenceRig::~ReferenceRig() {
    // The DAQ is destroyed while the simulated clock is still installed; the other members go
    // after the clock is restored.
    daq_.reset();
    plat::seams().clock = previousClock_;
}

drops::WaitResult ReferenceRig::waitForBlock() {
    // A timeout, like any value outside the four listed, falls through to TimedOut.
    switch (acq::WaitForBlock(*daq_, *state_, kWaitLimitSeconds)) {
    case acq::CaptureWaitResult::Captured: return drops::WaitResult::Captured;
    case acq::CaptureWaitResult::Stopped: return drops::WaitResult::Stopped;
    case acq::CaptureWaitResult::Failed: return drops::WaitResult::Failed;
    case acq::CaptureWaitResult::TimedOut: break;
    }
    return drops::WaitResult::TimedOut;
}

int ReferenceRig::nextTrial(TrialKind kind) const {
    // Load-cell trials count in LoadCellRefTrials, every other kind in RefTrials.
    return (kind == TrialKind::LoadCell ? state_->LoadCellRefTrials : state_->RefTrials) + 1;
}

drops::CaptureOutcome ReferenceRig::captureDrop(TrialKind kind, int index) {
    calibdata::CalibState& s = *state_;
    s.CurrentProcedure =
        kind == TrialKind::LoadCell ? calibdata::ProcedureCode::LoadCell : calibdata::ProcedureCode::SensorReference;
    const drops::LevelAndDrop at = drops::LevelAndDropOf(index, s.NumberDropsPerLoadLevel);
    s.CurrentLoadLevel = at.level;
    s.CurrentDrop = at.drop;
    // The conditioner is set upright for every drop, and the model is told which drop to produce,
    // then cleared whatever the outcome.
    fwd_.setConditioner(Conditioner::AccelUpright);
    fwd_.setDrop(DropId{kind, nextTrial(kind), index});
    const drops::CaptureOutcome outcome = kind == TrialKind::LoadCell
                                              ? drops::CaptureLoadCellDrop(s, *record_, *daq_, hooks_)
                                              : drops::CaptureAccelDrop(s, *record_, *daq_, hooks_);
    fwd_.clearDrop();
    // Only an analysed drop is stored, after its index is recorded; a store that reports a problem
    // throws with that text.
    if (outcome == drops::CaptureOutcome::Analysed) {
        record_->DropIndex = static_cast<std::int16_t>(index);
        if (auto problem = drops::StoreAcceptedDrop(s, *record_)) throw std::logic_error(*problem);
    }
    return outcome;
}

std::vector<drops::CaptureOutcome> ReferenceRig::captureTrial(TrialKind kind) {
    // The peaks are zeroed first, so a drop that is not analysed leaves 0 for its reference peak.
    state_->TotalDrops = static_cast<std::int16_t>(fwd_.dropsPerTrial());
    for (int i = 0; i < state_->TotalDrops; ++i) state_->RefPeaks(i) = 0;
    std::vector<drops::CaptureOutcome> outcomes;
    // One outcome per drop in order; a failed drop does not stop the rest.
    for (int i = 0; i < state_->TotalDrops; ++i) outcomes.push_back(captureDrop(kind, i));
    return outcomes;
}

std::filesystem::path ReferenceRig::fwdDataStep(TrialKind kind, fwddata::FWDReadResult* read) {
    calibdata::CalibState& s = *state_;
    // Read before the count is raised, so this is the same number captureDrop used.
    const int trial = nextTrial(kind);
    s.CurrentProcedure =
        kind == TrialKind::LoadCell ? calibdata::ProcedureCode::LoadCell : calibdata::ProcedureCode::SensorReference;
    if (kind == TrialKind::LoadCell)
        ++s.LoadCellRefTrials;
    else
        ++s.RefTrials;

    // The file is named by kind and trial, for example "LoadCell1" or "Sensors2".
    const std::string name = (kind == TrialKind::LoadCell ? "LoadCell" : "Sensors") + std::to_string(trial);
    const std::string converted = convert(fwd_.writeTrialFile(folder_, name, kind, trial));
    calibdata::PDDXFile pddx;
    ReadPDDXFile(converted, pddx, false, s);
    const fwddata::FWDReadResult result = fwddata::ReadFWDPeaks(pddx, s, converted);
    if (read) *read = result;
    // Peaks are copied and the trial fitted only when the file read; the converted path is
    // returned either way.
    if (result.status == fwddata::FWDReadStatus::Read) {
        // The trial keeps its reference peaks beside the FWD's readings.
        for (int i = 0; i < s.TotalDrops; ++i) {
            if (kind == TrialKind::LoadCell) {
                s.LoadCell.Trial(trial - 1).RefDropData(i) = s.RefPeaks(i);
            } else {
                // Every sensor gets the same reference peaks, under the zero-based trial index.
                for (int k = 0; k < s.NumberOfDeflectionSensors; ++k) s.SensorData(k).RefTrial(trial - 1).RefDropData(i) = s.RefPeaks(i);
            }
        }
        if (kind == TrialKind::LoadCell)
            fwddata::FitLoadCellTrial(s);
        else
            fwddata::FitSensorTrial(s);
    }
    return converted;
}

std::string ReferenceRig::convert(const std::filesystem::path& file) const {
    // The converter runs in direct output and command-line mode, with an output name derived from
    // the input path; anything but Written throws.
    velkorn::ConverterRunState converter;
    converter.DirectOutput = true;
    converter.CommandLineMode = true;
    converter.CurrentFileType = fwd_.trialFileType();
    converter.OutputFileName = calibdata::OutputFileNameFor(file.string());
    if (velkorn::GetDataNow(converter, file.string()) != velkorn::GetDataResult::Written)
        throw std::runtime_error("the converter wrote nothing for " + file.string());
    return converter.OutputFileName;
}

std::filesystem::path ReferenceRig::relativeStep() {
    calibdata::CalibState& s = *state_;
    // The trial number is the completed relative trials plus one.
    const int trial = s.RelTrials + 1;
    const std::string converted =
        convert(fwd_.writeTrialFile(folder_, "Relative" + std::to_string(trial), TrialKind::Relative, trial));
    relative::ReadCenterRelativeTrial(converted, s);
    return converted;
}

}  // namespace acq::stand
