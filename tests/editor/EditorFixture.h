// The editor's test fixture: a test effect with its editor on the headless
// backend, and mouse gestures on the editor's controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/ClipIndicator.h"
#include "editor/DualSlider.h"
#include "editor/SlopeSelector.h"
#include "platform/gui/CParamDisplay.h"
#include "platform/gui/PopupMenu.h"
#include "tests/editor/EditorTestEffect.h"
#include "tests/support/PictureTestSupport.h"

namespace testing_editor {

using gui::MouseState;

inline void* const kHostWindow = reinterpret_cast<void*>(0x2a);
// The 189 pixels of width less 12 for half a handle at each end leave the 165 pixels of travel
// that pixelValue divides by.
inline const CRect kSliderRect(33, 55, 222, 110);
inline const CPoint kClip(275, 19);
// The separator counts as an entry, so the index of a hold entry is also its mode: 2 is one
// second, 4 is infinite.
inline const std::vector<std::string> kMenu = {"Reset", "-", "Hold 1 sec", "Hold 6 sec",
                                               "Hold infinite"};

class EditorFixture : public ::testing::Test {
protected:
    // The headless backend is shared, so its clock goes back to 0 for each test. No window exists
    // until the test calls open().
    void SetUp() override {
        gui::headless().setTime(0);
        gui::headless().setTimePerPump(0);
        effect = std::make_unique<TestEffect>();
        editor = effect->createEditor();
        editor->setBackend(gui::headless());
    }
    void TearDown() override { effect.reset(); }
    // A failed ASSERT leaves only this function, and the calling test runs on with window possibly
    // still null.
    void open() {
        ASSERT_TRUE(editor->open(kHostWindow));
        editor->idle();
        window = gui::headless().window();
        ASSERT_NE(window, nullptr);
    }
    DualSlider& slider() const { return *editor->getCutoffSlider(); }
    // The pointer holding a handle by its middle at pixel x of the travel.
    static CPoint upperAt(int x) { return CPoint(kSliderRect.left + 12 + x, kSliderRect.top + 8); }
    static CPoint lowerAt(int x) { return CPoint(kSliderRect.left + 12 + x, kSliderRect.top + 40); }
    // Drags a handle from where it is through the pixels given, with keys held.
    void dragUpper(const std::vector<int>& pixels, int keys = 0) { drag(true, pixels, keys); }
    void dragLower(const std::vector<int>& pixels, int keys = 0) { drag(false, pixels, keys); }
    // Presses at the handle's present position, moves through the pixels and releases at the last,
    // so {50} gives three mouse states. pixels must not be empty, since back() is read.
    void drag(bool upper, const std::vector<int>& pixels, int keys) {
        const int from = slider().positionOf(upper ? slider().getValue1() : slider().getValue2());
        auto at = [&](int x) { return upper ? upperAt(x) : lowerAt(x); };
        std::vector<MouseState> script{{at(from), kLButton | keys}};
        for (int x : pixels) script.push_back({at(x), kLButton | keys});
        script.push_back({at(pixels.back()), 0});
        window->press(script);
    }
    static float pixelValue(int x) { return static_cast<float>(x) * (1.0f / 165); }
    double hzOfPixel(int x) const { return effect->mapping->toPlain(pixelValue(x)); }
    int pixelOfHz(double hz) const {
        return slider().positionOf(static_cast<float>(effect->mapping->toNormalized(hz)));
    }
    // The middle of the selector's step.
    CPoint selectorStep(int step) const {
        // The added half step puts the point inside the step: step 0 lands half a step width from
        // the left edge.
        const SlopeSelector& s = *editor->getSlopeSelector();
        const CRect r = s.getViewSize();
        return CPoint(
            r.left + static_cast<int>((static_cast<float>(step) + 0.5f) * s.getStepWidth()),
            r.top + 10);
    }
    CPoint menuEntry(int index) const {
        // Lays out a menu of its own to find the entry, so texts, position and bounds must match
        // the menu the editor opens or the click misses.
        const CRect r = PopupMenu(kMenu, 3, CPoint(kClip.h, kClip.v + 2), CRect(0, 0, 316, 146))
                            .entryRect(index);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    std::unique_ptr<TestEffect> effect;
    // Plain pointer obtained from effect, not to be used once TearDown has reset it.
    FilterEditor* editor = nullptr;
    gui::HeadlessWindow* window = nullptr;
};

}  // namespace testing_editor
