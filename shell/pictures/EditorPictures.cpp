// tovera_gui_pictures OUT_DIR: the plug-in's own editor, opened on the
// headless backend, drawn as PNG files for people to look at: the whole panel,
// and each control at a few values. Values reach the editor the way a host's
// do (parameters, audio for the clip light, mouse presses for the menu).
#include <cstdio>
#include <string>
#include <vector>

#include "editor/DualSlider.h"
#include "editor/FilterEditor.h"
#include "editor/SlopeSelector.h"
#include "params/ParamIndex.h"
#include "params/ParamMapping.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/headless/HeadlessBackend.h"
#include "shell/FilterEffect.h"
#include "shell/PluginEntry.h"
#include "shell/pictures/PngFile.h"

namespace {

VstIntPtr VST_CALL pictureHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The effect with its editor open on the headless backend.
class OpenEditor {
public:
    OpenEditor() {
        record = createEffectInstance(pictureHost);
        if (record == nullptr) return;
        effect = static_cast<FilterEffect*>(record->object);
        editor = static_cast<FilterEditor*>(effect->getEditor());
        editor->setBackend(gui::headless());
        if (!editor->open(nullptr)) editor = nullptr;
    }
    ~OpenEditor() {
        if (record != nullptr) record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

    bool ready() const { return editor != nullptr; }
    // A host's parameter change; the editor shows it at once (same thread).
    void set(VstInt32 index, float value) { record->setParameter(record, index, value); }
    float normalizedHz(double hz) const {
        return static_cast<float>(effect->getCutoffMapping()->toNormalized(hz));
    }
    // One block of audio peaking at level, then the editor's idle.
    void play(float level) {
        std::vector<float> left(64, level), right(64, level), outLeft(64), outRight(64);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        record->processReplacing(record, inputs, outputs, 64);
        editor->idle();
    }
    // Draws the whole window and saves the area of r.
    bool save(const std::string& path, const CRect& r, int scale = 1) {
        editor->getFrame()->draw();
        const PixelBuffer& shown = gui::headless().window()->shown();
        PixelBuffer part(r.width(), r.height());
        part.copyFrom(shown, part.bounds(), CPoint(r.left, r.top), part.bounds(), false);
        const bool ok = writePng(path, part, scale);
        if (!ok) std::fprintf(stderr, "tovera_gui_pictures: cannot write %s\n", path.c_str());
        return ok;
    }

    AEffect* record = nullptr;
    FilterEffect* effect = nullptr;
    FilterEditor* editor = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovera_gui_pictures OUT_DIR\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    OpenEditor shown;
    if (!shown.ready()) {
        std::fprintf(stderr, "tovera_gui_pictures: the editor cannot be opened\n");
        return 1;
    }
    FilterEditor& editor = *shown.editor;
    const CRect all(0, 0, FilterEditor::kWidth, FilterEditor::kHeight);
    const CRect clipArea(255, 10, 295, 38);
    bool ok = true;

    // The clip light off, before any audio.
    ok &= shown.save(out + "clip-off.png", clipArea, 3);

    shown.set(kSlope, 4.0f / 9.0f);
    shown.set(kLeftCutoff, shown.normalizedHz(250.0));
    shown.set(kRightCutoff, shown.normalizedHz(1200.0));
    shown.play(2.0f);  // lights the clip light
    ok &= shown.save(out + "clip-on.png", clipArea, 3);
    ok &= shown.save(out + "panel.png", all);
    ok &= shown.save(out + "panel-x3.png", all, 3);

    for (int step : {0, 4, 9}) {
        shown.set(kSlope, static_cast<float>(step) / 9.0f);
        ok &= shown.save(out + "slope-step" + std::to_string(step) + ".png",
                         editor.getSlopeSelector()->getViewSize(), 3);
    }
    const float pairs[][2] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.3f, 0.33f}, {1.0f, 0.2f}};
    for (const auto& p : pairs) {
        shown.set(kLeftCutoff, p[0]);
        shown.set(kRightCutoff, p[1]);
        char name[64];
        std::snprintf(name, sizeof name, "slider-%.2f-%.2f.png", static_cast<double>(p[0]),
                      static_cast<double>(p[1]));
        ok &= shown.save(out + name, editor.getCutoffSlider()->getViewSize(), 3);
    }
    shown.set(kRightCutoff, shown.normalizedHz(1200.0));
    for (double hz : {20.0, 999.8, 22000.0}) {
        shown.set(kLeftCutoff, shown.normalizedHz(hz));
        ok &= shown.save(out + "readout-" + std::to_string(static_cast<int>(hz)) + "hz.png",
                         CRect(238, 56, 308, 106), 3);
    }

    // The hold menu, looked at while it is open.
    editor.getFrame()->draw();
    gui::HeadlessWindow* window = gui::headless().window();
    PixelBuffer withMenu;
    const int pumpsBefore = window->pumpCount();
    window->setPumpObserver([&](gui::HeadlessWindow& w) {
        if (w.pumpCount() == pumpsBefore + 3) withMenu = w.shown();
    });
    const CPoint at(275, 19);
    window->press(
        {{at, kRButton}, {at, kRButton}, {CPoint(290, 66), kRButton}, {CPoint(290, 66), 0}});
    window->setPumpObserver(nullptr);
    ok &= withMenu.width() > 0 && writePng(out + "clip-menu.png", withMenu, 3);
    return ok ? 0 : 1;
}
