/*
 * Computes the regression through the origin, with its own failure path, and the upper F tail,
 * which FProbability gets through IncompleteBeta, BetaContinuedFraction and LogGamma. Intermediate
 * results pass through small checking helpers. Regression failures become a local exception that
 * RegressionThroughOrigin catches and shows as a message. The F routines turn NaN, infinity, a
 * division by zero or the logarithm of a non-positive number into exceptions thrown to the caller.
 */
#include "calibdata/Statistics.h"

#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace calibdata {

namespace {

void showStatisticsMessage(const std::string& text)
{
    plat::MsgBox(text, plat::vbOKOnly, plat::appTitle());
}

// An arithmetic failure of the regression; caught within it and shown to the person.
struct RegressionFailure {};

double checkedRegression(double v)
{
    if (!std::isfinite(v))
        throw RegressionFailure{};
    return v;
}

// Arithmetic failures of the F-distribution routines go to the caller.
double checkedArithmetic(double v)
{
    // NaN is reported as an undefined result and infinity as an overflow, so neither leaves these
    // routines as a value.
    if (std::isnan(v))
        throw std::domain_error("Invalid procedure call or argument");
    if (std::isinf(v))
        throw plat::OverflowError();
    return v;
}

double checkedDivide(double num, double den)
{
    if (den == 0.0)
        throw std::domain_error("Division by zero");
    return checkedArithmetic(num / den);
}

double checkedLog(double v)
{
    // The negated test also rejects NaN, not only zero and negative numbers.
    if (!(v > 0.0))
        throw std::domain_error("Invalid procedure call or argument");
    return checkedArithmetic(std::log(v));
}

}  // namespace

void RegressionThroughOrigin(std::span<const double> x, std::span<const double> y, std::int16_t n,
                             double& slope, double& rSquared, double& stdErr)
{
    try {
        // A negative n, or one past the end of either span, goes straight to the failure message
        // with no output written.
        if (n < 0 || static_cast<std::size_t>(n) > x.size() || static_cast<std::size_t>(n) > y.size())
            throw RegressionFailure{};
        const auto count = static_cast<std::size_t>(n);
        const double nd = static_cast<double>(n);

        double sxx = 0.0, sy = 0.0, syy = 0.0, sxy = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            sxx += x[i] * x[i];
            sy += y[i];
            syy += y[i] * y[i];
            sxy += x[i] * y[i];
        }
        checkedRegression(sxx);
        checkedRegression(sy);
        checkedRegression(syy);
        checkedRegression(sxy);

        // With every x zero (sxx = 0), the slope, r^2 and standard error all come out 0 instead of
        // a division by zero.
        const double b = sxx > 0.0 ? checkedRegression(sxy / sxx) : 0.0;
        // The slope is written before the pair count is checked, so with n = 1 the caller gets the
        // slope while r^2 and the standard error keep their old values.
        slope = b;

        double sse = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double e = y[i] - b * x[i];
            sse += e * e;
        }
        checkedRegression(sse);
        // One fitted parameter: n - 1 degrees of freedom; fewer than two pairs cannot give one.
        if (n - 1 <= 0)
            throw RegressionFailure{};
        const double s2 = checkedRegression(sse / (nd - 1.0));

        // D = n*Syy - Sy^2 is the spread of y about its mean (times n^2). Equal y values leave
        // a rounding residue of a few ulps instead of 0, which would make r^2 enormous; such a
        // D counts as zero.
        const double nSyy = checkedRegression(nd * syy);
        const double d = checkedRegression(nSyy - sy * sy);
        const bool dIsZero = std::abs(d) <= 1e-12 * std::abs(nSyy);
        // n*SSE/D equals SSE over the sum of squares about the mean, so this is 1 - SSE/SST; for
        // example, y = 1, 2, 3 gives D = 3*14 - 36 = 6.
        rSquared = (!dIsZero && sxx > 0.0) ? checkedRegression(1.0 - nd * sse / d) : 0.0;

        stdErr = sxx > 0.0 ? checkedRegression(std::sqrt(s2 / sxx)) : 0.0;
    } catch (const RegressionFailure&) {
        showStatisticsMessage("Error occured during regression." + plat::kCrLf + "Likely a zero value.");
    }
}

double FProbability(std::int16_t nu1, std::int16_t nu2, double f)
{
    if (f < 0.0001)
        return 1.0;
    const double v1 = nu1;
    const double v2 = nu2;
    // The tail is I_x(nu2/2, nu1/2) with x = nu2/(nu2 + nu1*F); for nu1 = 2, nu2 = 10 and F = 5, x
    // = 10/20 = 0.5.
    const double x = checkedDivide(v2, v2 + v1 * f);
    return IncompleteBeta(v2 / 2.0, v1 / 2.0, x);
}

double IncompleteBeta(double a, double b, double x)
{
    if (x < 0.0 || x > 1.0) {
        showStatisticsMessage("Bad x in incomplete beta function - terminating");
        return 0.0;
    }
    double bt = 0.0;
    // At x = 0 or 1 a logarithm would be undefined, so bt stays 0 there; for positive a and b the
    // result is then 0 at x = 0 and 1 at x = 1.
    if (x != 0.0 && x != 1.0) {
        bt = checkedArithmetic(std::exp(checkedArithmetic(LogGamma(a + b) - LogGamma(a) - LogGamma(b) +
                                                          a * checkedLog(x) + b * checkedLog(1.0 - x))));
    }
    // Below (a+1)/(a+b+2) the fraction is evaluated directly; above it, the symmetry I_x(a,b) = 1
    // - I_(1-x)(b,a) is used with a and b swapped.
    if (x < checkedDivide(a + 1.0, a + b + 2.0))
        return checkedDivide(bt * BetaContinuedFraction(a, b, x), a);
    return checkedArithmetic(1.0 - checkedDivide(bt * BetaContinuedFraction(b, a, 1.0 - x), b));
}

double BetaContinuedFraction(double a, double b, double x)
{
    constexpr int itmax = 1000;
    constexpr double eps = 3e-7;

    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double am = 1.0, bm = 1.0, az = 1.0;
    double bz = 1.0 - checkedDivide(qab * x, qap);
    for (int m = 1; m <= itmax; ++m) {
        const double em = m;
        const double tem = 2.0 * m;
        // Each pass applies one even term, m(b-m)x / ((a-1+2m)(a+2m)), and one odd term,
        // -(a+m)(a+b+m)x / ((a+1+2m)(a+2m)), to the numerator and denominator recurrences.
        double d = checkedDivide(em * (b - em) * x, (qam + tem) * (a + tem));
        const double ap = az + d * am;
        const double bp = bz + d * bm;
        d = checkedDivide(-(a + em) * (qab + em) * x, (qap + tem) * (a + tem));
        const double app = ap + d * az;
        const double bpp = bp + d * bz;
        const double aold = az;
        // Dividing everything by bpp renormalises the recurrences so they do not grow without
        // bound, which is why bz is reset to 1.
        am = checkedDivide(ap, bpp);
        bm = checkedDivide(bp, bpp);
        az = checkedDivide(app, bpp);
        bz = 1.0;
        if (std::abs(az - aold) < eps * std::abs(az))
            return az;
    }
    showStatisticsMessage("a or b too big or itmax too small in betacf");
    return az;
}

double LogGamma(double x)
{
    static constexpr double cof[6] = {76.18009173, -86.50532033, 24.01409822,
                                      -1.231739516, 0.00120858003, -0.00000536382};
    // For x = 0 the first loop pass divides by y = 0 and throws; x at or below -4.5 makes t
    // non-positive, and checkedLog throws.
    double y = x - 1.0;
    double t = y + 5.5;
    t = t - (y + 0.5) * checkedLog(t);
    double s = 1.0;
    for (double c : cof) {
        y = y + 1.0;
        s = s + checkedDivide(c, y);
    }
    return checkedArithmetic(-t + checkedLog(2.50662827465 * s));
}

}  // namespace calibdata
