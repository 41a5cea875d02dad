// createEffectInstance: what the module's exported entry does, kept apart from
// the exported names so that tests can link it.
#pragma once

#include "platform/vst2/AEffect.h"

// Any host thread. Asks the host for its VST version (0: no instance), builds
// and sets up a FilterEffect and answers its record; answers null, with
// everything created so far destroyed, when anything cannot be built.
AEffect* createEffectInstance(audioMasterCallback host) noexcept;
