// AEffGUIEditor: an editor whose window is a CFrame of this kit. It answers
// the host's editor rectangle, runs the kit's idle step and the idle pump,
// receives the effect's parameter changes (setParameter), holds the backend
// its windows are made through and draws itself without a window.
#pragma once

#include <cstdint>

#include "platform/gui/CFrame.h"
#include "platform/vst2/AEffEditor.h"
#include "platform/vst2/AudioEffect.h"

class AEffGUIEditor : public AEffEditor, public CFrameEditor {
public:
    // Registers the editor with the effect, which deletes it at the end.
    explicit AEffGUIEditor(AudioEffect* effect);
    // Deletes a frame that close() left behind.
    ~AEffGUIEditor() override;

    // [editor] The rectangle of the window (set by the derived editor).
    bool getRect(ERect** rect) override;
    // [editor] Remembers the host's window; the derived editor builds
    // the frame in it.
    bool open(void* ptr) override;
    // [editor] Deletes the frame, if any.
    void close() override;
    // [editor] The kit's idle step, skipped while the kit is inside its
    // idle pump: the window's waiting events, then the frame's redraw of
    // dirty views.
    void idle() override;
    // [any thread] A parameter's new normalized value.
    virtual void setParameter(VstInt32 index, float value);

    // [editor] The idle pump of tracking loops.
    void doIdleStuff();
    CFrame* getFrame() const { return frame; }
    // [editor] The millisecond clock of the editor's backend.
    std::uint32_t getTicks() const { return backend->milliseconds(); }
    // [editor] While open: a descriptor that turns readable when window
    // events wait, for hosts that run the editor from their own main loop
    // (idle() then delivers them); -1 when closed or where there is none.
    int eventDescriptor() const { return frame != nullptr ? frame->eventDescriptor() : -1; }
    // The open window's native handle (an X11 window id), or 0 while closed.
    std::uintptr_t nativeHandle() const { return frame != nullptr ? frame->nativeHandle() : 0; }

    // [editor] While closed: the backend the editor's windows are made
    // through from now on; the platform's until another is given.
    void setBackend(gui::Backend& chosen) { backend = &chosen; }
    gui::Backend& getBackend() const { return *backend; }

    // [editor] The editor as it would show now, opened on the headless
    // backend whatever its own, drawn into picture and closed again. False
    // while the window is open or when it cannot be drawn.
    bool drawPicture(PixelBuffer& picture);

protected:
    ERect rect{};
    CFrame* frame = nullptr;

private:
    gui::Backend* backend;
};
