// Parameter changes that reach the open editor from another thread (a host's
// automation, on its audio or worker thread) while the editor idles: they are
// handed over and shown at the editor's next idle, never drawn from there.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/editor/EditorFixture.h"

namespace {

using testing_editor::EditorFixture;

using EditorThreadTest = EditorFixture;

TEST_F(EditorThreadTest, ValuesFromAnotherThreadShowAtTheNextIdle) {
    open();
    std::thread other([this] { editor->setParameter(1, 0.125f); });
    other.join();
    EXPECT_EQ(slider().getValue2(), 0.5f);  // not yet: the editor thread takes it over
    editor->idle();
    EXPECT_EQ(slider().getValue2(), 0.125f);
    EXPECT_EQ(editor->getRightReadout()->getValue(), 0.125f);
}

TEST_F(EditorThreadTest, AutomationDuringIdlesEndsWithTheLastValues) {
    open();
    constexpr int kChanges = 2000;
    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int i = 1; i <= kChanges; ++i) {
            const float v = static_cast<float>(i) / kChanges;
            editor->setParameter(0, v);
            editor->setParameter(2, 1.0f - v);
            if (i % 100 == 0) editor->requestRedraw();
            editor->setSampleRate(44100.0f + static_cast<float>(i));
        }
        done = true;
    });
    while (!done) editor->idle();
    automation.join();
    editor->idle();
    EXPECT_EQ(slider().getValue1(), 1.0f);
    EXPECT_EQ(editor->getSlopeSelector()->getValue(), 0.0f);
    EXPECT_EQ(editor->getSampleRate(), 44100.0f + kChanges);
    EXPECT_FALSE(editor->isRedrawPending());
}

// A value handed over from another thread, then a newer one set on the editor's
// own thread before the next idle (a host's program switch, then a click): the
// idle must not bring the older value back.
TEST_F(EditorThreadTest, ANewerValueOnTheEditorThreadWinsOverAnOlderHandedOne) {
    open();
    std::thread host([this] {
        editor->setParameter(2, 1.0f);
        editor->setParameter(0, 0.25f);
    });
    host.join();
    editor->setParameter(2, 0.0f);  // the editor's thread: shown at once
    editor->idle();
    EXPECT_EQ(editor->getSlopeSelector()->getValue(), 0.0f);
    EXPECT_EQ(slider().getValue1(), 0.25f);  // the other handed value still arrives
}

}  // namespace
