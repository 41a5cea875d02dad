// AEffGUIEditor joins its effect, reports its rectangle, runs the frame's
// idle redraw except inside the idle pump, where the pump itself runs it,
// makes its windows and reads its clock through its own backend, and draws
// its picture on the headless backend whatever that backend is.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/headless/HeadlessBackend.h"

namespace {

struct SilentEffect : AudioEffect {
    SilentEffect() : AudioEffect(nullptr, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) noexcept override {}
};

// An editor with one dirty-tracking view whose idle can be watched.
struct WatchedEditor : AEffGUIEditor {
    explicit WatchedEditor(AudioEffect* e) : AEffGUIEditor(e) { rect = ERect{0, 0, 146, 316}; }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, 316, 146), ptr, this, getBackend());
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

// Counts the windows asked of it, makes them headless unless it refuses, and
// keeps a clock of its own.
struct CountingBackend : gui::Backend {
    std::unique_ptr<gui::BackendWindow> createWindow(void* parent, int width, int height,
                                                     gui::WindowEvents& events) override {
        ++asked;
        return refuse ? nullptr : gui::headless().createWindow(parent, width, height, events);
    }
    std::uint32_t milliseconds() override { return now; }
    int asked = 0;
    bool refuse = false;
    std::uint32_t now = 0;
};

using GuiEditorTest = ::testing::Test;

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
    editor->setBackend(gui::headless());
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
    SilentEffect effect;
    auto* editor = new WatchedEditor(&effect);
    editor->setBackend(gui::headless());
    gui::headless().setTime(4000000000u);
    EXPECT_EQ(editor->getTicks(), 4000000000u);
    gui::headless().setTime(0);
}

TEST_F(GuiEditorTest, WindowsAndTicksComeFromTheEditorsOwnBackend) {
    SilentEffect effect;
    auto* editor = new WatchedEditor(&effect);
    EXPECT_EQ(&editor->getBackend(), &gui::platformBackend());
    CountingBackend counting;
    counting.now = 77;
    editor->setBackend(counting);
    EXPECT_EQ(&editor->getBackend(), &counting);
    EXPECT_EQ(editor->getTicks(), 77u);
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_EQ(counting.asked, 1);
    EXPECT_NE(gui::headless().window(), nullptr);
    editor->close();
    EXPECT_EQ(gui::headless().window(), nullptr);
}

TEST_F(GuiEditorTest, PictureIsDrawnOnTheHeadlessBackendWhateverTheEditorsOwn) {
    SilentEffect effect;
    auto* editor = new WatchedEditor(&effect);
    CountingBackend refusing;
    refusing.refuse = true;
    editor->setBackend(refusing);
    PixelBuffer picture;
    ASSERT_TRUE(editor->drawPicture(picture));
    EXPECT_EQ(picture.width(), 316);
    EXPECT_EQ(picture.height(), 146);
    EXPECT_EQ(refusing.asked, 0);
    EXPECT_EQ(&editor->getBackend(), &refusing);
    EXPECT_EQ(editor->getFrame(), nullptr);  // closed again
    EXPECT_EQ(gui::headless().window(), nullptr);
}

TEST_F(GuiEditorTest, PictureIsRefusedWhileOpen) {
    SilentEffect effect;
    auto* editor = new WatchedEditor(&effect);
    editor->setBackend(gui::headless());
    ASSERT_TRUE(editor->open(nullptr));
    PixelBuffer picture;
    EXPECT_FALSE(editor->drawPicture(picture));
    EXPECT_EQ(picture.width(), 0);
    EXPECT_NE(editor->getFrame(), nullptr);  // still open
}

}  // namespace
