// The units of a trial file and their conversion to the calibration's: the spellings the
// converter writes for each maker, the conversions between the two systems, a file in the
// calibration's own units taken as written, and the refusals of a missing or unknown unit.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/TrialUnits.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

using calibdata::UnitSystem;

namespace {

// A file's units (and plate radius) as a data set; the reading functions take it as `*unitsFile(...)`.
std::unique_ptr<calibdata::PDDXFile> unitsFile(const std::string& units, const std::string& radius = "") {
    auto pddx = std::make_unique<calibdata::PDDXFile>();
    auto state = std::make_unique<calibdata::CalibState>();
    std::string t = "[Units]\r\n" + units;
    if (!radius.empty()) t += "[Device Configuration]\r\nLoadPlateRadius = " + radius + "\r\n";
    calibdata::ReadPDDXText(t, "u.ddx", *pddx, false, *state);
    return pddx;
}

std::string refusal(const auto& read) {
    try {
        read();
    } catch (const calibdata::TrialUnitError& e) {
        return e.what();
    }
    return "";
}

TEST(TrialUnits, DeflectionsInEitherSystemBecomeTheCalibrations) {
    struct Case {
        const char* unit;
        UnitSystem calibration;
        double value, expected;
        bool same;
    };
    const Case cases[] = {
        {"mil", UnitSystem::English, 8.47, 8.47, true},            // the F25's and Carl Bro's spelling
        {"mils", UnitSystem::English, 8.47, 8.47, true},
        {"mil", UnitSystem::Metric, 8.47, 215.138, false},
        {"micron", UnitSystem::Metric, 215.2, 215.2, true},
        {"microns", UnitSystem::Metric, 215.2, 215.2, true},
        {"micron", UnitSystem::English, 215.9, 8.5, false},
        {"Micron", UnitSystem::English, 25.4, 1, false},           // without regard to case
        {"millimeter", UnitSystem::Metric, 0.2152, 215.2, false},
        {"millimeter", UnitSystem::English, 0.254, 10, false},
        {"inch", UnitSystem::English, 0.0085, 8.5, false},
        {"inch", UnitSystem::Metric, 0.01, 254, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << ", " << testing::PrintToString(c.calibration));
        const calibdata::DeflectionScale s =
            calibdata::ReadDeflectionScale(*unitsFile("DeflectionUnits = " + std::string(c.unit) + "\r\n"), c.calibration);
        EXPECT_EQ(s.same, c.same) << c.unit;
        EXPECT_NEAR(s.apply(c.value), c.expected, 1e-9) << c.unit;
        EXPECT_EQ(s.fileUnit, c.unit);
    }
    // In its own unit a value is taken exactly as written.
    EXPECT_EQ(calibdata::ReadDeflectionScale(*unitsFile("DeflectionUnits = mil\r\n"), UnitSystem::English).apply(0.1 + 0.2),
              0.1 + 0.2);
}

TEST(TrialUnits, AMissingOrUnknownUnitIsRefusedNamingKeyAndUnit) {
    auto deflections = [](const std::string& units) {
        return refusal([&] { calibdata::ReadDeflectionScale(*unitsFile(units), UnitSystem::Metric); });
    };
    EXPECT_EQ(deflections("DeflectionUnits = furlong\r\n"),
              "it gives its deflections in \"furlong\" (DeflectionUnits in [Units]), a unit the program cannot read "
              "deflections in; it reads mils, microns, millimeters and inches");
    const std::string missing = "it does not say what unit its deflections are in (DeflectionUnits in [Units] is "
                                "missing or empty), so they cannot be read in the calibration's units";
    EXPECT_EQ(deflections("LoadUnits = kilo-Newton\r\n"), missing);
    EXPECT_EQ(deflections("DeflectionUnits = \r\n"), missing);

    auto loads = [](const std::string& units, const std::string& radius = "") {
        return refusal([&] { calibdata::ReadLoadCellForces(*unitsFile(units, radius), UnitSystem::English); });
    };
    EXPECT_EQ(loads("LoadUnits = furlong\r\n"),
              "it gives its loads in \"furlong\" (LoadUnits in [Units]), a unit the program cannot read loads in; it "
              "reads pound-force, kilonewtons, kips, kilogram-force, psi and kilopascals (with the plate's radius)");
    EXPECT_EQ(loads("DeflectionUnits = mil\r\n"),
              "it does not say what unit its loads are in (LoadUnits in [Units] is missing or empty), so they cannot "
              "be read in the calibration's units");
    // A stress needs the plate's radius and its unit.
    EXPECT_EQ(loads("LoadUnits = kilo-Pascal\r\n", "150"),
              "it gives its loads in \"kilo-Pascal\", a stress on the plate, but does not say what unit the plate's "
              "radius is in (LoadPlateRadiusUnits in [Units] is missing or empty)");
    EXPECT_EQ(loads("LoadUnits = kilo-Pascal\r\nLoadPlateRadiusUnits = furlong\r\n", "150"),
              "it gives the plate's radius in \"furlong\" (LoadPlateRadiusUnits in [Units]), a unit the program "
              "cannot read it in; it reads inches, millimeters, centimeters and meters");
    EXPECT_EQ(loads("LoadUnits = pound-force per square inch\r\nLoadPlateRadiusUnits = inch\r\n"),
              "it gives its loads in \"pound-force per square inch\", a stress on the plate, but not the plate's "
              "radius (LoadPlateRadius in [Device Configuration] is missing or empty)");
    EXPECT_EQ(loads("LoadUnits = pound-force per square inch\r\nLoadPlateRadiusUnits = inch\r\n", "5.9x"),
              "the plate's radius (LoadPlateRadius in [Device Configuration]) is not a number: \"5.9x\"");
    EXPECT_NE(refusal([] { calibdata::ReadFieldLoadScale(*unitsFile("LoadUnits = furlong\r\n"), UnitSystem::Metric); }),
              "");
    // A force needs no radius.
    EXPECT_EQ(loads("LoadUnits = pound-force\r\n"), "");
}

TEST(TrialUnits, LoadCellLoadsBecomeForcesInTheCalibrationsUnit) {
    struct Case {
        const char* units;  // the [Units] lines
        const char* radius;
        UnitSystem calibration;
        double load, expected;
    };
    // 80 psi on a 5.9 inch plate is 8748.7 lbf = 38.916 kN (0.0044482 kN per lbf, the program's factor).
    const Case cases[] = {
        // The calibration's own system: as the loads were always read.
        {"LoadUnits = pound-force per square inch\r\nLoadPlateRadiusUnits = inch\r\n", "5.9", UnitSystem::English, 80,
         8748.7},
        {"LoadUnits = kilo-Pascal\r\nLoadPlateRadiusUnits = millimeter\r\n", "150", UnitSystem::Metric, 550, 38.8772},
        {"LoadUnits = kilo-Pascal\r\nLoadPlateRadiusUnits = meter\r\n", "0.15", UnitSystem::Metric, 550, 38.8772},
        {"LoadUnits = kip\r\n", "", UnitSystem::English, 9.5, 9500},
        {"LoadUnits = pound-force\r\n", "", UnitSystem::English, 9123.456, 9123.456},
        {"LoadUnits = kilo-Newton\r\n", "", UnitSystem::Metric, 41.23456, 41.23456},
        // The other system.
        {"LoadUnits = pound-force per square inch\r\nLoadPlateRadiusUnits = inch\r\n", "5.9", UnitSystem::Metric, 80,
         38.916},
        {"LoadUnits = kilo-Pascal\r\nLoadPlateRadiusUnits = millimeter\r\n", "150", UnitSystem::English, 550, 8740.0},
        {"LoadUnits = pound-force\r\n", "", UnitSystem::Metric, 9000, 40.0338},
        {"LoadUnits = kilo-Newton\r\n", "", UnitSystem::English, 40.0338, 9000},
        {"LoadUnits = kip\r\n", "", UnitSystem::Metric, 9, 40.0338},
        {"LoadUnits = kilogram-force\r\n", "", UnitSystem::Metric, 2000, 19.6133},
        // A radius in the other system's unit is converted too.
        {"LoadUnits = pound-force per square inch\r\nLoadPlateRadiusUnits = millimeter\r\n", "149.86",
         UnitSystem::English, 80, 8748.7},
        {"LoadUnits = kilo-Pascal\r\nLoadPlateRadiusUnits = inch\r\n", "5.905511811", UnitSystem::Metric, 550, 38.8772},
        {"LoadUnits = kilo-Pascal\r\nLoadPlateRadiusUnits = centimeter\r\n", "15", UnitSystem::Metric, 550, 38.8772},
    };
    for (const Case& c : cases) {
        const calibdata::LoadCellForces f = calibdata::ReadLoadCellForces(*unitsFile(c.units, c.radius), c.calibration);
        EXPECT_NEAR(f.force(c.load), c.expected, 1e-9) << c.units << c.radius;
    }
}

TEST(TrialUnits, AFieldTrialsLoadChangesSystemButNotKind) {
    struct Case {
        const char* unit;
        UnitSystem calibration;
        double load, expected;
        bool same;
    };
    const Case cases[] = {
        {"kilo-Pascal", UnitSystem::Metric, 700, 700, true},
        {"pound-force per square inch", UnitSystem::English, 101.5, 101.5, true},
        {"pound-force per square inch", UnitSystem::Metric, 100, 689.4757293168361, false},
        {"kilo-Pascal", UnitSystem::English, 689.4757293168361, 100, false},
        {"pound-force", UnitSystem::Metric, 9000, 40.0338, false},
        {"kilo-Newton", UnitSystem::English, 40.0338, 9000, false},
        {"kip", UnitSystem::English, 9, 9000, false},
    };
    for (const Case& c : cases) {
        const calibdata::FieldLoadScale s =
            calibdata::ReadFieldLoadScale(*unitsFile("LoadUnits = " + std::string(c.unit) + "\r\n"), c.calibration);
        EXPECT_EQ(s.same, c.same) << c.unit;
        EXPECT_NEAR(s.apply(c.load), c.expected, 1e-9) << c.unit;
    }
}

// A stress is turned into a load on the plate's radius: a radius that is not a positive
// number (which would make every load 0, or a sign away) or that is larger than any plate is
// refused naming it, in psi on inches and in kilopascals on millimetres alike.
TEST(TrialUnits, APlateRadiusThatIsNoPlatesIsRefused) {
    struct Case {
        const char* units;
        const char* radius;
        const char* refusal;  // after "the plate's radius (LoadPlateRadius in [Device Configuration]) is "
    };
    const std::string psi = "LoadUnits = pound-force per square inch\r\nLoadPlateRadiusUnits = inch\r\n";
    const std::string kpa = "LoadUnits = kilo-Pascal\r\nLoadPlateRadiusUnits = millimeter\r\n";
    const std::string notPositive = ", not a positive number, so no load can be had from its stresses";
    const std::string tooLarge = ", larger than any load plate (at most 1 meter)";
    const std::pair<std::string, std::pair<const char*, std::string>> cases[] = {
        {psi, {"0", "0 inch" + notPositive}},
        {kpa, {"0", "0 millimeter" + notPositive}},
        {kpa, {"-150", "-150 millimeter" + notPositive}},
        {psi, {"-0", "-0 inch" + notPositive}},
        {psi, {"1e300", "1e300 inch" + tooLarge}},
        {kpa, {"1e300", "1e300 millimeter" + tooLarge}},
        {kpa, {"1000.5", "1000.5 millimeter" + tooLarge}},
        {psi, {"39.5", "39.5 inch" + tooLarge}},
        // Within a plate's size: read.
        {kpa, {"1000", ""}},
        {psi, {"39.37", ""}},
        {kpa, {"0.001", ""}},
    };
    for (const UnitSystem calibration : {UnitSystem::English, UnitSystem::Metric})
        for (const auto& [units, c] : cases) {
            SCOPED_TRACE(units + c.first);
            const std::string refused =
                refusal([&] { calibdata::ReadLoadCellForces(*unitsFile(units, c.first), calibration); });
            EXPECT_EQ(refused, c.second.empty() ? ""
                                                : "the plate's radius (LoadPlateRadius in [Device Configuration]) is " +
                                                      c.second);
        }
}

// The bounds of a measurement in the unit its file gives it in: the same bound whatever the
// calibration's system, said in the file's unit as the file spells it, holding every value up
// to its magnitude and nothing beyond or that is not a number. A stress on a load cell's plate
// is held to the load's bound on that plate where that is the less.
TEST(TrialUnits, MeasurementBoundsInTheFilesUnit) {
    struct Case {
        const char* name;
        std::function<calibdata::MeasurementBound(UnitSystem)> bound;
        double value;
        std::string text;
    };
    const auto deflection = [](const char* unit) {
        return [unit](UnitSystem u) {
            return calibdata::DeflectionBound(
                calibdata::ReadDeflectionScale(*unitsFile("DeflectionUnits = " + std::string(unit) + "\r\n"), u));
        };
    };
    const auto load = [](const char* unit, const char* radiusUnit = "", const char* radius = "") {
        return [=](UnitSystem u) {
            return calibdata::LoadBound(calibdata::ReadLoadCellForces(
                *unitsFile("LoadUnits = " + std::string(unit) + "\r\nLoadPlateRadiusUnits = " + radiusUnit + "\r\n",
                           radius),
                u));
        };
    };
    const auto field = [](const char* unit) {
        return [unit](UnitSystem u) {
            return calibdata::FieldLoadBound(
                calibdata::ReadFieldLoadScale(*unitsFile("LoadUnits = " + std::string(unit) + "\r\n"), u));
        };
    };
    const Case cases[] = {
        {"mils", deflection("mil"), 10000, "10,000 mil"},
        {"microns", deflection("microns"), 254000, "254,000 microns"},
        {"millimetres", deflection("mm"), 254, "254 mm"},
        {"inches", deflection("inch"), 10, "10 inch"},
        {"pound-force", load("pound-force"), 1000000, "1,000,000 pound-force"},
        {"kilonewtons", load("kilo-Newton"), 4448.2, "4,448.2 kilo-Newton"},
        {"kips", load("kips"), 1000, "1,000 kips"},
        {"kilogram-force", load("kgf"), 453590.2, "453,590.2 kgf"},
        {"psi on a plate of 5.9 inches", load("pound-force per square inch", "inch", "5.9"), 9144.2,
         "9,144.2 pound-force per square inch on a plate of radius 5.9 inch"},
        {"kilopascals on a plate of 150 mm", load("kilo-Pascal", "millimeter", "150"), 62929.2,
         "62,929.2 kilo-Pascal on a plate of radius 150 millimeter"},
        {"psi on a plate of 1 mm: the stress's own bound", load("psi", "millimeter", "1"), 100000, "100,000 psi"},
        {"field pound-force", field("pound-force"), 1000000, "1,000,000 pound-force"},
        {"field psi", field("psi"), 100000, "100,000 psi"},
        {"field kilopascals", field("kPa"), 689475.7, "689,475.7 kPa"},
        {"field kilonewtons", field("kN"), 4448.2, "4,448.2 kN"},
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : cases) {
        for (const UnitSystem u : {UnitSystem::English, UnitSystem::Metric}) {
            SCOPED_TRACE(std::string(c.name) + (u == UnitSystem::English ? ", English" : ", metric"));
            const calibdata::MeasurementBound b = c.bound(u);
            EXPECT_EQ(b.bound, c.value);
            EXPECT_EQ(b.text, c.text);
            for (const double held : {0.0, c.value, -c.value, 1.0, -0.5}) EXPECT_TRUE(b.holds(held)) << held;
            for (const double refused : {c.value + 0.01, -c.value - 0.01, 1e308, -1e308, inf, -inf,
                                         std::numeric_limits<double>::quiet_NaN()})
                EXPECT_FALSE(b.holds(refused)) << refused;
        }
    }
}

}  // namespace
