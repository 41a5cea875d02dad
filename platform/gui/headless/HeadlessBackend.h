// The headless backend: windows in memory, mouse input played from a script,
// and a clock the caller sets. Tests and the picture tool drive the kit
// through it exactly as a real window system would.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/gui/backend.h"

namespace gui {

// The pointer and the buttons with modifier bits, as held at one moment.
struct MouseState {
    CPoint where;
    int buttons = 0;
};

class HeadlessWindow;

// A popup shown over its window's picture until it goes.
class HeadlessPopup : public BackendPopup {
public:
    HeadlessPopup(HeadlessWindow& window, const CRect& area);
    ~HeadlessPopup() override;
    void show(const PixelBuffer& picture) override;

    const CRect& area() const { return box; }
    const PixelBuffer& pixels() const { return shownPixels; }

private:
    HeadlessWindow& window;
    CRect box;
    PixelBuffer shownPixels;
};

class HeadlessWindow : public BackendWindow {
public:
    HeadlessWindow(int width, int height, WindowEvents& events);
    ~HeadlessWindow() override;

    void show(const PixelBuffer& pixels, const CRect& area) override;
    // Nothing waits: scripted events are delivered as they are played.
    void deliverEvents() override {}
    // Each pump moves on to the next scripted state; once the script is used
    // up, the buttons are released and the pump reports that input ended.
    bool pumpEvents() override;
    CPoint mouseLocation() override { return current.where; }
    int mouseButtons() override { return current.buttons; }
    std::unique_ptr<BackendPopup> openPopup(const CRect& area) override;

    // A press with the first state and the states that follow it, one per
    // pump; returns when the kit's handling of the press has returned.
    void press(const std::vector<MouseState>& script);
    // The first state now and the others one per pump, without a press event.
    void play(const std::vector<MouseState>& script);
    void wheel(const CPoint& where, float distance);
    void setMouse(const MouseState& state) { current = state; }
    void exposeAll();
    void tick() { events.idleTick(); }
    // Called at every pump after the scripted state moved on, for looking at
    // the window while a tracking loop runs.
    void setPumpObserver(std::function<void(HeadlessWindow&)> observer) {
        pumpObserver = std::move(observer);
    }

    // What the window shows now, popups included.
    const PixelBuffer& shown() const { return screen; }
    int popupCount() const { return static_cast<int>(popups.size()); }
    // Whether openPopup gives popups (a window system may refuse them).
    void allowPopups(bool allowed) { popupsAllowed = allowed; }
    int pumpCount() const { return pumps; }
    int showCount() const { return shows; }
    const CRect& lastShownArea() const { return lastArea; }

private:
    friend class HeadlessPopup;
    // Puts the window's own pixels and the popups over them into area of screen.
    void compose(const CRect& area);

    WindowEvents& events;
    PixelBuffer own;
    PixelBuffer screen;
    std::vector<HeadlessPopup*> popups;
    bool popupsAllowed = true;
    MouseState current;
    std::deque<MouseState> script;
    std::function<void(HeadlessWindow&)> pumpObserver;
    int pumps = 0;
    int shows = 0;
    CRect lastArea;
};

class HeadlessBackend : public Backend {
public:
    std::unique_ptr<BackendWindow> createWindow(void* parent, int width, int height,
                                                WindowEvents& events) override;
    std::uint32_t milliseconds() override { return now; }

    void setTime(std::uint32_t ms) { now = ms; }
    // Milliseconds the clock moves on at every pump of any window.
    void setTimePerPump(std::uint32_t ms) { perPump = ms; }
    void advance() { now += perPump; }
    // The window made last, while it exists (null otherwise).
    HeadlessWindow* window() const { return windows.empty() ? nullptr : windows.back(); }

private:
    friend class HeadlessWindow;
    std::uint32_t now = 0;
    std::uint32_t perPump = 0;
    std::vector<HeadlessWindow*> windows;
};

HeadlessBackend& headless();

}  // namespace gui
