// CascadeLanes: the sections of a cascade pair as a vector kernel lays them out
// in its lanes, kept from one call to the next. A call then neither gathers
// the sections into lanes nor scatters their state back: that happens only
// when the design, the section count or the kernel's layout changes.
#pragma once

#include "dsp/FilterSection.h"

struct CascadeLanes {
    // The most lanes a kernel lays out (each layout checks that it fits):
    // 32 stereo sections of the AVX2 and AVX-512 kernels.
    static constexpr int kMaxLanes = 64;
    enum Field { kB0, kB1, kB2, kA1, kA2, kS1, kS2, kFields };

    // The cascades the lanes belong to: left (the mono channel), then right.
    // They always hold the coefficients; their state is current only while no
    // layout is held.
    explicit CascadeLanes(FilterSection* left, FilterSection* right = nullptr) noexcept
        : cascades{left, right} {}
    CascadeLanes(const CascadeLanes&) = delete;
    CascadeLanes& operator=(const CascadeLanes&) = delete;

    // The coefficients in the sections changed: the lanes take them again at
    // the next call. (The state is not touched.)
    void coefficientsChanged() noexcept { newCoefficients = true; }

    // The state back into the sections, if the lanes hold it; from then on the
    // sections are current and the next vector call gathers them again.
    void settle() noexcept {
        if (parkState != nullptr) parkState(*this);
        layout = 0;
        parkState = nullptr;
    }

    FilterSection* const cascades[2];
    // The layout held (0: none), for how many sections, and how to put its
    // state back into them; set by the kernel that gathered the lanes.
    int layout = 0;
    int count = 0;
    void (*parkState)(CascadeLanes& lanes) noexcept = nullptr;
    bool newCoefficients = false;
    alignas(64) double fields[kFields][kMaxLanes] = {};
};
