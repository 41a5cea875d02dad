// allocate, allocateArray: create on the heap and turn an allocation failure
// into the error object, so a failed allocation never travels as null.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "base/UException.h"

template <class T, class... Args>
T* allocate(Args&&... args) {
    try {
        return new T(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        throw UException(UException::kAllocationFailed);
    }
}

// An array of count default-initialised elements, freed with delete[].
template <class T>
T* allocateArray(std::size_t count) {
    try {
        return new T[count];
    } catch (const std::bad_alloc&) {
        throw UException(UException::kAllocationFailed);
    }
}
