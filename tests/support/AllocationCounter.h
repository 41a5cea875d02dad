// Counts every global operator new of the test program while a body runs:
// link AllocationCounter.cpp, which replaces the program's operators new and
// delete, into a test that proves a path allocates nothing.
#pragma once

namespace testing_allocation {

void startCounting() noexcept;
// Stops counting; answers the allocations since startCounting.
int stopCounting() noexcept;

template <typename Body>
int allocationsDuring(Body body) {
    startCounting();
    body();
    return stopCounting();
}

}  // namespace testing_allocation
