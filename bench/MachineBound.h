// MachineBound: what this processor allows a bit-exact stereo cascade, measured
// in the running benchmark, so that the kernels can be reported as a ratio to it
// whatever machine the run lands on.
#pragma once

struct MachineBound {
    // One sample through one section's recurrence, w = (x - a1 s1) - a2 s2:
    // a multiply and two subtractions in a chain that no vectorisation shortens.
    double recurrenceNs = 0.0;
    // One vector of sections one step on: the nine multiplies and additions of
    // a section (no fused multiply-adds), independent of each other, so only
    // the processor's throughput limits them.
    double sectionStepNs = 0.0;
    int lanes = 0;             // doubles in a vector of the widest instruction set
    const char* isa = "none";  // its name; "none" when nothing could be measured

    // The larger of the two limits for a stereo frame through a cascade of the
    // order's sections: the recurrence, or every section of both channels
    // stepped on at full throughput (lanes shared, not rounded to whole vectors).
    double stereoFrameNs(int order) const noexcept;
};

// Measured once, at the first call, on the calling thread: the minimum of
// repeated timings, so a shared machine errs towards a faster bound.
const MachineBound& machineBound();
// Measured again now, briefly (the fastest of three short runs), for a ratio
// taken beside a timing in the same clock state.
MachineBound machineBoundNow();
