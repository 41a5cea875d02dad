// The replaced global operators: malloc and free, with a count while asked.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The operator new forms defined here end in allocate, which adds one to an atomic counter while
// the flag is up, so allocations on other threads count as well. Deletes go straight to free and
// leave the count alone.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load()) allocations.fetch_add(1);
    // malloc(0) may return null, which would read as exhausted memory here, so a request for 0
    // bytes asks for 1.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace testing_allocation {

void startCounting() noexcept {
    // Zeroed before the flag goes up; the other order could wipe an allocation another thread had
    // just counted.
    allocations.store(0);
    counting.store(true);
}

int stopCounting() noexcept {
    counting.store(false);
    return allocations.load();
}

}  // namespace testing_allocation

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
