// Events are read only from our own connection, and every call on it runs
// inside an error trap, so a host window that vanishes under the editor
// costs nothing but the window. Tracking loops get the pointer events one by
// one, so a drag is seen as the server saw it.
#include "platform/gui/x11/X11Window.h"

#include <poll.h>

#include <cstdint>
#include <new>

#include "platform/gui/x11/X11ErrorTrap.h"

namespace gui {

namespace {

constexpr long kEventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
constexpr unsigned kGrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
// How long a tracking loop's pump waits for the pointer to do something.
constexpr int kPumpWaitMs = 10;

// The kit's bits for X's key and button state.
int kitButtons(unsigned state) {
    int b = 0;
    if ((state & Button1Mask) != 0) b |= kLButton;
    if ((state & Button2Mask) != 0) b |= kMButton;
    if ((state & Button3Mask) != 0) b |= kRButton;
    if ((state & ShiftMask) != 0) b |= kShift;
    if ((state & ControlMask) != 0) b |= kControl;
    if ((state & Mod1Mask) != 0) b |= kAlt;
    return b;
}

int kitButton(unsigned button) {
    switch (button) {
        case Button1:
            return kLButton;
        case Button2:
            return kMButton;
        case Button3:
            return kRButton;
        default:
            return 0;
    }
}

}  // namespace

// --- popup ----------------------------------------------------------------

X11Popup::X11Popup(X11Window& window, Window id, const CRect& area)
    : owner(window),
      popup(id),
      box(area),
      gc(XCreateGC(window.display, id, 0, nullptr)),
      image(window.display, window.visual, window.depth, area.width(), area.height()) {
    owner.popup = this;
}

X11Popup::~X11Popup() {
    X11ErrorTrap trap(owner.display);
    owner.popup = nullptr;
    XUngrabPointer(owner.display, CurrentTime);
    XFreeGC(owner.display, gc);
    XDestroyWindow(owner.display, popup);
    // Synced, not just flushed: the window is gone for every other client
    // (a host looking at the screen) once the menu returns, and an error in
    // its destruction still reaches the trap.
    trap.sync();
}

void X11Popup::show(const PixelBuffer& picture) {
    lastPicture = picture;
    repaint();
}

void X11Popup::repaint() {
    if (lastPicture.width() == 0) return;
    X11ErrorTrap trap(owner.display);
    image.put(popup, gc, lastPicture, box, CPoint(box.left, box.top));
    XFlush(owner.display);
}

// --- window ---------------------------------------------------------------

X11Window::X11Window(Display* d, WindowEvents& sink) : display(d), events(sink) {}

std::unique_ptr<X11Window> X11Window::create(void* parent, int width, int height,
                                             WindowEvents& events) {
    const auto parentId = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
    if (parentId == 0 || width <= 0 || height <= 0) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    std::unique_ptr<X11Window> window(new (std::nothrow) X11Window(display, events));
    if (!window) {
        XCloseDisplay(display);
        return nullptr;
    }
    if (!window->build(parentId, width, height)) return nullptr;
    return window;
}

bool X11Window::build(Window parent, int width, int height) {
    X11ErrorTrap trap(display);
    XWindowAttributes parentAttributes{};
    if (XGetWindowAttributes(display, parent, &parentAttributes) == 0 || !trap.sync()) {
        return false;
    }
    // The parent's visual, depth and colormap: a child of another depth
    // would need a colormap and border of its own and gains nothing.
    root = parentAttributes.root;
    visual = parentAttributes.visual;
    depth = parentAttributes.depth;
    colormap = parentAttributes.colormap;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = colormap;
    attributes.event_mask = kEventMask;
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, depth, InputOutput, visual,
                           CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    gc = XCreateGC(display, window, 0, nullptr);
    image = std::make_unique<X11Image>(display, visual, depth, width, height);
    XMapWindow(display, window);
    alive = trap.sync() && image->isValid();
    return alive;
}

X11Window::~X11Window() {
    X11ErrorTrap trap(display);
    image.reset();
    if (gc != nullptr) XFreeGC(display, gc);
    // A window the host already destroyed (with its parent) is not ours to
    // destroy again; an error on the way is the trap's.
    if (window != 0 && alive) XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void X11Window::show(const PixelBuffer& pixels, const CRect& area) {
    if (!alive) return;
    X11ErrorTrap trap(display);
    image->put(window, gc, pixels, area, CPoint());
    XFlush(display);
}

void X11Window::deliverEvents() {
    X11ErrorTrap trap(display);
    while (alive && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        dispatch(event);
    }
}

bool X11Window::pumpEvents() {
    X11ErrorTrap trap(display);
    if (!alive) return false;
    if (XPending(display) == 0 && !waitForInput(kPumpWaitMs)) {
        refreshButtons();
        return alive;
    }
    while (alive && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (dispatch(event)) break;
    }
    return alive;
}

bool X11Window::waitForInput(int ms) {
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    return poll(&fd, 1, ms) > 0 && XPending(display) > 0;
}

void X11Window::refreshButtons() {
    if (buttons == 0) return;
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned state = 0;
    XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &state);
    // Events that came before the answer are newer news than nothing, but
    // older than the answer; let them speak first.
    if (XPending(display) == 0) buttons = kitButtons(state);
}

bool X11Window::dispatch(XEvent& event) {
    if (popup != nullptr && event.xany.window == popup->id()) {
        if (event.type == Expose && event.xexpose.count == 0) popup->repaint();
        return false;
    }
    if (event.xany.window != window) return false;
    switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            events.expose(CRect(e.x, e.y, e.x + e.width, e.y + e.height));
            return false;
        }
        case MotionNotify: {
            const XMotionEvent& e = event.xmotion;
            pointer = CPoint(e.x, e.y);
            buttons = kitButtons(e.state);
            return true;
        }
        case ButtonPress: {
            const XButtonEvent& e = event.xbutton;
            pointer = CPoint(e.x, e.y);
            const int held = kitButtons(e.state);
            if (e.button == Button4 || e.button == Button5) {
                events.mouseWheel(pointer, e.button == Button4 ? 1.0f : -1.0f, held);
                return true;
            }
            buttons = held | kitButton(e.button);
            if (kitButton(e.button) != 0) events.mouseDown(pointer, buttons);
            return true;
        }
        case ButtonRelease: {
            const XButtonEvent& e = event.xbutton;
            pointer = CPoint(e.x, e.y);
            buttons = kitButtons(e.state) & ~kitButton(e.button);
            return true;
        }
        case DestroyNotify:
            if (event.xdestroywindow.window == window) {
                alive = false;
                buttons = 0;
            }
            return false;
        default:
            return false;
    }
}

std::unique_ptr<BackendPopup> X11Window::openPopup(const CRect& area) {
    if (!alive || popup != nullptr || area.isEmpty()) return nullptr;
    X11ErrorTrap trap(display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child) == 0) {
        return nullptr;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = colormap;
    attributes.event_mask = ExposureMask;
    const Window id = XCreateWindow(
        display, root, rootX + area.left, rootY + area.top, static_cast<unsigned>(area.width()),
        static_cast<unsigned>(area.height()), 0, depth, InputOutput, visual,
        CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask,
        &attributes);
    XMapRaised(display, id);
    // The editor window keeps the pointer, so that the popup is tracked in
    // its coordinates and a press anywhere else dismisses it.
    XGrabPointer(display, window, False, kGrabMask, GrabModeAsync, GrabModeAsync, None, None,
                 CurrentTime);
    if (!trap.sync()) {
        XUngrabPointer(display, CurrentTime);
        XDestroyWindow(display, id);
        XFlush(display);
        return nullptr;
    }
    return std::make_unique<X11Popup>(*this, id, area);
}

}  // namespace gui
