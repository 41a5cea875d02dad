// The parameter indices shared by the effect and the editor, and the sizes of
// the bank. The engine, below this layer, numbers its settings alike; the
// effect checks at compile time that the two agree.
#pragma once

enum ParamIndex : int {
    kLeftCutoff = 0,
    kRightCutoff = 1,
    kSlope = 2,
    kPeakReadout = 4,  // no parameter: the editor's peak poll through getParameter
};

constexpr int kNumParams = 3;    // parameters declared to the host
constexpr int kNumPrograms = 4;  // programs in the bank
