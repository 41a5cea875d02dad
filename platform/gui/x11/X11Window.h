// The X11 backend's window: a child of the host's window on a display
// connection of its own, showing the kit's pixels, delivering the pointer's
// events to the kit, and popups as override-redirect windows.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "platform/gui/backend.h"
#include "platform/gui/x11/X11Image.h"

namespace gui {

class X11Window;

// A popup: an override-redirect window over the editor window that holds a
// pointer grab for the editor window while it exists.
class X11Popup : public BackendPopup {
public:
    X11Popup(X11Window& owner, Window window, const CRect& area);
    ~X11Popup() override;

    void show(const PixelBuffer& picture) override;
    // The server lost the popup's pixels.
    void repaint();
    Window id() const { return popup; }

private:
    X11Window& owner;
    Window popup;
    CRect box;
    GC gc;
    X11Image image;
    PixelBuffer lastPicture;
};

class X11Window : public BackendWindow {
public:
    // Everything made, or null (no display, no such parent window, ...).
    static std::unique_ptr<X11Window> create(void* parent, int width, int height,
                                             WindowEvents& events);
    ~X11Window() override;

    void show(const PixelBuffer& pixels, const CRect& area) override;
    void deliverEvents() override;
    bool pumpEvents() override;
    CPoint mouseLocation() override { return pointer; }
    int mouseButtons() override { return alive ? buttons : 0; }
    std::unique_ptr<BackendPopup> openPopup(const CRect& area) override;
    // The window's own connection to the X server.
    int eventDescriptor() const override { return ConnectionNumber(display); }
    std::uintptr_t nativeHandle() const override { return static_cast<std::uintptr_t>(window); }

    Display* getDisplay() const { return display; }
    Window id() const { return window; }

private:
    friend class X11Popup;
    X11Window(Display* display, WindowEvents& events);
    bool build(Window parent, int width, int height);
    // Handles one event; true for a pointer event (motion or button).
    bool dispatch(XEvent& event);
    // Waits up to ms for the server to send something; true when it did.
    bool waitForInput(int ms);
    // When no event tells the state, asks the server for the buttons and keys.
    void refreshButtons();

    Display* display;
    WindowEvents& events;
    Window window = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    std::unique_ptr<X11Image> image;
    X11Popup* popup = nullptr;
    CPoint pointer;
    int buttons = 0;
    bool alive = false;
};

}  // namespace gui
