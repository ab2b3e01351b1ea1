/*
 * Simulates an FWD on a calibration stand: it drives the emulated acquisition board's signals and
 * writes the FWD's own configuration and trial files. Every random value is a counter-based hash
 * of the seed and a key of up to four numbers (stream, drop key, sensor or channel, sample), so
 * values never depend on call order. ModelFWD holds the current drop, conditioner and button as
 * state. setDrop and setShape refresh a per-drop cache through prepareDrop, and volts, installed
 * as the board's waveform by attach, reads that cache at every sample. The file writers rebuild
 * each drop's truth from the same drop key, so the files and the captured pulses agree.
 */
#include "acquisition/ModelFWD.h"

#include "calibdata/CalibState.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace acq::stand {

namespace {

// ---- Counter-based random numbers ------------------------------------------------------

std::uint64_t mix(std::uint64_t x) {
    // Adds a constant, then runs two xor-shift-and-multiply rounds and a final xor-shift, so
    // inputs that differ in one bit give unrelated outputs.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Folds the seed and then each of the four parts in turn, mixing after each one, so the order of
// the parts matters; callers pass 0 for parts they do not use.
std::uint64_t keyOf(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    // Part by part, written out: it runs for every sample the board takes.
    return mix(mix(mix(mix(mix(seed) ^ a) ^ b) ^ c) ^ d);
}

// In (0, 1).
double unitOf(std::uint64_t h) { return (static_cast<double>(h >> 11) + 0.5) * 0x1.0p-53; }

// Streams of random numbers, one per quantity.
enum Stream : std::uint64_t {
    // The first key part names the quantity, so a drop's load, its offset and its FWD reading
    // never share a hash. Sensor s uses 100 + s, which stays clear of the values 1 to 6.
    kDropLoad = 1,
    kDropOffset,
    kFWDLoad,
    kAccelSample,
    kLoadCellSample,
    kStaticPattern,
    kFWDSensor = 100,  // + sensor index
};

// Packs kind + 1 from bit 40, the trial from bit 20 and the index in the low bits; the + 1 keeps
// LoadCell (0) from leaving the top field empty. Example: Sensor (1), trial 2, index 5 gives 2<<40
// | 2<<20 | 5. Keys stay distinct only while trial and index are below 2^20.
std::uint64_t dropKey(const DropId& d) {
    return (static_cast<std::uint64_t>(d.kind) + 1) << 40 |
           (static_cast<std::uint64_t>(d.trial) << 20) | static_cast<std::uint64_t>(d.index);
}

// ---- Text ------------------------------------------------------------------------------

// A number with a fixed count of decimals, in the C locale whatever the user's.
std::string fixed(double v, int decimals) {
    char buf[64];
    // to_chars ignores the locale, so the decimal point is always '.'; fixed(2.5, 2) gives "2.50".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// The shortest text that reads back as the same number.
std::string shortest(double v) {
    char buf[64];
    // Without a format, to_chars gives the shortest round-trip form: 150.0 gives "150" and 0.1
    // gives "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string padded(std::string s, std::size_t width) {
    // Pads on the right only; longer text is kept whole rather than cut.
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// two(7) gives "07"; values of 10 and over are written as they are.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Every line that the file writers below produce ends with this one terminator.
const std::string& kEol = plat::kCrLf;

// Sensor offsets from the load plate's centre, mm (the ninth behind the plate).
constexpr double kOffsetsMm[] = {0, 200, 300, 450, 600, 900, 1200, 1500, -300, 1800, 2100, 2400};

// Indices past the table's twelve entries fall back to 300 mm per index; index 13, for example,
// gives 3900 mm.
double offsetMm(std::size_t s) { return s < std::size(kOffsetsMm) ? kOffsetsMm[s] : 300.0 * static_cast<double>(s); }

// Newton's method on a monotonic calibration curve.
template <class F, class D>
double solve(F f, D df, double target, double start) {
    double v = start;
    // Stops after 50 steps, at a zero or non-finite slope (returning the last estimate), or once a
    // step falls below 1e-13 of |v| (below 1e-13 absolute when |v| < 1).
    for (int i = 0; i < 50; ++i) {
        const double slope = df(v);
        if (slope == 0 || !std::isfinite(slope)) break;
        const double step = (f(v) - target) / slope;
        v -= step;
        if (std::abs(step) < 1e-13 * std::max(1.0, std::abs(v))) break;
    }
    return v;
}

}  // namespace

double NormalOf(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    const std::uint64_t h = keyOf(seed, a, b, c, d);
    // The second uniform comes from mixing the hash again, xored with a constant, so one key
    // yields both. unitOf never returns 0, so the log stays finite.
    const double u1 = unitOf(h), u2 = unitOf(mix(h ^ 0x5851F42D4C957F2Dull));
    // Box-Muller, cosine branch only: each key gives exactly one standard normal value.
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

// ---- Reference instruments ---------------------------------------------------------------

ReferenceInstruments ReferenceInstruments::From(const calibdata::CalibState& s) {
    ReferenceInstruments r;
    // Copies the four accelerometer and the five load cell coefficients by index.
    for (int i = 0; i < 4; ++i) r.accelCubic[static_cast<std::size_t>(i)] = s.AccelRefCalibrationCoefficients(i);
    r.accelPlus1GVolts = s.AccelRefPlus1GDC;
    r.accelMinus1GVolts = s.AccelRefMinus1GDC;
    for (int i = 0; i < 5; ++i)
        r.loadCellPoly[static_cast<std::size_t>(i)] = s.ReferenceLoadCellCalibrationCoefficients(i);
    // Any units text other than "pound-force" is read as kN.
    r.loadCellInPounds = s.ReferenceLoadCellUnits == "pound-force";
    r.unbalancedZeroVolts = s.ReferenceLoadCellUnbalancedZero;
    r.plusCalVolts = s.ReferenceLoadCellPlusVoltage;
    r.minusCalVolts = s.ReferenceLoadCellMinusVoltage;
    r.accelChannel = s.AccelChannel;
    r.loadCellChannel = s.LoadCellChannel;
    r.remoteButtonChannel = s.RemoteButtonChannel;
    r.tempChannel = s.TempChannel;
    return r;
}

void ReferenceInstruments::ApplyTo(calibdata::CalibState& s) const {
    // The reverse of From for the shared fields. The units text written is one of the two that
    // From tells apart, so From after ApplyTo returns the same instruments.
    for (int i = 0; i < 4; ++i) s.AccelRefCalibrationCoefficients(i) = accelCubic[static_cast<std::size_t>(i)];
    s.AccelRefPlus1GDC = accelPlus1GVolts;
    s.AccelRefMinus1GDC = accelMinus1GVolts;
    for (int i = 0; i < 5; ++i)
        s.ReferenceLoadCellCalibrationCoefficients(i) = loadCellPoly[static_cast<std::size_t>(i)];
    s.ReferenceLoadCellUnits = loadCellInPounds ? "pound-force" : "kilo-Newtons";
    s.ReferenceLoadCellUnbalancedZero = unbalancedZeroVolts;
    s.ReferenceLoadCellPlusVoltage = plusCalVolts;
    s.ReferenceLoadCellMinusVoltage = minusCalVolts;
    s.AccelChannel = accelChannel;
    s.LoadCellChannel = loadCellChannel;
    s.RemoteButtonChannel = remoteButtonChannel;
    s.TempChannel = tempChannel;
    // The trigger band: the lightest drop's first lobe of acceleration (about -0.3 g at 27 kN)
    // must leave it, or the capture finds the pulse on its second lobe and places the foot of
    // the pulse inside it.
    s.AccelSensitivity = 0.2;
    // 500 in the polynomial's own force units: 500 lbf, or the same force expressed in kN.
    s.ReferenceLoadCellSensitivity = loadCellInPounds ? 500.0 : 500.0 * kKilonewtonsPerPound;
    s.ShuntCalibrationMultiplier = 1.0;
    // Today's flip readings equal the certificate outputs, and the flipped +1 g reading is the
    // upright one, so the accelerometer shows no drift since its certificate.
    s.AccelDailyCalibrationPlus1GVoltage = accelPlus1GVolts;
    s.AccelDailyCalibrationMinus1GVoltage = accelMinus1GVolts;
    s.AccelDailyCalibrationPlus1GFlipVoltage = accelPlus1GVolts;
    // Volts per g: half the span between the +1 g and -1 g outputs. With the typical cubic this is
    // about (1.993 + 2.014) / 2 ≈ 2.004.
    s.AccelNewSlopeFactor = (accelPlus1GVolts - accelMinus1GVolts) / 2;
}

ReferenceInstruments TypicalReferenceInstruments() {
    ReferenceInstruments r;
    // g from volts at about 0.5 g per volt, with small square and cube terms.
    r.accelCubic = {0.002, 0.4995, 0.0008, -0.0001};
    const auto& c = r.accelCubic;
    auto p = [&](double v) { return c[0] + c[1] * v + c[2] * v * v + c[3] * v * v * v; };
    auto dp = [&](double v) { return c[1] + 2 * c[2] * v + 3 * c[3] * v * v; };
    // The certificate outputs are solved from the cubic itself, so they agree with it to solver
    // precision. From 2.0 the first Newton step lands near 1.993; from -2.0 it lands near -2.014.
    r.accelPlus1GVolts = solve(p, dp, 1.0, 2.0);
    r.accelMinus1GVolts = solve(p, dp, -1.0, -2.0);
    // Pound-force = 2400 v + 1.5 v^2 - 0.05 v^3. The polynomial has no constant term, so the rest
    // output is 0 V.
    r.loadCellPoly = {2400.0, 1.5, -0.05, 0.0, 0.0};
    r.loadCellInPounds = true;
    r.unbalancedZeroVolts = 0.35;
    r.plusCalVolts = 3.2;
    r.minusCalVolts = -3.2;
    return r;
}

ModelSettings TypicalSettings(int sensors, Maker maker, bool englishUnits) {
    // Twelve entries each; the clamp below keeps every index within them.
    static constexpr double kGainErrors[] = {1.012, 0.988, 1.004, 0.985, 1.015, 0.996, 1.008, 0.991, 1.0,
                                             1.006, 0.993, 1.011};
    static constexpr double kInitialGains[] = {1.0021, 0.9987, 1.0103, 0.9912, 1.0056, 0.9968, 1.0032,
                                               0.9949, 1.0074, 1.0011, 0.9993, 1.0047};
    ModelSettings m;
    m.maker = maker;
    m.englishUnits = englishUnits;
    // KUAB gets its own serial, three levels and eight drops a level; Dynatest keeps the
    // ModelSettings defaults.
    if (maker == Maker::Kuab) {
        m.fwdSerial = "KUAB-150-07";
        m.levelLoadsKilonewtons = {27, 49, 71};
        m.dropsPerLevel = 8;
    }
    m.loadCell.gainError = 1.008;
    m.loadCell.initialGain = 1.0013;
    // Clamped to the tables' twelve entries: 0 sensors gives one and 20 gives twelve.
    const int n = std::clamp(sensors, 1, 12);
    for (int s = 0; s < n; ++s) {
        PlantedSensor p;
        // Serials count up from 4101 with a prefix for the maker; the third KUAB sensor is
        // SM-4103.
        p.serial = (maker == Maker::Kuab ? "SM-" : "GP-") + std::to_string(4101 + s);
        p.initialGain = kInitialGains[s];
        p.gainError = kGainErrors[s];
        m.sensors.push_back(p);
    }
    return m;
}

// ---- The FWD ---------------------------------------------------------------------------------

ModelFWD::ModelFWD(ModelSettings settings, ReferenceInstruments reference)
    : settings_(std::move(settings)), reference_(reference) {
    // Later code reads the loads' front and back and divides drop indices by dropsPerLevel, so
    // both must be usable from the start.
    if (settings_.levelLoadsKilonewtons.empty() || settings_.dropsPerLevel <= 0)
        throw std::invalid_argument("a model FWD needs at least one load level and one drop per level");
    // Needs reference_ and settings_ (shuntFactor), which the initializer list has already set.
    // These rest outputs are solved once here and not again.
    accelUprightVolts_ = accelVolts(1.0);
    accelUpsideDownVolts_ = accelVolts(-1.0);
    loadCellRestVolts_ = loadCellVolts(0.0);
}

void ModelFWD::setDrop(const DropId& drop) {
    // Refreshes the cache at once, so the signals never read the previous drop's key or truth.
    drop_ = drop;
    prepareDrop();
}

void ModelFWD::prepareDrop() {
    // With no drop the cache is left as it is; pulseTime checks drop_ before anything reads it.
    if (!drop_) return;
    dropSamples_.key = dropKey(*drop_);
    // A fraction in (0, 1) of a sample by which the pulse starts after dropAtSample. It differs
    // per drop, so the sample grid meets each pulse at a different phase.
    dropSamples_.offset = unitOf(keyOf(settings_.seed, kDropOffset, dropSamples_.key, 0, 0));
    // Computed once per drop instead of at every sample.
    dropSamples_.truth = truth(*drop_);
}

void ModelFWD::setShape(int levels, int dropsPerLevel) {
    std::vector<double>& loads = settings_.levelLoadsKilonewtons;
    // Acts only when the count changes. The ends are read before the resize, since shrinking drops
    // the old back. Example: {27, 40, 53, 71} to 3 levels gives {27, 49, 71}; to 1 level gives
    // {71}.
    if (levels >= 1 && levels != static_cast<int>(loads.size())) {
        const double lightest = loads.front(), heaviest = loads.back();
        loads.resize(static_cast<std::size_t>(levels));
        for (int i = 0; i < levels; ++i)
            loads[static_cast<std::size_t>(i)] =
                levels == 1 ? heaviest : lightest + (heaviest - lightest) * i / (levels - 1);
    }
    // Drops per level changes which level an index falls in, hence the prepareDrop below.
    if (dropsPerLevel >= 1) settings_.dropsPerLevel = dropsPerLevel;
    prepareDrop();  // the drop's level, and so its truth, may have changed
}

namespace {
// The relative trials drop from the highest load level, one drop after another.
bool relativeKind(TrialKind kind) { return kind == TrialKind::Relative || kind == TrialKind::FieldRelative; }
}  // namespace

int ModelFWD::fieldStandPosition(int sensor, int drop) const {
    // The max guards the modulo when there are no sensors.
    const int n = std::max(sensors(), 1);
    // Set number = drop / 5. The position is (sensor - set) mod n, kept non-negative, plus 1. With
    // 7 sensors, sensor 0 is at position 1 in drops 0 to 4 and at position 7 in drops 5 to 9;
    // sensor 3 moves from 4 to 3.
    const int set = std::max(drop, 0) / kFieldDropsPerSet;
    return ((sensor - set) % n + n) % n + 1;
}

DropTruth ModelFWD::truth(const DropId& drop) const {
    // Relative kinds always use the highest level. Others use index / dropsPerLevel, clamped to
    // the levels there are: with 6 per level, index 13 is level 2 (53 kN by default).
    const int level = relativeKind(drop.kind) ? levels() - 1
                                              : std::clamp(drop.index / settings_.dropsPerLevel, 0, levels() - 1);
    const double nominal = settings_.levelLoadsKilonewtons[static_cast<std::size_t>(level)];
    DropTruth t;
    const double scatter = relativeKind(drop.kind) ? settings_.relativeDropScatter : settings_.dropScatter;
    // Example: 27 kN nominal, scatter 0.01, a normal value of 1.5 gives 27.405 kN. The key holds
    // the trial, so the same index in another trial gets its own load.
    t.loadKilonewtons = nominal * (1 + scatter * NormalOf(settings_.seed, kDropLoad, dropKey(drop), 0, 0));
    // Deflection is proportional to the load: 27 kN at 8 microns per kN gives 216 microns.
    t.deflectionMicrons = t.loadKilonewtons * settings_.micronsPerKilonewton;
    return t;
}

FWDReading ModelFWD::fwdReading(const DropId& drop) const {
    const DropTruth t = truth(drop);
    const std::uint64_t key = dropKey(drop);
    FWDReading r;
    const PlantedLoadCell& lc = settings_.loadCell;
    // The noise stream differs from the truth's, so the reading's noise does not follow the load's
    // scatter.
    r.loadKilonewtons = lc.gainError * t.loadKilonewtons + lc.noiseKilonewtons * NormalOf(settings_.seed, kFWDLoad, key, 0, 0);
    const int n = sensors();
    for (std::size_t s = 0; s < settings_.sensors.size(); ++s) {
        const PlantedSensor& p = settings_.sensors[s];
        double seating = 1;
        // Seating applies only to field relative trials with two or more sensors, which also keeps
        // n - 1 above zero. With spread 0.1 and 7 sensors, position 7 reads 1.05 times the
        // deflection and position 1 reads 0.95 times it.
        if (drop.kind == TrialKind::FieldRelative && n > 1) {
            const int position = fieldStandPosition(static_cast<int>(s), drop.index);
            seating += settings_.fieldPositionSpread * (static_cast<double>(position - 1) / (n - 1) - 0.5);
        }
        // Each sensor draws its noise from its own stream, 100 + s.
        r.deflectionMicrons.push_back(p.gainError * seating * t.deflectionMicrons +
                                      p.noiseMicrons * NormalOf(settings_.seed, kFWDSensor + s, key, 0, 0));
    }
    return r;
}

double ModelFWD::referencePeak(const DropId& drop, bool englishUnits) const {
    const DropTruth t = truth(drop);
    // A load cell drop peaks in force; every other kind peaks in deflection. Both are converted
    // with the program's own constants.
    if (drop.kind == TrialKind::LoadCell)
        return englishUnits ? t.loadKilonewtons / kKilonewtonsPerPound : t.loadKilonewtons;
    return englishUnits ? t.deflectionMicrons / kMicronsPerMil : t.deflectionMicrons;
}

// ---- Signals -----------------------------------------------------------------------------------

double ModelFWD::accelVolts(double g) const {
    const auto& c = reference_.accelCubic;
    auto p = [&](double v) { return c[0] + c[1] * v + c[2] * v * v + c[3] * v * v * v; };
    auto dp = [&](double v) { return c[1] + 2 * c[2] * v + 3 * c[3] * v * v; };
    // Starts from the linear estimate (g - c0) / c1: for g = 1 that is about 1.998, which Newton
    // refines to about 1.993.
    return solve(p, dp, g, c[1] != 0 ? (g - c[0]) / c[1] : 0.0);
}

double ModelFWD::loadCellVolts(double kilonewtons) const {
    // Converts kN into the polynomial's units before inverting it.
    const double own = reference_.loadCellInPounds ? kilonewtons / kKilonewtonsPerPound : kilonewtons;
    const auto& c = reference_.loadCellPoly;
    // Horner form of c0 v + ... + c4 v^5. Since there is no constant term, 0 kN solves to exactly
    // 0 V.
    auto f = [&](double v) { return v * (c[0] + v * (c[1] + v * (c[2] + v * (c[3] + v * c[4])))); };
    auto df = [&](double v) { return c[0] + v * (2 * c[1] + v * (3 * c[2] + v * (4 * c[3] + v * 5 * c[4]))); };
    const double v = solve(f, df, own, c[0] != 0 ? own / c[0] : 0.0);
    // The conditioner's gain change scales the cell's output, just as it scales the shunt
    // readings.
    return v * settings_.shuntFactor;
}

std::optional<double> ModelFWD::pulseTime(TrialKind kind, double length, std::int64_t sample,
                                          std::uint64_t& key) const {
    // key is set only for a drop of the requested kind. Otherwise the caller's key stays 0 and the
    // noise is keyed by the sample alone.
    if (!drop_ || drop_->kind != kind) return std::nullopt;
    key = dropSamples_.key;
    // Example: sample 12150, dropAtSample 12000, offset 0.25 gives 149.75 / 15000 ≈ 9.98 ms into
    // the pulse.
    const double tau = (static_cast<double>(sample - settings_.dropAtSample) - dropSamples_.offset) / kSampleRate;
    // Strict bounds: the exact start and end count as outside, where both pulse shapes are zero.
    if (tau > 0 && tau < length) return tau;
    return std::nullopt;
}

double ModelFWD::accelSignal(std::int64_t sample) const {
    const bool upsideDown = conditioner_ == Conditioner::AccelUpsideDown;
    double volts = upsideDown ? accelUpsideDownVolts_ : accelUprightVolts_;
    std::uint64_t key = 0;
    const double length = settings_.deflectionPulseMs / 1000.0;
    if (const auto tau = pulseTime(TrialKind::Sensor, length, sample, key)) {
        // d = D sin^4(w t): d'' = 4 D w^2 sin^2 (3 cos^2 - sin^2), microns/s^2, downwards.
        const double depth = dropSamples_.truth.deflectionMicrons;
        const double w = std::numbers::pi / length;
        const double s = std::sin(w * *tau), c = std::cos(w * *tau);
        // At mid-pulse s = 1 and c = 0, so d2 = -4 D w^2. For D = 216 microns over 40 ms this is
        // about -5.33e6 microns/s^2, roughly 0.54 g upward.
        const double d2 = 4 * depth * w * w * s * s * (3 * c * c - s * s);
        // A downward deflection is an upward acceleration.
        volts = accelVolts((upsideDown ? -1.0 : 1.0) - d2 / (kStandardGravity * 1e6));
    }
    // Noise is added inside and outside the pulse. Its key includes the sample, so every sample
    // differs while repeats of a sample agree.
    return volts +
           settings_.accelNoiseVolts * NormalOf(settings_.seed, kAccelSample, key, static_cast<std::uint64_t>(sample), 0);
}

double ModelFWD::loadCellSignal(std::int64_t sample) const {
    double volts = loadCellRestVolts_;
    std::uint64_t key = 0;
    const double length = settings_.loadPulseMs / 1000.0;
    if (const auto tau = pulseTime(TrialKind::LoadCell, length, sample, key))
        volts = loadCellVolts(dropSamples_.truth.loadKilonewtons * std::sin(std::numbers::pi * *tau / length));
    // The balanced zero offset is present at rest and through the pulse.
    return volts + settings_.balancedZeroVolts +
           settings_.loadCellNoiseVolts *
               NormalOf(settings_.seed, kLoadCellSample, key, static_cast<std::uint64_t>(sample), 0);
}

double ModelFWD::staticVolts(int channel, std::int64_t sample) const {
    const ReferenceInstruments& r = reference_;
    // Checked first, so the button wins if another channel has the same number.
    if (channel == r.remoteButtonChannel) return buttonPressed_ ? 5.0 : 0.0;
    // A noise pattern that repeats every ten readings and sums to zero over them: the
    // acquisition front's mean of ten consecutive readings is the exact value, wherever the
    // readings start, so a resumed run reads what an uninterrupted one read.
    double pattern[10];
    double mean = 0;
    // Each reading makes ten NormalOf calls. The pattern depends only on the seed and the channel,
    // not on the run.
    for (int k = 0; k < 10; ++k) {
        pattern[k] = NormalOf(settings_.seed, kStaticPattern, static_cast<std::uint64_t>(channel), static_cast<std::uint64_t>(k), 0);
        mean += pattern[k] / 10;
    }
    const double noise = settings_.staticNoiseVolts * (pattern[sample % 10] - mean);
    // 10 mV per degree: 22 °C reads 0.22 V.
    if (channel == r.tempChannel) return settings_.temperatureC / 100.0 + noise;
    if (channel == r.accelChannel) {
        // The accelerometer channel carries whatever the conditioner is set to show, including the
        // load cell's zero and shunt readings.
        switch (conditioner_) {
        case Conditioner::AccelUpright: return r.accelPlus1GVolts + noise;
        case Conditioner::AccelUpsideDown: return r.accelMinus1GVolts + noise;
        case Conditioner::LoadCellPlateRaised: return r.unbalancedZeroVolts + noise;
        case Conditioner::LoadCellBalanced: return settings_.balancedZeroVolts + noise;
        // Shunt readings carry shuntFactor, as loadCellVolts does.
        case Conditioner::PlusCal: return r.plusCalVolts * settings_.shuntFactor + noise;
        case Conditioner::MinusCal: return r.minusCalVolts * settings_.shuntFactor + noise;
        }
    }
    if (channel == r.loadCellChannel) return settings_.balancedZeroVolts + noise;
    // Unassigned channels read 0 V.
    return 0.0;
}

double ModelFWD::volts(int channel, std::int64_t sample, bool capturing) const {
    if (!capturing) return staticVolts(channel, sample);
    const ReferenceInstruments& r = reference_;
    const bool loadCellDrop = drop_ && drop_->kind == TrialKind::LoadCell;
    // When the load cell and the accelerometer share a channel number, the load cell signal
    // appears there only during a load cell drop; at other times the accelerometer branch answers.
    if (channel == r.loadCellChannel && (loadCellDrop || channel != r.accelChannel)) return loadCellSignal(sample);
    if (channel == r.accelChannel) {
        const bool accelerometer =
            conditioner_ == Conditioner::AccelUpright || conditioner_ == Conditioner::AccelUpsideDown;
        // During a capture with the conditioner on a load cell setting, the channel shows that
        // setting's static reading.
        return accelerometer ? accelSignal(sample) : staticVolts(channel, sample);
    }
    return staticVolts(channel, sample);
}

void ModelFWD::attach(acq::EmulatedBoard& board) {
    board_ = &board;
    // running() is read at each sample, so the board's capture state alone decides between pulse
    // signals and static readings.
    board.setWaveform([this, &board](int channel, std::int64_t sample) { return volts(channel, sample, board.running()); });
}

std::int64_t ModelFWD::step(std::int64_t samples) {
    // step throws until attach has been called.
    if (!board_) throw std::logic_error("the model FWD drives no board: attach() one first");
    return board_->step(samples);
}

// ---- The FWD's files -------------------------------------------------------------------------------

std::int32_t ModelFWD::configFileType() const { return settings_.maker == Maker::Dynatest ? 1 : 9; }
// Dynatest uses type 1 for both files; KUAB uses 9 for the configuration and 8 for the trial file.
std::int32_t ModelFWD::trialFileType() const { return settings_.maker == Maker::Dynatest ? 1 : 8; }

namespace {

// Radius of the load plate as the files state it: mm, or inches to two decimals.
double radiusValue(const ModelSettings& m) {
    // In English units: 150 mm / 25.4 = 5.9055 in, written as 5.91.
    return m.englishUnits ? std::round(m.plateRadiusMm / kMicronsPerMil * 100) / 100 : m.plateRadiusMm;
}
std::string radiusText(const ModelSettings& m) {
    // English gives exactly two decimals ("5.91"); metric gives the shortest form ("150").
    return m.englishUnits ? fixed(radiusValue(m), 2) : shortest(radiusValue(m));
}

std::string offsetText(const ModelSettings& m, std::size_t s) {
    // In English units the offsets are rounded to whole inches: 300 mm becomes 12 and -300 mm
    // becomes -12.
    return m.englishUnits ? shortest(std::round(offsetMm(s) / kMicronsPerMil)) : shortest(offsetMm(s));
}

std::string deflectionText(const ModelSettings& m, double microns) {
    // 216 microns is written as "8.5039" in mils or "216.00" in microns.
    return m.englishUnits ? fixed(microns / kMicronsPerMil, 4) : fixed(microns, 2);
}

// ---- Dynatest F25 ----

// The records as FWD software writes them: every field of each record, the 18 places of the
// sensor positions and of the sensor records ("N0" and "NA" where the FWD has no sensor).
constexpr std::size_t kF25Places = 18;

// The day of the test as the end record names it besides: its weekday (Monday 1) and name,
// and its day of the year.
std::string f25DayAfter(const plat::DateTime& t) {
    // iso_encoding runs from Monday 1 to Sunday 7, so weekday - 1 indexes this table.
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const std::chrono::year_month_day ymd{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                                          std::chrono::day{static_cast<unsigned>(t.day)}};
    const unsigned weekday = std::chrono::weekday{std::chrono::sys_days{ymd}}.iso_encoding();
    const auto first = std::chrono::sys_days{std::chrono::year_month_day{ymd.year(), std::chrono::January,
                                                                         std::chrono::day{1}}};
    // Counts from 1 January as day 1.
    const long long day = (std::chrono::sys_days{ymd} - first).count() + 1;
    return std::to_string(weekday) + ",\"" + kDays[weekday - 1] + "\"," + std::to_string(day);
}

std::string f25DateTime(const plat::DateTime& t) {
    // Year, then two-digit month, day, hour and minute, separated by commas.
    return std::to_string(t.year) + "," + two(t.month) + "," + two(t.day) + "," + two(t.hour) + "," + two(t.minute);
}

std::string f25Header(const ModelSettings& m) {
    const bool e = m.englishUnits;
    const plat::DateTime& t = m.testDate;
    std::string s = "5001,1.0,1,40, 3, 1,\"Model FWD       \"" + std::string(kEol);
    s += "5002,\"F25     \",\"" + m.fwdSerial + "\",\"Stand   \"" + kEol;
    s += "5003,\"OPERATOR\",\"STANDARD\",\"STAND 1 \",\"F25\"" + std::string(kEol);
    // Temperature, deflection, sensor location and load units: 1 English, 0 metric; the
    // station units in field 9; the other codes 0.
    const std::string u = e ? "1" : "0";
    // English files put 1 in each unit field and 5 in the station field; metric files put 0 and 2.
    s += "5010," + u + ",0,0,0," + u + "," + u + ",0," + (e ? "5" : "2") + ",0,0," + u;
    for (int k = 0; k < 10; ++k) s += ",0";
    s += ",\"M25\"" + std::string(kEol);
    s += "5011,0,1," + f25DateTime(t) + "," + f25DayAfter(t) + kEol;
    // The radius with the X-axis positions, the diameter with the Y-axis positions (all on
    // the line of the plate), each sensor's place given and "N0" in the others.
    std::string x = "5020," + radiusText(m), y = "5021,";
    y += e ? fixed(2 * radiusValue(m), 2) : shortest(2 * radiusValue(m));
    // The sensors take the first places; every other place of the 18 is written "N0    ".
    for (std::size_t k = 0; k < kF25Places; ++k) {
        x += "," + (k < m.sensors.size() ? offsetText(m, k) : std::string("N0    "));
        y += "," + (k < m.sensors.size() ? std::string("0") : std::string("N0    "));
    }
    s += x + kEol + y + kEol;
    s += "5022,0, 150, 151,   40,   80,  160,  320,\"STAND-1       \"" + std::string(kEol);
    s += "5023,0,0,0,0,0,0,0,0,0,0" + std::string(kEol);
    s += "5024,0,0,0,0,0,0,0,0,0,0,0,0,0,0" + std::string(kEol);
    s += "5029,0,0,0,0" + std::string(kEol);
    s += "5030,\"" + m.operatorName + "\"" + kEol;
    s += "5031,\"Calibration stand\"" + std::string(kEol);
    s += "5032,\"Stand\"" + std::string(kEol);
    for (int k = 5041; k <= 5044; ++k) s += std::to_string(k) + ",\"                \"" + kEol;
    // Each instrument record carries a serial and the initial gain from the FWD's configuration.
    // The load cell comes first, then one record per place numbered from 5201, with "NA" where no
    // sensor exists.
    s += "5200,\"" + m.loadCell.serial + "\",0," + shortest(m.loadCell.initialGain) + ",1,  0.00,  0.000" + kEol;
    for (std::size_t k = 0; k < kF25Places; ++k)
        s += std::to_string(5201 + k) +
             (k < m.sensors.size() ? ",\"" + m.sensors[k].serial + "\",0," + shortest(m.sensors[k].initialGain) + ",1"
                                   : std::string(",\"NA      \",0,1.000,1.000")) +
             kEol;
    return s;
}

// A station record of the stand (station 0, lane L1) at the test's date and time.
std::string f25Station(const ModelSettings& m) {
    return "5301,1,1,4,2,     0.0,1,1,\"L1      \"," + f25DateTime(m.testDate) + std::string(kEol);
}

// What FWD software writes after a station record: its position, comment and temperatures
// (the mid-depth one not measured: "N0").
std::string f25StationRecords(const ModelSettings& m) {
    // Written in °F via CtoF in English units, to one decimal, and given twice.
    const std::string degrees = fixed(m.englishUnits ? calibdata::CtoF(m.temperatureC) : m.temperatureC, 1);
    std::string s = "5280,0,     0,+55.0000000,+012.0000000,  10.0, 4, 10, 100,  0.9" + std::string(kEol);
    s += "5302,0,0,A,p,0,0,1,0," + std::string(kEol);
    s += "5303,0,   N0, " + degrees + ", " + degrees + kEol;
    return s;
}

}  // namespace

std::string ModelFWD::configFileText() const {
    const ModelSettings& m = settings_;
    // The first station record of an F25 opens no test location.
    if (m.maker == Maker::Dynatest) return f25Header(m) + f25Station(m);

    // KUAB FVO.INI.
    std::string s = "[rack]" + kEol + "fwdtype=2" + kEol + "[loadplate1]" + kEol + "calfac=1" + kEol + "caladd=0" + kEol +
                    "sharpcalfac=" +
                    shortest(m.loadCell.initialGain) + kEol;
    // KUAB sections are numbered from 0. Each sensor's sharpcalfac holds its initial gain, and
    // every other factor is 1.
    s += "[sensors]" + kEol + "numberofsensors=" + std::to_string(m.sensors.size()) + kEol;
    for (std::size_t k = 0; k < m.sensors.size(); ++k) {
        s += "[sensor" + std::to_string(k) + "]" + kEol;
        s += "seismoid=" + m.sensors[k].serial + kEol;
        s += "calfac=1" + kEol + "dyncalfac=1" + kEol + "sharpcalfac=" + shortest(m.sensors[k].initialGain) + kEol;
    }
    s += "[distmeter]" + kEol + "calfac=1" + std::string(kEol);
    return s;
}

std::string ModelFWD::trialFileText(TrialKind kind, int trial, std::optional<int> dropsSoFar) const {
    const ModelSettings& m = settings_;
    const bool e = m.englishUnits;
    const plat::DateTime& t = m.testDate;
    // A partial count is clamped to the trial's drops: 100 asked of a 24-drop trial gives 24, and
    // -3 gives 0.
    const int drops = dropsSoFar ? std::clamp(*dropsSoFar, 0, dropsOf(kind)) : dropsOf(kind);

    if (m.maker == Maker::Dynatest) {
        std::string s = f25Header(m);
        // Unlike the configuration file, the trial file repeats the station record and adds the
        // station's position and temperature records.
        s += f25Station(m) + f25Station(m) + f25StationRecords(m);
        // The load as the pressure under the plate: psi on the radius in inches, kPa on metres.
        const double radius = radiusValue(m) / (e ? 1.0 : 1000.0);
        const double area = kPlatePi * radius * radius;
        for (int i = 0; i < drops; ++i) {
            const DropId id{kind, trial, i};
            const FWDReading r = fwdReading(id);
            const double load = e ? r.loadKilonewtons / kKilonewtonsPerPound : r.loadKilonewtons;
            // Relative kinds report the highest level number; others use the 1-based level of the
            // index, so drop 13 with 6 per level is level 3.
            const int level = relativeKind(kind) ? levels() : i / m.dropsPerLevel + 1;
            // The pressure has four decimals; the load behind it is in lbf for English files and
            // kN for metric ones.
            s += std::to_string(level) + "," + fixed(load / area, 4);
            for (double d : r.deflectionMicrons) s += "," + deflectionText(m, d);
            s += kEol;
        }
        return s;
    }

    // KUAB data file: header lines, the column heading, units and dash lines, one line a drop.
    const std::string lengthUnit = e ? "in" : "mm";
    std::string s = "KUAB FWD data file" + std::string(kEol);
    s += "HOperator: " + m.operatorName + kEol;
    s += "HDate Created: " + std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + kEol;
    s += "HPlate Radius: " + radiusText(m) + " " + lengthUnit + kEol;
    s += "HSensor Distance:";
    for (std::size_t k = 0; k < m.sensors.size(); ++k) s += " " + offsetText(m, k);
    s += " " + lengthUnit + kEol;
    s += "HSensor Position:";
    // A negative offset is "front", sensor 0 is "center" and every other sensor is "back"; with
    // the offset table, index 8 is "front".
    for (std::size_t k = 0; k < m.sensors.size(); ++k) s += offsetMm(k) < 0 ? " front" : k == 0 ? " center" : " back";
    s += kEol;

    // The column widths here match the padded widths used for the heading, units and data lines,
    // so the dash groups line up with them.
    std::vector<std::size_t> widths{8, 10, 8};
    std::string heading = "J" + padded("Distance", 8) + " " + padded("Time", 10) + " " + padded("Load", 8);
    std::string units = "J" + padded(e ? "ft" : "m", 8) + " " + padded("hh:mm:ss", 10) + " " + padded(e ? "lbf" : "kN", 8);
    for (std::size_t k = 0; k < m.sensors.size(); ++k) {
        widths.push_back(8);
        heading += " " + padded("D" + std::to_string(k), 8);
        units += " " + padded(e ? "mils" : "\xB5m", 8);
    }
    widths.push_back(6);
    heading += " Air";
    units += e ? " \xB0" "F" : " \xB0" "C";
    std::string dashes = "J";
    // Dash groups are separated by single spaces, as the columns are.
    for (std::size_t c = 0; c < widths.size(); ++c) dashes += (c ? " " : "") + std::string(widths[c], '-');
    s += heading + kEol + units + kEol + dashes + kEol;

    const std::string air = fixed(e ? calibdata::CtoF(m.temperatureC) : m.temperatureC, 1);
    for (int i = 0; i < drops; ++i) {
        const FWDReading r = fwdReading(DropId{kind, trial, i});
        // Each drop comes 20 s after the one before, starting at the test time and wrapping past
        // midnight: 9:30:00 and drop 3 give 09:31:00.
        const int seconds = t.hour * 3600 + t.minute * 60 + t.second + 20 * i;
        const std::string time = two(seconds / 3600 % 24) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
        // The distance column is always "0". The load is in lbf with one decimal, or kN with
        // three.
        std::string line = "D" + padded("0", 8) + " " + padded(time, 10) + " " +
                           padded(e ? fixed(r.loadKilonewtons / kKilonewtonsPerPound, 1) : fixed(r.loadKilonewtons, 3), 8);
        for (double d : r.deflectionMicrons) line += " " + padded(deflectionText(m, d), 8);
        line += " " + air;
        s += line + kEol;
    }
    return s;
}

std::string ModelFWD::configFileName() const { return settings_.maker == Maker::Dynatest ? "WarmUp.F25" : "FVO.INI"; }

std::string ModelFWD::trialFileName(const std::string& name) const {
    // The caller's name is kept as given, with only the maker's extension added.
    return name + (settings_.maker == Maker::Dynatest ? ".F25" : ".FWD");
}

std::filesystem::path ModelFWD::writeConfigFile(const std::filesystem::path& folder) const {
    // Writes the text through plat::writeFileAtomic and returns the path it wrote.
    const std::filesystem::path path = folder / configFileName();
    plat::writeFileAtomic(path, configFileText());
    return path;
}

std::filesystem::path ModelFWD::writeTrialFile(const std::filesystem::path& folder, const std::string& name,
                                               TrialKind kind, int trial, std::optional<int> drops) const {
    // The file is named from the caller's name, and drops, when given, limits it to the first
    // drops as trialFileText does.
    const std::filesystem::path path = folder / trialFileName(name);
    plat::writeFileAtomic(path, trialFileText(kind, trial, drops));
    return path;
}

}  // namespace acq::stand
