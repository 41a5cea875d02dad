// AudioEffectX: decoding of the VST 2.x opcodes and the defaults a host sees
// for every operation a derived effect leaves alone.
#include "platform/vst2/AudioEffectX.h"

#include "platform/vst2/AEffEditor.h"
#include "platform/vst2/DispatchArguments.h"

// Unpacks the host's untyped arguments for the later opcodes and passes them to virtual methods,
// whose default bodies mostly decline. A derived effect therefore overrides just the operations it
// supports. Opcodes without a case here go on to AudioEffect::dispatcher, which handles opening,
// closing, programs, chunks and the editor window. Bool results reach the host as 1 or 0, while
// integer results pass through unchanged. The methods at the end work in the other direction and
// turn the effect's notifications and questions into callHost calls.
AudioEffectX::AudioEffectX(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : AudioEffect(master, programs, params) {}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    char* text = static_cast<char*>(ptr);
    VstInt32 value32 = 0;
    switch (opcode) {
        case effProcessEvents:
            if (ptr == nullptr) return 0;
            return processEvents(static_cast<VstEvents*>(ptr));
        case effCanBeAutomated:
            return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter:
            if (text == nullptr) return 0;
            return string2parameter(index, text) ? 1 : 0;
        case effGetNumProgramCategories:
            return getNumCategories();
        case effGetProgramNameIndexed:
            if (text == nullptr || !vst2::fitsInt32(value, value32)) return 0;
            // The arguments swap places: value holds the category and index the program. A request
            // with value 0 and index 5 becomes getProgramNameIndexed(0, 5, text).
            return getProgramNameIndexed(value32, index, text) ? 1 : 0;
        case effCopyProgram:
            return copyProgram(index) ? 1 : 0;
        case effGetInputProperties:
            if (ptr == nullptr) return 0;
            return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        case effGetOutputProperties:
            if (ptr == nullptr) return 0;
            return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        case effGetPlugCategory:
            return getPlugCategory();
        case effSetSpeakerArrangement:
            // Two pointers are needed but the call has only one pointer argument, so the input
            // arrangement arrives as an integer in value and the output arrangement in ptr. Both
            // are tested before the cast.
            if (value == 0 || ptr == nullptr) return 0;
            return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                         static_cast<VstSpeakerArrangement*>(ptr))
                       ? 1
                       : 0;
        case effSetBlockSizeAndSampleRate:
            // Deprecated; passed through the two operations so that an effect
            // that follows the rate sees this change like any other.
            if (vst2::fitsInt32(value, value32)) {
                setBlockSize(value32);
            }
            // Applied even when the block size was refused; the two settings do not depend on each
            // other.
            setSampleRate(opt);
            return 0;
        case effSetBypass:
            return setBypass(value != 0) ? 1 : 0;
        case effGetEffectName:
            if (text == nullptr) return 0;
            return getEffectName(text) ? 1 : 0;
        case effGetVendorString:
            if (text == nullptr) return 0;
            return getVendorString(text) ? 1 : 0;
        case effGetProductString:
            if (text == nullptr) return 0;
            return getProductString(text) ? 1 : 0;
        case effGetVendorVersion:
            return getVendorVersion();
        case effVendorSpecific:
            // Passed on raw, without null or range checks, because only the override knows what
            // the arguments mean.
            return vendorSpecific(index, value, ptr, opt);
        case effCanDo:
            if (text == nullptr) return 0;
            // The integer is not reduced to 1 or 0, since a canDo answer may also be negative to
            // mean a definite no.
            return canDo(text);
        case effGetTailSize:
            return getGetTailSize();
        case effGetParameterProperties:
            if (ptr == nullptr) return 0;
            return getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
        case effGetVstVersion:
            return getVstVersion();
        case effEditKeyDown:
        case effEditKeyUp: {
            if (editor == nullptr) return 0;
            // The character comes in index, the virtual key in value and the modifiers in opt. The
            // cast keeps the low eight bits of value, so 321 would become 65. opt goes through
            // floatToByte because a plain cast of a float outside the byte's range is undefined in
            // C++.
            VstKeyCode key{index, static_cast<unsigned char>(value), vst2::floatToByte(opt)};
            const bool used =
                opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
            // Tells the host whether the editor consumed the key; without an editor the answer is
            // 0, as for an unused key.
            return used ? 1 : 0;
        }
        case effSetEditKnobMode:
            if (editor == nullptr || !vst2::fitsInt32(value, value32)) return 0;
            return editor->setKnobMode(value32) ? 1 : 0;
        case effBeginSetProgram:
            return beginSetProgram() ? 1 : 0;
        case effEndSetProgram:
            return endSetProgram() ? 1 : 0;
        case effGetSpeakerArrangement:
            // Here value and ptr are the addresses of two pointers to be filled in, one level of
            // indirection more than in effSetSpeakerArrangement.
            if (value == 0 || ptr == nullptr) return 0;
            return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                         static_cast<VstSpeakerArrangement**>(ptr))
                       ? 1
                       : 0;
        case effStartProcess:
            return startProcess();
        case effStopProcess:
            return stopProcess();
        case effSetTotalSampleToProcess:
            if (!vst2::fitsInt32(value, value32)) return 0;
            return setTotalSampleToProcess(value32);
        case effSetPanLaw:
            if (!vst2::fitsInt32(value, value32)) return 0;
            return setPanLaw(value32, opt) ? 1 : 0;
        case effBeginLoadBank:
            if (ptr == nullptr) return 0;
            return beginLoadBank(static_cast<VstPatchChunkInfo*>(ptr));
        case effBeginLoadProgram:
            if (ptr == nullptr) return 0;
            return beginLoadProgram(static_cast<VstPatchChunkInfo*>(ptr));
        case effSetProcessPrecision:
            if (!vst2::fitsInt32(value, value32)) return 0;
            return setProcessPrecision(value32) ? 1 : 0;
        case effGetNumMidiInputChannels:
            return getNumMidiInputChannels();
        case effGetNumMidiOutputChannels:
            return getNumMidiOutputChannels();
        // The base call names its class explicitly; an unqualified call would be virtual and enter
        // this method again without end.
        default:
            // The 1.0/2.0 opcodes; the deprecated and MIDI ones of 2.x
            // (connections, positions, offline, key and MIDI names, shell) fall
            // through there and answer 0.
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

VstInt32 AudioEffectX::processEvents(VstEvents*) { return 0; }

// Answers true for any index, so an effect with parameters that must not be automated has to
// override this.
bool AudioEffectX::canParameterBeAutomated(VstInt32) { return true; }

bool AudioEffectX::string2parameter(VstInt32, char*) { return false; }

VstInt32 AudioEffectX::getNumCategories() { return 1; }

bool AudioEffectX::getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }

bool AudioEffectX::copyProgram(VstInt32) { return false; }

bool AudioEffectX::getInputProperties(VstInt32, VstPinProperties*) { return false; }

bool AudioEffectX::getOutputProperties(VstInt32, VstPinProperties*) { return false; }

// Follows the synth flag, so calling isSynth() during construction is enough to be listed as an
// instrument. Effects of another category need an override.
VstInt32 AudioEffectX::getPlugCategory() {
    return (cEffect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
}

bool AudioEffectX::setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) {
    return false;
}

// Both pointers are cleared although the answer is false, so a host that looks at them anyway
// finds null rather than an unset value. The dispatcher has already checked that both addresses
// are present.
bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** pluginInput,
                                         VstSpeakerArrangement** pluginOutput) {
    *pluginInput = nullptr;
    *pluginOutput = nullptr;
    return false;
}

bool AudioEffectX::setBypass(bool) { return false; }

bool AudioEffectX::getEffectName(char*) { return false; }

bool AudioEffectX::getVendorString(char*) { return false; }

bool AudioEffectX::getProductString(char*) { return false; }

VstInt32 AudioEffectX::getVendorVersion() { return 0; }

VstIntPtr AudioEffectX::vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }

// Zero means "don't know", which leaves the host to decide; it is not a refusal.
VstInt32 AudioEffectX::canDo(char*) { return 0; }

// Zero means no particular tail is reported. An effect that wants to state that it has none
// answers 1 instead.
VstInt32 AudioEffectX::getGetTailSize() { return 0; }

bool AudioEffectX::getParameterProperties(VstInt32, VstParameterProperties*) { return false; }

// The version as four digits: 2400 stands for VST 2.4.
VstInt32 AudioEffectX::getVstVersion() { return 2400; }

bool AudioEffectX::beginSetProgram() { return false; }

bool AudioEffectX::endSetProgram() { return false; }

VstInt32 AudioEffectX::startProcess() { return 0; }

VstInt32 AudioEffectX::stopProcess() { return 0; }

// Echoes the count back instead of answering 0 like its neighbours, and stores nothing.
VstInt32 AudioEffectX::setTotalSampleToProcess(VstInt32 value) { return value; }

bool AudioEffectX::setPanLaw(VstInt32, float) { return false; }

VstInt32 AudioEffectX::beginLoadBank(VstPatchChunkInfo*) { return 0; }

VstInt32 AudioEffectX::beginLoadProgram(VstPatchChunkInfo*) { return 0; }

// An effect that processes doubles has to override this together with processDoubleReplacing and
// call canDoubleReplacing, since the three are not linked to each other.
bool AudioEffectX::setProcessPrecision(VstInt32) { return false; }

VstInt32 AudioEffectX::getNumMidiInputChannels() { return 0; }

VstInt32 AudioEffectX::getNumMidiOutputChannels() { return 0; }

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

// Opens an edit gesture. The usual order is beginEdit, any number of automate calls, then endEdit,
// all with the same index, so the host can treat the movement as one change.
bool AudioEffectX::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }

// Sends the notification only; the effect's own value is not touched, so the caller must have set
// it already. A false result can mean that there is no host callback or that the host answered 0.
bool AudioEffectX::automate(VstInt32 index, float value) {
    return callHost(audioMasterAutomate, index, 0, nullptr, value) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

// The third argument picks the direction: 0 asks about an input pin, 1 in isOutputConnected about
// an output pin. The test is == 0, the reverse of the notifications above, so a host answer of 1
// gives false.
bool AudioEffectX::isInputConnected(VstInt32 input) {
    return callHost(audioMasterPinConnected, input, 0) == 0;
}

bool AudioEffectX::isOutputConnected(VstInt32 output) {
    return callHost(audioMasterPinConnected, output, 1) == 0;
}
