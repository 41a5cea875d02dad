// The host side of fuzz_clap_host_sequence: the host record with the
// extensions an input chooses to offer (and what the plug-in asked of them),
// event lists in and out, and state streams that misbehave as told.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/clap/ClapExtensions.h"
#include "platform/clap/ClapPresetDiscovery.h"
#include "tests/fuzz/FuzzSupport.h"

// Which host extensions are offered, and whether registrations are refused.
struct FuzzHostServices {
    // With all the defaults kept, extension() answers for the params, timer, descriptor and preset
    // ids and each registration is taken.
    bool params = true;
    bool timers = true;
    bool fds = true;
    bool presetLoad = true;
    // Matters only while presetLoad is true. extension() then answers to the draft's id and gives
    // null for the current one, so a plug-in has to ask for both to find the service in either
    // case.
    bool presetLoadCompat = false;  // offered under the draft's id instead
    // Applies to timers and descriptors alike. A refused call changes neither list, so an
    // unregister for it would fail its require.
    bool refuseRegistrations = false;
};

// The record handed to the plug-in carries this object's address in host_data, and the static
// callbacks find their way back through it. A copy would carry the address of the first object,
// hence no copying.
class FuzzHost {
public:
    explicit FuzzHost(const FuzzHostServices& offered) : services(offered) {
        host.clap_version = kClapVersion;
        host.host_data = this;
        host.name = "toVera fuzz host";
        host.vendor = "toVera tests";
        host.url = "";
        host.version = "1";
        host.get_extension = extension;
        // The three requests are taken and dropped. on_main_thread is called when the input picks
        // that step, not in answer to request_callback.
        host.request_restart = [](const clap_host_t*) {};
        host.request_process = [](const clap_host_t*) {};
        host.request_callback = [](const clap_host_t*) {};
    }
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

    clap_host_t* record() { return &host; }
    const FuzzHostServices& offered() const { return services; }

    // What the plug-in asked.
    std::vector<clap_id> timers;  // registered now
    // A descriptor registered twice stands here twice, and each unregister takes out one entry.
    std::vector<int> fds;         // registered now
    // Both counters only grow. Session::loadPreset notes them before a call and compares after it,
    // so a reset in between would break that check.
    int presetErrors = 0;
    int presetsLoaded = 0;

private:
    // Needs a record whose host_data was set by the constructor. A plain copy of the record, such
    // as oldHost in createInstance, leads to the same FuzzHost.
    static FuzzHost& of(const clap_host_t* h) { return *static_cast<FuzzHost*>(h->host_data); }

    // The tables are static and shared by all hosts, so their lambdas capture nothing and take the
    // host from the record they are called with. Ids are compared by content, not by address.
    static const void* extension(const clap_host_t* h, const char* id) {
        static const clap_host_params_t params = {
            [](const clap_host_t*, std::uint32_t) {},
            [](const clap_host_t*, clap_id, std::uint32_t) {},
            [](const clap_host_t*) {},
        };
        static const clap_host_timer_support_t timerSupport = {
            [](const clap_host_t* self, std::uint32_t, clap_id* timer) {
                require(timer != nullptr, "register_timer with a slot for the id");
                FuzzHost& fuzzHost = of(self);
                // Refused before the slot is written, so the plug-in's id variable keeps what it
                // held and no id is used up.
                if (fuzzHost.services.refuseRegistrations) return false;
                *timer = fuzzHost.nextTimer++;
                fuzzHost.timers.push_back(*timer);
                return true;
            },
            [](const clap_host_t* self, clap_id timer) {
                auto& list = of(self).timers;
                const auto found = std::find(list.begin(), list.end(), timer);
                // Must hold before the erase, as erasing end() is undefined. An id that is
                // unregistered twice, or was never given out, ends here.
                require(found != list.end(), "unregister_timer of a registered timer");
                list.erase(found);
                return true;
            },
        };
        static const clap_host_posix_fd_support_t fdSupport = {
            [](const clap_host_t* self, int fd, std::uint32_t) {
                require(fd >= 0, "register_fd of a descriptor");
                FuzzHost& fuzzHost = of(self);
                if (fuzzHost.services.refuseRegistrations) return false;
                fuzzHost.fds.push_back(fd);
                return true;
            },
            [](const clap_host_t*, int, std::uint32_t) { return true; },
            [](const clap_host_t* self, int fd) {
                auto& list = of(self).fds;
                const auto found = std::find(list.begin(), list.end(), fd);
                require(found != list.end(), "unregister_fd of a registered descriptor");
                list.erase(found);
                return true;
            },
        };
        static const clap_host_preset_load_t presetLoad = {
            [](const clap_host_t* self, std::uint32_t, const char*, const char*, std::int32_t,
               const char* message) {
                require(message != nullptr, "a preset error with a message");
                ++of(self).presetErrors;
            },
            [](const clap_host_t* self, std::uint32_t, const char*, const char*) {
                ++of(self).presetsLoaded;
            },
        };
        require(id != nullptr, "host get_extension with an id");
        const FuzzHostServices& offer = of(h).services;
        const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
        if (offer.params && is(kClapExtParams)) return &params;
        if (offer.timers && is(kClapExtTimerSupport)) return &timerSupport;
        if (offer.fds && is(kClapExtPosixFdSupport)) return &fdSupport;
        // One id at a time: presetLoadCompat swaps the name that is compared, it does not add a
        // second one.
        if (offer.presetLoad &&
            is(offer.presetLoadCompat ? kClapExtPresetLoadCompat : kClapExtPresetLoad)) {
            return &presetLoad;
        }
        return nullptr;
    }

    FuzzHostServices services;
    clap_host_t host{};
    // Ids are not reused within one host. Register, unregister and register again gives 1 and then
    // 2, so a late unregister of 1 is noticed instead of hitting the new timer.
    clap_id nextTimer = 1;
};

// Room for any event the plug-in reads; the header's size may claim anything.
union StoredEvent {
    // The parameter event structs begin with this same header, so type and size can be read here
    // whichever member was filled in.
    clap_event_header_t header;
    clap_event_param_value_t value;
    clap_event_param_gesture_t gesture;
    // Fixes the room of a slot at 64 bytes or more, whatever the header's size says. It holds the
    // 16 byte header plus the 40 bytes that fillEvents may claim for other event types.
    unsigned char bytes[64];
};

// The host's events of one call; get answers null for the slots marked so.
class FuzzInputEvents {
public:
    // fillEvents draws its count from 0 to this number on a fresh list, which is why it can use
    // the result of add() without a null check.
    static constexpr std::uint32_t kCapacity = 16;

    FuzzInputEvents() {
        list.ctx = this;
        list.size = [](const clap_input_events_t* l) { return of(l).count; };
        list.get = [](const clap_input_events_t* l,
                      std::uint32_t index) -> const clap_event_header_t* {
            const FuzzInputEvents& self = of(l);
            // A missing slot still counts towards size, so an index below count may be answered
            // with null, while an index at or above count is the plug-in's error.
            require(index < self.count, "input event index within the list's size");
            return self.missing[index] ? nullptr : &self.events[index].header;
        };
    }
    FuzzInputEvents(const FuzzInputEvents&) = delete;
    FuzzInputEvents& operator=(const FuzzInputEvents&) = delete;

    // The next slot, zeroed; null when the list is full.
    StoredEvent* add(bool isMissing) {
        if (count == kCapacity) return nullptr;
        missing[count] = isMissing;
        // The slot is counted and handed out even when it is marked missing, so the caller fills
        // it in the same way and draws the same amount of input.
        StoredEvent* event = &events[count++];
        std::memset(event, 0, sizeof *event);
        return event;
    }
    const clap_input_events_t* record() const { return &list; }

private:
    static const FuzzInputEvents& of(const clap_input_events_t* l) {
        return *static_cast<const FuzzInputEvents*>(l->ctx);
    }

    std::array<StoredEvent, kCapacity> events{};
    std::array<bool, kCapacity> missing{};
    std::uint32_t count = 0;
    clap_input_events_t list{};
};

// What the plug-in pushed, as far as the host took it: copies of the events.
class FuzzOutputEvents {
public:
    // With 0 the host refuses the first push already; with 1 it takes one event and refuses the
    // rest.
    explicit FuzzOutputEvents(std::size_t takes) : capacity(takes) {
        list.ctx = this;
        list.try_push = [](const clap_output_events_t* l, const clap_event_header_t* event) {
            auto& self = *static_cast<FuzzOutputEvents*>(l->ctx);
            require(event != nullptr, "try_push of an event");
            if (self.sent.size() >= self.capacity) return false;
            StoredEvent copy{};
            // The clamp keeps the copy within the 64 bytes of StoredEvent even if the size claims
            // more; the check that follows then rejects such an event.
            std::memcpy(&copy, event, std::min<std::size_t>(event->size, sizeof copy));
            require(event->size >= sizeof(clap_event_header_t) && event->size <= sizeof copy,
                    "a pushed event's size holds its header and no more than a parameter event");
            self.sent.push_back(copy);
            return true;
        };
    }
    FuzzOutputEvents(const FuzzOutputEvents&) = delete;
    FuzzOutputEvents& operator=(const FuzzOutputEvents&) = delete;

    const clap_output_events_t* record() const { return &list; }
    std::vector<StoredEvent> sent;

private:
    std::size_t capacity;
    clap_output_events_t list{};
};

// How a stream misbehaves: at most piece bytes a call, an error from call
// failAt on (-1: none), a claim of one byte more than it moved, or 0 bytes.
struct StreamBehaviour {
    // The default leaves the amount to the caller's size, so StreamBehaviour{} is a stream that
    // works normally.
    std::size_t piece = SIZE_MAX;
    // Calls are counted from 0: with 2 the first two calls go through, the third and all later
    // ones answer -1.
    long failAt = -1;
    bool overclaims = false;
    bool stalls = false;
};

// Collects what was really taken in bytes, apart from what the answer claims. An error from failAt
// comes before a stall, and both come before any byte is stored.
class FuzzOutStream {
public:
    static constexpr std::size_t kLimit = 1 << 16;

    explicit FuzzOutStream(const StreamBehaviour& how) : behaviour(how) {
        stream.ctx = this;
        stream.write = [](const clap_ostream_t* s, const void* data,
                          std::uint64_t size) -> std::int64_t {
            auto& self = *static_cast<FuzzOutStream*>(s->ctx);
            require(data != nullptr && size > 0, "a write of at least one byte");
            const long call = self.calls++;
            if (self.behaviour.failAt >= 0 && call >= self.behaviour.failAt) return -1;
            if (self.behaviour.stalls) return 0;
            // The smallest of the request, the piece and the room left. With piece 10 a write of
            // 25 bytes takes 10, and the caller has to come back for 10 and then 5. The request is
            // cut to kLimit while still 64 bits wide, so the cast loses nothing.
            const std::size_t n = std::min<std::size_t>(
                {static_cast<std::size_t>(std::min<std::uint64_t>(size, kLimit)),
                 self.behaviour.piece, kLimit - self.bytes.size()});
            if (n == 0) return -1;  // the host's medium is full
            const auto* p = static_cast<const unsigned char*>(data);
            self.bytes.insert(self.bytes.end(), p, p + n);
            // The claim can exceed what was asked: 5 bytes offered with piece 10 are answered with
            // 6.
            return static_cast<std::int64_t>(n) + (self.behaviour.overclaims ? 1 : 0);
        };
    }
    FuzzOutStream(const FuzzOutStream&) = delete;
    FuzzOutStream& operator=(const FuzzOutStream&) = delete;

    const clap_ostream_t* record() const { return &stream; }
    std::vector<unsigned char> bytes;

private:
    StreamBehaviour behaviour;
    long calls = 0;
    clap_ostream_t stream{};
};

// Owns its content and hands it out from position on. The end of the content is reported as 0
// bytes, which looks the same as a stall.
class FuzzInStream {
public:
    FuzzInStream(std::vector<unsigned char> content, const StreamBehaviour& how)
        : bytes(std::move(content)), behaviour(how) {
        stream.ctx = this;
        stream.read = [](const clap_istream_t* s, void* buffer,
                         std::uint64_t size) -> std::int64_t {
            auto& self = *static_cast<FuzzInStream*>(s->ctx);
            require(buffer != nullptr && size > 0, "a read into room of at least one byte");
            const long call = self.calls++;
            if (self.behaviour.failAt >= 0 && call >= self.behaviour.failAt) return -1;
            if (self.behaviour.stalls) return 0;
            // position never passes the end, since n is at most what is left, so the subtraction
            // cannot wrap. 25 bytes with piece 10 and ample room come as 10, 10, 5 and then 0.
            const std::size_t n = std::min<std::size_t>(
                {self.bytes.size() - self.position, self.behaviour.piece,
                 static_cast<std::size_t>(std::min<std::uint64_t>(size, SIZE_MAX))});
            // An empty vector may have a null data(), which memcpy must not be given even for 0
            // bytes.
            if (n > 0) std::memcpy(buffer, self.bytes.data() + self.position, n);
            self.position += n;
            // Nothing is added at the end of the content, so an overclaiming stream still reports
            // its end as 0.
            return static_cast<std::int64_t>(n) + (n > 0 && self.behaviour.overclaims ? 1 : 0);
        };
    }
    FuzzInStream(const FuzzInStream&) = delete;
    FuzzInStream& operator=(const FuzzInStream&) = delete;

    const clap_istream_t* record() const { return &stream; }

private:
    std::vector<unsigned char> bytes;
    StreamBehaviour behaviour;
    std::size_t position = 0;
    long calls = 0;
    clap_istream_t stream{};
};
