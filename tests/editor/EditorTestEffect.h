// A small effect for the editor's tests: three normalized values routed as
// the real effect routes them (stored, then the editor's setParameter), peaks
// a test hands in, and a host callback that records what the editor told it.
#pragma once

#include <deque>
#include <vector>

#include "editor/EditedEffect.h"
#include "editor/FilterEditor.h"
#include "params/LogFrequencyMapping.h"
#include "platform/vst2/AudioEffectX.h"

namespace testing_editor {

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    float opt;
};

class TestEffect : public AudioEffectX, public EditedEffect {
public:
    TestEffect() : AudioEffectX(&TestEffect::host, 4, 3) {}
    ~TestEffect() override { mapping->release(); }

    // Creates the editor as the real effect does, last in its set-up.
    FilterEditor* createEditor() {
        auto* e = new FilterEditor(this, this, mapping);
        filterEditor = e;
        return e;
    }
    FilterEditor* editor() const { return filterEditor; }

    void processReplacing(float**, float**, VstInt32) noexcept override {}
    void setParameter(VstInt32 index, float value) noexcept override {
        setParameterValue(index, value);
    }
    float getParameter(VstInt32 index) noexcept override {
        if (index == 4) {
            ++peakQueries;
            if (peaks.empty()) return 0.0f;
            const float peak = peaks.front();
            peaks.pop_front();
            return peak;
        }
        return index >= 0 && index < 3 ? values[index] : 0.0f;
    }
    void setParameterValue(VstInt32 index, float value) noexcept override {
        if (index < 0 || index >= 3) return;
        values[index] = value;
        ++sets;
        if (filterEditor != nullptr) filterEditor->setParameter(index, value);
    }
    // The editor's edits, to the host callback as the real effect sends them.
    void beginParameterEdit(VstInt32 index) noexcept override { beginEdit(index); }
    void reportParameterEdit(VstInt32 index, float value) noexcept override {
        automate(index, value);
    }
    void endParameterEdit(VstInt32 index) noexcept override { endEdit(index); }
    // A program pushed as a whole: the values, then the editor's redraw.
    void loadProgram(double leftHz, double rightHz, float slope) {
        values[0] = static_cast<float>(mapping->toNormalized(leftHz));
        values[1] = static_cast<float>(mapping->toNormalized(rightHz));
        values[2] = slope;
        if (filterEditor == nullptr) return;
        for (VstInt32 i = 0; i < 3; ++i) filterEditor->setParameter(i, values[i]);
        filterEditor->requestRedraw();
    }
    double hz(VstInt32 index) const { return mapping->toPlain(values[index]); }

    LogFrequencyMapping* mapping = new LogFrequencyMapping();
    float values[3] = {0.5f, 0.5f, 1.0f / 3.0f};
    std::deque<float> peaks;  // what the next peak queries answer
    int peakQueries = 0;
    int sets = 0;
    std::vector<HostCall> calls;  // begin, automate and end, in order

private:
    static VstIntPtr VST_CALL host(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr,
                                   void*, float opt) {
        if (opcode == audioMasterVersion) return 2400;
        if (effect == nullptr) return 0;
        auto* self = dynamic_cast<TestEffect*>(static_cast<AudioEffect*>(effect->object));
        if (self != nullptr && (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit ||
                                opcode == audioMasterAutomate)) {
            self->calls.push_back({opcode, index, opt});
        }
        return 1;
    }

    FilterEditor* filterEditor = nullptr;
};

}  // namespace testing_editor
