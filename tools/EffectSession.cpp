// The set-up every command shares, in the order hosts use before audio.
#include "tools/EffectSession.h"

#include <cstdio>

#include "tools/EffectSettings.h"
#include "tools/Report.h"

namespace {

// Builds a ready effect inside the constructor's initializers: module, instance, rate, block size
// and precision, then the program, preset and values. A step that throws unwinds the members
// already made.
HostedEffect& configure(HostedEffect& effect, float sampleRate, int blockSize,
                        bool doublePrecision) {
    effect.setSampleRate(sampleRate);
    effect.setBlockSize(blockSize);
    effect.dispatch(effSetProcessPrecision, 0,
                    doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
    return effect;
}

}  // namespace

// configure hands back the effect it was given, so it can run within setupState's initializer,
// once hostedEffect exists. The members' declaration order fixes this sequence, not the order of
// this list.
EffectSession::EffectSession(const std::string& moduleOption, const EffectSettings& settings,
                             float sampleRate, int blockSize, bool doublePrecision)
    : loadedModule(PluginModule::locate(moduleOption)),
      hostedEffect(loadedModule),
      setupState(EffectSetup::apply(configure(hostedEffect, sampleRate, blockSize, doublePrecision),
                                    settings)) {}

void EffectSession::printState() const {
    report("%s\n", setupState.describe().c_str());
    for (const std::string& note : setupState.notes) {
        report("note: %s\n", note.c_str());
    }
}
