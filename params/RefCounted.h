// RefCounted: base of the objects shared between parameters and programs;
// deleted by the release that drops the last reference.
#pragma once

#include <cstdint>

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    // Adds a reference. A count already at its 32-bit maximum stays there
    // (the object then lives on) instead of overflowing.
    void retain() noexcept;

    // Drops a reference; at 0 or less the object deletes itself and the
    // answer is 0, otherwise the answer is the new count.
    std::int32_t release() noexcept;

    std::int32_t getRefCount() const noexcept { return refCount; }

protected:
    RefCounted() noexcept = default;  // the creator holds the first reference
    virtual ~RefCounted();

private:
    // Not atomic: references are taken and dropped only while an effect is
    // being built or torn down, on one thread.
    std::int32_t refCount = 1;
};
