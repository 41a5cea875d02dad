// ClapPlugin: the plug-in record and its extension tables, set-up, audio with
// its events, parameters and state.
#include "formats/clap/ClapPlugin.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Allocate.h"
#include "core/FilterCore.h"
#include "core/StateChunk.h"
#include "editor/FilterEditor.h"
#include "formats/clap/ClapParameters.h"
#include "formats/clap/FactoryPrograms.h"
#include "params/CutoffLimits.h"
#include "params/ParamIndex.h"

namespace {

// The way back from the host's C record to the object: the constructor stores this in plugin_data,
// and the table entries below that need the object reach it through here. The pointer is not
// tested, so the record must be the one that the constructor filled.
ClapPlugin* self(const clap_plugin_t* plugin) {
    return static_cast<ClapPlugin*>(plugin->plugin_data);
}

// The extension tables are filled by position, so the lambdas must stand in the order of the
// struct's fields. They capture nothing, which is what lets them convert to plain C function
// pointers; the object comes in through the record instead. The tables are constant and shared by
// all instances.
const clap_plugin_audio_ports_t kAudioPorts = {
    [](const clap_plugin_t* p, bool isInput) { return self(p)->audioPortCount(isInput); },
    [](const clap_plugin_t* p, std::uint32_t index, bool isInput, clap_audio_port_info_t* info) {
        return self(p)->audioPortInfo(index, isInput, info);
    },
};

const clap_plugin_params_t kParams = {
    [](const clap_plugin_t*) { return clap_parameters::kCount; },
    [](const clap_plugin_t* p, std::uint32_t index, clap_param_info_t* info) {
        return self(p)->paramInfo(index, info);
    },
    [](const clap_plugin_t* p, clap_id id, double* value) {
        return self(p)->paramValue(id, value);
    },
    [](const clap_plugin_t* p, clap_id id, double value, char* text, std::uint32_t capacity) {
        return self(p)->valueToText(id, value, text, capacity);
    },
    [](const clap_plugin_t* p, clap_id id, const char* text, double* value) {
        return self(p)->textToValue(id, text, value);
    },
    [](const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) {
        self(p)->flush(in, out);
    },
};

const clap_plugin_state_t kState = {
    [](const clap_plugin_t* p, const clap_ostream_t* stream) { return self(p)->saveState(stream); },
    [](const clap_plugin_t* p, const clap_istream_t* stream) { return self(p)->loadState(stream); },
};

// The answers about size and resizing are fixed and need neither an object nor a created window,
// so a host can ask for them at any moment. Entries that touch the window go to the object.
const clap_plugin_gui_t kGui = {
    [](const clap_plugin_t* p, const char* api, bool isFloating) {
        return self(p)->isGuiApiSupported(api, isFloating);
    },
    [](const clap_plugin_t*, const char** api, bool* isFloating) {
        if (api == nullptr || isFloating == nullptr) return false;
        *api = ClapPlugin::platformGuiApi();
        *isFloating = false;
        return true;
    },
    [](const clap_plugin_t* p, const char* api, bool isFloating) {
        return self(p)->createGui(api, isFloating);
    },
    [](const clap_plugin_t* p) { self(p)->destroyGui(); },
    [](const clap_plugin_t*, double) { return false; },  // fixed pixels, no scaling
    [](const clap_plugin_t*, std::uint32_t* width, std::uint32_t* height) {
        if (width == nullptr || height == nullptr) return false;
        *width = FilterEditor::kWidth;
        *height = FilterEditor::kHeight;
        return true;
    },
    [](const clap_plugin_t*) { return false; },
    [](const clap_plugin_t*, clap_gui_resize_hints_t*) { return false; },
    [](const clap_plugin_t*, std::uint32_t*, std::uint32_t*) { return false; },
    [](const clap_plugin_t*, std::uint32_t width, std::uint32_t height) {
        // Only the exact size is accepted, in line with the entries above that refuse resizing.
        return width == FilterEditor::kWidth && height == FilterEditor::kHeight;
    },
    [](const clap_plugin_t* p, const clap_window_t* window) {
        return self(p)->setGuiParent(window);
    },
    [](const clap_plugin_t*, const clap_window_t*) { return false; },  // never floating
    [](const clap_plugin_t*, const char*) {},
    [](const clap_plugin_t* p) { return self(p)->showGui(); },
    [](const clap_plugin_t* p) { return self(p)->hideGui(); },
};

// One table serves two extension ids, the current one and the compatibility one; see extension().
const clap_plugin_preset_load_t kPresetLoad = {
    [](const clap_plugin_t* p, std::uint32_t kind, const char* location, const char* key) {
        return self(p)->loadPreset(kind, location, key);
    },
};

const clap_plugin_timer_support_t kTimerSupport = {
    [](const clap_plugin_t* p, clap_id timerId) { self(p)->onTimer(timerId); },
};

// The flags that say what happened on the descriptor are dropped: onFd learns only which
// descriptor woke.
const clap_plugin_posix_fd_support_t kPosixFdSupport = {
    [](const clap_plugin_t* p, int fd, std::uint32_t) { self(p)->onFd(fd); },
};

}  // namespace

// Only fills the record and keeps the host pointer; the host is not called here, since its
// extensions may be asked for only from init on. The record member has no initializer of its own,
// so each of its fields must be set here or it would hold garbage.
ClapPlugin::ClapPlugin(const clap_host_t* clapHost,
                       const clap_plugin_descriptor_t* descriptor) noexcept
    : host(clapHost) {
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    plugin.init = [](const clap_plugin_t* p) { return self(p)->init(); };
    // The record is a member of the object, so it is gone as well once this returns.
    plugin.destroy = [](const clap_plugin_t* p) { delete self(p); };
    // The host's smallest and largest block sizes are not used: process cuts blocks into slices of
    // varying length anyway.
    plugin.activate = [](const clap_plugin_t* p, double rate, std::uint32_t, std::uint32_t) {
        return self(p)->activate(rate);
    };
    plugin.deactivate = [](const clap_plugin_t* p) { self(p)->deactivate(); };
    plugin.start_processing = [](const clap_plugin_t* p) { return self(p)->startProcessing(); };
    plugin.stop_processing = [](const clap_plugin_t* p) { self(p)->stopProcessing(); };
    plugin.reset = [](const clap_plugin_t* p) { self(p)->reset(); };
    plugin.process = [](const clap_plugin_t* p, const clap_process_t* process) {
        return self(p)->process(process);
    };
    plugin.get_extension = [](const clap_plugin_t* p, const char* id) {
        return self(p)->extension(id);
    };
    plugin.on_main_thread = [](const clap_plugin_t*) {};
}

// The editor goes before the core because it was built on the core's cut-off mapping and reads
// values through this object, and its window is closed while the editor still exists. After an
// init that failed early both pointers can be null: the editor is then skipped, and deleting a
// null core does nothing.
ClapPlugin::~ClapPlugin() {
    if (editor != nullptr) {
        closeWindow();
        delete editor;
    }
    delete core;
}

// The cast is unchecked, so Extension must be the type that belongs to id. A host without the
// extension gives null, which is why the users of the stored pointers test them, and then the
// function inside, before each call.
template <typename Extension>
const Extension* ClapPlugin::hostExtension(const char* id) const noexcept {
    if (host == nullptr || host->get_extension == nullptr) return nullptr;
    return static_cast<const Extension*>(host->get_extension(host, id));
}

// Makes the core first, since the editor needs its mapping, and looks up the host's extensions
// last. An existing core means init has run before, so a second call is refused; that also holds
// after a failure that left a core behind.
bool ClapPlugin::init() noexcept {
    if (core != nullptr) return false;
    try {
        core = allocate<FilterCore>();
        core->init();
        editor = allocate<FilterEditor>(nullptr, this, core->getCutoffMapping());
    } catch (...) {
        return false;  // the destructor frees what was made
    }
    // Read now, while the core still holds its starting values. Later events, states or presets
    // change what valueOf answers, but paramInfo must go on declaring the same defaults.
    for (clap_id id = 0; id < clap_parameters::kCount; ++id) {
        defaults[id] = clap_parameters::valueOf(*core, id);
    }
    // Set only once the editor exists, so the changes reported from here on have a receiver.
    core->setObserver(this);
    hostParams = hostExtension<clap_host_params_t>(kClapExtParams);
    hostTimers = hostExtension<clap_host_timer_support_t>(kClapExtTimerSupport);
    hostFds = hostExtension<clap_host_posix_fd_support_t>(kClapExtPosixFdSupport);
    hostPresetLoad = hostExtension<clap_host_preset_load_t>(kClapExtPresetLoad);
    // Older hosts know the extension only under its compatibility id, so that one is tried second.
    if (hostPresetLoad == nullptr) {
        hostPresetLoad = hostExtension<clap_host_preset_load_t>(kClapExtPresetLoadCompat);
    }
    return true;
}

// Uses no member of the object, so it answers the same before init, and from any thread. Ids are
// compared as text because the host's string is a different pointer from the plug-in's own.
const void* ClapPlugin::extension(const char* id) const noexcept {
    if (id == nullptr) return nullptr;
    struct Entry {
        const char* id;
        const void* table;
    };
    static const Entry kExtensions[] = {
        {kClapExtAudioPorts, &kAudioPorts},
        {kClapExtParams, &kParams},
        {kClapExtState, &kState},
        {kClapExtGui, &kGui},
        {kClapExtTimerSupport, &kTimerSupport},
        {kClapExtPosixFdSupport, &kPosixFdSupport},
        {kClapExtPresetLoad, &kPresetLoad},
        {kClapExtPresetLoadCompat, &kPresetLoad},
    };
    for (const Entry& entry : kExtensions) {
        if (std::strcmp(entry.id, id) == 0) return entry.table;
    }
    return nullptr;
}

// --- activation and audio --------------------------------------------------------

bool ClapPlugin::activate(double sampleRate) noexcept {
    // Checked in double first: a rate beyond float's range must not be
    // narrowed.
    if (core == nullptr || active ||
        !(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate)) {
        // The range test is written as a negated "inside", so a rate that is not a number, for
        // which both comparisons are false, ends here too. So does a second activation without a
        // deactivate between them.
        return false;
    }
    const auto rate = static_cast<float>(sampleRate);
    // The core gets the rounded float, which can differ from the double just tested, so the float
    // is checked on its own.
    if (!isSupportedSampleRate(rate)) return false;
    if (core->setSampleRate(rate)) core->showCurrentProgram();
    core->resume(2, 2);
    active = true;
    return true;
}

// The core is kept with its values; only the flag changes, so that activate accepts a new rate.
void ClapPlugin::deactivate() noexcept { active = false; }

// The flag is atomic because the audio thread sets it here while queueEdit reads it on the main
// thread.
bool ClapPlugin::startProcessing() noexcept {
    processing = true;
    return true;
}

void ClapPlugin::stopProcessing() noexcept { processing = false; }

void ClapPlugin::reset() noexcept {
    if (core != nullptr) core->resume(2, 2);
}

// Shifts the channel pointers by from, so the core sees the slice as a block of its own that
// starts at 0: for 100..512 it gets pointers moved on by 100 and a count of 412. Nothing is
// checked here; usableBuffers must have accepted the block, and from must not exceed to.
void ClapPlugin::runSlice(const clap_process_t& process, bool isDouble, std::uint32_t from,
                          std::uint32_t to) noexcept {
    const auto frames = static_cast<int>(to - from);
    const clap_audio_buffer_t& in = process.audio_inputs[0];
    const clap_audio_buffer_t& out = process.audio_outputs[0];
    if (isDouble) {
        double* inputs[2] = {in.data64[0] + from, in.data64[1] + from};
        double* outputs[2] = {out.data64[0] + from, out.data64[1] + from};
        core->processDoubleReplacing(inputs, outputs, frames);
    } else {
        float* inputs[2] = {in.data32[0] + from, in.data32[1] + from};
        float* outputs[2] = {out.data32[0] + from, out.data32[1] + from};
        core->processReplacing(inputs, outputs, frames);
    }
}

namespace {

// Which sample size the buffers hold; false for buffers the plug-in cannot
// use (a missing port, a channel missing, sizes mixed).
bool usableBuffers(const clap_process_t& process, bool& isDouble) noexcept {
    // Only port 0 is looked at, and of its channels only the first two. The limit on the frame
    // count is what keeps runSlice's conversion to int exact.
    if (process.audio_inputs_count < 1 || process.audio_outputs_count < 1 ||
        process.audio_inputs == nullptr || process.audio_outputs == nullptr ||
        process.frames_count > static_cast<std::uint32_t>(INT_MAX)) {
        return false;
    }
    const clap_audio_buffer_t& in = process.audio_inputs[0];
    const clap_audio_buffer_t& out = process.audio_outputs[0];
    if (in.channel_count < 2 || out.channel_count < 2) return false;
    // 64-bit data wins when both sides offer it. With input in doubles only and output in floats
    // only, this test fails, and so does the 32-bit one below, so a mixed pair is refused.
    if (in.data64 != nullptr && out.data64 != nullptr) {
        isDouble = true;
        return in.data64[0] && in.data64[1] && out.data64[0] && out.data64[1];
    }
    isDouble = false;
    return in.data32 != nullptr && out.data32 != nullptr && in.data32[0] && in.data32[1] &&
           out.data32[0] && out.data32[1];
}

}  // namespace

// Renders the audio up to an event, applies the event, and goes on from there. With 512 frames and
// events at 100, 90 and 600, it renders 0..100, applies the first two events at 100, renders
// 100..512 and applies the third at the end, where it is heard from the next block on.
clap_process_status ClapPlugin::process(const clap_process_t* process) noexcept {
    if (process == nullptr || core == nullptr) return kClapProcessError;
    bool isDouble = false;
    const bool audio = usableBuffers(*process, isDouble);
    // Unusable buffers count as zero frames: no slice runs and no buffer is touched, yet the
    // events are still applied and the edits still sent before the error is returned. Parameter
    // changes are thus not lost with the audio.
    const std::uint32_t frames = audio ? process->frames_count : 0;
    std::uint32_t position = 0;
    const clap_input_events_t* in = process->in_events;
    const std::uint32_t count = in != nullptr && in->size != nullptr ? in->size(in) : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const clap_event_header_t* event = in->get != nullptr ? in->get(in, i) : nullptr;
        if (event == nullptr) continue;
        // Events come in time order; one out of order or past the block
        // takes effect where the block stands.
        const std::uint32_t time = event->time < frames ? event->time : frames;
        // Several events at one time need no slice between them, and the strict comparison also
        // keeps position from moving backwards.
        if (time > position) {
            runSlice(*process, isDouble, position, time);
            position = time;
        }
        // Applied only after the slice before it, so that the earlier frames are still filtered
        // with the old value.
        applyEvent(event);
    }
    if (frames > position) runSlice(*process, isDouble, position, frames);
    // The mask is the host's until the plug-in writes the port: one left
    // from an earlier call would have a host take the first sample of a
    // filtered channel for all of them.
    if (audio) process->audio_outputs[0].constant_mask = 0;
    sendEdits(process->out_events);
    return audio ? kClapProcessContinue : kClapProcessError;
}

// The size is tested before the cast, since an event shorter than the full struct would be read
// past its end. The core is used untested: process and flush have both checked it.
void ClapPlugin::applyEvent(const clap_event_header_t* event) noexcept {
    if (event->space_id != kClapCoreEventSpaceId || event->type != kClapEventParamValue ||
        event->size < sizeof(clap_event_param_value_t)) {
        return;
    }
    // The header is the struct's first member, so a pointer to it is also a pointer to the whole
    // event.
    const auto* change = reinterpret_cast<const clap_event_param_value_t*>(event);
    clap_parameters::apply(*core, change->param_id, change->value);
}

// Runs on the queue's consumer side. An edit is popped only after the host has taken it, so if the
// host accepts three of five, the other two stay in order for the next call.
void ClapPlugin::sendEdits(const clap_output_events_t* out) noexcept {
    if (out == nullptr || out->try_push == nullptr || core == nullptr) return;
    while (const EditEvent* edit = edits.front()) {
        bool pushed = false;
        if (edit->type == kClapEventParamValue) {
            clap_event_param_value_t event{};
            // The second field is the event's time: an edit is placed at the start of the block,
            // as the queue keeps no times.
            event.header = {sizeof event, 0, kClapCoreEventSpaceId, edit->type, kClapEventIsLive};
            event.param_id = edit->paramId;
            // In CLAP, -1 stands for "any" here, so the value holds for the parameter as a whole
            // and not for one note or channel.
            event.note_id = event.port_index = event.channel = event.key = -1;
            event.value = edit->value;
            pushed = out->try_push(out, &event.header);
        } else {
            // Gesture events carry no value, so the one stored with the edit is left unused.
            clap_event_param_gesture_t event{};
            event.header = {sizeof event, 0, kClapCoreEventSpaceId, edit->type, kClapEventIsLive};
            event.param_id = edit->paramId;
            pushed = out->try_push(out, &event.header);
        }
        if (!pushed) return;  // the rest waits for the next call
        edits.pop();
    }
    // Reached only when the queue is empty. Sent any earlier, the current values would be followed
    // by older edits still waiting, and the host would end on an outdated value.
    if (edits.takeOverflow()) {
        // Edits were dropped: the host at least gets where they ended.
        for (clap_id id = 0; id < clap_parameters::kCount; ++id) {
            clap_event_param_value_t event{};
            event.header = {sizeof event, 0, kClapCoreEventSpaceId, kClapEventParamValue,
                            kClapEventIsLive};
            event.param_id = id;
            event.note_id = event.port_index = event.channel = event.key = -1;
            event.value = clap_parameters::valueOf(*core, id);
            out->try_push(out, &event.header);
        }
    }
}

// The way for parameter changes to travel when no audio runs. Without a block there is nothing to
// place events in, so their times are ignored and they take effect in list order.
void ClapPlugin::flush(const clap_input_events_t* in, const clap_output_events_t* out) noexcept {
    if (core == nullptr) return;
    const std::uint32_t count = in != nullptr && in->size != nullptr ? in->size(in) : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const clap_event_header_t* event = in->get != nullptr ? in->get(in, i) : nullptr;
        if (event != nullptr) applyEvent(event);
    }
    sendEdits(out);
}

// --- audio ports -----------------------------------------------------------------------

std::uint32_t ClapPlugin::audioPortCount(bool) const noexcept { return 1; }

// Both sides have one port with id 0, told apart only by isInput. Zeroing the record first leaves
// no field undefined for the host.
bool ClapPlugin::audioPortInfo(std::uint32_t index, bool isInput,
                               clap_audio_port_info_t* info) const noexcept {
    if (index != 0 || info == nullptr) return false;
    std::memset(info, 0, sizeof *info);
    info->id = 0;
    std::snprintf(info->name, sizeof info->name, "%s", isInput ? "Stereo In" : "Stereo Out");
    // The common sample size asks the host for floats on both sides or doubles on both sides, the
    // only two cases that usableBuffers accepts.
    info->flags = kClapAudioPortIsMain | kClapAudioPortSupports64Bits |
                  kClapAudioPortRequiresCommonSampleSize;
    info->channel_count = 2;
    info->port_type = kClapPortStereo;
    // Lets the host pass one buffer as input and output, so in runSlice both pointers may lead to
    // the same samples.
    info->in_place_pair = 0;  // the other side's port 0
    return true;
}

// --- parameters ------------------------------------------------------------------------

bool ClapPlugin::paramInfo(std::uint32_t index, clap_param_info_t* info) const noexcept {
    // Before init there are no defaults to declare.
    return core != nullptr && info != nullptr && index < clap_parameters::kCount &&
           clap_parameters::describe(index, defaults[index], *info);
}

// Asks the core each time instead of keeping a copy, so edits from the editor and events from the
// host both show.
bool ClapPlugin::paramValue(clap_id id, double* value) const noexcept {
    if (value == nullptr || core == nullptr || !clap_parameters::isParameter(id)) return false;
    *value = clap_parameters::valueOf(*core, id);
    return true;
}

bool ClapPlugin::valueToText(clap_id id, double value, char* text,
                             std::uint32_t capacity) const noexcept {
    return core != nullptr && clap_parameters::toText(*core, id, value, text, capacity);
}

bool ClapPlugin::textToValue(clap_id id, const char* text, double* value) const noexcept {
    return core != nullptr && value != nullptr &&
           clap_parameters::fromText(*core, id, text, *value);
}

// --- state ------------------------------------------------------------------------------

bool ClapPlugin::saveState(const clap_ostream_t* stream) noexcept {
    if (core == nullptr || stream == nullptr || stream->write == nullptr) return false;
    void* data = nullptr;
    // The false asks for the whole bank and not a single program; loadState passes the same flag
    // and expects that size.
    const std::size_t size = core->getChunk(&data, false);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t written = 0;
    while (written < size) {  // each round writes at least one byte
        const std::int64_t n = stream->write(stream, bytes + written, size - written);
        // A stream may take fewer bytes than offered, and the loop then sends the rest. A count
        // above what was offered is refused, because written would pass size and the unsigned
        // difference would wrap round to a huge number.
        if (n <= 0 || static_cast<std::uint64_t>(n) > size - written) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Collects the whole stream before touching the core, so a stream that fails, ends early or runs
// too long leaves the current values as they were.
bool ClapPlugin::loadState(const clap_istream_t* stream) noexcept {
    if (core == nullptr || stream == nullptr || stream->read == nullptr) return false;
    // One byte more than a bank: a longer stream shows as too long.
    unsigned char chunk[state_chunk::kBankSize + 1];
    std::size_t size = 0;
    while (size < sizeof chunk) {  // each round reads at least one byte or ends
        const std::int64_t n = stream->read(stream, chunk + size, sizeof chunk - size);
        if (n < 0 || static_cast<std::uint64_t>(n) > sizeof chunk - size) return false;
        // Zero marks the end of the stream; whether enough has arrived is decided after the loop.
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size != state_chunk::kBankSize || !core->setChunk(chunk, size, false)) return false;
    // The values changed without events, so the host is told to read them again through
    // paramValue.
    if (hostParams != nullptr && hostParams->rescan != nullptr) {
        hostParams->rescan(host, kClapParamRescanValues);
    }
    return true;
}

// --- presets ----------------------------------------------------------------------------

bool ClapPlugin::loadPreset(std::uint32_t kind, const char* location, const char* key) noexcept {
    // Without a core the list stays empty; no key then names a program, and the request is refused
    // below.
    const std::vector<FactoryProgram> programs =
        core != nullptr ? readFactoryPrograms() : std::vector<FactoryProgram>();
    const int index = factoryProgramOfKey(key, programs.size());
    const bool inPlugin = location == nullptr || location[0] == '\0';
    if (kind != kClapPresetLocationPlugin || !inPlugin || index < 0) {
        if (hostPresetLoad != nullptr && hostPresetLoad->on_error != nullptr) {
            hostPresetLoad->on_error(host, kind, location, key, 0, "no such toVera preset");
        }
        return false;
    }
    // The values go into the current program, which the saved state keeps;
    // switching programs would not survive a save and load.
    const FactoryProgram& program = programs[static_cast<std::size_t>(index)];
    for (int parameter = 0; parameter < kNumParams; ++parameter) {
        // The plain values are the core's own, with the slope as a filter order.
        // clap_parameters::apply would be wrong here, as it expects the slope as a step index from
        // 0 to 9.
        core->setParameterPlain(parameter, program.plain[static_cast<std::size_t>(parameter)]);
    }
    if (hostParams != nullptr && hostParams->rescan != nullptr) {
        hostParams->rescan(host, kClapParamRescanValues);
    }
    if (hostPresetLoad != nullptr && hostPresetLoad->loaded != nullptr) {
        // The location and key go back just as they came, so the host can tell which of its
        // presets is now loaded.
        hostPresetLoad->loaded(host, kind, location, key);
    }
    return true;
}

// --- the editor's side ------------------------------------------------------------------

float ClapPlugin::getParameter(VstInt32 index) noexcept {
    return core != nullptr ? core->getParameter(index) : 0.0f;
}

// Stores the value without telling the host; that is the task of reportParameterEdit, which reads
// the value back from the core and so must be called after this.
void ClapPlugin::setParameterValue(VstInt32 index, float value) noexcept {
    if (core != nullptr) core->setParameter(index, value);
}

// Opens a gesture, which endParameterEdit must close: the host takes the values between the two as
// one movement by the user. The 0.0 is only a filler.
void ClapPlugin::beginParameterEdit(VstInt32 index) noexcept {
    queueEdit(kClapEventParamGestureBegin, index, 0.0);
}

void ClapPlugin::reportParameterEdit(VstInt32 index, float) noexcept {
    // The value is stored already: the host gets it in its own units.
    if (core != nullptr && index >= 0) {
        // The value is read when the edit is queued, not when it is sent, so the host receives the
        // steps of a drag and not its end value several times.
        queueEdit(kClapEventParamValue, index,
                  clap_parameters::valueOf(*core, static_cast<clap_id>(index)));
    }
}

void ClapPlugin::endParameterEdit(VstInt32 index) noexcept {
    queueEdit(kClapEventParamGestureEnd, index, 0.0);
}

// The producer side of the queue, for the main thread only. Indices outside 0..2 are dropped here,
// so sendEdits needs no check of its own.
void ClapPlugin::queueEdit(std::uint16_t type, VstInt32 index, double value) noexcept {
    if (index < 0 || !clap_parameters::isParameter(static_cast<clap_id>(index))) return;
    // Queued before the flush is requested, so a flush that comes at once already finds it. The
    // result can be ignored because a full queue remembers the loss itself, and sendEdits makes up
    // for it.
    edits.push({type, static_cast<clap_id>(index), value});
    // While processing, the next process call takes the edits along, so no request is needed.
    if (!processing && hostParams != nullptr && hostParams->request_flush != nullptr) {
        hostParams->request_flush(host);
    }
}

// Brings the core's changes to the editor as normalized values. Nothing is queued for the host
// here, so a change that came from the host is not sent back to it as a user's edit.
void ClapPlugin::parameterChanged(int index, float normalized) noexcept {
    if (editor != nullptr) editor->setParameter(index, normalized);
}

void ClapPlugin::programShown() noexcept {
    if (editor != nullptr) editor->requestRedraw();
}

// Keeps the editor on the core's rate, which matters because the usable cut-off range depends on
// it.
void ClapPlugin::sampleRateChanged(float rate) noexcept {
    if (editor != nullptr) editor->setSampleRate(rate);
}
