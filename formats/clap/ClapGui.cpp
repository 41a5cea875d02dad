// ClapPlugin's editor: the FilterEditor embedded in the host's window (X11 or
// Win32), its events and idle work run from the host's main loop through the
// host's timer and, on X11, file-descriptor support.
#include <cstdint>
#include <cstring>

#include "editor/FilterEditor.h"
#include "formats/clap/ClapPlugin.h"

const char* ClapPlugin::platformGuiApi() noexcept {
#if defined(_WIN32)
    return kClapWindowApiWin32;
#else
    return kClapWindowApiX11;
#endif
}

namespace {

// X11 windows deliver their events through the connection's descriptor,
// which the host's loop must watch; Win32 messages come through the host's
// own message loop.
constexpr bool kNeedsFdSupport =
#if defined(_WIN32)
    false;
#else
    true;
#endif

}  // namespace

bool ClapPlugin::isGuiApiSupported(const char* api, bool isFloating) const noexcept {
    return !isFloating && api != nullptr && std::strcmp(api, platformGuiApi()) == 0;
}

bool ClapPlugin::createGui(const char* api, bool isFloating) noexcept {
    if (guiCreated || editor == nullptr || !isGuiApiSupported(api, isFloating)) return false;
    // Without the host's main-loop services nothing would run the window.
    const bool timers = hostTimers != nullptr && hostTimers->register_timer != nullptr &&
                        hostTimers->unregister_timer != nullptr;
    const bool fds =
        hostFds != nullptr && hostFds->register_fd != nullptr && hostFds->unregister_fd != nullptr;
    if (!timers || (kNeedsFdSupport && !fds)) return false;
    guiCreated = true;
    return true;
}

void ClapPlugin::destroyGui() noexcept {
    closeWindow();
    parentWindow = nullptr;
    guiCreated = false;
}

bool ClapPlugin::setGuiParent(const clap_window_t* window) noexcept {
    if (!guiCreated || window == nullptr || window->api == nullptr ||
        std::strcmp(window->api, platformGuiApi()) != 0 || editor->isOpen()) {
        return false;
    }
#if defined(_WIN32)
    void* parent = window->win32;
#else
    void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window->x11));
#endif
    if (parent == nullptr) return false;
    parentWindow = parent;
    return openWindow();
}

bool ClapPlugin::showGui() noexcept {
    if (!guiCreated || parentWindow == nullptr) return false;
    return editor->isOpen() || openWindow();
}

bool ClapPlugin::hideGui() noexcept {
    if (!guiCreated) return false;
    closeWindow();
    return true;
}

bool ClapPlugin::openWindow() noexcept {
    try {
        if (!editor->open(parentWindow)) return false;
    } catch (...) {
        return false;
    }
    clap_id timer = kClapInvalidId;
    if (!hostTimers->register_timer(host, kTimerPeriodMs, &timer)) {
        editor->close();
        return false;
    }
    timerId = timer;
    if (kNeedsFdSupport) {
        const int fd = editor->eventDescriptor();
        if (fd < 0 || !hostFds->register_fd(host, fd, kClapPosixFdRead | kClapPosixFdError)) {
            closeWindow();
            return false;
        }
        registeredFd = fd;
    }
    return true;
}

void ClapPlugin::closeWindow() noexcept {
    if (registeredFd >= 0) {
        hostFds->unregister_fd(host, registeredFd);
        registeredFd = -1;
    }
    if (timerId != kClapInvalidId) {
        hostTimers->unregister_timer(host, timerId);
        timerId = kClapInvalidId;
    }
    if (editor != nullptr && editor->isOpen()) editor->close();
}

void ClapPlugin::onTimer(clap_id id) noexcept {
    if (id != kClapInvalidId && id == timerId && editor->isOpen()) editor->idle();
}

void ClapPlugin::onFd(int fd) noexcept {
    if (fd >= 0 && fd == registeredFd && editor->isOpen()) editor->idle();
}
