// Keeps X protocol errors of our own display connection away from the host:
// while a trap exists, errors of that connection are counted instead of
// reaching the process's error handler (whose default ends the process);
// errors of other connections go on to the handler that was there before.
#pragma once

#include <X11/Xlib.h>

namespace gui {

class X11ErrorTrap {
public:
    // Editor thread. Traps nest; the outermost one installs the handler.
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits for the server to answer everything sent so far; true when no
    // error of this connection was seen since the trap was made.
    bool sync();

private:
    Display* display;
    Display* outerDisplay;
    int errorsBefore;
};

}  // namespace gui
