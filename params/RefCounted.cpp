// RefCounted: the reference count and self-deletion at zero.
#include "params/RefCounted.h"

#include <limits>

RefCounted::~RefCounted() = default;

void RefCounted::retain() noexcept {
    if (refCount < std::numeric_limits<std::int32_t>::max()) {
        ++refCount;
    }
}

std::int32_t RefCounted::release() noexcept {
    --refCount;
    if (refCount <= 0) {
        delete this;
        return 0;
    }
    return refCount;
}
