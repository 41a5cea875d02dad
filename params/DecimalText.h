// DecimalText: reads a value a person typed for a parameter ("4000.000",
// " 800 Hz", "24"), the other way round from the formatters. Written out
// here rather than taken from strtod, whose reading follows the host's locale.
#pragma once

// A decimal number with an optional sign, at most 15 digits in all, then
// nothing, or blanks and a unit word of letters and '/' ("Hz", "dB/Oct"),
// with blanks around. The value is the number correctly rounded; false, not
// touching value, for any other text.
bool readDecimalText(const char* text, double& value) noexcept;
