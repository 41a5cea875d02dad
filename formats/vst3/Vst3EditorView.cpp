// Vst3EditorView: attaching and removing the editor window, its fixed size,
// and the run loop's calls turned into the editor's idle step.
#include "formats/vst3/Vst3EditorView.h"

#include <cstdint>
#include <cstring>

#include "editor/FilterEditor.h"
#include "formats/vst3/Vst3Plugin.h"

namespace {

#ifdef _WIN32
// The one window type attached() accepts, an HWND on Windows and an X11 window id elsewhere.
constexpr const char* kPlatformType = vst3::kPlatformTypeHWND;
#else
constexpr const char* kPlatformType = vst3::kPlatformTypeX11EmbedWindowID;
#endif

// In 64 bits: a host's rectangle may reach from any 32-bit value to any other.
std::int64_t extent(vst3::int32 from, vst3::int32 to) {
    return static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
}

// Compares the extents and ignores the position: a rectangle from (10, 20) to (326, 166) passes as
// 316 by 146.
bool isFixedSize(const vst3::ViewRect& rect) {
    return extent(rect.left, rect.right) == FilterEditor::kWidth &&
           extent(rect.top, rect.bottom) == FilterEditor::kHeight;
}

// The end of a side of the given length from start; a start too near the
// end of the range moves back so that the side fits.
vst3::int32 placeSide(vst3::int32& start, vst3::int32 length) {
    // Tested by subtraction, because start + length could itself overflow. With a length of 316, a
    // start of 2147483600 moves back to 2147483331 and the side ends exactly at INT32_MAX.
    if (start > INT32_MAX - length) start = INT32_MAX - length;
    return start + length;
}

}  // namespace

// The reference keeps the plug-in alive as long as the view, but not its editor: terminate() may
// delete that earlier. So the editor is fetched anew for each use and checked for null.
Vst3EditorView::Vst3EditorView(Vst3Plugin* owner) noexcept : plugin(owner) { plugin->addRef(); }

Vst3EditorView::~Vst3EditorView() {
    // Must run before the plug-in is released: it closes the editor through the plug-in and takes
    // this object's handlers out of the run loop. It does nothing when the view is not attached.
    removed();
    plugin->release();
}

vst3::tresult Vst3EditorView::queryInterface(const vst3::TUID interfaceId, void** object) {
    if (object == nullptr) return vst3::kInvalidArgument;
    void* found = nullptr;
    if (vst3::FUnknown::iid.matches(interfaceId) || vst3::IPlugView::iid.matches(interfaceId)) {
        // FUnknown is answered with the IPlugView pointer each time, so a host comparing FUnknown
        // pointers sees one object.
        found = static_cast<vst3::IPlugView*>(this);
    } else if (vst3::linux_ui::IEventHandler::iid.matches(interfaceId)) {
        found = static_cast<vst3::linux_ui::IEventHandler*>(this);
    } else if (vst3::linux_ui::ITimerHandler::iid.matches(interfaceId)) {
        found = static_cast<vst3::linux_ui::ITimerHandler*>(this);
    }
    *object = found;
    if (found == nullptr) return vst3::kNoInterface;
    addRef();
    return vst3::kResultOk;
}

vst3::uint32 Vst3EditorView::addRef() { return ++references; }

vst3::uint32 Vst3EditorView::release() {
    // The count is kept in a local, since the member is gone after the delete.
    const vst3::uint32 left = --references;
    if (left == 0) delete this;
    return left;
}

vst3::tresult Vst3EditorView::isPlatformTypeSupported(vst3::FIDString type) {
    return type != nullptr && std::strcmp(type, kPlatformType) == 0 ? vst3::kResultTrue
                                                                    : vst3::kResultFalse;
}

vst3::tresult Vst3EditorView::attached(void* parent, vst3::FIDString type) {
    FilterEditor* editor = plugin->getEditor();
    // The plug-in has one editor, shared by its views, so a second view is refused while the first
    // has it open.
    if (isAttached || editor == nullptr || editor->isOpen() || parent == nullptr ||
        isPlatformTypeSupported(type) != vst3::kResultTrue) {
        return vst3::kResultFalse;
    }
    try {
        // A refusal and an exception both leave isAttached false, so the host may try again.
        if (!editor->open(parent)) return vst3::kResultFalse;
    } catch (...) {
        return vst3::kResultFalse;
    }
    isAttached = true;
#ifndef _WIN32
    // Without the host's run loop nothing would deliver the window's events.
    void* found = nullptr;
    if (frame != nullptr &&
        frame->queryInterface(vst3::linux_ui::IRunLoop::iid.data(), &found) == vst3::kResultOk &&
        found != nullptr) {
        // The reference queryInterface() handed over is kept until leaveRunLoop() releases it.
        runLoop = static_cast<vst3::linux_ui::IRunLoop*>(found);
        const int descriptor = editor->eventDescriptor();
        // Without a descriptor to watch, the timer alone drives the editor.
        if (descriptor >= 0) {
            runLoop->registerEventHandler(static_cast<vst3::linux_ui::IEventHandler*>(this),
                                          descriptor);
        }
        runLoop->registerTimer(static_cast<vst3::linux_ui::ITimerHandler*>(this),
                               kIdleMilliseconds);
    }
#endif
    return vst3::kResultOk;
}

vst3::tresult Vst3EditorView::removed() {
    if (!isAttached) return vst3::kResultFalse;
    // The handlers go before the window closes, so the run loop does not keep watching the
    // descriptor of a closed window.
    leaveRunLoop();
    if (FilterEditor* editor = plugin->getEditor()) editor->close();
    isAttached = false;
    return vst3::kResultOk;
}

void Vst3EditorView::leaveRunLoop() noexcept {
    // Null on Windows, when the host offered no run loop, or after an earlier call.
    if (runLoop == nullptr) return;
    runLoop->unregisterEventHandler(static_cast<vst3::linux_ui::IEventHandler*>(this));
    runLoop->unregisterTimer(static_cast<vst3::linux_ui::ITimerHandler*>(this));
    runLoop->release();
    runLoop = nullptr;
}

vst3::tresult Vst3EditorView::getSize(vst3::ViewRect* size) {
    if (size == nullptr) return vst3::kInvalidArgument;
    *size = vst3::ViewRect{0, 0, FilterEditor::kWidth, FilterEditor::kHeight};
    return vst3::kResultOk;
}

vst3::tresult Vst3EditorView::onSize(vst3::ViewRect* newSize) {
    if (newSize == nullptr) return vst3::kInvalidArgument;
    return isFixedSize(*newSize) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult Vst3EditorView::setFrame(vst3::IPlugFrame* newFrame) {
    // Kept without a reference of its own. attached() looks for the run loop here, so the frame
    // has to be set before the view is attached.
    frame = newFrame;
    return vst3::kResultOk;
}

vst3::tresult Vst3EditorView::checkSizeConstraint(vst3::ViewRect* rect) {
    if (rect == nullptr) return vst3::kInvalidArgument;
    // Judged before the rectangle is rewritten. A request of 0, 0, 400, 300 comes back as 0, 0,
    // 316, 146 together with kResultFalse.
    const bool fits = isFixedSize(*rect);
    rect->right = placeSide(rect->left, FilterEditor::kWidth);
    rect->bottom = placeSide(rect->top, FilterEditor::kHeight);
    return fits ? vst3::kResultTrue : vst3::kResultFalse;
}

void Vst3EditorView::onFDIsSet(vst3::linux_ui::FileDescriptor) { idleEditor(); }

void Vst3EditorView::onTimer() { idleEditor(); }

void Vst3EditorView::idleEditor() noexcept {
    FilterEditor* editor = plugin->getEditor();
    // A call may still arrive after the plug-in was terminated and its editor deleted.
    if (!isAttached || editor == nullptr || !editor->isOpen()) return;
    try {
        editor->idle();
    } catch (...) {
        // The kit reports failures by exception; an idle step that failed
        // is left out, the next one runs as usual.
    }
}
