// The Win32 backend's window: a child of the host's window, showing the kit's
// pixels with GDI, reporting the mouse to the kit, and popups as top-level
// windows over it. Windows delivers the window's messages on the thread that
// made it, through the host's message loop or the kit's pumps.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/gui/backend.h"

namespace gui {

class Win32Window;

// A popup: a top-level tool window over the editor window that never takes
// the focus; the editor window captures the pointer while it exists, so that
// the popup is tracked in its coordinates and a press elsewhere dismisses it.
class Win32Popup : public BackendPopup {
public:
    Win32Popup(Win32Window& owner, HWND window, const CRect& area);
    ~Win32Popup() override;

    void show(const PixelBuffer& picture) override;
    // Windows lost the popup's pixels.
    void repaint();
    HWND id() const { return popup; }

private:
    Win32Window& owner;
    HWND popup;
    CRect box;
    PixelBuffer lastPicture;
};

class Win32Window : public BackendWindow {
public:
    // Everything made, or null (no such parent window, no class, ...).
    static std::unique_ptr<Win32Window> create(void* parent, int width, int height,
                                               WindowEvents& events);
    ~Win32Window() override;

    void show(const PixelBuffer& pixels, const CRect& area) override;
    void deliverEvents() override;
    bool pumpEvents() override;
    CPoint mouseLocation() override { return pointer; }
    int mouseButtons() override { return alive ? buttons : 0; }
    std::unique_ptr<BackendPopup> openPopup(const CRect& area) override;

    HWND id() const { return window; }

private:
    friend class Win32Popup;
    explicit Win32Window(WindowEvents& events);
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches the waiting messages of our windows; with untilPointer, stops
    // after the first pointer message. True when there was any.
    bool dispatchWaiting(bool untilPointer);
    // Takes the pointer and buttons of a mouse message.
    void takePointer(LPARAM position, WPARAM keys);
    // When no message tells the state, asks the system for the buttons.
    void refreshButtons();

    WindowEvents& events;
    HWND window = nullptr;
    Win32Popup* popup = nullptr;
    CPoint pointer;
    int buttons = 0;
    bool pointerMessage = false;
    bool alive = false;
};

// Shows area of pixels in a window's client area at the same place, less
// offset (for popups, which show a part of a larger picture).
void blitPixels(HWND window, const PixelBuffer& pixels, const CRect& area, const CPoint& offset);

}  // namespace gui
