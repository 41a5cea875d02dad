// The CLAP 1.x extensions toVera speaks, plug-in side and host side: audio
// ports, parameters, state, the editor window, and the host's main-loop
// services (timers and file descriptors).
#pragma once

#include <cstdint>

#include "platform/clap/ClapCore.h"

extern "C" {

// --- audio ports ------------------------------------------------------------------

struct clap_audio_port_info_t {
    clap_id id;
    char name[kClapNameSize];
    std::uint32_t flags;
    std::uint32_t channel_count;
    const char* port_type;
    // Id of the port on the opposite side whose buffer the host may share with this one. A port
    // without such a pair must carry CLAP's invalid id, since 0 is a valid one.
    clap_id in_place_pair;
};

// The host finds this table under kClapExtAudioPorts and calls through it by member position, so
// the order and signatures are binary interface; this goes for the other tables here too.
struct clap_plugin_audio_ports_t {
    std::uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    bool (*get)(const clap_plugin_t* plugin, std::uint32_t index, bool is_input,
                clap_audio_port_info_t* info);
};

// --- parameters ----------------------------------------------------------------------

struct clap_param_info_t {
    clap_id id;
    std::uint32_t flags;
    // The plug-in's own shortcut to the parameter, which the host hands back in parameter events.
    // An event may still arrive with a null cookie, so the id must be enough to find the
    // parameter.
    void* cookie;
    char name[kClapNameSize];
    char module[kClapPathSize];
    // Bounds are in plain units, not normalised to 0..1: on a linear range of 20 to 220, a
    // normalised 0.5 is 20 + 0.5 * 200 = 120.
    double min_value;
    double max_value;
    double default_value;
};

struct clap_plugin_params_t {
    std::uint32_t (*count)(const clap_plugin_t* plugin);
    // param_index is a position below count(), while the calls after this one take the id reported
    // in clap_param_info_t; the two agree only where ids happen to equal positions.
    bool (*get_info)(const clap_plugin_t* plugin, std::uint32_t param_index,
                     clap_param_info_t* param_info);
    bool (*get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    bool (*value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value,
                          char* out_buffer, std::uint32_t out_buffer_capacity);
    bool (*text_to_value)(const clap_plugin_t* plugin, clap_id param_id,
                          const char* param_value_text, double* out_value);
    // Carries parameter events when no process() call does. It runs on the audio thread while the
    // plug-in is active and on the main thread otherwise, and must not overlap process().
    void (*flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                  const clap_output_events_t* out);
};

struct clap_host_params_t {
    void (*rescan)(const clap_host_t* host, std::uint32_t flags);
    void (*clear)(const clap_host_t* host, clap_id param_id, std::uint32_t flags);
    void (*request_flush)(const clap_host_t* host);
};

// --- state -----------------------------------------------------------------------------

struct clap_plugin_state_t {
    // A stream may move fewer bytes than asked for, so save and load both have to loop until
    // everything is through, the stream ends or an error comes back.
    bool (*save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (*load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
};

struct clap_host_state_t {
    void (*mark_dirty)(const clap_host_t* host);
};

// --- the editor window ----------------------------------------------------------------

struct clap_window_t {
    // Selects the union member to read: kClapWindowApiX11 goes with x11, kClapWindowApiWin32 with
    // win32. Another member would misread the handle.
    const char* api;
    union {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

struct clap_gui_resize_hints_t {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    std::uint32_t aspect_ratio_width;
    std::uint32_t aspect_ratio_height;
};

struct clap_plugin_gui_t {
    bool (*is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (*create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*set_scale)(const clap_plugin_t* plugin, double scale);
    bool (*get_size)(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height);
    bool (*can_resize)(const clap_plugin_t* plugin);
    bool (*get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    // Changes width and height in place to a size the editor can take, without resizing anything;
    // set_size() then applies it.
    bool (*adjust_size)(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height);
    bool (*set_size)(const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height);
    bool (*set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
    bool (*set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
    void (*suggest_title)(const clap_plugin_t* plugin, const char* title);
    bool (*show)(const clap_plugin_t* plugin);
    bool (*hide)(const clap_plugin_t* plugin);
};

// --- the host's main loop: timers and file descriptors --------------------------------

struct clap_plugin_timer_support_t {
    void (*on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
};

struct clap_host_timer_support_t {
    // On success timer_id receives the id that on_timer() is called with and unregister_timer()
    // needs. The host may lengthen a short period, so ticks don't measure time.
    bool (*register_timer)(const clap_host_t* host, std::uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host_t* host, clap_id timer_id);
};

struct clap_plugin_posix_fd_support_t {
    void (*on_fd)(const clap_plugin_t* plugin, int fd, std::uint32_t flags);
};

struct clap_host_posix_fd_support_t {
    bool (*register_fd)(const clap_host_t* host, int fd, std::uint32_t flags);
    // Notification is level-triggered: with kClapPosixFdWrite set, on_fd() keeps coming while the
    // descriptor is writable, so that flag must be taken off once nothing is left to write.
    bool (*modify_fd)(const clap_host_t* host, int fd, std::uint32_t flags);
    bool (*unregister_fd)(const clap_host_t* host, int fd);
};

}  // extern "C"

constexpr const char* kClapExtAudioPorts = "clap.audio-ports";
constexpr const char* kClapExtParams = "clap.params";
constexpr const char* kClapExtState = "clap.state";
constexpr const char* kClapExtGui = "clap.gui";
constexpr const char* kClapExtTimerSupport = "clap.timer-support";
constexpr const char* kClapExtPosixFdSupport = "clap.posix-fd-support";

constexpr const char* kClapPortStereo = "stereo";
enum ClapAudioPortFlags : std::uint32_t {
    kClapAudioPortIsMain = 1u << 0,
    kClapAudioPortSupports64Bits = 1u << 1,
    kClapAudioPortPrefers64Bits = 1u << 2,
    kClapAudioPortRequiresCommonSampleSize = 1u << 3,
};

// The bits are fixed by CLAP and combine by OR: a stepped, automatable enum is 1 + 32 + 65536 =
// 65569. kClapParamIsEnum requires kClapParamIsStepped as well.
enum ClapParamFlags : std::uint32_t {
    kClapParamIsStepped = 1u << 0,
    kClapParamIsAutomatable = 1u << 5,
    kClapParamIsEnum = 1u << 16,
};
enum ClapParamRescanFlags : std::uint32_t {
    kClapParamRescanValues = 1u << 0,
    kClapParamRescanText = 1u << 1,
    kClapParamRescanInfo = 1u << 2,
    kClapParamRescanAll = 1u << 3,
};

constexpr const char* kClapWindowApiX11 = "x11";
constexpr const char* kClapWindowApiWin32 = "win32";

enum ClapPosixFdFlags : std::uint32_t {
    kClapPosixFdRead = 1u << 0,
    kClapPosixFdWrite = 1u << 1,
    kClapPosixFdError = 1u << 2,
};
