// What a window backend provides to the kit, and nothing more: a child window
// in a parent the host gives, showing the kit's pixels, delivering neutral
// mouse, key-state and idle events, and a millisecond clock. The kit draws
// everything itself, so every backend shows the same picture. The headless
// backend is always built; the build adds the platform's own beside it.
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

class BackendWindow {
public:
    virtual ~BackendWindow() = default;
    // Shows the given area of pixels (the whole window's picture).
    virtual void show(const PixelBuffer& pixels, const CRect& area) = 0;
    // Delivers the events that are waiting, without blocking for long; false
    // once no further input can arrive (the window is gone).
    virtual bool pumpEvents() = 0;
    // The pointer now, in window coordinates, and the buttons and modifier
    // keys held now.
    virtual CPoint mouseLocation() = 0;
    virtual int mouseButtons() = 0;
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

Backend& headlessBackend();
// The platform's window backend chosen by the build.
Backend& platformBackend();
// The backend new frames use: the platform's unless another was chosen.
Backend& currentBackend();
// Chooses the backend for frames made from now on; null means the platform's.
void useBackend(Backend* backend);

}  // namespace gui
