// The CLAP test host: the module by file, the host record and its
// extensions, and the instance's calls.
#include "tests/clap/ClapTestHost.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/clap/ClapPresetDiscovery.h"

namespace testing_clap {

// --- event lists ---------------------------------------------------------------------

InputEvents::InputEvents() {
    // The callbacks reach this object through ctx, so a copied InputEvents would still serve the
    // first one's events.
    events.ctx = this;
    events.size = [](const clap_input_events_t* list) {
        return static_cast<std::uint32_t>(static_cast<InputEvents*>(list->ctx)->order.size());
    };
    events.get = [](const clap_input_events_t* list, std::uint32_t index) {
        const auto& sequence = static_cast<InputEvents*>(list->ctx)->order;
        return index < sequence.size() ? sequence[index] : nullptr;
    };
    values.reserve(256);  // order keeps pointers into it
}

void InputEvents::add(std::uint32_t time, clap_id param, double value) {
    // Throws instead of growing: a reallocation would move the values and leave the pointers in
    // order dangling.
    if (values.size() == values.capacity()) throw std::length_error("too many events");
    clap_event_param_value_t event{};
    event.header = {sizeof event, time, kClapCoreEventSpaceId, kClapEventParamValue, 0};
    event.param_id = param;
    // In CLAP, -1 stands for any note, port, channel or key, so the value applies to the parameter
    // as a whole.
    event.note_id = event.port_index = event.channel = event.key = -1;
    event.value = value;
    values.push_back(event);
    // The header is the event's first member, so its address is also that of the full event, which
    // a reader casts back to by type. Order of adding is order of delivery; nothing sorts by time,
    // so callers add events by rising time.
    order.push_back(&values.back().header);
}

void InputEvents::addOther(const clap_event_header_t& header) {
    others.push_back(std::make_unique<clap_event_header_t>(header));
    order.push_back(others.back().get());
}

OutputEvents::OutputEvents() {
    events.ctx = this;
    events.try_push = [](const clap_output_events_t* list, const clap_event_header_t* event) {
        auto& self = *static_cast<OutputEvents*>(list->ctx);
        if (self.sent.size() >= self.capacity) return false;
        SentEvent record{event->type, 0, 0.0};
        if (event->type == kClapEventParamValue) {
            const auto* value = reinterpret_cast<const clap_event_param_value_t*>(event);
            record.param = value->param_id;
            record.value = value->value;
        } else {
            // Any other type is read as a gesture, which names a parameter but carries no value,
            // so value stays 0.0.
            record.param = reinterpret_cast<const clap_event_param_gesture_t*>(event)->param_id;
        }
        self.sent.push_back(record);
        return true;
    };
}

// --- the host ------------------------------------------------------------------------------

ClapTestHost& ClapTestHost::of(const clap_host_t* host) {
    return *static_cast<ClapTestHost*>(host->host_data);
}

ClapTestHost::ClapTestHost(const std::string& modulePath, Services services)
    : loader(modulePath), offered(services) {
    host = {};
    host.clap_version = {1, 2, 2};
    // Plug-ins are given the address of this record, and the callbacks find the object through
    // host_data, so the host must stay in place and outlive its instances.
    host.host_data = this;
    host.name = "toVera test host";
    host.vendor = "toVera tests";
    host.url = "";
    host.version = "1";
    host.get_extension = extension;
    host.request_restart = [](const clap_host_t*) {};
    host.request_process = [](const clap_host_t*) {};
    host.request_callback = [](const clap_host_t*) {};
    clapEntry = static_cast<const clap_plugin_entry_t*>(loader.symbol("clap_entry"));
    // The factory stays null when the symbol is missing or init refuses, and callers have to test
    // factory() for that.
    if (clapEntry != nullptr && clapEntry->init("tovera.clap")) {
        clapFactory =
            static_cast<const clap_plugin_factory_t*>(clapEntry->get_factory(kClapPluginFactoryId));
    }
}

ClapTestHost::~ClapTestHost() {
    if (clapFactory != nullptr) clapEntry->deinit();
}

// The tables are static and shared by all hosts, so their callbacks hold no state and go through
// of() to the host that was called. Static storage also keeps the returned pointers valid after
// the call.
const void* ClapTestHost::extension(const clap_host_t* record, const char* extensionId) {
    static const clap_host_params_t params = {
        [](const clap_host_t* h, std::uint32_t flags) { of(h).rescans.push_back(flags); },
        [](const clap_host_t*, clap_id, std::uint32_t) {},
        [](const clap_host_t* h) { ++of(h).flushRequests; },
    };
    static const clap_host_timer_support_t timers = {
        [](const clap_host_t* h, std::uint32_t period, clap_id* id) {
            ClapTestHost& self = of(h);
            *id = self.nextTimer++;
            self.timers.push_back(*id);
            self.timerPeriods.push_back(period);
            return true;
        },
        [](const clap_host_t* h, clap_id id) {
            // Removes the id from the running timers, so timers holds the live ones and an empty
            // list means none is left registered. timerPeriods is left alone and keeps a history
            // of the periods asked for.
            auto& list = of(h).timers;
            const auto found = std::find(list.begin(), list.end(), id);
            if (found == list.end()) return false;
            list.erase(found);
            return true;
        },
    };
    static const clap_host_posix_fd_support_t fds = {
        [](const clap_host_t* h, int fd, std::uint32_t) {
            of(h).fds.push_back(fd);
            return true;
        },
        [](const clap_host_t*, int, std::uint32_t) { return true; },
        [](const clap_host_t* h, int fd) {
            auto& list = of(h).fds;
            const auto found = std::find(list.begin(), list.end(), fd);
            if (found == list.end()) return false;
            list.erase(found);
            return true;
        },
    };
    static const clap_host_preset_load_t presets = {
        [](const clap_host_t* h, std::uint32_t, const char*, const char*, std::int32_t,
           const char*) { ++of(h).presetErrors; },
        [](const clap_host_t* h, std::uint32_t, const char*, const char* key) {
            of(h).presetsLoaded.emplace_back(key != nullptr ? key : "(null)");
        },
    };
    const ClapTestHost& self = of(record);
    const auto is = [extensionId](const char* name) { return std::strcmp(extensionId, name) == 0; };
    // The services a test switched off answer null, as on a host that lacks them; preset loading
    // is offered regardless.
    if (self.offered.params && is(kClapExtParams)) return &params;
    if (self.offered.timers && is(kClapExtTimerSupport)) return &timers;
    if (self.offered.fds && is(kClapExtPosixFdSupport)) return &fds;
    if (is(kClapExtPresetLoad)) return &presets;
    return nullptr;
}

// --- an instance ----------------------------------------------------------------------------

Instance::Instance(ClapTestHost& host) {
    if (host.factory() == nullptr) throw std::runtime_error("the module has no plug-in factory");
    instance = host.factory()->create_plugin(host.factory(), host.record(), kPluginId);
    // A plug-in whose init failed still has to be destroyed, and here, because a constructor that
    // throws gets no destructor call.
    if (instance == nullptr || !instance->init(instance)) {
        if (instance != nullptr) instance->destroy(instance);
        throw std::runtime_error("the plug-in could not be created");
    }
    paramsExt =
        static_cast<const clap_plugin_params_t*>(instance->get_extension(instance, kClapExtParams));
    stateExt =
        static_cast<const clap_plugin_state_t*>(instance->get_extension(instance, kClapExtState));
    guiExt = static_cast<const clap_plugin_gui_t*>(instance->get_extension(instance, kClapExtGui));
    portsExt = static_cast<const clap_plugin_audio_ports_t*>(
        instance->get_extension(instance, kClapExtAudioPorts));
}

Instance::~Instance() {
    deactivate();
    instance->destroy(instance);
}

bool Instance::activate(double rate, std::uint32_t maxFrames) {
    // The result tells of activation; whether processing started is kept apart, so deactivate
    // undoes just the steps that succeeded.
    active = instance->activate(instance, rate, 1, maxFrames);
    if (active) processing = instance->start_processing(instance);
    return active;
}

void Instance::deactivate() {
    // Reverse order of activate: processing stops before deactivation. Clearing both flags makes a
    // second call, such as the destructor's, do nothing.
    if (processing) instance->stop_processing(instance);
    if (active) instance->deactivate(instance);
    active = processing = false;
}

template <typename Sample>
clap_process_status Instance::process(Sample* const* inputs, Sample* const* outputs,
                                      std::uint32_t frames, const InputEvents& events,
                                      OutputEvents* out) {
    // The CLAP buffer wants pointers to non-const pointers, so the two channel pointers are
    // copied. The samples are not, so equal inputs and outputs still mean in-place processing.
    Sample* in[2] = {inputs[0], inputs[1]};
    Sample* outs[2] = {outputs[0], outputs[1]};
    clap_audio_buffer_t input{}, output{};
    input.channel_count = output.channel_count = 2;
    // data32 and data64 differ in type, so the branch that does not fit must be dropped at compile
    // time. The pointer not set stays null.
    if constexpr (sizeof(Sample) == sizeof(double)) {
        input.data64 = in;
        output.data64 = outs;
    } else {
        input.data32 = in;
        output.data32 = outs;
    }
    OutputEvents ignored;
    clap_process_t call{};
    call.steady_time = steadyTime;
    call.frames_count = frames;
    call.audio_inputs = &input;
    call.audio_outputs = &output;
    call.audio_inputs_count = call.audio_outputs_count = 1;
    call.in_events = events.list();
    call.out_events = (out != nullptr ? out : &ignored)->list();
    // Time runs on across calls: blocks of 1, 64, 1000 and 4096 frames start at 0, 1, 65 and 1065
    // past the first block's time.
    steadyTime += frames;
    return instance->process(instance, &call);
}

// The template's body is in this file, so other files can link only to the types instantiated
// here.
template clap_process_status Instance::process<float>(float* const*, float* const*, std::uint32_t,
                                                      const InputEvents&, OutputEvents*);
template clap_process_status Instance::process<double>(double* const*, double* const*,
                                                       std::uint32_t, const InputEvents&,
                                                       OutputEvents*);

void Instance::flush(const InputEvents& events, OutputEvents& out) {
    paramsExt->flush(instance, events.list(), out.list());
}

double Instance::value(clap_id id) const {
    double v = -1.0;
    if (!paramsExt->get_value(instance, id, &v)) throw std::runtime_error("no such parameter");
    return v;
}

namespace {

struct WriteStream {
    std::vector<std::uint8_t> bytes;
    clap_ostream_t stream{this, [](const clap_ostream_t* s, const void* data, std::uint64_t size) {
                              auto& self = *static_cast<WriteStream*>(s->ctx);
                              // Takes at most 5 bytes a call, as a host may.
                              const std::uint64_t n = std::min<std::uint64_t>(size, 5);
                              const auto* p = static_cast<const std::uint8_t*>(data);
                              self.bytes.insert(self.bytes.end(), p, p + n);
                              // The plug-in must go by the returned count: 12 bytes offered at
                              // once are taken as 5, 5 and 2.
                              return static_cast<std::int64_t>(n);
                          }};
};

struct ReadStream {
    // Instance::load fills the first three fields by position, so their order matters. The bytes
    // are borrowed and must outlive the stream.
    const std::vector<std::uint8_t>* bytes;
    std::size_t piece;
    long failAt;
    std::size_t position = 0;
    clap_istream_t stream{
        this, [](const clap_istream_t* s, void* buffer, std::uint64_t size) {
            auto& self = *static_cast<ReadStream*>(s->ctx);
            // A negative failAt never fails. Otherwise the test is made at the start of a read, so
            // with pieces of 4 and failAt 6 the reads give 4, 4 and then -1.
            if (self.failAt >= 0 && self.position >= static_cast<std::size_t>(self.failAt)) {
                return std::int64_t{-1};
            }
            const std::size_t left = self.bytes->size() - self.position;
            // At the end left is 0, and so is the result, which in CLAP means end of stream. A
            // piece of 0 would look the same from the start.
            const std::size_t n =
                std::min<std::size_t>({left, self.piece, static_cast<std::size_t>(size)});
            if (n > 0) std::memcpy(buffer, self.bytes->data() + self.position, n);
            self.position += n;
            return static_cast<std::int64_t>(n);
        }};
};

}  // namespace

std::vector<std::uint8_t> Instance::save() const {
    WriteStream out;
    if (!stateExt->save(instance, &out.stream)) throw std::runtime_error("save failed");
    return out.bytes;
}

bool Instance::load(const std::vector<std::uint8_t>& bytes, std::size_t piece, long failAt) const {
    ReadStream in{&bytes, piece, failAt};
    return stateExt->load(instance, &in.stream);
}

}  // namespace testing_clap
