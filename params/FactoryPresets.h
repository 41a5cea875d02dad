// The factory presets: the three parameters of every program, with the infos
// and the slope formatter they share, and the four programs' names and values.
#pragma once

#include "params/ParamMapping.h"
#include "params/ProgramBank.h"

// Fills the first kNumPrograms programs of the list, in order, each of which
// must exist and hold no parameters yet: its name, then the left and right
// cut-offs (hertz, through cutoffMapping) and the slope (normalized, through
// slopeMapping). The infos and the formatter are created here and live on
// only in the parameters that hold them. Throws UException(kAllocationFailed)
// and then keeps nothing of its own; programs keep what they were given.
void fillFactoryPresets(const ProgramList& programs, ParamMapping& cutoffMapping,
                        ParamMapping& slopeMapping);
