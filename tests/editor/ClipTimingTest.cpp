// The clip light's hold timing on a test clock: one and six seconds after the
// last over, a peak of exactly full scale, the infinite hold with its left
// click, "Reset" and a dismissed menu, and the wrap of the 32-bit counter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/editor/EditorFixture.h"

namespace {

using testing_editor::EditorFixture;
using testing_editor::kClip;
using testing_gui::BitmapRef;

class ClipTimingTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        open();
    }
    // One idle at time now, with the peak the effect captured since the last poll.
    void idleAt(std::uint32_t now, float peak) {
        gui::headless().setTime(now);
        effect->peaks.push_back(peak);
        editor->idle();
        effect->peaks.clear();
    }
    // The light as the editor, the indicator and the window show it agree.
    bool lit() const {
        const bool shownLit = window->shown().at(kClip.h, kClip.v) == on.pixels().at(10, 3);
        const bool indicatorLit = editor->getClipIndicator()->getStateIndex() == 1;
        EXPECT_EQ(shownLit, editor->isClipLit());
        EXPECT_EQ(indicatorLit, editor->isClipLit());
        return editor->isClipLit();
    }
    void setMode(int mode) {
        editor->getClipIndicator()->setHoldMode(mode);
        editor->idle();
        ASSERT_EQ(editor->getHoldMode(), mode);
    }

    BitmapRef on{137};
};

struct Step {
    std::uint32_t now;
    float peak;
    bool lit;
};

struct Timeline {
    const char* name;
    int mode;
    std::vector<Step> steps;
};

const Timeline kTimelines[] = {
    {"six seconds after the last over", 3,
     {{0, 1.01f, true}, {3000, 0.0f, true}, {6000, 0.0f, true}, {6001, 0.0f, false}}},
    {"one second", 2, {{100, 1.01f, true}, {1100, 0.5f, true}, {1101, 0.0f, false}}},
    {"a new over renews the deadline", 2,
     {{0, 1.01f, true}, {900, 1.5f, true}, {1900, 0.0f, true}, {1901, 0.0f, false}}},
    {"exactly full scale is no over", 3, {{0, 1.0f, false}, {10, 1.0f, false}}},
    {"infinite hold", 4, {{0, 1.01f, true}, {100000, 0.0f, true}, {4000000000u, 0.0f, true}}},
    // The deadline 0xFFFFF000 + 6000 wraps to 1904.
    {"the counter wraps while lit", 3,
     {{0xFFFFF000u, 2.0f, true},
      {0xFFFFFFFFu, 0.0f, true},
      {0, 0.0f, true},
      {1904, 0.0f, true},
      {1905, 0.0f, false}}},
};

TEST_F(ClipTimingTest, LightFollowsTheHoldRules) {
    for (const Timeline& t : kTimelines) {
        SCOPED_TRACE(t.name);
        setMode(t.mode);
        for (const Step& s : t.steps) {
            idleAt(s.now, s.peak);
            EXPECT_EQ(lit(), s.lit) << "at " << s.now;
        }
        // Back to dark for the next timeline.
        window->press({{kClip, kLButton}, {kClip, 0}});
        editor->idle();
        ASSERT_FALSE(lit());
    }
}

TEST_F(ClipTimingTest, InfiniteHoldStopsPollingUntilALeftClick) {
    setMode(4);
    idleAt(0, 1.2f);
    ASSERT_TRUE(lit());
    const int polls = effect->peakQueries;
    idleAt(50, 0.0f);
    idleAt(60, 0.0f);
    EXPECT_EQ(effect->peakQueries, polls);  // the capture keeps every over meanwhile
    window->press({{kClip, kLButton}, {kClip, 0}});
    EXPECT_FALSE(lit());
    // The over captured while the light was on lights it again at once.
    idleAt(70, 1.1f);
    EXPECT_TRUE(lit());
}

TEST_F(ClipTimingTest, ResetTurnsTheLightOffRestartsTheCaptureAndKeepsTheMode) {
    setMode(2);
    idleAt(0, 1.5f);
    ASSERT_TRUE(lit());
    window->press({{kClip, kRButton}, {menuEntry(0), kRButton}, {menuEntry(0), 0}});
    const int polls = effect->peakQueries;
    idleAt(10, 3.0f);  // the Reset's poll takes this over and throws it away
    EXPECT_FALSE(lit());
    EXPECT_EQ(effect->peakQueries, polls + 1);
    EXPECT_EQ(editor->getHoldMode(), 2);
    EXPECT_EQ(editor->getClipIndicator()->getHoldMode(), 2);
    idleAt(20, 0.0f);
    EXPECT_FALSE(lit());
}

TEST_F(ClipTimingTest, DismissingTheMenuWorksLikeReset) {
    idleAt(0, 1.5f);
    ASSERT_TRUE(lit());
    window->press({{kClip, kRButton}, {kClip, 0}, {CPoint(20, 130), kLButton}});
    idleAt(10, 0.0f);
    EXPECT_FALSE(lit());
    EXPECT_EQ(editor->getHoldMode(), 3);
    EXPECT_EQ(editor->getClipIndicator()->getHoldMode(), 3);
}

}  // namespace
