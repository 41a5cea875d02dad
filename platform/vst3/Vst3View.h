// The VST 3 window side: IPlugView, the host's IPlugFrame, and on Linux the
// host's run loop through which a view gets its file descriptor and timer calls.
#pragma once

#include "platform/vst3/Vst3Base.h"

namespace vst3 {

// Fixes the binary shape of the window half, with sizes given as edges: width is right minus left.
// A host asks which window type the view takes, gives it a frame, attaches it to a parent window,
// and ends with removed. A view that wants another size asks the frame through resizeView, and the
// host answers with onSize. On Linux the view registers handlers with the host's run loop and must
// unregister them before it goes away.
struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

// Compare the text, not the pointer: the host passes its own copy of the string.
constexpr const char* kPlatformTypeHWND = "HWND";
constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// Needed ahead of setFrame, as the two classes name each other.
class IPlugFrame;

class IPlugView : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
    virtual tresult TOVERA_VST3_CALL isPlatformTypeSupported(FIDString type) = 0;
    // For X11 the parent argument is the window's id number cast to a pointer, so it must not be
    // dereferenced.
    virtual tresult TOVERA_VST3_CALL attached(void* parent, FIDString type) = 0;
    virtual tresult TOVERA_VST3_CALL removed() = 0;
    virtual tresult TOVERA_VST3_CALL onWheel(float distance) = 0;
    virtual tresult TOVERA_VST3_CALL onKeyDown(char16 key, std::int16_t keyCode,
                                               std::int16_t modifiers) = 0;
    virtual tresult TOVERA_VST3_CALL onKeyUp(char16 key, std::int16_t keyCode,
                                             std::int16_t modifiers) = 0;
    virtual tresult TOVERA_VST3_CALL getSize(ViewRect* size) = 0;
    virtual tresult TOVERA_VST3_CALL onSize(ViewRect* newSize) = 0;
    virtual tresult TOVERA_VST3_CALL onFocus(TBool state) = 0;
    virtual tresult TOVERA_VST3_CALL setFrame(IPlugFrame* frame) = 0;
    // Yes is kResultTrue, which is 0, so a plain truth test reads the answer backwards.
    virtual tresult TOVERA_VST3_CALL canResize() = 0;
    virtual tresult TOVERA_VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;

protected:
    ~IPlugView() = default;
};

class IPlugFrame : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
    virtual tresult TOVERA_VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;

protected:
    ~IPlugFrame() = default;
};

namespace linux_ui {

using FileDescriptor = int;
using TimerInterval = std::uint64_t;

class IEventHandler : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
    // The descriptor tells a handler registered for several which one is ready, while onTimer gets
    // no such hint.
    virtual void TOVERA_VST3_CALL onFDIsSet(FileDescriptor fd) = 0;

protected:
    ~IEventHandler() = default;
};

class ITimerHandler : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
    virtual void TOVERA_VST3_CALL onTimer() = 0;

protected:
    ~ITimerHandler() = default;
};

class IRunLoop : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
    virtual tresult TOVERA_VST3_CALL registerEventHandler(IEventHandler* handler,
                                                          FileDescriptor fd) = 0;
    // Names the handler alone, so the call cannot single out one of its descriptors.
    virtual tresult TOVERA_VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult TOVERA_VST3_CALL registerTimer(ITimerHandler* handler,
                                                   TimerInterval milliseconds) = 0;
    virtual tresult TOVERA_VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;

protected:
    ~IRunLoop() = default;
};

}  // namespace linux_ui

}  // namespace vst3
