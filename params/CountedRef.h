// CountedRef: one counted reference to a RefCounted object, dropped when the
// holder goes, so that a half-built owner never leaks what it already holds.
#pragma once

#include <utility>

template <class T>
class CountedRef {
public:
    CountedRef() noexcept = default;

    // Takes over a reference the caller already holds (a creator's first one).
    explicit CountedRef(T* adopted) noexcept : object(adopted) {}

    // Takes a new reference of its own to a shared object (none for null).
    static CountedRef retained(T* shared) noexcept {
        if (shared != nullptr) {
            shared->retain();
        }
        return CountedRef(shared);
    }

    CountedRef(CountedRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    CountedRef& operator=(CountedRef&& other) noexcept {
        if (this != &other) {
            reset();
            object = std::exchange(other.object, nullptr);
        }
        return *this;
    }
    CountedRef(const CountedRef&) = delete;
    CountedRef& operator=(const CountedRef&) = delete;

    ~CountedRef() { reset(); }

    // Releases the reference (which may delete the object) and holds nothing.
    void reset() noexcept {
        if (object != nullptr) {
            T* const released = std::exchange(object, nullptr);
            released->release();
        }
    }

    T* get() const noexcept { return object; }
    T* operator->() const noexcept { return object; }
    T& operator*() const noexcept { return *object; }
    explicit operator bool() const noexcept { return object != nullptr; }

private:
    T* object = nullptr;
};
