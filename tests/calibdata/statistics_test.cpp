/*
 * Checks the statistics routines: regression through the origin, the F-distribution upper-tail
 * probability, the incomplete beta function and its continued fraction, and log gamma. Every
 * fixture installs fake platform seams for the test's lifetime, so message boxes are recorded in
 * fakes.box.asked instead of being shown. Tests check the returned values as well as whether a box
 * was asked, with which text, title, buttons and icon. The regression and incomplete beta report
 * bad input through a box and go on, while zero degrees of freedom and log gamma at its poles
 * throw to the caller.
 */
#include "calibdata/Statistics.h"

#include "platform/FakeSeams.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace calibdata;

namespace {

// The box texts are compared verbatim, so these must match the routines' text character for
// character, including the \r\n break.
const char* const kRegressionMessage = "Error occured during regression.\r\nLikely a zero value.";
const char* const kBadXMessage = "Bad x in incomplete beta function - terminating";
const char* const kBetacfMessage = "a or b too big or itmax too small in betacf";

// Outputs the regression must not touch start with this value.
constexpr double kUntouched = -777.0;

// Every output is preset to kUntouched, so a failing regression shows which outputs it wrote.
struct RegressionOut {
    double slope = kUntouched;
    double r2 = kUntouched;
    double se = kUntouched;
};

// n is narrowed to std::int16_t, the count type the routine takes; -1 stays -1 through the cast.
RegressionOut regress(const std::vector<double>& x, const std::vector<double>& y, int n)
{
    RegressionOut out;
    RegressionThroughOrigin(x, y, static_cast<std::int16_t>(n), out.slope, out.r2, out.se);
    return out;
}

class StatisticsTest : public ::testing::Test {
protected:
    // The fakes live for one test, so each test starts with an empty box log.
    plat::ScopedFakeSeams fakes;
};

// ---- Regression through the origin ----------------------------------------------------

struct RegressionCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    int n;
    double slope, r2, se;
};

class RegressionValues : public StatisticsTest, public ::testing::WithParamInterface<RegressionCase> {};

TEST_P(RegressionValues, GivesSlopeRSquaredAndStandardError)
{
    const RegressionCase& c = GetParam();
    const RegressionOut out = regress(c.x, c.y, c.n);
    EXPECT_NEAR(out.slope, c.slope, 1e-12);
    EXPECT_NEAR(out.r2, c.r2, 1e-7);
    EXPECT_NEAR(out.se, c.se, 1e-7);
    // A regression that succeeds must ask no message.
    EXPECT_TRUE(fakes.box.asked.empty());
}

// Hand-computed: Sxx = 30, Sxy = 59.7, b = 1.99; residuals 0.11, -0.08, 0.23, -0.16 give
// SSE = 0.097; Sy = 20, Syy = 118.9, D = 4*118.9 - 400 = 75.6; r2 = 1 - 4*0.097/75.6;
// SE = sqrt(0.097/3/30).
const RegressionCase kRegressions[] = {
    RegressionCase{"HandComputed", {1, 2, 3, 4}, {2.1, 3.9, 6.2, 7.8}, 4, 1.99, 1.0 - 4 * 0.097 / 75.6,
                   std::sqrt(0.097 / 3.0 / 30.0)},
    RegressionCase{"Proportional", {1, 2, 3, 4, 5}, {2.5, 5, 7.5, 10, 12.5}, 5, 2.5, 1.0, 0.0},
    RegressionCase{"AllXZero", {0, 0, 0}, {1, 2, 3}, 3, 0.0, 0.0, 0.0},
    // Positions from n on are not data (the callers' arrays hold 41 drops).
    RegressionCase{"IgnoresPositionsFromN", {1, 2, 3, 4, 1000, -5}, {2.1, 3.9, 6.2, 7.8, 99, 1e9}, 4, 1.99,
                   1.0 - 4 * 0.097 / 75.6, std::sqrt(0.097 / 3.0 / 30.0)},
    // Equal y values (D exactly 0): no r2, slope and SE as usual. Sxx = 14, Sxy = 12,
    // b = 6/7, SSE = Syy - Sxy^2/Sxx = 12/7, SE = sqrt(12/7 / 2 / 14).
    RegressionCase{"AllYEqualExactly", {1, 2, 3}, {2, 2, 2}, 3, 6.0 / 7.0, 0.0,
                   std::sqrt(12.0 / 7.0 / 2.0 / 14.0)},
};

// Cases are named by their name field, e.g. "HandComputed".
INSTANTIATE_TEST_SUITE_P(
    Cases, RegressionValues,
    ::testing::ValuesIn(kRegressions),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticsTest, EqualYValuesWithRoundingResidueGiveNoRSquared)
{
    // Ten times 0.1 leaves n*Syy - Sy^2 at about 6.7E-16 instead of 0; taken at face value
    // it made r2 a huge negative number.
    std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Ten equal values of 0.1: Sxy = 0.1 * 55 = 5.5 and Sxx = 385, so slope = 5.5 / 385.
    std::vector<double> y(10, 0.1);
    const RegressionOut out = regress(x, y, 10);
    EXPECT_EQ(out.r2, 0.0);
    EXPECT_NEAR(out.slope, 5.5 * 0.1 * 10 / 385.0, 1e-15);  // Sxy / Sxx
    // A constant y cannot lie on a line through the origin, so the residuals, and with them SE,
    // stay above zero.
    EXPECT_GT(out.se, 0.0);
    EXPECT_TRUE(fakes.box.asked.empty());
}

TEST_F(StatisticsTest, SmallButRealSpreadOfYStillGivesRSquared)
{
    // Spread far above rounding: r2 is computed, not zeroed.
    std::vector<double> x{1, 2, 3, 4};
    std::vector<double> y{1.000001, 2.000002, 2.999999, 4.0};
    const RegressionOut out = regress(x, y, 4);
    // The spread here is about 1e-6, far above rounding residue, so r2 must come out just under 1.
    EXPECT_GT(out.r2, 0.99);
    EXPECT_LE(out.r2, 1.0);
}

struct RegressionFailureCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    int n;
    // Whether the routine writes slope before it fails; r2 and se must stay unwritten in every
    // failing case.
    bool slopeWritten;
    double slope;
};

class RegressionFailures : public StatisticsTest, public ::testing::WithParamInterface<RegressionFailureCase> {};

TEST_P(RegressionFailures, ShowMessageAndKeepUnwrittenOutputs)
{
    const RegressionFailureCase& c = GetParam();
    const RegressionOut out = regress(c.x, c.y, c.n);
    // Each failure asks exactly one OK-only box with no icon, titled with the app title.
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    const plat::MessageBoxRequest& box = fakes.box.asked[0];
    EXPECT_EQ(box.text, kRegressionMessage);
    EXPECT_EQ(box.title, plat::appTitle());
    EXPECT_EQ(box.buttons, plat::vbOKOnly);
    EXPECT_EQ(box.icon, plat::vbNoIcon);
    if (c.slopeWritten)
        EXPECT_DOUBLE_EQ(out.slope, c.slope);
    else
        EXPECT_EQ(out.slope, kUntouched);
    EXPECT_EQ(out.r2, kUntouched);
    EXPECT_EQ(out.se, kUntouched);
}

// OnePair writes slope 2*5/(2*2) = 2.5 before failing, and NoPairs writes 0.0; with n beyond the
// arrays, a negative n, or 1e200 squared exceeding the double range, slope is never written.
const RegressionFailureCase kRegressionFailures[] = {
    RegressionFailureCase{"OnePair", {2, 9}, {5, 9}, 1, true, 2.5},
    RegressionFailureCase{"NoPairs", {2}, {5}, 0, true, 0.0},
    RegressionFailureCase{"NBeyondTheArrays", {1, 2, 3}, {1, 2}, 3, false, 0.0},
    RegressionFailureCase{"NegativeN", {1, 2}, {1, 2}, -1, false, 0.0},
    RegressionFailureCase{"Overflow", {1e200, 1e200}, {1, 2}, 2, false, 0.0},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, RegressionFailures,
    ::testing::ValuesIn(kRegressionFailures),
    [](const auto& info) { return std::string(info.param.name); });

// Two identical calls must give identical outputs, so no sum is carried from one call to the next.
TEST_F(StatisticsTest, EveryCallStartsFromZero)
{
    std::vector<double> x{1, 2, 3, 4};
    std::vector<double> y{2.1, 3.9, 6.2, 7.8};
    const RegressionOut first = regress(x, y, 4);
    const RegressionOut second = regress(x, y, 4);
    EXPECT_EQ(first.slope, second.slope);
    EXPECT_EQ(first.r2, second.r2);
    EXPECT_EQ(first.se, second.se);
}

// ---- F distribution ----------------------------------------------------------------

struct FCase {
    const char* name;
    int nu1, nu2;
    double f;
    // The probability of a value at least f; tolerance is set per case, looser for values taken
    // from tables.
    double p;
    double tolerance;
};

class FProbabilityValues : public StatisticsTest, public ::testing::WithParamInterface<FCase> {};

TEST_P(FProbabilityValues, MatchesKnownValues)
{
    const FCase& c = GetParam();
    // Degrees of freedom are narrowed to std::int16_t, the type the routine takes.
    EXPECT_NEAR(FProbability(static_cast<std::int16_t>(c.nu1), static_cast<std::int16_t>(c.nu2), c.f), c.p,
                c.tolerance);
    EXPECT_TRUE(fakes.box.asked.empty());
}

// Exact values: for nu1 = 2, Q = (1 + 2F/nu2)^(-nu2/2); for nu1 = nu2, F = 1 gives 1/2.
// Critical values from published F tables (upper 5% and 1% points, 4 decimals) give the
// level to 4 decimals.
const FCase kFCases[] = {
    FCase{"Exact_2_2_1", 2, 2, 1.0, 0.5, 1e-8},
    FCase{"Exact_2_2_3", 2, 2, 3.0, 0.25, 1e-8},
    FCase{"Exact_2_10_2_5", 2, 10, 2.5, std::pow(1.5, -5.0), 1e-8},
    FCase{"Exact_1_1_1", 1, 1, 1.0, 0.5, 1e-8},
    FCase{"Exact_7_7_1", 7, 7, 1.0, 0.5, 1e-7},
    FCase{"Table05_1_10", 1, 10, 4.9646, 0.05, 5e-5},
    FCase{"Table05_2_10", 2, 10, 4.1028, 0.05, 5e-5},
    FCase{"Table05_5_20", 5, 20, 2.7109, 0.05, 5e-5},
    FCase{"Table05_10_10", 10, 10, 2.9782, 0.05, 5e-5},
    FCase{"Table05_4_40", 4, 40, 2.6060, 0.05, 5e-5},
    FCase{"Table05_1_1", 1, 1, 161.45, 0.05, 5e-5},
    FCase{"Table05_30_30", 30, 30, 1.8409, 0.05, 5e-5},
    FCase{"Table01_5_20", 5, 20, 4.1027, 0.01, 5e-5},
    FCase{"Table01_3_12", 3, 12, 5.9525, 0.01, 5e-5},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, FProbabilityValues,
    ::testing::ValuesIn(kFCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticsTest, FBelowTheFloorIsExactlyOne)
{
    // Any f below 0.0001, zero or negative included, returns exactly 1.0 without computing
    // anything.
    for (double f : {0.00009, 0.0, -3.0})
        EXPECT_EQ(FProbability(3, 12, f), 1.0) << f;
    // At the floor itself the value is computed: for (1, 1) it is about 0.99363, just under 1.
    const double atFloor = FProbability(1, 1, 0.0001);
    EXPECT_LT(atFloor, 1.0);
    EXPECT_NEAR(atFloor, 0.99363401447, 1e-6);
}

TEST_F(StatisticsTest, ZeroDegreesOfFreedomAreAnArithmeticErrorForTheCaller)
{
    // Zero degrees of freedom reach the caller as an exception; the routine asks no box for them.
    EXPECT_THROW(FProbability(0, 10, 2.0), std::exception);
    EXPECT_THROW(FProbability(3, 0, 2.0), std::exception);
}

// ---- Incomplete beta, continued fraction, log gamma ---------------------------------

struct BetaCase {
    const char* name;
    double a, b, x;
    double value;
};

class IncompleteBetaValues : public StatisticsTest, public ::testing::WithParamInterface<BetaCase> {};

TEST_P(IncompleteBetaValues, MatchesClosedForms)
{
    const BetaCase& c = GetParam();
    // Closed forms allow a tight 1e-7 tolerance, and no case may ask a message.
    EXPECT_NEAR(IncompleteBeta(c.a, c.b, c.x), c.value, 1e-7);
    EXPECT_TRUE(fakes.box.asked.empty());
}

// I_x(1,1) = x; I_x(a,1) = x^a; I_x(1,b) = 1 - (1-x)^b; I_x(2,3) = P(Bin(4,x) >= 2);
// I_0.5(a,a) = 1/2 by symmetry.
const BetaCase kBetaCases[] = {
    BetaCase{"XAtZero", 2.5, 3.5, 0.0, 0.0},
    BetaCase{"XAtOne", 2.5, 3.5, 1.0, 1.0},
    BetaCase{"Uniform", 1, 1, 0.37, 0.37},
    BetaCase{"PowerA", 3, 1, 0.6, 0.216},
    BetaCase{"PowerB", 1, 4, 0.2, 1.0 - std::pow(0.8, 4)},
    BetaCase{"Binomial", 2, 3, 0.3, 0.3483},
    BetaCase{"Symmetric", 6.5, 6.5, 0.5, 0.5},
    BetaCase{"UpperBranch", 2, 3, 0.9, 1.0 - 0.0037},
};

// Binomial at 0.3 is 1 - 0.2401 - 0.4116 = 0.3483; UpperBranch at 0.9 is 1 - 0.0001 - 0.0036, i.e.
// 1 - 0.0037.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncompleteBetaValues,
    ::testing::ValuesIn(kBetaCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticsTest, IncompleteBetaOutsideZeroToOneShowsMessageAndGivesZero)
{
    for (double x : {-0.01, 1.01}) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        // The log is cleared for each x so that each value must ask its own single box.
        fakes.box.asked.clear();
        // After the box the function returns 0.0 rather than throwing.
        EXPECT_EQ(IncompleteBeta(2, 3, x), 0.0);
        ASSERT_EQ(fakes.box.asked.size(), 1u) << x;
        const plat::MessageBoxRequest& box = fakes.box.asked[0];
        EXPECT_EQ(box.text, kBadXMessage);
        EXPECT_EQ(box.title, plat::appTitle());
        EXPECT_EQ(box.buttons, plat::vbOKOnly);
        EXPECT_EQ(box.icon, plat::vbNoIcon);
    }
}

TEST_F(StatisticsTest, ContinuedFractionWithoutConvergenceShowsMessage)
{
    // Huge shape parameters near the mean need far more than 1000 terms.
    const double value = BetaContinuedFraction(1e8, 1e8, 0.5);
    // After the box the continued fraction still returns a finite value.
    EXPECT_TRUE(std::isfinite(value));
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    const plat::MessageBoxRequest& box = fakes.box.asked[0];
    EXPECT_EQ(box.text, kBetacfMessage);
    EXPECT_EQ(box.title, plat::appTitle());
    EXPECT_EQ(box.buttons, plat::vbOKOnly);
    EXPECT_EQ(box.icon, plat::vbNoIcon);
}

TEST_F(StatisticsTest, LogGammaFollowsTheLibraryFunction)
{
    EXPECT_NEAR(LogGamma(1.0), 0.0, 1e-9);
    // LogGamma(10) = ln(9!) = ln 362880, about 12.8018275.
    EXPECT_NEAR(LogGamma(10.0), std::log(362880.0), 1e-9);
    EXPECT_NEAR(LogGamma(10.0), 12.8018275, 1e-7);
    // The tolerance scales with the value: at 1000, lgamma is about 5905, so about 5.9e-6 is
    // allowed.
    for (double x : {0.1, 0.5, 1.5, 2.0, 3.7, 12.5, 50.0, 171.0, 1000.0})
        EXPECT_NEAR(LogGamma(x), std::lgamma(x), 1e-9 * std::max(1.0, std::abs(std::lgamma(x)))) << x;
}

// Both poles throw std::domain_error; -5 makes y + 5.5 negative and 0 divides by zero.
TEST_F(StatisticsTest, LogGammaOfTheLogarithmsPoleIsAnArithmeticError)
{
    // y + 5.5 <= 0 takes the logarithm of a number that is not positive.
    EXPECT_THROW(LogGamma(-5.0), std::domain_error);
    // x = 0 divides by zero in the series.
    EXPECT_THROW(LogGamma(0.0), std::domain_error);
}

}  // namespace
