// ScopedFloatEnvironment: the floating-point environment the filter arithmetic
// relies on (round to nearest, no flush-to-zero), with the caller's restored on exit.
#pragma once

// Hosts may run us with flush-to-zero, denormals-are-zero or another rounding
// mode switched on; the output must be the same bits whatever they chose.
// Cheap enough for every process call: no system call, no allocation.
class ScopedFloatEnvironment {
public:
    ScopedFloatEnvironment() noexcept;
    ~ScopedFloatEnvironment();
    ScopedFloatEnvironment(const ScopedFloatEnvironment&) = delete;
    ScopedFloatEnvironment& operator=(const ScopedFloatEnvironment&) = delete;

private:
    unsigned saved;     // the caller's control word (or rounding mode)
    unsigned savedX87;  // 32-bit x86: the caller's x87 control word
    bool changed;       // restore only what was changed
    bool changedX87;
};
