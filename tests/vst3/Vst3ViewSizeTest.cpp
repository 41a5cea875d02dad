// The view's fixed size as onSize and checkSizeConstraint answer it, for any
// rectangle a host can send, down to the ends of the 32-bit range; no window
// is needed for these.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/vst3/Vst3View.h"
#include "tests/vst3/Vst3Fixture.h"

namespace testing_vst3 {
namespace {

constexpr vst3::int32 kWidth = 316, kHeight = 146;
constexpr vst3::int32 kMin = INT32_MIN, kMax = INT32_MAX;

class Vst3ViewSize : public Vst3Fixture {
protected:
    void SetUp() override {
        Vst3Fixture::SetUp();
        view = controller->createView("editor");
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (view != nullptr) {
            EXPECT_EQ(view->release(), 0u);
        }
        Vst3Fixture::TearDown();
    }
    vst3::IPlugView* view = nullptr;
};

struct SizeCase {
    vst3::ViewRect asked;
    bool fixedSize;
    vst3::ViewRect constrained;  // what checkSizeConstraint leaves
};

TEST_F(Vst3ViewSize, AnyRectangleGetsAnAnswerAndTheFixedSizeBack) {
    const SizeCase cases[] = {
        {{0, 0, kWidth, kHeight}, true, {0, 0, kWidth, kHeight}},
        {{10, 20, 10 + kWidth, 20 + kHeight}, true, {10, 20, 10 + kWidth, 20 + kHeight}},
        {{0, 0, kWidth + 1, kHeight}, false, {0, 0, kWidth, kHeight}},
        // Sides that overflow 32 bits when measured there.
        {{kMin, kMin, kMax, kMax}, false, {kMin, kMin, kMin + kWidth, kMin + kHeight}},
        {{kMax, kMax, kMin, kMin}, false, {kMax - kWidth, kMax - kHeight, kMax, kMax}},
        // An origin with no room for the size moves back until it fits.
        {{kMax - 1, kMax - 1, kMax, kMax}, false, {kMax - kWidth, kMax - kHeight, kMax, kMax}},
        {{kMax - kWidth, kMax - kHeight, kMax, kMax},
         true,
         {kMax - kWidth, kMax - kHeight, kMax, kMax}},
        {{kMin, kMin, kMin + kWidth, kMin + kHeight},
         true,
         {kMin, kMin, kMin + kWidth, kMin + kHeight}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.left << "," << c.asked.top << " to "
                                        << c.asked.right << "," << c.asked.bottom);
        vst3::ViewRect rect = c.asked;
        EXPECT_EQ(view->onSize(&rect), c.fixedSize ? vst3::kResultOk : vst3::kResultFalse);
        EXPECT_EQ(view->checkSizeConstraint(&rect),
                  c.fixedSize ? vst3::kResultTrue : vst3::kResultFalse);
        EXPECT_EQ(rect.left, c.constrained.left);
        EXPECT_EQ(rect.top, c.constrained.top);
        EXPECT_EQ(rect.right, c.constrained.right);
        EXPECT_EQ(rect.bottom, c.constrained.bottom);
    }
    EXPECT_EQ(view->onSize(nullptr), vst3::kInvalidArgument);
    EXPECT_EQ(view->checkSizeConstraint(nullptr), vst3::kInvalidArgument);
}

}  // namespace
}  // namespace testing_vst3
