// createEffectInstance: the two-phase set-up of one effect instance, and the
// one place where a failed set-up is turned into "no instance".
#include "shell/PluginEntry.h"

#include <new>

#include "base/Allocate.h"
#include "shell/FilterEffect.h"

AEffect* createEffectInstance(audioMasterCallback host) noexcept {
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    FilterEffect* effect = nullptr;
    try {
        effect = allocate<FilterEffect>(host);
        effect->init();
        return effect->getAeffect();
    } catch (...) {
        // UException from any step of the set-up, and anything else: no
        // exception may cross into the host's C code.
        delete effect;
        return nullptr;
    }
}
