#!/usr/bin/env python3
"""Writes the named seeds of fuzz_vst3_host_sequence: the VST 3 call sequences
of a host's scan, playback at both sample sizes with automation, state saved
and restored through awkward streams, the editor's view, and odd set-ups;
encoded the way Vst3HostSequenceFuzzer.cpp decodes its input (with the
FuzzedDataProvider encoder of make_host_sequence_seeds.py).
Usage: make_vst3_host_sequence_seeds.py <corpus directory>"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_host_sequence_seeds import Encoder  # noqa: E402

# The tables of Vst3FuzzInput.h, in their order.
INDICES = [0, 1, 2, 3, 4, -1, 1000, -2**31, 2**31 - 1]
PARAM_IDS = [0, 1, 2, 100, 3, 99, 101, 0x80000000, 0xFFFFFFFF]
VALUES = ["0", "0.5", "1", "0.25", "-0", "-1", "2", "1e-310", "1e300", "-1e300", "inf", "-inf",
          "nan"]
RATES = ["44100", "48000", "96000", "192000", "8000", "1001.9", "1002", "1e7", "1.00001e7", "0",
         "-44100", "1e300", "inf", "nan"]
BLOCK_SIZES = [512, 64, 1, 8192, 0, -1, 4096, 2**31 - 1, -2**31]
SAMPLE_SIZES = [0, 1, 2, -1]
MODES = [0, 1, 2, -1]
BUS_TYPES = [0, 1, 2, -1]
DIRECTIONS = [0, 1, 2, -1]
COUNTS = [1, 0, 2, 3, 8, -1, -2**31]
ARRANGEMENTS = ["stereo", "mono", "none", "left", "5.1", "all"]
FIRST_INTERFACES = ["IComponent", "FUnknown", "IPluginBase", "IAudioProcessor", "IEditController",
                    "IUnitInfo"]
OFFSETS = ["0", "half", "last", "end", "beyond", "-1", "max", "min"]
VIEW_NAMES = ["editor", None, "", "Editor", "editor2"]
PLATFORM_TYPES = ["X11EmbedWindowID", "HWND", "NSView", "", None]
STEPS = ["initialize", "terminate", "queryInterface", "buses", "setActive", "setState", "getState",
         "arrangements", "sampleSizes", "setupProcessing", "setProcessing", "process",
         "parameterInfo", "parameterTexts", "conversions", "setParamNormalized",
         "setComponentHandler", "units", "view", "factoryCalls", "factoryCreate"]


class Host:
    """One instance's calls, the controller and unit info offered."""

    def __init__(self, first="IComponent"):
        self.e = Encoder()
        self.max_block = 1024
        self.e.int_range(0, len(FIRST_INTERFACES) - 1, FIRST_INTERFACES.index(first))

    def table(self, table, value):
        self.e.boolean(False)
        self.e.int_range(0, len(table) - 1, table.index(value))

    def step(self, name):
        self.e.int_range(0, len(STEPS) - 1, STEPS.index(name))

    def null(self, high, is_null=False):
        self.e.int_range(0, high, high if is_null else 0)

    def initialize(self, context=True, controller=False):
        self.step("initialize")
        self.e.boolean(controller)
        self.e.boolean(not context)
        return self

    def terminate(self, controller=False):
        self.step("terminate")
        self.e.boolean(controller)
        return self

    def bus_info(self, media, direction, index=0):
        self.step("buses")
        self.e.int_range(0, 5, 1)
        self.table(BUS_TYPES, media)
        self.table(DIRECTIONS, direction)
        self.table(INDICES, index)
        self.null(7)
        return self

    def set_active(self, on):
        self.step("setActive")
        self.e.back.append(1 if on else 0)
        return self

    def reading(self, content=0, data=b"", read_limit=0, fail_after=-1, failure=0):
        """content: 0 the last state, 1 the bytes data, 4 the last state and data."""
        e = self.e
        e.int_range(0, 4, content)
        if content == 1:
            e.int_range(0, 320, len(data))
            e.bytes(data)
        elif content == 4:
            e.int_range(1, 16, len(data))
            e.bytes(data)
        e.int_range(0, 3, [0, 1, 3, 64].index(read_limit))
        e.int_range(0, 3, [-1, 0, 1, 4].index(fail_after))
        if fail_after >= 0:
            e.int_range(0, 2, failure)
            e.boolean(False)  # the count set to 0

    def set_state(self, target=0, **stream):
        """target: 0 the component, 1 the controller, 2 setComponentState."""
        self.step("setState")
        self.e.int_range(0, 2, target)
        self.reading(**stream)
        self.null(15)
        return self

    def get_state(self, controller=False, write_limit=0, fail_after=-1):
        self.step("getState")
        e = self.e
        e.boolean(controller)
        e.int_range(0, 3, [0, 1, 7, 100].index(write_limit))
        e.int_range(0, 3, [-1, 0, 1, 3].index(fail_after))
        if fail_after >= 0:
            e.boolean(False)
        self.null(15)
        return self

    def set_arrangements(self, ins, outs):
        self.step("arrangements")
        self.e.boolean(False)
        self.table(COUNTS, len(ins))
        self.table(COUNTS, len(outs))
        for arrangement in ins + outs:
            self.table(ARRANGEMENTS, arrangement)
        self.null(7)
        self.null(7)
        return self

    def setup(self, size, max_block, rate, mode=0):
        self.step("setupProcessing")
        self.table(MODES, mode)
        self.table(SAMPLE_SIZES, size)
        self.table(BLOCK_SIZES, max_block)
        self.table(RATES, rate)
        if size in (0, 1) and rate in ("44100", "48000", "96000", "192000", "8000", "1002", "1e7"):
            self.max_block = max_block
        return self

    def set_processing(self, on):
        self.step("setProcessing")
        self.e.back.append(1 if on else 0)
        return self

    def process(self, frames, size_choice=0, beyond=False, changes=None, events=0, level=0.5,
                shape=0, plan=0):
        """changes: [(parameter id, [(offset name, value name)])]."""
        e = self.e
        self.step("process")
        e.int_range(0, 2, size_choice)
        e.boolean(beyond)
        limit = min(max(self.max_block, 0), 8192)
        e.int_range(0, 8192 if beyond else limit, frames)
        self.table(MODES, 0)
        e.int_range(0, 15, 0)
        buses = {0: 1, 1: 0, 2: 2, 3: 1}[plan]
        for _ in range(2):  # input buses, then output buses
            e.int_range(0, 3, plan)
            for _ in range(buses):
                e.int_range(0, 5, shape)
                e.boolean(False)
        if frames > 0:
            for _ in range(buses * [2, 1, 0, 3, 2, 2][shape]):  # every input channel
                e.int_range(0, 3, 1)  # alternating
                e.back += struct.pack(">I", round((level + 1.0) / 2.0 * 0xFFFFFFFF))
                e.int_range(0, 7, 0)
                e.int_range(0, 65535, 0)
        e.boolean(False)  # apart
        e.boolean(changes is not None)
        if changes is not None:
            e.int_range(0, 12, len(changes))
            for parameter, points in changes:
                self.table(PARAM_IDS, parameter)
                e.int_range(0, 8, len(points))
                for offset, value in points:
                    self.table(OFFSETS, offset)
                    self.table(VALUES, value)
        e.boolean(False)  # no output changes
        e.boolean(events > 0)
        if events > 0:
            e.int_range(0, 4, events)
            for n in range(events):
                e.int_range(-1, 1, 0)
                self.table(OFFSETS, "0" if n == 0 else "half")
                e.boolean(n % 2 == 1)  # on, then off
                e.bytes(struct.pack("<hhffii", 0, 60, 0.0, 0.8, 0, n).ljust(24, b"\0"))
        e.boolean(False)  # no output events
        return self

    def parameter_info(self, index):
        self.step("parameterInfo")
        self.table(INDICES, index)
        return self

    def value_text(self, parameter, value):
        self.step("parameterTexts")
        self.table(PARAM_IDS, parameter)
        self.e.boolean(False)
        self.table(VALUES, value)
        self.null(15)
        return self

    def typed_text(self, parameter, text):
        self.step("parameterTexts")
        self.table(PARAM_IDS, parameter)
        self.e.boolean(True)
        self.e.int_range(0, 2, 0)
        self.e.int_range(0, 300, len(text))
        self.e.bytes(text)
        self.table(VALUES, "0")
        return self

    def conversions(self, parameter, value, plain):
        self.step("conversions")
        self.table(PARAM_IDS, parameter)
        self.table(VALUES, value)
        self.table(VALUES, plain)
        return self

    def set_normalized(self, parameter, value):
        self.step("setParamNormalized")
        self.table(PARAM_IDS, parameter)
        self.table(VALUES, value)
        return self

    def set_handler(self, choice):
        """0 the first recording handler, 1 none, 2 the second."""
        self.step("setComponentHandler")
        self.e.int_range(0, 2, choice)
        return self

    def unit_call(self, call, list_id=0, index=0):
        self.step("units")
        self.e.int_range(0, 9, call)
        self.table(INDICES, list_id)
        self.table(INDICES, index)
        self.null(15)
        return self

    def view(self, call, slot=0, name="editor", platform="X11EmbedWindowID", parent=0,
             rect=(0, 0, 316, 146), timer=True):
        e = self.e
        self.step("view")
        e.int_range(0, 10, call)
        e.int_range(0, 1, slot)
        if call == 0:
            e.int_range(0, len(VIEW_NAMES) - 1, VIEW_NAMES.index(name))
            return self
        self.null(7)
        e.bytes(struct.pack("<4i", *rect))
        if call == 1:
            e.int_range(0, 4, PLATFORM_TYPES.index(platform))
        elif call == 2:
            e.int_range(0, 4096, parent)
            e.int_range(0, 4, PLATFORM_TYPES.index(platform))
        elif call == 9:
            e.boolean(timer)
            if not timer:
                e.integral(32, 7)  # the descriptor
        return self

    def factory_call(self, call, index=0):
        self.step("factoryCalls")
        self.e.int_range(0, 4, call)
        self.table(INDICES, index)
        self.null(7)
        return self

    def data(self):
        return self.e.data()


def scan():
    h = Host().factory_call(0).factory_call(1).factory_call(2).factory_call(3).initialize()
    for media, direction in ((0, 0), (0, 1), (1, 0), (1, 1)):
        h.bus_info(media, direction)
    for index in range(4):
        h.parameter_info(index)
    h.value_text(0, "0.5").value_text(2, "1").value_text(100, "0.25")
    h.unit_call(0).unit_call(1)
    for program in range(4):
        h.unit_call(2, index=program)
    return h.terminate()


def play(size, rate, max_block, blocks):
    h = Host("IAudioProcessor").initialize().set_handler(0)
    h.set_arrangements(["stereo"], ["stereo"]).setup(size, max_block, rate)
    h.set_active(True).set_processing(True)
    for n, frames in enumerate(blocks):
        changes = [(0, [("0", "0.25"), ("half", "0.5")]), (2, [("last", "1")])] if n == 1 else None
        h.process(frames, changes=changes, events=2 if n == 2 else 0)
    return h.set_processing(False).set_active(False).terminate()


def automation():
    h = Host().initialize().setup(1, 4096, "96000").set_active(True).set_processing(True)
    h.process(1024, changes=[(0, [("half", "1"), ("0", "0")]), (1, [("beyond", "0.5")]),
                             (100, [("0", "0.5")]), (3, [("0", "1")])])
    h.set_normalized(100, "0.5").process(1024, changes=[(2, [("end", "nan"), ("-1", "2")])])
    return h.conversions(0, "0.5", "1e300").conversions(2, "inf", "-1").set_active(False)


def states():
    h = Host().initialize(context=False).get_state().set_normalized(0, "0.25")
    h.set_state(0, read_limit=1).set_state(2, read_limit=3).set_state(1, fail_after=1)
    h.set_state(0, content=1, data=b"\x01\x00\x00\x00" + bytes(20))
    h.set_state(0, content=4, data=b"\xff" * 4)
    h.get_state(True, write_limit=7).get_state(fail_after=0).get_state(True)
    return h.typed_text(0, b"1000").typed_text(2, b"x").terminate()


def editor():
    h = Host("IEditController").initialize(controller=True).set_handler(2).view(0).view(4)
    h.view(1).view(7).view(2, parent=77).view(9).view(9, timer=False).view(6, rect=(5, 5, 9, 9))
    h.view(0, slot=1).view(3).view(10).view(10, slot=1)
    return h.terminate(controller=True)


def odd_setups():
    h = Host().initialize().setup(1, 0, "nan").setup(2, 512, "44100").setup(0, 64, "1002")
    h.set_active(True).process(8192, beyond=True).process(64, size_choice=1, shape=1)
    h.process(64, plan=1).process(64, plan=3).process(32, shape=4).process(32, shape=5)
    h.process(64, plan=2, shape=3).set_arrangements(["mono"], ["stereo", "stereo"])
    return h.set_arrangements([], []).set_active(False).set_active(True).process(1)


def main():
    directory = sys.argv[1]
    seeds = [("scan", scan), ("play-32", lambda: play(0, "48000", 512, [512, 512, 512, 100])),
             ("play-64", lambda: play(1, "44100", 4096, [4096, 1, 4096])),
             ("automation", automation), ("states", states), ("editor", editor),
             ("odd-setups", odd_setups)]
    for name, sequence in seeds:
        with open(os.path.join(directory, "seq-" + name), "wb") as f:
            f.write(sequence().data())


if __name__ == "__main__":
    main()
