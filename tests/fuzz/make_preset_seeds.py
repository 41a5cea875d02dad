#!/usr/bin/env python3
"""Writes the seeds of fuzz_preset_file: .fxp and .fxb files of both forms as
hosts save them for this plug-in ('Tvr1'), laid out as the preset file format
gives them (big-endian headers, little-endian chunk contents).
Usage: make_preset_seeds.py <corpus directory>"""
import os
import struct
import sys

PLUGIN_ID = b"Tvr1"
VERSION = 1
FACTORY = [(4000.0, 4000.0, 4.0), (8000.0, 8000.0, 4.0), (800.0, 1000.0, 4.0), (100.0, 100.0, 32.0)]


def program_chunk(values):
    return struct.pack("<i3f", 1, *values)


def bank_chunk():
    return struct.pack("<i", 1) + b"".join(struct.pack("<3f", *v) for v in FACTORY)


def program_file(name, chunk=None, parameters=None):
    if chunk is not None:
        magic, count, body = b"FPCh", 3, struct.pack(">i", len(chunk)) + chunk
    else:
        magic, count = b"FxCk", len(parameters)
        body = b"".join(struct.pack(">f", p) for p in parameters)
    rest = magic + struct.pack(">iiii", 1, *struct.unpack(">i", PLUGIN_ID), VERSION, count)
    rest += name.encode().ljust(28, b"\0") + body
    return b"CcnK" + struct.pack(">i", len(rest)) + rest


def bank_file(version, current, chunk=None, programs=None):
    magic = b"FBCh" if chunk is not None else b"FxBk"
    count = 4 if chunk is not None else len(programs)
    rest = magic + struct.pack(">iiii", version, *struct.unpack(">i", PLUGIN_ID), VERSION, count)
    rest += struct.pack(">i", current if version >= 2 else 0).ljust(128, b"\0")
    rest += struct.pack(">i", len(chunk)) + chunk if chunk is not None else b"".join(programs)
    return b"CcnK" + struct.pack(">i", len(rest)) + rest


def main(directory):
    os.makedirs(directory, exist_ok=True)
    parameter_programs = [program_file(f"Program {p + 1}", parameters=[0.25 * p, 0.5, 0.6])
                          for p in range(4)]
    seeds = {
        "program-chunk.fxp": program_file("Rumble", chunk=program_chunk(FACTORY[3])),
        "program-parameters.fxp": program_file("Plain list", parameters=[0.1, 0.9, 0.3]),
        "bank-chunk.fxb": bank_file(1, 0, chunk=bank_chunk()),
        "bank-chunk-v2.fxb": bank_file(2, 2, chunk=bank_chunk()),
        "bank-parameters.fxb": bank_file(2, 1, programs=parameter_programs),
        "program-truncated.fxp": program_file("Cut short", parameters=[0.5, 0.5, 0.5])[:-6],
    }
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
