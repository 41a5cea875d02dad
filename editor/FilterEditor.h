// FilterEditor: the plug-in's window, a 316 x 146 bitmap panel with the slope
// selector, the two-handle cut-off slider, the two cut-off read-outs, the clip
// light with its hold menu and the version read-out. It lives as long as the
// effect; its window, frame and controls exist only while it is open.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/CControlListener.h"

class CBitmap;
class CParamDisplay;
class CView;
class ClipIndicator;
class DualSlider;
class EditedEffect;
class ParamMapping;
class SlopeSelector;

class FilterEditor : public AEffGUIEditor, public CControlListener {
public:
    enum Tag : int { kSlopeTag = 1, kCutoffTag = 2, kClipTag = 4 };
    enum HoldMode : int {
        kHoldReset = 0,
        kHoldOneSecond = 2,
        kHoldSixSeconds = 3,
        kHoldInfinite = 4
    };
    static constexpr int kWidth = 316;
    static constexpr int kHeight = 146;

    // edited is what the editor edits. A VST 2.x effect passes itself as
    // owner too, which then holds and deletes the editor; other formats pass
    // null and delete it themselves. The editor retains cutoffMapping.
    // Throws UException: missing collaborator for a null edited or mapping,
    // allocation failed when the background cannot be made.
    FilterEditor(AudioEffect* owner, EditedEffect* edited, ParamMapping* cutoffMapping);
    ~FilterEditor() override;

    // [editor] Builds the window in the host's window ptr; true on
    // success or when already open. Any failure leaves the editor closed.
    bool open(void* ptr) override;
    // [editor] Tears the window down; the hold mode stays.
    void close() override;
    bool isOpen() override { return opened; }
    // [editor] The host's editor idle and the kit's idle pump.
    void idle() override;
    // [any thread] Parameter index now has this normalized value. On the
    // editor's thread the controls follow at once (marked dirty), and a value
    // handed over earlier for the index is dropped, being older; from any
    // other thread the value is handed over and shown at the next idle.
    void setParameter(VstInt32 index, float value) override;

    // [editor] A control reports a change by the user.
    void valueChanged(CDrawContext* context, CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    // [any thread] The effect pushed a whole program; the next idle redraws
    // the selector and the slider.
    void requestRedraw() { redrawPending = true; }
    // [any thread] The sample rate that limits linked cut-off moves.
    void setSampleRate(float rate) { sampleRate = rate; }

    // [editor] Every idle while open: polls the peaks and runs the clip
    // light's hold timing.
    void updateClipIndicator();

    // [editor] For tests and the picture: state and controls (controls only
    // while open).
    float getCutoffOffset() const { return cutoffOffset; }
    bool isClipLit() const { return clipLit; }
    int getHoldMode() const { return holdMode; }
    bool isRedrawPending() const { return redrawPending; }
    float getSampleRate() const { return sampleRate; }
    const std::string& getVersionText() const { return versionText; }
    SlopeSelector* getSlopeSelector() const { return slopeSelector; }
    DualSlider* getCutoffSlider() const { return cutoffSlider; }
    CParamDisplay* getLeftReadout() const { return leftReadout; }
    CParamDisplay* getRightReadout() const { return rightReadout; }
    ClipIndicator* getClipIndicator() const { return clipIndicator; }
    CParamDisplay* getVersionReadout() const { return versionReadout; }

private:
    static constexpr int kParameterCount = 3;
    static constexpr long kFirstBitmap = 129;
    static constexpr int kBitmapCount = 10;

    void build(void* ptr);
    void releaseBitmaps();
    // Hands view to the frame; a view the frame could not take is dropped.
    void attach(CView* view);
    CBitmap* bitmap(long id) const;
    CParamDisplay* addReadout(int left, int top, long backgroundId, CFont font, const CColor& color,
                              void (*text)(float, char*, void*), void* userData);
    void apply(VstInt32 index, float value);
    void applyHandedOver();
    void sliderChanged();
    // One parameter change made in the editor, reported to the host.
    void change(VstInt32 index, float value);
    void endEdits();
    float offsetOf(float left, float right) const;
    void showClip(bool lit);

    std::atomic<bool> opened{false};
    std::atomic<bool> redrawPending{false};
    float cutoffOffset = 0.0f;
    bool clipLit = false;
    std::uint32_t holdDeadline = 0;
    std::atomic<float> sampleRate{44100.0f};
    std::vector<long> clipBitmapIds;
    std::vector<std::string> holdMenuEntries;
    int holdMode = kHoldSixSeconds;
    std::string versionText;
    EditedEffect* edited;
    ParamMapping* cutoffMapping;
    CBitmap* background = nullptr;
    std::array<CBitmap*, kBitmapCount> bitmaps{};
    SlopeSelector* slopeSelector = nullptr;
    CParamDisplay* leftReadout = nullptr;
    CParamDisplay* rightReadout = nullptr;
    DualSlider* cutoffSlider = nullptr;
    ClipIndicator* clipIndicator = nullptr;
    CParamDisplay* versionReadout = nullptr;

    // The thread the window was opened on (read from any thread), and values
    // other threads handed over for it (bit i of handedOver: handedValues[i]
    // waits).
    std::atomic<std::thread::id> editorThread{};
    std::array<std::atomic<float>, kParameterCount> handedValues{};
    std::atomic<unsigned> handedOver{0};
    // Parameters the user's current gesture has begun editing (bit per index).
    unsigned editing = 0;
    bool inGesture = false;
};
