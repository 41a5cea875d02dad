// Lv2Ui: the host's features read, the editor made and opened, and the port
// protocol turned into the editor's normalized values and back.
#include "formats/lv2/Lv2Ui.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Allocate.h"
#include "editor/FilterEditor.h"
#include "formats/lv2/Lv2Ports.h"
#include "params/CutoffLimits.h"
#include "params/LogFrequencyMapping.h"
#include "params/ParamIndex.h"
#include "params/StepMapping.h"

namespace {

// Program 0's values, which the plug-in's ports default to.
constexpr float kDefaultCutoffHz = 4000.0f;
constexpr float kDefaultSlope = 24.0f;  // dB/Oct

bool isFeature(const LV2_Feature* feature, const char* uri) {
    return std::strcmp(feature->URI, uri) == 0;
}

}  // namespace

// What create needs from the host's feature list, gathered in one pass. It lives only during
// create; of its pointers, the Lv2Ui keeps just touch.
struct Lv2Ui::HostFeatures {
    void* parent = nullptr;
    bool idle = false;
    const LV2UI_Resize* resize = nullptr;
    const LV2UI_Touch* touch = nullptr;
    const LV2_URID_Map* map = nullptr;
    const LV2_Options_Option* options = nullptr;

    explicit HostFeatures(const LV2_Feature* const* features) {
        // The list ends at a null entry; a null list leaves all defaults, which create then
        // rejects for want of a parent.
        for (; features != nullptr && *features != nullptr; ++features) {
            const LV2_Feature* feature = *features;
            if (feature->URI == nullptr) continue;
            if (isFeature(feature, LV2_UI__parent)) parent = feature->data;
            // Only the presence of this feature counts; its data is not used.
            if (isFeature(feature, LV2_UI__idleInterface)) idle = true;
            if (isFeature(feature, LV2_UI__resize))
                resize = static_cast<const LV2UI_Resize*>(feature->data);
            if (isFeature(feature, LV2_UI__touch))
                touch = static_cast<const LV2UI_Touch*>(feature->data);
            if (isFeature(feature, LV2_URID__map))
                map = static_cast<const LV2_URID_Map*>(feature->data);
            if (isFeature(feature, LV2_OPTIONS__options))
                options = static_cast<const LV2_Options_Option*>(feature->data);
        }
    }

    // The host's sample rate among the options, or 0 when it gives none
    // that the filter supports.
    float sampleRate() const {
        // Option keys and types are numbers assigned by the host's map, so without it no option
        // can be recognized.
        if (map == nullptr || map->map == nullptr || options == nullptr) return 0.0f;
        const LV2_URID key = map->map(map->handle, LV2_PARAMETERS__sampleRate);
        const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
        const LV2_URID doubleType = map->map(map->handle, LV2_ATOM__Double);
        // The array ends at an element whose key is 0 and whose value is null.
        for (const LV2_Options_Option* o = options; o->key != 0 || o->value != nullptr; ++o) {
            if (o->key != key || o->value == nullptr) continue;
            double rate = 0.0;
            if (o->type == floatType && o->size == sizeof(float)) {
                rate = *static_cast<const float*>(o->value);
            } else if (o->type == doubleType && o->size == sizeof(double)) {
                rate = *static_cast<const double*>(o->value);
            }
            // Compared as a double before narrowing to float. An unrecognized type leaves 0, which
            // fails here like a NaN does, and the search goes on.
            if (rate >= kMinSampleRate && rate <= kMaxSampleRate) return static_cast<float>(rate);
        }
        return 0.0f;
    }
};

Lv2Ui* Lv2Ui::create(LV2UI_Write_Function write, LV2UI_Controller controller,
                     const LV2_Feature* const* features, LV2UI_Widget* widget) noexcept {
    const HostFeatures host(features);
    // Idle support is required because the editor's events and redraws run only from the host's
    // idle calls.
    if (host.parent == nullptr || !host.idle || write == nullptr || widget == nullptr) {
        return nullptr;
    }
    Lv2Ui* ui = new (std::nothrow) Lv2Ui(write, controller, host);
    if (ui == nullptr) return nullptr;
    try {
        // An allocation that throws in here may leave editor null, which the destructor allows
        // for.
        ui->build(host.sampleRate());
    } catch (...) {
        delete ui;
        return nullptr;
    }
    // Opened only after build has given the editor its mapping and starting values.
    if (!ui->editor->open(host.parent)) {
        delete ui;
        return nullptr;
    }
    *widget = reinterpret_cast<LV2UI_Widget>(ui->editor->nativeHandle());
    if (host.resize != nullptr && host.resize->ui_resize != nullptr) {
        host.resize->ui_resize(host.resize->handle, FilterEditor::kWidth, FilterEditor::kHeight);
    }
    return ui;
}

// Keeps the host's touch pointer itself, not a copy, so the host's structure has to stay valid as
// long as the UI.
Lv2Ui::Lv2Ui(LV2UI_Write_Function writeFunction, LV2UI_Controller hostController,
             const HostFeatures& features) noexcept
    : write(writeFunction), controller(hostController), touchFeature(features.touch) {}

Lv2Ui::~Lv2Ui() {
    // The editor goes first, while the mappings and this object, to which it was given pointers,
    // still exist.
    if (editor != nullptr) {
        editor->close();
        delete editor;
    }
}

void Lv2Ui::build(float rate) {
    cutoffMapping = CountedRef<ParamMapping>(allocate<LogFrequencyMapping>());
    slopeMapping = CountedRef<ParamMapping>(allocate<StepMapping>());
    // Set before the defaults are normalized below, so they are converted with the mapping at the
    // host's rate. A rate of 0 means unknown and leaves the mapping and the editor as constructed.
    if (rate > 0.0f) cutoffMapping->setSampleRate(rate);
    editor = allocate<FilterEditor>(nullptr, this, cutoffMapping.get());
    if (rate > 0.0f) editor->setSampleRate(rate);
    const float defaults[3] = {kDefaultCutoffHz, kDefaultCutoffHz, kDefaultSlope};
    for (int index = 0; index < kNumParams; ++index) {
        plain[index] = defaults[index];
        normalized[index] = toNormalized(index, defaults[index]);
        editor->setParameter(index, normalized[index]);
    }
}

// The slope mapping works in filter orders while the port carries dB/Oct, so order 4 becomes 4 * 6
// = 24. Cut-offs are in hertz on both sides.
float Lv2Ui::toPlain(int index, float value) const noexcept {
    if (index == kSlope) {
        return static_cast<float>(slopeMapping->toPlain(value) * lv2_form::kDecibelsPerOrder);
    }
    return static_cast<float>(cutoffMapping->toPlain(value));
}

// The inverse of toPlain: a slope of 24 dB/Oct is divided by 6 and normalized as order 4.
float Lv2Ui::toNormalized(int index, float value) const noexcept {
    if (index == kSlope) {
        return static_cast<float>(slopeMapping->toNormalized(value / lv2_form::kDecibelsPerOrder));
    }
    return static_cast<float>(cutoffMapping->toNormalized(value));
}

void Lv2Ui::portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                      const void* buffer) noexcept {
    // Format 0 is LV2's plain protocol: one float holding the port's value.
    if (format != 0 || size != sizeof(float) || buffer == nullptr) return;
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    if (!std::isfinite(value)) return;
    if (port == lv2_form::kPeakPort) {
        // Several peaks may arrive between two editor reads, so the largest is kept: 0.5, 1.2, 0.8
        // leaves 1.2.
        peakSince = std::max(peakSince, value);
        return;
    }
    for (int index = 0; index < kNumParams; ++index) {
        // An echo of setParameterValue's write equals the stored plain value and is skipped, so it
        // isn't converted back and shown again.
        if (port != lv2_form::controlPortOf(index) || value == plain[index]) continue;
        plain[index] = value;
        normalized[index] = toNormalized(index, value);
        // Only the editor is told; writing to the port here would send the host its own change.
        editor->setParameter(index, normalized[index]);
    }
}

int Lv2Ui::idle() noexcept {
    if (!editor->isOpen()) return 1;
    editor->idle();
    // Asked again because handling events may have closed the window.
    return editor->isOpen() ? 0 : 1;
}

float Lv2Ui::getParameter(VstInt32 index) noexcept {
    if (index == kPeakReadout) {
        // Reading clears the peak, so each read covers only what arrived since the one before;
        // with no new event it gives 0.
        return std::exchange(peakSince, 0.0f);
    }
    return index >= 0 && index < kNumParams ? normalized[index] : 0.0f;
}

void Lv2Ui::setParameterValue(VstInt32 index, float value) noexcept {
    // NaN has to be refused before the clamp, which would let it through.
    if (index < 0 || index >= kNumParams || !std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    normalized[index] = value;
    // Stored before the write, so that an echo already matches, even one arriving during the call.
    plain[index] = toPlain(index, value);
    // Sends the plain value, not the normalized one: for the slope, index 2, that is dB/Oct on
    // port 6.
    write(controller, lv2_form::controlPortOf(index), sizeof(float), 0, &plain[index]);
    // The echo is skipped in portEvent, so the editor has to be updated here.
    editor->setParameter(index, value);
}

// Tells the host that a control is grabbed or released. Without the optional touch feature, or for
// an index with no control port, it does nothing.
void Lv2Ui::touch(VstInt32 index, bool grabbed) noexcept {
    if (touchFeature != nullptr && touchFeature->touch != nullptr && index >= 0 &&
        index < kNumParams) {
        touchFeature->touch(touchFeature->handle, lv2_form::controlPortOf(index), grabbed);
    }
}

void Lv2Ui::beginParameterEdit(VstInt32 index) noexcept { touch(index, true); }

// The value went to the port already, in setParameterValue.
void Lv2Ui::reportParameterEdit(VstInt32, float) noexcept {}

void Lv2Ui::endParameterEdit(VstInt32 index) noexcept { touch(index, false); }
