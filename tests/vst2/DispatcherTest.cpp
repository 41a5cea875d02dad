// The dispatcher and the C entry points of the record: every opcode reaches
// its operation with the right arguments, null pointers and unfit values stop
// before any call, and the defaults are what hosts expect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "platform/vst2/AEffEditor.h"
#include "platform/vst2/AudioEffectX.h"

namespace {

// Drives an effect through its C record as a host would and compares what the C++ side received. A
// recording effect logs most operations as Call entries and keeps audio and parameter arguments in
// plain fields; a recording editor does the same for the editor opcodes. Two tables feed the
// parameterised tests, one of requests that must arrive and one of requests that must stop. The
// last tests turn the direction round: a recording host callback, reached through a global
// pointer, logs what the effect asks. Every test builds its own effect, so its log starts empty.
struct Call {
    std::string name;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    const void* ptr = nullptr;
    float opt = 0.0f;
};

// Answers each operation with a recognisable number and records the call.
class RecordingEffect : public AudioEffectX {
public:
    // Four programs and three parameters; the record test expects exactly these counts.
    explicit RecordingEffect(audioMasterCallback master = nullptr) : AudioEffectX(master, 4, 3) {}

    std::vector<Call> calls;
    // Points to a flag outside the object, because the object's own fields cannot be read once it
    // has been deleted. The flag must outlive the effect.
    bool* destroyed = nullptr;

    ~RecordingEffect() override {
        if (destroyed != nullptr) *destroyed = true;
    }

    void open() override { note("open"); }
    void close() override { note("close"); }
    void suspend() override { note("suspend"); }
    void resume() override { note("resume"); }
    void setSampleRate(float rate) override { note("setSampleRate", 0, 0, nullptr, rate); }
    void setBlockSize(VstInt32 size) override { note("setBlockSize", 0, size); }
    // The audio operations are noexcept, so an exception leaving one would end the process. They
    // store into plain fields and do not touch the calls vector, whose growth can throw.
    void processReplacing(float** in, float** out, VstInt32 frames) noexcept override {
        noteAudio("processReplacing", in, out, frames);
    }
    void processDoubleReplacing(double** in, double** out, VstInt32 frames) noexcept override {
        noteAudio("processDoubleReplacing", in, out, frames);
    }
    void process(float** in, float** out, VstInt32 frames) noexcept override {
        noteAudio("process", in, out, frames);
    }
    // Not added to calls: only the last index and value are kept, so tests that count calls do not
    // see parameter changes.
    void setParameter(VstInt32 index, float value) noexcept override {
        lastSetIndex = index;
        lastSetValue = value;
    }
    // The answer depends on the index and is nonzero for every valid one: index 1 gives 1.5, which
    // cannot be mistaken for the 0.0 expected from a call without a record.
    float getParameter(VstInt32 index) noexcept override {
        return static_cast<float>(index) + 0.5f;
    }
    void setProgram(VstInt32 program) override { note("setProgram", 0, program); }
    // The name "throw" raises an exception before anything is logged. The name is read as a string
    // here, so a null pointer has to be stopped before this call.
    void setProgramName(char* name) override {
        if (std::string(name) == "throw") throw std::bad_alloc();
        note("setProgramName", 0, 0, name);
    }
    void getProgramName(char* name) override { note("getProgramName", 0, 0, name); }
    void getParameterLabel(VstInt32 i, char* t) override { note("getParameterLabel", i, 0, t); }
    void getParameterDisplay(VstInt32 i, char* t) override { note("getParameterDisplay", i, 0, t); }
    void getParameterName(VstInt32 i, char* t) override { note("getParameterName", i, 0, t); }
    // The preset flag is logged as index 1 or 0, which lets the routing table check it with the
    // same field as a real index. setChunk does likewise and logs the size as the value.
    VstInt32 getChunk(void** data, bool isPreset) override {
        note("getChunk", isPreset ? 1 : 0, 0, data);
        return 16;
    }
    VstInt32 setChunk(void* data, VstInt32 size, bool isPreset) override {
        note("setChunk", isPreset ? 1 : 0, size, data);
        return 1;
    }
    VstInt32 processEvents(VstEvents* events) override {
        note("processEvents", 0, 0, events);
        return 1;
    }
    bool canParameterBeAutomated(VstInt32 i) override {
        note("canParameterBeAutomated", i);
        return true;
    }
    bool string2parameter(VstInt32 i, char* t) override {
        note("string2parameter", i, 0, t);
        return true;
    }
    // The parameters come as category, then index, but are logged the other way round to match the
    // opcode's own fields: index 3 and value 7 in the table mean program 3 of category 7.
    bool getProgramNameIndexed(VstInt32 category, VstInt32 i, char* t) override {
        note("getProgramNameIndexed", i, category, t);
        return true;
    }
    bool copyProgram(VstInt32 destination) override {
        note("copyProgram", destination);
        return true;
    }
    bool getInputProperties(VstInt32 i, VstPinProperties* p) override {
        note("getInputProperties", i, 0, p);
        return true;
    }
    bool getOutputProperties(VstInt32 i, VstPinProperties* p) override {
        note("getOutputProperties", i, 0, p);
        return true;
    }
    VstInt32 getPlugCategory() override { return 7; }
    // The input arrangement travels as an integer in the value argument and only the output one as
    // a pointer. Neither is dereferenced, so the table can pass 64 as the input address.
    bool setSpeakerArrangement(VstSpeakerArrangement* in, VstSpeakerArrangement* out) override {
        note("setSpeakerArrangement", 0, reinterpret_cast<VstIntPtr>(in), out);
        return true;
    }
    bool getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out) override {
        note("getSpeakerArrangement", 0, reinterpret_cast<VstIntPtr>(in), out);
        return true;
    }
    bool setBypass(bool on) override {
        note("setBypass", 0, on ? 1 : 0);
        return true;
    }
    bool getEffectName(char* t) override { return noteTrue("getEffectName", t); }
    bool getVendorString(char* t) override { return noteTrue("getVendorString", t); }
    bool getProductString(char* t) override { return noteTrue("getProductString", t); }
    VstInt32 getVendorVersion() override { return 1234; }
    VstIntPtr vendorSpecific(VstInt32 i, VstIntPtr v, void* p, float opt) override {
        note("vendorSpecific", i, v, p, opt);
        return 5;
    }
    // A negative answer shows that the sign survives the widening from VstInt32 to VstIntPtr.
    VstInt32 canDo(char* t) override {
        note("canDo", 0, 0, t);
        return -1;
    }
    VstInt32 getGetTailSize() override { return 99; }
    bool getParameterProperties(VstInt32 i, VstParameterProperties* p) override {
        note("getParameterProperties", i, 0, p);
        return true;
    }
    bool beginSetProgram() override { return noteTrue("beginSetProgram", nullptr); }
    bool endSetProgram() override { return noteTrue("endSetProgram", nullptr); }
    VstInt32 startProcess() override { return noteTrue("startProcess", nullptr) ? 1 : 0; }
    VstInt32 stopProcess() override { return noteTrue("stopProcess", nullptr) ? 1 : 0; }
    // Echoes its argument, so the table expects 777 both as the logged value and as the answer.
    VstInt32 setTotalSampleToProcess(VstInt32 v) override {
        note("setTotalSampleToProcess", 0, v);
        return v;
    }
    bool setPanLaw(VstInt32 type, float v) override {
        note("setPanLaw", 0, type, nullptr, v);
        return true;
    }
    VstInt32 beginLoadBank(VstPatchChunkInfo* p) override {
        note("beginLoadBank", 0, 0, p);
        return 1;
    }
    VstInt32 beginLoadProgram(VstPatchChunkInfo* p) override {
        note("beginLoadProgram", 0, 0, p);
        return 1;
    }
    bool setProcessPrecision(VstInt32 precision) override {
        note("setProcessPrecision", 0, precision);
        return true;
    }

    using AudioEffect::callHost;

    // Minus one marks "never set"; no test sends it as an index or a value.
    VstInt32 lastSetIndex = -1;
    float lastSetValue = -1.0f;

private:
    // Only the address in ptr is kept, not what it points to, so tests can compare pointers but
    // cannot read the text later.
    void note(const char* name, VstInt32 index = 0, VstIntPtr value = 0, const void* ptr = nullptr,
              float opt = 0.0f) {
        calls.push_back(Call{name, index, value, ptr, opt});
    }
    bool noteTrue(const char* name, const void* ptr) {
        note(name, 0, 0, ptr);
        return true;
    }
    // One template serves float and double buffers. The addresses are stored untyped and no sample
    // is read, so any channel pointers will do. A later call overwrites the earlier one, so tests
    // check the fields after each call.
    template <typename Sample>
    void noteAudio(const char* name, Sample** in, Sample** out, VstInt32 frames) noexcept {
        audioName = name;
        audioIn = in;
        audioOut = out;
        audioFrames = frames;
    }

public:
    const char* audioName = nullptr;
    const void* audioIn = nullptr;
    const void* audioOut = nullptr;
    VstInt32 audioFrames = 0;
};

class RecordingEditor : public AEffEditor {
public:
    explicit RecordingEditor(AudioEffect* owner, bool* destroyedFlag = nullptr)
        : AEffEditor(owner), destroyed(destroyedFlag) {
        // The last number is the right edge, which the editor test reads back as 316.
        rect = ERect{0, 0, 146, 316};
    }
    ~RecordingEditor() override {
        if (destroyed != nullptr) *destroyed = true;
    }
    // Hands out the address of the member itself, so the rectangle is valid only as long as the
    // editor lives.
    bool getRect(ERect** r) override {
        *r = &rect;
        return true;
    }
    // The override does not call the base class, so it has to store the window itself; the test
    // then reads it back through getSystemWindow.
    bool open(void* window) override {
        systemWindow = window;
        return true;
    }
    void idle() override { ++idles; }
    bool onKeyDown(VstKeyCode& key) override {
        lastKey = key;
        return true;
    }
    // Answers false where onKeyDown answers true, so the test sees both a 0 and a 1 come back
    // through the dispatcher.
    bool onKeyUp(VstKeyCode& key) override {
        lastKey = key;
        return false;
    }
    bool setKnobMode(VstInt32 mode) override {
        knobMode = mode;
        return true;
    }

    ERect rect{};
    int idles = 0;
    VstKeyCode lastKey{-1, 0, 0};
    VstInt32 knobMode = -1;
    bool* destroyed;
};

// Goes through the function pointer in the record, the same way in as a host uses, and not through
// a C++ method.
VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// Writable because opcodes take a plain void pointer. The recording effect never writes to it, so
// the cases can share it.
char gText[64] = "text";

// Readable case names: the opcode and the case's position.
template <typename Case>
std::string opcodeCaseName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest allows no minus sign in a case name, so opcode -1 becomes "opcodeMinus1". The
    // position keeps names unique where an opcode has several rows, as effMainsChanged does.
    const VstInt32 op = info.param.opcode;
    return std::string(op < 0 ? "opcodeMinus" : "opcode") + std::to_string(op < 0 ? -op : op) +
           "_" + std::to_string(info.index);
}

// Opcodes that reach exactly one operation: the call recorded and the answer.
struct Routed {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    void* ptr;
    float opt;
    // The fields above are what is sent, those from here on what is expected. They can differ:
    // effMainsChanged sends value 1, but resume takes no argument and is logged with value 0.
    const char* call;
    VstInt32 callIndex;
    VstIntPtr callValue;
    VstIntPtr answer;
};

class DispatcherRouting : public ::testing::TestWithParam<Routed> {};

TEST_P(DispatcherRouting, ReachesItsOperation) {
    const Routed& c = GetParam();
    RecordingEffect effect;
    const VstIntPtr answer =
        dispatch(effect.getAeffect(), c.opcode, c.index, c.value, c.ptr, c.opt);
    EXPECT_EQ(answer, c.answer);
    // Exactly one entry also proves that no second operation ran. The assertion must be fatal,
    // since the lines below read the first entry.
    ASSERT_EQ(effect.calls.size(), 1u) << "opcode " << c.opcode;
    EXPECT_EQ(effect.calls[0].name, c.call);
    EXPECT_EQ(effect.calls[0].index, c.callIndex);
    EXPECT_EQ(effect.calls[0].value, c.callValue);
    EXPECT_EQ(effect.calls[0].ptr, c.ptr);
}

void* const kText = gText;
// Stands in for any structure pointer. The operations that receive it only log the address, so its
// contents and type do not matter.
void* const kRecord = gText;

// An array, not a long Values list: the variadic form costs the compiler
// a minute under the sanitizers.
const Routed kRoutedCases[] = {
    Routed{effOpen, 0, 0, nullptr, 0, "open", 0, 0, 0},
        Routed{effSetProgram, 0, 2, nullptr, 0, "setProgram", 0, 2, 0},
        Routed{effSetProgramName, 0, 0, kText, 0, "setProgramName", 0, 0, 0},
        Routed{effGetProgramName, 0, 0, kText, 0, "getProgramName", 0, 0, 0},
        Routed{effGetParamLabel, 1, 0, kText, 0, "getParameterLabel", 1, 0, 0},
        Routed{effGetParamDisplay, 2, 0, kText, 0, "getParameterDisplay", 2, 0, 0},
        Routed{effGetParamName, 0, 0, kText, 0, "getParameterName", 0, 0, 0},
        Routed{effSetBlockSize, 0, 512, nullptr, 0, "setBlockSize", 0, 512, 0},
        Routed{effMainsChanged, 0, 1, nullptr, 0, "resume", 0, 0, 0},
        Routed{effMainsChanged, 0, 0, nullptr, 0, "suspend", 0, 0, 0},
        Routed{effGetChunk, 1, 0, kRecord, 0, "getChunk", 1, 0, 16},
        Routed{effGetChunk, 0, 0, kRecord, 0, "getChunk", 0, 0, 16},
        Routed{effSetChunk, 0, 52, kRecord, 0, "setChunk", 0, 52, 1},
        Routed{effSetChunk, 1, 16, kRecord, 0, "setChunk", 1, 16, 1},
        Routed{effProcessEvents, 0, 0, kRecord, 0, "processEvents", 0, 0, 1},
        Routed{effCanBeAutomated, 2, 0, nullptr, 0, "canParameterBeAutomated", 2, 0, 1},
        Routed{effString2Parameter, 1, 0, kText, 0, "string2parameter", 1, 0, 1},
        Routed{effGetProgramNameIndexed, 3, 7, kText, 0, "getProgramNameIndexed", 3, 7, 1},
        Routed{effCopyProgram, 3, 0, nullptr, 0, "copyProgram", 3, 0, 1},
        Routed{effGetInputProperties, 1, 0, kRecord, 0, "getInputProperties", 1, 0, 1},
        Routed{effGetOutputProperties, 0, 0, kRecord, 0, "getOutputProperties", 0, 0, 1},
        Routed{effSetSpeakerArrangement, 0, 64, kRecord, 0, "setSpeakerArrangement", 0, 64, 1},
        Routed{effSetBypass, 0, 1, nullptr, 0, "setBypass", 0, 1, 1},
        Routed{effGetEffectName, 0, 0, kText, 0, "getEffectName", 0, 0, 1},
        Routed{effGetVendorString, 0, 0, kText, 0, "getVendorString", 0, 0, 1},
        Routed{effGetProductString, 0, 0, kText, 0, "getProductString", 0, 0, 1},
        Routed{effVendorSpecific, 9, 8, nullptr, 2.5f, "vendorSpecific", 9, 8, 5},
        Routed{effVendorSpecific, 9, 8, kRecord, 2.5f, "vendorSpecific", 9, 8, 5},
        Routed{effCanDo, 0, 0, kText, 0, "canDo", 0, 0, -1},
        Routed{effGetParameterProperties, 2, 0, kRecord, 0, "getParameterProperties", 2, 0, 1},
        Routed{effBeginSetProgram, 0, 0, nullptr, 0, "beginSetProgram", 0, 0, 1},
        Routed{effEndSetProgram, 0, 0, nullptr, 0, "endSetProgram", 0, 0, 1},
        Routed{effGetSpeakerArrangement, 0, 64, kRecord, 0, "getSpeakerArrangement", 0, 64, 1},
        Routed{effStartProcess, 0, 0, nullptr, 0, "startProcess", 0, 0, 1},
        Routed{effStopProcess, 0, 0, nullptr, 0, "stopProcess", 0, 0, 1},
        Routed{effSetTotalSampleToProcess, 0, 777, nullptr, 0, "setTotalSampleToProcess", 0, 777,
               777},
        Routed{effSetPanLaw, 0, 1, nullptr, 0.5f, "setPanLaw", 0, 1, 1},
        Routed{effBeginLoadBank, 0, 0, kRecord, 0, "beginLoadBank", 0, 0, 1},
        Routed{effBeginLoadProgram, 0, 0, kRecord, 0, "beginLoadProgram", 0, 0, 1},
        Routed{effSetProcessPrecision, 0, 1, nullptr, 0, "setProcessPrecision", 0, 1, 1},
};

// ValuesIn makes one test case of each row, so a new opcode needs only a new row in the array.
INSTANTIATE_TEST_SUITE_P(
    EveryOpcode, DispatcherRouting,
    ::testing::ValuesIn(kRoutedCases),
    opcodeCaseName<Routed>);

// Requests that must stop in the dispatcher: a missing pointer where the
// opcode writes or reads through one, a value that does not fit, an opcode
// that is unknown or deprecated.
struct Refused {
    // There is no pointer field, because every refused case is sent with a null pointer.
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
};

class DispatcherRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(DispatcherRefusal, AnswersZeroWithoutACall) {
    const Refused& c = GetParam();
    RecordingEffect effect;
    EXPECT_EQ(dispatch(effect.getAeffect(), c.opcode, c.index, c.value, nullptr, 0.0f), 0);
    // The message reads the first entry, which is sound because GoogleTest evaluates it only when
    // the log is not empty.
    EXPECT_TRUE(effect.calls.empty())
        << "opcode " << c.opcode << " reached " << effect.calls[0].name;
}

// With 64-bit pointers this is 2147483647 + 2 = 2147483649, which would turn negative if cut to 32
// bits. With 32-bit pointers nothing is added, as the sum would overflow.
constexpr VstIntPtr kTooLarge =
    static_cast<VstIntPtr>(std::numeric_limits<VstInt32>::max()) + (sizeof(VstIntPtr) > 4 ? 2 : 0);

// The effect under test has no editor, so the editor rows have nothing to reach, even those such
// as effSetEditKnobMode that need no pointer.
const Refused kRefusedCases[] = {
    Refused{effSetProgramName, 0, 0}, Refused{effGetProgramName, 0, 0},
                      Refused{effGetParamLabel, 0, 0}, Refused{effGetParamDisplay, 0, 0},
                      Refused{effGetParamName, 0, 0}, Refused{effGetChunk, 1, 0},
                      Refused{effSetChunk, 1, 16}, Refused{effProcessEvents, 0, 0},
                      Refused{effString2Parameter, 0, 0}, Refused{effGetProgramNameIndexed, 0, 0},
                      Refused{effGetInputProperties, 0, 0}, Refused{effGetOutputProperties, 0, 0},
                      Refused{effSetSpeakerArrangement, 0, 64},
                      Refused{effGetSpeakerArrangement, 0, 64}, Refused{effGetEffectName, 0, 0},
                      Refused{effGetVendorString, 0, 0}, Refused{effGetProductString, 0, 0},
                      Refused{effCanDo, 0, 0}, Refused{effGetParameterProperties, 0, 0},
                      Refused{effBeginLoadBank, 0, 0}, Refused{effBeginLoadProgram, 0, 0},
                      Refused{effEditGetRect, 0, 0}, Refused{effEditOpen, 0, 0},
                      Refused{effEditKeyDown, 65, 0}, Refused{effSetEditKnobMode, 0, 1},
                      Refused{effGetVu, 0, 0}, Refused{effEditDraw, 0, 0},
                      Refused{effEditMouse, 0, 0}, Refused{effEditTop, 0, 0},
                      Refused{effConnectInput, 0, 1}, Refused{effGetCurrentPosition, 0, 0},
                      Refused{effOfflineRun, 0, 0}, Refused{effKeysRequired, 0, 0},
                      Refused{effGetMidiKeyName, 0, 0}, Refused{effShellGetNextPlugin, 0, 0},
                      Refused{80, 0, 0}, Refused{-1, 0, 0}, Refused{100000, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(
    NullPointersAndStrangeOpcodes, DispatcherRefusal,
    ::testing::ValuesIn(kRefusedCases),
    opcodeCaseName<Refused>);

TEST(DispatcherRefusal, ValuesThatDoNotFitThirtyTwoBitsAreNotTruncated) {
    // The skip returns from the test, so the shift by 32 below is not carried out on a type only
    // 32 bits wide.
    if (sizeof(VstIntPtr) == 4) GTEST_SKIP() << "every value fits on a 32-bit build";
    RecordingEffect effect;
    AEffect* e = effect.getAeffect();
    // This is 4294967297, whose low 32 bits are 1. Cut short, it would pass for a valid program,
    // size or precision, and the mistake would show as a logged call.
    const VstIntPtr wrapsToOne = (VstIntPtr{1} << 32) + 1;
    EXPECT_EQ(dispatch(e, effSetProgram, 0, wrapsToOne), 0);
    EXPECT_EQ(dispatch(e, effSetBlockSize, 0, kTooLarge), 0);
    // A real pointer goes along here and with effGetProgramNameIndexed, so the refusal can come
    // only from the value and not from a null check.
    EXPECT_EQ(dispatch(e, effSetChunk, 0, wrapsToOne, gText), 0);
    EXPECT_EQ(dispatch(e, effSetProcessPrecision, 0, wrapsToOne), 0);
    EXPECT_EQ(dispatch(e, effGetProgramNameIndexed, 0, wrapsToOne, gText), 0);
    EXPECT_TRUE(effect.calls.empty());
}

TEST(Dispatcher, SampleRateAndDeprecatedCombinedRequestUseTheOperations) {
    RecordingEffect effect;
    dispatch(effect.getAeffect(), effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effect.getAeffect(), effSetBlockSizeAndSampleRate, 0, 256, nullptr, 96000.0f);
    // One call from the first request and two from the combined one, block size before sample
    // rate. The size travels in value and the rate in opt.
    ASSERT_EQ(effect.calls.size(), 3u);
    EXPECT_EQ(effect.calls[0].name, "setSampleRate");
    EXPECT_EQ(effect.calls[0].opt, 48000.0f);
    EXPECT_EQ(effect.calls[1].name, "setBlockSize");
    EXPECT_EQ(effect.calls[1].value, 256);
    EXPECT_EQ(effect.calls[2].name, "setSampleRate");
    EXPECT_EQ(effect.calls[2].opt, 96000.0f);
}

TEST(Dispatcher, PlainAnswers) {
    RecordingEffect effect;
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(dispatch(e, effIdentify), fourCharCode('N', 'v', 'E', 'f'));
    // The effect starts at program 0. The three answers after this one are the fixed numbers the
    // recording effect returns.
    EXPECT_EQ(dispatch(e, effGetProgram), 0);
    EXPECT_EQ(dispatch(e, effGetPlugCategory), 7);
    EXPECT_EQ(dispatch(e, effGetVendorVersion), 1234);
    EXPECT_EQ(dispatch(e, effGetTailSize), 99);
}

TEST(Dispatcher, AnExceptionOfAnOperationNeverReachesTheHost) {
    RecordingEffect effect;
    // The recording effect throws on this name, so the test gets past the call only if the
    // exception is caught before it leaves the dispatcher. The host then sees a plain 0.
    char name[] = "throw";
    EXPECT_EQ(dispatch(effect.getAeffect(), effSetProgramName, 0, 0, name), 0);
}

TEST(Dispatcher, CloseCallsCloseAndDeletesTheInstanceWithItsEditor) {
    bool effectGone = false;
    bool editorGone = false;
    // Must come from the heap, because effClose deletes the instance; an object on the stack would
    // be destroyed twice.
    auto* effect = new RecordingEffect;
    effect->destroyed = &effectGone;
    effect->setEditor(new RecordingEditor(effect, &editorGone));
    AEffect* e = effect->getAeffect();
    // After this call the record, the effect and the editor are gone. Only the two flags on the
    // stack may still be read.
    EXPECT_EQ(dispatch(e, effClose), 1);
    EXPECT_TRUE(effectGone);
    EXPECT_TRUE(editorGone);
}

TEST(Dispatcher, EditorOpcodesReachTheEditor) {
    RecordingEffect effect;
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(e->flags & effFlagsHasEditor, 0);
    auto* editor = new RecordingEditor(&effect);
    effect.setEditor(editor);
    // setEditor alone keeps the flag in step: it is clear before, set with an editor and clear
    // again after setEditor(nullptr).
    EXPECT_EQ(e->flags & effFlagsHasEditor, effFlagsHasEditor);

    ERect* rect = nullptr;
    // The host passes the address of its own pointer and gets back the address of the editor's
    // rectangle, not a copy of it.
    EXPECT_EQ(dispatch(e, effEditGetRect, 0, 0, &rect), 1);
    ASSERT_EQ(rect, &editor->rect);
    EXPECT_EQ(rect->right, 316);

    int window = 0;
    EXPECT_EQ(dispatch(e, effEditOpen, 0, 0, &window), 1);
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->getSystemWindow(), &window);
    dispatch(e, effEditIdle);
    dispatch(e, effEditIdle);
    EXPECT_EQ(editor->idles, 2);

    // The character arrives in index, the virtual key in value and the modifier as a float in opt,
    // so 4.0 must become the integer 4.
    EXPECT_EQ(dispatch(e, effEditKeyDown, 'a', 3, nullptr, 4.0f), 1);
    EXPECT_EQ(editor->lastKey.character, 'a');
    EXPECT_EQ(editor->lastKey.virt, 3);
    EXPECT_EQ(editor->lastKey.modifier, 4);
    // Converting NaN or 1e30 to a small integer is undefined in C++, so such modifiers must become
    // 0 before any cast. The key itself is still delivered.
    EXPECT_EQ(dispatch(e, effEditKeyUp, 'b', 0, nullptr, std::nanf("")), 0);
    EXPECT_EQ(editor->lastKey.character, 'b');
    EXPECT_EQ(editor->lastKey.modifier, 0);
    EXPECT_EQ(dispatch(e, effEditKeyDown, 'c', 0, nullptr, 1e30f), 1);
    EXPECT_EQ(editor->lastKey.modifier, 0);
    EXPECT_EQ(dispatch(e, effSetEditKnobMode, 0, 2), 1);
    EXPECT_EQ(editor->knobMode, 2);

    dispatch(e, effEditClose);
    EXPECT_FALSE(editor->isOpen());
    // Detach before deleting: an effect destroys the editor it still holds, so leaving it attached
    // would delete it a second time when the effect goes out of scope.
    effect.setEditor(nullptr);
    EXPECT_EQ(e->flags & effFlagsHasEditor, 0);
    delete editor;
}

TEST(Record, DefaultsOfTheBaseAndTheFlagSetters) {
    RecordingEffect effect;
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(e->magic, 0x56737450);
    // The record points back to its C++ object, here through the same address the test holds.
    EXPECT_EQ(e->object, &effect);
    EXPECT_EQ(e->numPrograms, 4);
    EXPECT_EQ(e->numParams, 3);
    EXPECT_EQ(e->numInputs, 1);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->flags, 0);
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->uniqueID, fourCharCode('N', 'o', 'E', 'f'));
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(effect.getSampleRate(), 44100.0f);
    EXPECT_EQ(effect.getBlockSize(), 1024);

    effect.setUniqueID(fourCharCode('T', 'v', 'r', '1'));
    effect.setNumInputs(2);
    effect.setNumOutputs(2);
    effect.canMono();
    effect.programsAreChunks();
    effect.canProcessReplacing();
    // fourCharCode puts the first character in the highest byte: T, v, r and 1 are 0x54, 0x76,
    // 0x72 and 0x31.
    EXPECT_EQ(e->uniqueID, 0x54767231);
    EXPECT_EQ(e->numInputs, 2);
    // The three setters together give 56. Clearing canMono at the end leaves 48, so that flag is
    // worth 8 and the other two share 48.
    EXPECT_EQ(e->flags, 56);
    effect.canDoubleReplacing();
    EXPECT_EQ(e->flags, 56 | 4096);
    // Passing false clears just the one bit and leaves the others as they were.
    effect.canDoubleReplacing(false);
    effect.canMono(false);
    EXPECT_EQ(e->flags, 48);
}

// Overrides nothing but the one required operation: what a host sees of the defaults.
class PlainEffect : public AudioEffectX {
public:
    PlainEffect() : AudioEffectX(nullptr, 2, 1) {}
    void processReplacing(float**, float**, VstInt32) noexcept override {}
};

TEST(Defaults, AnswersHostsCommonlyAsk) {
    PlainEffect effect;
    AEffect* e = effect.getAeffect();
    // Passed as the pointer for many opcodes below. A default that wrote through it would change
    // the word, which the comparison after them would notice.
    char text[8] = "keep";
    EXPECT_EQ(dispatch(e, effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(e, effGetTailSize), 0);
    EXPECT_EQ(dispatch(e, effSetBypass, 0, 1), 0);
    // The effect has a single parameter, yet index 5 is answered with 1: the default does not
    // check the range.
    EXPECT_EQ(dispatch(e, effCanBeAutomated, 5), 1);
    EXPECT_EQ(dispatch(e, effString2Parameter, 0, 0, text), 0);
    EXPECT_EQ(dispatch(e, effBeginSetProgram), 0);
    EXPECT_EQ(dispatch(e, effEndSetProgram), 0);
    EXPECT_EQ(dispatch(e, effGetNumMidiInputChannels), 0);
    EXPECT_EQ(dispatch(e, effGetNumMidiOutputChannels), 0);
    EXPECT_EQ(dispatch(e, effProcessEvents, 0, 0, text), 0);
    EXPECT_EQ(dispatch(e, effGetPlugCategory), kPlugCategUnknown);
    EXPECT_EQ(dispatch(e, effGetNumProgramCategories), 1);
    EXPECT_EQ(dispatch(e, effCanDo, 0, 0, text), 0);
    EXPECT_EQ(dispatch(e, effSetProcessPrecision, 0, 0), 0);
    EXPECT_EQ(dispatch(e, effGetEffectName, 0, 0, text), 0);
    EXPECT_EQ(dispatch(e, effGetChunk, 0, 0, text), 0);
    EXPECT_EQ(dispatch(e, effEditGetRect, 0, 0, text), 0);  // no editor
    EXPECT_EQ(dispatch(e, effEditOpen, 0, 0, text), 0);
    dispatch(e, effGetParamName, 0, 0, text);
    dispatch(e, effGetProgramName, 0, 0, text);
    EXPECT_STREQ(text, "keep");

    // Unlike the recording effect, this one keeps the base class's setProgram, so the new number
    // can be read back.
    dispatch(e, effSetProgram, 0, 1);
    EXPECT_EQ(dispatch(e, effGetProgram), 1);

    int in = 0;
    int out = 0;
    // Both pointers start out non-null, so finding null afterwards proves that the default wrote
    // to both. The integers behind them are never read as arrangements.
    VstSpeakerArrangement* inArr = reinterpret_cast<VstSpeakerArrangement*>(&in);
    VstSpeakerArrangement* outArr = reinterpret_cast<VstSpeakerArrangement*>(&out);
    EXPECT_EQ(
        dispatch(e, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inArr), &outArr), 0);
    EXPECT_EQ(inArr, nullptr);
    EXPECT_EQ(outArr, nullptr);

    dispatch(e, effSetSampleRate, 0, 0, nullptr, 96000.0f);
    dispatch(e, effSetBlockSize, 0, 64);
    EXPECT_EQ(effect.getSampleRate(), 96000.0f);
    EXPECT_EQ(effect.getBlockSize(), 64);
    EXPECT_EQ(e->getParameter(e, 0), 0.0f);
}

TEST(EntryPoints, AudioAndParameterCallbacksReachTheEffect) {
    RecordingEffect effect;
    AEffect* e = effect.getAeffect();
    float sample = 0.0f;
    float* channels[2] = {&sample, &sample};
    double dsample = 0.0;
    double* dchannels[2] = {&dsample, &dsample};

    // Input and output get different addresses, so a swap of the two would be noticed.
    e->processReplacing(e, channels, channels + 1, 7);
    EXPECT_STREQ(effect.audioName, "processReplacing");
    EXPECT_EQ(effect.audioIn, channels);
    EXPECT_EQ(effect.audioOut, channels + 1);
    EXPECT_EQ(effect.audioFrames, 7);
    e->processDoubleReplacing(e, dchannels, dchannels, 9);
    EXPECT_STREQ(effect.audioName, "processDoubleReplacing");
    EXPECT_EQ(effect.audioFrames, 9);
    // A negative frame count arrives unchanged. The entry point does not filter it, so each audio
    // operation has to cope with it.
    e->process(e, channels, channels, -3);
    EXPECT_STREQ(effect.audioName, "process");
    EXPECT_EQ(effect.audioFrames, -3);

    e->setParameter(e, 2, 0.25f);
    EXPECT_EQ(effect.lastSetIndex, 2);
    EXPECT_EQ(effect.lastSetValue, 0.25f);
    EXPECT_EQ(e->getParameter(e, 1), 1.5f);

    // A host that calls with no record gets nothing and crashes nothing.
    EXPECT_EQ(e->dispatcher(nullptr, effGetVstVersion, 0, 0, nullptr, 0.0f), 0);
    e->processReplacing(nullptr, channels, channels, 1);
    e->setParameter(nullptr, 0, 1.0f);
    EXPECT_EQ(e->getParameter(nullptr, 0), 0.0f);
}

// A host callback that records what the effect asks and answers from a table.
struct HostLog {
    std::vector<Call> calls;
    // Zero means connected: with 0 the effect reports its pins as connected, and with 1 as not
    // connected.
    VstIntPtr pinAnswer = 0;
};
// The callback gets no pointer to the test's own data, so it finds the log here. It does not check
// for null, so this must be set before an effect can call the host.
HostLog* gHost = nullptr;

VstIntPtr VST_CALL recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                 void* ptr, float opt) {
    // The opcode is stored as decimal text in the name field, so the same Call type serves both
    // directions.
    gHost->calls.push_back(Call{std::to_string(opcode), index, value, ptr, opt});
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterPinConnected) return gHost->pinAnswer;
    return 1;
}

TEST(HostCallback, QuestionsAndNotificationsCarryTheirArguments) {
    HostLog log;
    // Set before the effect is built, so the callback has a log from the first moment it could be
    // used.
    gHost = &log;
    RecordingEffect effect(recordingHost);

    EXPECT_EQ(effect.getMasterVersion(), 2400);
    EXPECT_TRUE(effect.isInputConnected(1));
    EXPECT_TRUE(effect.isOutputConnected(0));
    log.pinAnswer = 1;
    // The value argument tells the sides apart: the expected rows carry 0 for an input pin and 1
    // for an output pin, with the pin number in index.
    EXPECT_FALSE(effect.isOutputConnected(1));
    EXPECT_TRUE(effect.updateDisplay());
    EXPECT_TRUE(effect.beginEdit(2));
    // Changes the effect's parameter and also notifies the host, so it leaves a trace both in the
    // log and in lastSetValue.
    effect.setParameterAutomated(2, 0.75f);
    EXPECT_TRUE(effect.automate(1, 0.25f));  // tells the host only
    EXPECT_TRUE(effect.endEdit(2));

    struct Expected {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        float opt;
    };
    const std::vector<Expected> expected = {
        {audioMasterVersion, 0, 0, 0.0f},       {audioMasterPinConnected, 1, 0, 0.0f},
        {audioMasterPinConnected, 0, 1, 0.0f},  {audioMasterPinConnected, 1, 1, 0.0f},
        {audioMasterUpdateDisplay, 0, 0, 0.0f}, {audioMasterBeginEdit, 2, 0, 0.0f},
        {audioMasterAutomate, 2, 0, 0.75f},     {audioMasterAutomate, 1, 0, 0.25f},
        {audioMasterEndEdit, 2, 0, 0.0f}};
    // Fatal, because the loop indexes both lists by the same counter. The order of the rows is
    // checked as well as their content.
    ASSERT_EQ(log.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.calls[i].name, std::to_string(expected[i].opcode)) << i;
        EXPECT_EQ(log.calls[i].index, expected[i].index) << i;
        EXPECT_EQ(log.calls[i].value, expected[i].value) << i;
        EXPECT_EQ(log.calls[i].opt, expected[i].opt) << i;
    }
    EXPECT_EQ(effect.lastSetIndex, 2);
    // Still 0.75 and not 0.25, which proves that the later automate call did not set the
    // parameter.
    EXPECT_EQ(effect.lastSetValue, 0.75f);
    // The log is a local variable, so the global pointer must not outlast this test.
    gHost = nullptr;
}

TEST(HostCallback, WithoutAHostEveryPinCountsAsConnected) {
    RecordingEffect effect;
    EXPECT_EQ(effect.getMasterVersion(), 0);
    EXPECT_TRUE(effect.isInputConnected(0));
    EXPECT_TRUE(effect.isOutputConnected(1));
    // With no callback there is nobody to notify, so the request reports failure, while the pin
    // questions above fall back to true.
    EXPECT_FALSE(effect.updateDisplay());
}

}  // namespace
