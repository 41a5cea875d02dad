#!/usr/bin/env python3
# Independent model of the section designer's coefficients, worked out from the
# analog Butterworth poles rather than from the designer's closed forms: the
# high-pass poles at cut-off / p for the low-pass prototype's poles p, moved to
# the z plane by the bilinear transform prewarped at the cut-off, conjugate
# pairs made into second-order sections (least damped first, the real pole of
# an odd order last), each scaled to a gain of 1 at half the sample rate.
# Prints the expected coefficients of SectionDesignerTest.cpp's known sections.
# Run: python3 section_reference.py
import cmath
import math


def sections(cutoff, order, rate):
    warped = 2.0 * rate * math.tan(math.pi * cutoff / rate)
    poles = []
    for k in range(order):
        prototype = cmath.exp(1j * math.pi * (2 * k + order + 1) / (2 * order))
        s = warped / prototype
        poles.append((2.0 * rate + s) / (2.0 * rate - s))
    pairs = [z for z in poles if z.imag > 1e-12]
    real = [z.real for z in poles if abs(z.imag) <= 1e-12]
    pairs.sort(key=lambda z: -abs(z))  # least damped: farthest from the origin
    out = []
    for z in pairs:
        a1 = -2.0 * z.real
        a2 = abs(z) ** 2
        gain = (1.0 - a1 + a2) / 4.0  # |H(-1)| = 1 with the zeros at z = 1
        out.append((gain, -2.0 * gain, gain, a1, a2))
    for z in real:
        gain = (1.0 + z) / 2.0
        out.append((gain, -gain, 0.0, -z, 0.0))
    return out


def main():
    for order in (1, 2, 3):
        print(f"order {order} at 1000 Hz, 44100 Hz:")
        for s in sections(1000.0, order, 44100.0):
            print("    " + ", ".join(f"{v:.9f}" for v in s))


if __name__ == "__main__":
    main()
