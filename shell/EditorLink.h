// EditorLink: what the effect tells its editor about changes it did not start
// from the editor. The effect holds none until its editor exists, and every
// notification is skipped while it holds none.
#pragma once

class EditorLink {
public:
    // Editor and host threads: parameter index now has this normalized value.
    virtual void setParameter(int index, float value) = 0;
    // A whole program was pushed: redraw the controls at the next idle tick.
    virtual void requestRedraw() = 0;
    // The sample rate changed (limits linked cut-off moves).
    virtual void setSampleRate(float rate) = 0;

protected:
    ~EditorLink() = default;
};
