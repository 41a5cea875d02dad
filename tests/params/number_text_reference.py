#!/usr/bin/env python3
# Independent model of the eight-character number text (Python floats are
# IEEE doubles), used to work out the expected texts of FormatterTest.cpp for
# values beyond the documented examples. Run: python3 number_text_reference.py
import math
import struct
import sys


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def number_text(value):
    value = single(value)
    if math.isnan(value):
        return "NaN"
    x = value * 1.0000001
    negative = x < 0
    if negative:
        x = -x
        if x > 9999999:
            return "Huge!"
    elif x > 99999999:
        return "Huge!"
    width = 1 if negative else 0
    n = math.floor(x)
    width += 1  # the point
    digits = [int(math.fmod(n, 10))]
    width += 1
    n *= 0.1
    while n >= 1 and width < 8:
        digits.append(int(math.fmod(n, 10)))
        n *= 0.1
        width += 1
    text = ("-" if negative else "") + "".join(map(str, reversed(digits))) + "."
    if width >= 8:
        return text
    count = 8 - width
    m = math.fmod(x, 1) * 10.0**count
    fraction = []
    for _ in range(count):
        if m <= 0:
            fraction.append("0")
        else:
            fraction.append(str(int(math.fmod(m, 10))))
            m *= 0.1
    return text + "".join(reversed(fraction))


if __name__ == "__main__":
    values = sys.argv[1:] or ["663.32495", "-0.001", "0.12345679", "12345678",
                              "-1234567", "-9999998", "99999980", "99999990"]
    for v in values:
        print(f"{v:>12} -> {number_text(float(v))}")
