// Helpers of the kit and editor tests: a headless frame, scripted mouse
// states, and a naive compositor for expected pictures that shares no code
// with the kit's own drawing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/headless/HeadlessBackend.h"

namespace testing_gui {

// Copies w x h pixels of src from (sx, sy) to (dx, dy) of dst, leaving out
// white pixels when keyed; pixels outside either picture are skipped.
inline void blit(PixelBuffer& dst, const PixelBuffer& src, int dx, int dy, int sx, int sy, int w,
                 int h, bool keyed) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int fx = sx + x, fy = sy + y, tx = dx + x, ty = dy + y;
            if (fx < 0 || fy < 0 || fx >= src.width() || fy >= src.height()) continue;
            if (tx < 0 || ty < 0 || tx >= dst.width() || ty >= dst.height()) continue;
            const std::uint32_t c = src.at(fx, fy);
            if (keyed && c == 0xFFFFFF) continue;
            dst.set(tx, ty, c);
        }
    }
}

// The area r of a picture as a picture of its own.
inline PixelBuffer cut(const PixelBuffer& src, const CRect& r) {
    PixelBuffer out(r.width(), r.height());
    blit(out, src, 0, 0, r.left, r.top, r.width(), r.height(), false);
    return out;
}

// Counts differing pixels (pictures of different sizes differ everywhere).
inline int differences(const PixelBuffer& a, const PixelBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    }
    return n;
}

// A bitmap reference that is forgotten at the end of the scope.
struct BitmapRef {
    CBitmap* bitmap;
    explicit BitmapRef(long id) : bitmap(new CBitmap(id)) {}
    ~BitmapRef() { bitmap->forget(); }
    BitmapRef(const BitmapRef&) = delete;
    BitmapRef& operator=(const BitmapRef&) = delete;
    CBitmap* get() const { return bitmap; }
    const PixelBuffer& pixels() const { return bitmap->getPixels(); }
};

// A listener that records every report and may act on it.
struct RecordingListener : CControlListener {
    std::vector<float> values;
    std::function<void(CDrawContext*, CControl*)> onChange;
    void valueChanged(CDrawContext* context, CControl* control) override {
        values.push_back(control->getValue());
        if (onChange) onChange(context, control);
    }
};

// A headless frame of the editor's size with the panel as background.
class HeadlessFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::headless().setTime(0);
        gui::headless().setTimePerPump(0);
        frame = std::make_unique<CFrame>(CRect(0, 0, 316, 146), nullptr, nullptr, gui::headless());
        window = gui::headless().window();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { frame.reset(); }
    // Attaches a view (the frame takes the reference) and returns it.
    template <typename View>
    View* attach(View* view) {
        frame->addView(view);
        return view;
    }
    PixelBuffer shownArea(const CRect& r) const { return cut(window->shown(), r); }

    std::unique_ptr<CFrame> frame;
    gui::HeadlessWindow* window = nullptr;
};

}  // namespace testing_gui
