#pragma once
// Arithmetic that the evaluations of a calibration share: the regression through the
// origin of a reference trial and the upper tail of the F distribution for the analyses
// of variance.
//
// Messages go to the person in a plain message box (OK only, no icon, the program's
// title). Arithmetic failures of FProbability and the routines below it (a division by
// zero, an overflow, an undefined result, the logarithm of a number that is not
// positive) are thrown to the caller: std::domain_error for an undefined result and
// plat::OverflowError for an overflow, never passed on as NaN or infinity.
#include <cstdint>
#include <span>

namespace calibdata {

// Fits y = b*x to the pairs (x[i], y[i]), i = 0 .. n-1, and writes, in this order, the
// slope b, the coefficient of determination r^2 and the standard error of the slope.
// A failure (fewer than two pairs, n beyond the end of an array, an overflow) shows
// "Error occured during regression." / "Likely a zero value." and returns: the outputs
// written before the failure keep their new values, the others what the caller had.
void RegressionThroughOrigin(std::span<const double> x, std::span<const double> y, std::int16_t n,
                             double& slope, double& rSquared, double& stdErr);

// Q(F | nu1, nu2): the probability of an F value at least as large by chance. Exactly 1
// for F < 0.0001.
double FProbability(std::int16_t nu1, std::int16_t nu2, double f);

// The regularized incomplete beta function I_x(a, b). For x outside 0 to 1 shows
// "Bad x in incomplete beta function - terminating" and returns 0.
double IncompleteBeta(double a, double b, double x);

// The continued fraction behind IncompleteBeta (at most 1000 iterations, relative
// tolerance 3E-7). Without convergence shows "a or b too big or itmax too small in
// betacf" and returns the last approximation.
double BetaContinuedFraction(double a, double b, double x);

// ln(Gamma(x)) for x > 0 by the six-coefficient Lanczos approximation.
double LogGamma(double x);

}  // namespace calibdata
