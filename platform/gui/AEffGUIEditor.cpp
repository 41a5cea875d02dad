// The kit's editor base: the frame is the derived editor's to build, this base
// only runs it.
#include "platform/gui/AEffGUIEditor.h"

#include "platform/gui/headless/HeadlessBackend.h"

// Runs the life of an editor's frame: a derived open() builds it, idle() and doIdleStuff() drive
// it while it exists, and close() or the destructor deletes it. A null frame stands for a closed
// editor, so the calls that use the frame check for it first.
AEffGUIEditor::AEffGUIEditor(AudioEffect* owner)
    : AEffEditor(owner), backend(&gui::platformBackend()) {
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

bool AEffGUIEditor::drawPicture(PixelBuffer& picture) {
    if (frame != nullptr || isOpen()) return false;
    gui::Backend& own = *backend;
    backend = &gui::headless();
    bool opened = false;
    try {
        opened = open(nullptr);
    } catch (...) {
        // A failed open() must not leave the headless backend in place, or the next window would
        // never appear on screen.
        backend = &own;
        throw;
    }
    // The frame keeps its headless window until the close below.
    backend = &own;
    if (!opened) return false;
    const bool drawn = frame != nullptr;
    if (drawn) {
        frame->draw();
        // Copied before close(), which deletes the frame and its picture with it.
        picture = frame->getScreen();
    }
    close();
    return drawn;
}
