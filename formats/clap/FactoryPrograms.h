// The factory programs as a fresh core holds them: names and plain values,
// for the preset discovery and for loading a preset into a plug-in.
#pragma once

#include <array>
#include <string>
#include <vector>

struct FactoryProgram {
    std::string name;
    // Plain values of the core: left and right cut-off in hertz, the order.
    std::array<double, 3> plain{};
};

// [main-thread] Every factory program in bank order; empty when the core
// cannot be made (out of memory).
std::vector<FactoryProgram> readFactoryPrograms() noexcept;

// [main-thread] The program a preset's load key names: its index written in
// decimal ("0" to "3"); -1 for any other key or a null one.
int factoryProgramOfKey(const char* key, std::size_t programCount) noexcept;
