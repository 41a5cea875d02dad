// libFuzzer target: the input decodes into a sequence of host calls on one
// instance created through VSTPluginMain, then effClose. After every call the
// host's invariants are checked: guard zones intact, texts terminated within
// their bounds, parameters 0 to 2 within [0, 1], and finite output once the
// previous block's input was finite.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/vst2/AEffect.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GuardedBuffer.h"

// Each input drives one fresh instance. LLVMFuzzerTestOneInput wraps the bytes in a
// FuzzedDataProvider and lets Session::step draw from it until it is empty or the step limit is
// reached. Every choice, from the kind of call to opcodes, sizes and samples, comes from that one
// stream, so adding, dropping or reordering a draw changes what saved inputs mean. Two things
// outlive a step: the effect's own state and previousSane, which tells the next audio block
// whether its output can be judged. A broken invariant aborts the process through require.
extern "C" AEffect* VSTPluginMain(audioMasterCallback host);

namespace {

// Caps the calls per input; an input that runs out of bytes sooner stops sooner.
constexpr int kMaxSteps = 64;
constexpr VstInt32 kMaxFrames = 8192;
// Input up to this size leaves the filter headroom before float overflow.
constexpr float kSaneLevel = 1e30f;

// Holds the indices 0 to 2 that checkParameters reads, their neighbours, and the extremes of the
// type, where arithmetic on an index would overflow.
const VstInt32 kIndices[] = {0,
                             1,
                             2,
                             3,
                             4,
                             5,
                             -1,
                             1000,
                             std::numeric_limits<VstInt32>::min(),
                             std::numeric_limits<VstInt32>::max()};
// ConsumeFloatingPoint yields finite numbers only, so the infinities and NaN reach the effect as
// arguments through this table alone.
const float kFloats[] = {0.0f,
                         -0.0f,
                         0.5f,
                         1.0f,
                         -1.0f,
                         44100.0f,
                         96000.0f,
                         1.0e-40f,
                         1.0e30f,
                         -3.4e38f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};

// Half the draws take an edge case from the table, the rest any 32-bit value. Once the input is
// used up, ConsumeBool gives false and the result is the smallest VstInt32.
VstInt32 pickIndex(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return in.PickValueInArray(kIndices);
    return in.ConsumeIntegral<VstInt32>();
}

float pickFloat(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return in.PickValueInArray(kFloats);
    return in.ConsumeFloatingPoint<float>();
}

// Bound of the text an opcode writes into ptr, 0 for opcodes that write none.
std::size_t textBound(VstInt32 opcode) {
    // The bounds count the terminating zero: 8 for effGetParamName leaves room for seven
    // characters. dispatchAny makes the buffer exactly this long, so a ninth byte lands in the
    // guard zone.
    switch (opcode) {
        case effGetProgramName:
        case effGetProgramNameIndexed:
            return 24;
        case effGetParamLabel:
        case effGetParamName:
            return 8;
        case effGetParamDisplay:
        case effGetEffectName:
            return 32;
        case effGetVendorString:
        case effGetProductString:
            return 64;
        default:
            return 0;
    }
}

// Size of the record an opcode's ptr points to, 0 where the pointer is a
// plain buffer of the host's choosing.
std::size_t recordSize(VstInt32 opcode) {
    // A result of 0 makes dispatchAny draw a buffer length from the input instead.
    switch (opcode) {
        case effGetInputProperties:
        case effGetOutputProperties:
            return sizeof(VstPinProperties);
        case effGetParameterProperties:
            return sizeof(VstParameterProperties);
        case effBeginLoadBank:
        case effBeginLoadProgram:
            return 64;  // VstPatchChunkInfo
        default:
            return 0;
    }
}

// Plays the host for one instance. It borrows the effect and never closes it; the caller sends
// effClose after the last step.
class Session {
public:
    explicit Session(AEffect* instance) : effect(instance) {}

    void step(FuzzedDataProvider& in) {
        // Both ends are included and the switch has no default, so a new case needs the upper
        // bound raised with it.
        const int kind = in.ConsumeIntegralInRange<int>(0, 11);
        trace("step %d\n", kind);
        switch (kind) {
            case 0:
                dispatchAny(in);
                break;
            case 1:
                processFloat(in, true);
                break;
            case 2:
                processDouble(in);
                break;
            case 3:
                // Here false selects the effect's process entry. Its output is not tested for
                // finiteness, but its input still updates previousSane.
                processFloat(in, false);
                break;
            case 4: {
                // Index and value are drawn in separate statements because the order in which call
                // arguments are evaluated is unspecified; drawn inside the call, one input could
                // decode differently between compilers.
                const VstInt32 index = pickIndex(in);
                const float value = pickFloat(in);
                trace("setParameter %d %g\n", index, static_cast<double>(value));
                effect->setParameter(effect, index, value);
                break;
            }
            case 5:
                (void)effect->getParameter(effect, pickIndex(in));
                break;
            case 6: {
                const float rate = pickFloat(in);
                trace("setSampleRate %g\n", static_cast<double>(rate));
                dispatch(effSetSampleRate, 0, 0, nullptr, rate);
                break;
            }
            case 7:
                dispatch(effMainsChanged, 0, in.ConsumeBool() ? 1 : 0, nullptr, 0.0f);
                break;
            case 8:
                setChunk(in);
                break;
            case 9:
                chunkRoundTrip(in);
                break;
            case 10:
                editor(in);
                break;
            case 11:
                // The range starts at -2, so program numbers below zero are sent too.
                dispatch(effSetProgram, 0, in.ConsumeIntegralInRange<VstIntPtr>(-2, 5), nullptr,
                         0.0f);
                break;
        }
        // Runs after every kind of step, including a dispatchAny that returned without calling the
        // effect.
        checkParameters();
    }

private:
    // Hides the free dispatch of FuzzSupport.h inside this class. That one always passes 0 as the
    // float argument, while effSetSampleRate and dispatchAny need to choose it.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    void checkParameters() {
        for (VstInt32 i = 0; i < 3; ++i) {
            const float value = effect->getParameter(effect, i);
            // Written as a negated range test so that NaN, which fails every comparison, counts as
            // out of range. The value is printed first because require aborts with a fixed text.
            if (!(value >= 0.0f && value <= 1.0f))
                std::fprintf(stderr, "parameter %d: %g\n", i, value);
            require(value >= 0.0f && value <= 1.0f, "getParameter of 0..2 within [0, 1]");
        }
    }

    // Any opcode but effClose, with a pointer of the kind the opcode expects
    // (a host never lies about the kind), or null.
    void dispatchAny(FuzzedDataProvider& in) {
        // Half the draws stay within 0 to 90, the others cover the whole type, so unknown and
        // negative opcodes are sent as well.
        VstInt32 opcode = in.ConsumeBool() ? in.ConsumeIntegralInRange<VstInt32>(0, 90)
                                           : in.ConsumeIntegral<VstInt32>();
        // effClose ends the instance, and both the later steps and the final effClose would then
        // use it after its end.
        if (opcode == effClose) opcode = effIdentify;
        const VstInt32 index = pickIndex(in);
        VstIntPtr value = in.ConsumeBool() ? in.ConsumeIntegralInRange<VstIntPtr>(-2, 64)
                                           : in.ConsumeIntegral<VstIntPtr>();
        const float opt = pickFloat(in);
        // True for one value in four, and also once the input is used up, since the provider then
        // returns the lower end of the range.
        const bool nullPointer = in.ConsumeIntegralInRange<int>(0, 3) == 0;

        if (opcode == effSetChunk || opcode == effProcessEvents || opcode == effEditOpen) {
            return;  // their pointers are records of their own: see setChunk and editor
        }
        if (opcode == effSetSpeakerArrangement || opcode == effGetSpeakerArrangement) {
            // value and ptr are both pointers there: records or slots of the host.
            GuardedBuffer input(256), output(256);
            fillFrom(in, input);
            fillFrom(in, output);
            // The null case falls on a different side in each branch: ptr when getting, value when
            // setting. The getter is given the addresses of two pointer slots rather than the
            // filled buffers.
            if (opcode == effGetSpeakerArrangement) {
                void* slots[2] = {nullptr, nullptr};
                dispatch(opcode, index, reinterpret_cast<VstIntPtr>(&slots[0]),
                         nullPointer ? nullptr : &slots[1], opt);
            } else {
                dispatch(opcode, index, nullPointer ? 0 : reinterpret_cast<VstIntPtr>(input.data()),
                         output.data(), opt);
            }
            require(input.guardsIntact() && output.guardsIntact(), "speaker records' guards");
            return;
        }
        // ptr is the address of a pointer for these two, not a byte buffer. The answer is dropped
        // here; chunkRoundTrip and editor check it.
        if (opcode == effGetChunk || opcode == effEditGetRect) {
            void* slot = nullptr;
            dispatch(opcode, index, value, nullPointer ? nullptr : &slot, opt);
            return;
        }
        const std::size_t bound = textBound(opcode);
        const std::size_t record = recordSize(opcode);
        // A text or record gets exactly its own size, so even one byte too many touches a guard.
        // The drawn length starts at 1, which keeps the index size - 1 below valid.
        const std::size_t size = bound != 0    ? bound
                                 : record != 0 ? record
                                               : in.ConsumeIntegralInRange<std::size_t>(1, 256);
        GuardedBuffer buffer(size);
        fillFrom(in, buffer);
        buffer.data()[size - 1] = 0;  // a text the host hands over is terminated
        trace("dispatch %d %d %ld buffer %zu\n", opcode, index, static_cast<long>(value),
              nullPointer ? 0 : size);
        dispatch(opcode, index, value, nullPointer ? nullptr : buffer.data(), opt);
        require(buffer.guardsIntact(), "guard zones around the dispatcher's buffer");
        // The last byte was zero before the call, so this fails only if the effect overwrote it
        // and left no other zero within the bound. With a null pointer the effect never saw the
        // buffer.
        if (bound != 0 && !nullPointer) {
            require(buffer.terminatedWithin(bound), "text terminated within its bound");
        }
    }

    static void fillFrom(FuzzedDataProvider& in, GuardedBuffer& buffer) {
        // Near the end of the input fewer bytes come back than asked for; the rest of the buffer
        // keeps the zeros of its constructor.
        const std::vector<unsigned char> bytes = in.ConsumeBytes<unsigned char>(buffer.size());
        // An empty vector may hand out a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
    }

    void setChunk(FuzzedDataProvider& in) {
        const bool preset = in.ConsumeBool();
        const std::size_t size = in.ConsumeIntegralInRange<std::size_t>(0, 80);
        GuardedBuffer chunk(size);
        fillFrom(in, chunk);
        // Null is passed only with size 0, and the extra bool is drawn only then. The answer is
        // not checked, because arbitrary bytes may be refused.
        dispatch(effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(size),
                 size == 0 && in.ConsumeBool() ? nullptr : chunk.data(), 0.0f);
        require(chunk.guardsIntact(), "guard zones around a chunk");
    }

    // A chunk the effect gives must be one it takes back.
    void chunkRoundTrip(FuzzedDataProvider& in) {
        const VstInt32 kind = in.ConsumeBool() ? 1 : 0;
        void* data = nullptr;
        const VstIntPtr size = dispatch(effGetChunk, kind, 0, &data, 0.0f);
        // Must come before the copy: a negative size or a null pointer would make the range below
        // invalid.
        require(size > 0 && data != nullptr, "getChunk answers a chunk");
        // The effect is handed a copy, so loading does not read from the storage it gave out
        // itself.
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(data),
                                        static_cast<const unsigned char*>(data) + size);
        require(dispatch(effSetChunk, kind, size, copy.data(), 0.0f) == 1,
                "setChunk takes back the effect's own chunk");
    }

    void editor(FuzzedDataProvider& in) {
        // No order is kept between these calls: idle, rectangle and close may come without an
        // open, and open may come twice.
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: {
                // A small number stands in for the window handle; 0 becomes a null parent.
                const VstIntPtr window = in.ConsumeIntegralInRange<VstIntPtr>(0, 4096);
                dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window), 0.0f);
                break;
            }
            case 1:
                dispatch(effEditIdle, 0, 0, nullptr, 0.0f);
                break;
            case 2: {
                ERect* rect = nullptr;
                // An answer of 0 is accepted as having no rectangle; any other answer must have
                // set the pointer.
                if (dispatch(effEditGetRect, 0, 0, &rect, 0.0f) != 0) {
                    require(rect != nullptr, "editGetRect answers a rectangle");
                }
                break;
            }
            case 3:
                dispatch(effEditClose, 0, 0, nullptr, 0.0f);
                break;
        }
    }

    template <typename Sample>
    static bool fill(FuzzedDataProvider& in, std::vector<Sample>& samples) {
        // All four values are drawn whatever the mode, so the mode does not shift how the
        // following bytes are read.
        const int mode = in.ConsumeIntegralInRange<int>(0, 3);
        const Sample level = Sample(in.ConsumeFloatingPointInRange<float>(-1.0f, 1.0f));
        const Sample special = in.PickValueInArray(kSpecialSamples<Sample>);
        const std::size_t where = in.ConsumeIntegral<std::size_t>();
        for (std::size_t i = 0; i < samples.size(); ++i) {
            switch (mode) {
                case 0:
                    samples[i] = level;
                    break;
                case 1:
                    samples[i] = (i & 1) != 0 ? level : -level;
                    break;
                case 2:
                    // The remainder brings any drawn place into the block: with 600 samples, 1234
                    // becomes 34. The size cannot be zero inside the loop.
                    samples[i] = i == where % samples.size() ? special : level;
                    break;
                default:
                    samples[i] = special;
                    break;
            }
        }
        bool sane = true;
        // NaN fails the comparison and so counts as not sane, like the infinities. The special
        // sample 1e30 still passes, the largest finite one does not.
        for (Sample s : samples) sane = sane && std::fabs(s) <= Sample(kSaneLevel);
        return sane;
    }

    // One block of either width: guarded channel buffers, sometimes in place,
    // sometimes without channel pointers.
    template <typename Sample, typename Call>
    void processBlock(FuzzedDataProvider& in, Call call, bool replacing) {
        // Half the blocks are short, up to 600 frames; the rest may reach kMaxFrames. Zero frames
        // is possible in both.
        const VstInt32 frames = in.ConsumeBool()
                                    ? in.ConsumeIntegralInRange<VstInt32>(0, 600)
                                    : in.ConsumeIntegralInRange<VstInt32>(0, kMaxFrames);
        const auto bytes = static_cast<std::size_t>(frames) * sizeof(Sample);
        GuardedBuffer inL(bytes), inR(bytes), outL(bytes), outR(bytes);
        std::vector<Sample> samples(static_cast<std::size_t>(frames));
        bool sane = true;
        if (frames > 0) {
            sane = fill(in, samples) && sane;
            std::memcpy(inL.data(), samples.data(), bytes);
            // fill stands left of && so that it always runs. The other way round, an extreme left
            // channel would skip it, leaving the right channel a copy of the left and shifting all
            // later draws.
            sane = fill(in, samples) && sane;
            std::memcpy(inR.data(), samples.data(), bytes);
        }
        const bool inPlace = in.ConsumeBool();
        const bool missing = in.ConsumeIntegralInRange<int>(0, 15) == 0;
        Sample* inputs[2] = {reinterpret_cast<Sample*>(inL.data()),
                             reinterpret_cast<Sample*>(inR.data())};
        Sample* outputs[2] = {reinterpret_cast<Sample*>(outL.data()),
                              reinterpret_cast<Sample*>(outR.data())};
        // In place, the effect gets the same pointer array for both sides. If the inputs are
        // missing as well, it still writes into the input buffers, and the guards of all four are
        // checked either way.
        Sample** out = inPlace ? inputs : outputs;
        trace("process %d frames, input %s, %s\n", frames, sane ? "sane" : "extreme",
              missing   ? "no inputs"
              : inPlace ? "in place"
                        : "apart");
        call(missing ? nullptr : inputs, out, frames);
        require(
            inL.guardsIntact() && inR.guardsIntact() && outL.guardsIntact() && outR.guardsIntact(),
            "guard zones around the audio buffers");
        // An extreme block may linger in the effect's state, so the first sane block after it is
        // not judged. If block 1 holds an infinity, block 2 is sane but skipped, and block 3 is
        // checked again: one sane block has to be enough to recover.
        if (replacing && !missing && sane && previousSane && frames > 0) {
            for (VstInt32 i = 0; i < frames; ++i) {
                require(std::isfinite(static_cast<double>(out[0][i])) &&
                            std::isfinite(static_cast<double>(out[1][i])),
                        "finite output after finite input");
            }
        }
        // A block without frames or without inputs gave the effect no samples, so it leaves the
        // verdict on the last real block standing.
        if (frames > 0 && !missing) previousSane = sane;
    }

    void processFloat(FuzzedDataProvider& in, bool replacing) {
        AEffect* e = effect;
        processBlock<float>(
            in,
            [e, replacing](float** inputs, float** outputs, VstInt32 frames) {
                (replacing ? e->processReplacing : e->process)(e, inputs, outputs, frames);
            },
            replacing);
    }

    // Shares previousSane with the float blocks, so an extreme double block also suspends the
    // check for the float block after it.
    void processDouble(FuzzedDataProvider& in) {
        AEffect* e = effect;
        processBlock<double>(
            in,
            [e](double** inputs, double** outputs, VstInt32 frames) {
                e->processDoubleReplacing(e, inputs, outputs, frames);
            },
            true);
    }

    AEffect* effect;
    // Starts true because a new instance has seen no extreme input, so the very first sane block
    // is already checked.
    bool previousSane = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    AEffect* effect = VSTPluginMain(fuzzHostCallback);
    // Comes before the Session, whose steps call through the effect's function pointers without
    // testing them.
    require(effect != nullptr && effect->magic == kEffectMagic, "the entry answers an instance");
    Session session(effect);
    // Bytes are tested only between steps. A step that runs out midway still completes, with the
    // provider's fallback values.
    for (int i = 0; i < kMaxSteps && in.remaining_bytes() > 0; ++i) {
        session.step(in);
    }
    // Has to be the last use of the effect; Session has no destructor that would touch it
    // afterwards.
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    return 0;
}
