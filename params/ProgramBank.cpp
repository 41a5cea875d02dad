// The bank's build and tear-down steps; every list grows into reserved room,
// so an object is never created without a slot to hold it.
#include "params/ProgramBank.h"

#include <new>

#include "base/Allocate.h"
#include "params/LogFrequencyMapping.h"
#include "params/ParamIndex.h"
#include "params/StepMapping.h"

namespace {

template <class List>
void reserveRoom(List& list, std::size_t more) {
    try {
        list.reserve(list.size() + more);
    } catch (const std::bad_alloc&) {
        throw UException(UException::kAllocationFailed);
    }
}

}  // namespace

void createMappings(MappingList& mappings) {
    reserveRoom(mappings, 2);
    mappings.emplace_back(allocate<LogFrequencyMapping>());
    mappings.emplace_back(allocate<StepMapping>());
}

void createPrograms(ProgramList& programs) {
    reserveRoom(programs, kNumPrograms);
    for (int i = 0; i < kNumPrograms; ++i) {
        programs.emplace_back(allocate<Program>());
    }
}

void deletePrograms(ProgramList& programs) noexcept {
    for (auto& program : programs) {
        program.reset();
    }
}

void releaseMappings(MappingList& mappings) noexcept {
    for (auto& mapping : mappings) {
        mapping.reset();
    }
}
