// The test host talks to the server through a connection of its own, as a
// real host does; the editor never shares it.
#include "tests/x11/X11TestHost.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <stdexcept>

namespace testing_x11 {

// Gives the tests a mapped parent window and works it over one display connection, held from
// constructor to destructor. Input is faked through XTest, editor windows are found by querying
// the server's window tree, and screenshot turns a server image into a PixelBuffer. Xlib buffers
// requests, so XSync follows window changes and input: when such a call returns, the server has
// processed it. The parent's id goes back to 0 in destroyParent.
X11TestHost::X11TestHost(int width, int height) : connection(XOpenDisplay(nullptr)) {
    if (connection == nullptr) throw std::runtime_error("no X display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(connection, &event, &error, &major, &minor)) {
        // The destructor does not run when a constructor throws, so the connection has to be
        // closed here.
        XCloseDisplay(connection);
        throw std::runtime_error("the X server has no XTest extension");
    }
    const int screen = DefaultScreen(connection);
    parentWindow = XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0,
                                       static_cast<unsigned>(width), static_cast<unsigned>(height),
                                       0, BlackPixel(connection, screen),
                                       WhitePixel(connection, screen));
    XMapWindow(connection, parentWindow);
    XSync(connection, False);
}

X11TestHost::~X11TestHost() {
    destroyParent();
    XCloseDisplay(connection);
}

void X11TestHost::destroyParent() {
    if (parentWindow == 0) return;
    // Takes the windows inside the parent with it, an editor's included. The destructor relies on
    // this running before the connection closes.
    XDestroyWindow(connection, parentWindow);
    XSync(connection, False);
    parentWindow = 0;
}

void* X11TestHost::parentHandle() const {
    // The pointer only carries the window's id, a number; it must be cast back and never
    // dereferenced.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(parentWindow));
}

std::vector<Window> X11TestHost::children() const {
    Window root = 0, parentOfParent = 0;
    Window* list = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(connection, parentWindow, &root, &parentOfParent, &list, &count) != 0) {
        // Without children the list is null and the count 0, which leaves the result empty. A list
        // that was returned belongs to the caller and needs XFree.
        result.assign(list, list + count);
        if (list != nullptr) XFree(list);
    }
    return result;
}

std::vector<Window> X11TestHost::popups() const {
    Window root = 0, parentOfRoot = 0;
    Window* list = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    XSync(connection, False);
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parentOfRoot, &list,
                   &count) == 0) {
        return result;
    }
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // Ordinary top-level windows, the host's own parent among them, lack override_redirect and
        // drop out here; so does a popup that exists but is not mapped.
        if (XGetWindowAttributes(connection, list[i], &a) != 0 && a.override_redirect &&
            a.map_state == IsViewable) {
            result.push_back(list[i]);
        }
    }
    if (list != nullptr) XFree(list);
    return result;
}

PixelBuffer X11TestHost::screenshot(Window window, int width, int height) const {
    XSync(connection, False);
    XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return PixelBuffer();
    // Scales one colour channel to 0..255 by its mask. With mask 0xF800 the shift is 11 and bits
    // is 31, so a field of 31 gives 255 and 16 gives 131; an 8-bit channel keeps its value. An
    // empty mask must return early, as the search for its lowest set bit would never end.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) return 0u;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) ++shift;
        const unsigned long bits = mask >> shift;
        return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / bits);
    };
    PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            picture.set(x, y,
                        (channel(p, image->red_mask) << 16) | (channel(p, image->green_mask) << 8) |
                            channel(p, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

void X11TestHost::moveTo(int x, int y) const {
    XTestFakeMotionEvent(connection, DefaultScreen(connection), x, y, CurrentTime);
    XSync(connection, False);
}

void X11TestHost::button(unsigned number, bool down) const {
    XTestFakeButtonEvent(connection, number, down ? True : False, CurrentTime);
    XSync(connection, False);
}

void X11TestHost::key(unsigned long keysym, bool down) const {
    // XTest takes keycodes, so the keysym is looked up in the keyboard mapping first. The key
    // stays down until a second call releases it.
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, keysym), down ? True : False,
                      CurrentTime);
    XSync(connection, False);
}

}  // namespace testing_x11
