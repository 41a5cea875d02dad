// FilterCore: the stereo high-pass effect without a plug-in format: the
// current program's parameters, the programs, the state chunks, the engine
// and its designs, and the output peak. The format adapters (VST 2.x today)
// sit on it.
//
// Every operation is tagged with the threads it may run on:
//   [audio]            the host's audio thread; never waits, locks or allocates
//   [any thread]       any number of threads at once, the audio thread
//                      included; never waits
//   [control]          any number of threads at once, not the audio thread;
//                      may wait for another [control] call, never for audio
//   [host, suspended]  one host thread while the audio is suspended
//   [editor]           the thread the editor was opened on
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "core/CoreObserver.h"
#include "dsp/DesignSource.h"
#include "dsp/HandOver.h"
#include "params/ProgramBank.h"

class CutFilterEngine;
class Parameter;

// Writers only store a parameter's value in the current program and mark it;
// before each slice the audio thread takes the current program's values (the
// core is the engine's DesignSource) and designs what changed. A program
// switch, a chunk restore and a rate change are each one group, which the
// audio thread takes whole or at a later slice.
class FilterCore final : private DesignSource {
public:
    FilterCore() noexcept;
    ~FilterCore();
    FilterCore(const FilterCore&) = delete;
    FilterCore& operator=(const FilterCore&) = delete;

    // [host, suspended] Set-up: engine, buffers, mappings, programs with the
    // factory presets, program 0 in force. Throws UException.
    void init();
    // [host, suspended] Told of every change from now on (null: nobody).
    void setObserver(CoreObserver* newObserver) noexcept { observer = newObserver; }

    // [host, suspended] Channel counts (1 or 2 each) and cleared filter state.
    void resume(int inputs, int outputs);
    // [host, suspended] A rate that is not finite, below 1002 Hz, above
    // 10 MHz or equal to the current one changes nothing and answers false.
    // Otherwise the cut-offs are clamped for it and the observer hears of the
    // rate and both cut-offs; the caller then calls showCurrentProgram.
    bool setSampleRate(float rate) noexcept;
    // [host, suspended]
    float getSampleRate() const noexcept { return sampleRate; }

    // [audio] A call without the channel pointers the engine would use, or
    // with no frames, does nothing. 32-bit buffers, or 64-bit ones after
    // setHostDouble(true); accumulating and replacing.
    void processAccumulating(float** inputs, float** outputs, int frames) noexcept;
    void processReplacing(float** inputs, float** outputs, int frames) noexcept;
    // [audio] 64-bit buffers; writes two outputs whenever it reads two inputs.
    void processDoubleReplacing(double** inputs, double** outputs, int frames) noexcept;
    // [any thread] Whether the buffers of the float entries hold 64-bit
    // samples; followed at the next resume.
    void setHostDouble(bool isDouble) noexcept;

    // [any thread] One parameter from a normalized value (clamped to 0..1); a
    // value that is not a finite number, or an index without a parameter, is
    // ignored. Stored in the current program, marked for the audio thread,
    // told to the observer.
    void setParameter(int index, float value) noexcept;
    // [any thread] One parameter from a plain value (hertz, or the slope's
    // order), taken as a state chunk holds it: in single precision, a
    // cut-off clamped for the rate, an order moved to the table's. A value
    // that is not a finite float, or an index without a parameter, is
    // ignored. Stored, marked and told as setParameter.
    void setParameterPlain(int index, double plain) noexcept;
    // [any thread] The current program's normalized value (0 for no
    // parameter); kPeakReadout answers and clears the larger output peak.
    float getParameter(int index) noexcept;
    // [any thread] The current program's parameter (its texts and value), or
    // null for an index without one.
    const Parameter* parameter(int index) const noexcept;

    // [any thread]
    int getProgram() const noexcept { return currentIndex.load(); }
    // [control] Switches to program (0 .. kNumPrograms - 1) unless it is the
    // current one; its cut-offs are clamped for the rate, and it is shown.
    void setProgram(int program) noexcept;
    // [control] Renames the current program (out of memory keeps the name).
    void setProgramName(const char* name) noexcept;
    // [control] Calls use(name) with the name of program index under the
    // lock; answers false, not calling it, for an index without a program.
    template <typename Use>
    bool useProgramName(int index, Use use) const {
        const std::lock_guard<std::mutex> lock(control);
        const Program* program = programAt(index);
        if (program == nullptr) return false;
        use(program->getName());
        return true;
    }
    // [control] The current program's name and values into program
    // destination (not the current one).
    bool copyProgram(int destination) noexcept;

    // [control] The current program (isPreset) or the bank as a chunk in a
    // buffer of the core's, valid until the next getChunk of the same kind;
    // answers its size.
    std::size_t getChunk(void** data, bool isPreset) noexcept;
    // [control] Restores a chunk of getChunk's formats whole; false for one
    // of another size, version or with a value that is not finite.
    bool setChunk(const void* data, std::size_t size, bool isPreset) noexcept;

    // [control] The whole state, for formats whose hosts keep no program
    // number of their own: the bank chunk, then the current program
    // (state_chunk::kStateSize bytes), in a buffer of the core's valid until
    // the next getState; answers its size.
    std::size_t getState(void** data) noexcept;
    // [control] Restores getState's state whole: every program, then the
    // saved one in force. A bank chunk alone restores the programs and keeps
    // the current one. False, changing nothing, for anything else.
    bool setState(const void* data, std::size_t size) noexcept;

    // [control] Every parameter of the current program to the observer.
    void showCurrentProgram() noexcept;

    // [host, suspended] For tests and the editor: the engine, and the shared
    // cut-off mapping.
    CutFilterEngine* getEngine() const noexcept { return engine; }
    ParamMapping* getCutoffMapping() const noexcept;

private:
    // [audio] The engine's values: the current program's, whole.
    bool takeChanged(DesignValues& values) noexcept override;
    Program* currentProgram() const noexcept;
    Program* programAt(int index) const noexcept;
    // Inside a group: the current program's cut-offs clamped for the rate.
    void limitCurrentCutoffs() noexcept;
    void restoreProgramChunk(const unsigned char* chunk) noexcept;
    // Every program from a bank chunk, then program (-1: the current one).
    void restoreBankChunk(const unsigned char* chunk, int program = -1) noexcept;
    // The bank chunk of every program into chunk.
    void writeBankChunk(unsigned char* chunk) const noexcept;
    static void restoreValue(Program& program, int index, float value) noexcept;

    MappingList mappings;
    ProgramList programs;
    std::atomic<int> currentIndex{0};
    // Taken by the [control] operations among themselves; never by the
    // audio thread nor by the [any thread] operations.
    mutable std::mutex control;
    HandOver handOver;
    float sampleRate = 44100.0f;
    unsigned char* programBuffer = nullptr;
    unsigned char* bankBuffer = nullptr;
    unsigned char* stateBuffer = nullptr;
    CutFilterEngine* engine = nullptr;
    CoreObserver* observer = nullptr;
};
