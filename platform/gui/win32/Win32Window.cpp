// Window classes are registered with the module's handle while a window of
// ours exists and unregistered with the last one, so that a module unloaded
// and loaded again never meets a class whose procedure points into the old
// image. Painting goes through the kit (expose), which shows its picture.
// Tracking loops get the pointer messages one by one, so a drag is seen in
// the order the system queued it.
#include "platform/gui/win32/Win32Window.h"

#include <windowsx.h>

#include <cstdint>
#include <new>
#include <vector>

#include "platform/os/ModuleHandle.h"

namespace gui {

namespace {

constexpr char kWindowClass[] = "ToveraEditorWindow";
constexpr char kPopupClass[] = "ToveraEditorPopup";
// How long a tracking loop's pump waits for the pointer to do something.
constexpr DWORD kPumpWaitMs = 10;

int windowCount = 0;

HINSTANCE module() { return static_cast<HINSTANCE>(hInstance); }

bool registerClasses(WNDPROC windowProc, WNDPROC popupProc) {
    if (windowCount > 0) return true;
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = module();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    WNDCLASSA popupClass = windowClass;
    popupClass.style = CS_DROPSHADOW;
    popupClass.lpfnWndProc = popupProc;
    popupClass.lpszClassName = kPopupClass;
    if (RegisterClassA(&windowClass) == 0) return false;
    if (RegisterClassA(&popupClass) == 0) {
        UnregisterClassA(kWindowClass, module());
        return false;
    }
    return true;
}

void unregisterClasses() {
    if (windowCount > 0) return;
    UnregisterClassA(kPopupClass, module());
    UnregisterClassA(kWindowClass, module());
}

// The kit's bits for the keys and buttons of a mouse message's wParam.
int kitButtons(WPARAM keys) {
    int b = 0;
    if ((keys & MK_LBUTTON) != 0) b |= kLButton;
    if ((keys & MK_MBUTTON) != 0) b |= kMButton;
    if ((keys & MK_RBUTTON) != 0) b |= kRButton;
    if ((keys & MK_SHIFT) != 0) b |= kShift;
    if ((keys & MK_CONTROL) != 0) b |= kControl;
    if (GetKeyState(VK_MENU) < 0) b |= kAlt;
    return b;
}

bool keyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

void blitPixels(HWND window, const PixelBuffer& pixels, const CRect& area, const CPoint& offset) {
    const CRect r = area.intersected(pixels.bounds());
    if (r.isEmpty()) return;
    // The area alone as a top-down DIB of its own: the source offsets of the
    // GDI calls count rows from the bottom for some DIBs and not for others.
    std::vector<std::uint32_t> rows;
    rows.reserve(static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()));
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* row =
            pixels.data().data() +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width());
        rows.insert(rows.end(), row + r.left, row + r.right);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.width();
    info.bmiHeader.biHeight = -r.height();  // top-down, as the kit keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB is a 32-bit DIB's pixel
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(window);
    if (dc == nullptr) return;
    SetDIBitsToDevice(dc, r.left - offset.h, r.top - offset.v, static_cast<DWORD>(r.width()),
                      static_cast<DWORD>(r.height()), 0, 0, 0, static_cast<UINT>(r.height()),
                      rows.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(window, dc);
}

// --- popup ----------------------------------------------------------------

Win32Popup::Win32Popup(Win32Window& window, HWND id, const CRect& area)
    : owner(window), popup(id), box(area) {
    owner.popup = this;
    SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetCapture(owner.window);
}

Win32Popup::~Win32Popup() {
    owner.popup = nullptr;
    if (GetCapture() == owner.window) ReleaseCapture();
    SetWindowLongPtrA(popup, GWLP_USERDATA, 0);
    DestroyWindow(popup);
}

void Win32Popup::show(const PixelBuffer& picture) {
    lastPicture = picture;
    repaint();
}

void Win32Popup::repaint() {
    if (lastPicture.width() == 0) return;
    blitPixels(popup, lastPicture, box, CPoint(box.left, box.top));
}

// --- window ---------------------------------------------------------------

Win32Window::Win32Window(WindowEvents& sink) : events(sink) {}

std::unique_ptr<Win32Window> Win32Window::create(void* parent, int width, int height,
                                                 WindowEvents& events) {
    const auto parentWindow = static_cast<HWND>(parent);
    if (parentWindow == nullptr || !IsWindow(parentWindow) || width <= 0 || height <= 0) {
        return nullptr;
    }
    if (!registerClasses(windowProc, popupProc)) return nullptr;
    ++windowCount;
    std::unique_ptr<Win32Window> made(new (std::nothrow) Win32Window(events));
    if (!made) {
        --windowCount;
        unregisterClasses();
        return nullptr;
    }
    made->window = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                                   0, width, height, parentWindow, nullptr, module(), made.get());
    if (made->window == nullptr) return nullptr;  // the destructor gives the classes back
    made->alive = true;
    return made;
}

Win32Window::~Win32Window() {
    popup = nullptr;
    // A window the host already destroyed (with its parent) is gone already.
    if (window != nullptr && alive) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    --windowCount;
    unregisterClasses();
}

void Win32Window::show(const PixelBuffer& pixels, const CRect& area) {
    if (!alive) return;
    blitPixels(window, pixels, area, CPoint());
}

bool Win32Window::dispatchWaiting(bool untilPointer) {
    MSG message;
    bool any = false;
    // Only our own windows' messages: the host's belong to its own loop.
    for (HWND target : {window, popup != nullptr ? popup->id() : nullptr}) {
        if (target == nullptr) continue;
        while (alive && PeekMessageA(&message, target, 0, 0, PM_REMOVE)) {
            any = true;
            pointerMessage = false;
            TranslateMessage(&message);
            DispatchMessageA(&message);
            if (untilPointer && pointerMessage) return true;
        }
    }
    return any;
}

void Win32Window::deliverEvents() {
    if (alive) dispatchWaiting(false);
}

bool Win32Window::pumpEvents() {
    if (!alive) return false;
    if (!dispatchWaiting(true)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPumpWaitMs, QS_ALLINPUT);
        if (!dispatchWaiting(true)) refreshButtons();
    }
    return alive && IsWindow(window);
}

void Win32Window::takePointer(LPARAM position, WPARAM keys) {
    pointer = CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    buttons = kitButtons(keys);
    pointerMessage = true;
}

void Win32Window::refreshButtons() {
    if (buttons == 0) return;
    // The buttons as the user sees them, also when left and right are swapped.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int b = 0;
    if (keyDown(swapped ? VK_RBUTTON : VK_LBUTTON)) b |= kLButton;
    if (keyDown(VK_MBUTTON)) b |= kMButton;
    if (keyDown(swapped ? VK_LBUTTON : VK_RBUTTON)) b |= kRButton;
    if (keyDown(VK_SHIFT)) b |= kShift;
    if (keyDown(VK_CONTROL)) b |= kControl;
    if (keyDown(VK_MENU)) b |= kAlt;
    buttons = b;
}

std::unique_ptr<BackendPopup> Win32Window::openPopup(const CRect& area) {
    if (!alive || popup != nullptr || area.isEmpty()) return nullptr;
    POINT corner{area.left, area.top};
    if (!ClientToScreen(window, &corner)) return nullptr;
    // Owned by the host's top-level window, so that it stays above it.
    HWND id = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, "",
                              WS_POPUP, corner.x, corner.y, area.width(), area.height(),
                              GetAncestor(window, GA_ROOT), nullptr, module(), nullptr);
    if (id == nullptr) return nullptr;
    std::unique_ptr<Win32Popup> made(new (std::nothrow) Win32Popup(*this, id, area));
    if (!made) {
        DestroyWindow(id);
        return nullptr;
    }
    ShowWindow(id, SW_SHOWNOACTIVATE);
    return made;
}

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->window != hwnd) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            auto* self = reinterpret_cast<Win32Popup*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            if (self != nullptr) self->repaint();
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            const RECT& r = paint.rcPaint;
            events.expose(CRect(r.left, r.top, r.right, r.bottom));
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the kit's picture covers everything
        case WM_MOUSEMOVE:
            takePointer(lParam, wParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: {
            takePointer(lParam, wParam);
            // A press while a tracking loop runs belongs to that loop.
            if (popup != nullptr) return 0;
            // Moves outside the window while a button is held stay ours.
            SetCapture(window);
            events.mouseDown(pointer, buttons);
            if (alive && popup == nullptr && GetCapture() == window && buttons == 0)
                ReleaseCapture();
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP:
            takePointer(lParam, wParam);
            if (popup == nullptr && GetCapture() == window &&
                (buttons & (kLButton | kMButton | kRButton)) == 0) {
                ReleaseCapture();
            }
            return 0;
        case WM_MOUSEWHEEL: {
            // Wheel positions are screen coordinates.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(window, &p);
            const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
            events.mouseWheel(CPoint(p.x, p.y), distance, kitButtons(GET_KEYSTATE_WPARAM(wParam)));
            return 0;
        }
        case WM_CAPTURECHANGED:
            return 0;
        case WM_DESTROY:
            // The host destroyed its window, and ours with it.
            alive = false;
            buttons = 0;
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace gui
