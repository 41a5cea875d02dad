// A host's side of a Win32 editor test: a top-level window as the editor's
// parent, the host's message loop, the pointer moved and clicked through the
// system's input queue, and the pixels a window shows read back with GDI.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/gui/PixelBuffer.h"

namespace testing_win32 {

class Win32TestHost {
public:
    Win32TestHost(int width, int height);
    ~Win32TestHost();

    HWND parent() const { return window; }
    // The windows of our module's editor class now, children and popups.
    std::vector<HWND> children() const;
    std::vector<HWND> popups() const;
    // Runs the host's message loop once over what is waiting.
    void pumpMessages();

    // The pointer to a point of the parent's client area (or of window), and
    // its buttons and keys, as a user would do it.
    void moveTo(int x, int y, HWND relativeTo = nullptr);
    void button(int which, bool down);  // 1 left, 3 right
    void key(WORD virtualKey, bool down);

    PixelBuffer screenshot(HWND of, int width, int height) const;
    void destroyParent();

private:
    HWND window = nullptr;
};

}  // namespace testing_win32
