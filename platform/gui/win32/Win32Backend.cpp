// The Win32 backend: child windows of the host's HWND and the system's
// millisecond tick counter; the platform backend of Windows builds.
#include <memory>

#include "platform/gui/backend.h"
#include "platform/gui/win32/Win32Window.h"
#include "platform/os/TickCount.h"

namespace gui {

namespace {

class Win32Backend : public Backend {
public:
    std::unique_ptr<BackendWindow> createWindow(void* parent, int width, int height,
                                                WindowEvents& events) override {
        return Win32Window::create(parent, width, height, events);
    }
    std::uint32_t milliseconds() override { return os::tickCount(); }
};

}  // namespace

Backend& platformBackend() {
    static Win32Backend backend;
    return backend;
}

}  // namespace gui
