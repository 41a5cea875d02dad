// The preset discovery factory: one provider that shows a host's indexer the
// factory programs as presets inside the plug-in, keyed by program index.
#pragma once

#include "platform/clap/ClapPresetDiscovery.h"

// [thread-safe] The factory clap_entry hands out.
const clap_preset_discovery_factory_t* presetDiscoveryFactory() noexcept;
