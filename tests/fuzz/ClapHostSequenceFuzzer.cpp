// libFuzzer target: the input decodes into a sequence of CLAP host calls on
// one plug-in instance made through clap_entry (after entry and factory calls
// with odd ids and nulls), then destroy and deinit. After every call: guard
// zones intact, texts terminated within their bounds, parameter values within
// their declared ranges, finite output after finite input, and the answers
// the plug-in owes a host (refusals where a call cannot be honoured).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "params/ParamIndex.h"
#include "platform/clap/ClapExtensions.h"
#include "platform/clap/ClapPresetDiscovery.h"
#include "tests/fuzz/ClapFuzzHost.h"
#include "tests/fuzz/ClapFuzzInput.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GuardedBuffer.h"

// Linked into the fuzzer, so the entry is called directly, without loading a module from disk.
extern "C" const clap_plugin_entry_t clap_entry;

namespace clap_fuzz {
namespace {

// Bounds the run time of one input. A short input ends sooner, as the loop over step() also stops
// when no bytes remain.
constexpr int kMaxSteps = 64;
// At this size a 64-bit channel takes 8192 * 8 = 65536 bytes, and makePort allocates one buffer
// for each channel and sample size.
constexpr std::uint32_t kMaxFrames = 8192;

// Plays the host and keeps a small model of the instance beside it: initialized, active,
// processing, guiCreated and previousSane. Steps come in any order, also ones an orderly host
// would not use, so most expectations are worked out from the model. A step that changes the
// plug-in's state has to update the model too, or later requires judge by the wrong state.
class Session {
public:
    // The extension tables are fetched before init, so the plug-in has to answer get_extension
    // that early. The instance is not owned through a destructor: finish() must be called once,
    // and nothing may be called after it.
    Session(FuzzHost& fuzzHost, const clap_plugin_t& instance) : host(fuzzHost), plugin(&instance) {
        ports = extension<clap_plugin_audio_ports_t>(kClapExtAudioPorts);
        params = extension<clap_plugin_params_t>(kClapExtParams);
        state = extension<clap_plugin_state_t>(kClapExtState);
        gui = extension<clap_plugin_gui_t>(kClapExtGui);
        timerSupport = extension<clap_plugin_timer_support_t>(kClapExtTimerSupport);
        fdSupport = extension<clap_plugin_posix_fd_support_t>(kClapExtPosixFdSupport);
        presetLoad = extension<clap_plugin_preset_load_t>(kClapExtPresetLoad);
        // The declared ranges: the cut-offs in hertz, the slope as its step.
        for (clap_id id = 0; id < 3; ++id) {
            // The one place that states the expected ranges. inRange, checkSent and paramInfo
            // compare with these numbers, the last one exactly, so a change of the plug-in's
            // ranges has to be made here as well.
            ranges[id] = {id == kSlope ? 0.0 : 20.0, id == kSlope ? 9.0 : 96000.0};
        }
    }

    // Called at the start of most runs and again by lifecycle(), so it must cope with an instance
    // that is initialized already.
    void init() {
        const bool ok = plugin->init(plugin);
        trace("init -> %d\n", ok);
        // Covers both cases: the first call has to answer true, and a further call on an
        // initialized instance has to answer false.
        require(ok != initialized, "init succeeds once");
        initialized = true;
        checkParameters();
    }

    // One draw picks the step, and process has two of the sixteen numbers, so it comes up twice as
    // often as the others. If the input runs dry inside a step, the provider answers the lower end
    // of each range and false for a bool, so the step still completes.
    void step(FuzzedDataProvider& in) {
        switch (in.ConsumeIntegralInRange<int>(0, 15)) {
            case 0:
                activate(in);
                break;
            case 1:
                trace("deactivate\n");
                // Called whether or not the instance is active or initialized; the plug-in has to
                // put up with a deactivate that has nothing to undo.
                plugin->deactivate(plugin);
                active = false;
                break;
            case 2:
                processingSwitch(in);
                break;
            case 3:
                lifecycle(in);
                break;
            case 4:
            case 5:
                process(in);
                break;
            case 6:
                flush(in);
                break;
            case 7:
                paramQuery(in);
                break;
            case 8:
                save(in);
                break;
            case 9:
                load(in);
                break;
            case 10:
                loadPreset(in);
                break;
            case 11:
                queryExtension(in);
                break;
            case 12:
                guiCall(in);
                break;
            case 13:
                portQuery(in);
                break;
            case 14:
                mainLoopCallback(in);
                break;
            case 15:
                discoverPresets(in);
                break;
        }
        // Before init get_value is expected to refuse, so there are no values to check yet.
        if (initialized) checkParameters();
        // Runs after each step, whatever it did. A second editor timer, or one left behind by a
        // destroy and create, shows up here at once.
        require(host.timers.size() <= 1 && host.fds.size() <= 1,
                "one timer and one descriptor at most");
    }

    // A well-behaved host stops, deactivates and destroys the editor first.
    void finish(bool wellBehaved) {
        trace("destroy%s\n", wellBehaved ? " after stop, deactivate, gui destroy" : "");
        if (wellBehaved) {
            // Each call is made only if the model says it is due, and processing is stopped before
            // the deactivate, the order a host keeps.
            if (processing) plugin->stop_processing(plugin);
            if (active) plugin->deactivate(plugin);
            if (guiCreated) gui->destroy(plugin);
        }
        // Otherwise the instance is destroyed as the steps left it, perhaps active, processing or
        // with its editor open, and destroy has to clean up by itself.
        plugin->destroy(plugin);
        // Reads the host after the plug-in is gone, so the host has to outlive the instance.
        // Whatever gui->destroy did not unregister must have been handled by destroy.
        require(host.timers.empty() && host.fds.empty(),
                "timers and descriptors unregistered by destroy");
    }

private:
    template <typename Extension>
    const Extension* extension(const char* id) {
        // The cast trusts the caller to name the type that belongs to the id; a wrong pair would
        // compile.
        const auto* table = static_cast<const Extension*>(plugin->get_extension(plugin, id));
        require(table != nullptr, "the plug-in's own extensions are there");
        return table;
    }

    // Needs an initialized instance. The -1.0 lies outside all three ranges, so an answer of true
    // without a value written fails the range check that follows.
    double value(clap_id id) const {
        double v = -1.0;
        require(params->get_value(plugin, id, &v), "get_value of a parameter");
        return v;
    }

    // The test of id comes first and keeps the index within ranges. NaN fails both comparisons and
    // so counts as out of range.
    bool inRange(clap_id id, double v) const {
        return id < 3 && v >= ranges[id].min && v <= ranges[id].max;
    }

    // Every parameter within its declared range, its text within the bound
    // and read back to a value within the range.
    void checkParameters() {
        for (clap_id id = 0; id < 3; ++id) {
            const double v = value(id);
            // Printed before the require, which gives no more than its fixed text, so that the
            // failing id and value are known.
            if (!inRange(id, v)) std::fprintf(stderr, "parameter %u: %g\n", id, v);
            require(inRange(id, v), "get_value within the declared range");
            GuardedBuffer text(64);
            require(params->value_to_text(plugin, id, v, text.text(), 64),
                    "value_to_text of the current value");
            // Has to come before text_to_value, which reads the buffer as a terminated string.
            require(text.guardsIntact() && text.terminatedWithin(64), "its text within 64 bytes");
            // Only the range is asked of the value read back, not equality, since the text may be
            // rounded.
            double back = -1.0;
            require(params->text_to_value(plugin, id, text.text(), &back) && inRange(id, back),
                    "text_to_value reads the current value's text back");
        }
        // A refused call must also leave the caller's variable alone, hence the comparison with
        // the starting value.
        double v = -1.0;
        require(!params->get_value(plugin, 3, &v) && v == -1.0, "no parameter 3");
    }

    // Works on the host's copies, taken at the moment of the push. Events the host refused for
    // lack of room are not among them.
    void checkSent(const FuzzOutputEvents& out) const {
        for (const StoredEvent& event : out.sent) {
            const clap_event_header_t& header = event.header;
            require(header.space_id == kClapCoreEventSpaceId, "sent events of the core space");
            if (header.type == kClapEventParamValue) {
                // The exact size is asked for, and inRange also rejects a param_id of 3 or more
                // before the value is looked at.
                require(header.size == sizeof(clap_event_param_value_t) &&
                            inRange(event.value.param_id, event.value.value),
                        "a sent value of a parameter, within its range");
            } else {
                require((header.type == kClapEventParamGestureBegin ||
                         header.type == kClapEventParamGestureEnd) &&
                            header.size == sizeof(clap_event_param_gesture_t) &&
                            event.gesture.param_id < 3,
                        "a sent gesture of a parameter");
            }
        }
    }

    // The frame bounds are drawn independently, so low may be above high. No answer is demanded on
    // their account; only the rate and the model's state decide what is required.
    void activate(FuzzedDataProvider& in) {
        const double rate = pickFrom(in, kRates, [&] { return in.ConsumeFloatingPoint<double>(); });
        const std::uint32_t low =
            pickFrom(in, kFrameBounds, [&] { return in.ConsumeIntegral<std::uint32_t>(); });
        const std::uint32_t high =
            pickFrom(in, kFrameBounds, [&] { return in.ConsumeIntegral<std::uint32_t>(); });
        const bool ok = plugin->activate(plugin, rate, low, high);
        trace("activate %g %u %u -> %d\n", rate, low, high, ok);
        // These are the only refusals demanded. For a finite but odd rate such as 0 or -44100
        // either answer is accepted, and the model follows it.
        if (!initialized || active || !std::isfinite(rate)) {
            require(!ok, "activate refused before init, while active or at no rate");
        }
        bool common = false;
        // Exact comparison is meant: the table's 48000.0 matches, a drawn rate close to it does
        // not.
        for (double r : kCommonRates) common = common || r == rate;
        // Holds for whatever frame bounds were drawn, even 4096 as the lower and 0 as the upper
        // one.
        if (initialized && !active && common) require(ok, "activate at a common rate");
        if (ok) {
            // Changed on success only, so a refused second activate leaves the model active.
            active = true;
            previousSane = true;  // the filter starts from silence
        }
    }

    void processingSwitch(FuzzedDataProvider& in) {
        if (in.ConsumeBool()) {
            // The answer is taken as it comes, also while inactive. It only tells finish() whether
            // a stop is due.
            processing = plugin->start_processing(plugin);
            trace("start_processing -> %d\n", processing);
        } else {
            trace("stop_processing\n");
            // Also called without a start before it, which has to be harmless.
            plugin->stop_processing(plugin);
            processing = false;
        }
    }

    void lifecycle(FuzzedDataProvider& in) {
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
            case 0:
                trace("reset\n");
                plugin->reset(plugin);
                // Reset clears the filter, so an extreme block before it no longer excuses the
                // next output. Before init nothing is assumed of it.
                if (initialized) previousSane = true;
                break;
            case 1:
                // Either a repeated init, which must be refused, or the first one in a run that
                // began without it.
                init();
                break;
            case 2:
                trace("on_main_thread\n");
                plugin->on_main_thread(plugin);
                break;
        }
    }

    // --- events -------------------------------------------------------------------------

    void fillEvents(FuzzedDataProvider& in, FuzzInputEvents& events, std::uint32_t frames) {
        // At most kCapacity events go into the empty list, so add() below does not answer null.
        const auto count = in.ConsumeIntegralInRange<std::uint32_t>(0, FuzzInputEvents::kCapacity);
        std::uint32_t time = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            // About one slot in 32 is marked missing. It is filled like the others, but the
            // plug-in gets null for its index.
            StoredEvent* event = events.add(in.ConsumeIntegralInRange<int>(0, 31) == 0);
            clap_event_header_t& header = event->header;
            const int kind = in.ConsumeIntegralInRange<int>(0, 7);
            // Five kinds of eight are parameter values, one is a gesture and two are events of an
            // arbitrary type.
            if (kind <= 4) {
                header.type = kClapEventParamValue;
                header.size = kValueSize;
                event->value.param_id = pickId(in);
                event->value.note_id = -1;
                // In CLAP -1 stands for any note, port, channel or key, so the value is meant for
                // the parameter as a whole.
                event->value.port_index = event->value.channel = event->value.key = -1;
                event->value.value = pickValue(in);
            } else if (kind == 5) {
                header.type =
                    in.ConsumeBool() ? kClapEventParamGestureBegin : kClapEventParamGestureEnd;
                header.size = kGestureSize;
                event->gesture.param_id = pickId(in);
            } else {
                header.type = in.ConsumeIntegral<std::uint16_t>();  // notes, MIDI, anything
                // The claim is 16 to 56 bytes and fits the slot. The eight bytes after the header
                // are drawn, the rest stays zero from add().
                header.size = kHeaderSize + in.ConsumeIntegralInRange<std::uint32_t>(0, 40);
                for (std::size_t b = sizeof header; b < sizeof header + 8; ++b) {
                    event->bytes[b] = in.ConsumeIntegral<unsigned char>();
                }
            }
            // Two events in eight get a size that need not fit their type: one drawn freely, or
            // one of 0, 1, the bare header and a byte less than a value event. A plug-in that
            // reads a value event has to look at the size first.
            switch (in.ConsumeIntegralInRange<int>(0, 7)) {
                case 0:
                    header.size = in.ConsumeIntegral<std::uint32_t>();
                    break;
                case 1: {
                    const std::uint32_t odd[] = {0, 1, kHeaderSize, kValueSize - 1};
                    header.size = in.PickValueInArray(odd);
                    break;
                }
                default:
                    break;
            }
            // One event in eight is moved to a drawn event space, where its type number has
            // another meaning. The others keep the zero of the cleared slot, which is CLAP's core
            // space.
            if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
                header.space_id = in.ConsumeIntegral<std::uint16_t>();
            }
            header.flags = in.ConsumeBool() ? in.ConsumeIntegral<std::uint32_t>() : 0;
            switch (in.ConsumeIntegralInRange<int>(0, 3)) {
                case 0:  // anywhere, out of order
                    header.time = in.ConsumeIntegral<std::uint32_t>();
                    break;
                case 1:  // past the block
                    // For a block of 512 frames this gives 512 to 612, so the first frame after
                    // the block is included.
                    header.time = frames + in.ConsumeIntegralInRange<std::uint32_t>(0, 100);
                    break;
                default:  // in order within the block
                    // Each step is at most a quarter of the block plus one, for 512 frames 0 to
                    // 129, and adds to the last time of this kind. The plus one lets time move on
                    // even for flush, which passes 0 frames.
                    time += in.ConsumeIntegralInRange<std::uint32_t>(0, frames / 4 + 1);
                    header.time = time;
                    break;
            }
            trace("  event type %u space %u size %u time %u\n", header.type, header.space_id,
                  header.size, header.time);
        }
    }

    std::unique_ptr<FuzzOutputEvents> pickOutput(FuzzedDataProvider& in) {
        // One call in eight has no output list at all.
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0) return nullptr;
        // From a list that refuses everything to one that is not expected to fill up. The list is
        // held by pointer, as its record contains its own address and it cannot be copied.
        const std::size_t takes[] = {0, 1, 3, 100000};
        return std::make_unique<FuzzOutputEvents>(in.PickValueInArray(takes));
    }

    void flush(FuzzedDataProvider& in) {
        FuzzInputEvents events;
        // A flush has no block, so the frame count is 0 and the events' times carry no meaning for
        // it.
        fillEvents(in, events, 0);
        const bool noInput = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        const std::unique_ptr<FuzzOutputEvents> out = pickOutput(in);
        trace("flush\n");
        // Called in whatever state the steps have reached, before init as well as while active,
        // and either list or both may be null.
        params->flush(plugin, noInput ? nullptr : events.record(),
                      out != nullptr ? out->record() : nullptr);
        if (out != nullptr) checkSent(*out);
    }

    // --- audio --------------------------------------------------------------------------

    // Channels of a port: 2 mostly, else 0, 1 or 3; 32-bit, 64-bit, both or
    // neither; maybe one channel pointer null. Inputs are filled.
    Port makePort(FuzzedDataProvider& in, std::uint32_t frames, bool isInput, bool& sane) {
        Port port;
        const int channelKind = in.ConsumeIntegralInRange<int>(0, 7);
        const std::uint32_t channels = channelKind == 0   ? 0
                                       : channelKind == 1 ? 1
                                       : channelKind == 2 ? 3
                                                          : 2;
        // Of the eight widths 0 to 3 give 32-bit buffers, 4 and 5 give 64-bit ones, 6 gives both
        // and 7 neither.
        const int width = in.ConsumeIntegralInRange<int>(0, 7);
        const bool has32 = width <= 3 || width == 6;
        const bool has64 = (width >= 4 && width <= 6);
        // May name a channel the port does not have, for example 2 on a stereo port, and then no
        // pointer is left out.
        const int nullChannel =
            in.ConsumeIntegralInRange<int>(0, 15) == 0 ? in.ConsumeIntegralInRange<int>(0, 2) : -1;
        // Sized once, before the record takes their addresses. Growing one of these vectors later
        // would leave the record with a dangling pointer.
        port.data32.assign(channels, nullptr);
        port.data64.assign(channels, nullptr);
        for (int size = 0; size < 2; ++size) {
            const bool wide = size == 1;
            if (wide ? !has64 : !has32) continue;
            for (std::uint32_t c = 0; c < channels; ++c) {
                const std::size_t bytes = frames * (wide ? sizeof(double) : sizeof(float));
                port.buffers.push_back(std::make_unique<GuardedBuffer>(bytes));
                unsigned char* data = port.buffers.back()->data();
                if (isInput) {
                    // fill() stands on the left of && so that it runs for each channel. With sane
                    // first, one extreme channel would stop all later ones from being filled.
                    sane = (wide ? fill(in, reinterpret_cast<double*>(data), frames)
                                 : fill(in, reinterpret_cast<float*>(data), frames)) &&
                           sane;
                    // Added in step with buffers, since unchanged() pairs the two by index. Output
                    // ports have no copies and therefore always count as unchanged.
                    port.before.emplace_back(data, data + bytes);
                }
                // The buffer exists and its guards are still checked; only the plug-in's pointer
                // to it stays null.
                if (static_cast<int>(c) == nullChannel) continue;
                if (wide) {
                    port.data64[c] = reinterpret_cast<double*>(data);
                } else {
                    port.data32[c] = reinterpret_cast<float*>(data);
                }
            }
        }
        // These addresses survive the return and the move into the caller's vector, as moving a
        // vector keeps its storage.
        port.record.data32 = has32 ? port.data32.data() : nullptr;
        port.record.data64 = has64 ? port.data64.data() : nullptr;
        port.record.channel_count = channels;
        // The bits are drawn without regard to the samples, so a channel may be called constant
        // although it varies.
        port.record.constant_mask = in.ConsumeBool() ? in.ConsumeIntegral<std::uint64_t>() : 0;
        return port;
    }

    // How many ports and whether the array is there: one mostly, else none,
    // two, or a count with a null array.
    static void pickPortCount(FuzzedDataProvider& in, std::uint32_t& count, bool& nullArray) {
        const int kind = in.ConsumeIntegralInRange<int>(0, 7);
        // Kind 2 falls under the count of 1, and so gives a count of one with no array behind it.
        count = kind == 0 ? 0 : kind == 1 ? 2 : 1;
        nullArray = kind == 2;
    }

    void process(FuzzedDataProvider& in) {
        // Half of the blocks stay within 600 frames, so that an input's bytes are not all spent on
        // long ones; both ranges include a block of 0 frames.
        const std::uint32_t frames = in.ConsumeBool()
                                         ? in.ConsumeIntegralInRange<std::uint32_t>(0, 600)
                                         : in.ConsumeIntegralInRange<std::uint32_t>(0, kMaxFrames);
        std::uint32_t inputCount = 0, outputCount = 0;
        bool nullInputs = false, nullOutputs = false;
        pickPortCount(in, inputCount, nullInputs);
        pickPortCount(in, outputCount, nullOutputs);
        const bool inPlace = in.ConsumeBool();
        // Shared by all input ports and only ever lowered, so extreme samples in a second port
        // also lift the demand for finite output.
        bool sane = true;
        std::vector<Port> inputs, outputs;
        for (std::uint32_t p = 0; p < inputCount; ++p) {
            inputs.push_back(makePort(in, frames, true, sane));
        }
        for (std::uint32_t p = 0; p < outputCount; ++p) {
            if (p == 0 && inPlace && !inputs.empty()) {
                // Owns no buffers, its record points into those of inputs[0]. inputs must not lose
                // that port before the call is over, and the guards are checked through it.
                Port shared;  // the input's channels, written in place
                shared.record = inputs[0].record;
                shared.record.constant_mask = 0;
                outputs.push_back(std::move(shared));
            } else {
                outputs.push_back(makePort(in, frames, false, sane));
            }
        }
        // The call needs the records side by side in one array. They are copies, so a mask the
        // plug-in writes does not alter the ports.
        std::vector<clap_audio_buffer_t> inputRecords, outputRecords;
        for (const Port& port : inputs) inputRecords.push_back(port.record);
        for (const Port& port : outputs) outputRecords.push_back(port.record);

        FuzzInputEvents events;
        fillEvents(in, events, frames);
        const bool noEvents = in.ConsumeIntegralInRange<int>(0, 15) == 0;
        const std::unique_ptr<FuzzOutputEvents> out = pickOutput(in);

        clap_process_t call{};
        // In CLAP -1 tells the plug-in that no steady time is available.
        call.steady_time = in.ConsumeBool() ? steadyTime : -1;
        call.frames_count = frames;
        // The array may be null while its count below stays at 1, so the plug-in cannot rely on
        // the count alone.
        call.audio_inputs = nullInputs || inputs.empty() ? nullptr : inputRecords.data();
        call.audio_outputs = nullOutputs || outputs.empty() ? nullptr : outputRecords.data();
        call.audio_inputs_count = inputCount;
        call.audio_outputs_count = outputCount;
        call.in_events = noEvents ? nullptr : events.record();
        call.out_events = out != nullptr ? out->record() : nullptr;
        steadyTime += frames;

        // The block the plug-in can use: port 0 each way with channels 0 and
        // 1, both of 64 bits or else both of 32.
        const bool bothSides = call.audio_inputs != nullptr && call.audio_outputs != nullptr;
        // 64 bits are used only if both sides offer them. With both sizes on the input and 32 bits
        // on the output the block is a 32-bit one; with 64 only on one side and 32 only on the
        // other it is not usable at all.
        const bool wide =
            bothSides && inputs[0].record.data64 != nullptr && outputs[0].record.data64 != nullptr;
        const bool usable = bothSides && (wide ? inputs[0].usable(inputs[0].record.data64) &&
                                                     outputs[0].usable(outputs[0].record.data64)
                                               : inputs[0].usable(inputs[0].record.data32) &&
                                                     outputs[0].usable(outputs[0].record.data32));
        const clap_process_status status = plugin->process(plugin, &call);
        trace("process %u frames, %u in %u out, %s, %s%s -> %d\n", frames, inputCount, outputCount,
              wide ? "64-bit" : "32-bit", sane ? "sane" : "extreme", inPlace ? ", in place" : "",
              status);

        for (const Port& port : inputs) require(port.guardsIntact(), "input guards intact");
        for (const Port& port : outputs) require(port.guardsIntact(), "output guards intact");
        // The whole check is left out for a call in place, where the outputs are written over the
        // first input port.
        if (!inPlace) {
            for (const Port& port : inputs) require(port.unchanged(), "inputs left as they were");
        }
        if (!initialized) {
            require(status == kClapProcessError, "process before init is an error");
        } else {
            // Neither active nor processing enters into it, and missing event lists are no reason
            // for an error. A usable block of 0 frames has to continue as well.
            require(status == (usable ? kClapProcessContinue : kClapProcessError),
                    "process continues on usable buffers, else answers an error");
        }
        // Both this block and the filter's state from the one before have to be sane, as an
        // extreme sample may linger in the filter.
        if (usable && status == kClapProcessContinue && sane && previousSane) {
            const clap_audio_buffer_t& output = outputRecords[0];
            for (std::uint32_t c = 0; c < 2; ++c) {
                for (std::uint32_t i = 0; i < frames; ++i) {
                    const double s = wide ? output.data64[c][i] : output.data32[c][i];
                    require(std::isfinite(s), "finite output after finite input");
                }
            }
        }
        // After an extreme block the next sane one is not checked, but it restores the demand: of
        // extreme, sane, sane only the third must be finite. Blocks that were refused or empty
        // leave the filter's state, and so the flag, as they were.
        if (usable && status == kClapProcessContinue && frames > 0) previousSane = sane;
        if (out != nullptr) checkSent(*out);
    }

    // --- parameters ---------------------------------------------------------------------

    void paramQuery(FuzzedDataProvider& in) {
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
            case 0:
                // Asked in any state; unlike get_info below, the count does not depend on init.
                require(params->count(plugin) == 3, "three parameters");
                break;
            case 1:
                paramInfo(in);
                break;
            case 2: {
                const clap_id id = pickId(in);
                const bool nullValue = in.ConsumeIntegralInRange<int>(0, 7) == 0;
                double v = -1.0;
                const bool ok = params->get_value(plugin, id, nullValue ? nullptr : &v);
                trace("get_value %u -> %d %g\n", id, ok, v);
                // An exact condition, so a refusal of a valid request fails just as much as an
                // answer to an invalid one.
                require(ok == (initialized && id < 3 && !nullValue), "get_value of 0..2 only");
                if (ok) require(inRange(id, v), "get_value within the declared range");
                break;
            }
            case 3:
                valueToText(in);
                break;
            case 4:
                textToValue(in);
                break;
        }
    }

    void paramInfo(FuzzedDataProvider& in) {
        const std::uint32_t index = in.ConsumeBool()
                                        ? in.ConsumeIntegralInRange<std::uint32_t>(0, 4)
                                        : in.ConsumeIntegral<std::uint32_t>();
        const bool nullInfo = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        GuardedBuffer record(sizeof(clap_param_info_t));
        // A byte other than zero, so a text field the plug-in did not write has no terminator and
        // fails the search below.
        std::memset(record.data(), 0x5A, record.size());
        auto* info = reinterpret_cast<clap_param_info_t*>(record.data());
        const bool ok = params->get_info(plugin, index, nullInfo ? nullptr : info);
        trace("get_info %u -> %d\n", index, ok);
        require(record.guardsIntact(), "guards around the parameter record");
        require(ok == (index < 3 && !nullInfo && initialized), "get_info of 0..2 only");
        if (!ok) return;
        // The search is bounded by the field, so an unterminated text is found out without reading
        // past it.
        require(std::memchr(info->name, 0, sizeof info->name) != nullptr &&
                    std::memchr(info->module, 0, sizeof info->module) != nullptr,
                "the record's texts terminated within their fields");
        // The id has to equal the index, which lets the rest of this class use one number for
        // both. The limits are compared exactly.
        require(info->id == index && info->min_value == ranges[index].min &&
                    info->max_value == ranges[index].max && inRange(index, info->default_value),
                "the record's id, range and a default within it");
    }

    void valueToText(FuzzedDataProvider& in) {
        const clap_id id = pickId(in);
        const double v = pickValue(in);
        const std::uint32_t capacities[] = {0, 1, 2, 4, 8, 11, 12, 16, 64, 256};
        const std::uint32_t capacity = pickFrom(
            in, capacities, [&] { return in.ConsumeIntegralInRange<std::uint32_t>(0, 300); });
        const bool nullText = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        GuardedBuffer text(capacity);
        // A known filling, so that afterwards it can be told whether anything was written.
        std::memset(text.data(), 'x', capacity);
        const bool ok =
            params->value_to_text(plugin, id, v, nullText ? nullptr : text.text(), capacity);
        trace("value_to_text %u %g capacity %u -> %d\n", id, v, capacity, ok);
        require(text.guardsIntact(), "guards around the text buffer");
        // Works in one direction only. A refusal is accepted for any request, for example when the
        // text does not fit the capacity.
        if (ok) {
            require(initialized && id < 3 && !nullText && std::isfinite(v),
                    "value_to_text of a parameter and a finite value");
        }
        // With capacity 0 the loop does not run and this stays true, so an answer of true for an
        // empty buffer fails at the last require.
        bool untouched = true;
        for (std::size_t i = 0; i < capacity; ++i) untouched = untouched && text.data()[i] == 'x';
        // Applies to refused calls too: a plug-in may leave the buffer alone or write a terminated
        // text, but nothing in between.
        if (!untouched) require(text.terminatedWithin(capacity), "text terminated within capacity");
        if (ok) require(!untouched, "a text written");
    }

    void textToValue(FuzzedDataProvider& in) {
        const clap_id id = pickId(in);
        // Backs the text when it is drawn from the input, so it has to live until the call and the
        // trace are done.
        std::string storage;
        const char* text = pickText(in, kTexts, storage);
        const bool nullValue = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        // Outside all three ranges, so it cannot be taken for a parsed value.
        double v = -12345.0;
        const bool ok = params->text_to_value(plugin, id, text, nullValue ? nullptr : &v);
        trace("text_to_value %u \"%s\" -> %d %g\n", id, text != nullptr ? text : "(null)", ok, v);
        // Whether an odd text is accepted is left to the plug-in; if it is, the value has to lie
        // within the range.
        if (ok) {
            require(initialized && id < 3 && text != nullptr && !nullValue && inRange(id, v),
                    "text_to_value of a parameter into its range");
        } else {
            require(v == -12345.0, "a refused text leaves the value alone");
        }
    }

    // --- state and presets --------------------------------------------------------------

    std::vector<double> values() const {
        // Stays empty before init. Two such lists are equal, so the comparisons in load() hold
        // without asking the instance.
        std::vector<double> all;
        if (!initialized) return all;
        for (clap_id id = 0; id < 3; ++id) all.push_back(value(id));
        return all;
    }

    // Saves through a stream without faults; bytes is replaced whatever the answer, so the caller
    // has to look at the result.
    bool saveWell(std::vector<unsigned char>& bytes) {
        FuzzOutStream out{StreamBehaviour{}};
        const bool ok = state->save(plugin, out.record());
        bytes = out.bytes;
        return ok;
    }

    void save(FuzzedDataProvider& in) {
        const StreamBehaviour how = pickBehaviour(in);
        const bool nullStream = in.ConsumeIntegralInRange<int>(0, 15) == 0;
        FuzzOutStream out{how};
        const bool ok = state->save(plugin, nullStream ? nullptr : out.record());
        trace("state save piece %zu fail %ld%s%s -> %d, %zu bytes\n", how.piece, how.failAt,
              how.overclaims ? " overclaims" : "", how.stalls ? " stalls" : "", ok,
              out.bytes.size());
        // piece is left out on purpose of the list: a stream that takes a few bytes at a time
        // still works, and the plug-in has to go on writing until all is out.
        const bool good = !nullStream && how.failAt < 0 && !how.overclaims && !how.stalls;
        // An error from a later call is not listed, since the save may be complete before it
        // comes. With failAt 3 and a save done in two writes, true is the right answer.
        if (!initialized || nullStream || how.failAt == 0 || how.stalls) {
            require(!ok, "save refused before init, without a stream, or on its error");
        }
        if (initialized && good) require(ok && !out.bytes.empty(), "save to a working stream");
        if (!ok || !good) return;
        // What was saved loads back to the same values.
        const std::vector<double> before = values();
        FuzzInStream back(out.bytes, StreamBehaviour{});
        require(state->load(plugin, back.record()), "the saved state loads");
        require(values() == before, "the saved state loads to the same values");
    }

    void load(FuzzedDataProvider& in) {
        std::vector<unsigned char> bytes;
        // 0 gives up to 80 raw bytes, 1 a saved state with one byte replaced, 2 one cut or
        // lengthened, and 3 an untouched one. Before init, sources 1 to 3 leave the state empty.
        const int source = in.ConsumeIntegralInRange<int>(0, 3);
        if (source == 0) {
            bytes = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange<std::size_t>(0, 80));
        } else if (initialized) {
            require(saveWell(bytes), "save to a working stream");
            if (source == 1 && !bytes.empty()) {  // one byte changed
                // The new byte may equal the old one, and a changed one may still be valid, so no
                // refusal is demanded for this source.
                const std::size_t at = in.ConsumeIntegral<std::size_t>() % bytes.size();
                bytes[at] = in.ConsumeIntegral<unsigned char>();
            } else if (source == 2) {  // cut short or made longer
                if (in.ConsumeBool()) {
                    bytes.resize(in.ConsumeIntegralInRange<std::size_t>(0, bytes.size()));
                } else {
                    bytes.push_back(in.ConsumeIntegral<unsigned char>());
                }
            }
        }
        const bool own = source == 3 && initialized;
        const StreamBehaviour how = pickBehaviour(in);
        const bool nullStream = in.ConsumeIntegralInRange<int>(0, 15) == 0;
        // Taken after the save above and right before the load, so any difference comes from the
        // load.
        const std::vector<double> before = values();
        FuzzInStream stream(bytes, how);
        const bool ok = state->load(plugin, nullStream ? nullptr : stream.record());
        trace("state load %zu bytes (source %d) piece %zu fail %ld%s%s -> %d\n", bytes.size(),
              source, how.piece, how.failAt, how.overclaims ? " overclaims" : "",
              how.stalls ? " stalls" : "", ok);
        // A load is all or nothing: a plug-in that sets the first parameter and then finds the
        // rest broken would fail here.
        if (!ok) require(values() == before, "a refused state changes nothing");
        // A stall is not in this list. To the reader it looks like an empty state, and no
        // particular answer is demanded for that.
        if (!initialized || nullStream || how.failAt == 0) {
            require(!ok, "load refused before init, without a stream or on its error");
        }
        const bool good = how.failAt < 0 && !how.overclaims && !how.stalls && !nullStream;
        if (own && good) {
            require(ok && values() == before, "the plug-in's own state loads unchanged");
        }
    }

    void loadPreset(FuzzedDataProvider& in) {
        const std::uint32_t kind =
            pickFrom(in, kLocationKinds, [&] { return in.ConsumeIntegral<std::uint32_t>(); });
        // Two strings, because both texts may come from the input and have to exist at the same
        // time.
        std::string locationText, keyText;
        const char* location = pickText(in, kLocations, locationText);
        const char* key = pickText(in, kKeys, keyText);
        const int errors = host.presetErrors, loaded = host.presetsLoaded;
        const bool ok = presetLoad->from_location(plugin, kind, location, key);
        trace("preset from_location %u \"%s\" \"%s\" -> %d\n", kind,
              location != nullptr ? location : "(null)", key != nullptr ? key : "(null)", ok);
        // A null and an empty location are treated alike here, while get_metadata in
        // discoverPresets demands null.
        const bool inPlugin = location == nullptr || location[0] == '\0';
        // One digit below the number of programs and then the end, so "0" passes while "00", "0 "
        // and "-1" do not. An empty key fails at its first character and key[1] is not read. The
        // test fits up to ten programs.
        const bool programKey =
            key != nullptr && key[0] >= '0' && key[0] < '0' + kNumPrograms && key[1] == '\0';
        require(ok == (initialized && kind == kClapPresetLocationPlugin && inPlugin && programKey),
                "a preset loads from the plug-in's own location by a program's key only");
        // Exactly one report is due for each call, a load or an error but not both. It is due
        // under either id of the extension, so presetLoadCompat does not matter here.
        if (initialized && host.offered().presetLoad) {
            require(host.presetsLoaded == loaded + (ok ? 1 : 0) &&
                        host.presetErrors == errors + (ok ? 0 : 1),
                    "the host told of the load or of its error");
        }
    }

    void queryExtension(FuzzedDataProvider& in) {
        std::string storage;
        const char* id = pickText(in, kExtensionIds, storage);
        const void* table = plugin->get_extension(plugin, id);
        trace("get_extension \"%s\" -> %p\n", id != nullptr ? id : "(null)", table);
        // Compared by content, since a drawn text may happen to spell a known id. Only the first
        // kKnownExtensions entries count, so an extension added to the plug-in has to go among
        // them and raise that number.
        require((table != nullptr) == isOneOf(id, kExtensionIds, kKnownExtensions),
                "get_extension answers exactly the plug-in's extensions");
    }

    // --- the editor, headless -----------------------------------------------------------

    void guiCall(FuzzedDataProvider& in) {
        std::string storage;
        // Calls come with or without a created editor, and the expectations that depend on it use
        // guiCreated.
        const int call = in.ConsumeIntegralInRange<int>(0, 14);
        trace("gui call %d\n", call);
        switch (call) {
            case 0: {
                const char* api = pickText(in, kApis, storage);
                const bool floating = in.ConsumeBool();
                require(gui->is_api_supported(plugin, api, floating) ==
                            (same(api, kClapWindowApiX11) && !floating),
                        "the embedded X11 window only");
                break;
            }
            case 1: {
                // Both start at the opposite of the expected answer, so a slot that was not
                // written fails the check.
                const char* api = nullptr;
                bool floating = true;
                if (in.ConsumeBool()) {
                    require(!gui->get_preferred_api(plugin, nullptr, nullptr), "no slots");
                } else {
                    require(gui->get_preferred_api(plugin, &api, &floating) &&
                                same(api, kClapWindowApiX11) && !floating,
                            "the preferred api is the embedded X11 window");
                }
                break;
            }
            case 2: {
                const char* api = pickText(in, kApis, storage);
                const bool floating = in.ConsumeBool();
                const bool ok = gui->create(plugin, api, floating);
                // Only the offer counts, not refuseRegistrations: create has to answer true even
                // if the host then turns down the registrations.
                const bool services = host.offered().timers && host.offered().fds;
                require(ok == (initialized && !guiCreated && same(api, kClapWindowApiX11) &&
                               !floating && services),
                        "create once, embedded X11, with the host's timers and descriptors");
                // A refused second create leaves the first editor in place, so the flag must not
                // fall back to false.
                guiCreated = guiCreated || ok;
                break;
            }
            case 3:
                // Also called without an editor. Either way none is left afterwards.
                gui->destroy(plugin);
                guiCreated = false;
                break;
            case 4:
                require(!gui->set_scale(plugin, pickValue(in)), "no scaling");
                break;
            case 5:
                if (in.ConsumeBool()) {
                    require(!gui->get_size(plugin, nullptr, nullptr), "get_size without slots");
                } else {
                    std::uint32_t width = 0, height = 0;
                    // Asked in any state, so the size has to be known before the editor is
                    // created.
                    require(gui->get_size(plugin, &width, &height) && width > 0 && height > 0,
                            "get_size answers the size");
                }
                break;
            case 6: {
                clap_gui_resize_hints_t hints{};
                require(!gui->can_resize(plugin) &&
                            !gui->get_resize_hints(plugin, in.ConsumeBool() ? nullptr : &hints),
                        "a fixed size");
                break;
            }
            case 7: {
                std::uint32_t width = in.ConsumeIntegral<std::uint32_t>();
                std::uint32_t height = in.ConsumeIntegral<std::uint32_t>();
                require(!gui->adjust_size(plugin, &width, &height), "nothing to adjust");
                break;
            }
            case 8: {
                std::uint32_t width = 0, height = 0;
                require(gui->get_size(plugin, &width, &height), "get_size answers the size");
                // Half of the calls keep the size just read, otherwise the accepted case would
                // hardly come up among drawn numbers.
                if (in.ConsumeBool()) {
                    width = in.ConsumeIntegral<std::uint32_t>();
                    height = in.ConsumeIntegral<std::uint32_t>();
                }
                std::uint32_t w0 = 0, h0 = 0;
                gui->get_size(plugin, &w0, &h0);
                require(gui->set_size(plugin, width, height) == (width == w0 && height == h0),
                        "set_size takes the size only");
                break;
            }
            case 9:
            case 10: {
                clap_window_t window{};
                window.api = pickText(in, kApis, storage);
                window.x11 = in.ConsumeIntegralInRange<unsigned long>(0, 4096);
                const bool nullWindow = in.ConsumeIntegralInRange<int>(0, 7) == 0;
                const clap_window_t* which = nullWindow ? nullptr : &window;
                // The same window record serves both calls: 9 sets the parent, 10 the transient
                // window, which is refused in any case.
                const bool ok =
                    call == 9 ? gui->set_parent(plugin, which) : gui->set_transient(plugin, which);
                // No answer is demanded for a parent set on a created editor. The window number is
                // made up, and there is no display to find it on.
                if (call == 10 || !guiCreated || nullWindow) {
                    require(!ok, "no parent without a created editor, no transient window");
                }
                break;
            }
            case 11:
                // The text may be null. There is no answer to check, so this only has to return.
                gui->suggest_title(plugin, pickText(in, kTexts, storage));
                break;
            case 12: {
                const bool ok = gui->show(plugin);
                // Whether a created editor can be shown is left open, since it runs without a
                // display.
                if (!guiCreated) require(!ok, "show without a created editor");
                break;
            }
            case 13:
                require(gui->hide(plugin) == guiCreated, "hide of a created editor");
                break;
            case 14:
                // Tried in any state, and as it has to fail, guiCreated needs no update.
                require(!gui->create(plugin, kClapWindowApiX11, true), "never floating");
                break;
        }
    }

    void mainLoopCallback(FuzzedDataProvider& in) {
        if (in.ConsumeBool()) {
            clap_id id = pickId(in);
            // Aims half of the calls at the registered timer, if there is one; a drawn id would
            // seldom hit it. The same is done for descriptors below.
            if (!host.timers.empty() && in.ConsumeBool()) id = host.timers[0];
            trace("on_timer %u\n", id);
            timerSupport->on_timer(plugin, id);
        } else {
            // Includes negative numbers and descriptors that were not registered, which the
            // plug-in has to tell from its own.
            int fd = in.ConsumeIntegralInRange<int>(-2, 64);
            if (!host.fds.empty() && in.ConsumeBool()) fd = host.fds[0];
            trace("on_fd %d\n", fd);
            fdSupport->on_fd(plugin, fd, in.ConsumeIntegral<std::uint32_t>());
        }
    }

    void portQuery(FuzzedDataProvider& in) {
        const bool isInput = in.ConsumeBool();
        require(ports->count(plugin, isInput) == 1, "one audio port each way");
        const std::uint32_t index = in.ConsumeBool()
                                        ? in.ConsumeIntegralInRange<std::uint32_t>(0, 2)
                                        : in.ConsumeIntegral<std::uint32_t>();
        const bool nullInfo = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        GuardedBuffer record(sizeof(clap_audio_port_info_t));
        std::memset(record.data(), 0x5A, record.size());
        auto* info = reinterpret_cast<clap_audio_port_info_t*>(record.data());
        const bool ok = ports->get(plugin, index, isInput, nullInfo ? nullptr : info);
        require(record.guardsIntact(), "guards around the port record");
        // Unlike get_info for parameters this does not depend on init, and it holds for both
        // directions.
        require(ok == (index == 0 && !nullInfo), "port 0 only");
        if (ok) {
            require(std::memchr(info->name, 0, sizeof info->name) != nullptr &&
                        info->channel_count == 2 && same(info->port_type, kClapPortStereo),
                    "a stereo port with its name terminated");
        }
    }

    // --- the preset discovery factory ---------------------------------------------------

    struct Discovery {
        // Held as strings of their own, because the keys are used after the provider that named
        // them is destroyed.
        std::vector<std::string> keys;
        int stopAfter = 0;  // begin_preset answers false from then on
        int locations = 0;
    };

    // Works before init too, since the factory belongs to the entry and not to the instance; only
    // the loads at the end need an initialized plug-in.
    void discoverPresets(FuzzedDataProvider& in) {
        const char* factoryId =
            in.ConsumeBool() ? kClapPresetDiscoveryFactoryId : kClapPresetDiscoveryFactoryIdCompat;
        const auto* factory =
            static_cast<const clap_preset_discovery_factory_t*>(clap_entry.get_factory(factoryId));
        require(factory != nullptr && factory->count(factory) == 1, "one preset provider");
        const std::uint32_t index = in.ConsumeIntegralInRange<std::uint32_t>(0, 2);
        const auto* descriptor = factory->get_descriptor(factory, index);
        require((descriptor != nullptr) == (index == 0), "provider descriptor 0 only");
        const auto* first = factory->get_descriptor(factory, 0);
        require(first != nullptr && first->id != nullptr, "the provider's id");

        Discovery found;
        found.stopAfter = in.ConsumeIntegralInRange<int>(0, 8);
        clap_preset_discovery_indexer_t indexer{};
        indexer.clap_version = kClapVersion;
        indexer.name = indexer.vendor = indexer.url = indexer.version = "fuzz";
        indexer.indexer_data = &found;
        // In one run of eight declare_location stays null from the empty record above, and the
        // provider has to do without it.
        if (in.ConsumeIntegralInRange<int>(0, 7) != 0) {
            indexer.declare_location = [](const clap_preset_discovery_indexer_t* self,
                                          const clap_preset_discovery_location_t* location) {
                require(location != nullptr && location->name != nullptr,
                        "a declared location with a name");
                ++static_cast<Discovery*>(self->indexer_data)->locations;
                return true;
            };
        }
        std::string providerText;
        const char* const providerIds[] = {first->id, "invalid.quenz.tovera", "", nullptr};
        const char* providerId = pickText(in, providerIds, providerText);
        const bool nullIndexer = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        const clap_preset_discovery_provider_t* provider =
            factory->create(factory, nullIndexer ? nullptr : &indexer, providerId);
        trace("preset discovery provider \"%s\" -> %p\n",
              providerId != nullptr ? providerId : "(null)", static_cast<const void*>(provider));
        // Demands a provider in just one case. The id is compared by content, so a text drawn from
        // the input may match as well.
        require((provider != nullptr) == (!nullIndexer && same(providerId, first->id)),
                "a provider of its own id for an indexer");
        if (provider == nullptr) return;
        provider->init(provider);

        // Only begin_preset and add_plugin_id are set; the receiver's other callbacks stay null.
        clap_preset_discovery_metadata_receiver_t receiver{};
        receiver.receiver_data = &found;
        receiver.begin_preset = [](const clap_preset_discovery_metadata_receiver_t* self,
                                   const char* name, const char* key) {
            require(name != nullptr && key != nullptr, "a preset with a name and a key");
            auto& discovery = *static_cast<Discovery*>(self->receiver_data);
            discovery.keys.emplace_back(key);
            // The key is added before the count is compared, so the preset that gets false is
            // listed too. With stopAfter 3 the answers are true, true, false; 0 and 1 both stop at
            // the first preset.
            return static_cast<int>(discovery.keys.size()) < discovery.stopAfter;
        };
        receiver.add_plugin_id = [](const clap_preset_discovery_metadata_receiver_t*,
                                    const clap_universal_plugin_id_t* id) {
            require(id != nullptr && same(id->abi, "clap") && same(id->id, kPluginId),
                    "the presets are toVera's");
        };
        std::string locationText;
        const std::uint32_t kind =
            pickFrom(in, kLocationKinds, [&] { return in.ConsumeIntegral<std::uint32_t>(); });
        const char* location = pickText(in, kLocations, locationText);
        const bool nullReceiver = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        const bool ok =
            provider->get_metadata(provider, kind, location, nullReceiver ? nullptr : &receiver);
        trace("get_metadata %u -> %d, %zu presets\n", kind, ok, found.keys.size());
        // Does not depend on stopAfter: a receiver that stops the listing early is no error.
        require(ok == (kind == kClapPresetLocationPlugin && location == nullptr && !nullReceiver),
                "metadata of the plug-in's own location only");
        provider->destroy(provider);
        // Every listed preset loads into the instance.
        for (const std::string& key : found.keys) {
            // The keys go through the same call as in loadPreset, so the listing and the loader
            // have to agree on them. Before init each of these loads has to be refused.
            require(presetLoad->from_location(plugin, kClapPresetLocationPlugin, nullptr,
                                              key.c_str()) == initialized,
                    "a listed preset loads");
        }
    }

    struct Range {
        double min;
        double max;
    };

    // Must outlive the session, as finish() reads its lists after the instance is destroyed.
    FuzzHost& host;
    // Destroyed by finish(); the extension tables below are not to be used after that either.
    const clap_plugin_t* plugin;
    const clap_plugin_audio_ports_t* ports = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    const clap_plugin_timer_support_t* timerSupport = nullptr;
    const clap_plugin_posix_fd_support_t* fdSupport = nullptr;
    const clap_plugin_preset_load_t* presetLoad = nullptr;
    Range ranges[3] = {};
    bool initialized = false;
    bool active = false;
    bool processing = false;
    bool guiCreated = false;
    // Whether the filter's state comes from ordinary input. True at the start, after a successful
    // activate and after a reset, otherwise as the last processed block left it.
    bool previousSane = true;
    // Counts the frames of all process calls, refused ones included.
    std::int64_t steadyTime = 0;
};

// The entry's and the factory's calls up to the instance: odd factory ids,
// odd descriptor indices and refused creations first.
const clap_plugin_t* createInstance(FuzzedDataProvider& in, FuzzHost& host) {
    require(isClapVersionCompatible(clap_entry.clap_version), "a CLAP 1.x entry");
    require(clap_entry.init(in.ConsumeBool() ? "" : "/usr/lib/clap/tovera.clap"), "entry init");
    // Reused for each text below; a new draw overwrites the one before, which is no longer needed
    // by then.
    std::string storage;
    for (int n = in.ConsumeIntegralInRange<int>(0, 3); n > 0; --n) {
        const char* id = pickText(in, kFactoryIds, storage);
        // Both directions are asked: null for an odd id, and a factory for each of the first
        // kKnownFactories entries.
        require(
            (clap_entry.get_factory(id) != nullptr) == isOneOf(id, kFactoryIds, kKnownFactories),
            "get_factory answers exactly the module's factories");
    }
    const auto* factory =
        static_cast<const clap_plugin_factory_t*>(clap_entry.get_factory(kClapPluginFactoryId));
    require(factory != nullptr && factory->get_plugin_count(factory) == 1, "one plug-in");
    const clap_plugin_descriptor_t* descriptor = factory->get_plugin_descriptor(factory, 0);
    require(descriptor != nullptr && same(descriptor->id, kPluginId) &&
                descriptor->name != nullptr && descriptor->features != nullptr,
            "the plug-in's descriptor");
    // Starts at 1, so the one valid index is not drawn.
    const auto other = in.ConsumeIntegralInRange<std::uint32_t>(1, UINT32_MAX);
    require(factory->get_plugin_descriptor(factory, other) == nullptr, "descriptor 0 only");

    // Differs from the proper record in its version alone, so a refusal of it can only be due to
    // the version.
    clap_host_t oldHost = *host.record();
    oldHost.clap_version = {0, 9, 0};
    for (int n = in.ConsumeIntegralInRange<int>(0, 2); n > 0; --n) {
        const int which = in.ConsumeIntegralInRange<int>(0, 2);
        const clap_host_t* record = which == 0 ? nullptr : which == 1 ? &oldHost : host.record();
        const char* id = pickText(in, kPluginIds, storage);
        const clap_plugin_t* refused = factory->create_plugin(factory, record, id);
        trace("create_plugin host %d \"%s\" -> %p\n", which, id != nullptr ? id : "(null)",
              static_cast<const void*>(refused));
        // With the proper host and id the creation succeeds, and a second instance exists for a
        // moment before the one under test.
        require((refused != nullptr) == (which == 2 && same(id, kPluginId)),
                "create_plugin of toVera's id for a CLAP 1.x host only");
        // Destroyed without an init, which a host may do.
        if (refused != nullptr) refused->destroy(refused);
    }
    const clap_plugin_t* plugin = factory->create_plugin(factory, host.record(), kPluginId);
    // The same pointer is asked for, not just an equal descriptor.
    require(plugin != nullptr && plugin->desc == descriptor, "create_plugin of toVera");
    return plugin;
}

}  // namespace
}  // namespace clap_fuzz

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The editor stays headless: no window is ever made on the fuzzer's
    // made-up parent window ids.
    unsetenv("DISPLAY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    FuzzHostServices services;
    // Written so that 0, which the provider answers once the input is used up, means offered.
    // Seven of the eight numbers leave the service in place.
    services.params = in.ConsumeIntegralInRange<int>(0, 7) != 7;
    services.timers = in.ConsumeIntegralInRange<int>(0, 7) != 7;
    services.fds = in.ConsumeIntegralInRange<int>(0, 7) != 7;
    services.presetLoad = in.ConsumeIntegralInRange<int>(0, 7) != 7;
    services.presetLoadCompat = in.ConsumeIntegralInRange<int>(0, 3) == 3;
    services.refuseRegistrations = in.ConsumeIntegralInRange<int>(0, 7) == 7;
    // Drawn before the steps, which may use up the input; drawn after them it would mostly come
    // out the same.
    const bool wellBehaved = in.ConsumeIntegralInRange<int>(0, 7) != 7;  // at the end
    // Declared before the session and created before the instance, since both keep its address
    // until destroy.
    FuzzHost host(services);
    const clap_plugin_t* plugin = clap_fuzz::createInstance(in, host);
    clap_fuzz::Session session(host, *plugin);
    // One run in sixteen starts without init, to try the calls on an instance that is not ready; a
    // later lifecycle step may still make up for it.
    if (in.ConsumeIntegralInRange<int>(0, 15) != 15) session.init();
    for (int i = 0; i < clap_fuzz::kMaxSteps && in.remaining_bytes() > 0; ++i) session.step(in);
    session.finish(wellBehaved);
    // After finish(), because the instance has to be gone before the module is shut down. Each
    // input thus leaves the entry as it found it, with init and deinit in pairs.
    clap_entry.deinit();
    return 0;
}
