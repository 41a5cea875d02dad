// A CLAP host for tests: loads a module as a host does (by file, its exported
// clap_entry), offers the host extensions a test chooses (parameters, state,
// timers, file descriptors) and records what the plug-in asked of them, and
// drives one plug-in instance: process calls with events, flush, state
// streams.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clap/ClapExtensions.h"
#include "tests/windows/ModuleLoader.h"

namespace testing_clap {

constexpr const char* kPluginId = "invalid.quenz.tovera";

// An event list the host hands in: parameter values at sample offsets.
class InputEvents {
public:
    InputEvents();
    void add(std::uint32_t time, clap_id param, double value);
    // Any event of another kind, of the given header.
    void addOther(const clap_event_header_t& header);
    const clap_input_events_t* list() const { return &events; }

private:
    std::vector<clap_event_param_value_t> values;
    std::vector<const clap_event_header_t*> order;
    std::vector<std::unique_ptr<clap_event_header_t>> others;
    clap_input_events_t events;
};

// What the plug-in sent out: gesture begins, values and gesture ends.
struct SentEvent {
    std::uint16_t type;
    clap_id param;
    double value;
    bool operator==(const SentEvent& other) const {
        return type == other.type && param == other.param && value == other.value;
    }
};

class OutputEvents {
public:
    OutputEvents();
    const clap_output_events_t* list() const { return &events; }
    std::vector<SentEvent> sent;
    std::size_t capacity = 1000000;  // try_push fails beyond it

private:
    clap_output_events_t events;
};

class ClapTestHost {
public:
    // Which host extensions are offered.
    struct Services {
        bool params = true;
        bool timers = true;
        bool fds = true;
    };
    ClapTestHost(const std::string& modulePath, Services services);
    explicit ClapTestHost(const std::string& modulePath) : ClapTestHost(modulePath, Services{}) {}
    ~ClapTestHost();
    ClapTestHost(const ClapTestHost&) = delete;
    ClapTestHost& operator=(const ClapTestHost&) = delete;

    // The entry (null when the module or its entry is missing) and the
    // factory the entry gives after init.
    const clap_plugin_entry_t* entry() const { return clapEntry; }
    const clap_plugin_factory_t* factory() const { return clapFactory; }
    const clap_host_t* record() const { return &host; }

    // What the plug-in asked.
    int flushRequests = 0;
    std::vector<std::uint32_t> rescans;
    std::vector<clap_id> timers;  // registered now
    std::vector<int> fds;         // registered now
    std::vector<std::uint32_t> timerPeriods;
    std::vector<std::string> presetsLoaded;  // load keys
    int presetErrors = 0;

private:
    static const void* extension(const clap_host_t* host, const char* id);
    static ClapTestHost& of(const clap_host_t* host);

    ModuleLoader loader;
    Services offered;
    const clap_plugin_entry_t* clapEntry = nullptr;
    const clap_plugin_factory_t* clapFactory = nullptr;
    clap_host_t host;
    clap_id nextTimer = 1;
};

// One plug-in instance: created, initialized, its extensions; destroyed at the
// end (deactivated first when active).
class Instance {
public:
    explicit Instance(ClapTestHost& host);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    const clap_plugin_t* plugin() const { return instance; }
    const clap_plugin_params_t* params() const { return paramsExt; }
    const clap_plugin_state_t* state() const { return stateExt; }
    const clap_plugin_gui_t* gui() const { return guiExt; }
    const clap_plugin_audio_ports_t* ports() const { return portsExt; }

    bool activate(double rate, std::uint32_t maxFrames = 4096);
    void deactivate();

    // One process call over stereo buffers of either size (in place when the
    // outputs are the inputs); answers the status.
    template <typename Sample>
    clap_process_status process(Sample* const* inputs, Sample* const* outputs, std::uint32_t frames,
                                const InputEvents& events, OutputEvents* out = nullptr);
    void flush(const InputEvents& events, OutputEvents& out);
    double value(clap_id id) const;

    std::vector<std::uint8_t> save() const;
    // Loads bytes, handed out by the stream in pieces of at most piece bytes;
    // failAt >= 0 makes the stream report an error at that offset.
    bool load(const std::vector<std::uint8_t>& bytes, std::size_t piece = 7,
              long failAt = -1) const;

private:
    const clap_plugin_t* instance = nullptr;
    const clap_plugin_params_t* paramsExt = nullptr;
    const clap_plugin_state_t* stateExt = nullptr;
    const clap_plugin_gui_t* guiExt = nullptr;
    const clap_plugin_audio_ports_t* portsExt = nullptr;
    bool active = false;
    bool processing = false;
    std::int64_t steadyTime = 0;
};

}  // namespace testing_clap
