#!/usr/bin/env python3
"""32-bit float WAV files for the lilv tool tests, without libraries.

  float_wav.py write FILE RATE FRAMES   a stereo noise file (fixed seed)
  float_wav.py same A B                 exit 0 when both hold the same
                                        channel count, rate and samples, bit for bit
"""
import random
import struct
import sys


def write(path, rate, frames):
    rng = random.Random(20261216)
    data = b"".join(struct.pack("<ff", rng.uniform(-0.5, 0.5), rng.uniform(-0.5, 0.5))
                    for _ in range(frames))
    fmt = struct.pack("<HHIIHH", 3, 2, rate, rate * 8, 8, 32)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def read(path):
    """The format tag, channels, rate, bits and the sample bytes."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    pos, fmt, data = 12, None, None
    while pos + 8 <= len(raw):
        tag, size = raw[pos:pos + 4], struct.unpack("<I", raw[pos + 4:pos + 8])[0]
        chunk = raw[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            tag_id, channels, rate, _, _, bits = struct.unpack("<HHIIHH", chunk[:16])
            if tag_id == 0xFFFE:  # WAVE_FORMAT_EXTENSIBLE: the sub-format's tag
                tag_id = struct.unpack("<H", chunk[24:26])[0]
            fmt = (tag_id, channels, rate, bits)
        elif tag == b"data":
            data = chunk
        pos += 8 + size + (size & 1)
    if fmt is None or data is None:
        sys.exit(f"{path}: no fmt or data chunk")
    return fmt, data


def same(a, b):
    fa, da = read(a)
    fb, db = read(b)
    if fa != fb:
        sys.exit(f"formats differ: {fa} against {fb}")
    if fa[0] != 3 or fa[3] != 32:
        sys.exit(f"not 32-bit float samples: {fa}")
    if da != db:
        count = len(da) // 4
        first = next(i for i in range(min(len(da), len(db)) // 4)
                     if da[4 * i:4 * i + 4] != db[4 * i:4 * i + 4]) if len(da) == len(db) else 0
        sys.exit(f"samples differ ({len(da)} and {len(db)} bytes, first at value {first} of {count})")


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "same":
        same(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
