// Headless windows keep the shown picture in memory and play scripted mouse
// states, so every tracking loop of the kit runs in tests and ends.
#include "platform/gui/headless/HeadlessBackend.h"

#include <algorithm>

namespace gui {

HeadlessWindow::HeadlessWindow(int width, int height, WindowEvents& sink)
    : events(sink), screen(width, height) {
    headless().windows.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
    auto& all = headless().windows;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void HeadlessWindow::show(const PixelBuffer& pixels, const CRect& area) {
    screen.copyFrom(pixels, area, CPoint(area.left, area.top), screen.bounds(), false);
    ++shows;
    lastArea = area;
}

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
    script.assign(states.begin() + 1, states.end());
    current = states.front();
}

void HeadlessWindow::press(const std::vector<MouseState>& states) {
    if (states.empty()) return;
    play(states);
    events.mouseDown(current.where, current.buttons);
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

Backend& headlessBackend() { return headless(); }

}  // namespace gui
