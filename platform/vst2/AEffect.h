// The VST 2.x binary interface as plain C-compatible declarations: the record
// a host receives, the function types, the opcode numbers and the fixed
// records. Shared by the plug-in's base classes and by our own host tool.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Host and plug-in are built separately, so both sides must agree on who cleans up the stack. On
// 32-bit Windows a mismatch corrupts it at the first call; 64-bit Windows has one convention and
// ignores the keyword.
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

using VstInt32 = std::int32_t;
using VstIntPtr = std::intptr_t;

// Declared ahead because the function types take a pointer to the record, while the record itself
// holds those function types.
struct AEffect;

extern "C" {
using audioMasterCallback = VstIntPtr(VST_CALL*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                 VstIntPtr value, void* ptr, float opt);
using AEffectDispatcherProc = VstIntPtr(VST_CALL*)(AEffect* effect, VstInt32 opcode,
                                                   VstInt32 index, VstIntPtr value, void* ptr,
                                                   float opt);
using AEffectProcessProc = void(VST_CALL*)(AEffect* effect, float** inputs, float** outputs,
                                           VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void(VST_CALL*)(AEffect* effect, double** inputs,
                                                 double** outputs, VstInt32 sampleFrames);
using AEffectSetParameterProc = void(VST_CALL*)(AEffect* effect, VstInt32 index, float value);
using AEffectGetParameterProc = float(VST_CALL*)(AEffect* effect, VstInt32 index);
using VstPluginMainProc = AEffect*(VST_CALL*)(audioMasterCallback host);
}

// A four-character code, first letter in the highest byte.
constexpr VstInt32 fourCharCode(char a, char b, char c, char d) {
    // Going through unsigned char keeps a character above 0x7F from sign-extending over the higher
    // bytes, and shifting unsigned values avoids signed overflow. 'V', 's', 't', 'P' give
    // 0x56737450.
    return static_cast<VstInt32>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// Belongs in AEffect::magic, where a host looks to recognise the record.
constexpr VstInt32 kEffectMagic = fourCharCode('V', 's', 't', 'P');

// The plug-in's entry function returns a pointer to this record, and the host then calls through
// its function pointers and reads its counts directly. Order and types of the fields are binary
// interface: a field inserted, removed or resized moves everything behind it.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // deprecated accumulating process
    // Parameter values cross the interface normalised to 0 to 1, in both directions.
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // A combination of VstAEffectFlags bits.
    VstInt32 flags;
    // Pointer-sized, so the two reserved fields take 8 bytes in a 32-bit build and 16 in a 64-bit
    // one.
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    // The plug-in's latency in samples, which hosts use to line its output up with other tracks.
    VstInt32 initialDelay;
    // Obsolete in the interface, but these three fields hold their place so that object and all
    // after it keep their offsets.
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    // The callbacks are plain functions that receive just the record, so this pointer is the way
    // from it back to the plug-in's C++ object.
    void* object;
    void* user;
    // Hosts store this id in projects to find the plug-in again; a changed value makes saved songs
    // lose it.
    VstInt32 uniqueID;
    VstInt32 version;
    // Overwrites the output buffers, where process adds to them.
    AEffectProcessProc processReplacing;
    // Called by hosts when effFlagsCanDoubleReplacing is set.
    AEffectProcessDoubleProc processDoubleReplacing;
    // Padding for later use that brings the record to its fixed size: 88 + 56 = 144 bytes, or 136
    // + 56 = 192 with 64-bit pointers.
    char future[56];
};

// The record's layout is what every host relies on.
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(AEffect, dispatcher) == 4 && offsetof(AEffect, process) == 8 &&
                  offsetof(AEffect, setParameter) == 12 && offsetof(AEffect, getParameter) == 16 &&
                  offsetof(AEffect, numPrograms) == 20 && offsetof(AEffect, numParams) == 24 &&
                  offsetof(AEffect, numInputs) == 28 && offsetof(AEffect, numOutputs) == 32 &&
                  offsetof(AEffect, flags) == 36 && offsetof(AEffect, resvd1) == 40 &&
                  offsetof(AEffect, resvd2) == 44 && offsetof(AEffect, initialDelay) == 48 &&
                  offsetof(AEffect, realQualities) == 52 && offsetof(AEffect, offQualities) == 56 &&
                  offsetof(AEffect, ioRatio) == 60 && offsetof(AEffect, object) == 64 &&
                  offsetof(AEffect, user) == 68 && offsetof(AEffect, uniqueID) == 72 &&
                  offsetof(AEffect, version) == 76 && offsetof(AEffect, processReplacing) == 80 &&
                  offsetof(AEffect, processDoubleReplacing) == 84 &&
                  offsetof(AEffect, future) == 88 && sizeof(AEffect) == 144,
              "AEffect layout (32-bit)");
#else
// Alignment adds two gaps here: magic ends at 4 but dispatcher starts at 8, and flags ends at 60
// but resvd1 starts at 64. A compiler option that packs structures would fail this check.
static_assert(offsetof(AEffect, dispatcher) == 8 && offsetof(AEffect, process) == 16 &&
                  offsetof(AEffect, setParameter) == 24 && offsetof(AEffect, getParameter) == 32 &&
                  offsetof(AEffect, numPrograms) == 40 && offsetof(AEffect, numParams) == 44 &&
                  offsetof(AEffect, numInputs) == 48 && offsetof(AEffect, numOutputs) == 52 &&
                  offsetof(AEffect, flags) == 56 && offsetof(AEffect, resvd1) == 64 &&
                  offsetof(AEffect, resvd2) == 72 && offsetof(AEffect, initialDelay) == 80 &&
                  offsetof(AEffect, realQualities) == 84 && offsetof(AEffect, offQualities) == 88 &&
                  offsetof(AEffect, ioRatio) == 92 && offsetof(AEffect, object) == 96 &&
                  offsetof(AEffect, user) == 104 && offsetof(AEffect, uniqueID) == 112 &&
                  offsetof(AEffect, version) == 116 && offsetof(AEffect, processReplacing) == 120 &&
                  offsetof(AEffect, processDoubleReplacing) == 128 &&
                  offsetof(AEffect, future) == 136 && sizeof(AEffect) == 192,
              "AEffect layout (64-bit)");
#endif

// Single bits to be combined with or: an editor, replacing processing and chunks together are 1 +
// 16 + 32 = 49.
enum VstAEffectFlags : VstInt32 {
    effFlagsHasEditor = 1,
    effFlagsCanMono = 8,
    effFlagsCanReplacing = 16,
    effFlagsProgramChunks = 32,
    effFlagsIsSynth = 256,
    effFlagsNoSoundInStop = 512,
    effFlagsCanDoubleReplacing = 4096,
};

// Host to plug-in.
enum AEffectOpcodes : VstInt32 {
    // The numbers are the protocol and must not be reassigned. What index, value, ptr and opt
    // carry depends on the opcode.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9,
    // The rate travels in opt, whereas the block size of the next opcode travels in value.
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    // A nonzero value switches processing on, zero switches it off.
    effMainsChanged = 12,
    // ptr is an ERect**: the plug-in stores an address there, so the rectangle has to outlive the
    // call.
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,
    effEditMouse = 17,
    effEditKey = 18,
    effEditIdle = 19,
    effEditTop = 20,
    effEditSleep = 21,
    effIdentify = 22,
    // The plug-in stores the address of its data through ptr and returns the size in bytes; the
    // data must stay valid after the return. A nonzero index asks for one program, zero for the
    // whole bank.
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28,
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,
    effConnectInput = 31,
    effConnectOutput = 32,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,
    effGetDestinationBuffer = 37,
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effGetIcon = 54,
    effSetViewPosition = 55,
    effGetParameterProperties = 56,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    // value is a VstProcessPrecision.
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Plug-in to host.
enum AudioMasterOpcodes : VstInt32 {
    // index names the parameter and opt carries its new normalised value.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4,
    // The numbering has gaps, here from 4 to 6, so each value is spelled out; dropping an
    // initialiser would shift the opcode.
    audioMasterWantMidi = 6,
    // The result is a pointer carried in the VstIntPtr return value, and it may be null.
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    // index is the width and value the height.
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    // Brackets the audioMasterAutomate calls of one gesture, with the parameter in index, so each
    // begin needs its matching end.
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Nominal text sizes of the interface, terminating zero included.
enum VstStringSizes : VstInt32 {
    // Eight with the terminating zero leaves seven visible characters.
    kVstMaxParamStrLen = 8,
    kVstMaxProgNameLen = 24,
    kVstMaxEffectNameLen = 32,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
};

enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
};

enum VstProcessPrecision : VstInt32 {
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1,
};

// top comes before left, unlike the usual left-first order, so positional initialisers need care:
// {0, 0, 300, 400} is 400 wide and 300 high.
struct ERect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};
static_assert(sizeof(ERect) == 8, "ERect layout");

enum VstPinPropertiesFlags : VstInt32 {
    kVstPinIsActive = 1,
    kVstPinIsStereo = 2,
    kVstPinUseSpeaker = 4,
};

// Filled in by the plug-in for one input or output: 64 + 4 + 4 + 8 + 48 = 128 bytes, without
// padding.
struct VstPinProperties {
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};
static_assert(sizeof(VstPinProperties) == 128 && offsetof(VstPinProperties, flags) == 64 &&
                  offsetof(VstPinProperties, arrangementType) == 68 &&
                  offsetof(VstPinProperties, shortLabel) == 72,
              "VstPinProperties layout");

// These bits tell the host which fields of VstParameterProperties hold meaningful values; a field
// filled in without its bit is ignored.
enum VstParameterFlags : VstInt32 {
    kVstParameterIsSwitch = 1,
    kVstParameterUsesIntegerMinMax = 2,
    kVstParameterUsesFloatStep = 4,
    kVstParameterUsesIntStep = 8,
    kVstParameterSupportsDisplayIndex = 16,
    kVstParameterSupportsDisplayCategory = 32,
    kVstParameterCanRamp = 64,
};

// The fields pack without gaps: three floats end at 12, the label at 76, five integers at 96, the
// short label at 104, four 16-bit values at 112, the category label at 136 and the reserve at 152.
struct VstParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};
static_assert(sizeof(VstParameterProperties) == 152 &&
                  offsetof(VstParameterProperties, label) == 12 &&
                  offsetof(VstParameterProperties, flags) == 76 &&
                  offsetof(VstParameterProperties, minInteger) == 80 &&
                  offsetof(VstParameterProperties, largeStepInteger) == 92 &&
                  offsetof(VstParameterProperties, shortLabel) == 96 &&
                  offsetof(VstParameterProperties, displayIndex) == 104 &&
                  offsetof(VstParameterProperties, category) == 106 &&
                  offsetof(VstParameterProperties, numParametersInCategory) == 108 &&
                  offsetof(VstParameterProperties, categoryLabel) == 112 &&
                  offsetof(VstParameterProperties, future) == 136,
              "VstParameterProperties layout");

// Records the layer passes on by pointer without reading them.
struct VstEvents;
// Left incomplete, so code can hand a pointer on but cannot read through it or take its size.
struct VstSpeakerArrangement;
struct VstPatchChunkInfo;

// The speaker arrangement's head; the plug-in only refuses such requests.
struct VstSpeakerArrangementHead {
    VstInt32 type;
    VstInt32 numChannels;
};

// The preset files' four-character codes.
constexpr VstInt32 kCcnKMagic = fourCharCode('C', 'c', 'n', 'K');
// Parameter presets list plain float values, while the chunk forms wrap the plug-in's own opaque
// data; each exists for a single program and for a bank. Preset files are big-endian, so a
// little-endian machine has to swap the bytes it reads before comparing.
constexpr VstInt32 kFxProgramParamsMagic = fourCharCode('F', 'x', 'C', 'k');
constexpr VstInt32 kFxProgramChunkMagic = fourCharCode('F', 'P', 'C', 'h');
constexpr VstInt32 kFxBankParamsMagic = fourCharCode('F', 'x', 'B', 'k');
constexpr VstInt32 kFxBankChunkMagic = fourCharCode('F', 'B', 'C', 'h');
