// createEffectInstance: the two-phase set-up of one effect instance, and the
// one place where a failed set-up is turned into "no instance".
#include "shell/PluginEntry.h"

#include <new>

#include "shell/FilterEffect.h"
#include "shell/UException.h"

AEffect* createEffectInstance(audioMasterCallback host) noexcept {
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    FilterEffect* effect = nullptr;
    try {
        effect = new (std::nothrow) FilterEffect(host);
        if (effect == nullptr) {
            throw UException(UException::kAllocationFailed);
        }
        effect->init();
        return effect->getAeffect();
    } catch (...) {
        // UException from any step of the set-up, and anything else: no
        // exception may cross into the host's C code.
        delete effect;
        return nullptr;
    }
}
