#!/usr/bin/python3
"""Checks that a recording of white noise through the plug-in shows the
expected high-pass on each channel: the level one and two octaves below the
cut-off, relative to the pass band, as a digital Butterworth high-pass of
that order gives it, within a tolerance.

Usage: measure_highpass.py WAV LEFT_HZ RIGHT_HZ ORDER
The spectrum is a Welch average with a Blackman-Harris window (side lobes
below -90 dB), so leakage from the pass band does not fill the stop band.
"""
import struct
import sys

import numpy as np

TOLERANCE_DB = 1.0
SEGMENT = 8192


def read_wav(path):
    """Float or 16/24/32-bit integer PCM WAV: (rate, frames x channels)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    pos, fmt, samples, subformat = 12, None, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            subformat = struct.unpack("<H", body[24:26])[0] if len(body) >= 26 else None
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    code, channels, rate, _, _, bits = fmt
    if code == 0xFFFE:  # extensible: the sub-format GUID starts with the code
        code = subformat
    if code == 3:
        frames = np.frombuffer(samples, dtype="<f4" if bits == 32 else "<f8")
    elif bits == 16:
        frames = np.frombuffer(samples, dtype="<i2") / 32768.0
    elif bits == 32:
        frames = np.frombuffer(samples, dtype="<i4") / 2147483648.0
    else:
        raise ValueError("unsupported sample format")
    return rate, frames.reshape(-1, channels).astype(np.float64)


def welch(x):
    n = np.arange(SEGMENT)
    w = (0.35875 - 0.48829 * np.cos(2 * np.pi * n / SEGMENT)
         + 0.14128 * np.cos(4 * np.pi * n / SEGMENT) - 0.01168 * np.cos(6 * np.pi * n / SEGMENT))
    hop = SEGMENT // 2
    power = np.zeros(SEGMENT // 2 + 1)
    count = 0
    for start in range(0, len(x) - SEGMENT + 1, hop):
        power += np.abs(np.fft.rfft(x[start:start + SEGMENT] * w)) ** 2
        count += 1
    return power / count


def butterworth_power(f, cutoff, order, rate):
    """|H|^2 of the bilinear-transform Butterworth high-pass."""
    ratio = np.tan(np.pi * cutoff / rate) / np.tan(np.pi * f / rate)
    return 1.0 / (1.0 + ratio ** (2 * order))


def band_db(freqs, power, low, high):
    band = (freqs >= low) & (freqs <= high)
    return 10 * np.log10(np.mean(power[band]))


def check_channel(name, x, rate, cutoff, order):
    freqs = np.fft.rfftfreq(SEGMENT, 1.0 / rate)
    power = welch(x)
    reference = band_db(freqs, power, 8000.0, 16000.0)
    expected_reference = band_db(freqs, butterworth_power(np.maximum(freqs, 1.0), cutoff, order,
                                                          rate), 8000.0, 16000.0)
    ok = True
    levels = []
    for octaves in (1, 2):
        f = cutoff / 2 ** octaves
        low, high = f / 1.15, f * 1.15
        measured = band_db(freqs, power, low, high) - reference
        model = butterworth_power(np.maximum(freqs, 1.0), cutoff, order, rate)
        expected = band_db(freqs, model, low, high) - expected_reference
        levels.append(measured)
        good = abs(measured - expected) <= TOLERANCE_DB
        ok = ok and good
        print(f"{name}: {f:7.1f} Hz ({octaves} octave(s) below {cutoff:g} Hz): "
              f"{measured:7.2f} dB, expected {expected:7.2f} dB {'ok' if good else 'WRONG'}")
    fall = levels[0] - levels[1]
    print(f"{name}: fall per octave in the stop band {fall:.2f} dB (slope {6 * order} dB/Oct)")
    return ok


def main():
    path, left, right, order = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    rate, frames = read_wav(path)
    if frames.shape[1] != 2 or len(frames) < 4 * SEGMENT:
        print(f"{path}: need a stereo recording of some seconds")
        return 1
    if not np.all(np.isfinite(frames)) or np.max(np.abs(frames)) == 0.0:
        print(f"{path}: silent or not finite")
        return 1
    ok = check_channel("left", frames[:, 0], rate, left, order)
    ok = check_channel("right", frames[:, 1], rate, right, order) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
