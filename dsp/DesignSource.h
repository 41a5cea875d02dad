// DesignSource: where the audio thread takes the values it designs from, and
// EngineParams, the engine's own source for any number of writer threads.
#pragma once

#include <atomic>

#include "dsp/HandOver.h"

// One whole set of the values a design needs.
struct DesignValues {
    double leftCutoff = 1000.0;  // Hz
    double rightCutoff = 1000.0;
    int order = 1;  // 1 .. SectionDesigner::kMaxOrder
};

class DesignSource {
public:
    // [audio] When a value changed since the last call that answered true,
    // fills values with the newest whole set and answers true. Answers false
    // when nothing changed, or when no whole set can be read at once (the
    // change is then taken at a later call). Never waits, never allocates.
    virtual bool takeChanged(DesignValues& values) noexcept = 0;

protected:
    ~DesignSource() = default;
};

// The engine's own values: any number of writers, each value one atomic (so
// none is ever read torn), handed over by a HandOver.
class EngineParams final : public DesignSource {
public:
    // [any thread]
    void setLeftCutoff(double hz) noexcept { store(left, hz); }
    void setRightCutoff(double hz) noexcept { store(right, hz); }
    void setOrder(int value) noexcept { store(order, value); }
    // [any thread] The values as last stored.
    double getLeftCutoff() const noexcept { return left.load(std::memory_order_acquire); }
    double getRightCutoff() const noexcept { return right.load(std::memory_order_acquire); }
    int getOrder() const noexcept { return order.load(std::memory_order_acquire); }
    // [any thread] Everything is taken again at the next slice.
    void markChanged() noexcept { handOver.markChanged(); }

    // [audio]
    bool takeChanged(DesignValues& values) noexcept override {
        DesignValues read;
        if (!handOver.take([&] {
                read.leftCutoff = left.load(std::memory_order_acquire);
                read.rightCutoff = right.load(std::memory_order_acquire);
                read.order = order.load(std::memory_order_acquire);
            })) {
            return false;
        }
        values = read;
        return true;
    }

private:
    template <typename T>
    void store(std::atomic<T>& slot, T value) noexcept {
        slot.store(value, std::memory_order_release);
        handOver.markChanged();
    }

    std::atomic<double> left{1000.0};
    std::atomic<double> right{1000.0};
    std::atomic<int> order{1};
    HandOver handOver;
};
