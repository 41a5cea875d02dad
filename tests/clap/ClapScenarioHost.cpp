// clap_scenario_host PLUGIN OUT_DIR [--reference DIR]: loads a CLAP plug-in
// as a host does (by file, its exported clap_entry) and runs one fixed
// scenario: identity, ports, parameters and their texts both ways, state
// streams good and bad, and audio in 32 and 64 bits at two rates with
// parameter events at sample offsets. It writes what the plug-in answered
// (transcript.txt) and the audio (audio32.raw, audio64.raw), and with
// --reference compares those files byte for byte with another build's run
// (the Linux plug-in's, for the Windows one under Wine). Where the host makes
// windows, the editor is tried in a real one too. Exit status 0 only
// when every check held and everything matched.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/clap/ClapEditorCheck.h"
#include "tests/clap/ClapTestHost.h"
#include "tests/support/ReferenceFiles.h"

namespace {

using testing_clap::ClapTestHost;
using testing_clap::InputEvents;
using testing_clap::Instance;
using testing_clap::OutputEvents;
using testing_reference::compareFilesWithReference;
using testing_reference::reportScenario;
using testing_reference::hexBytes;
using testing_reference::writeFile;

// Written as raw bytes, not decimals, so a difference in the last bit between two runs shows in
// the transcript.
std::string bits(double v) { return hexBytes(&v, sizeof v); }

class Scenario {
public:
    explicit Scenario(ClapTestHost& clapHost) : host(clapHost) {}

    void run();
    const std::vector<std::string>& failures() const { return failed; }
    std::string transcript;
    std::vector<std::uint8_t> audio32, audio64;

private:
    void line(const std::string& text) { transcript += text + "\n"; }
    // A failed check is noted and the scenario goes on, so one run can report several failures;
    // code after a check must therefore cope with what it found wrong.
    void check(bool held, const std::string& what) {
        if (!held) failed.push_back(what);
    }
    void identity();
    void parameters(Instance& instance);
    void state(Instance& instance);
    template <typename Sample>
    void audio(double rate, std::vector<std::uint8_t>& out);

    ClapTestHost& host;
    std::vector<std::string> failed;
};

void Scenario::identity() {
    const clap_plugin_factory_t* factory = host.factory();
    const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
    check(factory->get_plugin_count(factory) == 1 && d != nullptr, "one plug-in in the factory");
    if (d == nullptr) return;
    line(std::string("id ") + d->id + " | name " + d->name + " | vendor " + d->vendor +
         " | version " + d->version);
    std::string features = "features";
    for (const char* const* f = d->features; *f != nullptr; ++f) features += std::string(" ") + *f;
    line(features);
}

void Scenario::parameters(Instance& instance) {
    const clap_plugin_t* plugin = instance.plugin();
    const clap_plugin_params_t* params = instance.params();
    for (bool isInput : {true, false}) {
        clap_audio_port_info_t info{};
        check(instance.ports()->get(plugin, 0, isInput, &info), "an audio port");
        line(std::string("port ") + info.name + " channels " + std::to_string(info.channel_count) +
             " flags " + std::to_string(info.flags) + " pair " +
             std::to_string(info.in_place_pair));
    }
    for (std::uint32_t i = 0; i < params->count(plugin); ++i) {
        clap_param_info_t info{};
        check(params->get_info(plugin, i, &info), "parameter info");
        line("param " + std::to_string(info.id) + " " + info.name + " flags " +
             std::to_string(info.flags) + " range " + bits(info.min_value) + " " +
             bits(info.max_value) + " default " + bits(info.default_value));
    }
    // The answers to these values are not checked here but written down, so a change in them shows
    // when the transcript is compared with a reference.
    const struct {
        clap_id id;
        double value;
    } values[] = {{0, 20.0}, {0, 4000.0}, {1, 1234.5678}, {1, 22000.0}, {0, 96000.0},
                  {2, 0},    {2, 4},      {2, 9},         {2, 5.5}};
    for (const auto& v : values) {
        char text[64] = {};
        const bool ok = params->value_to_text(plugin, v.id, v.value, text, sizeof text);
        line("text " + std::to_string(v.id) + " " + bits(v.value) + " -> " +
             (ok ? text : "(refused)"));
    }
    const struct {
        clap_id id;
        const char* text;
    } texts[] = {{0, "440"},  {1, "12000.5 Hz"}, {2, "36"},  {2, "30 dB/Oct"},
                 {0, "5 Hz"}, {2, "300"},        {0, "loud"}};
    for (const auto& t : texts) {
        double value = -1;
        const bool ok = params->text_to_value(plugin, t.id, t.text, &value);
        line("value " + std::to_string(t.id) + " '" + t.text + "' -> " +
             (ok ? bits(value) : "(refused)"));
    }
}

void Scenario::state(Instance& instance) {
    InputEvents events;
    events.add(0, 0, 321.5);
    events.add(0, 1, 7777.0);
    events.add(0, 2, 6);
    OutputEvents out;
    // This instance has not been activated, so the parameter events reach it by flush and not by
    // process.
    instance.flush(events, out);
    const std::vector<std::uint8_t> saved = instance.save();
    line("state " + hexBytes(saved.data(), saved.size()));
    std::vector<std::uint8_t> shorter(saved.begin(), saved.end() - 1);
    std::vector<std::uint8_t> longer = saved;
    longer.push_back(0);
    std::vector<std::uint8_t> nan = saved;
    // Four bytes of 0xff read as a 32-bit float are a NaN. The state must hold at least 12 bytes
    // for this write.
    std::memset(nan.data() + 8, 0xff, 4);
    // The good stream is handed over one byte a read, so the plug-in has to keep reading until it
    // has the whole state.
    line(std::string("load short ") + (instance.load(shorter) ? "taken" : "refused") + " long " +
         (instance.load(longer) ? "taken" : "refused") + " NaN " +
         (instance.load(nan) ? "taken" : "refused") + " good " +
         (instance.load(saved, 1) ? "taken" : "refused"));
    check(instance.save() == saved, "the state stays after bad streams");
}

// Runs four blocks of growing size through one new instance, so what the plug-in remembers carries
// from block to block but not between rates or sample types. The processed samples are appended to
// out.
template <typename Sample>
void Scenario::audio(double rate, std::vector<std::uint8_t>& out) {
    Instance instance(host);
    check(instance.activate(rate), "activation");
    // A fixed start makes the noise the same in each run, which the byte comparison needs.
    // Unsigned arithmetic wraps at 2^32, so overflow is well defined.
    std::uint32_t seed = 5;
    const std::uint32_t sizes[] = {1, 64, 1000, 4096};
    int round = 0;
    for (std::uint32_t frames : sizes) {
        std::vector<Sample> left(frames), right(frames);
        for (std::uint32_t i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^24 give 0 up to but not including 1, then shifted to
            // -0.5 up to 0.5. Such steps fit a float exactly, so the left channel holds the same
            // numbers in both sample types.
            left[i] = static_cast<Sample>(static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
            right[i] = static_cast<Sample>(-0.7 * static_cast<double>(left[i]));
        }
        InputEvents events;
        // Rounds 0 to 3 send parameter 0 = 200, 1 = 1100, 2 = 4 and 0 = 2900, at frames 0, 21, 333
        // and 1365.
        events.add(frames / 3, static_cast<clap_id>(round % 3),
                   round % 3 == 2 ? 2.0 * round : 200.0 + 900.0 * round);
        // Added second because frames / 2 is never before frames / 3 and the list keeps the order
        // of adding. In round 1 both events are for parameter 1: 1100 at frame 21, then 14000 at
        // frame 32.
        events.add(frames / 2, 1, 15000.0 - 1000.0 * round);
        Sample* channels[2] = {left.data(), right.data()};
        // The same buffers serve as input and output, so the plug-in works in place and the
        // vectors hold the result afterwards. In CLAP, 1 is the status for continue.
        check(instance.process(channels, channels, frames, events) == 1, "process");
        // Stored block by block, the whole left channel and then the whole right, not interleaved,
        // in the machine's own byte order.
        for (const std::vector<Sample>* channel : {&left, &right}) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(channel->data());
            out.insert(out.end(), bytes, bytes + channel->size() * sizeof(Sample));
        }
        ++round;
    }
}

void Scenario::run() {
    identity();
    Instance instance(host);
    parameters(instance);
    state(instance);
    for (double rate : {44100.0, 96000.0}) {
        audio<float>(rate, audio32);
        audio<double>(rate, audio64);
    }
    // One pass has 1 + 64 + 1000 + 4096 = 5161 frames; with two channels and two rates that makes
    // 82576 bytes of float and 165152 of double.
    line("audio bytes " + std::to_string(audio32.size()) + " " + std::to_string(audio64.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--reference") == 0)) {
        std::fprintf(stderr, "usage: clap_scenario_host PLUGIN OUT_DIR [--reference DIR]\n");
        return 2;
    }
    const std::string outDir = argv[2];
    std::vector<std::string> failures;
    // Instance throws when the plug-in cannot be created and when a save fails. Such an exception
    // becomes one more failure in the report, and one thrown before the write below skips the
    // result files.
    try {
        ClapTestHost host(argv[1]);
        if (host.factory() == nullptr) {
            std::fprintf(stderr, "no clap_entry with a plug-in factory in %s\n", argv[1]);
            return 1;
        }
        Scenario scenario(host);
        scenario.run();
        failures = scenario.failures();
        Instance instance(host);
        const ClapEditorReport editor = checkClapEditor(host, instance);
        // Printed and not put into the transcript, so editor results take no part in the
        // comparison with the reference.
        for (const auto& l : editor.lines) std::printf("%s\n", l.c_str());
        failures.insert(failures.end(), editor.failures.begin(), editor.failures.end());
        const bool written =
            writeFile(outDir + "/transcript.txt", scenario.transcript.data(),
                      scenario.transcript.size()) &&
            writeFile(outDir + "/audio32.raw", scenario.audio32.data(), scenario.audio32.size()) &&
            writeFile(outDir + "/audio64.raw", scenario.audio64.data(), scenario.audio64.size());
        if (!written) failures.push_back("cannot write the results into " + outDir);
    } catch (const std::exception& error) {
        failures.push_back(error.what());
    }
    if (argc == 5) {
        compareFilesWithReference({"transcript.txt", "audio32.raw", "audio64.raw"}, outDir, argv[4],
                                  failures);
    }
    return reportScenario(failures);
}
