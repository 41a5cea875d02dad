// GNU MPFR as the reference of the correctly rounded functions.
#include "tests/math/MpfrReference.h"

#include <mpfr.h>

#include "tests/math/MpfrNumber.h"

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

MpfrFunction mpfrFunction(MathFunction function) {
    switch (function) {
        case MathFunction::kSin:
            return mpfr_sin;
        case MathFunction::kCos:
            return mpfr_cos;
        case MathFunction::kExp:
            return mpfr_exp;
        case MathFunction::kLog:
            return mpfr_log;
    }
    return mpfr_sin;
}

// MPFR emulates binary64 exactly with these exponent limits (its numbers are 0.1b × 2^e).
class DoubleExponentRange {
public:
    // MPFR's exponent limits are library-wide state, so they are saved here and put back by the
    // destructor; mpfrDistance then works with the limits that were set before.
    DoubleExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        // The smallest subnormal, 2^-1074, is 0.1b × 2^-1073, and the largest double lies just
        // below 2^1024, hence exponent 1024.
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~DoubleExponentRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    DoubleExponentRange(const DoubleExponentRange&) = delete;
    DoubleExponentRange& operator=(const DoubleExponentRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

}  // namespace

double mpfrRounded(MathFunction function, double x) {
    const DoubleExponentRange range;
    MpfrNumber in(53);
    MpfrNumber out(53);
    mpfr_set_d(in.get(), x, MPFR_RNDN);
    int ternary = mpfrFunction(function)(out.get(), in.get(), MPFR_RNDN);
    ternary = mpfr_check_range(out.get(), ternary, MPFR_RNDN);
    // A subnormal has fewer than 53 bits, so the result is rounded a second time; the ternary
    // value tells on which side of it the exact value lies, which keeps a tie from going the wrong
    // way.
    mpfr_subnormalize(out.get(), ternary, MPFR_RNDN);
    return mpfr_get_d(out.get(), MPFR_RNDN);
}

MpfrDistance mpfrDistance(MathFunction function, double x, double hi, double lo, int exponent) {
    MpfrNumber in(53);
    MpfrNumber exact(400);
    MpfrNumber approximation(400);
    mpfr_set_d(in.get(), x, MPFR_RNDN);
    mpfrFunction(function)(exact.get(), in.get(), MPFR_RNDN);
    // hi + lo approximates the result divided by 2^exponent, so the exact value is scaled to
    // match.
    mpfr_mul_2si(exact.get(), exact.get(), -exponent, MPFR_RNDN);
    mpfr_set_d(approximation.get(), hi, MPFR_RNDN);
    mpfr_add_d(approximation.get(), approximation.get(), lo, MPFR_RNDN);
    mpfr_sub(approximation.get(), exact.get(), approximation.get(), MPFR_RNDN);
    mpfr_abs(approximation.get(), approximation.get(), MPFR_RNDN);
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    // Rounding the distance up keeps the conversion to double from understating the error that is
    // compared with the bound.
    return {mpfr_get_d(approximation.get(), MPFR_RNDU), mpfr_get_d(exact.get(), MPFR_RNDN)};
}
