// The set-up every command shares, in the order hosts use before audio.
#include "tools/EffectSession.h"

#include <cstdio>

#include "tools/EffectSettings.h"

namespace {

HostedEffect& configure(HostedEffect& effect, float sampleRate, int blockSize,
                        bool doublePrecision) {
    effect.setSampleRate(sampleRate);
    effect.setBlockSize(blockSize);
    effect.dispatch(effSetProcessPrecision, 0,
                    doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
    return effect;
}

}  // namespace

EffectSession::EffectSession(const std::string& moduleOption, const EffectSettings& settings,
                             float sampleRate, int blockSize, bool doublePrecision)
    : module_(PluginModule::locate(moduleOption)),
      effect_(module_),
      state_(EffectSetup::apply(configure(effect_, sampleRate, blockSize, doublePrecision),
                                settings)) {}

void EffectSession::printState() const {
    std::printf("%s\n", state_.describe().c_str());
    for (const std::string& note : state_.notes) {
        std::printf("note: %s\n", note.c_str());
    }
}
