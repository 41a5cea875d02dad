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
// the focus; the editor window keeps reporting the pointer.
class Win32Popup : public BackendPopup {
public:
    Win32Popup(Win32Window& owner, HWND window, const CRect& area);
    ~Win32Popup() override;

    void show(const PixelBuffer& picture) override;
    // Windows lost the popup's pixels.
    void repaint();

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
    CPoint mouseLocation() override;
    int mouseButtons() override;
    std::unique_ptr<BackendPopup> openPopup(const CRect& area) override;

    HWND id() const { return window; }

private:
    friend class Win32Popup;
    explicit Win32Window(WindowEvents& events);
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches the waiting messages of this thread's windows that are ours.
    bool dispatchWaiting();

    WindowEvents& events;
    HWND window = nullptr;
    Win32Popup* popup = nullptr;
    bool alive = false;
};

// Shows area of pixels in a window's client area at the same place, less
// offset (for popups, which show a part of a larger picture).
void blitPixels(HWND window, const PixelBuffer& pixels, const CRect& area, const CPoint& offset);

}  // namespace gui
