// Two-handle slider: positions in whole pixels of travel, shadow frames by
// handle distance, partial redraws through an offscreen copy of the track.
#include "editor/DualSlider.h"

#include <algorithm>

#include "base/UException.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/COffscreenContext.h"

namespace {

// Holds two values on one control and converts between them and whole pixels: positionOf() turns a
// value into a handle's x, and a drag turns x back into a value through valuePerPixel. The setters
// only store, flag the change and mark the control dirty. draw() paints everything, update() just
// the span between the drawn and the current positions; both end in markDrawn(), which records
// what is on screen for the next update(). mouse() polls the pointer in its own loop until the
// left button is up.
CBitmap* required(CBitmap* bitmap) {
    if (bitmap == nullptr) throw UException(UException::kMissingCollaborator);
    return bitmap;
}

}  // namespace

DualSlider::DualSlider(const CRect& r, CControlListener* l, int t, CBitmap* track,
                       CBitmap* upperHandle, CBitmap* frames, int frameCount)
    : CControl(r, l, t),
      upperHandleBitmap(required(upperHandle)),
      lowerHandleFrames(required(frames)),
      trackBitmap(required(track)) {
    // A count below 1 is taken as 1, so the division below cannot be by zero.
    const int count = std::max(frameCount, 1);
    frameHeight = lowerHandleFrames->getHeight() / count;
    lowerRowTop = trackBitmap->getHeight() - frameHeight;
    travel = std::max(trackBitmap->getWidth() - lowerHandleFrames->getWidth(), 0);
    grabOffset = lowerHandleFrames->getWidth() / 2;
    // With 49 frames this is 24: frame 24 serves handles at the same x, with 24 more for each
    // side.
    maxShadowShift = count / 2;
    // Without any travel a drag yields value 0 instead of a division by zero.
    valuePerPixel = travel > 0 ? 1.0f / static_cast<float>(travel) : 0.0f;
    // Counted only after required() has passed all three, so a null bitmap throws with no
    // reference to give back.
    upperHandleBitmap->remember();
    lowerHandleFrames->remember();
    trackBitmap->remember();
}

DualSlider::~DualSlider() {
    upperHandleBitmap->forget();
    lowerHandleFrames->forget();
    trackBitmap->forget();
}

int DualSlider::positionOf(float v) const {
    // A value made from pixel x (x times the float 1/travel, a little below
    // x / travel) must come back as x, or a handle would creep one pixel left
    // at every click and never reach the right end; a thousandth of a pixel
    // of tolerance covers the float error and changes nothing else.
    constexpr float kTolerance = 1.0f / 1024;
    const float limited = v >= 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN gives 0
    return static_cast<int>(static_cast<float>(travel) * limited + kTolerance);
}

int DualSlider::shadowFrame(int x1, int x2) const {
    // With maxShadowShift 24, x1 = 60 and x2 = 50 give frame 34; handles 24 or more pixels apart
    // give 48 or 0.
    return maxShadowShift + std::clamp(x1 - x2, -maxShadowShift, maxShadowShift);
}

void DualSlider::setValues(float a, float b) {
    setValue1(a);
    setValue2(b);
}

void DualSlider::setValue1(float v) {
    if (v == value1) return;
    value1 = v;
    changed1 = true;
    setDirty();
}

void DualSlider::setValue2(float v) {
    if (v == value2) return;
    value2 = v;
    changed2 = true;
    setDirty();
}

// The origin lets the same code paint into the window (size.left, size.top) and into the offscreen
// track (0, 0). The lower handle comes second and so covers the upper one where they overlap.
void DualSlider::drawHandles(CDrawContext* context, int originX, int originY, int x1, int x2) {
    upperHandleBitmap->drawTransparent(
        context, CRect(originX + x1, originY, originX + x1 + upperHandleBitmap->getWidth(),
                       originY + upperHandleBitmap->getHeight()));
    const int top = originY + lowerRowTop;
    lowerHandleFrames->drawTransparent(
        context, CRect(originX + x2, top, originX + x2 + lowerHandleFrames->getWidth(),
                       top + frameHeight),
        CPoint(0, shadowFrame(x1, x2) * frameHeight));
}

// Clears the changed flags as well, so a listener has to read them before it has the slider
// redrawn.
void DualSlider::markDrawn() {
    drawnValue1 = value1;
    drawnValue2 = value2;
    changed1 = false;
    changed2 = false;
    setDirty(false);
}

void DualSlider::draw(CDrawContext* context) {
    trackBitmap->draw(context, size);
    drawHandles(context, size.left, size.top, positionOf(value1), positionOf(value2));
    markDrawn();
}

void DualSlider::update(CDrawContext* context) {
    COffscreenContext offscreen(context, trackBitmap);
    const int upperWidth = upperHandleBitmap->getWidth();
    const int framesWidth = lowerHandleFrames->getWidth();
    // Taken from the drawn values, so that the place a handle has left is covered with bare track
    // again.
    const int old1 = positionOf(drawnValue1), old2 = positionOf(drawnValue2);
    int left = std::min(old1, old2);
    int right = old1 > old2 ? old1 + upperWidth : old2 + framesWidth;
    const int new1 = positionOf(value1), new2 = positionOf(value2);
    left = std::min({left, new1, new2});
    right = std::max({right, new1 + upperWidth, new2 + framesWidth}) + 1;

    const int height = trackBitmap->getHeight();
    trackBitmap->draw(&offscreen, CRect(left, 0, right, height), CPoint(left, 0));
    drawHandles(&offscreen, 0, 0, new1, new2);
    offscreen.copyFrom(context,
                       CRect(size.left + left, size.top, size.left + right, size.bottom),
                       CPoint(left, 0));
    markDrawn();
}

void DualSlider::mouse(CDrawContext* context, CPoint&, int) {
    CPoint where;
    context->getMouseLocation(where);
    // Decided once, at the press: a pointer that strays into the other row keeps its handle.
    const bool upper = where.v - size.top < lowerRowTop;
    beginEdit();
    do {
        context->getMouseLocation(where);
        const int x = std::clamp(where.h - (size.left + grabOffset), 0, travel);
        modifiers = context->getMouseButtons();
        bool moved = false;
        int& last = upper ? lastX1 : lastX2;
        if (x != last) {
            last = x;
            (upper ? changed1 : changed2) = true;
            (upper ? value1 : value2) = static_cast<float>(x) * valuePerPixel;
            setDirty();
            moved = true;
        }
        // The flags stay set until the slider is drawn, so a change not yet drawn is reported
        // again even when the pointer rests.
        if ((moved || changed1 || changed2) && listener != nullptr) {
            listener->valueChanged(context, this);
        }
        if (frame != nullptr) frame->doIdleStuff();
    } while ((context->getMouseButtons() & kLButton) != 0);
    modifiers = 0;
    endEdit();
}
