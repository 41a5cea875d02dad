// The CLAP editor in a real Win32 window: a top-level window of the host as
// the parent, the editor's child window in it, the host's message loop and
// the plug-in's timer running for a while, the child's pixels read back with
// GDI, then hidden and destroyed with nothing left behind.
#include <windows.h>

#include <cstdint>
#include <set>

#include "tests/clap/ClapEditorCheck.h"
#include "tests/support/GdiCapture.h"

namespace {

// Puts the plug-in's editor through one life inside a host window and sorts what it sees into the
// report's lines and failures. checkClapEditor asks for the editor and its size first, because the
// parent window is sized from it, then attaches and shows it. runHost stands in for the host's
// main thread, and countChildren tells from the parent whether the editor's window has come or
// gone. The editor is destroyed before its parent, and the window class goes last.
constexpr char kHostClass[] = "ToveraClapScenarioHost";

LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The host's loop and the plug-in's timers, every 20 ms for the given time.
void runHost(testing_clap::ClapTestHost& host, const clap_plugin_t* plugin, int milliseconds) {
    const auto* timers = static_cast<const clap_plugin_timer_support_t*>(
        plugin->get_extension(plugin, kClapExtTimerSupport));
    // The count adds up the sleeps alone: 400 gives 20 rounds and 40 gives 2, and the time spent
    // in messages and timers comes on top.
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 20) {
        MSG message;
        // A null window handle takes the messages of every window on this thread, so the editor's
        // child is served along with the parent.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Walks a copy, because a timer callback may register or unregister timers and so change
        // host.timers during the loop.
        for (clap_id id : std::vector<clap_id>(host.timers)) timers->on_timer(plugin, id);
        Sleep(20);
    }
}

// Counts direct children, following the sibling chain from the topmost one.
int countChildren(HWND parent) {
    int n = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ++n;
    }
    return n;
}

}  // namespace

ClapEditorReport checkClapEditor(testing_clap::ClapTestHost& host,
                                 testing_clap::Instance& instance) {
    ClapEditorReport report;
    auto fail = [&](const std::string& what) { report.failures.push_back("editor: " + what); };
    const clap_plugin_t* plugin = instance.plugin();
    const clap_plugin_gui_t* gui = instance.gui();
    std::uint32_t width = 0, height = 0;
    if (gui == nullptr || !gui->create(plugin, kClapWindowApiWin32, false) ||
        !gui->get_size(plugin, &width, &height)) {
        fail("no embedded win32 editor");
        return report;
    }
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = kHostClass;
    RegisterClassA(&hostClass);
    // The outer size includes frame and caption, so the extra 64 pixels each way leave room for
    // them around the editor.
    HWND parent = CreateWindowExA(0, kHostClass, "toVera CLAP scenario host",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  static_cast<int>(width) + 64, static_cast<int>(height) + 64,
                                  nullptr, nullptr, hostClass.hInstance, nullptr);
    if (parent == nullptr) {
        fail("no host window (is there a display?)");
        // create has succeeded by now, so this early return has to pair it with destroy.
        gui->destroy(plugin);
        return report;
    }
    clap_window_t window{};
    window.api = kClapWindowApiWin32;
    window.win32 = parent;
    if (!gui->set_parent(plugin, &window) || !gui->show(plugin)) fail("set_parent or show refused");
    runHost(host, plugin, 400);
    HWND child = GetWindow(parent, GW_CHILD);
    RECT client{};
    if (countChildren(parent) != 1 || child == nullptr || !GetClientRect(child, &client)) {
        fail("no editor window in the host's window");
    } else {
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        report.lines.push_back("editor: window " + std::to_string(client.right) + " x " +
                               std::to_string(client.bottom) + ", timers " +
                               std::to_string(host.timers.size()));
        if (client.right != static_cast<LONG>(width) ||
            client.bottom != static_cast<LONG>(height)) {
            fail("window size");
        }
        const auto pixels =
            testing_win32::captureWindow(child, static_cast<int>(width), static_cast<int>(height));
        const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
        // The panel has far more colours than an empty or black window.
        if (colours.size() < 16) fail("the window shows no panel");
    }
    if (host.timers.size() != 1) fail("the editor runs from one timer of the host's");
    if (!gui->hide(plugin)) fail("hide refused");
    // Two more rounds let messages that hide has queued be handled before the children are
    // counted.
    runHost(host, plugin, 40);
    if (countChildren(parent) != 0) fail("hide left a window behind");
    gui->destroy(plugin);
    if (!host.timers.empty()) fail("destroy left a timer registered");
    // Destroying a parent destroys its children too, so this waits until the plug-in has removed
    // its own window.
    DestroyWindow(parent);
    UnregisterClassA(kHostClass, hostClass.hInstance);
    return report;
}
