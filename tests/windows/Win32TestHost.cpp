// Win32TestHost: the host window, input through SendInput and GDI read-back.
#include "tests/windows/Win32TestHost.h"

#include "tests/support/GdiCapture.h"

namespace testing_win32 {

namespace {

// Plays the host for an editor in a real window: the constructor creates a bare top-level window,
// moveTo, button and key feed the system's input queue through send, and pumpMessages then
// dispatches what has arrived for the calling thread. Editor windows are found by class name, and
// captured pixels come back as a PixelBuffer. These share the window handle, which is null once
// destroyParent has run; children then gives an empty list.
constexpr char kHostClass[] = "ToveraTestHost";

LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Each search resumes behind the last match, so the loop moves on instead of finding the same
// window again. A null parent stands for the desktop, which is how popups reaches top-level
// windows.
std::vector<HWND> windowsOfClass(HWND parent, const char* className) {
    std::vector<HWND> found;
    HWND after = nullptr;
    while ((after = FindWindowExA(parent, after, className, nullptr)) != nullptr) {
        found.push_back(after);
    }
    return found;
}

void send(const INPUT& input) {
    INPUT copy = input;
    SendInput(1, &copy, sizeof copy);
    Sleep(5);
}

}  // namespace

Win32TestHost::Win32TestHost(int width, int height) {
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = kHostClass;
    // Fails while another host still has the class registered, as when a test replaces its host;
    // the window is then created from the class already there.
    RegisterClassA(&hostClass);
    // A window without a frame at the screen's corner: client and screen
    // coordinates then differ by nothing a window manager could choose.
    window = CreateWindowExA(0, kHostClass, "host", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                             nullptr, nullptr, hostClass.hInstance, nullptr);
    pumpMessages();
}

Win32TestHost::~Win32TestHost() {
    destroyParent();
    // Succeeds only when no window of the class is left, hence after destroyParent.
    UnregisterClassA(kHostClass, GetModuleHandleA(nullptr));
}

std::vector<HWND> Win32TestHost::children() const {
    return window != nullptr ? windowsOfClass(window, "ToveraEditorWindow") : std::vector<HWND>{};
}

std::vector<HWND> Win32TestHost::popups() const {
    std::vector<HWND> visible;
    for (HWND popup : windowsOfClass(nullptr, "ToveraEditorPopup")) {
        if (IsWindowVisible(popup)) visible.push_back(popup);
    }
    return visible;
}

void Win32TestHost::pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Win32TestHost::moveTo(int x, int y, HWND relativeTo) {
    POINT p{x, y};
    ClientToScreen(relativeTo != nullptr ? relativeTo : window, &p);
    SetCursorPos(p.x, p.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the primary screen: at 1024 pixels wide, x = 1023
    // gives 65535 and x = 275 gives 17616, the fraction dropped.
    input.mi.dx = p.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = p.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(input);
}

void Win32TestHost::button(int which, bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    if (which == 1) {
        input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    } else {
        input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    }
    send(input);
}

void Win32TestHost::key(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(input);
}

PixelBuffer Win32TestHost::screenshot(HWND of, int width, int height) const {
    const std::vector<std::uint32_t> pixels = captureWindow(of, width, height);
    PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.set(x, y,
                        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)]);
        }
    }
    return picture;
}

void Win32TestHost::destroyParent() {
    if (window == nullptr) return;
    DestroyWindow(window);
    // Cleared so that a second call, such as the destructor's after a test closed the window, does
    // nothing.
    window = nullptr;
    pumpMessages();
}

}  // namespace testing_win32
