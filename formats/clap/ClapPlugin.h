// ClapPlugin: the CLAP adapter over FilterCore. Turns the host's calls into
// the core's operations (the plug-in record and its extensions: audio ports,
// parameters, state, the editor, timers and file descriptors), sends the
// editor's edits to the host as events, and tells the editor of the core's
// changes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/CoreObserver.h"
#include "editor/EditedEffect.h"
#include "formats/clap/EditEventQueue.h"
#include "platform/clap/ClapExtensions.h"
#include "platform/clap/ClapPresetDiscovery.h"

class FilterCore;
class FilterEditor;

// Thread tags as CLAP states them: [main-thread], [audio-thread], [thread-safe];
// the core's own as in core/FilterCore.h.
class ClapPlugin final : public EditedEffect, private CoreObserver {
public:
    static constexpr std::uint32_t kTimerPeriodMs = 30;

    // Cannot fail: everything else is made by init.
    ClapPlugin(const clap_host_t* host, const clap_plugin_descriptor_t* descriptor) noexcept;
    ~ClapPlugin();
    ClapPlugin(const ClapPlugin&) = delete;
    ClapPlugin& operator=(const ClapPlugin&) = delete;

    // The record the host calls through; plugin_data is this object.
    const clap_plugin_t* record() const noexcept { return &plugin; }

    // [main-thread] The core, the editor and the host's extensions; false
    // when something cannot be made.
    bool init() noexcept;
    // [main-thread & !active] A rate the core cannot use is refused.
    bool activate(double sampleRate) noexcept;
    // [main-thread & active]
    void deactivate() noexcept;
    // [audio-thread & active]
    bool startProcessing() noexcept;
    void stopProcessing() noexcept;
    void reset() noexcept;
    // [audio-thread & active & processing] Audio sliced at each parameter
    // event, then the editor's edits out.
    clap_process_status process(const clap_process_t* process) noexcept;
    // [thread-safe]
    const void* extension(const char* id) const noexcept;

    // [main-thread] audio ports
    std::uint32_t audioPortCount(bool isInput) const noexcept;
    bool audioPortInfo(std::uint32_t index, bool isInput,
                       clap_audio_port_info_t* info) const noexcept;

    // [main-thread] parameters
    bool paramInfo(std::uint32_t index, clap_param_info_t* info) const noexcept;
    bool paramValue(clap_id id, double* value) const noexcept;
    bool valueToText(clap_id id, double value, char* text, std::uint32_t capacity) const noexcept;
    bool textToValue(clap_id id, const char* text, double* value) const noexcept;
    // [active ? audio-thread : main-thread] The events applied, the edits out.
    void flush(const clap_input_events_t* in, const clap_output_events_t* out) noexcept;

    // [main-thread] state: the bank chunk of the VST 2.x form
    bool saveState(const clap_ostream_t* stream) noexcept;
    bool loadState(const clap_istream_t* stream) noexcept;

    // [main-thread] A factory program (the preset discovery's load key) into
    // the current program's values; false for any other location or key.
    bool loadPreset(std::uint32_t locationKind, const char* location, const char* key) noexcept;

    // [main-thread] the editor (ClapGui.cpp)
    bool isGuiApiSupported(const char* api, bool isFloating) const noexcept;
    bool createGui(const char* api, bool isFloating) noexcept;
    void destroyGui() noexcept;
    bool setGuiParent(const clap_window_t* window) noexcept;
    bool showGui() noexcept;
    bool hideGui() noexcept;
    void onTimer(clap_id timerId) noexcept;
    void onFd(int fd) noexcept;
    static const char* platformGuiApi() noexcept;

    // EditedEffect: [any thread] values; [main-thread] the user's edits.
    float getParameter(VstInt32 index) noexcept override;
    void setParameterValue(VstInt32 index, float value) noexcept override;
    void beginParameterEdit(VstInt32 index) noexcept override;
    void reportParameterEdit(VstInt32 index, float value) noexcept override;
    void endParameterEdit(VstInt32 index) noexcept override;

private:
    // The core's changes, to the editor.
    void parameterChanged(int index, float normalized) noexcept override;
    void programShown() noexcept override;
    void sampleRateChanged(float rate) noexcept override;

    template <typename Extension>
    const Extension* hostExtension(const char* id) const noexcept;
    // [audio-thread] One event of the host's; anything but a parameter value
    // of the core space is ignored.
    void applyEvent(const clap_event_header_t* event) noexcept;
    // [audio-thread] Frames from..to of the block through the core.
    void runSlice(const clap_process_t& process, bool isDouble, std::uint32_t from,
                  std::uint32_t to) noexcept;
    // [audio-thread, or main-thread while inactive] The waiting edits, as far
    // as the host's list takes them.
    void sendEdits(const clap_output_events_t* out) noexcept;
    // [main-thread] An edit for the host; a flush is asked for while the
    // plug-in is not processing.
    void queueEdit(std::uint16_t type, VstInt32 index, double value) noexcept;
    // [main-thread] The window in the parent, with its timer and descriptor.
    bool openWindow() noexcept;
    void closeWindow() noexcept;

    clap_plugin_t plugin;
    const clap_host_t* host;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_posix_fd_support_t* hostFds = nullptr;
    const clap_host_preset_load_t* hostPresetLoad = nullptr;

    FilterCore* core = nullptr;
    FilterEditor* editor = nullptr;  // lives as long as the plug-in
    std::array<double, 3> defaults{};
    std::atomic<bool> processing{false};
    bool active = false;
    EditEventQueue edits;

    // The editor window: [main-thread]
    bool guiCreated = false;
    void* parentWindow = nullptr;
    clap_id timerId = kClapInvalidId;
    int registeredFd = -1;
};
