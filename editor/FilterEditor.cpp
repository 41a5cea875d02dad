// The editor window: built at each open from the bitmaps' sizes, fed by the
// effect's setParameter, and turning the user's moves into parameter changes
// that the host hears of as edits.
#include "editor/FilterEditor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Allocate.h"
#include "base/UException.h"
#include "editor/ClipIndicator.h"
#include "editor/DualSlider.h"
#include "editor/EditedEffect.h"
#include "editor/ReadoutText.h"
#include "editor/SlopeSelector.h"
#include "params/CutoffLimits.h"
#include "params/ParamIndex.h"
#include "params/ParamMapping.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CParamDisplay.h"
#include "platform/os/ProductVersion.h"
#include "platform/vst2/AudioEffect.h"

namespace {

// Builds the window's controls at open and carries values both ways. A value from the effect is
// applied at once on the editor's thread; from another thread it is parked in handedValues,
// flagged in handedOver and applied by idle(). A user's move arrives in valueChanged() and leaves
// through change(), where the bits in editing make sure an edit is begun once and later ended by
// endEdits(). cutoffOffset, left minus right in Hz, links the two cut-offs. The controls exist
// only between build() and close(), which the opened flag guards.
constexpr float kEqualCutoffs = 0.01f;  // Hz

bool isBitSet(unsigned bits, VstInt32 index) { return (bits & (1u << index)) != 0; }

}  // namespace

FilterEditor::FilterEditor(AudioEffect* owner, EditedEffect* editedEffect, ParamMapping* mapping)
    : AEffGUIEditor(owner), edited(editedEffect), cutoffMapping(mapping) {
    // The base has already attached the editor to an owner: a failure
    // here must take it back, or the owner would delete it a second time.
    auto detach = [&] {
        if (owner != nullptr && owner->getEditor() == this) owner->setEditor(nullptr);
    };
    try {
        if (editedEffect == nullptr || mapping == nullptr) {
            throw UException(UException::kMissingCollaborator);
        }
        clipBitmapIds = {136, 137};
        holdMenuEntries = {"Reset", "-", "Hold 1 sec", "Hold 6 sec", "Hold infinite"};
        background = allocate<CBitmap>(128L);
    } catch (const std::bad_alloc&) {
        detach();
        throw UException(UException::kAllocationFailed);
    } catch (...) {
        detach();
        throw;
    }
    // Retained once the last step that can throw is past, so the catch branches owe no release.
    cutoffMapping->retain();
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<std::int16_t>(background->getHeight());
    rect.right = static_cast<std::int16_t>(background->getWidth());
}

FilterEditor::~FilterEditor() {
    // The effect is being torn down around its editor: no edit is reported now.
    editing = 0;
    // Its endEdits() finds no bit set now. The background goes after it, since the frame closed
    // here was showing it.
    close();
    background->forget();
    cutoffMapping->release();
}

// --- window ----------------------------------------------------------------

bool FilterEditor::open(void* ptr) {
    // A second open keeps the present window and does not look at the new ptr.
    if (opened) return true;
    try {
        build(ptr);
    } catch (const UException&) {
        // Clears up however far build() got: releaseBitmaps() skips the slots that are still null.
        close();
        return false;
    } catch (const std::bad_alloc&) {
        close();
        return false;
    }
    // Set last, so that setParameter(), valueChanged() and idle() leave the controls alone while
    // some are still unmade.
    opened = true;
    return true;
}

void FilterEditor::build(void* ptr) {
    AEffGUIEditor::open(ptr);
    // The opening thread counts as the editor's: setParameter() compares with it to choose between
    // applying and parking a value.
    editorThread.store(std::this_thread::get_id());
    // Bits left over from an earlier window are dropped; the controls below start from the
    // effect's current values.
    handedOver.store(0);
    for (int i = 0; i < kBitmapCount; ++i) bitmaps[i] = allocate<CBitmap>(kFirstBitmap + i);
    frame = allocate<CFrame>(CRect(0, 0, background->getWidth(), background->getHeight()), ptr,
                             this, getBackend());
    frame->setBackground(background);

    CBitmap* scale = bitmap(129);
    slopeSelector =
        allocate<SlopeSelector>(CRect(8, 10, 8 + scale->getWidth() - 1, 10 + scale->getHeight()),
                                this, kSlopeTag, SlopeSelector::kSteps, bitmap(130), scale);
    attach(slopeSelector);
    slopeSelector->setValue(edited->getParameter(kSlope));

    const float left = edited->getParameter(kLeftCutoff);
    const float right = edited->getParameter(kRightCutoff);
    CBitmap* track = bitmap(133);
    cutoffSlider =
        allocate<DualSlider>(CRect(33, 55, 33 + track->getWidth(), 55 + track->getHeight()), this,
                             kCutoffTag, track, bitmap(135), bitmap(134), 49);
    attach(cutoffSlider);
    cutoffSlider->setValues(left, right);

    leftReadout =
        addReadout(252, 60, 132, kNormalFontSmaller, kBlackCColor, formatCutoff, cutoffMapping);
    leftReadout->setValue(left);
    rightReadout =
        addReadout(252, 89, 131, kNormalFontSmaller, kBlackCColor, formatCutoff, cutoffMapping);
    rightReadout->setValue(right);

    CBitmap* clipOff = bitmap(136);
    clipIndicator = allocate<ClipIndicator>(
        CRect(265, 16, 265 + clipOff->getWidth(), 16 + clipOff->getHeight()), this, kClipTag,
        clipBitmapIds, holdMenuEntries);
    // holdMode outlives the window, so a reopened editor keeps the user's choice.
    clipIndicator->setHoldMode(holdMode);
    attach(clipIndicator);

    // Kept in a member because the readout is given a pointer to it, which has to stay valid as
    // long as the readout.
    versionText = os::readProductVersion();
    versionReadout =
        addReadout(237, 123, 138, kNormalFontVerySmall, kGreyCColor, showVersionText, &versionText);

    // Taken from the opening values, so that the first linked drag already keeps their distance.
    cutoffOffset = offsetOf(left, right);
    // Matches the new indicator, which starts in state 0. An old holdDeadline does no harm, as it
    // is read only while the light is lit.
    clipLit = false;
}

CParamDisplay* FilterEditor::addReadout(int left, int top, long backgroundId, CFont font,
                                        const CColor& color, void (*text)(float, char*, void*),
                                        void* userData) {
    CBitmap* box = bitmap(backgroundId);
    auto* display = allocate<CParamDisplay>(
        CRect(left, top, left + box->getWidth(), top + box->getHeight()), box);
    display->setFont(font);
    display->setFontColor(color);
    display->setHoriAlign(kCenterText);
    display->setStringConvert(text, userData);
    attach(display);
    return display;
}

// Hands the view over to the frame. Until addView() succeeds nobody else owns it, so a throw has
// to forget it here; a member that already points to it, such as slopeSelector, must then not be
// used, and the close() in open() sets it to null.
void FilterEditor::attach(CView* view) {
    try {
        frame->addView(view);
    } catch (...) {
        view->forget();
        throw;
    }
}

// The id has to lie in kFirstBitmap .. kFirstBitmap + kBitmapCount - 1. The reference stays with
// bitmaps, so a caller must not forget the result.
CBitmap* FilterEditor::bitmap(long id) const {
    return bitmaps[static_cast<std::size_t>(id - kFirstBitmap)];
}

void FilterEditor::close() {
    opened = false;
    // Ends what a drag has begun if the window goes in the middle of it, so that the host is not
    // left with an open edit.
    endEdits();
    // The frame forgets every attached control with itself.
    AEffGUIEditor::close();
    slopeSelector = nullptr;
    leftReadout = nullptr;
    rightReadout = nullptr;
    cutoffSlider = nullptr;
    clipIndicator = nullptr;
    versionReadout = nullptr;
    // After the frame and its controls, which draw with these bitmaps.
    releaseBitmaps();
}

void FilterEditor::releaseBitmaps() {
    for (CBitmap*& b : bitmaps) {
        if (b != nullptr) b->forget();
        b = nullptr;
    }
}

// --- idle --------------------------------------------------------------------

void FilterEditor::idle() {
    AEffGUIEditor::idle();
    if (!opened) return;
    // Before the redraw, so that it already shows the values handed over.
    applyHandedOver();
    // Read and cleared in one step: a request that comes in during the redraw stays for the next
    // idle.
    if (redrawPending.exchange(false)) {
        slopeSelector->redraw();
        cutoffSlider->redraw();
    }
    updateClipIndicator();
    frame->idle();
}

void FilterEditor::updateClipIndicator() {
    if (!opened) return;
    const int mode = clipIndicator->getHoldMode();
    if (mode == kHoldReset) {
        // "Reset", or a dismissed menu: the mode in force before stays.
        clipIndicator->setHoldMode(holdMode);
        showClip(false);
        // Called for its side effect: it restarts the peak capture, so that a peak from before the
        // reset cannot light the indicator again.
        edited->getParameter(kPeakReadout);
        holdDeadline = 0;
        return;
    }
    holdMode = mode;
    // Returns before the deadline is looked at, so the light stays on until a reset, a click or
    // another mode.
    if (clipLit && mode == kHoldInfinite) return;
    const std::uint32_t now = getTicks();
    // Infinite hold takes 1000 here too, but the return above keeps that deadline from being
    // tested while the mode lasts.
    const std::uint32_t hold = mode == kHoldSixSeconds ? 6000u : 1000u;
    const float peak = edited->getParameter(kPeakReadout);
    if (peak > 1.0f) {
        // Renewed by each peak above 1.0, so the hold counts from the last one: seen at tick 10000
        // with a hold of 1000, the light goes out at the first idle after 11000.
        holdDeadline = now + hold;
        if (!clipLit) showClip(true);
    } else if (clipLit && static_cast<std::int32_t>(now - holdDeadline) > 0) {
        // By the difference, so that the deadline holds across the wrap of
        // the 32-bit counter (every 49.7 days).
        showClip(false);
    }
}

// The indicator's setValue() does not mark it dirty, hence the explicit redraw.
void FilterEditor::showClip(bool lit) {
    clipIndicator->setValue(lit ? 1.0f : 0.0f);
    clipIndicator->redraw();
    clipLit = lit;
}

// --- values from the effect -----------------------------------------------------

void FilterEditor::setParameter(VstInt32 index, float value) {
    // The range check also protects the shift and the array index below. A value that comes while
    // the window is closed can be dropped, because build() asks the effect for the current ones.
    if (index < 0 || index >= kParameterCount || !opened) return;
    if (std::this_thread::get_id() != editorThread.load()) {
        // The value goes in before its bit, so whoever sees the bit finds this value or a later
        // one. Of several values parked between two idles only the last is shown.
        handedValues[static_cast<std::size_t>(index)].store(value);
        handedOver.fetch_or(1u << index);
        return;
    }
    // An older value still parked for this parameter must not overwrite the newer one at the next
    // idle.
    handedOver.fetch_and(~(1u << index));
    apply(index, value);
}

void FilterEditor::applyHandedOver() {
    // Takes all bits at once: 5 means parameters 0 and 2 are waiting. A value parked after this
    // sets its bit anew and is applied at the next idle.
    const unsigned waiting = handedOver.exchange(0);
    for (VstInt32 index = 0; index < kParameterCount; ++index) {
        if (isBitSet(waiting, index)) apply(index, handedValues[static_cast<std::size_t>(index)]);
    }
}

// Also runs inside change(), since setParameterValue() calls setParameter() back. It sets controls
// without reporting an edit, so the round trip ends here.
void FilterEditor::apply(VstInt32 index, float value) {
    switch (index) {
        case kLeftCutoff:
            cutoffSlider->setValue1(value);
            leftReadout->setValue(value);
            cutoffOffset = offsetOf(value, edited->getParameter(kRightCutoff));
            break;
        case kRightCutoff:
            cutoffSlider->setValue2(value);
            rightReadout->setValue(value);
            cutoffOffset = offsetOf(edited->getParameter(kLeftCutoff), value);
            break;
        case kSlope:
            slopeSelector->setValue(value);
            break;
        default:
            break;
    }
}

float FilterEditor::offsetOf(float left, float right) const {
    const auto difference =
        static_cast<float>(cutoffMapping->toPlain(left) - cutoffMapping->toPlain(right));
    // Cut-offs closer than this count as equal, so that a rounding remainder is not carried along
    // as a distance: 300 and 200 Hz give 100, a difference of 0.004 Hz gives 0.
    return std::fabs(difference) < kEqualCutoffs ? 0.0f : difference;
}

// --- the user's changes -------------------------------------------------------------

void FilterEditor::valueChanged(CDrawContext*, CControl* control) {
    if (!opened || control == nullptr) return;
    switch (control->getTag()) {
        case kSlopeTag:
            change(kSlope, control->getValue());
            slopeSelector->redraw();
            break;
        case kCutoffTag:
            // Has to come before the redraws: drawing the slider clears the changed flags that
            // decide which handle moved.
            sliderChanged();
            leftReadout->redraw();
            rightReadout->redraw();
            cutoffSlider->redraw();
            break;
        case kClipTag:
            // The click has already put the indicator in state 0; with this flag following, the
            // next peak above 1.0 can light it again, under infinite hold too.
            clipLit = false;
            clipIndicator->redraw();
            break;
        default:
            control->redraw();
            break;
    }
    // A change without a gesture around it is an edit of its own.
    if (!inGesture) endEdits();
}

void FilterEditor::sliderChanged() {
    DualSlider& slider = *cutoffSlider;
    // The upper handle wins when both changed.
    const bool upper = slider.isChanged1();
    // Settled before anything is set, because showOther() flags the other handle as changed as
    // well.
    if (!upper && !slider.isChanged2()) return;
    const VstInt32 moved = upper ? kLeftCutoff : kRightCutoff;
    const VstInt32 other = upper ? kRightCutoff : kLeftCutoff;
    CParamDisplay* movedReadout = upper ? leftReadout : rightReadout;
    CParamDisplay* otherReadout = upper ? rightReadout : leftReadout;
    auto showOther = [&](float n) {
        upper ? slider.setValue2(n) : slider.setValue1(n);
        otherReadout->setValue(n);
    };
    const float v = upper ? slider.getValue1() : slider.getValue2();
    const int keys = slider.getModifiers();
    const bool control = (keys & kControl) != 0;
    const bool shift = (keys & kShift) != 0;

    movedReadout->setValue(v);
    if (control && shift) {
        // Both cut-offs become equal.
        showOther(v);
        change(other, v);
        cutoffOffset = 0.0f;
    } else if (control) {
        // The handle moves alone; its new distance is remembered.
        cutoffOffset = upper ? offsetOf(v, slider.getValue2()) : offsetOf(slider.getValue1(), v);
    } else {
        // Linked: the other cut-off follows at the remembered distance (left
        // minus right), within what the sample rate allows.
        const double hz = cutoffMapping->toPlain(v) + (upper ? -cutoffOffset : cutoffOffset);
        // With left at 1000 Hz and right at 400 Hz the distance is 600: left dragged to 1500 asks
        // for 900 on the right, right dragged to 500 asks for 1100 on the left. The limit applies
        // to the follower only.
        const double limited = clampCutoff(static_cast<float>(hz), sampleRate);
        const auto n =
            static_cast<float>(std::clamp(cutoffMapping->toNormalized(limited), 0.0, 1.0));
        showOther(n);
        change(other, n);
    }
    change(moved, v);
}

// Begins the edit at the first value and leaves it open, so a drag of many values is one edit for
// each parameter; a linked drag has two open at a time. The value is stored before it is reported,
// as reportParameterEdit() expects.
void FilterEditor::change(VstInt32 index, float value) {
    if (!isBitSet(editing, index)) {
        editing |= 1u << index;
        edited->beginParameterEdit(index);
    }
    edited->setParameterValue(index, value);
    edited->reportParameterEdit(index, value);
}

void FilterEditor::controlBeginEdit(CControl*) {
    // Closes anything still open, so that the gesture starts with edits of its own.
    endEdits();
    // From here valueChanged() leaves its edits open, and controlEndEdit() ends them together.
    inGesture = true;
}

void FilterEditor::controlEndEdit(CControl*) {
    inGesture = false;
    endEdits();
}

void FilterEditor::endEdits() {
    const unsigned begun = editing;
    // Cleared before the calls, so that an endEdits() reached from within one of them finds
    // nothing to end twice.
    editing = 0;
    for (VstInt32 index = 0; index < kParameterCount; ++index) {
        if (isBitSet(begun, index)) edited->endParameterEdit(index);
    }
}
