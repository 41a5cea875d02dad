// scenario_host MODULE OUT_DIR [--reference DIR]: loads a plug-in module as a
// host does (by file, through its exported entry) and runs one fixed scenario:
// identity, parameters and their texts, programs, chunks, audio through both
// process callbacks at several block sizes and sample rates, and the editor in
// a real window where the host makes windows. It writes what the module
// answered (transcript.txt) and the audio it got (audio32.raw, audio64.raw),
// and with --reference compares those files byte for byte with another
// build's. Exit status 0 only when every check held and everything matched.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vst2/AEffect.h"
#include "tests/support/ReferenceFiles.h"
#include "tests/windows/EditorCheck.h"
#include "tests/windows/ModuleLoader.h"

namespace {

using testing_reference::compareFilesWithReference;
using testing_reference::reportScenario;
using testing_reference::hexBytes;
using testing_reference::writeFile;

// The effect's 64-bit announcement: vendorSpecific with these index and value.
constexpr VstInt32 kDoubleAnnouncementIndex = 0x43616B65;  // 'Cake'
// Runs one fixed sequence of calls against a loaded effect and records each answer in a form that
// can be compared byte for byte. main() loads the module, checks its entry and hands the effect to
// Scenario, whose sections append to one transcript and two audio buffers. The sections share the
// effect's state, so their order is part of the result: moving or adding a call changes what later
// ones record. Files are written only after the effect is closed, and compared last.
constexpr VstIntPtr kDoubleAnnouncementValue = 0x7FFF0002;

// The callback is a plain function without a context pointer of its own, so what it answers and
// what it records live in globals. main() sets this to 0 for the refusal test and then back to
// 2400.
VstIntPtr gVersionAnswer = 2400;
// Opcodes in the order the effect sent them; Scenario::callbacks() prints and empties the list.
std::vector<VstInt32> gCallbacks;

VstIntPtr VST_CALL hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    gCallbacks.push_back(opcode);
    switch (opcode) {
        case audioMasterVersion:
            return gVersionAnswer;
        case audioMasterPinConnected:
            return 0;  // every pin connected
        default:
            return 0;
    }
}

// Always eight digits, so 31 becomes 0000001f and columns stay comparable.
std::string hex32(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
    return text;
}

// Shows a float by its bit pattern, which hides no rounding: 1.0 is 3f800000 and 0.5 is 3f000000.
// Two values that print alike in decimal would still differ here.
std::string bits(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return hex32(u);
}

// FNV-1a of raw bytes: a short name for a run's audio in the transcript.
std::uint32_t digest(const void* data, std::size_t size) {
    // The product wraps modulo 2^32, as unsigned arithmetic guarantees. With size 0 the start
    // value comes back, 811c9dc5.
    std::uint32_t h = 2166136261u;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Gathers everything in memory: the transcript and audio for the files, and the failures apart
// from them. A failed check is noted and the scenario goes on, so one run can report several
// problems.
class Scenario {
public:
    Scenario(AEffect* e, const std::string& directory) : effect(e), out(directory) {}

    void run();
    bool writeFiles() const;
    const std::vector<std::string>& failures() const { return failed; }

private:
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // A text answer, read from a generous zeroed buffer.
    std::string text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0) {
        char buffer[256] = {};
        dispatch(opcode, index, value, buffer);
        // Ends the string even if the effect filled all 256 bytes.
        buffer[sizeof buffer - 1] = 0;
        return buffer;
    }
    void line(const std::string& s) { transcript += s + "\n"; }
    void check(bool ok, const std::string& what) {
        if (!ok) failed.push_back(what);
    }
    void callbacks(const char* section);

    void identity();
    void parameters();
    void programs();
    void chunks();
    template <class Sample>
    void audio(double rate, int program, const std::vector<int>& blocks, bool announce);

    // Borrowed: main() closes the effect, after run() and the editor check and before
    // writeFiles(), which no longer needs it.
    AEffect* effect;
    std::string out;
    std::string transcript;
    std::vector<unsigned char> audio32;
    std::vector<unsigned char> audio64;
    std::vector<std::string> failed;
};

// Emptying the list makes each section show only its own callbacks. The first one, identity, also
// holds those sent while the effect was being created.
void Scenario::callbacks(const char* section) {
    std::string s = std::string("callbacks after ") + section + ":";
    for (VstInt32 op : gCallbacks) s += " " + std::to_string(op);
    line(s);
    gCallbacks.clear();
}

void Scenario::identity() {
    line("record: magic " + hex32(static_cast<std::uint32_t>(effect->magic)) + " programs " +
         std::to_string(effect->numPrograms) + " params " + std::to_string(effect->numParams) +
         " inputs " + std::to_string(effect->numInputs) + " outputs " +
         std::to_string(effect->numOutputs) + " id " +
         hex32(static_cast<std::uint32_t>(effect->uniqueID)) + " version " +
         std::to_string(effect->version) + " delay " + std::to_string(effect->initialDelay) +
         " ioRatio " + bits(effect->ioRatio));
    // The editor flag depends on whether the build has an editor, not on the platform.
    line("flags without the editor's: " + std::to_string(effect->flags & ~effFlagsHasEditor));
    check(effect->magic == kEffectMagic, "magic");
    line("effect name: " + text(effGetEffectName));
    line("vendor: " + text(effGetVendorString));
    line("product: " + text(effGetProductString));
    line("vendor version: " + std::to_string(dispatch(effGetVendorVersion)));
    line("category: " + std::to_string(dispatch(effGetPlugCategory)));
    line("vst version: " + std::to_string(dispatch(effGetVstVersion)));
    line("identify: " + hex32(static_cast<std::uint32_t>(dispatch(effIdentify))));
    line("tail: " + std::to_string(dispatch(effGetTailSize)));
    for (const char* can :
         {"receiveVstEvents", "sendVstMidiEvent", "bypass", "plugAsChannelInsert"}) {
        // The dispatcher takes a pointer to non-const data, so the literal is copied into a
        // writable buffer.
        char name[64];
        std::snprintf(name, sizeof name, "%s", can);
        line(std::string("canDo ") + can + ": " + std::to_string(dispatch(effCanDo, 0, 0, name)));
    }
    for (VstInt32 opcode : {effGetInputProperties, effGetOutputProperties}) {
        // Asks for pins 0, 1 and 2, one more than the two channels the audio runs use, so the
        // answer for a further pin is recorded as well.
        for (VstInt32 pin = 0; pin < 3; ++pin) {
            VstPinProperties pins{};
            const VstIntPtr answer = dispatch(opcode, pin, 0, &pins);
            // The labels are terminated by hand before they are used as strings, whatever the
            // effect wrote into them.
            pins.label[sizeof pins.label - 1] = 0;
            pins.shortLabel[sizeof pins.shortLabel - 1] = 0;
            line("pin " + std::to_string(opcode) + "/" + std::to_string(pin) + ": " +
                 std::to_string(answer) + " '" + pins.label + "' flags " +
                 std::to_string(pins.flags) + " '" + pins.shortLabel + "'");
        }
    }
    callbacks("identity");
}

void Scenario::parameters() {
    const float values[] = {0.0f, 0.05f, 0.1f, 0.25f, 0.3333f, 0.5f, 0.7071f, 0.9f, 0.999f, 1.0f};
    for (VstInt32 i = 0; i < effect->numParams; ++i) {
        line("param " + std::to_string(i) + ": '" + text(effGetParamName, i) + "' label '" +
             text(effGetParamLabel, i) + "' automatable " +
             std::to_string(dispatch(effCanBeAutomated, i)));
        // Zeroed because the whole structure is dumped as hex: bytes the effect leaves alone must
        // be the same in every run.
        VstParameterProperties properties{};
        const VstIntPtr answer = dispatch(effGetParameterProperties, i, 0, &properties);
        line("  properties " + std::to_string(answer) + " " +
             hexBytes(&properties, sizeof properties));
        // Writes each value and reads it back, so the transcript shows both what the effect keeps
        // and how it words it. The parameters are not put back afterwards.
        for (float v : values) {
            effect->setParameter(effect, i, v);
            line("  set " + bits(v) + " -> " + bits(effect->getParameter(effect, i)) + " '" +
                 text(effGetParamDisplay, i) + "'");
        }
        // The host's text input turned back into a value.
        for (const char* typed : {"1000", "20", "96", "abc"}) {
            char input[32];
            std::snprintf(input, sizeof input, "%s", typed);
            // A statement of its own, so that the reads in the next line surely see the value
            // after the text was taken in.
            const VstIntPtr answer2 = dispatch(effString2Parameter, i, 0, input);
            line(std::string("  typed '") + typed + "' -> " + std::to_string(answer2) + " " +
                 bits(effect->getParameter(effect, i)) + " '" + text(effGetParamDisplay, i) + "'");
        }
    }
    callbacks("parameters");
}

void Scenario::programs() {
    // The indexed names are read before any program is selected in this section, so they are seen
    // apart from the names of the selected programs below.
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        line("program " + std::to_string(p) + " indexed name '" +
             text(effGetProgramNameIndexed, p) + "'");
    }
    for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
        dispatch(effSetProgram, 0, p);
        std::string s = "program " + std::to_string(dispatch(effGetProgram)) + " '" +
                        text(effGetProgramName) + "':";
        for (VstInt32 i = 0; i < effect->numParams; ++i) {
            s += " " + bits(effect->getParameter(effect, i)) + " '" + text(effGetParamDisplay, i) +
                 "'";
        }
        line(s);
    }
    char name[48];
    // The name has 33 characters and fits the 48-byte buffer whole, so any shortening seen in the
    // transcript is the effect's doing.
    std::snprintf(name, sizeof name, "%s", "A name of more than 24 characters");
    dispatch(effSetProgram, 0, 2);
    dispatch(effSetProgramName, 0, 0, name);
    line("renamed program 2: '" + text(effGetProgramName) + "'");
    // Program 7 lies well above 3, the highest one the audio runs select; the next line records
    // which program is current after the request.
    dispatch(effSetProgram, 0, 7);
    line("after setProgram 7: " + std::to_string(dispatch(effGetProgram)));
    callbacks("programs");
}

void Scenario::chunks() {
    for (VstInt32 kind : {1, 0}) {  // preset, bank
        void* data = nullptr;
        const VstIntPtr size = dispatch(effGetChunk, kind, 0, &data);
        line(std::string(kind == 1 ? "preset" : "bank") + " chunk " + std::to_string(size) + ": " +
             (data != nullptr && size > 0 ? hexBytes(data, static_cast<std::size_t>(size)) : ""));
        if (data == nullptr || size <= 0) {
            check(false, "getChunk gave nothing");
            continue;
        }
        // Copied at once, because the memory behind data belongs to the effect and later calls may
        // change it.
        std::vector<unsigned char> saved(static_cast<const unsigned char*>(data),
                                         static_cast<const unsigned char*>(data) + size);
        // Moves two parameters away from the saved state, so that a restore has something to undo.
        effect->setParameter(effect, 0, 0.123f);
        effect->setParameter(effect, 2, 0.9f);
        line("  restore: " + std::to_string(dispatch(effSetChunk, kind, size, saved.data())) +
             ", then " + bits(effect->getParameter(effect, 0)) + " " +
             bits(effect->getParameter(effect, 2)));
        // Offers the same bytes with a size one too small and records the answer.
        line("  short chunk: " +
             std::to_string(dispatch(effSetChunk, kind, size - 1, saved.data())));
        // Works on a second copy and flips all eight bits of its first byte, which is thus certain
        // to differ from the original.
        std::vector<unsigned char> broken = saved;
        broken[0] ^= 0xFF;
        line("  broken chunk: " + std::to_string(dispatch(effSetChunk, kind, size, broken.data())) +
             ", then " + bits(effect->getParameter(effect, 0)));
    }
    callbacks("chunks");
}

// A fixed signal: noise, then a burst above full scale on the left channel.
std::vector<double> signal(std::size_t frames, std::uint32_t seed) {
    std::vector<double> s(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Wraps modulo 2^32, so the same seed gives the same signal on every platform, which a
        // library random function would not promise.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 lie in [0, 1), so the sample lies in [-0.5, 0.5). The
        // samples whose seed divides by 97 are then tripled and can reach 1.5 in size.
        s[i] = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
        if (seed % 97 == 0) s[i] *= 3.0;
    }
    return s;
}

// One complete run: set up, switch on, process the blocks in turn, switch off, then append the
// output to the file buffer for this sample type and one line to the transcript. Float and double
// share this code so that both get the same input, apart from the rounding to Sample.
template <class Sample>
void Scenario::audio(double rate, int program, const std::vector<int>& blocks, bool announce) {
    const bool isDouble = sizeof(Sample) == sizeof(double);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    int largest = 0;
    std::size_t total = 0;
    // Finds the announced maximum and the run's length. The mixed list gives a largest block of
    // 4096 and 9552 frames in total.
    for (int b : blocks) {
        largest = b > largest ? b : largest;
        total += static_cast<std::size_t>(b);
    }
    dispatch(effSetBlockSize, 0, largest);
    dispatch(effSetProgram, 0, program);
    if (announce) {
        unsigned char answered = 0;
        dispatch(effVendorSpecific, kDoubleAnnouncementIndex, kDoubleAnnouncementValue, &answered,
                 isDouble ? 64.0f : 32.0f);
    }
    // Rate, block size and program are all set while the effect is off; processing starts only
    // after this call.
    dispatch(effMainsChanged, 0, 1);
    // The left seed depends on the program and the right one on the length, so the channels start
    // from different seeds while a repeated run gets the same input. Program 3 starts the left
    // channel from 14.
    const auto left = signal(total, 11u + static_cast<std::uint32_t>(program));
    const auto right = signal(total, 7919u + static_cast<std::uint32_t>(total));
    // The outputs start at 7, far outside the input's range, so a sample the effect never wrote
    // stands out in the files.
    std::vector<Sample> inL(total), inR(total), outL(total, Sample(7)), outR(total, Sample(7));
    for (std::size_t i = 0; i < total; ++i) {
        inL[i] = static_cast<Sample>(left[i]);
        inR[i] = static_cast<Sample>(right[i]);
    }
    std::size_t at = 0;
    std::string peaks;
    // Half way is counted in blocks and not in frames: the mixed list has ten blocks, so the
    // change comes before the sixth, after 2096 frames.
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // A cut-off change half way, between two blocks, as automation does.
        if (k == blocks.size() / 2) effect->setParameter(effect, 1, 0.3f);
        Sample* in[2] = {inL.data() + at, inR.data() + at};
        Sample* outs[2] = {outL.data() + at, outR.data() + at};
        // The two callbacks take different pointer types, so the branch that does not fit Sample
        // must not be compiled at all.
        if constexpr (sizeof(Sample) == sizeof(double)) {
            effect->processDoubleReplacing(effect, in, outs, blocks[k]);
        } else {
            effect->processReplacing(effect, in, outs, blocks[k]);
        }
        at += static_cast<std::size_t>(blocks[k]);
        // Parameter 4 is read after every block, giving one entry for each block in the
        // transcript.
        peaks += " " + bits(effect->getParameter(effect, 4));
    }
    dispatch(effMainsChanged, 0, 0);
    std::vector<unsigned char>& file = isDouble ? audio64 : audio32;
    // Earlier runs are already in the buffer; remembering the start lets the digest cover this run
    // alone.
    const std::size_t start = file.size();
    // Interleaves left and right, so a frame takes 8 bytes as float and 16 as double; a mixed
    // float run adds 76416 bytes.
    for (std::size_t i = 0; i < total; ++i) {
        const auto* l = reinterpret_cast<const unsigned char*>(&outL[i]);
        const auto* r = reinterpret_cast<const unsigned char*>(&outR[i]);
        file.insert(file.end(), l, l + sizeof(Sample));
        file.insert(file.end(), r, r + sizeof(Sample));
    }
    std::string blockText;
    for (int b : blocks) blockText += " " + std::to_string(b);
    char head[128];
    std::snprintf(head, sizeof head, "audio %s rate %d program %d frames %d blocks",
                  isDouble ? "double" : "float", static_cast<int>(rate), program,
                  static_cast<int>(total));
    line(std::string(head) + blockText + ": " +
         hex32(digest(file.data() + start, file.size() - start)) + ", peaks" + peaks);
}

// The order is fixed, since each section starts from the state the one before left: the new name
// of program 2, for one, is given before the chunks are taken.
void Scenario::run() {
    identity();
    parameters();
    programs();
    chunks();
    const std::vector<int> mixed = {1, 7, 64, 1000, 1024, 1025, 4096, 333, 2, 2000};
    const std::vector<int> hostSized = {512, 512, 512, 512, 512, 512};
    const std::vector<int> large = {8192, 8192};
    // Runs of one type follow each other in one file without headers. The four float runs make
    // 38560 frames or 308480 bytes, the three double runs 29008 frames or 464128 bytes. Changing a
    // list or the order here makes older reference files useless.
    audio<float>(44100.0, 0, mixed, false);
    audio<float>(48000.0, 1, hostSized, false);
    audio<float>(96000.0, 3, large, true);
    audio<float>(22050.0, 2, mixed, false);
    audio<double>(44100.0, 0, mixed, true);
    audio<double>(192000.0, 3, hostSized, true);
    audio<double>(8000.0, 1, large, false);
    callbacks("audio");
}

// Stops at the first file that cannot be written; the ones before it stay on disk.
bool Scenario::writeFiles() const {
    return writeFile(out + "/transcript.txt", transcript.data(), transcript.size()) &&
           writeFile(out + "/audio32.raw", audio32.data(), audio32.size()) &&
           writeFile(out + "/audio64.raw", audio64.data(), audio64.size());
}

}  // namespace

// Exit status 2 means wrong arguments and 1 a module that could not be used. The module is
// declared before the effect is created and unloads when main() returns, after effClose, so the
// effect's code stays loaded as long as it is called.
int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--reference") == 0)) {
        std::fprintf(stderr, "usage: scenario_host MODULE OUT_DIR [--reference DIR]\n");
        return 2;
    }
    const std::string outDir = argv[2];
    ModuleLoader module(argv[1]);
    if (!module.isLoaded()) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], module.error().c_str());
        return 1;
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(module.symbol("VSTPluginMain"));
    auto mainEntry = reinterpret_cast<VstPluginMainProc>(module.symbol("main"));
    std::vector<std::string> failures;
    // Either name alone is not enough, and two different functions are refused as well.
    if (entry == nullptr || mainEntry == nullptr || entry != mainEntry) {
        std::fprintf(stderr, "VSTPluginMain and main must both be exported, as one function\n");
        return 1;
    }
    // With 0 as the host's version, the entry must return null; only then is the version set to a
    // real one for the effect under test.
    gVersionAnswer = 0;
    if (entry(hostCallback) != nullptr) failures.push_back("a host without version got an effect");
    gVersionAnswer = 2400;
    // Drops the callbacks of the refused attempt, so that the transcript begins with those of the
    // real creation.
    gCallbacks.clear();
    AEffect* effect = mainEntry(hostCallback);
    if (effect == nullptr) {
        std::fprintf(stderr, "the entry gave no effect\n");
        return 1;
    }
    Scenario scenario(effect, outDir);
    scenario.run();
    for (const auto& f : scenario.failures()) failures.push_back(f);
    // What the editor check saw goes to standard output and not into the transcript, so the
    // compared files do not depend on whether this host makes windows.
    const EditorReport editor = checkEditor(effect, outDir + "/editor.ppm");
    for (const auto& l : editor.lines) std::printf("%s\n", l.c_str());
    for (const auto& f : editor.failures) failures.push_back(f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    // The results are written even when checks have failed, which leaves them on disk for a look
    // at the cause.
    if (!scenario.writeFiles()) failures.push_back("cannot write the results into " + outDir);
    // The comparison has to follow writeFiles(), since it is given the directories and reads the
    // new files from disk.
    if (argc == 5) {
        compareFilesWithReference({"transcript.txt", "audio32.raw", "audio64.raw"}, outDir, argv[4],
                                  failures);
    }
    return reportScenario(failures);
}
