// FilterEffect: set-up and tear-down, the host's calls turned into the core's,
// the texts and answers of the format, and the editor told of the core's changes.
#include "shell/FilterEffect.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/Allocate.h"
#include "core/FilterCore.h"
#include "dsp/CutFilterEngine.h"
#include "editor/FilterEditor.h"
#include "params/ParamIndex.h"
#include "params/Parameter.h"
#include "platform/gui/PixelBuffer.h"
#include "shell/HostText.h"

namespace {

// Bounds of the texts handed to the host, terminating zero included.
constexpr std::size_t kParamNameBound = 8;
constexpr std::size_t kParamLabelBound = 8;
constexpr std::size_t kParamDisplayBound = 32;
constexpr std::size_t kProgramNameBound = 24;
constexpr std::size_t kEffectNameBound = 32;
constexpr std::size_t kProductBound = 64;
constexpr std::size_t kPinLabelBound = 64;
constexpr std::size_t kPinShortLabelBound = 7;  // leaves the field's eighth byte alone
constexpr VstInt32 kPinFlags = kVstPinIsActive | kVstPinIsStereo;

// getParameterProperties copies one record over the other as raw bytes, which needs equal sizes.
// The check covers the size only, so a change to the order or types of the fields must be made on
// both sides by hand.
static_assert(sizeof(ParameterProperties) == sizeof(VstParameterProperties),
              "the parameter side's record is the host's record");

// The texts are string literals, so the pointers stay valid for the life of the module. In both
// tables entry 0 is left and entry 1 is right, matching the pin index.
struct PinText {
    const char* label;
    const char* shortLabel;
};
constexpr PinText kInputPins[2] = {{"Quenz toVera left input", "In L"},
                                   {"Quenz toVera right input", "In R"}};
constexpr PinText kOutputPins[2] = {{"Quenz toVera left output", "Out L"},
                                    {"Quenz toVera right output", "Out R"}};

}  // namespace

// The core and the editor stay null until init. The audio calls, setParameterValue, getParameter
// and the two getters below test for that, but resume, setSampleRate and the text, program and
// chunk calls use the core directly and need a completed init.
FilterEffect::FilterEffect(audioMasterCallback master)
    : EffectBase(master, kNumPrograms, kNumParams), core(nullptr), filterEditor(nullptr) {
    setUniqueID(kUniqueId);
    setNumInputs(2);
    setNumOutputs(2);
    canMono(true);
    // Makes the host save and restore state through getChunk and setChunk instead of parameter by
    // parameter.
    programsAreChunks(true);
    canProcessReplacing(true);
}

// AudioEffect deletes the editor last.
FilterEffect::~FilterEffect() { delete core; }

void FilterEffect::init() {
    // The pointer is stored before core->init runs, so if that call throws, the destructor still
    // finds the core and frees it.
    core = allocate<FilterCore>();
    core->init();
    // The editor comes last: every step above runs without one. It attaches
    // itself to the effect (setEditor, which announces it in the flags).
    filterEditor = allocate<FilterEditor>(this, this, core->getCutoffMapping());
    // Registered after the editor pointer is set, so this effect hears of no change the core makes
    // during its own set-up.
    core->setObserver(this);
}

CutFilterEngine* FilterEffect::getEngine() const noexcept {
    return core != nullptr ? core->getEngine() : nullptr;
}

ParamMapping* FilterEffect::getCutoffMapping() const noexcept {
    return core != nullptr ? core->getCutoffMapping() : nullptr;
}

// --- the core's changes, to the editor -----------------------------------------

void FilterEffect::parameterChanged(int index, float normalized) noexcept {
    // The pointer is set only once the editor's construction has returned, so a change that
    // arrives earlier is dropped here and not queued.
    if (filterEditor != nullptr) filterEditor->setParameter(index, normalized);
}

void FilterEffect::programShown() noexcept {
    if (filterEditor != nullptr) filterEditor->requestRedraw();
}

void FilterEffect::sampleRateChanged(float rate) noexcept {
    if (filterEditor != nullptr) filterEditor->setSampleRate(rate);
}

// --- audio and set-up -----------------------------------------------------------

void FilterEffect::resume() {
    // Must come before core->resume, because it refreshes the two flags from which the channel
    // counts are taken. With only input 0 and both outputs connected, the core is resumed with 1
    // input and 2 outputs.
    checkConnections();
    core->resume(singleInput ? 1 : 2, singleOutput ? 1 : 2);
}

void FilterEffect::setSampleRate(float rate) {
    // A refused rate leaves at once: the stored rate keeps its old value, and neither the host's
    // display nor the shown program is refreshed.
    if (!core->setSampleRate(rate)) {
        return;
    }
    // Written only after the core has accepted the rate, so the base class's copy does not run
    // ahead of the core. It also comes before updateDisplay, so a host that asks again during that
    // call meets the new rate.
    sampleRate = rate;
    updateDisplay();
    core->showCurrentProgram();
}

void FilterEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept {
    // Without a core the output buffers are left exactly as the host passed them, not cleared.
    if (core != nullptr) core->processReplacing(inputs, outputs, frames);
}

void FilterEffect::processDoubleReplacing(double** inputs, double** outputs,
                                          VstInt32 frames) noexcept {
    if (core != nullptr) core->processDoubleReplacing(inputs, outputs, frames);
}

void FilterEffect::process(float** inputs, float** outputs, VstInt32 frames) noexcept {
    // The format's older process call adds to what the output buffers already hold, hence the
    // accumulating operation and not the replacing one.
    if (core != nullptr) core->processAccumulating(inputs, outputs, frames);
}

// --- parameters -------------------------------------------------------------------

void FilterEffect::setParameter(VstInt32 index, float value) noexcept {
    setParameterValue(index, value);
}

void FilterEffect::setParameterValue(VstInt32 index, float value) noexcept {
    if (core != nullptr) core->setParameter(index, value);
}

void FilterEffect::beginParameterEdit(VstInt32 index) noexcept { beginEdit(index); }

void FilterEffect::reportParameterEdit(VstInt32 index, float value) noexcept {
    automate(index, value);
}

void FilterEffect::endParameterEdit(VstInt32 index) noexcept { endEdit(index); }

float FilterEffect::getParameter(VstInt32 index) noexcept {
    return core != nullptr ? core->getParameter(index) : 0.0f;
}

void FilterEffect::getParameterLabel(VstInt32 index, char* label) {
    if (const Parameter* parameter = core->parameter(index)) {
        // The copy is finished within this one expression, so the c_str pointer is valid even if
        // the getter returns a temporary string. A bound of 8 passes at most 7 characters: a
        // longer label is cut, not refused.
        copyHostText(label, parameter->getLabel().c_str(), kParamLabelBound);
    }
}

void FilterEffect::getParameterDisplay(VstInt32 index, char* text) {
    if (const Parameter* parameter = core->parameter(index)) {
        copyHostText(text, parameter->getDisplay().c_str(), kParamDisplayBound);
    }
}

void FilterEffect::getParameterName(VstInt32 index, char* text) {
    if (const Parameter* parameter = core->parameter(index)) {
        copyHostText(text, parameter->getName().c_str(), kParamNameBound);
    }
}

bool FilterEffect::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
    // Cleared before the index is looked up, so an index without a parameter answers false and
    // leaves a zeroed record, unlike the text getters above, which leave the buffer alone.
    std::memset(properties, 0, sizeof *properties);
    const Parameter* parameter = core->parameter(index);
    if (parameter == nullptr) {
        return false;
    }
    const ParameterProperties record = parameter->getProperties();
    std::memcpy(properties, &record, sizeof record);
    return true;
}

// --- programs and chunks ------------------------------------------------------------

VstInt32 FilterEffect::getProgram() { return core->getProgram(); }

void FilterEffect::setProgram(VstInt32 program) { core->setProgram(program); }

void FilterEffect::setProgramName(char* name) { core->setProgramName(name); }

void FilterEffect::getProgramName(char* name) {
    // The name is copied inside the callback, so the reference to the core's string is not kept
    // beyond the call. At most 23 characters and the zero are written.
    core->useProgramName(core->getProgram(), [name](const std::string& text) {
        copyHostText(name, text.c_str(), kProgramNameBound);
    });
}

bool FilterEffect::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
    // The category is ignored. Valid indices run from 0 to numPrograms - 1, and for others the
    // host's buffer is not touched.
    if (index < 0 || index >= numPrograms) {
        return false;
    }
    return core->useProgramName(index, [text](const std::string& name) {
        copyHostText(text, name.c_str(), kProgramNameBound);
    });
}

bool FilterEffect::copyProgram(VstInt32 destination) {
    return destination < numPrograms && core->copyProgram(destination);
}

VstInt32 FilterEffect::getChunk(void** data, bool isPreset) {
    return static_cast<VstInt32>(core->getChunk(data, isPreset));
}

VstInt32 FilterEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    // Tested before the cast to an unsigned size, where -1 would turn into the largest possible
    // byte count and pass for a huge chunk.
    if (byteSize < 0) {
        return 0;
    }
    return core->setChunk(data, static_cast<std::size_t>(byteSize), isPreset) ? 1 : 0;
}

// --- the format's own answers -------------------------------------------------------

bool FilterEffect::pinProperties(VstInt32 index, VstPinProperties* properties, bool input) const {
    // Each side has two pins, so an index of 2 or more would read past the end of the text tables.
    if (index < 0 || index > 1) {
        return false;
    }
    const PinText& pin = (input ? kInputPins : kOutputPins)[index];
    copyHostText(properties->label, pin.label, kPinLabelBound);
    // The longest short label, "Out R", takes 6 bytes with its zero, so the bound of 7 cuts none
    // of them.
    copyHostText(properties->shortLabel, pin.shortLabel, kPinShortLabelBound);
    properties->flags = kPinFlags;
    return true;
}

bool FilterEffect::getInputProperties(VstInt32 index, VstPinProperties* properties) {
    return pinProperties(index, properties, true);
}

bool FilterEffect::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
    return pinProperties(index, properties, false);
}

bool FilterEffect::getEffectName(char* name) {
    copyHostText(name, kEffectName, kEffectNameBound);
    return true;
}

bool FilterEffect::getProductString(char* text) {
    copyHostText(text, kEffectName, kProductBound);
    return true;
}

VstInt32 FilterEffect::getVendorVersion() { return kVendorVersion; }

VstIntPtr FilterEffect::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // Handled first, because the announcement test below answers 0 for every other index, this one
    // included.
    if (index == kEditorPictureIndex) {
        return drawEditorPicture(value, ptr) ? 1 : 0;
    }
    // The pointer is required because an accepted announcement is confirmed by writing a 1 through
    // it. A refused call writes nothing there.
    if (index != kDoubleAnnouncementIndex || value != kDoubleAnnouncementValue || ptr == nullptr) {
        return 0;
    }
    const double width = static_cast<double>(opt);
    // The width arrives as a float, so it is matched within 0.001: 32.0005 counts as 32, while
    // 32.01 matches neither width and answers 0.
    if (std::fabs(width - 32.0) < 0.001) {
        core->setHostDouble(false);
    } else if (std::fabs(width - 64.0) < 0.001) {
        core->setHostDouble(true);
    } else {
        return 0;  // a NaN width lands here too
    }
    *static_cast<unsigned char*>(ptr) = 1;
    return 1;
}

bool FilterEffect::drawEditorPicture(VstIntPtr bytes, void* pixels) {
    // The size must match exactly, 316 * 146 * 4 = 184544 bytes, so a larger buffer is refused as
    // well as a smaller one.
    if (bytes != kEditorPictureBytes || pixels == nullptr || filterEditor == nullptr) {
        return false;
    }
    PixelBuffer picture;
    // The drawing comes first in the condition, so the size is read from a finished picture: 46136
    // pixels of 4 bytes give the 184544 expected. A picture of another size is refused before the
    // host's buffer is written.
    if (!filterEditor->drawPicture(picture) ||
        picture.data().size() * sizeof(std::uint32_t) != static_cast<std::size_t>(bytes)) {
        return false;
    }
    std::memcpy(pixels, picture.data().data(), kEditorPictureBytes);
    return true;
}

// In this format -1 means a definite no, while 0 would mean not known. The question's text is not
// read, so each one gets the same answer.
VstInt32 FilterEffect::canDo(char*) { return -1; }

VstInt32 FilterEffect::getPlugCategory() { return kPlugCategEffect; }
