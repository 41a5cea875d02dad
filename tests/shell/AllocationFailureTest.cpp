// Set-up under memory exhaustion: the n-th allocation fails, for every n until
// set-up gets through. Each failure must give "no instance" and leave nothing
// allocated behind (also checked by the leak checker of the sanitizer build).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/vst2/AEffect.h"
#include "shell/PluginEntry.h"

namespace {

// Every allocation of this program goes through here. While `counting`, each
// one is numbered, the one numbered `failAt` fails, and live blocks are counted.
bool counting = false;
// Numbers start at 0, and the failing allocation is numbered too. After a run this is the count of
// attempts, not of blocks handed out.
long allocationNumber = 0;
// Since the numbers are never negative, -1 matches none of them.
long failAt = -1;
long liveCounted = 0;

constexpr std::size_t kHeader = 16;  // the block's start and whether it was counted

// Returns null on failure instead of throwing, so the nothrow forms can use it directly and the
// others can turn null into an exception.
void* allocateBlock(std::size_t size, std::size_t alignment) noexcept {
    const bool counted = counting;
    // The number is compared before it is raised: with failAt = 3 the fourth allocation fails and
    // allocationNumber ends at 4. While not counting, the short circuit leaves the number alone.
    if (counted && allocationNumber++ == failAt) {
        return nullptr;
    }
    // Plain new passes 0. Raising it to 16 also keeps the two header words in front of the block
    // aligned.
    if (alignment < kHeader) alignment = kHeader;
    // The extra bytes cover the header and the largest shift that rounding up to the alignment can
    // cause.
    auto* raw = static_cast<unsigned char*>(std::malloc(size + alignment + kHeader));
    if (raw == nullptr) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw) + kHeader;
    // Rounds up to the next multiple of the alignment, which must be a power of two for the mask
    // to work. With raw = 0x1008 and alignment 16, start is 0x1018 and the block begins at 0x1020,
    // its header at 0x1010, still behind raw.
    auto* user = reinterpret_cast<unsigned char*>((start + alignment - 1) & ~(alignment - 1));
    reinterpret_cast<void**>(user - kHeader)[0] = raw;
    // The mark travels with the block, because a block may be freed after counting has been
    // switched off, or while it is on although the block is older.
    reinterpret_cast<std::uintptr_t*>(user - kHeader)[1] = counted ? 1 : 0;
    if (counted) ++liveCounted;
    return user;
}

void freeBlock(void* pointer) noexcept {
    if (pointer == nullptr) return;
    auto* user = static_cast<unsigned char*>(pointer);
    // Goes by the block's own mark and not by the current state of counting, so the live count
    // falls exactly for blocks that raised it.
    if (reinterpret_cast<std::uintptr_t*>(user - kHeader)[1] != 0) --liveCounted;
    // The user's pointer may lie well inside the malloc block, so the start stored in the header
    // is what must be freed.
    std::free(reinterpret_cast<void**>(user - kHeader)[0]);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* block = allocateBlock(size, alignment);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

// The smallest host set-up can talk to: it answers the version query with 2400 and anything else
// with 0.
VstIntPtr VST_CALL host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(AllocationFailure, EveryStepOfSetUpFailsCleanly) {
    long failures = 0;
    for (long n = 0;; ++n) {
        // Stops an endless loop in case set-up reports failure even when no allocation fails any
        // more.
        ASSERT_LT(n, 100000) << "set-up never got through";
        allocationNumber = 0;
        failAt = n;
        liveCounted = 0;
        // Switched on last and off again before the checks, because Google Test itself allocates,
        // and its blocks would disturb both the numbers and the live count.
        counting = true;
        AEffect* effect = createEffectInstance(host);
        if (effect != nullptr) {
            // Closing happens while counting is still on and must free the instance, so the live
            // count has to be back at 0 afterwards. The effect must not be used after this.
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
            counting = false;
            EXPECT_EQ(liveCounted, 0) << "closing left blocks behind";
            // Numbers 0 to n - 1 were used at most, so the chosen failure was never reached. A
            // larger count would mean that allocation n failed and an instance was handed out all
            // the same.
            EXPECT_LE(allocationNumber, n) << "set-up succeeded past a failed allocation";
            break;
        }
        counting = false;
        // More than n attempts means that the one numbered n was made and failed, which accounts
        // for the missing instance.
        EXPECT_GT(allocationNumber, n) << "no instance, but no allocation failed";
        EXPECT_EQ(liveCounted, 0) << "failure at allocation " << n << " leaked";
        ++failures;
    }
    // Engine, buffers, mappings, programs and parameters: many steps were tried.
    EXPECT_GT(failures, 20);
}

}  // namespace

// The replacements stand outside the unnamed namespace, since they take over the program's global
// operators. New and delete must be replaced together: freeBlock reads a header that only
// allocateBlock writes.
void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// The nothrow forms report failure by returning null, so code using them takes its own error path
// instead of unwinding.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateBlock(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateBlock(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateBlock(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateBlock(size, static_cast<std::size_t>(alignment));
}
// Size and alignment, where a form receives them, are ignored: the header already holds what is
// needed to free the block.
void operator delete(void* pointer) noexcept { freeBlock(pointer); }
void operator delete[](void* pointer) noexcept { freeBlock(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { freeBlock(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { freeBlock(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { freeBlock(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { freeBlock(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { freeBlock(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    freeBlock(pointer);
}
// The language calls the nothrow forms of delete when a constructor throws inside a nothrow new
// expression, so they too must understand the header.
void operator delete(void* pointer, const std::nothrow_t&) noexcept { freeBlock(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { freeBlock(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    freeBlock(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    freeBlock(pointer);
}
