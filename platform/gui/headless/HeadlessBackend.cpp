// Headless windows keep the shown picture in memory and play scripted mouse
// states, so every tracking loop of the kit runs in tests and ends.
#include "platform/gui/headless/HeadlessBackend.h"

#include <algorithm>

namespace gui {

HeadlessPopup::HeadlessPopup(HeadlessWindow& owner, const CRect& area)
    : window(owner), box(area), shownPixels(area.width(), area.height()) {
    // Registration order is stacking order: compose paints later popups over earlier ones. The
    // list holds plain pointers, and the destructor uses the window again, so a popup must be
    // destroyed before its window.
    window.popups.push_back(this);
}

HeadlessPopup::~HeadlessPopup() {
    auto& all = window.popups;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Comes after the erase, since compose would otherwise paint this popup again instead of
    // uncovering what lies beneath.
    window.compose(box);
}

void HeadlessPopup::show(const PixelBuffer& picture) {
    // The picture covers the whole window, so for a popup at (40, 30) its pixel (40, 30) lands at
    // (0, 0) here.
    shownPixels.copyFrom(picture, shownPixels.bounds(), CPoint(box.left, box.top),
                         shownPixels.bounds(), false);
    window.compose(box);
}

HeadlessWindow::HeadlessWindow(int width, int height, WindowEvents& sink)
    : events(sink), own(width, height), screen(width, height) {
    headless().windows.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
    auto& all = headless().windows;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void HeadlessWindow::show(const PixelBuffer& pixels, const CRect& area) {
    // Kept apart from screen, so that pixels under a popup can be restored when it closes.
    own.copyFrom(pixels, area, CPoint(area.left, area.top), own.bounds(), false);
    compose(area);
    ++shows;
    lastArea = area;
}

void HeadlessWindow::compose(const CRect& area) {
    screen.copyFrom(own, area, CPoint(area.left, area.top), screen.bounds(), false);
    for (const HeadlessPopup* popup : popups) {
        const CRect& box = popup->area();
        const CRect overlap = box.intersected(area);
        if (overlap.isEmpty()) continue;
        // With a popup at left 40 and an area from 50, the overlap starts at 50 and is read from
        // popup column 10.
        screen.copyFrom(popup->pixels(), overlap,
                        CPoint(overlap.left - box.left, overlap.top - box.top), screen.bounds(),
                        false);
    }
}

std::unique_ptr<BackendPopup> HeadlessWindow::openPopup(const CRect& area) {
    if (!popupsAllowed) return nullptr;
    return std::make_unique<HeadlessPopup>(*this, area.intersected(screen.bounds()));
}

// After a press with three states, two pumps return true and the third returns false with the
// buttons released; the pointer stays where it was.
bool HeadlessWindow::pumpEvents() {
    ++pumps;
    headless().advance();
    const bool more = !script.empty();
    if (more) {
        current = script.front();
        script.pop_front();
    } else {
        current.buttons = 0;
    }
    if (pumpObserver) pumpObserver(*this);
    return more;
}

void HeadlessWindow::play(const std::vector<MouseState>& states) {
    if (states.empty()) return;
    // The first state becomes current at once, so only the rest wait for pumps.
    script.assign(states.begin() + 1, states.end());
    current = states.front();
}

void HeadlessWindow::press(const std::vector<MouseState>& states) {
    if (states.empty()) return;
    play(states);
    events.mouseDown(current.where, current.buttons);
    // States the handler did not pump are dropped, so they cannot leak into later input.
    script.clear();
    current.buttons = 0;
}

void HeadlessWindow::wheel(const CPoint& where, float distance) {
    current.where = where;
    events.mouseWheel(where, distance, current.buttons);
}

void HeadlessWindow::exposeAll() { events.expose(screen.bounds()); }

std::unique_ptr<BackendWindow> HeadlessBackend::createWindow(void*, int width, int height,
                                                             WindowEvents& events) {
    return std::make_unique<HeadlessWindow>(width, height, events);
}

HeadlessBackend& headless() {
    static HeadlessBackend backend;
    return backend;
}

}  // namespace gui
