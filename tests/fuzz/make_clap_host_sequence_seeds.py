#!/usr/bin/env python3
"""Writes the named seeds of fuzz_clap_host_sequence: call sequences of the
kinds CLAP hosts make, encoded the way ClapHostSequenceFuzzer.cpp decodes its
input (with make_host_sequence_seeds.py's encoder of libFuzzer's
FuzzedDataProvider). Usage: make_clap_host_sequence_seeds.py <corpus directory>"""
import os
import sys

from make_host_sequence_seeds import Encoder

RATES = ["44100", "48000", "96000", "192000", "8000", "1002", "1001", "0", "-44100", "1e7",
         "1e7+1", "1e-300", "1e300", "3.5e38", "inf", "-inf", "nan"]
FRAME_BOUNDS = [0, 1, 64, 512, 4096, 8192, 0x80000000, 0xFFFFFFFF]
IDS = [0, 1, 2, 3, 4, 100, 0x80000000, 0xFFFFFFFF]
VALUES = ["100", "800", "1000", "8000", "3", "5", "0", "-0", "20", "19.999", "4000", "96000",
          "96001", "1e9", "-1", "0.5", "8.99", "9", "10", "1e-310", "1e300", "-1e300", "inf",
          "-inf", "nan", "max"]
TEXTS = ["4000.000 Hz", "4000", "20 Hz", "96000", "96000.01", "19.99", "24 dB/Oct", "192", "6",
         "7 dB/Oct", "0", "", "   ", "nan", "inf", "1e400", "-5", "Huge!", "NaN", "4000 Hz x",
         "0x10", "4,000", None]
EXTENSIONS = ["clap.audio-ports", "clap.params", "clap.state", "clap.gui", "clap.timer-support",
              "clap.posix-fd-support", "clap.preset-load/2", "clap.preset-load.draft/2",
              "clap.note-ports", "clap.params.draft", "clap.preset-load/1", "clap.gui ", "", None]
APIS = ["x11", "win32", "cocoa", "wayland", "", None]
LOCATIONS = [None, "", "/nowhere/tovera.preset", "toVera factory programs"]
KEYS = ["0", "1", "2", "3", "4", "9", "00", "-1", "", "0 ", "a", None]
LOCATION_KINDS = [1, 0, 2, 0xFFFFFFFF]
CAPACITIES = [0, 1, 2, 4, 8, 11, 12, 16, 64, 256]
TAKES = [0, 1, 3, 100000]
PLUGIN_IDS = ["invalid.quenz.tovera", "invalid.quenz.tovera.", "INVALID.QUENZ.TOVERA",
              "invalid.quenz.tover", "", None]
WIDTHS = {32: 0, 64: 4, "both": 6, "none": 7}
CHANNELS = {0: 0, 1: 1, 3: 2, 2: 3}


class Sequence:
    """The input of one run: services, the instance, steps, then destroy."""

    def __init__(self, timers=True, fds=True, refuse=False, init=True, bad_creates=(),
                 well_behaved=True):
        e = self.e = Encoder()
        for offered in (True, timers, fds, True):  # params, timers, fds, preset-load
            e.int_range(0, 7, 0 if offered else 7)
        e.int_range(0, 3, 0)  # preset-load under its own id
        e.int_range(0, 7, 7 if refuse else 0)
        e.int_range(0, 7, 0 if well_behaved else 7)  # stops and deactivates before destroy
        e.boolean(False)  # the module's path
        e.int_range(0, 3, 0)  # no odd factory ids
        e.int_range(1, 2**32 - 1, 1)  # descriptor index 1
        e.int_range(0, 2, len(bad_creates))
        for host, plugin_id in bad_creates:
            e.int_range(0, 2, host)
            self.pick(PLUGIN_IDS, plugin_id)
        e.int_range(0, 15, 0 if init else 15)

    def pick(self, table, item):
        self.e.boolean(True)
        self.e.int_range(0, len(table) - 1, table.index(item))

    def step(self, kind):
        self.e.int_range(0, 15, kind)
        return self

    def activate(self, rate, low=1, high=4096):
        self.step(0).pick(RATES, rate)
        self.pick(FRAME_BOUNDS, low)
        self.pick(FRAME_BOUNDS, high)
        return self

    def deactivate(self):
        return self.step(1)

    def processing(self, start):
        self.step(2).e.boolean(start)
        return self

    def reset(self):
        self.step(3).e.int_range(0, 2, 0)
        return self

    def events(self, frames, changes):
        """changes: (delta time, parameter id, value) in order."""
        e = self.e
        e.int_range(0, 16, len(changes))
        for delta, param, value in changes:
            e.int_range(0, 31, 1)  # not missing
            e.int_range(0, 7, 0)  # a parameter value
            self.pick(IDS, param)
            self.pick(VALUES, value)
            e.int_range(0, 7, 2)  # its own size
            e.int_range(0, 7, 1)  # the core space
            e.boolean(False)  # no flags
            e.int_range(0, 3, 2)  # in order
            e.int_range(0, frames // 4 + 1, delta)

    def port(self, frames, width, channels=2, level=0.5, is_input=True):
        e = self.e
        e.int_range(0, 7, CHANNELS[channels])
        e.int_range(0, 7, WIDTHS[width])
        e.int_range(0, 15, 1)  # every channel pointer there
        sizes = {32: 1, 64: 1, "both": 2, "none": 0}[width]
        if is_input:
            for _ in range(sizes * channels):
                e.int_range(0, 3, 1)  # alternating
                e.back += round((level + 1.0) / 2.0 * 0xFFFFFFFF).to_bytes(4, "big")
                e.int_range(0, 7, 0)
                if frames > 0:
                    e.back += bytes(4)
        e.boolean(False)  # no constant mask

    def process(self, frames, width=32, changes=(), in_place=False, channels=2, takes=100000):
        e = self.step(4).e
        e.boolean(frames <= 600)
        e.int_range(0, 600 if frames <= 600 else 8192, frames)
        e.int_range(0, 7, 3)  # one input port
        e.int_range(0, 7, 3)  # one output port
        e.boolean(in_place)
        self.port(frames, width, channels)
        if not in_place:
            self.port(frames, width, channels, is_input=False)
        self.events(frames, changes)
        e.int_range(0, 15, 1)  # the event list there
        e.int_range(0, 7, 1)
        e.int_range(0, 3, TAKES.index(takes))
        e.boolean(True)  # the steady time
        return self

    def flush(self, changes):
        self.step(6).events(0, changes)
        self.e.int_range(0, 7, 1)
        self.e.int_range(0, 7, 1)
        self.e.int_range(0, 3, 3)
        return self

    def param_info(self, index):
        self.step(7).e.int_range(0, 4, 1)
        self.e.boolean(True)
        self.e.int_range(0, 4, index)
        self.e.int_range(0, 7, 1)
        return self

    def get_value(self, param):
        self.step(7).e.int_range(0, 4, 2)
        self.pick(IDS, param)
        self.e.int_range(0, 7, 1)
        return self

    def value_to_text(self, param, value, capacity=256):
        self.step(7).e.int_range(0, 4, 3)
        self.pick(IDS, param)
        self.pick(VALUES, value)
        self.pick(CAPACITIES, capacity)
        self.e.int_range(0, 7, 1)
        return self

    def text_to_value(self, param, text):
        self.step(7).e.int_range(0, 4, 4)
        self.pick(IDS, param)
        self.pick(TEXTS, text)
        self.e.int_range(0, 7, 1)
        return self

    def save(self):
        self.step(8).e.int_range(0, 3, 1)  # a working stream
        self.e.int_range(0, 15, 1)
        return self

    def load_own(self):
        self.step(9).e.int_range(0, 3, 3)
        self.e.int_range(0, 3, 1)
        self.e.int_range(0, 15, 1)
        return self

    def load_bytes(self, data, piece=None):
        e = self.step(9).e
        e.int_range(0, 3, 0)
        e.int_range(0, 80, len(data))
        e.bytes(data)
        if piece is None:
            e.int_range(0, 3, 1)
        else:  # a stream of small pieces
            e.int_range(0, 3, 0)
            e.int_range(1, 64, piece)
            e.boolean(False)
            e.int_range(0, 3, 1)
            e.int_range(0, 7, 1)
        e.int_range(0, 15, 1)
        return self

    def preset(self, key, kind=1, location=None):
        self.step(10).pick(LOCATION_KINDS, kind)
        self.pick(LOCATIONS, location)
        self.pick(KEYS, key)
        return self

    def extension(self, name):
        self.step(11).pick(EXTENSIONS, name)
        return self

    def gui(self, call, api=None, floating=False, window=0):
        self.step(12).e.int_range(0, 14, call)
        if call in (0, 2):
            self.pick(APIS, api)
            self.e.boolean(floating)
        elif call in (1, 5, 6, 8):
            self.e.boolean(False)
        elif call in (9, 10):
            self.pick(APIS, api)
            self.e.int_range(0, 4096, window)
            self.e.int_range(0, 7, 1)
        return self

    def ports(self, is_input, index=0):
        self.step(13).e.boolean(is_input)
        self.e.boolean(True)
        self.e.int_range(0, 2, index)
        self.e.int_range(0, 7, 1)
        return self

    def discover(self, stop_after=8):
        e = self.step(15).e
        e.boolean(True)  # the factory's own id
        e.int_range(0, 2, 0)
        e.int_range(0, 8, stop_after)
        e.int_range(0, 7, 1)  # declare_location there
        e.boolean(True)
        e.int_range(0, 3, 0)  # the provider's id
        e.int_range(0, 7, 1)
        self.pick(LOCATION_KINDS, 1)
        self.pick(LOCATIONS, None)
        e.int_range(0, 7, 1)
        return self

    def data(self):
        return self.e.data()


def scanning_host():
    s = Sequence(bad_creates=[(0, "invalid.quenz.tovera"), (2, "invalid.quenz.tover")])
    s.extension("clap.audio-ports").extension("clap.params").extension("clap.note-ports")
    s.ports(True).ports(False).ports(True, 1)
    for index in range(4):
        s.param_info(index)
    for param in range(3):
        s.get_value(param).value_to_text(param, "1000")
    return s.text_to_value(0, "4000.000 Hz").text_to_value(2, "24 dB/Oct").data()


def session_host():
    s = Sequence().activate("48000", 1, 4096).processing(True)
    s.process(512, changes=[(0, 0, "800"), (40, 1, "8000"), (90, 2, "3")])
    s.process(512).process(4096, changes=[(100, 0, "100")]).process(1)
    s.processing(False).deactivate().flush([(0, 1, "1000")])
    return s.activate("96000", 64, 8192).processing(True).process(8192).processing(False).data()


def double_and_state():
    s = Sequence().activate("44100", 64, 512).processing(True)
    s.process(256, width=64, changes=[(10, 2, "5")]).process(256, width=64, in_place=True)
    s.save().load_own().discover().preset("2").preset("3", location="")
    return s.process(600, width="both").processing(False).deactivate().data()


def editor_host():
    s = Sequence().gui(0, "x11").gui(1).gui(2, "x11").gui(5).gui(9, "x11", window=77)
    s.gui(12).activate("44100").processing(True).process(128).gui(13).gui(12)
    return s.process(300).gui(3).gui(2, "cocoa").processing(False).deactivate().data()


def hostile_host():
    s = Sequence(timers=False, refuse=True, well_behaved=False)
    s.activate("nan").activate("0", 8192, 0).activate("44100", 0xFFFFFFFF, 0xFFFFFFFF)
    s.activate("192000").param_info(3).get_value(0xFFFFFFFF).value_to_text(0, "4000", capacity=4)
    s.value_to_text(2, "nan").text_to_value(1, "Huge!").text_to_value(0, "1e400")
    s.load_bytes(bytes(30), piece=7).load_bytes(b"\x01" + bytes(51))
    s.process(0).process(64, channels=1).process(64, width="none").process(64, takes=0)
    s.process(100, changes=[(0, 100, "inf"), (20, 1, "nan"), (5, 0, "-1e300")])
    s.gui(2, "x11").extension(None).extension("").preset("4").preset("0", kind=0)
    return s.reset().process(700).data()


def before_init():
    s = Sequence(init=False).param_info(0).get_value(0).save().activate("44100")
    return s.process(64).flush([(0, 0, "1000")]).preset("1").gui(2, "x11").data()


def main():
    directory = sys.argv[1]
    for name, sequence in [("scanning-host", scanning_host), ("session-host", session_host),
                           ("double-and-state", double_and_state), ("editor-host", editor_host),
                           ("hostile-host", hostile_host), ("before-init", before_init)]:
        with open(os.path.join(directory, "seq-" + name), "wb") as f:
            f.write(sequence())


if __name__ == "__main__":
    main()
