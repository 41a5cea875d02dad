// The editor window on the headless backend: its layout and values at open,
// the effect's changes while open and closed, the slider's linked, Control
// and Control+Shift moves with the remembered distance, the hold menu across
// opens, the edits the host hears of, and the headless picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/UException.h"
#include "editor/ClipIndicator.h"
#include "editor/DualSlider.h"
#include "editor/SlopeSelector.h"
#include "params/CutoffLimits.h"
#include "platform/gui/CParamDisplay.h"
#include "platform/gui/PopupMenu.h"
#include "tests/editor/EditorFixture.h"

namespace {

using gui::MouseState;
using testing_editor::TestEffect;

using testing_editor::EditorFixture;
using testing_editor::kClip;
using testing_editor::kHostWindow;

using FilterEditorTest = EditorFixture;

// The panel as the layout says it must look, composed from the bitmaps by
// the test's own compositor: the selector's frame at handle position
// selectorX of its scale, the slider's handles at x1 and x2 with the shadow
// frame of their distance, the clip light lit or not, the read-outs' boxes
// without their texts.
struct PanelLayout {
    // The numbers have different origins: selectorX counts from the selector's left edge and may
    // be negative, while x1 and x2 count from the track's left edge, panel column 33. An x1 of 82
    // therefore lands at panel column 115.
    int selectorX, x1, x2;
    bool lit;
};

// Selector and slider are each composed in a buffer of their own size and then copied whole onto
// the panel. A handle that hangs over the edge, such as the frame at -2, is thus cut at its
// control instead of being painted on the background beside it.
PixelBuffer composedPanel(const PanelLayout& layout) {
    using testing_gui::blit;
    testing_gui::BitmapRef panel{128}, scale{129}, selectorFrame{130}, rightBox{131}, leftBox{132},
        track{133}, lowerFrames{134}, upper{135}, clipOff{136}, clipOn{137}, versionBox{138};
    PixelBuffer picture = panel.pixels();
    PixelBuffer selector = scale.pixels();
    // The closing true keys the bitmap: its white pixels are left out and the scale shows through
    // them. Plain copies pass false.
    blit(selector, selectorFrame.pixels(), layout.selectorX, 0, 0, 0, 38, 27, true);
    blit(picture, selector, 8, 10, 0, 0, 190, 27, false);
    PixelBuffer slider = track.pixels();
    // Frame 24 of the strip belongs to handles at the same x, and each pixel of distance moves one
    // frame, up to 24 either way. For x1 = 75 and x2 = 80 that is frame 19, read from row 19 * 28
    // = 532; for 0 and 165 the clamp gives frame 0.
    const int shadow = 24 + std::clamp(layout.x1 - layout.x2, -24, 24);
    // The order matters: the upper handle fills rows 0 to 35 and the lower one starts at row 27,
    // so in the nine rows they share the lower handle and its shadow must come last.
    blit(slider, upper.pixels(), layout.x1, 0, 0, 0, 24, 36, true);
    blit(slider, lowerFrames.pixels(), layout.x2, 27, 0, shadow * 28, 24, 28, true);
    blit(picture, slider, 33, 55, 0, 0, slider.width(), slider.height(), false);
    const PixelBuffer& clip = (layout.lit ? clipOn : clipOff).pixels();
    blit(picture, clip, 265, 16, 0, 0, clip.width(), clip.height(), false);
    // The left read-out is the one higher up, at row 60, although its bitmap number follows the
    // right one's.
    blit(picture, leftBox.pixels(), 252, 60, 0, 0, 51, 13, false);
    blit(picture, rightBox.pixels(), 252, 89, 0, 0, 51, 13, false);
    blit(picture, versionBox.pixels(), 237, 123, 0, 0, 76, 16, false);
    return picture;
}

// Pixels of shown unlike the composed panel: outside the read-outs none may
// differ; inside each read-out some must (its text).
void expectComposedPanel(const PixelBuffer& shown, const PanelLayout& layout) {
    const PixelBuffer expected = composedPanel(layout);
    // Sizes are asserted first because the loop reads both pictures at the same coordinates. A
    // failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_EQ(shown.width(), expected.width());
    ASSERT_EQ(shown.height(), expected.height());
    const CRect texts[] = {CRect(252, 60, 303, 73), CRect(252, 89, 303, 102),
                           CRect(237, 123, 313, 139)};
    int outside = 0;
    int inside[3] = {};
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.at(x, y) == expected.at(x, y)) continue;
            // The search ends at the first read-out that holds the pixel, or at 3 when none does.
            // A difference at (260, 65) counts for box 0, one at (100, 65) as outside.
            int box = 0;
            while (box < 3 && !texts[box].pointInside(CPoint(x, y))) ++box;
            ++(box < 3 ? inside[box] : outside);
        }
    }
    EXPECT_EQ(outside, 0);
    // The expected picture has empty boxes, so a read-out without a single differing pixel has
    // drawn no text.
    for (int n : inside) EXPECT_GT(n, 0);
}

TEST_F(FilterEditorTest, RectangleIsTheBackgroundsBeforeAndAfterOpen) {
    // Constructing the editor with an owner is enough to set the flag and attach it; nothing has
    // been opened yet.
    EXPECT_EQ(effect->getAeffect()->flags & effFlagsHasEditor, effFlagsHasEditor);
    EXPECT_EQ(effect->getEditor(), editor);
    ERect* before = nullptr;
    ASSERT_TRUE(editor->getRect(&before));
    EXPECT_EQ(before->top, 0);
    EXPECT_EQ(before->left, 0);
    EXPECT_EQ(before->bottom, 146);
    EXPECT_EQ(before->right, 316);
    open();
    ERect* after = nullptr;
    ASSERT_TRUE(editor->getRect(&after));
    // The pointers are compared, not just the values: the rectangle handed out before the opening
    // stays the one in use afterwards.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after->bottom, 146);
    EXPECT_EQ(after->right, 316);
}

TEST_F(FilterEditorTest, OpenPlacesTheControlsByTheirBitmapsWithTheEffectsValues) {
    // The three values differ from the effect's initial ones, so a control left at its defaults
    // would be noticed. The slope 4/9 is step 4 of the selector's 0 to 9.
    effect->loadProgram(250.0, 1200.0, 4.0f / 9.0f);
    open();
    struct Expected {
        const CView* view;
        CRect rect;
    };
    const Expected table[] = {
        {editor->getSlopeSelector(), CRect(8, 10, 198, 37)},
        {editor->getCutoffSlider(), CRect(33, 55, 222, 110)},
        {editor->getLeftReadout(), CRect(252, 60, 303, 73)},
        {editor->getRightReadout(), CRect(252, 89, 303, 102)},
        {editor->getClipIndicator(), CRect(265, 16, 285, 23)},
        {editor->getVersionReadout(), CRect(237, 123, 313, 139)},
    };
    for (const Expected& e : table) {
        ASSERT_NE(e.view, nullptr);
        EXPECT_EQ(e.view->getViewSize(), e.rect);
        EXPECT_TRUE(editor->getFrame()->isChild(e.view));
    }
    // Together with the table this shows that the frame holds these six views and no further one.
    EXPECT_EQ(editor->getFrame()->getNbViews(), 6);
    EXPECT_EQ(editor->getSlopeSelector()->getValue(), effect->values[2]);
    EXPECT_EQ(slider().getValue1(), effect->values[0]);
    EXPECT_EQ(slider().getValue2(), effect->values[1]);
    EXPECT_EQ(editor->getLeftReadout()->getValue(), effect->values[0]);
    EXPECT_EQ(editor->getRightReadout()->getValue(), effect->values[1]);
    EXPECT_EQ(editor->getClipIndicator()->getStateIndex(), 0);
    EXPECT_EQ(editor->getClipIndicator()->getHoldMode(), 3);  // "Hold 6 sec" on a fresh editor
    EXPECT_EQ(editor->getVersionText(), TOVERA_TEST_VERSION);
    // The offset is left minus right in Hz, here -950, so it is negative when the right cut-off is
    // the higher one. The tolerance covers the rounding of the stored float positions.
    EXPECT_NEAR(editor->getCutoffOffset(), 250.0 - 1200.0, 0.01);
    EXPECT_FALSE(editor->isClipLit());
}

TEST_F(FilterEditorTest, OpenAndCloseAnyNumberOfTimes) {
    for (int i = 0; i < 100; ++i) {
        // Set while the window is closed, so the slider can only get it from the effect when it
        // opens. Each round uses another value, which rules out one left over from the round
        // before.
        effect->setParameterValue(0, static_cast<float>(i) / 100.0f);
        ASSERT_TRUE(editor->open(kHostWindow));
        EXPECT_TRUE(editor->open(kHostWindow));  // already open: nothing new
        EXPECT_TRUE(editor->isOpen());
        EXPECT_EQ(slider().getValue1(), static_cast<float>(i) / 100.0f);
        editor->idle();
        editor->close();
        EXPECT_FALSE(editor->isOpen());
        // The controls go with the window, so a pointer to one must not be kept across close().
        EXPECT_EQ(editor->getCutoffSlider(), nullptr);
        EXPECT_EQ(gui::headless().window(), nullptr);  // the window went with the frame
    }
    editor->close();  // closing a closed editor is harmless
}

TEST_F(FilterEditorTest, ChangesWhileClosedShowAtTheNextOpenAndOtherIndicesNever) {
    // This goes to the editor alone and leaves the effect's value at 0.5, which is what the
    // opening shows. The next line goes through the effect, which stores the 0.25.
    editor->setParameter(0, 0.9f);  // closed: nothing to show it on
    effect->setParameterValue(1, 0.25f);
    open();
    EXPECT_EQ(slider().getValue1(), 0.5f);
    EXPECT_EQ(slider().getValue2(), 0.25f);
    const float slope = editor->getSlopeSelector()->getValue();
    // Only 0 to 2 have a control. Index 4 is the one the effect answers with peaks, and 3 and -1
    // lie just outside the range.
    for (VstInt32 index : {3, 4, -1}) editor->setParameter(index, 0.75f);
    EXPECT_EQ(slider().getValue1(), 0.5f);
    EXPECT_EQ(slider().getValue2(), 0.25f);
    EXPECT_EQ(editor->getSlopeSelector()->getValue(), slope);
    // An ignored index must not cause a redraw either.
    EXPECT_FALSE(editor->getFrame()->isDirty());
}

TEST_F(FilterEditorTest, ProgramChangeWhileOpenShowsAfterTheNextIdle) {
    open();
    const PixelBuffer before = window->shown();
    // Sends the three values and then the redraw request; the controls take the values, but the
    // window's pixels wait for idle().
    effect->loadProgram(800.0, 1000.0, 1.0f);
    EXPECT_TRUE(editor->isRedrawPending());
    EXPECT_EQ(testing_gui::differences(window->shown(), before), 0);  // nothing drawn yet
    editor->idle();
    EXPECT_FALSE(editor->isRedrawPending());

    // A second effect with the same program and an editor that is never opened supplies the
    // reference, so the redrawn window is compared with a picture drawn from scratch, texts
    // included.
    TestEffect other;
    FilterEditor* fresh = other.createEditor();
    other.loadProgram(800.0, 1000.0, 1.0f);
    PixelBuffer expected;
    ASSERT_TRUE(fresh->drawPicture(expected));
    EXPECT_EQ(testing_gui::differences(window->shown(), expected), 0);
    const int x1 = slider().positionOf(slider().getValue1());
    const int x2 = slider().positionOf(slider().getValue2());
    // Slope 1 is step 9, whose frame sits at 152. The slider positions are asked of the control,
    // since 800 and 1000 Hz fall on no round pixel.
    expectComposedPanel(window->shown(), {152, x1, x2, false});
}

TEST_F(FilterEditorTest, PanelIsItsBitmapsComposedAtTheirPlaces) {
    // Handles apart either way, together, at both ends; selector at its ends
    // and between; the clip light lit in the open window.
    const struct {
        // Values times the 165 pixels of travel (189 wide less the 24 of a handle) give the handle
        // positions: 75/165 is 75, and 0.5 is 82.5, cut to 82. The selector positions are not
        // evenly spaced: steps 4 and 5 sit at 65 and 82.
        float left, right, slope;
        PanelLayout layout;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, {-2, 0, 165, false}},
        {1.0f, 0.0f, 1.0f, {152, 165, 0, true}},
        {0.5f, 0.5f, 4.0f / 9.0f, {65, 82, 82, false}},
        {75 / 165.0f, 80 / 165.0f, 5.0f / 9.0f, {82, 75, 80, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.slope);
        effect->setParameterValue(0, c.left);
        effect->setParameterValue(1, c.right);
        effect->setParameterValue(2, c.slope);
        PanelLayout closed = c.layout;
        // A picture drawn without a window shows the clip light off, whatever the case asks of the
        // open window.
        closed.lit = false;
        PixelBuffer picture;
        ASSERT_TRUE(editor->drawPicture(picture));
        expectComposedPanel(picture, closed);
        // Queued only after the closed picture has been compared, so that the open window is what
        // shows the peak. With an empty queue the effect answers 0.
        if (c.layout.lit) effect->peaks.push_back(1.5f);
        open();
        expectComposedPanel(window->shown(), c.layout);
        editor->close();
        // A peak left in the queue would light the next case's window.
        effect->peaks.clear();
    }
}

TEST_F(FilterEditorTest, PictureIsWhatAnOpenWindowShowsAndIsRefusedWhileOpen) {
    effect->loadProgram(40.0, 15000.0, 0.0f);
    PixelBuffer picture;
    ASSERT_TRUE(editor->drawPicture(picture));
    EXPECT_EQ(picture.width(), 316);
    EXPECT_EQ(picture.height(), 146);
    EXPECT_FALSE(editor->isOpen());
    open();
    // Zero differences here cover the read-outs' texts too, which the composed panel leaves out.
    EXPECT_EQ(testing_gui::differences(window->shown(), picture), 0);
    PixelBuffer again;
    EXPECT_FALSE(editor->drawPicture(again));
    // A refused call leaves the buffer as it was, here still empty.
    EXPECT_EQ(again.width(), 0);
}

TEST_F(FilterEditorTest, LinkedMoveKeepsTheRightCutoffAtTheRememberedDistance) {
    effect->loadProgram(800.0, 1000.0, 0.5f);  // "800 Hz L 1 kHz R"
    open();
    const int from = slider().positionOf(slider().getValue1());
    // The drag goes right and then back past its start. The remembered distance must come from
    // before the gesture and not from the last move, or rounding would add up.
    dragUpper({from + 10, from + 25, from - 15});
    EXPECT_EQ(effect->values[0], pixelValue(from - 15));
    // The distance is kept in Hz, not in pixels. On the logarithmic scale 200 Hz spans more pixels
    // at low frequencies, so the two handles do not move by the same amount.
    EXPECT_NEAR(effect->hz(1) - effect->hz(0), 200.0, 0.01);
    EXPECT_EQ(slider().getValue2(), effect->values[1]);
    EXPECT_EQ(editor->getRightReadout()->getValue(), effect->values[1]);
    EXPECT_NEAR(editor->getCutoffOffset(), -200.0, 0.01);
    // The mirror image on the lower handle.
    const int lower = slider().positionOf(slider().getValue2());
    // Now the right cut-off leads and the left one follows 200 Hz below it; the sign of the offset
    // stays the same whichever handle is dragged.
    dragLower({lower + 20});
    EXPECT_EQ(effect->values[1], pixelValue(lower + 20));
    EXPECT_NEAR(effect->hz(1) - effect->hz(0), 200.0, 0.01);
}

TEST_F(FilterEditorTest, LinkedMoveStopsAt20HzAndKeepsTheShorterDistance) {
    effect->loadProgram(1000.0, 100.0, 0.5f);  // right 900 Hz below left
    open();
    const int low = pixelOfHz(500.0);
    // Left goes from 1000 to about 500 Hz. Right would have to go to about -400 to stay 900 below,
    // so it stops at 20, and the remembered distance shrinks to about 480.
    dragUpper({low});
    EXPECT_EQ(effect->hz(1), 20.0);
    const double shorter = hzOfPixel(low) - 20.0;
    EXPECT_NEAR(editor->getCutoffOffset(), shorter, 0.01);
    // Back at about 1000 Hz, right comes to about 520 and not to its former 100: the 900 Hz are
    // forgotten once the limit has cut them.
    dragUpper({pixelOfHz(1000.0)});
    EXPECT_NEAR(effect->hz(0) - effect->hz(1), shorter, 0.01);
}

TEST_F(FilterEditorTest, LinkedMoveStopsAtTheTopCutoffForTheSampleRate) {
    effect->loadProgram(5000.0, 10000.0, 0.5f);
    open();
    // The rate has to be known before the drag, as it sets the upper limit. Left at about 9000 Hz
    // asks for about 14000 on the right, which is beyond what this rate allows.
    editor->setSampleRate(22050.0f);
    dragUpper({pixelOfHz(9000.0)});
    EXPECT_NEAR(effect->hz(1), maxCutoffForRate(22050.0f), 0.01);
}

TEST_F(FilterEditorTest, ControlAndShiftEqualiseOnEitherHandle) {
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper handle" : "lower handle");
        effect->loadProgram(300.0, 3000.0, 0.5f);
        ASSERT_TRUE(editor->open(kHostWindow));
        editor->idle();
        // Each close() takes the window with it, so the pointer is fetched again for every pass.
        window = gui::headless().window();
        const int x = pixelOfHz(upper ? 500.0 : 2000.0);
        drag(upper, {x}, kControl | kShift);
        EXPECT_EQ(effect->values[0], pixelValue(x));
        // The target lies between the two cut-offs on both passes, so both have to move: the
        // dragged one to the pointer and the other one to it.
        EXPECT_EQ(effect->values[1], pixelValue(x));
        EXPECT_EQ(slider().getValue1(), slider().getValue2());
        EXPECT_EQ(editor->getLeftReadout()->getValue(), editor->getRightReadout()->getValue());
        // Exactly zero, without a tolerance: both cut-offs hold the same float.
        EXPECT_EQ(editor->getCutoffOffset(), 0.0f);
        editor->close();
    }
}

TEST_F(FilterEditorTest, ControlMovesOneHandleAndRemembersTheNewDistance) {
    effect->loadProgram(300.0, 3000.0, 0.5f);
    open();
    const float right = effect->values[1];
    const int x = pixelOfHz(1000.0);
    dragUpper({x}, kControl);
    EXPECT_EQ(effect->values[0], pixelValue(x));
    // The other cut-off must not change in the least, so the floats are compared for equality.
    EXPECT_EQ(effect->values[1], right);
    EXPECT_NEAR(editor->getCutoffOffset(), hzOfPixel(x) - 3000.0, 0.01);
    // The next linked move keeps that distance.
    dragLower({pixelOfHz(4000.0)});
    // Left was placed about 2000 Hz below right by the Control move. Dragging right to about 4000
    // Hz therefore brings left to about 2000, instead of the 1300 that the program's 2700 Hz would
    // give.
    EXPECT_NEAR(effect->hz(0) - effect->hz(1), hzOfPixel(x) - 3000.0, 0.01);
}

TEST_F(FilterEditorTest, CutoffsLessThanAHundredthOfAHertzApartCountAsEqual) {
    open();
    struct Case {
        double left, right;
        bool equal;
    };
    const Case cases[] = {
        {1000.0, 1000.004, true}, {1000.004, 1000.0, true}, {1000.0, 1000.05, false},
        {1000.05, 1000.0, false}, {20.0, 20.0, true},
    };
    for (const Case& c : cases) {
        // The effect stores positions as floats, so the expected distance is worked out from the
        // rounded positions too. Near 1000 Hz one float step is about 0.0004 Hz, fine enough to
        // tell 0.004 from 0.01.
        const auto left = static_cast<float>(effect->mapping->toNormalized(c.left));
        const auto right = static_cast<float>(effect->mapping->toNormalized(c.right));
        const auto difference =
            static_cast<float>(effect->mapping->toPlain(left) - effect->mapping->toPlain(right));
        // The float positions must keep the case on its side of the rule.
        ASSERT_EQ(std::fabs(difference) < 0.01f, c.equal) << c.left << " " << c.right;
        effect->setParameterValue(0, left);
        effect->setParameterValue(1, right);
        // Below the limit the offset is exactly 0, not the small remainder; from there on it is
        // the difference unrounded, hence the exact comparison.
        EXPECT_EQ(editor->getCutoffOffset(), c.equal ? 0.0f : difference)
            << c.left << " " << c.right;
    }
}

TEST_F(FilterEditorTest, SelectorChoiceSetsTheSlope) {
    open();
    const CPoint step8 = selectorStep(8);
    window->press({{step8, kLButton}, {step8, 0}});
    // Step 8 of ten is sent as 8/9, since steps 0 to 9 are spread over 0 to 1.
    EXPECT_EQ(effect->values[2], 8.0f / 9.0f);
}

TEST_F(FilterEditorTest, HostHearsBeginAutomateAndEndAroundEachGesture) {
    effect->loadProgram(800.0, 1000.0, 0.5f);
    open();
    const int from = slider().positionOf(slider().getValue1());
    dragUpper({from + 5, from + 10, from + 20});
    // Both cut-offs moved: each one's edit begins before its first value and
    // ends after its last, once.
    const auto& calls = effect->calls;
    // The calls of both cut-offs share one list, so each index is picked out and its order checked
    // by itself.
    for (VstInt32 index : {0, 1}) {
        SCOPED_TRACE(index);
        std::vector<VstInt32> kinds;
        // Outside the parameter's range, so a gesture without an automate call cannot pass the
        // comparison at the end.
        float last = -1.0f;
        for (const auto& call : calls) {
            if (call.index != index) continue;
            kinds.push_back(call.opcode);
            if (call.opcode == audioMasterAutomate) last = call.opt;
        }
        // The press itself reports the handle where it was grabbed, then
        // come the three moves.
        ASSERT_GE(kinds.size(), 5u);
        EXPECT_EQ(kinds.front(), audioMasterBeginEdit);
        EXPECT_EQ(kinds.back(), audioMasterEndEdit);
        // Everything between the first and the last call must be a value, which rules out a second
        // begin or end within the gesture.
        for (std::size_t i = 1; i + 1 < kinds.size(); ++i) {
            EXPECT_EQ(kinds[i], audioMasterAutomate) << i;
        }
        // The host must end up with the value the effect holds, or its recorded automation would
        // play back something else.
        EXPECT_EQ(last, effect->values[index]);
    }
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);

    effect->calls.clear();
    const CPoint step2 = selectorStep(2);
    window->press({{step2, kLButton}, {step2, 0}});
    // One begin, one value, one end: letting go on the same step sends no second value.
    ASSERT_EQ(effect->calls.size(), 3u);
    EXPECT_EQ(effect->calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(effect->calls[1].opcode, audioMasterAutomate);
    EXPECT_EQ(effect->calls[1].opt, 2.0f / 9.0f);
    EXPECT_EQ(effect->calls[2].opcode, audioMasterEndEdit);
    for (const auto& call : effect->calls) EXPECT_EQ(call.index, 2);
}

TEST_F(FilterEditorTest, EditorWithoutOwnerAttachesNowhereAndReportsEditsToWhatItEdits) {
    // As the formats without a VST 2.x effect make it: they own the editor.
    auto unowned = std::make_unique<FilterEditor>(nullptr, effect.get(), effect->mapping);
    // A null owner leaves the effect's own editor in place.
    EXPECT_EQ(effect->getEditor(), editor);
    unowned->setBackend(gui::headless());
    ASSERT_TRUE(unowned->open(kHostWindow));
    unowned->idle();
    // The fixture's helpers work through the member pointer, so it is lent to the unowned editor
    // for one call and put back before the press.
    FilterEditor* const owned = editor;
    editor = unowned.get();  // the layout helpers read this editor's controls
    const CPoint step2 = selectorStep(2);
    editor = owned;
    gui::headless().window()->press({{step2, kLButton}, {step2, 0}});
    // The edit travels through the second constructor argument, so it arrives without an owner.
    EXPECT_EQ(effect->values[2], 2.0f / 9.0f);
    ASSERT_EQ(effect->calls.size(), 3u);
    EXPECT_EQ(effect->calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(effect->calls[1].opcode, audioMasterAutomate);
    EXPECT_EQ(effect->calls[2].opcode, audioMasterEndEdit);
    // Destroyed while still open. It must not detach the effect's own editor, which the next line
    // checks.
    unowned.reset();
    EXPECT_EQ(effect->getEditor(), editor);
}

TEST_F(FilterEditorTest, HoldModeChosenInTheMenuOutlivesTheWindow) {
    open();
    // The right button opens the menu on the clip light, stays down on the way to entry 2 and
    // chooses it on release. Entry 2 differs from the 3 of a fresh editor, so a lost choice would
    // show.
    window->press({{kClip, kRButton}, {menuEntry(2), kRButton}, {menuEntry(2), 0}});
    editor->idle();
    EXPECT_EQ(editor->getHoldMode(), 2);
    editor->close();
    open();
    // This indicator was created by the second opening, so its mode can only come from what the
    // editor kept.
    EXPECT_EQ(editor->getClipIndicator()->getHoldMode(), 2);
}

TEST_F(FilterEditorTest, AFailedOpenLeavesTheEditorClosed) {
    // A backend whose window creation fails by returning null.
    struct NoWindows : gui::Backend {
        std::unique_ptr<gui::BackendWindow> createWindow(void*, int, int,
                                                         gui::WindowEvents&) override {
            return nullptr;
        }
        std::uint32_t milliseconds() override { return 0; }
    } noWindows;
    editor->setBackend(noWindows);
    EXPECT_FALSE(editor->open(kHostWindow));
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getFrame(), nullptr);
    editor->idle();
    // Sent to the editor alone while there is no control to take it; the later opening must show
    // the effect's value and not this 0.1.
    editor->setParameter(0, 0.1f);
    // Also needed because noWindows is a local that ends with this test, while the editor lives on
    // in the fixture.
    editor->setBackend(gui::headless());
    open();
    EXPECT_EQ(slider().getValue1(), effect->values[0]);
}

TEST(FilterEditorConstruction, MissingCollaboratorDetachesTheEditorAgain) {
    TestEffect effect;
    try {
        // The constructor throws, so no pointer comes back and the new expression itself frees the
        // storage.
        new FilterEditor(&effect, &effect, nullptr);
        FAIL() << "no exception";
    } catch (const UException& e) {
        EXPECT_EQ(e.getCode(), UException::kMissingCollaborator);
    }
    // Had the effect kept the pointer, it would refer to freed storage when the effect is
    // destroyed.
    EXPECT_EQ(effect.getEditor(), nullptr);
    EXPECT_EQ(effect.getAeffect()->flags & effFlagsHasEditor, 0);
}

TEST(FilterEditorConstruction, EditorHoldsItsOwnReferenceToTheMapping) {
    auto effect = std::make_unique<TestEffect>();
    LogFrequencyMapping* mapping = effect->mapping;
    mapping->retain();  // to look at the count after the effect is gone
    effect->createEditor();
    // Three holders: the effect from its creation of the mapping, this test, and the editor.
    EXPECT_EQ(mapping->getRefCount(), 3);
    effect.reset();
    // Destroying the effect also destroys its editor, and both give up their reference, which
    // leaves the test's own.
    EXPECT_EQ(mapping->getRefCount(), 1);
    mapping->release();
}

}  // namespace
