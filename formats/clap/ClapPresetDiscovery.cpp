// The preset discovery provider: declares one location, the plug-in itself,
// and lists the factory programs in it.
#include "formats/clap/ClapPresetDiscovery.h"

#include <cstring>
#include <new>
#include <string>

#include "formats/clap/ClapIdentity.h"
#include "formats/clap/FactoryPrograms.h"

namespace {

// Offers a CLAP host the factory programs as presets through a constant factory with one provider.
// The host creates a provider by id, and its init declares a single location, the plug-in itself.
// When the host then asks for that location's metadata, the programs are read from a new core and
// passed one by one to the host's receiver. The only state a provider holds is the indexer it was
// created for, reached through provider_data, until destroy frees it.
const clap_preset_discovery_provider_descriptor_t kProviderDescriptor = {
    kClapVersion,
    "invalid.quenz.tovera.factory-programs",
    "toVera factory programs",
    "Quenz digital signal processing",
};

// One provider per indexer that asked; the indexer outlives it.
struct Provider {
    // The host holds a pointer to this member, so the whole Provider has to live until destroy is
    // called.
    clap_preset_discovery_provider_t record{};
    const clap_preset_discovery_indexer_t* indexer = nullptr;
};

const clap_preset_discovery_indexer_t* indexerOf(const clap_preset_discovery_provider_t* p) {
    return static_cast<Provider*>(p->provider_data)->indexer;
}

bool declareLocation(const clap_preset_discovery_provider_t* provider) {
    const clap_preset_discovery_indexer_t* indexer = indexerOf(provider);
    // Without this callback nothing can be declared, so init reports failure.
    if (indexer->declare_location == nullptr) return false;
    // The plug-in location has no path, so its location string is null; listPrograms insists on
    // the same pairing. This record lives only for the duration of the call.
    const clap_preset_discovery_location_t location = {
        kClapPresetIsFactoryContent, "toVera factory programs", kClapPresetLocationPlugin, nullptr};
    return indexer->declare_location(indexer, &location);
}

bool listPrograms(std::uint32_t kind, const char* location,
                  const clap_preset_discovery_metadata_receiver_t* receiver) {
    if (kind != kClapPresetLocationPlugin || location != nullptr || receiver == nullptr ||
        receiver->begin_preset == nullptr) {
        return false;
    }
    // Read anew on each request, so nothing is cached between calls.
    const std::vector<FactoryProgram> programs = readFactoryPrograms();
    // An empty list is how readFactoryPrograms reports failure; the receiver hears of it where it
    // can, with 0 as the system error code.
    if (programs.empty()) {
        if (receiver->on_error != nullptr) receiver->on_error(receiver, 0, "out of memory");
        return false;
    }
    const clap_universal_plugin_id_t plugin = {"clap", kClapPluginId};
    for (std::size_t index = 0; index < programs.size(); ++index) {
        // The key is the bank index in decimal, so the third program gets "2", which
        // factoryProgramOfKey turns back into 2.
        const std::string key = std::to_string(index);
        // A false answer means the receiver wants no more presets; that ends the list early but
        // still counts as success. The calls below describe the preset begun here, so they must
        // follow it.
        if (!receiver->begin_preset(receiver, programs[index].name.c_str(), key.c_str())) break;
        if (receiver->add_plugin_id != nullptr) receiver->add_plugin_id(receiver, &plugin);
        if (receiver->set_flags != nullptr)
            receiver->set_flags(receiver, kClapPresetIsFactoryContent);
    }
    return true;
}

const clap_preset_discovery_factory_t kFactory = {
    [](const clap_preset_discovery_factory_t*) -> std::uint32_t { return 1; },
    [](const clap_preset_discovery_factory_t*,
       std::uint32_t index) -> const clap_preset_discovery_provider_descriptor_t* {
        return index == 0 ? &kProviderDescriptor : nullptr;
    },
    [](const clap_preset_discovery_factory_t*, const clap_preset_discovery_indexer_t* indexer,
       const char* providerId) -> const clap_preset_discovery_provider_t* {
        if (indexer == nullptr || providerId == nullptr ||
            std::strcmp(providerId, kProviderDescriptor.id) != 0) {
            return nullptr;
        }
        auto* provider = new (std::nothrow) Provider;
        if (provider == nullptr) return nullptr;
        provider->indexer = indexer;
        clap_preset_discovery_provider_t& r = provider->record;
        r.desc = &kProviderDescriptor;
        // Both indexerOf and destroy get back to the Provider through this pointer, so it must be
        // set before the record is handed out.
        r.provider_data = provider;
        r.init = [](const clap_preset_discovery_provider_t* p) { return declareLocation(p); };
        r.destroy = [](const clap_preset_discovery_provider_t* p) {
            delete static_cast<Provider*>(p->provider_data);
        };
        r.get_metadata = [](const clap_preset_discovery_provider_t*, std::uint32_t kind,
                            const char* location,
                            const clap_preset_discovery_metadata_receiver_t* receiver) {
            return listPrograms(kind, location, receiver);
        };
        r.get_extension = [](const clap_preset_discovery_provider_t*, const char*) -> const void* {
            return nullptr;
        };
        return &provider->record;
    },
};

}  // namespace

const clap_preset_discovery_factory_t* presetDiscoveryFactory() noexcept { return &kFactory; }
