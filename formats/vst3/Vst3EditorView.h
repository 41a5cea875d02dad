// Vst3EditorView: the effect's editor as a VST 3 plug view, embedded in the
// host's window, 316 x 146 and not resizable. On Linux the window's events
// and the idle work run from the host's run loop, offered through the frame.
#pragma once

#include <atomic>

#include "platform/vst3/Vst3View.h"

class Vst3Plugin;

// Every operation runs on the host's UI thread ([editor]), as VST 3 asks.
class Vst3EditorView final : public vst3::IPlugView,
                             public vst3::linux_ui::IEventHandler,
                             public vst3::linux_ui::ITimerHandler {
public:
    // The idle step's period: the clip light's timing and the redraws.
    static constexpr vst3::linux_ui::TimerInterval kIdleMilliseconds = 20;

    // Holds a reference to plugin for its whole life; the count starts at 1.
    explicit Vst3EditorView(Vst3Plugin* plugin) noexcept;
    Vst3EditorView(const Vst3EditorView&) = delete;
    Vst3EditorView& operator=(const Vst3EditorView&) = delete;

    vst3::tresult TOVERA_VST3_CALL queryInterface(const vst3::TUID interfaceId,
                                                  void** object) override;
    vst3::uint32 TOVERA_VST3_CALL addRef() override;
    vst3::uint32 TOVERA_VST3_CALL release() override;

    vst3::tresult TOVERA_VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
    // Opens the editor in parent; refused while the editor is open elsewhere.
    vst3::tresult TOVERA_VST3_CALL attached(void* parent, vst3::FIDString type) override;
    vst3::tresult TOVERA_VST3_CALL removed() override;
    vst3::tresult TOVERA_VST3_CALL onWheel(float) override { return vst3::kResultFalse; }
    vst3::tresult TOVERA_VST3_CALL onKeyDown(vst3::char16, std::int16_t, std::int16_t) override {
        return vst3::kResultFalse;
    }
    vst3::tresult TOVERA_VST3_CALL onKeyUp(vst3::char16, std::int16_t, std::int16_t) override {
        return vst3::kResultFalse;
    }
    vst3::tresult TOVERA_VST3_CALL getSize(vst3::ViewRect* size) override;
    vst3::tresult TOVERA_VST3_CALL onSize(vst3::ViewRect* newSize) override;
    vst3::tresult TOVERA_VST3_CALL onFocus(vst3::TBool) override { return vst3::kResultOk; }
    vst3::tresult TOVERA_VST3_CALL setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult TOVERA_VST3_CALL canResize() override { return vst3::kResultFalse; }
    vst3::tresult TOVERA_VST3_CALL checkSizeConstraint(vst3::ViewRect* rect) override;

    // The host's run loop: the X11 connection is readable, the timer fired.
    void TOVERA_VST3_CALL onFDIsSet(vst3::linux_ui::FileDescriptor fd) override;
    void TOVERA_VST3_CALL onTimer() override;

private:
    ~Vst3EditorView();

    void idleEditor() noexcept;
    void leaveRunLoop() noexcept;

    std::atomic<vst3::uint32> references{1};
    Vst3Plugin* plugin;
    vst3::IPlugFrame* frame = nullptr;
    vst3::linux_ui::IRunLoop* runLoop = nullptr;
    bool isAttached = false;
};
