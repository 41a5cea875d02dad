// The host's side of the real-window tests: its own display connection, a
// parent window as a host gives one to an editor, a real pointer moved with
// the XTest extension, and screenshots of windows.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/gui/PixelBuffer.h"

namespace testing_x11 {

class X11TestHost {
public:
    // A mapped parent window of width x height at the top left of the screen
    // (there is no window manager to move it), so that window and screen
    // coordinates agree. Throws std::runtime_error without a display.
    X11TestHost(int width, int height);
    ~X11TestHost();
    X11TestHost(const X11TestHost&) = delete;
    X11TestHost& operator=(const X11TestHost&) = delete;

    Display* display() const { return connection; }
    // Destroys the parent window as a host closing its window does.
    void destroyParent();
    Window parent() const { return parentWindow; }
    void* parentHandle() const;
    // Children of the parent window, and mapped override-redirect windows
    // (popups) on the screen.
    std::vector<Window> children() const;
    std::vector<Window> popups() const;
    // The area's pixels as 0x00RRGGBB.
    PixelBuffer screenshot(Window window, int width, int height) const;

    // The real pointer and keyboard, in screen coordinates; each call is
    // sent at once.
    void moveTo(int x, int y) const;
    void button(unsigned number, bool down) const;
    void key(unsigned long keysym, bool down) const;

private:
    Display* connection;
    Window parentWindow = 0;
};

}  // namespace testing_x11
