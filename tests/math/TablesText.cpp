// Computes, with GNU MPFR, the text of math/Tables.h: the constants and tables of the
// correctly rounded functions. The generator prints it; a test checks the file is current.
#include "tests/math/TablesText.h"

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "tests/math/MpfrNumber.h"

namespace {

// The working precision: far beyond every constant's last bit (2/π is needed to 1536 bits).
constexpr mpfr_prec_t kWorkBits = 2400;

class Big : public MpfrNumber {
public:
    // The default precision suits intermediate results. A smaller one makes an assignment round to
    // that many bits, which takePart and the 24-bit reciprocals use.
    explicit Big(mpfr_prec_t bits = kWorkBits) : MpfrNumber(bits) {}
};

// %a prints the double's exact value in hexadecimal, so the generated constant reads back with the
// same bits.
std::string hexDouble(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

double toDouble(mpfr_ptr v) { return mpfr_get_d(v, MPFR_RNDN); }

// Rounds v to a number of the given precision, returns it and subtracts it from v.
double takePart(mpfr_ptr v, mpfr_prec_t bits) {
    // Storing into a number of only `bits` bits does the rounding. Because it rounds to nearest,
    // the remainder left in v may be negative. With bits at most 53, the conversion to double
    // below is exact.
    Big part(bits);
    mpfr_set(part.get(), v, MPFR_RNDN);
    mpfr_sub(v, v, part.get(), MPFR_RNDN);
    return toDouble(part.get());
}

std::string doubleDouble(mpfr_ptr value) {
    // takePart overwrites its argument, so the splitting works on a copy and the caller's value
    // survives.
    Big rest;
    mpfr_set(rest.get(), value, MPFR_RNDN);
    const double hi = takePart(rest.get(), 53);
    const double lo = takePart(rest.get(), 53);
    return "{" + hexDouble(hi) + ", " + hexDouble(lo) + "}";
}

// value split into parts of the given precisions, each the rounded remainder of the last.
std::string parts(mpfr_ptr value, std::initializer_list<mpfr_prec_t> precisions) {
    Big rest;
    mpfr_set(rest.get(), value, MPFR_RNDN);
    std::string text = "{";
    for (const mpfr_prec_t bits : precisions) {
        // The text holds just the brace before the first part, so a size above 1 means that a
        // separator is due.
        text += (text.size() > 1 ? ", " : "") + hexDouble(takePart(rest.get(), bits));
    }
    return text + "}";
}

std::string hexWord(std::uint32_t w) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08xu", w);
    return text;
}

// Word `index` (0 = most significant) of the binary fraction of v.
std::uint32_t fractionWord(mpfr_ptr v, int index) {
    Big t;
    // Shifts the wanted word to just above the binary point, drops what lies below it, then
    // subtracts everything from bit 32 upwards, which also removes v's integer part. For v = 1.5
    // and index 0, t is 0x180000000, high is 0x100000000 and the word is 0x80000000.
    mpfr_mul_2si(t.get(), v, 32 * (index + 1), MPFR_RNDN);
    mpfr_rint_floor(t.get(), t.get(), MPFR_RNDN);
    Big high;
    mpfr_div_2si(high.get(), t.get(), 32, MPFR_RNDN);
    mpfr_rint_floor(high.get(), high.get(), MPFR_RNDN);
    mpfr_mul_2si(high.get(), high.get(), 32, MPFR_RNDN);
    mpfr_sub(t.get(), t.get(), high.get(), MPFR_RNDN);
    return static_cast<std::uint32_t>(mpfr_get_ui(t.get(), MPFR_RNDN));
}

// v (0 <= v < 2^32) rounded to 256 fraction bits, as the words of a Fixed.
std::string fixedWords(mpfr_ptr v) {
    Big scaled;
    // Rounding comes before the split into integer and fraction, so a carry out of the fraction
    // reaches the integer word instead of being lost.
    mpfr_mul_2si(scaled.get(), v, 256, MPFR_RNDN);
    mpfr_rint_round(scaled.get(), scaled.get(), MPFR_RNDN);
    mpfr_div_2si(scaled.get(), scaled.get(), 256, MPFR_RNDN);
    Big integer;
    mpfr_rint_floor(integer.get(), scaled.get(), MPFR_RNDN);
    Big fraction;
    mpfr_sub(fraction.get(), scaled.get(), integer.get(), MPFR_RNDN);
    std::string text = "{{";
    // Index 7 is the least significant word, so the words run upwards and the integer word comes
    // last: 1.5 gives seven zero words, 0x80000000, then 0x00000001.
    for (int i = 7; i >= 0; --i) {
        text += hexWord(fractionWord(fraction.get(), i)) + ", ";
    }
    return text + hexWord(static_cast<std::uint32_t>(mpfr_get_ui(integer.get(), MPFR_RNDN))) + "}}";
}

}  // namespace

// Appends one section after another to a single string. The test compares that string with
// math/Tables.h byte for byte, so even a change of spacing or of a generated comment here requires
// the header to be generated again.
std::string mathTablesText() {
    std::string out;
    out +=
        "// Constants and tables of the correctly rounded functions, computed with GNU MPFR by\n"
        "// tests/math/GenerateTables.cpp (whose output this file is; a test keeps them equal).\n"
        "// clang-format off\n"
        "#pragma once\n\n"
        "#include \"math/DoubleDouble.h\"\n"
        "#include \"math/FixedPoint.h\"\n\n"
        "#include <cstdint>\n\n"
        "namespace crmath::detail {\n\n";

    // pi and ln2 are computed once and must stay unchanged for the later sections; t is scratch
    // that each section overwrites.
    Big pi, ln2, t;
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    mpfr_const_log2(ln2.get(), MPFR_RNDN);

    // exp: x = k ln2/128 + r.
    mpfr_ui_div(t.get(), 128, ln2.get(), MPFR_RNDN);
    out += "// 128/ln 2, rounded.\ninline constexpr double kExpInvStep = " +
           hexDouble(toDouble(t.get())) + ";\n";
    // The 35-bit first part leaves 18 of a double's 53 bits for k, which makes the product exact.
    // The 42-bit part of ln 2 leaves 11 bits for e in the same way, and the 28-bit parts of π/128
    // leave 25.
    mpfr_div_ui(t.get(), ln2.get(), 128, MPFR_RNDN);
    out +=
        "// ln 2/128 in parts of 35, 53 and 53 bits (k × the first is exact for |k| < 2^18).\n"
        "inline constexpr double kExpStep[3] = " +
        parts(t.get(), {35, 53, 53}) + ";\n";
    out += "// 2^(j/128), j = 0 .. 127.\ninline constexpr DoubleDouble kExp2Table[128] = {\n";
    for (int j = 0; j < 128; ++j) {
        mpfr_set_si(t.get(), j, MPFR_RNDN);
        // Division by 128 is exact in binary, so the only rounding before the split is that of
        // mpfr_exp2 at the working precision.
        mpfr_div_ui(t.get(), t.get(), 128, MPFR_RNDN);
        mpfr_exp2(t.get(), t.get(), MPFR_RNDN);
        out += "    " + doubleDouble(t.get()) + ",\n";
    }
    out += "};\n\n";

    // log: x = 2^e m, log x = e ln2 − log r + log(1 + (m r − 1)).
    out +=
        "// ln 2 in parts of 42, 53 and 53 bits (e × the first is exact for |e| < 2^11).\n"
        "inline constexpr double kLn2[3] = " +
        parts(ln2.get(), {42, 53, 53}) + ";\n";
    out +=
        "struct LogTableEntry {\n    double reciprocal;  // 1/c rounded to 24 bits\n"
        "    DoubleDouble minusLog;  // −log(reciprocal)\n};\n"
        "// For c = 1 + i/128 (i < 53) or (1 + i/128)/2 (i >= 53), i = 0 .. 128.\n"
        "inline constexpr LogTableEntry kLogTable[129] = {\n";
    for (int i = 0; i <= 128; ++i) {
        Big c;
        mpfr_set_si(c.get(), 128 + i, MPFR_RNDN);
        // Halving from i = 53 on keeps c near 1: i = 52 gives 180/128 = 1.40625 and i = 53 gives
        // 181/256, about 0.707. Both ends of the table, i = 0 and i = 128, give c = 1, hence a
        // reciprocal of 1 and a logarithm of zero.
        mpfr_div_ui(c.get(), c.get(), i >= 53 ? 256 : 128, MPFR_RNDN);
        Big r(24);
        mpfr_ui_div(r.get(), 1, c.get(), MPFR_RNDN);
        // The logarithm is taken from the rounded r, not from c, so that it belongs to the
        // reciprocal actually printed. Using log c would bring the 24-bit rounding error of r into
        // the result.
        mpfr_ui_div(t.get(), 1, r.get(), MPFR_RNDN);
        mpfr_log(t.get(), t.get(), MPFR_RNDN);
        out += "    {" + hexDouble(toDouble(r.get())) + ", " + doubleDouble(t.get()) + "},\n";
    }
    out += "};\n\n";

    // sin, cos: x = k π/128 + y.
    mpfr_ui_div(t.get(), 128, pi.get(), MPFR_RNDN);
    out += "// 128/π, rounded.\ninline constexpr double kTrigInvStep = " +
           hexDouble(toDouble(t.get())) + ";\n";
    mpfr_div_ui(t.get(), pi.get(), 128, MPFR_RNDN);
    out +=
        "// π/128 in parts of 28, 28, 53 and 53 bits (k × each of the first two is exact for\n"
        "// |k| < 2^25).\ninline constexpr double kTrigStep[4] = " +
        parts(t.get(), {28, 28, 53, 53}) + ";\n";
    out +=
        "struct SinCosEntry {\n    DoubleDouble sin;\n    DoubleDouble cos;\n};\n"
        "// sin and cos of i π/128, i = 0 .. 63.\n"
        "inline constexpr SinCosEntry kSinCosTable[64] = {\n";
    // The angles stop at 63π/128, one step short of π/2. The first entry is exact: sine 0 and
    // cosine 1.
    for (int i = 0; i < 64; ++i) {
        Big angle, s, c;
        mpfr_mul_si(angle.get(), pi.get(), i, MPFR_RNDN);
        mpfr_div_ui(angle.get(), angle.get(), 128, MPFR_RNDN);
        mpfr_sin_cos(s.get(), c.get(), angle.get(), MPFR_RNDN);
        out += "    {" + doubleDouble(s.get()) + ", " + doubleDouble(c.get()) + "},\n";
    }
    out += "};\n\n";

    // The division runs in MPFR because a quotient of C++ doubles would already be rounded to 53
    // bits, leaving nothing correct for the low part.
    mpfr_set_ui(t.get(), 1, MPFR_RNDN);
    mpfr_div_ui(t.get(), t.get(), 3, MPFR_RNDN);
    out += "inline constexpr DoubleDouble kOneThird = " + doubleDouble(t.get()) + ";\n";
    mpfr_set_ui(t.get(), 1, MPFR_RNDN);
    mpfr_div_ui(t.get(), t.get(), 6, MPFR_RNDN);
    out += "inline constexpr DoubleDouble kOneSixth = " + doubleDouble(t.get()) + ";\n\n";

    // The accurate path.
    mpfr_ui_div(t.get(), 2, pi.get(), MPFR_RNDN);
    out +=
        "// The first 1536 bits of 2/π, most significant first.\n"
        "inline constexpr std::uint32_t kTwoOverPiBits[48] = {\n";
    // 48 words of 32 bits make the 1536 bits, well inside the working precision; 2/π is below 1,
    // so the fraction words hold all of its leading bits.
    for (int i = 0; i < 48; ++i) {
        out += (i % 6 == 0 ? "    " : " ") + hexWord(fractionWord(t.get(), i)) + "," +
               (i % 6 == 5 ? "\n" : "");
    }
    out += "};\n";
    out += "// ln 2 and π/2 rounded to 256 fraction bits.\n";
    out += "inline constexpr Fixed kLn2Fixed = " + fixedWords(ln2.get()) + ";\n";
    // Replaces the 2/π that t held, so this must follow the loop above.
    mpfr_div_ui(t.get(), pi.get(), 2, MPFR_RNDN);
    out += "inline constexpr Fixed kPiOver2Fixed = " + fixedWords(t.get()) + ";\n\n";
    out += "}  // namespace crmath::detail\n";
    return out;
}
