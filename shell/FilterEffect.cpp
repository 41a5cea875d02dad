// FilterEffect: set-up and tear-down, the host operations of the filter, the
// parameter routing and the state chunks.
#include "shell/FilterEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/Allocate.h"
#include "base/UException.h"
#include "dsp/CutFilterEngine.h"
#include "dsp/FloatEnvironment.h"
#include "editor/FilterEditor.h"
#include "params/CutoffLimits.h"
#include "params/FactoryPresets.h"
#include "params/ParamIndex.h"
#include "params/Parameter.h"
#include "platform/gui/PixelBuffer.h"
#include "shell/HostText.h"
#include "shell/StateChunk.h"

// The parameter indices reach the engine unchanged; it keeps its own
// numbering, below the parameters, and the two must agree.
static_assert(CutFilterEngine::kLeftCutoff == kLeftCutoff, "engine index of the left cut-off");
static_assert(CutFilterEngine::kRightCutoff == kRightCutoff, "engine index of the right cut-off");
static_assert(CutFilterEngine::kOrder == kSlope, "engine index of the order (the slope)");

namespace {

constexpr std::size_t kEffectNameBound = 32;
constexpr std::size_t kProductBound = 64;
constexpr std::size_t kPinLabelBound = 64;
constexpr std::size_t kPinShortLabelBound = 7;  // leaves the field's eighth byte alone
constexpr VstInt32 kPinFlags = kVstPinIsActive | kVstPinIsStereo;

struct PinText {
    const char* label;
    const char* shortLabel;
};
constexpr PinText kInputPins[2] = {{"Quenz toVera left input", "In L"},
                                   {"Quenz toVera right input", "In R"}};
constexpr PinText kOutputPins[2] = {{"Quenz toVera left output", "Out L"},
                                    {"Quenz toVera right output", "Out R"}};

// The host gives every channel pointer the engine will touch, and frames to do.
template <class Sample>
bool channelsPresent(Sample** inputs, int inputCount, Sample** outputs, int outputCount,
                     VstInt32 frames) noexcept {
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) {
        return false;
    }
    for (int c = 0; c < inputCount; ++c) {
        if (inputs[c] == nullptr) return false;
    }
    for (int c = 0; c < outputCount; ++c) {
        if (outputs[c] == nullptr) return false;
    }
    return true;
}

}  // namespace

FilterEffect::FilterEffect(audioMasterCallback master)
    : EffectBase(master, kNumPrograms, kNumParams),
      mappings(),
      programBuffer(nullptr),
      bankBuffer(nullptr),
      engine(nullptr),
      peakBuffer(nullptr),
      filterEditor(nullptr) {
    setUniqueID(kUniqueId);
    setNumInputs(2);
    setNumOutputs(2);
    canMono(true);
    programsAreChunks(true);
    canProcessReplacing(true);
}

FilterEffect::~FilterEffect() {
    delete[] programBuffer;
    delete[] bankBuffer;
    deletePrograms(programs);
    releaseMappings(mappings);
    delete engine;
    delete[] peakBuffer;
    MappingList().swap(mappings);
    // EffectBase frees the program list's storage, AudioEffect deletes the editor last.
}

void FilterEffect::init() {
    engine = allocate<CutFilterEngine>();
    engine->setup(2, 2);
    peakBuffer = allocateArray<float>(2);
    programBuffer = allocateArray<unsigned char>(state_chunk::kProgramSize);
    bankBuffer = allocateArray<unsigned char>(state_chunk::kBankSize);
    createMappings(mappings);
    createPrograms(programs);
    fillFactoryPresets(programs, *mappings[kCutoffMappingPosition],
                       *mappings[kSlopeMappingPosition]);
    applyCurrentProgram();
    // The editor comes last: every step above runs without one. It attaches
    // itself to the effect (setEditor, which announces it in the flags).
    filterEditor = allocate<FilterEditor>(this, this, mappings[kCutoffMappingPosition].get());
}

ParamMapping* FilterEffect::getCutoffMapping() const noexcept {
    return mappings.size() > kCutoffMappingPosition ? mappings[kCutoffMappingPosition].get()
                                                    : nullptr;
}

// --- host operations -------------------------------------------------------

void FilterEffect::resume() {
    checkConnections();
    engine->reconfigure(singleInput ? 1 : 2, singleOutput ? 1 : 2);
    engine->resetState();
}

void FilterEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept {
    if (engine != nullptr &&
        channelsPresent(inputs, engine->getNumInputs(), outputs, engine->getNumOutputs(), frames)) {
        engine->processReplace(inputs, outputs, frames);
    }
}

void FilterEffect::processDoubleReplacing(double** inputs, double** outputs,
                                          VstInt32 frames) noexcept {
    // The direct 64-bit entry writes two outputs whenever it reads two inputs.
    if (engine != nullptr) {
        const int inputCount = engine->getNumInputs();
        const int outputCount = std::max(inputCount, engine->getNumOutputs());
        if (channelsPresent(inputs, inputCount, outputs, outputCount, frames)) {
            engine->processReplaceDouble(inputs, outputs, frames);
        }
    }
}

void FilterEffect::process(float** inputs, float** outputs, VstInt32 frames) noexcept {
    if (engine != nullptr &&
        channelsPresent(inputs, engine->getNumInputs(), outputs, engine->getNumOutputs(), frames)) {
        engine->processAccumulate(inputs, outputs, frames);
    }
}

float FilterEffect::getParameter(VstInt32 index) noexcept {
    if (index != kPeakReadout) {
        return EffectBase::getParameter(index);
    }
    if (engine == nullptr) {
        return 0.0f;
    }
    // Peaks are never negative: a value the engine does not write (the second
    // one with a single output) stays 0 and cannot win.
    peakBuffer[0] = 0.0f;
    peakBuffer[1] = 0.0f;
    engine->readPeaks(peakBuffer, 2);
    return std::max(peakBuffer[0], peakBuffer[1]);
}

bool FilterEffect::pinProperties(VstInt32 index, VstPinProperties* properties, bool input) const {
    if (index < 0 || index > 1) {
        return false;
    }
    const PinText& pin = (input ? kInputPins : kOutputPins)[index];
    copyHostText(properties->label, pin.label, kPinLabelBound);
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
    if (index == kEditorPictureIndex) {
        return drawEditorPicture(value, ptr) ? 1 : 0;
    }
    if (index != kDoubleAnnouncementIndex || value != kDoubleAnnouncementValue || ptr == nullptr) {
        return 0;
    }
    const double width = static_cast<double>(opt);
    if (std::fabs(width - 32.0) < 0.001) {
        engine->setHostDouble(false);
    } else if (std::fabs(width - 64.0) < 0.001) {
        engine->setHostDouble(true);
    } else {
        return 0;  // a NaN width lands here too
    }
    *static_cast<unsigned char*>(ptr) = 1;
    return 1;
}

bool FilterEffect::drawEditorPicture(VstIntPtr bytes, void* pixels) {
    if (bytes != kEditorPictureBytes || pixels == nullptr || filterEditor == nullptr) {
        return false;
    }
    PixelBuffer picture;
    if (!filterEditor->drawPicture(picture) ||
        picture.data().size() * sizeof(std::uint32_t) != static_cast<std::size_t>(bytes)) {
        return false;
    }
    std::memcpy(pixels, picture.data().data(), kEditorPictureBytes);
    return true;
}

VstInt32 FilterEffect::canDo(char*) { return -1; }

VstInt32 FilterEffect::getPlugCategory() { return kPlugCategEffect; }

// --- parameter routing ------------------------------------------------------

void FilterEffect::setParameter(VstInt32 index, float value) noexcept {
    setParameterValue(index, value);
}

void FilterEffect::setParameterValue(VstInt32 index, float value) noexcept {
    Parameter* parameter = currentParameter(index);
    if (parameter == nullptr || !std::isfinite(value)) {
        return;
    }
    // A normalized value outside 0..1 is taken as the range's end: the slope
    // keeps its normalized value as given, and hosts expect it back in 0..1.
    value = std::clamp(value, 0.0f, 1.0f);
    const ScopedFloatEnvironment environment;
    parameter->setNormalized(value);
    engine->setParam(index, parameter->getPlain());
    if (filterEditor != nullptr) {
        filterEditor->setParameter(index, value);
    }
}

void FilterEffect::applyCurrentProgram() noexcept {
    Program* program = currentProgram();
    if (program == nullptr || engine == nullptr) {
        return;
    }
    const ScopedFloatEnvironment environment;
    for (int index : {kLeftCutoff, kRightCutoff}) {
        Parameter* cutoff = program->getParameter(index);
        const double limited = clampCutoff(static_cast<float>(cutoff->getPlain()), sampleRate);
        engine->setParam(index, limited);
        cutoff->setPlain(limited);
    }
    engine->setParam(kSlope, program->getParameter(kSlope)->getPlain());
    if (filterEditor != nullptr) {
        for (int index = 0; index < kNumParams; ++index) {
            filterEditor->setParameter(
                index, static_cast<float>(program->getParameter(index)->getNormalized()));
        }
        filterEditor->requestRedraw();
    }
}

void FilterEffect::setSampleRate(float rate) {
    Program* program = currentProgram();
    if (!isSupportedSampleRate(rate) || rate == sampleRate || program == nullptr) {
        return;
    }
    const ScopedFloatEnvironment environment;
    sampleRate = rate;
    Parameter* left = program->getParameter(kLeftCutoff);
    Parameter* right = program->getParameter(kRightCutoff);
    const double leftLimited = clampCutoff(static_cast<float>(left->getPlain()), rate);
    const double rightLimited = clampCutoff(static_cast<float>(right->getPlain()), rate);
    for (auto& mapping : mappings) {
        mapping->setSampleRate(rate);
    }
    engine->setSampleRate(rate);
    if (filterEditor != nullptr) {
        filterEditor->setSampleRate(rate);
    }
    left->setPlain(leftLimited);
    right->setPlain(rightLimited);
    if (filterEditor != nullptr) {
        const ParamMapping& cutoffMapping = *mappings[kCutoffMappingPosition];
        filterEditor->setParameter(kLeftCutoff,
                                   static_cast<float>(cutoffMapping.toNormalized(leftLimited)));
        filterEditor->setParameter(kRightCutoff,
                                   static_cast<float>(cutoffMapping.toNormalized(rightLimited)));
    }
    updateDisplay();
    applyCurrentProgram();
}

void FilterEffect::setProgram(VstInt32 program) {
    if (program < 0 || program >= kNumPrograms || program == curProgram) {
        return;
    }
    curProgram = program;
    applyCurrentProgram();
}

// --- state chunks -------------------------------------------------------------

VstInt32 FilterEffect::getChunk(void** data, bool isPreset) {
    using namespace state_chunk;
    const Program* current = currentProgram();
    if (current == nullptr) {
        return 0;
    }
    if (isPreset) {
        writeVersion(programBuffer);
        for (int i = 0; i < kValuesPerProgram; ++i) {
            writeValue(programBuffer, valueOffset(0, i),
                       static_cast<float>(current->getParameter(i)->getPlain()));
        }
        *data = programBuffer;
        return static_cast<VstInt32>(kProgramSize);
    }
    writeVersion(bankBuffer);
    for (int p = 0; p < kBankPrograms; ++p) {
        for (int i = 0; i < kValuesPerProgram; ++i) {
            writeValue(bankBuffer, valueOffset(p, i),
                       static_cast<float>(
                           programs[static_cast<std::size_t>(p)]->getParameter(i)->getPlain()));
        }
    }
    *data = bankBuffer;
    return static_cast<VstInt32>(kBankSize);
}

VstInt32 FilterEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    using namespace state_chunk;
    if (data == nullptr || currentProgram() == nullptr) {
        return 0;
    }
    const auto* chunk = static_cast<const unsigned char*>(data);
    const auto size = static_cast<std::size_t>(byteSize);
    if (isPreset && byteSize == static_cast<VstInt32>(kProgramSize)) {
        if (!isAcceptable(chunk, size)) return 0;
        std::memcpy(programBuffer, chunk, kProgramSize);
        restoreProgramChunk();
        return 1;
    }
    if (byteSize == static_cast<VstInt32>(kBankSize)) {
        if (!isAcceptable(chunk, size)) return 0;
        std::memcpy(bankBuffer, chunk, kBankSize);
        restoreBankChunk();
        return 1;
    }
    return 0;
}

void FilterEffect::restoreValue(Program& program, int index, float value) noexcept {
    Parameter* parameter = program.getParameter(index);
    double plain = value;
    if (index == kSlope) {
        // Stored as the table order the engine will run, so the host's text
        // shows what is heard (a restored 5 runs and reads as order 6).
        const ParamMapping& slope = *parameter->getMapping();
        plain = slope.toPlain(slope.toNormalized(plain));
    }
    parameter->setPlain(plain);
}

void FilterEffect::restoreProgramChunk() noexcept {
    using namespace state_chunk;
    const ScopedFloatEnvironment environment;
    Program& current = *currentProgram();
    for (int i = 0; i < kValuesPerProgram; ++i) {
        restoreValue(current, i, readValue(programBuffer, valueOffset(0, i)));
    }
    applyCurrentProgram();
}

void FilterEffect::restoreBankChunk() noexcept {
    using namespace state_chunk;
    const ScopedFloatEnvironment environment;
    for (int p = 0; p < kBankPrograms; ++p) {
        for (int i = 0; i < kValuesPerProgram; ++i) {
            restoreValue(*programs[static_cast<std::size_t>(p)], i,
                         readValue(bankBuffer, valueOffset(p, i)));
        }
    }
    applyCurrentProgram();
}
