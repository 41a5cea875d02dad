// tovera_gui_pictures OUT_DIR: draws the editor panel with its controls, and
// each control at a few values, headless, as PNG files for people to look at.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/ClipIndicator.h"
#include "editor/DualSlider.h"
#include "editor/ReadoutText.h"
#include "editor/SlopeSelector.h"
#include "editor/pictures/PngFile.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CParamDisplay.h"
#include "params/LogFrequencyMapping.h"
#include "platform/gui/headless/HeadlessBackend.h"

namespace {

// Builds the editor's panel without an effect or a host, then sets control values by hand and
// writes a PNG after each change. Panel creates the bitmaps, the controls and the mapping; save()
// draws the whole frame and cuts one rectangle out of the window's pixels. The controls have no
// listener, so moving the slider does not change the read-outs, and each picture keeps whatever
// the earlier ones set. The menu picture is taken differently, from inside the simulated mouse
// press.
struct Panel {
    CFrame frame{CRect(0, 0, 316, 146), nullptr, nullptr};
    SlopeSelector* selector = nullptr;
    DualSlider* slider = nullptr;
    CParamDisplay* left = nullptr;
    CParamDisplay* right = nullptr;
    ClipIndicator* clip = nullptr;
    CParamDisplay* version = nullptr;
    LogFrequencyMapping* mapping = new LogFrequencyMapping();
    std::string versionText = "1.1.0";

    Panel() {
        auto* background = new CBitmap(128);
        frame.setBackground(background);
        // Gives up the creator's reference once the frame has the bitmap.
        background->forget();
        std::vector<CBitmap*> bitmaps;
        for (long id = 129; id <= 138; ++id) bitmaps.push_back(new CBitmap(id));
        // Ids start at 129, so bitmap(130) is element 1.
        auto bitmap = [&](long id) { return bitmaps[static_cast<std::size_t>(id - 129)]; };
        selector = new SlopeSelector(CRect(8, 10, 198, 37), nullptr, 1, 10, bitmap(130), bitmap(129));
        frame.addView(selector);
        slider = new DualSlider(CRect(33, 55, 222, 110), nullptr, 2, bitmap(133), bitmap(135),
                                bitmap(134), 49);
        frame.addView(slider);
        left = readout(CRect(252, 60, 303, 73), bitmap(132), formatCutoff, mapping,
                       kNormalFontSmaller, kBlackCColor);
        right = readout(CRect(252, 89, 303, 102), bitmap(131), formatCutoff, mapping,
                        kNormalFontSmaller, kBlackCColor);
        // The "-" entry fills index 1, so that the other indexes match FilterEditor::HoldMode: 2
        // is one second, 3 six seconds, 4 infinite.
        clip = new ClipIndicator(CRect(265, 16, 285, 23), nullptr, 4, {136, 137},
                                 {"Reset", "-", "Hold 1 sec", "Hold 6 sec", "Hold infinite"});
        clip->setHoldMode(3);
        frame.addView(clip);
        version = readout(CRect(237, 123, 313, 139), bitmap(138), showVersionText, &versionText,
                          kNormalFontVerySmall, kGreyCColor);
        // Only now may the creator's references go, since the controls built above take their own,
        // as StepSelector does with remember().
        for (CBitmap* b : bitmaps) b->forget();
    }
    ~Panel() { mapping->release(); }
    // A copy would release the mapping twice, and its version read-out would still point at the
    // first panel's versionText.
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    CParamDisplay* readout(const CRect& r, CBitmap* background, CParamDisplay::StringConvert text,
                           void* userData, CFont font, const CColor& color) {
        auto* display = new CParamDisplay(r, background);
        display->setFont(font);
        display->setFontColor(color);
        display->setHoriAlign(kCenterText);
        display->setStringConvert(text, userData);
        frame.addView(display);
        return display;
    }
};

// Draws the whole frame and saves the area of r.
bool save(Panel& panel, const std::string& path, const CRect& r, int scale = 1) {
    panel.frame.draw();
    const PixelBuffer& shown = gui::headless().window()->shown();
    PixelBuffer part(r.width(), r.height());
    // The source offset is the corner of r: for (238, 56, 308, 106) a 70 x 50 piece is taken
    // starting at 238, 56.
    part.copyFrom(shown, part.bounds(), CPoint(r.left, r.top), part.bounds(), false);
    const bool ok = writePng(path, part, scale);
    if (!ok) std::fprintf(stderr, "tovera_gui_pictures: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovera_gui_pictures OUT_DIR\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    // Must come before Panel, whose constructor already makes the frame and bitmaps.
    gui::useBackend(&gui::headless());
    Panel panel;
    const CRect all(0, 0, 316, 146);
    bool ok = true;

    panel.selector->setValue(4.0f / 9.0f);
    // The slider and read-outs work on normalized values, so the hertz figures go through the
    // mapping first.
    const float left = static_cast<float>(panel.mapping->toNormalized(250.0));
    const float right = static_cast<float>(panel.mapping->toNormalized(1200.0));
    panel.slider->setValues(left, right);
    panel.left->setValue(left);
    panel.right->setValue(right);
    panel.clip->setValue(1.0f);
    // &= does not short-circuit: after a failed write the remaining pictures are still attempted,
    // and the exit code becomes 1.
    ok &= save(panel, out + "panel.png", all);
    ok &= save(panel, out + "panel-x3.png", all, 3);

    for (int step : {0, 4, 9}) {
        panel.selector->setValue(static_cast<float>(step) / 9.0f);
        ok &= save(panel, out + "slope-step" + std::to_string(step) + ".png",
                   panel.selector->getViewSize(), 3);
    }
    // Both handles at the left end, both at the middle, nearly touching, and the left value above
    // the right.
    const float pairs[][2] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.3f, 0.33f}, {1.0f, 0.2f}};
    for (const auto& p : pairs) {
        panel.slider->setValues(p[0], p[1]);
        char name[64];
        std::snprintf(name, sizeof name, "slider-%.2f-%.2f.png", static_cast<double>(p[0]),
                      static_cast<double>(p[1]));
        ok &= save(panel, out + name, panel.slider->getViewSize(), 3);
    }
    for (float v : {0.0f, 1.0f}) {
        panel.clip->setValue(v);
        // Wider than the light itself (265, 16, 285, 23), so that its surroundings show.
        ok &= save(panel, out + (v > 0 ? "clip-on.png" : "clip-off.png"),
                   CRect(255, 10, 295, 38), 3);
    }
    // The low end, a value just under the switch to kHz, and a high one. The file name truncates,
    // so 999.8 gives readout-999hz.png.
    for (double hz : {20.0, 999.8, 22000.0}) {
        panel.left->setValue(static_cast<float>(panel.mapping->toNormalized(hz)));
        ok &= save(panel, out + "readout-" + std::to_string(static_cast<int>(hz)) + "hz.png",
                   CRect(238, 56, 308, 106), 3);
    }

    // The hold menu, looked at while it is open.
    panel.frame.draw();
    gui::HeadlessWindow* window = gui::headless().window();
    PixelBuffer withMenu;
    // The menu is on screen only while press() is running, so the pixels are copied from within
    // its event pumping, at the third pump.
    window->setPumpObserver([&](gui::HeadlessWindow& w) {
        if (w.pumpCount() == 3) withMenu = w.shown();
    });
    const CPoint at(275, 19);
    // Right button down on the light, held there, dragged to 290, 66 and released.
    window->press({{at, kRButton}, {at, kRButton}, {CPoint(290, 66), kRButton},
                   {CPoint(290, 66), 0}});
    // The observer refers to the local withMenu, so it must not stay installed.
    window->setPumpObserver(nullptr);
    // An empty buffer means the third pump never came; nothing is written and the run counts as
    // failed.
    ok &= withMenu.width() > 0 && writePng(out + "clip-menu.png", withMenu, 3);
    return ok ? 0 : 1;
}
