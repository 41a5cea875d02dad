// The error handler is process-wide in Xlib, so it is installed only for the
// duration of our own calls. Every call on our connection runs inside a trap,
// so every error of it is read, and counted, inside one.
#include "platform/gui/x11/X11ErrorTrap.h"

namespace gui {

namespace {

thread_local int depth = 0;
thread_local Display* trapped = nullptr;
thread_local int errorCount = 0;
XErrorHandler previous = nullptr;

int countError(Display* display, XErrorEvent* error) {
    if (display == trapped) {
        ++errorCount;
        return 0;
    }
    return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* d) : display(d), outerDisplay(trapped), errorsBefore(0) {
    if (depth++ == 0) previous = XSetErrorHandler(countError);
    trapped = display;
    errorsBefore = errorCount;
}

X11ErrorTrap::~X11ErrorTrap() {
    trapped = outerDisplay;
    if (--depth == 0) {
        XSetErrorHandler(previous);
        previous = nullptr;
    }
}

bool X11ErrorTrap::sync() {
    XSync(display, False);
    return errorCount == errorsBefore;
}

}  // namespace gui
