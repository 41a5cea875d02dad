// The factory programs read from a fresh core, so that the presets always
// show and load what the core's bank starts with.
#include "formats/clap/FactoryPrograms.h"

#include <memory>

#include "base/Allocate.h"
#include "core/FilterCore.h"
#include "params/ParamIndex.h"
#include "params/Parameter.h"

// Makes a temporary core, steps it through its bank and copies out each program's name and plain
// parameter values; a second function turns a preset's load key back into a bank index. Any
// exception on the way yields an empty list, never a partial one.
std::vector<FactoryProgram> readFactoryPrograms() noexcept {
    try {
        std::unique_ptr<FilterCore> core(allocate<FilterCore>());
        core->init();
        std::vector<FactoryProgram> programs(kNumPrograms);
        for (int index = 0; index < kNumPrograms; ++index) {
            FactoryProgram& program = programs[static_cast<std::size_t>(index)];
            // Selected first, because the parameter objects read below belong to the core and not
            // to a particular program.
            core->setProgram(index);
            core->useProgramName(index,
                                 [&program](const std::string& name) { program.name = name; });
            for (int parameter = 0; parameter < kNumParams; ++parameter) {
                program.plain[static_cast<std::size_t>(parameter)] =
                    core->parameter(parameter)->getPlain();
            }
        }
        return programs;
    } catch (...) {
        return {};
    }
}

int factoryProgramOfKey(const char* key, std::size_t programCount) noexcept {
    // Exactly one digit is accepted: "2" gives 2, while "", "12" and "2x" give -1. The first
    // character is tested before key[1] is read, so an empty key is not read past its end.
    if (key == nullptr || key[0] < '0' || key[0] > '9' || key[1] != '\0') return -1;
    const auto index = static_cast<std::size_t>(key[0] - '0');
    return index < programCount ? static_cast<int>(index) : -1;
}
