// The bank as the effect holds it: the list of shared mappings (the cut-off
// mapping first, then the slope mapping) and the list of programs, with the
// steps that build and tear them down in the effect's order.
#pragma once

#include <memory>
#include <vector>

#include "params/CountedRef.h"
#include "params/ParamMapping.h"
#include "params/Program.h"

using MappingList = std::vector<CountedRef<ParamMapping>>;
using ProgramList = std::vector<std::unique_ptr<Program>>;

// Positions in the mapping list.
constexpr int kCutoffMappingPosition = 0;  // the LogFrequencyMapping
constexpr int kSlopeMappingPosition = 1;   // the StepMapping

// Appends a new LogFrequencyMapping, then a new StepMapping; the list holds
// their first references. Throws UException(kAllocationFailed); whatever was
// appended before the failure stays in the list for the owner to release.
void createMappings(MappingList& mappings);

// Appends kNumPrograms programs, "untitled" and empty, in index order.
// Throws UException(kAllocationFailed), keeping those appended so far.
void createPrograms(ProgramList& programs);

// Deletes every program in list order, emptying each slot; the list's
// storage stays until its owner frees it.
void deletePrograms(ProgramList& programs) noexcept;

// Releases every mapping in list order, emptying each slot.
void releaseMappings(MappingList& mappings) noexcept;
