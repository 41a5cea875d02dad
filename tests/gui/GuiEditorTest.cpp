// AEffGUIEditor joins its effect, reports its rectangle and runs the frame's
// idle redraw except inside the idle pump, where the pump itself runs it.
#include <gtest/gtest.h>

#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/headless/HeadlessBackend.h"

namespace {

struct SilentEffect : AudioEffect {
    SilentEffect() : AudioEffect(nullptr, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) noexcept override {}
};

// An editor with one dirty-tracking view whose idle can be watched.
struct WatchedEditor : AEffGUIEditor {
    explicit WatchedEditor(AudioEffect* e) : AEffGUIEditor(e) {
        rect = ERect{0, 0, 146, 316};
    }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, 316, 146), ptr, this);
        view = new CView(CRect(0, 0, 10, 10));
        frame->addView(view);
        return true;
    }
    void idle() override {
        ++idles;
        AEffGUIEditor::idle();
    }
    CView* view = nullptr;
    int idles = 0;
};

class GuiEditorTest : public ::testing::Test {
protected:
    void SetUp() override { gui::useBackend(&gui::headless()); }
    void TearDown() override { gui::useBackend(nullptr); }
};

TEST_F(GuiEditorTest, JoinsTheEffectAndReportsItsRectangle) {
    SilentEffect effect;
    auto* editor = new WatchedEditor(&effect);  // the effect deletes it
    EXPECT_EQ(effect.getEditor(), editor);
    ERect* r = nullptr;
    ASSERT_TRUE(editor->getRect(&r));
    EXPECT_EQ(r->bottom, 146);
    EXPECT_EQ(r->right, 316);
    EXPECT_FALSE(editor->getRect(nullptr));
}

TEST_F(GuiEditorTest, IdleRedrawsDirtyViewsButNotInsideThePump) {
    SilentEffect effect;
    auto* editor = new WatchedEditor(&effect);
    ASSERT_TRUE(editor->open(nullptr));
    editor->idle();  // first full drawing
    editor->view->setDirty();
    // Inside the pump the editor's idle runs, but its kit step is skipped.
    editor->doIdleStuff();
    EXPECT_EQ(editor->idles, 2);
    EXPECT_TRUE(editor->view->isDirty());
    editor->idle();
    EXPECT_FALSE(editor->view->isDirty());
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    editor->idle();  // closed: nothing to do, nothing breaks
}

TEST_F(GuiEditorTest, TicksComeFromTheBackendClock) {
    gui::headless().setTime(4000000000u);
    EXPECT_EQ(AEffGUIEditor::getTicks(), 4000000000u);
    gui::headless().setTime(0);
}

}  // namespace
