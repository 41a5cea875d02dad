// The kit's editor base: the frame is the derived editor's to build, this base
// only runs it.
#include "platform/gui/AEffGUIEditor.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner) {
    if (owner != nullptr) owner->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() { delete frame; }

bool AEffGUIEditor::getRect(ERect** r) {
    if (r == nullptr) return false;
    *r = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    return true;
}

void AEffGUIEditor::close() {
    delete frame;
    frame = nullptr;
    systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
    if (frame == nullptr || frame->isInIdlePump()) return;
    frame->deliverEvents();
    frame->idle();
}

void AEffGUIEditor::setParameter(VstInt32, float) {}

void AEffGUIEditor::doIdleStuff() {
    if (frame != nullptr) frame->doIdleStuff();
}

std::uint32_t AEffGUIEditor::getTicks() { return gui::currentBackend().milliseconds(); }
