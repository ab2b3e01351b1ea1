#pragma once
// The model FWD on the calibration stand: what the emulated board shows the program (through
// CalibrationStand, which drives it from the calibration's steps) and what the tests and
// benchmarks drive directly.
//
// What it stands for:
//  - the FWD itself: a drop of a load level gives a half-sine load pulse and, at the
//    reference point, a smooth deflection pulse (sin^4) whose peak follows the load;
//  - the center's reference instruments as the acquisition board sees them: the reference
//    accelerometer's output is the second derivative of that deflection in g, turned into
//    volts through the certificate cubic in reverse; the reference load cell's output is
//    the load through its polynomial in reverse; both with noise;
//  - everything else the calibration reads from the board: the signal conditioner's static
//    readings (unbalanced zero, balanced zero, +CAL, -CAL), the accelerometer at rest
//    upright or upside down (flip calibration), the temperature channel, the remote button;
//  - the FWD's own side: each deflection sensor and the FWD's load cell read the true peak
//    times a planted gain error, with noise; the model writes the FWD's configuration file
//    and, for each trial, its data file (Dynatest F25 or KUAB) drop for drop in the order
//    the reference captured them.
//
// Deterministic: the drop's truth and every noise value come from counter-based random
// numbers keyed by the seed, the trial, the sensor (or reference channel), the drop and the
// sample, never from a sequence, so a run repeated, resumed or taken in another order gives
// the same numbers.
//
// The FWD drops at a fixed sample of every capture (0.8 s in): a capture that triggers at
// once (initial burst, flip calibration block) ends before that and sees the instrument at
// rest; an armed capture waits for the pulse and keeps about 5000 samples before it.
#include "acquisition/Bench.h"
#include "acquisition/EmulatedBoard.h"
#include "calibdata/Units.h"
#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace calibdata { struct CalibState; }

namespace acq::stand {

// The program's constants, so that its conversions give back what the model put in.
using calibdata::units::kKilonewtonsPerPound;
using calibdata::units::kMicronsPerMil;
using calibdata::units::kPlatePi;  // the FWD data step turns pressures into loads with it
using calibdata::units::kStandardGravity;
inline constexpr double kSampleRate = 15000.0;

// Which trial a drop belongs to; trials are numbered from 1 as the drop files are. A
// relative trial at the center has every sensor in one stand and 40 drops at the highest
// load level; the FWD reads it with the gains it came with, as every other trial. A field
// relative trial (monthly, or after a sensor was replaced) has as many sets of 5 recorded
// drops as the FWD has sensors, all from the highest load level, the sensors moved one stand
// position between sets (the FWD's file holds the recorded drops only, not the seating
// drops of each set).
enum class TrialKind { LoadCell, Sensor, Relative, FieldRelative };
inline constexpr int kRelativeTrialDrops = 40;
inline constexpr int kFieldDropsPerSet = 5;

struct DropId {
    TrialKind kind = TrialKind::Sensor;
    int trial = 1;
    int index = 0;  // 0-based over the trial's levels: (level - 1) * drops per level + drop - 1
    bool operator==(const DropId&) const = default;
};

// The center's reference instruments, as the center configuration gives them.
struct ReferenceInstruments {
    std::array<double, 4> accelCubic{};  // certificate: g = c0 + c1 v + c2 v^2 + c3 v^3
    double accelPlus1GVolts = 0;         // certificate DC outputs; p(+) = +1 g, p(-) = -1 g
    double accelMinus1GVolts = 0;
    std::array<double, 5> loadCellPoly{};  // load = c0 v + c1 v^2 + ... + c4 v^5
    bool loadCellInPounds = true;          // the polynomial gives pound-force (else kN)
    double unbalancedZeroVolts = 0;        // stored signal-conditioner values
    double plusCalVolts = 0;
    double minusCalVolts = 0;
    std::int16_t accelChannel = 0, loadCellChannel = 1, remoteButtonChannel = 2, tempChannel = 3;

    // The values a center configuration holds (reads the state's shared variables).
    static ReferenceInstruments From(const calibdata::CalibState& state);
    // Writes them into the state as reading the center configuration would, together with
    // trigger levels and the daily flip values of an accelerometer that agrees with its
    // certificate today.
    void ApplyTo(calibdata::CalibState& state) const;
};

// A consistent set: a slightly non-linear accelerometer of about 0.5 g/V whose
// certificate DC outputs solve its cubic exactly, a 2400 lbf/V load cell.
ReferenceInstruments TypicalReferenceInstruments();

enum class Maker { Dynatest, Kuab };

struct PlantedSensor {
    std::string serial;
    double initialGain = 1.0;   // what the FWD's configuration file gives
    double gainError = 1.0;     // the FWD reads gainError x the true deflection
    double noiseMicrons = 0.3;  // standard deviation of its reading
};

struct PlantedLoadCell {
    std::string serial = "LC-7001";
    double initialGain = 1.0;
    double gainError = 1.0;
    double noiseKilonewtons = 0.02;
};

struct ModelSettings {
    std::uint64_t seed = 24;
    Maker maker = Maker::Dynatest;
    bool englishUnits = true;  // units of the FWD's files (the calibration's units)
    std::string fwdSerial = "8002-241";
    std::string operatorName = "Model Operator";
    PlantedLoadCell loadCell;
    std::vector<PlantedSensor> sensors;

    std::vector<double> levelLoadsKilonewtons{27, 40, 53, 71};  // one per load level
    int dropsPerLevel = 6;
    double dropScatter = 0.01;           // relative standard deviation of a drop's load
    double micronsPerKilonewton = 8.0;   // deflection at the reference point
    double loadPulseMs = 30;             // half-sine
    double deflectionPulseMs = 40;       // sin^4: continuous acceleration
    std::int64_t dropAtSample = 12000;   // within every capture

    double accelNoiseVolts = 0.0004;     // white noise on the reference signals
    double loadCellNoiseVolts = 0.0004;
    double staticNoiseVolts = 0.0005;    // on single readings (their mean of ten is exact)
    // The signal conditioner's gain today against the day its shunt readings were stored:
    // the shunt readings and the load cell's output both carry it, so that the program's
    // shunt correction (volts divided by the measured over the stored span) gives the true
    // load back.
    double shuntFactor = 1.0;
    double balancedZeroVolts = 0.001;    // what remains after the auto balance
    double temperatureC = 22.0;          // 10 mV per degree on the temperature channel

    double plateRadiusMm = 150;
    plat::DateTime testDate{2026, 12, 14, 9, 30, 0};  // written into the FWD's files
    // The 40 drops of a relative trial come one after another from one height: their loads
    // repeat closer than the drops of a reference trial scatter (relative standard
    // deviation). The relative trial's standard error stands on it, against a 3-micron limit.
    double relativeDropScatter = 0.003;
    // The stand's positions in a field relative trial read the deflection through their
    // seating: position p of N reads (1 + spread ((p - 1) / (N - 1) - 1/2)) times it, so
    // that the rotation of the sensors between sets matters. 0: every position alike.
    double fieldPositionSpread = 0;
};

// Seven (or nine) sensors with gain errors from 0.985 to 1.015 and initial gains near 1.
ModelSettings TypicalSettings(int sensors = 7, Maker maker = Maker::Dynatest, bool englishUnits = true);

// The signal conditioner and the instrument on it, as the operator sets them up.
using Conditioner = acq::BenchSetup;

// The true values of one drop.
struct DropTruth {
    double loadKilonewtons = 0;
    double deflectionMicrons = 0;
};

// The FWD's own reading of one drop: its load cell and every deflection sensor.
struct FWDReading {
    double loadKilonewtons = 0;
    std::vector<double> deflectionMicrons;
};

class ModelFWD {
public:
    ModelFWD(ModelSettings settings, ReferenceInstruments reference);

    const ModelSettings& settings() const { return settings_; }
    const ReferenceInstruments& reference() const { return reference_; }
    int levels() const { return static_cast<int>(settings_.levelLoadsKilonewtons.size()); }
    int dropsPerTrial() const { return levels() * settings_.dropsPerLevel; }
    int sensors() const { return static_cast<int>(settings_.sensors.size()); }
    int dropsOf(TrialKind kind) const {
        return kind == TrialKind::Relative        ? kRelativeTrialDrops
               : kind == TrialKind::FieldRelative ? kFieldDropsPerSet * sensors()
                                                  : dropsPerTrial();
    }
    // The stand position (1..N) of sensor `sensor` (0-based) in drop `drop` (0-based) of a
    // field relative trial, as the set-up page's rotation grid shows it: in set 1 sensor k
    // stands in position k, and between sets every sensor moves one position up, the one in
    // the first position going to the last.
    int fieldStandPosition(int sensor, int drop) const;

    // ---- The FWD's side --------------------------------------------------------------
    DropTruth truth(const DropId& drop) const;
    FWDReading fwdReading(const DropId& drop) const;
    // The peak the reference should find, in the calibration's units: pound-force or kN
    // for a load cell drop, mils or microns for a sensor drop.
    double referencePeak(const DropId& drop, bool englishUnits) const;

    // The FWD's configuration file (serials and initial gains): an F25 warm-up file for
    // Dynatest, FVO.INI for KUAB. Returns its path, `folder` / its name.
    std::filesystem::path writeConfigFile(const std::filesystem::path& folder) const;
    // The FWD's data file of one trial, every drop of it in capture order (dropsOf(kind)):
    // "<name>.F25" or "<name>.FWD". Returns its path.
    std::filesystem::path writeTrialFile(const std::filesystem::path& folder, const std::string& name,
                                         TrialKind kind, int trial, std::optional<int> drops = std::nullopt) const;
    // The same files' bytes; `drops` (when given) the first drops only, as the FWD's file
    // stands while its trial is under way.
    std::string configFileText() const;
    std::string trialFileText(TrialKind kind, int trial, std::optional<int> drops = std::nullopt) const;
    // The names of those files in their folder: "WarmUp.F25" or "FVO.INI"; "<name>.F25" or
    // "<name>.FWD".
    std::string configFileName() const;
    std::string trialFileName(const std::string& name) const;
    // The converter's type codes of those files.
    std::int32_t configFileType() const;
    std::int32_t trialFileType() const;

    // ---- The stand -------------------------------------------------------------------
    // The next capture on the reference's channel shows this drop (until another is set).
    void setDrop(const DropId& drop);
    void clearDrop() { drop_.reset(); }
    const std::optional<DropId>& drop() const { return drop_; }
    void setConditioner(Conditioner c) { conditioner_ = c; }
    Conditioner conditioner() const { return conditioner_; }
    void setButton(bool pressed) { buttonPressed_ = pressed; }
    void setTemperature(double celsius) { settings_.temperatureC = celsius; }
    // The trial's shape the program was set up with: `levels` load levels (their loads spread
    // evenly over the model's lightest to heaviest when their number changes) of
    // `dropsPerLevel` drops. Values below 1 leave the shape as it is.
    void setShape(int levels, int dropsPerLevel);

    // Volts on a channel at a sample: of a capture when `capturing`, else of the single
    // readings (sample counts them).
    double volts(int channel, std::int64_t sample, bool capturing) const;

    // The board the program acquires from: its waveform becomes this model's. The model
    // must outlive the board's use of it.
    void attach(acq::EmulatedBoard& board);

    // Steps the attached board `samples` scans.
    std::int64_t step(std::int64_t samples);

    // The accelerometer's output for an acceleration in g (the certificate cubic in
    // reverse), and the load cell's output for a load in kN (its polynomial in reverse).
    double accelVolts(double g) const;
    double loadCellVolts(double kilonewtons) const;

private:
    // Seconds into the pulse of the drop in progress when it is of `kind` and `sample` lies
    // within its `length` seconds; `key` becomes the drop's noise key whenever the drop is of
    // `kind`.
    std::optional<double> pulseTime(TrialKind kind, double length, std::int64_t sample, std::uint64_t& key) const;
    double accelSignal(std::int64_t sample) const;
    double loadCellSignal(std::int64_t sample) const;
    double staticVolts(int channel, std::int64_t sample) const;

    // What every sample of the drop in progress takes from it, worked out when the drop is
    // set or the trial's shape changes: its key, its offset within the sample, its truth.
    void prepareDrop();
    struct DropSamples {
        std::uint64_t key = 0;
        double offset = 0;
        DropTruth truth;
    };

    ModelSettings settings_;
    ReferenceInstruments reference_;
    std::optional<DropId> drop_;
    DropSamples dropSamples_;
    // The reference instruments' outputs at rest, outside a pulse: accelVolts(1),
    // accelVolts(-1) and loadCellVolts(0), solved once rather than at every sample.
    double accelUprightVolts_ = 0, accelUpsideDownVolts_ = 0, loadCellRestVolts_ = 0;
    Conditioner conditioner_ = Conditioner::AccelUpright;
    bool buttonPressed_ = false;
    acq::EmulatedBoard* board_ = nullptr;
};

// A standard normal number of the counter-based generator for a key of five numbers.
double NormalOf(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d);

}  // namespace acq::stand
