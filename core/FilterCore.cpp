// FilterCore: set-up and tear-down, the parameter and program operations, the
// hand-over of the current program's values to the audio thread, the state
// chunks and the audio entries.
#include "core/FilterCore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "base/Allocate.h"
#include "core/StateChunk.h"
#include "dsp/CutFilterEngine.h"
#include "dsp/FloatEnvironment.h"
#include "params/CutoffLimits.h"
#include "params/FactoryPresets.h"
#include "params/ParamIndex.h"
#include "params/Parameter.h"

// The engine keeps its own numbering of its values, below the parameters;
// the two must agree.
static_assert(CutFilterEngine::kLeftCutoff == kLeftCutoff, "engine index of the left cut-off");
static_assert(CutFilterEngine::kRightCutoff == kRightCutoff, "engine index of the right cut-off");
static_assert(CutFilterEngine::kOrder == kSlope, "engine index of the order (the slope)");

namespace {

// The host gives every channel pointer the engine will touch, and frames to do.
template <class Sample>
bool channelsPresent(Sample** inputs, int inputCount, Sample** outputs, int outputCount,
                     int frames) noexcept {
    // The arrays themselves are tested before the loops index them. A zero or negative frame count
    // also ends here, so the engine is not called for it.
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

FilterCore::FilterCore() noexcept = default;

// Also runs for a core whose init never ran or threw halfway: the raw pointers start as null and
// deleting null does nothing. The programs go before the mappings because their parameters refer
// to mappings.
FilterCore::~FilterCore() {
    delete[] programBuffer;
    delete[] bankBuffer;
    delete[] stateBuffer;
    deletePrograms(programs);
    releaseMappings(mappings);
    delete engine;
    // Swapping with an empty temporary moves the list's storage into the temporary, which frees it
    // at the end of the statement.
    MappingList().swap(mappings);
    ProgramList().swap(programs);
}

// Each allocation goes straight into its member, so if a later step throws, the destructor still
// finds what was made. The presets come after both lists because filling them needs the programs
// and the two mappings.
void FilterCore::init() {
    engine = allocate<CutFilterEngine>();
    engine->setup(2, 2);
    programBuffer = allocateArray<unsigned char>(state_chunk::kProgramSize);
    bankBuffer = allocateArray<unsigned char>(state_chunk::kBankSize);
    stateBuffer = allocateArray<unsigned char>(state_chunk::kStateSize);
    createMappings(mappings);
    createPrograms(programs);
    fillFactoryPresets(programs, *mappings[kCutoffMappingPosition],
                       *mappings[kSlopeMappingPosition]);
    {
        const ScopedFloatEnvironment environment;
        handOver.beginGroup();
        limitCurrentCutoffs();
        handOver.endGroup();
    }
    // Connected last: from here on the engine can call takeChanged, which reads the programs
    // filled above.
    engine->setDesignSource(this);
}

ParamMapping* FilterCore::getCutoffMapping() const noexcept {
    return mappings.size() > kCutoffMappingPosition ? mappings[kCutoffMappingPosition].get()
                                                    : nullptr;
}

Program* FilterCore::programAt(int index) const noexcept {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. Before init
    // the list is empty, so every index answers null, and the null tests in the callers rest on
    // that.
    if (index < 0 || static_cast<std::size_t>(index) >= programs.size()) {
        return nullptr;
    }
    return programs[static_cast<std::size_t>(index)].get();
}

// Loads the index anew at each call. An operation of several steps therefore calls this once and
// keeps the pointer; otherwise a program switch in between could split its work over two programs.
Program* FilterCore::currentProgram() const noexcept { return programAt(currentIndex.load()); }

const Parameter* FilterCore::parameter(int index) const noexcept {
    const Program* program = currentProgram();
    return program == nullptr ? nullptr : program->getParameter(index);
}

// --- audio -------------------------------------------------------------------

void FilterCore::resume(int inputs, int outputs) {
    // Needs init to have run, as the engine is used without a null test. The filter state is
    // cleared after the channel counts are set, so it is cleared for the new layout.
    engine->reconfigure(inputs, outputs);
    engine->resetState();
}

void FilterCore::setHostDouble(bool isDouble) noexcept { engine->setHostDouble(isDouble); }

void FilterCore::processReplacing(float** inputs, float** outputs, int frames) noexcept {
    // The engine's own channel counts decide how many pointers are tested. Before init there is no
    // engine and the call does nothing.
    if (engine != nullptr &&
        channelsPresent(inputs, engine->getNumInputs(), outputs, engine->getNumOutputs(), frames)) {
        engine->processReplace(inputs, outputs, frames);
    }
}

void FilterCore::processDoubleReplacing(double** inputs, double** outputs, int frames) noexcept {
    // The direct 64-bit entry writes two outputs whenever it reads two inputs.
    if (engine != nullptr) {
        const int inputCount = engine->getNumInputs();
        // With two inputs and one output, max(2, 1) = 2, so both output pointers must be present
        // although the engine is set to one output.
        const int outputCount = std::max(inputCount, engine->getNumOutputs());
        if (channelsPresent(inputs, inputCount, outputs, outputCount, frames)) {
            engine->processReplaceDouble(inputs, outputs, frames);
        }
    }
}

void FilterCore::processAccumulating(float** inputs, float** outputs, int frames) noexcept {
    if (engine != nullptr &&
        channelsPresent(inputs, engine->getNumInputs(), outputs, engine->getNumOutputs(), frames)) {
        engine->processAccumulate(inputs, outputs, frames);
    }
}

bool FilterCore::takeChanged(DesignValues& values) noexcept {
    // The values are read into a copy, and the caller's are replaced only once take answers true.
    // A take that fails leaves the engine's values as they were, never half updated.
    DesignValues read = values;
    if (!handOver.take([&] {
            const Program* program = currentProgram();
            if (program == nullptr) return;
            read.leftCutoff = program->getParameter(kLeftCutoff)->getPlain();
            read.rightCutoff = program->getParameter(kRightCutoff)->getPlain();
            const double order = program->getParameter(kSlope)->getPlain();
            // A NaN order keeps the order already in the copy, so orderFor is not given one.
            if (!std::isnan(order)) read.order = CutFilterEngine::orderFor(order);
        })) {
        return false;
    }
    values = read;
    return true;
}

// --- parameters ----------------------------------------------------------------

void FilterCore::setParameter(int index, float value) noexcept {
    Program* program = currentProgram();
    Parameter* target = program == nullptr ? nullptr : program->getParameter(index);
    // Tested before the clamp, which would turn an infinity into 0 or 1 and so let it pass as a
    // real setting.
    if (target == nullptr || !std::isfinite(value)) {
        return;
    }
    // A normalized value outside 0..1 is taken as the range's end: the slope
    // keeps its normalized value as given, and hosts expect it back in 0..1.
    value = std::clamp(value, 0.0f, 1.0f);
    {
        const ScopedFloatEnvironment environment;
        target->setNormalized(value);
    }
    // Marked after the store: with the mark first, the audio thread could take the old value in
    // between and miss the new one.
    handOver.markChanged();
    if (observer != nullptr) {
        observer->parameterChanged(index, value);
    }
}

void FilterCore::setParameterPlain(int index, double plain) noexcept {
    Program* program = currentProgram();
    Parameter* target = program == nullptr ? nullptr : program->getParameter(index);
    // A finite double can still exceed the float range: 1e39 becomes infinite here, which is why
    // both plain and value are tested below.
    const auto value = static_cast<float>(plain);
    if (target == nullptr || !std::isfinite(plain) || !std::isfinite(value)) {
        return;
    }
    float normalized = 0.0f;
    {
        const ScopedFloatEnvironment environment;
        // The same path as a chunk restore, so a typed value and a restored one end up equal. It
        // moves an order to the table's but does not limit a cut-off, which the next step does.
        restoreValue(*program, index, value);
        if (index != kSlope) {
            const float rate = sampleRate;
            target->updatePlain(
                [rate](double hz) { return clampCutoff(static_cast<float>(hz), rate); });
        }
        // Read back rather than computed from plain, so the observer hears the value in force
        // after the cut-off clamp or the move to a table order.
        normalized = static_cast<float>(target->getNormalized());
    }
    handOver.markChanged();
    if (observer != nullptr) {
        observer->parameterChanged(index, normalized);
    }
}

float FilterCore::getParameter(int index) noexcept {
    // Answered before the parameter lookup because it comes from the engine, not from a program.
    // Reading clears it, so two callers that poll it take peaks from each other.
    if (index == kPeakReadout) {
        if (engine == nullptr) {
            return 0.0f;
        }
        // Peaks are never negative: a value the engine does not write (the
        // second one with a single output) stays 0 and cannot win.
        float peaks[2] = {0.0f, 0.0f};
        engine->readPeaks(peaks, 2);
        return std::max(peaks[0], peaks[1]);
    }
    const Parameter* found = parameter(index);
    if (found == nullptr) {
        return 0.0f;
    }
    const ScopedFloatEnvironment environment;
    return static_cast<float>(found->getNormalized());
}

// Only the current program is limited; the others keep their stored cut-offs until they become
// current, and a bank chunk saves them so. The clamp overwrites the stored value, so a later,
// higher rate does not bring the old cut-off back.
void FilterCore::limitCurrentCutoffs() noexcept {
    Program* program = currentProgram();
    if (program == nullptr) return;
    const float rate = sampleRate;
    for (int index : {kLeftCutoff, kRightCutoff}) {
        program->getParameter(index)->updatePlain(
            [rate](double plain) { return clampCutoff(static_cast<float>(plain), rate); });
    }
}

void FilterCore::showCurrentProgram() noexcept {
    Program* program = currentProgram();
    if (program == nullptr || observer == nullptr) {
        return;
    }
    const ScopedFloatEnvironment environment;
    for (int index = 0; index < kNumParams; ++index) {
        observer->parameterChanged(
            index, static_cast<float>(program->getParameter(index)->getNormalized()));
    }
    // Comes after the whole loop, so a redraw finds all the values already told.
    observer->programShown();
}

bool FilterCore::setSampleRate(float rate) noexcept {
    Program* program = currentProgram();
    if (!isSupportedSampleRate(rate) || rate == sampleRate || program == nullptr) {
        return false;
    }
    const ScopedFloatEnvironment environment;
    handOver.beginGroup();
    sampleRate = rate;
    Parameter* left = program->getParameter(kLeftCutoff);
    Parameter* right = program->getParameter(kRightCutoff);
    // Both limits are worked out from the plain values before the mappings learn the new rate, and
    // stored after the mappings and the engine have it.
    const double leftLimited = clampCutoff(static_cast<float>(left->getPlain()), rate);
    const double rightLimited = clampCutoff(static_cast<float>(right->getPlain()), rate);
    for (auto& mapping : mappings) {
        mapping->setSampleRate(rate);
    }
    engine->setSampleRate(rate);
    if (observer != nullptr) {
        // The rate is told before the cut-offs, so the observer has the new limit when the values
        // arrive.
        observer->sampleRateChanged(rate);
    }
    left->setPlain(leftLimited);
    right->setPlain(rightLimited);
    if (observer != nullptr) {
        // The mappings already have the new rate here, so the normalized positions told are those
        // that belong to it.
        const ParamMapping& cutoffMapping = *mappings[kCutoffMappingPosition];
        observer->parameterChanged(kLeftCutoff,
                                   static_cast<float>(cutoffMapping.toNormalized(leftLimited)));
        observer->parameterChanged(kRightCutoff,
                                   static_cast<float>(cutoffMapping.toNormalized(rightLimited)));
    }
    // A second pass, because setParameter may run on another thread meanwhile and store a cut-off
    // after the two setPlain calls above.
    limitCurrentCutoffs();
    handOver.endGroup();
    return true;
}

// --- programs --------------------------------------------------------------------

void FilterCore::setProgram(int program) noexcept {
    const std::lock_guard<std::mutex> lock(control);
    if (program < 0 || program >= kNumPrograms || program == currentIndex.load()) {
        return;
    }
    const ScopedFloatEnvironment environment;
    handOver.beginGroup();
    // The switch and the clamp share one group, so the audio thread cannot take the new program
    // with cut-offs beyond the rate's limit.
    currentIndex.store(program);
    limitCurrentCutoffs();
    handOver.endGroup();
    // The group is closed first, so the audio thread can take the new values while the observer is
    // still being told. The lock is still held, and std::mutex is not recursive: an observer must
    // not call a locking operation such as getChunk from its callbacks.
    showCurrentProgram();
}

void FilterCore::setProgramName(const char* name) noexcept {
    const std::lock_guard<std::mutex> lock(control);
    if (Program* program = currentProgram()) {
        program->setName(name);  // out of memory keeps the old name
    }
}

bool FilterCore::copyProgram(int destination) noexcept {
    const std::lock_guard<std::mutex> lock(control);
    const Program* source = currentProgram();
    Program* target = programAt(destination);
    // programAt bounds the index by the list's length only; the kNumPrograms test keeps the copy
    // to programs that setProgram can select.
    if (source == nullptr || target == nullptr || destination >= kNumPrograms ||
        destination == currentIndex.load()) {
        return false;
    }
    const ScopedFloatEnvironment environment;
    // Needs no group or mark, since the audio thread reads only the current program, and the lock
    // keeps setProgram from making the target current during the copy.
    return target->assignFrom(*source);
}

// --- state chunks -------------------------------------------------------------

std::size_t FilterCore::getChunk(void** data, bool isPreset) noexcept {
    using namespace state_chunk;
    const std::lock_guard<std::mutex> lock(control);
    const Program* current = currentProgram();
    if (current == nullptr) {
        return 0;
    }
    if (isPreset) {
        // Programs and banks have separate buffers, so fetching one kind leaves the pointer handed
        // out for the other intact. The values are plain ones, hertz and order, which is how
        // restoreValue reads them back.
        writeVersion(programBuffer);
        for (int i = 0; i < kValuesPerProgram; ++i) {
            writeValue(programBuffer, valueOffset(0, i),
                       static_cast<float>(current->getParameter(i)->getPlain()));
        }
        *data = programBuffer;
        return kProgramSize;
    }
    writeBankChunk(bankBuffer);
    *data = bankBuffer;
    return kBankSize;
}

// The caller holds the lock and has made sure that init ran: programAt is used here without a null
// test.
void FilterCore::writeBankChunk(unsigned char* chunk) const noexcept {
    using namespace state_chunk;
    writeVersion(chunk);
    for (int p = 0; p < kBankPrograms; ++p) {
        for (int i = 0; i < kValuesPerProgram; ++i) {
            writeValue(chunk, valueOffset(p, i),
                       static_cast<float>(programAt(p)->getParameter(i)->getPlain()));
        }
    }
}

std::size_t FilterCore::getState(void** data) noexcept {
    using namespace state_chunk;
    const std::lock_guard<std::mutex> lock(control);
    if (currentProgram() == nullptr) {
        return 0;
    }
    writeBankChunk(stateBuffer);
    // The program number sits right behind the bank, at offset kBankSize, where setState reads it.
    // It is loaded under the same lock as the values, so no switch can come between them.
    writeInt(stateBuffer, kBankSize, currentIndex.load());
    *data = stateBuffer;
    return kStateSize;
}

bool FilterCore::setState(const void* data, std::size_t size) noexcept {
    using namespace state_chunk;
    // Passed on before the lock is taken, because setChunk takes it itself and a second lock on
    // the same thread would hang. setChunk also tests data for null.
    if (size == kBankSize) {
        return setChunk(data, size, false);
    }
    if (data == nullptr || size != kStateSize || currentProgram() == nullptr) {
        return false;
    }
    const auto* state = static_cast<const unsigned char*>(data);
    const std::int32_t program = readInt(state, kBankSize);
    // The bank and the program number are both checked before anything is stored, so a refused
    // state changes nothing. Reading the number is in bounds only because the size was tested
    // above.
    if (!isAcceptable(state, kBankSize) || program < 0 || program >= kNumPrograms) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(control);
    restoreBankChunk(state, program);
    return true;
}

bool FilterCore::setChunk(const void* data, std::size_t size, bool isPreset) noexcept {
    using namespace state_chunk;
    if (data == nullptr || currentProgram() == nullptr) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(control);
    const auto* chunk = static_cast<const unsigned char*>(data);
    if (isPreset && size == kProgramSize) {
        if (!isAcceptable(chunk, size)) return false;
        restoreProgramChunk(chunk);
        return true;
    }
    // The size decides here, not isPreset: a bank-sized chunk restores the whole bank even when a
    // preset was asked for, whereas a program-sized one without isPreset is refused.
    if (size == kBankSize) {
        if (!isAcceptable(chunk, size)) return false;
        restoreBankChunk(chunk);
        return true;
    }
    return false;
}

// Cut-offs are stored as given, without the rate's limit, so whoever restores into the current
// program must clamp afterwards.
void FilterCore::restoreValue(Program& program, int index, float value) noexcept {
    Parameter* target = program.getParameter(index);
    double plain = value;
    if (index == kSlope) {
        // Stored as the table order the engine will run, so the host's text
        // shows what is heard (a restored 5 runs and reads as order 6).
        const ParamMapping& slope = *target->getMapping();
        plain = slope.toPlain(slope.toNormalized(plain));
    }
    target->setPlain(plain);
}

void FilterCore::restoreProgramChunk(const unsigned char* chunk) noexcept {
    using namespace state_chunk;
    const ScopedFloatEnvironment environment;
    handOver.beginGroup();
    // Callers have checked the chunk and that a current program exists. The values are laid out as
    // those of a bank's first program, hence valueOffset(0, i) below.
    Program& restored = *currentProgram();
    for (int i = 0; i < kValuesPerProgram; ++i) {
        restoreValue(restored, i, readValue(chunk, valueOffset(0, i)));
    }
    limitCurrentCutoffs();
    handOver.endGroup();
    showCurrentProgram();
}

void FilterCore::restoreBankChunk(const unsigned char* chunk, int program) noexcept {
    using namespace state_chunk;
    const ScopedFloatEnvironment environment;
    // One group spans all the programs and the switch; otherwise the audio thread could take the
    // old program number with the new values.
    handOver.beginGroup();
    for (int p = 0; p < kBankPrograms; ++p) {
        for (int i = 0; i < kValuesPerProgram; ++i) {
            restoreValue(*programAt(p), i, readValue(chunk, valueOffset(p, i)));
        }
    }
    if (program >= 0) {
        currentIndex.store(program);
    }
    // After the index is stored, so that the clamp reaches the program now in force and not the
    // one left behind.
    limitCurrentCutoffs();
    handOver.endGroup();
    showCurrentProgram();
}
