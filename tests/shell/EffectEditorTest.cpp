// The editor as the effect makes and drives it, on the headless backend: made
// at the end of set-up, opened and idled through the dispatcher, following
// program, parameter and sample-rate changes, the slider's moves ending in
// the effect's parameters, the host hearing the edits, and the clip light
// lit by real audio.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/ClipIndicator.h"
#include "editor/DualSlider.h"
#include "editor/FilterEditor.h"
#include "params/ParamMapping.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/headless/HeadlessBackend.h"
#include "shell/FilterEffect.h"
#include "shell/PluginEntry.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using gui::MouseState;

// Drives a real effect and its editor without a screen: the fixture creates the instance, swaps in
// the headless backend, and plays mouse input into the window that opens. Changes travel both
// ways. Host requests reach the controls and are painted at the next idle, while slider drags end
// in the effect's parameters and in edit calls to the host. The callback notes those edit calls
// through gCalls, which points at the running test's own list.
void* const kHostWindow = reinterpret_cast<void*>(0x2a);
constexpr int kSliderLeft = 33, kSliderTop = 55;

// Host calls the editor makes, in order (the callback has no user data).
std::vector<std::pair<VstInt32, VstInt32>>* gCalls = nullptr;

VstIntPtr VST_CALL host(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) {
    if (opcode == audioMasterVersion) return 2400;
    if (gCalls != nullptr && (opcode == audioMasterBeginEdit || opcode == audioMasterAutomate ||
                              opcode == audioMasterEndEdit)) {
        gCalls->emplace_back(opcode, index);
    }
    return 0;
}

class EffectEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless backend is shared between tests and the last one moves its clock to 6001,
        // so each test starts by setting it back.
        gui::headless().setTime(0);
        gCalls = &calls;
        record = createEffectInstance(host);
        ASSERT_NE(record, nullptr);
        effect = static_cast<FilterEffect*>(static_cast<AudioEffect*>(record->object));
        editor = dynamic_cast<FilterEditor*>(effect->getEditor());
        ASSERT_NE(editor, nullptr);
        // The backend has to be in place before effEditOpen, which creates the window.
        editor->setBackend(gui::headless());
    }
    void TearDown() override {
        // The effect is closed while gCalls still points at a living list, so host calls made
        // during closing have somewhere to go.
        if (record != nullptr) dispatch(effClose);
        gCalls = nullptr;
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    void open() {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, kHostWindow), 1);
        dispatch(effEditIdle);
        // The window exists only after opening, so the pointer is fetched again on each open.
        window = gui::headless().window();
        ASSERT_NE(window, nullptr);
    }
    float parameter(VstInt32 index) { return record->getParameter(record, index); }
    void setParameter(VstInt32 index, float value) { record->setParameter(record, index, value); }
    double hz(VstInt32 index) { return effect->getCutoffMapping()->toPlain(parameter(index)); }
    float normalized(double hz) const {
        return static_cast<float>(effect->getCutoffMapping()->toNormalized(hz));
    }
    DualSlider& slider() const { return *editor->getCutoffSlider(); }
    // Drags the upper handle from where it is to the pixel of hz.
    void dragUpperTo(double hz, int keys = 0) {
        const int from = slider().positionOf(slider().getValue1());
        const int to = slider().positionOf(normalized(hz));
        const int y = kSliderTop + 8;
        // Three mouse states make the drag: button down on the handle, a move with it held, then a
        // release. The modifier keys are held for the first two. The handle lands on a whole
        // pixel, so the resulting cut-off is only close to hz.
        window->press({{CPoint(kSliderLeft + 12 + from, y), kLButton | keys},
                       {CPoint(kSliderLeft + 12 + to, y), kLButton | keys},
                       {CPoint(kSliderLeft + 12 + to, y), 0}});
    }

    std::vector<std::pair<VstInt32, VstInt32>> calls;
    AEffect* record = nullptr;
    FilterEffect* effect = nullptr;
    FilterEditor* editor = nullptr;
    gui::HeadlessWindow* window = nullptr;
};

TEST_F(EffectEditorTest, SetUpEndsWithAClosedEditorAndTheRectangleStaysTheSame) {
    EXPECT_EQ(record->flags, 57);
    EXPECT_FALSE(editor->isOpen());
    ERect* before = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &before), 1);
    open();
    ERect* after = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &after), 1);
    // The pointers are compared, not just the sizes: the host may keep the rectangle it was given
    // before opening.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after->right - after->left, 316);
    EXPECT_EQ(after->bottom - after->top, 146);
    EXPECT_EQ(slider().getValue1(), parameter(0));
    dispatch(effEditClose);
    EXPECT_FALSE(editor->isOpen());
}

TEST_F(EffectEditorTest, ProgramChangeWhileOpenShowsAfterTheNextIdle) {
    open();
    const PixelBuffer before = window->shown();
    dispatch(effSetProgram, 0, 2);  // "800 Hz L 1 kHz R"
    // Selecting the program alone paints nothing; the window changes at the idle that follows.
    EXPECT_EQ(testing_gui::differences(window->shown(), before), 0);
    dispatch(effEditIdle);
    const PixelBuffer after = window->shown();
    EXPECT_NE(testing_gui::differences(after, before), 0);
    EXPECT_EQ(slider().getValue1(), parameter(0));
    EXPECT_EQ(slider().getValue2(), parameter(1));
    // What a window opened on program 2 would show.
    dispatch(effEditClose);
    std::vector<std::uint32_t> pixels(316 * 146);
    ASSERT_EQ(dispatch(effVendorSpecific, FilterEffect::kEditorPictureIndex,
                       FilterEffect::kEditorPictureBytes, pixels.data()),
              1);
    // The repaint of the open window must match a picture drawn from scratch for the same program,
    // so no leftovers of the earlier one remain.
    EXPECT_EQ(pixels, after.data());
}

TEST_F(EffectEditorTest, LinkedMoveStopsTheRightCutoffAt20Hz) {
    setParameter(0, normalized(1000.0));
    setParameter(1, normalized(100.0));
    open();
    dragUpperTo(500.0);
    // The cut-offs start 900 Hz apart, so moving the left to 500 would put the right at -400. It
    // stops at 20, and the distance shrinks to about 480.
    EXPECT_EQ(hz(1), 20.0);
    // Computed from the cut-off actually reached, because the pixel grid keeps it from being
    // exactly 500.
    const double shorter = hz(0) - 20.0;
    EXPECT_NEAR(editor->getCutoffOffset(), shorter, 0.01);
    dragUpperTo(1000.0);
    // The shortened distance is kept on the way back: with the left near 1000 the right ends near
    // 520, not at its old 100.
    EXPECT_NEAR(hz(0) - hz(1), shorter, 0.01);
}

TEST_F(EffectEditorTest, ControlAndShiftMakeBothCutoffsEqual) {
    // Program 2 has cut-offs of 800 and 1000 Hz, so they have to be brought together by the drag.
    dispatch(effSetProgram, 0, 2);
    open();
    dragUpperTo(2000.0, kControl | kShift);
    EXPECT_EQ(parameter(0), parameter(1));
    EXPECT_EQ(editor->getCutoffOffset(), 0.0f);
}

TEST_F(EffectEditorTest, HostCutoffsAHundredthOfAHertzApartCountAsEqual) {
    open();
    setParameter(0, normalized(1000.0));
    // A float step in the normalized value is about 0.0004 Hz here, so the 0.004 Hz difference
    // survives the conversion. It counts as equal, while the 0.05 Hz below does not.
    setParameter(1, normalized(1000.004));
    EXPECT_EQ(editor->getCutoffOffset(), 0.0f);
    setParameter(1, normalized(1000.05));
    EXPECT_NE(editor->getCutoffOffset(), 0.0f);
}

TEST_F(EffectEditorTest, SampleRateReachesTheEditor) {
    dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    EXPECT_EQ(editor->getSampleRate(), 48000.0f);
}

TEST_F(EffectEditorTest, HoldModeIsKeptAcrossClosingAndOpening) {
    open();
    const CPoint clip(275, 19);
    // This rebuilds the clip light's menu only to find where its last entry lies. Texts and
    // position must match the editor's menu, or the click lands elsewhere.
    const CRect entry = PopupMenu({"Reset", "-", "Hold 1 sec", "Hold 6 sec", "Hold infinite"}, 3,
                                  CPoint(clip.h, clip.v + 2), CRect(0, 0, 316, 146))
                            .entryRect(4);
    const CPoint infinite((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
    // The right button goes down on the clip light, is held while moving to the entry, and is
    // released there to choose it.
    window->press({{clip, kRButton}, {infinite, kRButton}, {infinite, 0}});
    dispatch(effEditIdle);
    dispatch(effEditClose);
    open();
    EXPECT_EQ(editor->getClipIndicator()->getHoldMode(), 4);
}

TEST_F(EffectEditorTest, HostHearsBeginAutomateAndEndForADrag) {
    dispatch(effSetProgram, 0, 2);
    open();
    // Drops whatever opening the editor may have recorded, so the list begins with the drag.
    calls.clear();
    dragUpperTo(1500.0);
    // Two begins, at least one value for each cut-off and two ends make six. Stopping here also
    // protects the fixed indexes below.
    ASSERT_GE(calls.size(), 6u);
    // Linked: the right cut-off first, then the left, each begun once and
    // ended once after its last value.
    EXPECT_EQ(calls.front(), std::make_pair(VstInt32{audioMasterBeginEdit}, VstInt32{1}));
    EXPECT_EQ(calls[1], std::make_pair(VstInt32{audioMasterAutomate}, VstInt32{1}));
    EXPECT_EQ(calls[2], std::make_pair(VstInt32{audioMasterBeginEdit}, VstInt32{0}));
    EXPECT_EQ(calls[calls.size() - 2], std::make_pair(VstInt32{audioMasterEndEdit}, VstInt32{0}));
    EXPECT_EQ(calls.back(), std::make_pair(VstInt32{audioMasterEndEdit}, VstInt32{1}));
    // Adding 2 to i, rather than subtracting from the unsigned size, leaves out the two closing
    // calls without a risk of wrapping.
    for (std::size_t i = 3; i + 2 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, audioMasterAutomate) << i;
    }
}

TEST_F(EffectEditorTest, AnOverInTheAudioLightsTheClipLight) {
    dispatch(effMainsChanged, 0, 1);
    open();
    // Alternation at half the sample rate passes the high-pass whole: twice
    // full scale comes out twice full scale.
    std::vector<float> in(512), outL(512), outR(512);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = i % 2 == 0 ? 2.0f : -2.0f;
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    record->processReplacing(record, inputs, outputs, 512);
    // The light is updated at idle, not by the audio call itself.
    dispatch(effEditIdle);
    EXPECT_TRUE(editor->isClipLit());
    EXPECT_EQ(editor->getClipIndicator()->getStateIndex(), 1);
    // The over was seen at time 0, so 6001 is just past the six-second hold.
    gui::headless().setTime(6001);
    dispatch(effEditIdle);
    EXPECT_FALSE(editor->isClipLit());
}

}  // namespace
