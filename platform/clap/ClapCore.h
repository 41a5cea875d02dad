// The CLAP 1.x binary interface as plain C-compatible declarations: the
// module's entry, the plug-in factory, the plug-in and host records, the
// process call, its events and the state streams. Only what toVera and its
// test hosts use; written from the format's published layout.
#pragma once

#include <cstddef>
#include <cstdint>

using clap_id = std::uint32_t;
constexpr clap_id kClapInvalidId = UINT32_MAX;

// Sizes of the fixed text fields, terminating zero included.
constexpr std::size_t kClapNameSize = 256;
constexpr std::size_t kClapPathSize = 1024;

extern "C" {

struct clap_version_t {
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t revision;
};

struct clap_host_t;
struct clap_plugin_t;

// --- the module's entry and the plug-in factory ----------------------------

struct clap_plugin_entry_t {
    clap_version_t clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)();
    const void* (*get_factory)(const char* factory_id);
};

struct clap_plugin_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features;  // ends with a null entry
};

struct clap_plugin_factory_t {
    std::uint32_t (*get_plugin_count)(const clap_plugin_factory_t* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const clap_plugin_factory_t* factory,
                                                             std::uint32_t index);
    const clap_plugin_t* (*create_plugin)(const clap_plugin_factory_t* factory,
                                          const clap_host_t* host, const char* plugin_id);
};

// --- events --------------------------------------------------------------------

struct clap_event_header_t {
    std::uint32_t size;  // of the whole event, this header included
    std::uint32_t time;  // sample offset within the block
    std::uint16_t space_id;
    std::uint16_t type;
    std::uint32_t flags;
};

struct clap_event_param_value_t {
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    std::int32_t note_id;
    std::int16_t port_index;
    std::int16_t channel;
    std::int16_t key;
    double value;  // plain value
};

struct clap_event_param_gesture_t {
    clap_event_header_t header;
    clap_id param_id;
};

struct clap_input_events_t {
    void* ctx;
    std::uint32_t (*size)(const clap_input_events_t* list);
    const clap_event_header_t* (*get)(const clap_input_events_t* list, std::uint32_t index);
};

struct clap_output_events_t {
    void* ctx;
    bool (*try_push)(const clap_output_events_t* list, const clap_event_header_t* event);
};

// --- the process call ------------------------------------------------------------

struct clap_audio_buffer_t {
    float** data32;
    double** data64;
    std::uint32_t channel_count;
    std::uint32_t latency;
    std::uint64_t constant_mask;
};

struct clap_process_t {
    std::int64_t steady_time;
    std::uint32_t frames_count;
    const void* transport;  // a transport event, unused here
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    std::uint32_t audio_inputs_count;
    std::uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};

using clap_process_status = std::int32_t;

// --- the plug-in and the host ------------------------------------------------------

struct clap_plugin_t {
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (*init)(const clap_plugin_t* plugin);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*activate)(const clap_plugin_t* plugin, double sample_rate,
                     std::uint32_t min_frames_count, std::uint32_t max_frames_count);
    void (*deactivate)(const clap_plugin_t* plugin);
    bool (*start_processing)(const clap_plugin_t* plugin);
    void (*stop_processing)(const clap_plugin_t* plugin);
    void (*reset)(const clap_plugin_t* plugin);
    clap_process_status (*process)(const clap_plugin_t* plugin, const clap_process_t* process);
    const void* (*get_extension)(const clap_plugin_t* plugin, const char* id);
    void (*on_main_thread)(const clap_plugin_t* plugin);
};

struct clap_host_t {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const clap_host_t* host, const char* extension_id);
    void (*request_restart)(const clap_host_t* host);
    void (*request_process)(const clap_host_t* host);
    void (*request_callback)(const clap_host_t* host);
};

// --- state streams -------------------------------------------------------------------

// read answers the bytes read, 0 at the end, -1 on an error.
struct clap_istream_t {
    void* ctx;
    std::int64_t (*read)(const clap_istream_t* stream, void* buffer, std::uint64_t size);
};

// write answers the bytes written, -1 on an error.
struct clap_ostream_t {
    void* ctx;
    std::int64_t (*write)(const clap_ostream_t* stream, const void* buffer, std::uint64_t size);
};

}  // extern "C"

// The version this interface follows; a host of major version 1 can load it.
constexpr clap_version_t kClapVersion = {1, 2, 2};
constexpr bool isClapVersionCompatible(const clap_version_t& version) { return version.major >= 1; }

constexpr const char* kClapPluginFactoryId = "clap.plugin-factory";

// Events of the core space; the types toVera reads or sends.
constexpr std::uint16_t kClapCoreEventSpaceId = 0;
enum ClapEventType : std::uint16_t {
    kClapEventParamValue = 5,
    kClapEventParamGestureBegin = 7,
    kClapEventParamGestureEnd = 8,
};
// Event flags: a live user change, and one the host should not record.
constexpr std::uint32_t kClapEventIsLive = 1u << 0;
constexpr std::uint32_t kClapEventDontRecord = 1u << 1;

enum ClapProcessStatus : clap_process_status {
    kClapProcessError = 0,
    kClapProcessContinue = 1,
    kClapProcessContinueIfNotQuiet = 2,
    kClapProcessTail = 3,
    kClapProcessSleep = 4,
};
