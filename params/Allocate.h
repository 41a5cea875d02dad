// allocate: creates an object on the heap and turns an allocation failure
// into the error object, so a failed allocation never travels as null.
#pragma once

#include <new>
#include <utility>

#include "shell/UException.h"

template <class T, class... Args>
T* allocate(Args&&... args) {
    try {
        return new T(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        throw UException(UException::kAllocationFailed);
    }
}
