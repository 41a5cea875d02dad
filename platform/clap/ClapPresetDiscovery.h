// The CLAP 1.x preset discovery: the factory a host's indexer asks for the
// plug-in's presets and their names, and the preset-load extensions through
// which a host then loads one of them into a plug-in.
#pragma once

#include <cstdint>

#include "platform/clap/ClapCore.h"

extern "C" {

// Lets a host list presets without creating the plug-in, through tables of callbacks that both
// sides fill in. The host gets the factory by its id, picks a descriptor and calls create() with
// its indexer; init() then declares file types and locations on that indexer. For a location the
// host calls get_metadata() with a receiver, and the provider answers with begin_preset() followed
// by that preset's details. The location and load key gathered this way are what from_location()
// takes later. Member order is binary interface, so the tables can't be rearranged.
struct clap_universal_plugin_id_t {
    const char* abi;  // "clap" for a CLAP plug-in
    const char* id;
};

struct clap_preset_discovery_metadata_receiver_t {
    void* receiver_data;
    void (*on_error)(const clap_preset_discovery_metadata_receiver_t* receiver,
                     std::int32_t os_error, const char* error_message);
    // False: the provider must stop calling the receiver.
    bool (*begin_preset)(const clap_preset_discovery_metadata_receiver_t* receiver,
                         const char* name, const char* load_key);
    // Applies, like the setters after it, to the preset opened by the latest begin_preset();
    // before the first one there is no preset to describe.
    void (*add_plugin_id)(const clap_preset_discovery_metadata_receiver_t* receiver,
                          const clap_universal_plugin_id_t* plugin_id);
    void (*set_soundpack_id)(const clap_preset_discovery_metadata_receiver_t* receiver,
                             const char* soundpack_id);
    // Takes ClapPresetFlags; without this call the preset has the flags of its location.
    void (*set_flags)(const clap_preset_discovery_metadata_receiver_t* receiver,
                      std::uint32_t flags);
    void (*add_creator)(const clap_preset_discovery_metadata_receiver_t* receiver,
                        const char* creator);
    void (*set_description)(const clap_preset_discovery_metadata_receiver_t* receiver,
                            const char* description);
    // Both times are in seconds since the Unix epoch, with 0 for unknown.
    void (*set_timestamps)(const clap_preset_discovery_metadata_receiver_t* receiver,
                           std::uint64_t creation_time, std::uint64_t modification_time);
    void (*add_feature)(const clap_preset_discovery_metadata_receiver_t* receiver,
                        const char* feature);
    void (*add_extra_info)(const clap_preset_discovery_metadata_receiver_t* receiver,
                           const char* key, const char* value);
};

struct clap_preset_discovery_filetype_t {
    const char* name;
    const char* description;
    // Written without the leading dot; null or empty matches every file.
    const char* file_extension;
};

struct clap_preset_discovery_location_t {
    std::uint32_t flags;
    const char* name;
    // A ClapPresetLocationKind, which decides how location is read: kClapPresetLocationFile needs
    // a path there.
    std::uint32_t kind;
    const char* location;  // null for presets inside the plug-in
};

struct clap_preset_discovery_soundpack_t;  // not declared by toVera

struct clap_preset_discovery_provider_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
};

struct clap_preset_discovery_provider_t {
    const clap_preset_discovery_provider_descriptor_t* desc;
    void* provider_data;
    // The first call on a new provider and the place to declare file types and locations; the
    // indexer must not be called earlier, from within create(). False means that initialisation
    // failed.
    bool (*init)(const clap_preset_discovery_provider_t* provider);
    void (*destroy)(const clap_preset_discovery_provider_t* provider);
    bool (*get_metadata)(const clap_preset_discovery_provider_t* provider,
                         std::uint32_t location_kind, const char* location,
                         const clap_preset_discovery_metadata_receiver_t* metadata_receiver);
    const void* (*get_extension)(const clap_preset_discovery_provider_t* provider,
                                 const char* extension_id);
};

struct clap_preset_discovery_indexer_t {
    clap_version_t clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexer_data;
    bool (*declare_filetype)(const clap_preset_discovery_indexer_t* indexer,
                             const clap_preset_discovery_filetype_t* filetype);
    bool (*declare_location)(const clap_preset_discovery_indexer_t* indexer,
                             const clap_preset_discovery_location_t* location);
    bool (*declare_soundpack)(const clap_preset_discovery_indexer_t* indexer,
                              const clap_preset_discovery_soundpack_t* soundpack);
    const void* (*get_extension)(const clap_preset_discovery_indexer_t* indexer,
                                 const char* extension_id);
};

struct clap_preset_discovery_factory_t {
    std::uint32_t (*count)(const clap_preset_discovery_factory_t* factory);
    const clap_preset_discovery_provider_descriptor_t* (*get_descriptor)(
        const clap_preset_discovery_factory_t* factory, std::uint32_t index);
    // provider_id is the id from a descriptor of this factory. The host releases the provider
    // through the provider's own destroy().
    const clap_preset_discovery_provider_t* (*create)(
        const clap_preset_discovery_factory_t* factory,
        const clap_preset_discovery_indexer_t* indexer, const char* provider_id);
};

struct clap_plugin_preset_load_t {
    // Runs on the main thread. The outcome also has to reach the host through
    // clap_host_preset_load_t: loaded() with the same location and key on success, so that the
    // host can show the preset as current, or on_error() on failure.
    bool (*from_location)(const clap_plugin_t* plugin, std::uint32_t location_kind,
                          const char* location, const char* load_key);
};

struct clap_host_preset_load_t {
    void (*on_error)(const clap_host_t* host, std::uint32_t location_kind, const char* location,
                     const char* load_key, std::int32_t os_error, const char* message);
    void (*loaded)(const clap_host_t* host, std::uint32_t location_kind, const char* location,
                   const char* load_key);
};

}  // extern "C"

// The factory's id, and the draft's, which hosts of 1.1 ask for.
constexpr const char* kClapPresetDiscoveryFactoryId = "clap.preset-discovery-factory/2";
// Ids are matched as whole text, so a host asking for this one finds the factory only if the
// plug-in answers to both; the two preset-load ids work the same way.
constexpr const char* kClapPresetDiscoveryFactoryIdCompat = "clap.preset-discovery-factory/draft-2";
constexpr const char* kClapExtPresetLoad = "clap.preset-load/2";
constexpr const char* kClapExtPresetLoadCompat = "clap.preset-load.draft/2";

enum ClapPresetLocationKind : std::uint32_t {
    kClapPresetLocationFile = 0,
    kClapPresetLocationPlugin = 1,  // presets inside the plug-in
};
// These are bits and combine by OR, unlike the location kinds, which are alternatives.
enum ClapPresetFlags : std::uint32_t {
    kClapPresetIsFactoryContent = 1u << 0,
    kClapPresetIsUserContent = 1u << 1,
};
