// The editor in a real Win32 window: a top-level window of the host as the
// parent, the editor's child window in it, the host's message loop and the
// editor idle running for a while, then the child's pixels read back with GDI.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <set>

#include "tests/support/GdiCapture.h"
#include "tests/windows/EditorCheck.h"

namespace {

// Plays the host's side of an editor session: it asks for the editor's size, makes a window, and
// opens and closes the editor twice in it. Between the calls runHost() pumps messages and idles
// the effect, without which the child window would get no posted messages or paint requests.
// Problems are collected in the report and not thrown, and the window and its class are released
// on each path that created the window.
constexpr char kHostClass[] = "ToveraScenarioHost";

LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The host's loop and editIdle, every 20 ms for the given time.
void runHost(AEffect* effect, int milliseconds) {
    // Counts the sleeps and not the clock: 400 gives 20 passes, which last at least about 400 ms
    // and longer when painting is slow.
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 20) {
        MSG message;
        // The null window handle takes messages for every window of this thread, so the editor's
        // child is served along with the host window.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
        Sleep(20);
    }
}

// Counts direct children only; windows nested inside the editor's own window do not matter.
int countChildren(HWND parent) {
    int n = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ++n;
    }
    return n;
}

bool writePpm(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
              int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (std::uint32_t p : pixels) {
        // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, and drops the top
        // byte: 0x00112233 is written as 11 22 33.
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, file);
    }
    // Buffered bytes may reach the disk only here, so the result of fclose decides whether the
    // picture was written.
    return std::fclose(file) == 0;
}

}  // namespace

EditorReport checkEditor(AEffect* effect, const std::string& picturePath) {
    EditorReport report;
    auto fail = [&](const std::string& what) { report.failures.push_back("editor: " + what); };
    if ((effect->flags & effFlagsHasEditor) == 0) {
        report.lines.push_back("editor: the module has none");
        return report;
    }
    ERect* rect = nullptr;
    effect->dispatcher(effect, effEditGetRect, 0, 0, &rect, 0.0f);
    if (rect == nullptr) {
        fail("editGetRect gave no rectangle");
        return report;
    }
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    report.lines.push_back("editor: rectangle " + std::to_string(width) + " x " +
                           std::to_string(height));

    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = kHostClass;
    RegisterClassA(&hostClass);
    // The size includes border and title bar; the extra 64 in each direction leaves room for them
    // around the editor.
    HWND host =
        CreateWindowExA(0, kHostClass, "toVera scenario host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                        0, width + 64, height + 64, nullptr, nullptr, hostClass.hInstance, nullptr);
    if (host == nullptr) {
        fail("no host window (is there a display?)");
        return report;
    }
    // The second round shows that the editor can be opened again after a close. A refused open
    // leaves the loop with break, so the host window is still destroyed below.
    for (int round = 1; round <= 2; ++round) {
        const VstIntPtr opened = effect->dispatcher(effect, effEditOpen, 0, 0, host, 0.0f);
        if (opened != 1) {
            fail("editOpen answered " + std::to_string(opened));
            break;
        }
        runHost(effect, 400);
        HWND child = GetWindow(host, GW_CHILD);
        RECT client{};
        if (countChildren(host) != 1 || child == nullptr || !GetClientRect(child, &client)) {
            fail("no editor window in the host's window after editOpen");
        } else {
            report.lines.push_back("editor: window " + std::to_string(client.right) + " x " +
                                   std::to_string(client.bottom) + " in round " +
                                   std::to_string(round));
            if (client.right != width || client.bottom != height) fail("window size");
            const auto pixels = testing_win32::captureWindow(child, width, height);
            const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
            // The panel has far more colours than an empty or black window.
            if (colours.size() < 16) fail("the window shows no panel");
            // Only the first round's picture is kept.
            if (round == 1 && !picturePath.empty() &&
                !writePpm(picturePath, pixels, width, height)) {
                fail("cannot write " + picturePath);
            }
        }
        effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
        // Two more passes let the messages of the closing window drain before the children are
        // counted.
        runHost(effect, 40);
        if (countChildren(host) != 0) fail("editClose left a window behind");
    }
    DestroyWindow(host);
    // A window class can be unregistered only once no window of it is left, so DestroyWindow comes
    // first.
    UnregisterClassA(kHostClass, hostClass.hInstance);
    return report;
}
