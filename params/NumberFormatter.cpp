// NumberFormatter: integer digits right to left with the point, then as many
// fraction digits as the eight characters leave room for.
#include "params/NumberFormatter.h"

#include <cmath>

#include "params/DecimalText.h"

namespace {

constexpr int kWidth = 8;
constexpr double kPowersOfTen[kWidth] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// The units digit of a finite value >= 0.
char unitsDigit(double value) noexcept {
    return static_cast<char>('0' + static_cast<int>(std::fmod(value, 10.0)));
}

}  // namespace

NumberFormatter::~NumberFormatter() = default;

bool NumberFormatter::parse(const char* text, double& value) const noexcept {
    return readDecimalText(text, value);
}

ValueText NumberFormatter::format(float value) const noexcept {
    if (std::isnan(value)) {
        return ValueText("NaN");
    }
    double x = value * 1.0000001;
    const bool negative = x < 0.0;
    if (negative) {
        x = -x;
        if (x > 9999999.0) {
            return ValueText("Huge!");
        }
    } else if (x > 99999999.0) {
        return ValueText("Huge!");
    }
    // x is finite and within 0..99999999 from here on.

    char reversed[kWidth];  // integer digits, lowest first
    int digitCount = 0;
    int width = negative ? 1 : 0;
    double n = std::floor(x);
    width += 1;  // the point
    reversed[digitCount++] = unitsDigit(n);
    width += 1;
    n *= 0.1;
    while (n >= 1.0 && width < kWidth) {
        reversed[digitCount++] = unitsDigit(n);
        n *= 0.1;
        width += 1;
    }

    char text[kWidth + 1];
    int length = 0;
    if (negative) {
        text[length++] = '-';
    }
    while (digitCount > 0) {
        text[length++] = reversed[--digitCount];
    }
    text[length++] = '.';

    if (width < kWidth) {
        const int fractionDigits = kWidth - width;
        double m = std::fmod(x, 1.0) * kPowersOfTen[fractionDigits];
        for (int i = fractionDigits - 1; i >= 0; --i) {
            if (m <= 0.0) {
                text[length + i] = '0';
            } else {
                text[length + i] = unitsDigit(m);
                m *= 0.1;
            }
        }
        length += fractionDigits;
    }
    text[length] = '\0';
    return ValueText(text);
}
