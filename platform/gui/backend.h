// What a window backend provides to the kit, and nothing more: a child window
// in a parent the host gives, showing the kit's pixels, delivering neutral
// mouse, key-state and idle events, and a millisecond clock. The kit draws
// everything itself, so every backend shows the same picture. The headless
// backend is always built; the build adds the platform's own beside it. An
// editor makes its windows through the platform's backend unless it is given
// another (AEffGUIEditor::setBackend); nothing else chooses one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gui/GuiTypes.h"
#include "platform/gui/PixelBuffer.h"

namespace gui {

// Events a backend delivers to the kit, in window coordinates; buttons carry
// the kit's bits (kLButton ... kAlt) as they were at the event.
class WindowEvents {
public:
    virtual void mouseDown(const CPoint& where, int buttons) = 0;
    virtual void mouseWheel(const CPoint& where, float distance, int buttons) = 0;
    // The window lost these pixels and needs them shown again.
    virtual void expose(const CRect& area) = 0;
    // A timer tick of the window itself, for platforms where the host's idle
    // does not reach the editor.
    virtual void idleTick() = 0;

protected:
    ~WindowEvents() = default;
};

// A window above everything else (a popup menu) over an area of its parent
// window. While it exists the parent window still reports the pointer, in its
// own coordinates, wherever the pointer is.
class BackendPopup {
public:
    virtual ~BackendPopup() = default;
    // Shows the popup's area of picture, a picture of the whole parent window.
    virtual void show(const PixelBuffer& picture) = 0;
};

class BackendWindow {
public:
    virtual ~BackendWindow() = default;
    // Shows the given area of pixels (the whole window's picture).
    virtual void show(const PixelBuffer& pixels, const CRect& area) = 0;
    // The host's idle: delivers the events that are waiting and returns as
    // soon as none is left (a press may run a tracking loop on the way).
    virtual void deliverEvents() = 0;
    // The idle pump of a tracking loop: delivers what is waiting, without
    // blocking for long; false once no further input can arrive (the window
    // is gone).
    virtual bool pumpEvents() = 0;
    // The pointer now, in window coordinates, and the buttons and modifier
    // keys held now.
    virtual CPoint mouseLocation() = 0;
    virtual int mouseButtons() = 0;
    // A popup over area (window coordinates); null when none can be made.
    virtual std::unique_ptr<BackendPopup> openPopup(const CRect& area) = 0;
    // A file descriptor that turns readable when events wait (for hosts that
    // watch descriptors in their own main loop), or -1 where there is none.
    virtual int eventDescriptor() const { return -1; }
    // The platform's handle of the window (an X11 window id), for formats
    // that hand the editor's window to the host; 0 where there is none.
    virtual std::uintptr_t nativeHandle() const { return 0; }
};

class Backend {
public:
    virtual ~Backend() = default;
    // A child window of parent (the host's window handle) of the given size;
    // null when it cannot be made.
    virtual std::unique_ptr<BackendWindow> createWindow(void* parent, int width, int height,
                                                        WindowEvents& events) = 0;
    // A millisecond counter; wraps around after 2^32 ms.
    virtual std::uint32_t milliseconds() = 0;
};

// The platform's window backend chosen by the build.
Backend& platformBackend();

}  // namespace gui
