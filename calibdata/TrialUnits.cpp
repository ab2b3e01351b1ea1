/*
 * Reads the unit keys of a trial's PDDX file and builds the scales that turn its deflections and
 * loads into the calibration's units, with the bounds that a value in the file's own unit is held
 * to. Each reader takes the declared unit, matches it against a list of spellings without regard
 * to case, and throws TrialUnitError when the unit is missing or unknown. For a load cell stress,
 * the plate's radius is also parsed, checked and converted to the unit the stress needs.
 * LoadCellForces::force then turns each stress into a force through the plate's area and rounds
 * it.
 */
#include "calibdata/TrialUnits.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/Units.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace calibdata {

namespace {

// The value of a key of the file, trimmed; nullopt when the section or key is missing.
std::optional<std::string> unitKeyValue(const PDDXFile& pddx, const std::string& section, const std::string& key) {
    const PDDXSection* s = pddx.Sections().Find(section);
    if (!s) return std::nullopt;
    const PDDXElement* e = s->Elements().Find(key);
    if (!e) return std::nullopt;
    // A key that is present but blank comes back as "", not nullopt, so callers check for empty as
    // well.
    return std::string(plat::TrimSpaces(e->Value()));
}

// Each spelling must match the whole trimmed text: "mils" matches "MILS", but "mil s" matches
// nothing.
bool spelledAs(const std::string& text, std::initializer_list<std::string_view> spellings) {
    for (std::string_view s : spellings)
        if (pddx::EqualNoCase(text, s)) return true;
    return false;
}

// The unit text of [Units] `key`, refused when the file does not give it.
std::string declaredUnit(const PDDXFile& pddx, const std::string& key, const std::string& what) {
    const std::optional<std::string> unit = unitKeyValue(pddx, "Units", key);
    if (!unit || unit->empty())
        throw TrialUnitError("it does not say what unit its " + what + " are in (" + key +
                             " in [Units] is missing or empty), so they cannot be read in the calibration's units");
    return *unit;
}

// This function always throws, so a reader's final else never goes on with a default scale or
// Kind.
[[noreturn]] void unknownUnit(const std::string& unit, const std::string& key, const std::string& what,
                              const std::string& known) {
    throw TrialUnitError("it gives its " + what + " in \"" + unit + "\" (" + key +
                         " in [Units]), a unit the program cannot read " + what + " in; it reads " + known);
}

}  // namespace

// NotANumber quotes the text alone. The other kinds give the value with its unit, then say either
// why a non-positive radius is useless or what the largest allowed plate radius is.
PlateRadiusError::PlateRadiusError(Kind kind, const std::string& value, const std::string& unit)
    : TrialUnitError(kind == Kind::NotANumber
                         ? "the plate's radius (LoadPlateRadius in [Device Configuration]) is not a number: \"" + value +
                               "\""
                         : "the plate's radius (LoadPlateRadius in [Device Configuration]) is " + value + " " + unit +
                               (kind == Kind::NotPositive
                                    ? ", not a positive number, so no load can be had from its stresses"
                                    : ", larger than any load plate (at most " +
                                          plat::Format(measurement::kMaxPlateRadiusMeters, "0") + " meter)")),
      kind_(kind), value_(value), unit_(unit) {}

// For example, with an English calibration and a file in millimeters, the multiplier is 1000 and
// the divisor is 25.4, so 0.5 mm becomes 500 microns and then about 19.69 mils. When `same` is
// set, apply ignores the multiplier and divisor.
DeflectionScale ReadDeflectionScale(const PDDXFile& pddx, UnitSystem calibration) {
    const std::string unit = declaredUnit(pddx, "DeflectionUnits", "deflections");
    // A file in the calibration's own unit is taken as written; mils * 25.4 = microns.
    DeflectionScale s;
    s.fileUnit = unit;
    const bool english = calibration == UnitSystem::English;
    if (spelledAs(unit, {"mil", "mils"})) {
        s.same = english;
        // A metric calibration multiplies mils by 25.4 to get microns. milsPerUnit stays 1.
        s.multiplier = units::kMicronsPerMil;
    } else if (spelledAs(unit, {"micron", "microns", "um", "\xB5m", "micrometer", "micrometers", "micrometre"})) {
        // An English calibration divides microns by 25.4 to get mils. A metric calibration takes
        // the values as written.
        s.same = !english;
        s.divisor = units::kMicronsPerMil;
        s.milsPerUnit = 1 / units::kMicronsPerMil;
    } else if (spelledAs(unit, {"millimeter", "millimeters", "millimetre", "millimetres", "mm"})) {
        s.same = false;
        s.multiplier = 1000;
        if (english) s.divisor = units::kMicronsPerMil;
        s.milsPerUnit = 1000 / units::kMicronsPerMil;
    } else if (spelledAs(unit, {"inch", "inches", "in"})) {
        s.same = false;
        // One inch is 1000 mils, or 25,400 microns.
        s.multiplier = english ? 1000 : 1000 * units::kMicronsPerMil;
        s.milsPerUnit = 1000;
    } else {
        unknownUnit(unit, "DeflectionUnits", "deflections", "mils, microns, millimeters and inches");
    }
    return s;
}

// Only the kind, the system and the file's spelling are recorded here. The conversion itself
// happens in force().
LoadCellForces ReadLoadCellForces(const PDDXFile& pddx, UnitSystem calibration) {
    const std::string unit = declaredUnit(pddx, "LoadUnits", "loads");
    LoadCellForces f;
    f.calibration_ = calibration;
    f.fileUnit_ = unit;
    using Kind = LoadCellForces::Kind;
    if (spelledAs(unit, {"pound-force", "pounds-force", "lbf", "pound", "pounds"}))
        f.kind_ = Kind::PoundForce;
    else if (spelledAs(unit, {"kilo-Newton", "kilo-Newtons", "kilonewton", "kilonewtons", "kN"}))
        f.kind_ = Kind::Kilonewton;
    else if (spelledAs(unit, {"kip", "kips"}))
        f.kind_ = Kind::Kip;
    else if (spelledAs(unit, {"kilogram-force", "kgf"}))
        f.kind_ = Kind::KilogramForce;
    else if (spelledAs(unit, {"pound-force per square inch", "psi"}))
        f.kind_ = Kind::Psi;
    else if (spelledAs(unit, {"kilo-Pascal", "kilo-Pascals", "kilopascal", "kilopascals", "kPa"}))
        f.kind_ = Kind::Kilopascal;
    else
        unknownUnit(unit, "LoadUnits", "loads",
                    "pound-force, kilonewtons, kips, kilogram-force, psi and kilopascals (with the plate's radius)");
    // A force needs no plate, so radius_ stays 0 and radiusText_ stays empty.
    if (f.kind_ != Kind::Psi && f.kind_ != Kind::Kilopascal) return f;

    // A stress: the plate's radius, in inches for psi and in metres for kilopascals.
    const std::optional<std::string> radiusText = unitKeyValue(pddx, "Device Configuration", "LoadPlateRadius");
    if (!radiusText || radiusText->empty())
        throw TrialUnitError("it gives its loads in \"" + unit +
                             "\", a stress on the plate, but not the plate's radius (LoadPlateRadius in "
                             "[Device Configuration] is missing or empty)");
    const std::optional<std::string> radiusUnit = unitKeyValue(pddx, "Units", "LoadPlateRadiusUnits");
    if (!radiusUnit || radiusUnit->empty())
        throw TrialUnitError("it gives its loads in \"" + unit +
                             "\", a stress on the plate, but does not say what unit the plate's radius is in "
                             "(LoadPlateRadiusUnits in [Units] is missing or empty)");
    // Read through the one grammar: "5,9" or "&H6" is no radius, never 59 or 6.
    const std::optional<double> radius = plat::grammar::Number(*radiusText);
    if (!radius) throw PlateRadiusError(PlateRadiusError::Kind::NotANumber, *radiusText, *radiusUnit);
    double r = *radius;
    // A radius of 0 would turn every stress into a load of 0, and a gain would be fitted to it.
    if (!(r > 0)) throw PlateRadiusError(PlateRadiusError::Kind::NotPositive, *radiusText, *radiusUnit);
    const bool psi = f.kind_ == Kind::Psi;
    // Each radius as the file gives it is taken unchanged where it is already in the unit the
    // stress needs, so that those files read exactly as before.
    if (spelledAs(*radiusUnit, {"inch", "inches", "in"})) {
        // For psi, inches are kept. For kilopascals they become metres, so 5.9 in becomes 0.14986
        // m.
        if (!psi) r = r * units::kMicronsPerMil / 1000;
    } else if (spelledAs(*radiusUnit, {"millimeter", "millimeters", "milimeters", "millimetre", "millimetres", "mm"})) {
        // For example, 150 mm becomes about 5.906 in for psi, or 0.15 m for kilopascals.
        r = psi ? r / units::kMicronsPerMil : r / 1000;
    } else if (spelledAs(*radiusUnit, {"centimeter", "centimeters", "centimetre", "centimetres", "cm"})) {
        // Centimetres are first scaled by 10 to millimetres, then handled as millimetres are.
        r = psi ? r * 10 / units::kMicronsPerMil : r / 100;
    } else if (spelledAs(*radiusUnit, {"meter", "meters", "metre", "metres", "m"})) {
        if (psi) r = r * 1000 / units::kMicronsPerMil;
    } else {
        throw TrialUnitError("it gives the plate's radius in \"" + *radiusUnit +
                             "\" (LoadPlateRadiusUnits in [Units]), a unit the program cannot read it in; it reads "
                             "inches, millimeters, centimeters and meters");
    }
    // A psi radius is held in inches, so it is converted back to metres only for this check.
    const double meters = psi ? r * units::kMicronsPerMil / 1000 : r;
    // The negated comparison also refuses an infinite or NaN radius.
    if (!(meters <= measurement::kMaxPlateRadiusMeters))
        throw PlateRadiusError(PlateRadiusError::Kind::TooLarge, *radiusText, *radiusUnit);
    f.radius_ = r;
    // The bound's message shows the radius exactly as the file spells it.
    f.radiusText_ = *radiusText + " " + *radiusUnit;
    return f;
}

// Psi and kilopascals are multiplied by the plate's area in square inches or square metres. This
// gives pound-force or kilonewtons, since a kilopascal is a kilonewton per square metre. For
// example, 12.5 kips become 12,500 lbf in an English calibration. In a metric calibration they
// become 12,500 lbf times kKilonewtonsPerPound, rounded to 4 decimals.
double LoadCellForces::force(double p) const {
    const bool english = calibration_ == UnitSystem::English;
    const double k = units::kKilonewtonsPerPound;
    // Pound-force to the calibration's unit, and kilonewtons likewise, rounded as a converted
    // value is.
    auto fromPounds = [&](double lbf) { return english ? plat::Round(lbf, 1) : plat::Round(lbf * k, 4); };
    auto fromKilonewtons = [&](double kn) { return english ? plat::Round(kn / k, 1) : plat::Round(kn, 4); };
    switch (kind_) {
    // A force already in the calibration's unit is returned unrounded.
    case Kind::PoundForce: return english ? p : fromPounds(p);
    case Kind::Kilonewton: return english ? fromKilonewtons(p) : p;
    case Kind::Kip: return fromPounds(p * 1000);
    case Kind::KilogramForce: return fromKilonewtons(p * kKilonewtonsPerKilogramForce);
    case Kind::Psi: return fromPounds(p * units::kPlatePi * radius_ * radius_);
    case Kind::Kilopascal: return fromKilonewtons(p * units::kPlatePi * radius_ * radius_);
    }
    // This is reached only for a Kind value outside its enumerators.
    return p;
}

// Unlike LoadCellForces, a stress stays a stress here: psi and kilopascals are exchanged, and no
// plate is read.
FieldLoadScale ReadFieldLoadScale(const PDDXFile& pddx, UnitSystem calibration) {
    const std::string unit = declaredUnit(pddx, "LoadUnits", "loads");
    const bool english = calibration == UnitSystem::English;
    const double k = units::kKilonewtonsPerPound;
    FieldLoadScale s;
    s.fileUnit = unit;
    s.unit = english ? "lbf" : "kN";
    if (spelledAs(unit, {"pound-force", "pounds-force", "lbf", "pound", "pounds"})) {
        s.same = english;
        // A metric calibration multiplies pounds by kKilonewtonsPerPound to get kilonewtons.
        s.multiplier = k;
    } else if (spelledAs(unit, {"kilo-Newton", "kilo-Newtons", "kilonewton", "kilonewtons", "kN"})) {
        s.same = !english;
        s.divisor = k;
        s.basePerUnit = 1 / k;
    } else if (spelledAs(unit, {"kip", "kips"})) {
        s.same = false;
        // One kip is 1000 lbf. In kilonewtons, that is 1000 times kKilonewtonsPerPound.
        s.multiplier = english ? 1000 : 1000 * k;
        s.basePerUnit = 1000;
    } else if (spelledAs(unit, {"kilogram-force", "kgf"})) {
        s.same = false;
        s.multiplier = kKilonewtonsPerKilogramForce;
        // Kilogram-force always becomes kilonewtons first. An English calibration then divides by
        // kKilonewtonsPerPound to get pound-force.
        if (english) s.divisor = k;
        s.basePerUnit = kKilonewtonsPerKilogramForce / k;
    } else if (spelledAs(unit, {"pound-force per square inch", "psi"})) {
        s.stress = true;
        s.unit = english ? "psi" : "kPa";
        s.same = english;
        // A metric calibration multiplies psi by about 6.895 to get kilopascals.
        s.multiplier = kKilopascalsPerPsi;
    } else if (spelledAs(unit, {"kilo-Pascal", "kilo-Pascals", "kilopascal", "kilopascals", "kPa"})) {
        s.stress = true;
        s.unit = english ? "psi" : "kPa";
        s.same = !english;
        // basePerUnit is the number of psi in one kilopascal, so FieldLoadBound measures a kPa
        // file against the psi bound.
        s.divisor = kKilopascalsPerPsi;
        s.basePerUnit = 1 / kKilopascalsPerPsi;
    } else {
        unknownUnit(unit, "LoadUnits", "loads", "pound-force, kilonewtons, kips, kilogram-force, psi and kilopascals");
    }
    return s;
}

namespace {

// A bound in a file's unit, rounded to a tenth and said as the file spells its unit. The
// bound is the number said, so that a value written as the message gives it is within.
MeasurementBound boundInFileUnit(double exact, const std::string& fileUnit, const std::string& where = "") {
    // The bound is rounded to a tenth. A whole tenth prints without a decimal, as in "254", while
    // others keep one, as in "4,448.2".
    const double tenth = plat::Round(exact, 1);
    const bool whole = tenth == static_cast<double>(static_cast<long long>(tenth));
    return {tenth, plat::Format(tenth, whole ? "#,##0" : "#,##0.0") + " " + fileUnit + where};
}

}  // namespace

MeasurementBound DeflectionBound(const DeflectionScale& scale) {
    // For example, microns have milsPerUnit 1/25.4, so the bound is 10000 × 25.4 = 254,000, said
    // as "254,000 micron". Millimeters give 254.
    return boundInFileUnit(measurement::kMaxDeflectionMils / scale.milsPerUnit, scale.fileUnit);
}

MeasurementBound LoadBound(const LoadCellForces& f) {
    using Kind = LoadCellForces::Kind;
    const double kn = units::kKilonewtonsPerPound;
    switch (f.kind_) {
    case Kind::PoundForce: return boundInFileUnit(measurement::kMaxLoadPounds, f.fileUnit_);
    // 1,000,000 lbf in kilonewtons is said as 4,448.2.
    case Kind::Kilonewton: return boundInFileUnit(measurement::kMaxLoadPounds * kn, f.fileUnit_);
    case Kind::Kip: return boundInFileUnit(measurement::kMaxLoadPounds / 1000, f.fileUnit_);
    case Kind::KilogramForce:
        return boundInFileUnit(measurement::kMaxLoadPounds * kn / kKilonewtonsPerKilogramForce, f.fileUnit_);
    case Kind::Psi:
    case Kind::Kilopascal: {
        // A stress is a load on the plate: the load's bound on this plate, or the stress's own.
        const bool psi = f.kind_ == Kind::Psi;
        // The area is in square inches for psi and in square metres for kilopascals. Load divided
        // by area is therefore already in the file's stress unit and can be compared with the
        // stress bound. Only when the plate's bound is the smaller one does the text name the
        // radius.
        const double area = units::kPlatePi * f.radius_ * f.radius_;
        const double load = (psi ? measurement::kMaxLoadPounds : measurement::kMaxLoadPounds * kn) / area;
        const double stress = psi ? measurement::kMaxStressPsi : measurement::kMaxStressPsi * kKilopascalsPerPsi;
        if (load < stress) return boundInFileUnit(load, f.fileUnit_, " on a plate of radius " + f.radiusText_);
        return boundInFileUnit(stress, f.fileUnit_);
    }
    }
    return boundInFileUnit(measurement::kMaxLoadPounds, f.fileUnit_);
}

MeasurementBound FieldLoadBound(const FieldLoadScale& scale) {
    // Dividing by basePerUnit gives the bound in the file's unit. For example, kips have
    // basePerUnit 1000, so the bound is 1,000 kip, while a psi file keeps the bound of 100,000
    // psi.
    const double base = scale.stress ? measurement::kMaxStressPsi : measurement::kMaxLoadPounds;
    return boundInFileUnit(base / scale.basePerUnit, scale.fileUnit);
}

}  // namespace calibdata
