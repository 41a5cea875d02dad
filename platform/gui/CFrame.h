// The window's root: a background bitmap and the attached views, the window
// picture they draw into, the backend window showing it, mouse dispatch, the
// idle redraw of dirty views and the idle pump run by tracking loops.
#pragma once

#include <memory>
#include <vector>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CView.h"
#include "platform/gui/backend.h"

// The editor behind a frame, as the frame needs it: its idle step, which the
// idle pump runs.
class CFrameEditor {
public:
    virtual void idle() = 0;

protected:
    ~CFrameEditor() = default;
};

class CFrame : public CView, private gui::WindowEvents {
public:
    // Makes a child window of systemWindow through backend; throws
    // UException (allocation failed) when it cannot.
    CFrame(const CRect& size, void* systemWindow, CFrameEditor* editor, gui::Backend& backend);
    ~CFrame() override;

    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    // The frame takes over the caller's reference.
    bool addView(CView* view);
    // Detaches view; with withForget the frame's reference is dropped.
    bool removeView(CView* view, bool withForget = true);
    bool isChild(const CView* view) const;
    int getNbViews() const { return static_cast<int>(views.size()); }

    // Draws background and every view.
    void draw(CDrawContext* context = nullptr) override;
    // Draws one attached view at once.
    void drawView(CView* view);
    // The idle redraw: when any view is dirty, every view gets its update.
    void idle();
    // The idle pump of tracking loops: shows what was drawn, lets the
    // backend deliver its events and runs the editor's idle step.
    void doIdleStuff();
    bool isInIdlePump() const { return inIdlePump; }
    bool isDirty() const override;

    CPoint getMouseLocation() const;
    int getMouseButtons() const;
    CFrameEditor* getEditor() const { return editor; }

    // The window picture and its flushing to the backend window.
    PixelBuffer& getScreen() { return screen; }
    void invalidateScreen(const CRect& area);
    void flush();
    // Backend events only, without the editor's idle (used by popups);
    // false once no further input can come.
    bool pumpEvents();
    // The host's idle: the window's waiting events, unless a tracking loop
    // already pumps them.
    void deliverEvents();
    // A popup window over area; null when the backend cannot make one.
    std::unique_ptr<gui::BackendPopup> openPopup(const CRect& area);
    // The backend window's event descriptor, or -1.
    int eventDescriptor() const { return window != nullptr ? window->eventDescriptor() : -1; }
    // The backend window's native handle, or 0.
    std::uintptr_t nativeHandle() const { return window != nullptr ? window->nativeHandle() : 0; }

private:
    void mouseDown(const CPoint& where, int buttons) override;
    void mouseWheel(const CPoint& where, float distance, int buttons) override;
    void expose(const CRect& area) override;
    void idleTick() override;
    CView* viewAt(const CPoint& where) const;

    CFrameEditor* editor;
    CBitmap* background = nullptr;
    std::vector<CView*> views;
    PixelBuffer screen;
    CRect pending;
    bool drawnOnce = false;
    bool inIdlePump = false;
    bool tracking = false;
    std::unique_ptr<gui::BackendWindow> window;
};
