// DecimalText: the digits as one whole number (exact below 2^53), divided
// once by the power of ten of the fraction (exact up to 10^22), so the
// result is the correctly rounded value of the text.
#include "params/DecimalText.h"

#include <cctype>

namespace {

constexpr int kMostDigits = 15;

bool isBlank(char c) noexcept { return c == ' ' || c == '\t'; }
bool isUnitChar(char c) noexcept {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '/';
}

}  // namespace

bool readDecimalText(const char* text, double& value) noexcept {
    if (text == nullptr) return false;
    const char* p = text;
    while (isBlank(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    double digits = 0.0;
    double scale = 1.0;
    int count = 0;
    bool inFraction = false;
    for (;; ++p) {
        if (*p == '.' && !inFraction) {
            inFraction = true;
        } else if (*p >= '0' && *p <= '9') {
            if (++count > kMostDigits) return false;
            digits = digits * 10.0 + (*p - '0');
            if (inFraction) scale *= 10.0;
        } else {
            break;
        }
    }
    if (count == 0) return false;
    const char* afterNumber = p;
    while (isBlank(*p)) ++p;
    if (isUnitChar(*p)) {
        if (p == afterNumber) return false;  // "12x": no blank before the unit
        while (isUnitChar(*p)) ++p;
        while (isBlank(*p)) ++p;
    }
    if (*p != '\0') return false;
    const double magnitude = digits / scale;
    value = negative ? -magnitude : magnitude;
    return true;
}
