// Out of memory at every allocation of the bank's build: each failure comes
// out as UException(kAllocationFailed), and tearing down what exists leaves
// nothing behind (the leak checker of the sanitizer build watches). Text
// setters answer false instead of throwing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "base/UException.h"
#include "params/FactoryPresets.h"
#include "params/ParamIndex.h"
#include "params/ProgramBank.h"

namespace {

// Allocations left before the next one fails; negative: never fail.
long allocationsUntilFailure = -1;
long allocationCount = 0;

// Runs step with the allocation number failAt (counted from 0) failing;
// answers whether the step ran out of memory. Counts every allocation.
template <class Step>
bool failingAt(long failAt, Step step) {
    allocationCount = 0;
    allocationsUntilFailure = failAt;
    bool failed = false;
    try {
        step();
    } catch (const UException& error) {
        failed = true;
        EXPECT_EQ(error.getCode(), UException::kAllocationFailed);
    }
    allocationsUntilFailure = -1;
    return failed;
}

}  // namespace

// The replacements pair malloc with free; the compiler cannot see that they
// belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (allocationsUntilFailure >= 0) {
        ++allocationCount;
        if (allocationsUntilFailure-- == 0) {
            throw std::bad_alloc();
        }
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

TEST(AllocationFailure, EveryStepOfTheBankFailsCleanly) {
    long failures = 0;
    for (long failAt = 0;; ++failAt) {
        MappingList mappings;
        ProgramList programs;
        const bool failed = failingAt(failAt, [&] {
            createMappings(mappings);
            createPrograms(programs);
            fillFactoryPresets(programs, *mappings[kCutoffMappingPosition],
                               *mappings[kSlopeMappingPosition]);
        });
        // Tear down what exists, as the effect's destructor does.
        deletePrograms(programs);
        releaseMappings(mappings);
        if (!failed) {
            EXPECT_EQ(programs.size(), static_cast<std::size_t>(kNumPrograms));
            // Each allocation of the full build was made to fail once.
            EXPECT_EQ(failures, allocationCount);
            break;
        }
        ++failures;
        ASSERT_LT(failAt, 1000) << "the build never finishes";
    }
}

TEST(AllocationFailure, MakeParameterKeepsNothingWhenItFails) {
    for (long failAt = 0;; ++failAt) {
        std::unique_ptr<Parameter> parameter;
        const bool failed = failingAt(
            failAt, [&] { parameter = makeParameter(nullptr, nullptr, nullptr, 1, false); });
        if (!failed) {
            EXPECT_EQ(parameter->getPlain(), 1.0);
            break;
        }
        EXPECT_EQ(parameter, nullptr);
    }
}

TEST(AllocationFailure, TextSettersAnswerFalseAndKeepTheOldText) {
    Program program;
    ASSERT_TRUE(program.setName("a name long enough to need the heap"));
    const char* longer = "another name, longer than the first one by far";

    allocationsUntilFailure = 0;
    const bool renamed = program.setName(longer);
    allocationsUntilFailure = -1;
    EXPECT_FALSE(renamed);
    EXPECT_EQ(program.getName(), "a name long enough to need the heap");

    Program source;
    ASSERT_TRUE(source.setName(longer));
    allocationsUntilFailure = 0;
    const bool copied = program.assignFrom(source);
    allocationsUntilFailure = -1;
    EXPECT_FALSE(copied);
    EXPECT_EQ(program.getName(), "a name long enough to need the heap");
}
