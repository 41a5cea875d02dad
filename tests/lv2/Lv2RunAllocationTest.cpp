// The LV2 plug-in's run allocates nothing: every global operator new of this
// program is counted while runs take changed control values, filter and
// write the peak.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "formats/lv2/Lv2Plugin.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load()) allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(Lv2RunAllocation, RunsWithChangingControlsDoNotAllocate) {
    counting.store(true);
    Lv2Plugin* plugin = Lv2Plugin::create(48000.0);
    counting.store(false);
    ASSERT_NE(plugin, nullptr);
    EXPECT_GT(allocations.exchange(0), 0);  // the counter sees the set-up's
    const std::uint32_t frames = 3000;
    std::vector<float> left(frames, 0.25f), right(frames, -0.25f);
    float controls[3] = {4000.0f, 4000.0f, 24.0f};
    float peak = 0.0f;
    for (std::uint32_t port = 0; port < 4; ++port) {
        plugin->connectPort(port, port % 2 == 0 ? left.data() : right.data());  // in place
    }
    for (std::uint32_t i = 0; i < 3; ++i) plugin->connectPort(4 + i, &controls[i]);
    plugin->connectPort(7, &peak);
    plugin->activate();
    counting.store(true);
    for (int run = 0; run < 40; ++run) {
        controls[run % 3] = run % 3 == 2 ? 6.0f * static_cast<float>(1 + run % 32)
                                         : 50.0f + 300.0f * static_cast<float>(run);
        plugin->run(frames - static_cast<std::uint32_t>(run));
    }
    counting.store(false);
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(peak, 0.0f);  // the runs did filter
    delete plugin;
}
