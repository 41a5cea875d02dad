// The factory programs as CLAP presets: a host's indexer finds them inside
// the plug-in through the preset discovery factory, and the plug-in loads one
// by its load key into the values the state keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clap/ClapPresetDiscovery.h"
#include "tests/clap/ClapTestHost.h"
#include "tests/clap/Vst2Reference.h"

namespace {

using testing_clap::ClapTestHost;
using testing_clap::Instance;

// An indexer that records the declared locations and the presets it is told of.
struct Indexer {
    // Name and key are copied in by begin_preset; abi, pluginId and flags stay blank until the
    // later receiver calls fill them, so a call that never came shows up as a failed comparison in
    // the test.
    struct Preset {
        std::string name, key, abi, pluginId;
        std::uint32_t flags = 0;
    };
    std::vector<clap_preset_discovery_location_t> locations;
    std::vector<Preset> presets;
    std::size_t stopAfter = 100;  // begin_preset answers false after this many

    clap_preset_discovery_indexer_t record{};
    clap_preset_discovery_metadata_receiver_t receiver{};

    // The callbacks are lambdas without captures, as C function pointers demand, so each that
    // records anything finds its Indexer through the data pointer set here. Those pointers hold
    // this, so an Indexer must stay where it was built: a copy's callbacks would write into the
    // first object.
    Indexer() {
        record.clap_version = {1, 2, 2};
        record.name = "toVera test indexer";
        record.indexer_data = this;
        record.declare_filetype = [](const clap_preset_discovery_indexer_t*,
                                     const clap_preset_discovery_filetype_t*) { return true; };
        record.declare_location = [](const clap_preset_discovery_indexer_t* i,
                                     const clap_preset_discovery_location_t* location) {
            static_cast<Indexer*>(i->indexer_data)->locations.push_back(*location);
            return true;
        };
        record.declare_soundpack = [](const clap_preset_discovery_indexer_t*,
                                      const clap_preset_discovery_soundpack_t*) { return true; };
        record.get_extension = [](const clap_preset_discovery_indexer_t*,
                                  const char*) -> const void* { return nullptr; };
        receiver.receiver_data = this;
        receiver.begin_preset = [](const clap_preset_discovery_metadata_receiver_t* r,
                                   const char* name, const char* key) {
            auto& self = *static_cast<Indexer*>(r->receiver_data);
            // With stopAfter at 2, the first two calls find sizes 0 and 1 and are recorded; the
            // third finds 2 and answers false without recording anything.
            if (self.presets.size() >= self.stopAfter) return false;
            self.presets.push_back({name, key, "", "", 0});
            return true;
        };
        receiver.add_plugin_id = [](const clap_preset_discovery_metadata_receiver_t* r,
                                    const clap_universal_plugin_id_t* id) {
            // Details belong to the preset begun last, so begin_preset must have accepted one
            // first; back() on an empty vector is undefined.
            auto& preset = static_cast<Indexer*>(r->receiver_data)->presets.back();
            preset.abi = id->abi;
            preset.pluginId = id->id;
        };
        receiver.set_flags = [](const clap_preset_discovery_metadata_receiver_t* r,
                                std::uint32_t flags) {
            static_cast<Indexer*>(r->receiver_data)->presets.back().flags = flags;
        };
    }
};

// Checks the factory's refusals on the way to making its one provider. Null means the factory is
// missing, does not count exactly one provider or gave none; otherwise the caller owns the result
// and must call its destroy.
const clap_preset_discovery_provider_t* createProvider(const ClapTestHost& host,
                                                       const char* factoryId, Indexer& indexer) {
    const auto* factory =
        static_cast<const clap_preset_discovery_factory_t*>(host.entry()->get_factory(factoryId));
    if (factory == nullptr || factory->count(factory) != 1) return nullptr;
    const clap_preset_discovery_provider_descriptor_t* d = factory->get_descriptor(factory, 0);
    EXPECT_EQ(factory->get_descriptor(factory, 1), nullptr);
    EXPECT_EQ(factory->create(factory, &indexer.record, "invalid.quenz.other"), nullptr);
    return d != nullptr ? factory->create(factory, &indexer.record, d->id) : nullptr;
}

TEST(ClapPresets, IndexerFindsTheFourFactoryProgramsInsideThePlugin) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    for (const char* factoryId :
         {"clap.preset-discovery-factory/2", "clap.preset-discovery-factory/draft-2"}) {
        SCOPED_TRACE(factoryId);
        Indexer indexer;
        const clap_preset_discovery_provider_t* provider = createProvider(host, factoryId, indexer);
        ASSERT_NE(provider, nullptr);
        ASSERT_TRUE(provider->init(provider));
        ASSERT_EQ(indexer.locations.size(), 1u);
        EXPECT_EQ(indexer.locations[0].kind, kClapPresetLocationPlugin);
        EXPECT_EQ(indexer.locations[0].location, nullptr);
        EXPECT_EQ(indexer.locations[0].flags, kClapPresetIsFactoryContent);

        ASSERT_TRUE(provider->get_metadata(provider, kClapPresetLocationPlugin, nullptr,
                                           &indexer.receiver));
        const std::vector<std::string> names = {"4 kHz", "8 kHz", "800 Hz L 1 kHz R",
                                                "100 Hz Brickwall"};
        ASSERT_EQ(indexer.presets.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(indexer.presets[i].name, names[i]);
            // The load key is the program's position in decimal: "800 Hz L 1 kHz R" at index 2 has
            // the key "2", which the loading test uses too.
            EXPECT_EQ(indexer.presets[i].key, std::to_string(i));
            EXPECT_EQ(indexer.presets[i].abi, "clap");
            EXPECT_EQ(indexer.presets[i].pluginId, "invalid.quenz.tovera");
            EXPECT_EQ(indexer.presets[i].flags, kClapPresetIsFactoryContent);
        }
        // A file location is none of the plug-in's; a receiver that stops is obeyed.
        EXPECT_FALSE(provider->get_metadata(provider, kClapPresetLocationFile, "presets/x.preset",
                                            &indexer.receiver));
        // Just the receiver of this second indexer is used; the provider stays tied to the first.
        // Ending early counts as success, so get_metadata still answers true with two presets
        // told.
        Indexer stopping;
        stopping.stopAfter = 2;
        EXPECT_TRUE(provider->get_metadata(provider, kClapPresetLocationPlugin, nullptr,
                                           &stopping.receiver));
        EXPECT_EQ(stopping.presets.size(), 2u);
        // The provider was created with a pointer to indexer.record, so it goes before the indexer
        // leaves scope.
        provider->destroy(provider);
    }
}

TEST(ClapPresets, LoadingAPresetSetsItsValuesWhichTheStateKeeps) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    const clap_plugin_t* plugin = instance.plugin();
    const auto* presetLoad = static_cast<const clap_plugin_preset_load_t*>(
        plugin->get_extension(plugin, "clap.preset-load/2"));
    ASSERT_NE(presetLoad, nullptr);
    EXPECT_EQ(plugin->get_extension(plugin, "clap.preset-load.draft/2"), presetLoad);
    // Key 2 tells left from right with 800 and 1000, and key 3 moves the third value to 9, so the
    // last row has to bring it back to 3. That row leaves 8000 behind, which the checks further
    // down rely on.
    const struct {
        const char* key;
        double left, right, step;
    } loads[] = {{"2", 800, 1000, 3}, {"3", 100, 100, 9}, {"1", 8000, 8000, 3}};
    for (const auto& load : loads) {
        SCOPED_TRACE(load.key);
        ASSERT_TRUE(
            presetLoad->from_location(plugin, kClapPresetLocationPlugin, nullptr, load.key));
        EXPECT_EQ(instance.value(0), load.left);
        EXPECT_EQ(instance.value(1), load.right);
        EXPECT_EQ(instance.value(2), load.step);
    }
    EXPECT_EQ(host.presetsLoaded, (std::vector<std::string>{"2", "3", "1"}));

    // The loaded values are the current program's: a saved state brings them back.
    Instance other(host);
    ASSERT_TRUE(other.load(instance.save()));
    EXPECT_EQ(other.value(0), 8000.0);

    // Keys run from 0 to 3, so 4 is one past the end; 12 and 1x begin with a valid digit and must
    // still be refused as a whole. The cast gives the list a single element type, which a bare
    // nullptr would prevent.
    for (const char* key : {"4", "-1", "", "12", "1x", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(presetLoad->from_location(plugin, kClapPresetLocationPlugin, nullptr, key));
    }
    EXPECT_FALSE(
        presetLoad->from_location(plugin, kClapPresetLocationFile, "presets/p.preset", "0"));
    // Six bad keys and one file location make seven reports, so the three good loads must have
    // added none.
    EXPECT_EQ(host.presetErrors, 7);
    EXPECT_EQ(instance.value(0), 8000.0);
}

}  // namespace
