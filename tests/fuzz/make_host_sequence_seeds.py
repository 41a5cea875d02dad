#!/usr/bin/env python3
"""Writes the named seeds of fuzz_host_sequence: the call sequences real hosts
make, encoded the way HostSequenceFuzzer.cpp decodes its input (libFuzzer's
FuzzedDataProvider: integers from the end of the input, buffer contents from
its front). Usage: make_host_sequence_seeds.py <corpus directory>"""
import os
import struct
import sys

INDICES = [0, 1, 2, 3, 4, 5, -1, 1000, -2**31, 2**31 - 1]
FLOATS = ["0", "-0", "0.5", "1", "-1", "44100", "96000", "1e-40", "1e30", "-3.4e38", "inf", "-inf",
          "nan"]
SPECIAL_SAMPLES = ["0", "1e-40", "-1e-310", "1e30", "max", "inf", "-inf", "nan"]
TEXT_BOUNDS = {5: 24, 29: 24, 6: 8, 8: 8, 7: 32, 45: 32, 47: 64, 48: 64}
RECORDS = {33: 128, 34: 128, 56: 152, 75: 64, 76: 64}


class Encoder:
    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order they are consumed

    def int_range(self, low, high, value):
        span, x = high - low, value - low
        assert 0 <= x <= span
        count = 0
        while count < 8 and (span >> (8 * count)) > 0:
            count += 1
        self.back += x.to_bytes(count, "big") if count else b""

    def integral(self, bits, value):
        self.int_range(-2**(bits - 1), 2**(bits - 1) - 1, value)

    def boolean(self, value):
        self.back.append(1 if value else 0)

    def bytes(self, data):
        self.front += data

    def data(self):
        return bytes(self.front) + bytes(reversed(self.back))


class Sequence:
    def __init__(self):
        self.e = Encoder()

    def index(self, value):
        if value in INDICES:
            self.e.boolean(True)
            self.e.int_range(0, len(INDICES) - 1, INDICES.index(value))
        else:
            self.e.boolean(False)
            self.e.integral(32, value)

    def opt(self, text):
        self.e.boolean(True)
        self.e.int_range(0, len(FLOATS) - 1, FLOATS.index(text))

    def dispatch(self, opcode, index=0, value=0, opt="0", text=b"", size=64, null=False):
        e = self.e
        e.int_range(0, 11, 0)
        e.boolean(True)
        e.int_range(0, 90, opcode)
        self.index(index)
        if -2 <= value <= 64:
            e.boolean(True)
            e.int_range(-2, 64, value)
        else:
            e.boolean(False)
            e.integral(64, value)
        self.opt(opt)
        e.int_range(0, 3, 0 if null else 1)
        if opcode in (1, 24, 25, 14, 23, 13):
            return self
        size = TEXT_BOUNDS.get(opcode) or RECORDS.get(opcode) or size
        if opcode not in TEXT_BOUNDS and opcode not in RECORDS:
            e.int_range(1, 256, size)
        e.bytes(text.ljust(size, b"\0")[:size])
        return self

    def process(self, frames, level=0.5, width=32):
        e = self.e
        e.int_range(0, 11, 1 if width == 32 else 2)
        e.boolean(frames <= 600)
        e.int_range(0, 600 if frames <= 600 else 8192, frames)
        if frames > 0:
            for _ in range(2):
                e.int_range(0, 3, 1)
                e.back += struct.pack(">I", round((level + 1.0) / 2.0 * 0xFFFFFFFF))
                e.int_range(0, 7, 0)
                e.back += bytes(8)
        e.boolean(False)
        e.int_range(0, 15, 1)
        return self

    def set_parameter(self, index, value):
        self.e.int_range(0, 11, 4)
        self.index(index)
        self.opt(value)
        return self

    def sample_rate(self, rate):
        self.e.int_range(0, 11, 6)
        self.opt(rate)
        return self

    def mains(self, on):
        self.e.int_range(0, 11, 7)
        self.e.boolean(on)
        return self

    def set_chunk(self, preset, chunk):
        self.e.int_range(0, 11, 8)
        self.e.boolean(preset)
        self.e.int_range(0, 80, len(chunk))
        self.e.bytes(chunk)
        if not chunk:
            self.e.boolean(False)
        return self

    def round_trip(self, preset):
        self.e.int_range(0, 11, 9)
        self.e.boolean(preset)
        return self

    def editor(self, action, window=0):
        self.e.int_range(0, 11, 10)
        self.e.int_range(0, 3, action)
        if action == 0:
            self.e.int_range(0, 4096, window)
        return self

    def program(self, number):
        self.e.int_range(0, 11, 11)
        self.e.int_range(-2, 5, number)
        return self


def bank_chunk(values):
    return struct.pack("<i", 1) + struct.pack("<12f", *values)


FACTORY_BANK = bank_chunk([4000, 4000, 4, 8000, 8000, 4, 800, 1000, 4, 100, 100, 32])


def reaper_like():
    s = Sequence().dispatch(0).sample_rate("44100").dispatch(11, value=64)
    for i in range(3):
        s.dispatch(26, index=i).dispatch(56, index=i)
        for opcode in (8, 7, 6):
            s.dispatch(opcode, index=i)
    s.mains(True)
    for _ in range(3):
        s.process(512)
    s.dispatch(23).round_trip(False).program(1).set_chunk(False, FACTORY_BANK)
    return s.process(600).mains(False)


def carla_discovery():
    s = Sequence().dispatch(22).dispatch(43, value=64, opt="44100").sample_rate("44100")
    s.dispatch(11, value=64).dispatch(77, value=0).dispatch(0)
    for opcode in (45, 47, 48, 49, 35, 58):
        s.dispatch(opcode)
    for text in (b"receiveVstEvents", b"receiveVstMidiEvent", b"sendVstEvents", b"bypass"):
        s.dispatch(51, text=text + b"\0", size=len(text) + 1)
    for program in range(4):
        s.dispatch(29, index=program)
    return s.dispatch(33, index=0).dispatch(34, index=1).mains(True).process(64).mains(False)


def ardour_session():
    s = Sequence().dispatch(0).sample_rate("96000").program(2).set_chunk(False, FACTORY_BANK)
    s.mains(True).process(1024).set_parameter(0, "0.5").set_parameter(2, "1")
    return s.round_trip(True).round_trip(False).process(8192).mains(False)


def double_host():
    s = Sequence().dispatch(0).dispatch(77, value=1)
    s.dispatch(50, index=0x43616B65, value=0x7FFF0002, opt="nan", size=8)
    s.mains(True).process(256, width=64).process(256, level=-0.75, width=64)
    return s.process(1, width=32).mains(False)


def editor_while_audio():
    s = Sequence().dispatch(0).mains(True).editor(2).editor(0, 77).process(128)
    for _ in range(3):
        s.editor(1).set_parameter(1, "0.5").process(200)
    return s.editor(3).editor(3).editor(1).process(300).mains(False)


def strange_values():
    s = Sequence().dispatch(0).sample_rate("nan").sample_rate("1e-40").sample_rate("inf")
    s.set_parameter(2, "-3.4e38").set_parameter(-1, "inf").program(-2).program(5)
    s.set_chunk(True, bytes(16)).set_chunk(False, b"").dispatch(4, text=b"renamed\0", size=8)
    return s.mains(True).process(0).process(600, level=1.0).mains(False)


def main():
    directory = sys.argv[1]
    for name, sequence in [("reaper-like", reaper_like), ("carla-discovery", carla_discovery),
                           ("ardour-session", ardour_session), ("double-host", double_host),
                           ("editor-while-audio", editor_while_audio),
                           ("strange-values", strange_values)]:
        with open(os.path.join(directory, "seq-" + name), "wb") as f:
            f.write(sequence().e.data())


if __name__ == "__main__":
    main()
