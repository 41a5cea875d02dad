// CoreObserver: what the core tells whoever shows its values (the editor,
// through the plug-in format's adapter).
#pragma once

class CoreObserver {
public:
    // [any thread] Parameter index has this normalized value now.
    virtual void parameterChanged(int index, float normalized) noexcept = 0;
    // [control] Every parameter of a program was just pushed through
    // parameterChanged: everything showing a value redraws.
    virtual void programShown() noexcept = 0;
    // [host, suspended] The sample rate that limits the cut-offs changed.
    virtual void sampleRateChanged(float rate) noexcept = 0;

protected:
    ~CoreObserver() = default;
};
