#pragma once
// The units a trial's FWD file gives its values in, and their conversion to the
// calibration's units. An FWD's own software may be set to other units than the calibration
// (a metric calibration of an FWD that writes its files in mils and psi): every trial reading
// takes each value in the unit the file declares ([Units] DeflectionUnits, LoadUnits, and for
// a load given as a stress the plate's LoadPlateRadius in LoadPlateRadiusUnits) and turns it
// into the calibration's unit. A file without the unit of a value it is read for, or with a
// unit the program does not know, is refused: its numbers are never taken in a unit guessed.
//
// A file in the calibration's own units reads exactly as before: its values are taken as
// written (`same`), and the readers keep their own rounding for that case.
#include <stdexcept>
#include <string>

namespace calibdata {

class PDDXFile;

// The calibration's units: English (mils, pound-force) or metric (microns, kilonewtons).
enum class UnitSystem { English, Metric };
inline UnitSystem UnitSystemOf(bool englishUnits) { return englishUnits ? UnitSystem::English : UnitSystem::Metric; }

// A unit a file gives that cannot be used. what() says which key and which unit, without the
// file: the readers wrap it in their own error, which names the file.
class TrialUnitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A plate's radius that turns no stress into a load: no number, not a positive number, or
// larger than any plate. what() names it by the converted file's key; the trial readings tell
// it as the file the operator chose gives it (calibdata/DropValues.h, UnusablePlateRadius).
class PlateRadiusError : public TrialUnitError {
public:
    enum class Kind { NotANumber, NotPositive, TooLarge };
    // value: LoadPlateRadius as the file writes it; unit: LoadPlateRadiusUnits.
    PlateRadiusError(Kind kind, const std::string& value, const std::string& unit);
    Kind kind() const { return kind_; }
    const std::string& value() const { return value_; }
    const std::string& unit() const { return unit_; }

private:
    Kind kind_;
    std::string value_, unit_;
};

// How a file's deflections become the calibration's: value * multiplier / divisor.
struct DeflectionScale {
    std::string fileUnit;  // DeflectionUnits as the file writes it
    bool same = true;      // already in the calibration's unit: take the values as written
    double multiplier = 1;
    double divisor = 1;
    double milsPerUnit = 1;  // mils in one of the file's unit, whatever the calibration's
    double apply(double x) const { return same ? x : x * multiplier / divisor; }
};
// From [Units] DeflectionUnits: mil(s), micron(s) (also "um" and the micro sign), millimeter(s)
// and inch(es), without regard to case. Throws TrialUnitError when the key is missing or
// empty, or names another unit.
DeflectionScale ReadDeflectionScale(const PDDXFile& pddx, UnitSystem calibration);

// How a load cell trial's loads (field 1 of a drop line) become forces in the calibration's
// unit (pound-force or kilonewtons). A load in pound-force, kilonewtons, kips or
// kilogram-force is a force; one in psi or kilopascals a stress on the plate, turned into a
// force with the plate's radius ([Device Configuration] LoadPlateRadius, in [Units]
// LoadPlateRadiusUnits: inch, millimeter, centimeter or meter) and the file makers' pi.
//
// A file in the calibration's own system reads as it always did: a force in the calibration's
// unit as written; psi on inches to pound-force rounded to 1 decimal; kips to pound-force
// rounded to 1 decimal; kilopascals on millimetres (or metres) to kilonewtons rounded to 4
// decimals. A value converted to the other system is rounded to 1 decimal in pound-force and
// to 4 in kilonewtons.
class LoadCellForces {
public:
    double force(double load) const;
    const std::string& fileUnit() const { return fileUnit_; }

private:
    friend LoadCellForces ReadLoadCellForces(const PDDXFile& pddx, UnitSystem calibration);
    friend struct MeasurementBound LoadBound(const LoadCellForces& forces);
    enum class Kind { PoundForce, Kilonewton, Kip, KilogramForce, Psi, Kilopascal };
    Kind kind_ = Kind::PoundForce;
    UnitSystem calibration_ = UnitSystem::English;
    std::string fileUnit_;
    double radius_ = 0;  // for a stress: inches for psi, metres for kilopascals
    std::string radiusText_;  // for a stress: the radius as the file gives it, with its unit
};
// Throws TrialUnitError for a missing, empty or unknown LoadUnits, and for a stress without a
// known LoadPlateRadiusUnits; PlateRadiusError for a LoadPlateRadius that is not a positive
// number (a radius of 0 would make every load 0) or is larger than any plate
// (measurement::kMaxPlateRadiusMeters).
LoadCellForces ReadLoadCellForces(const PDDXFile& pddx, UnitSystem calibration);

// How a field relative trial's loads become the calibration's system. The load of a field
// trial is only shown and reported, as the FWD gives it: a stress stays a stress (psi and
// kilopascals), a force a force (pound-force and kilonewtons, kips and kilogram-force taken to
// these); only the system changes. A file in the calibration's system reads as written.
struct FieldLoadScale {
    std::string fileUnit;
    bool stress = false;  // psi or kilopascals: held to the stress's bound, a force to the load's
    // The unit of the loads once read, in the calibration's system: "lbf" or "kN" for a force,
    // "psi" or "kPa" for a stress.
    std::string unit;
    bool same = true;
    double multiplier = 1;
    double divisor = 1;
    // Pound-force (a force) or psi (a stress) in one of the file's unit, whatever the
    // calibration's.
    double basePerUnit = 1;
    double apply(double x) const { return same ? x : x * multiplier / divisor; }
};
// Throws TrialUnitError for a missing, empty or unknown LoadUnits.
FieldLoadScale ReadFieldLoadScale(const PDDXFile& pddx, UnitSystem calibration);

// The most any FWD measures. An FWD drops tens to a few hundred kilonewtons (a few hundred
// psi on its plate) and its sensors read up to a few millimetres (about a hundred mils); the
// stand's drops are smaller still. These bounds lie a hundred times and more beyond: a
// value within them is taken as a measurement, and the sums and fits of a trial's values
// (at most 41 drops of 12 sensors) stay far from overflowing. A value beyond them in the
// unit its file gives it in, or one that is not a finite number, is no measurement: the
// trial readings refuse it, and with it the file.
namespace measurement {
inline constexpr double kMaxLoadPounds = 1000000;   // 4,448.2 kN
inline constexpr double kMaxStressPsi = 100000;     // 689,475.7 kPa, a stress on the plate
inline constexpr double kMaxDeflectionMils = 10000; // 254,000 microns (254 mm)
inline constexpr double kMaxPlateRadiusMeters = 1;  // the plates are 150 mm and 225 mm
}  // namespace measurement

// One of those bounds in a file's unit, and how a message says it ("10,000 mils").
struct MeasurementBound {
    double bound = 0;
    std::string text;
    // Whether `value` is a measurement: a finite number of at most the bound's magnitude.
    bool holds(double value) const { return value >= -bound && value <= bound; }
};

// The bounds in the unit a file gives its values in, said in that unit as the file
// spells it ("254 millimeter", "4,448.2 kilo-Newton"), rounded to a tenth. The readings
// compare each value as the file writes it, before any conversion or rounding, so that a
// value is refused or taken alike whatever the calibration's unit.
MeasurementBound DeflectionBound(const DeflectionScale& scale);
// A force against the load's bound; a stress against the stress's bound and against the
// load's on the file's plate, whichever is less (said "... on a plate of radius <radius as
// the file gives it>").
MeasurementBound LoadBound(const LoadCellForces& forces);
// A force against the load's bound, a stress against the stress's.
MeasurementBound FieldLoadBound(const FieldLoadScale& scale);
// The names of the calibration's own units in [Units], as the converter spells them:
// DeflectionUnits "mil" or "micron", LoadUnits "pound-force" or "kilo-Newton". A stored
// calibration (the interim file, and so the calibration record) names these.
inline const char* DeflectionUnitName(UnitSystem calibration) {
    return calibration == UnitSystem::English ? "mil" : "micron";
}
inline const char* LoadUnitName(UnitSystem calibration) {
    return calibration == UnitSystem::English ? "pound-force" : "kilo-Newton";
}

// Kilopascals in one psi.
inline constexpr double kKilopascalsPerPsi = 6.894757293168361;
// Kilonewtons in one kilogram-force.
inline constexpr double kKilonewtonsPerKilogramForce = 0.00980665;

}  // namespace calibdata
