// AEffEditor: defaults for an editor that has no window of its own.
#include "platform/vst2/AEffEditor.h"

// Declines every request by default: no rectangle, no window, no key used. open and close merely
// store and clear the host's pointer, and isOpen follows that pointer, not the result open
// returned.
AEffEditor::AEffEditor(AudioEffect* owner) noexcept : effect(owner), systemWindow(nullptr) {}

bool AEffEditor::getRect(ERect** rect) {
    if (rect != nullptr) {
        *rect = nullptr;
    }
    return false;
}

bool AEffEditor::open(void* ptr) {
    systemWindow = ptr;
    return false;
}

void AEffEditor::close() { systemWindow = nullptr; }

bool AEffEditor::isOpen() { return systemWindow != nullptr; }

void AEffEditor::idle() {}

bool AEffEditor::onKeyDown(VstKeyCode&) { return false; }

bool AEffEditor::onKeyUp(VstKeyCode&) { return false; }

bool AEffEditor::setKnobMode(VstInt32) { return false; }
