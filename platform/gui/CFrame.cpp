// Frame: owns the attached views and the window picture.
#include "platform/gui/CFrame.h"

#include <algorithm>

#include "base/UException.h"

// Joins a backend window to a list of views that draw into one shared picture, screen. Drawing
// adds to a pending area, which flush() shows in the window. Mouse presses, wheel turns and
// exposure are passed to the view or picture they concern, and idle() redraws what is dirty. Views
// are reference counted: addView() takes over the caller's reference, and the destructor or
// removeView() with withForget gives it up. The tracking and inIdlePump flags keep nested event
// loops from re-entering the frame.
CFrame::CFrame(const CRect& r, void* systemWindow, CFrameEditor* owner, gui::Backend& backend)
    : CView(r), editor(owner), screen(r.width(), r.height()) {
    frame = this;
    window = backend.createWindow(systemWindow, r.width(), r.height(), *this);
    if (!window) throw UException(UException::kAllocationFailed);
}

CFrame::~CFrame() {
    // The window was given this frame to call back, so it goes first, while the frame is still
    // whole.
    window.reset();
    // Views may look at the frame while they go, so detach them first.
    std::vector<CView*> attached;
    // With the list already empty, a view that calls isChild() or removeView() while it goes finds
    // nothing and can't disturb the loop.
    attached.swap(views);
    for (CView* view : attached) view->forget();
    if (background != nullptr) background->forget();
}

void CFrame::setBackground(CBitmap* bitmap) {
    // Remembered before the old one is forgotten, so that setting the same bitmap again can't free
    // it in between.
    if (bitmap != nullptr) bitmap->remember();
    if (background != nullptr) background->forget();
    background = bitmap;
    setDirty();
}

bool CFrame::addView(CView* view) {
    if (view == nullptr || isChild(view)) return false;
    views.push_back(view);
    view->setFrame(this);
    return true;
}

bool CFrame::removeView(CView* view, bool withForget) {
    const auto it = std::find(views.begin(), views.end(), view);
    if (it == views.end()) return false;
    views.erase(it);
    view->setFrame(nullptr);
    // What the view covered must be drawn again.
    if (!view->getViewSize().isEmpty()) drawnOnce = false;
    if (withForget) view->forget();
    return true;
}

bool CFrame::isChild(const CView* view) const {
    return std::find(views.begin(), views.end(), view) != views.end();
}

void CFrame::draw(CDrawContext*) {
    CDrawContext context(this, screen);
    const CRect all = screen.bounds();
    if (background != nullptr) {
        background->draw(&context, all);
    } else {
        context.setFillColor(kBlackCColor);
        context.fillRect(all);
    }
    for (CView* view : views) view->draw(&context);
    drawnOnce = true;
    CView::setDirty(false);
    flush();
}

void CFrame::drawView(CView* view) {
    if (!isChild(view)) return;
    CDrawContext context(this, screen);
    view->draw(&context);
    flush();
}

bool CFrame::isDirty() const {
    if (CView::isDirty()) return true;
    return std::any_of(views.begin(), views.end(), [](const CView* v) { return v->isDirty(); });
}

void CFrame::idle() {
    if (!drawnOnce || CView::isDirty()) {
        draw();
        return;
    }
    if (!isDirty()) return;
    CDrawContext context(this, screen);
    for (CView* view : views) view->update(&context);
    flush();
}

void CFrame::doIdleStuff() {
    if (inIdlePump) return;
    inIdlePump = true;
    flush();
    window->pumpEvents();
    if (editor != nullptr) editor->idle();
    flush();
    inIdlePump = false;
}

bool CFrame::pumpEvents() {
    flush();
    return window->pumpEvents();
}

void CFrame::deliverEvents() {
    if (inIdlePump || tracking) return;
    window->deliverEvents();
}

std::unique_ptr<gui::BackendPopup> CFrame::openPopup(const CRect& area) {
    flush();
    return window->openPopup(area);
}

CPoint CFrame::getMouseLocation() const { return window->mouseLocation(); }

int CFrame::getMouseButtons() const { return window->mouseButtons(); }

// One rectangle, not a list: touching columns 0 to 10 and 90 to 100 makes the next flush show 0 to
// 100.
void CFrame::invalidateScreen(const CRect& area) { pending = pending.united(area); }

void CFrame::flush() {
    const CRect area = pending.intersected(screen.bounds());
    // Cleared before show(), so that an area reported during that call is kept for the next flush.
    pending = CRect();
    if (!area.isEmpty()) window->show(screen, area);
}

CView* CFrame::viewAt(const CPoint& where) const {
    // Backwards because draw() goes forwards: the view added last is painted on top and must get
    // the mouse first.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->getViewSize().pointInside(where)) return *it;
    }
    return nullptr;
}

void CFrame::mouseDown(const CPoint& where, int buttons) {
    // A press arriving while a tracking loop pumps events belongs to that loop.
    if (tracking) return;
    CView* view = viewAt(where);
    if (view == nullptr) return;
    tracking = true;
    // Handling the press may remove the view from the frame; this reference keeps it alive until
    // mouse() has returned.
    view->remember();
    {
        CDrawContext context(this, screen);
        CPoint p = where;
        view->mouse(&context, p, buttons);
    }
    view->forget();
    tracking = false;
    flush();
}

void CFrame::mouseWheel(const CPoint& where, float distance, int) {
    if (tracking) return;
    CView* view = viewAt(where);
    if (view == nullptr) return;
    CDrawContext context(this, screen);
    view->onWheel(&context, where, distance);
    flush();
}

void CFrame::expose(const CRect& area) {
    // Until the first draw() the picture holds nothing worth showing, so all of it is drawn
    // instead of one area copied.
    if (!drawnOnce) {
        draw();
        return;
    }
    window->show(screen, area.intersected(screen.bounds()));
}

void CFrame::idleTick() {
    if (!inIdlePump) idle();
}
