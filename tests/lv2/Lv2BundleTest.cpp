// The built bundle as lilv (the LV2 hosts' library) reads it, against the
// VST 2.x module: name, maker and class, the ports' defaults (program 0),
// the slope's scale points (the module's texts and orders), and the presets
// (the four factory programs, names and values).
#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/StateChunk.h"
#include "tests/support/ModuleHost.h"

namespace {

// A missing node becomes an empty string, because building a std::string from a null pointer is
// undefined. A failed lookup then shows as a text mismatch instead of a crash.
std::string text(const LilvNode* node) {
    return node != nullptr && lilv_node_as_string(node) != nullptr ? lilv_node_as_string(node) : "";
}

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The system's LV2 specifications (the class hierarchy), then the
        // bundle of the build alone.
        setenv("LV2_PATH", "/usr/lib/lv2", 1);
        world = lilv_world_new();
        // The specifications have to be loaded for lilv to resolve the plugin's class.
        lilv_world_load_all(world);
        // The path ends in a slash because lilv expects a bundle URI to name a directory.
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, TOVERA_LV2_BUNDLE_PATH "/");
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
        LilvNode* uri = lilv_new_uri(world, "urn:quenz:tovera");
        // The plugin belongs to the world and is not freed on its own; it is valid until
        // lilv_world_free.
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin, nullptr);
        effect = vst.open();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion stopped SetUp early, and then the effect may still
        // be null.
        if (effect != nullptr) vst.close(effect);
        lilv_world_free(world);
    }
    // Returns null for an unknown symbol. The port belongs to the plugin, so only the lookup node
    // is freed here.
    const LilvPort* port(const char* symbol) {
        LilvNode* node = lilv_new_string(world, symbol);
        const LilvPort* found = lilv_plugin_get_port_by_symbol(plugin, node);
        lilv_node_free(node);
        return found;
    }
    // The buffer starts zeroed, so an opcode that writes nothing gives an empty string.
    std::string vstText(VstInt32 opcode, VstInt32 index = 0) {
        char buffer[256] = {};
        vst.dispatch(effect, opcode, index, 0, buffer);
        return buffer;
    }
    // Program p's three plain values from the module's bank chunk.
    std::vector<float> vstProgram(int p) {
        void* data = nullptr;
        const auto size = vst.dispatch(effect, effGetChunk, 0, 0, &data);
        // An EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value.
        EXPECT_EQ(size, static_cast<VstIntPtr>(state_chunk::kBankSize));
        const auto* chunk = static_cast<const unsigned char*>(data);
        // The two cutoffs are returned as stored. The slope is stored as a fraction and multiplied
        // by 6 to match the scale of the LV2 port, so a stored 0.5 becomes 3.
        return {state_chunk::readValue(chunk, state_chunk::valueOffset(p, 0)),
                state_chunk::readValue(chunk, state_chunk::valueOffset(p, 1)),
                state_chunk::readValue(chunk, state_chunk::valueOffset(p, 2)) * 6.0f};
    }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    ModuleHost vst;
    AEffect* effect = nullptr;
};

TEST_F(BundleTest, NameMakerAndClassAreTheProducts) {
    // The name and author nodes are handed to the caller and must be freed; the class URI further
    // down belongs to the world and must not be.
    LilvNode* name = lilv_plugin_get_name(plugin);
    EXPECT_EQ(text(name), vstText(effGetEffectName));
    lilv_node_free(name);
    LilvNode* maker = lilv_plugin_get_author_name(plugin);
    EXPECT_EQ(text(maker), vstText(effGetVendorString));
    lilv_node_free(maker);
    EXPECT_EQ(text(lilv_plugin_class_get_uri(lilv_plugin_get_class(plugin))),
              "http://lv2plug.in/ns/lv2core#HighpassPlugin");
    EXPECT_EQ(lilv_plugin_get_num_ports(plugin), 8u);
}

TEST_F(BundleTest, CutoffsAreLogarithmicHertzAndTheSlopeDecibelsPerOctave) {
    LilvNode* unit = lilv_new_uri(world, "http://lv2plug.in/ns/extensions/units#unit");
    LilvNode* symbol = lilv_new_uri(world, "http://lv2plug.in/ns/extensions/units#symbol");
    LilvNode* logarithmic = lilv_new_uri(world, "http://lv2plug.in/ns/ext/port-props#logarithmic");
    for (const char* cutoff : {"left_cutoff", "right_cutoff"}) {
        LilvNodes* units = lilv_port_get_value(plugin, port(cutoff), unit);
        ASSERT_EQ(lilv_nodes_size(units), 1u) << cutoff;
        EXPECT_EQ(text(lilv_nodes_get_first(units)), "http://lv2plug.in/ns/extensions/units#hz");
        lilv_nodes_free(units);
        EXPECT_TRUE(lilv_port_has_property(plugin, port(cutoff), logarithmic));
    }
    LilvNodes* units = lilv_port_get_value(plugin, port("slope"), unit);
    ASSERT_EQ(lilv_nodes_size(units), 1u);
    // The slope's unit is described in the bundle by a node of its own, so its symbol is looked up
    // through that node and compared with the module's label for parameter 2.
    LilvNode* shown = lilv_world_get(world, lilv_nodes_get_first(units), symbol, nullptr);
    EXPECT_EQ(text(shown), vstText(effGetParamLabel, 2));
    lilv_node_free(shown);
    lilv_nodes_free(units);
    lilv_node_free(unit);
    lilv_node_free(symbol);
    lilv_node_free(logarithmic);
}

TEST_F(BundleTest, ControlDefaultsAreProgramZero) {
    const std::vector<float> program = vstProgram(0);
    const char* symbols[] = {"left_cutoff", "right_cutoff", "slope"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(symbols[i]);
        const LilvPort* found = port(symbols[i]);
        // This must stop the test, since the range query below needs a real port.
        ASSERT_NE(found, nullptr);
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        // All three nodes belong to the caller, so the minimum and maximum are freed even though
        // only the default is compared.
        lilv_port_get_range(plugin, found, &def, &min, &max);
        // The comparison is exact: the number written in the bundle must read back as the very
        // float the module stores.
        EXPECT_EQ(lilv_node_as_float(def), program[static_cast<std::size_t>(i)]);
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
    }
}

TEST_F(BundleTest, SlopeScalePointsAreTheModulesStepsAndTexts) {
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, port("slope"));
    ASSERT_NE(points, nullptr);
    // The map sorts the points by value, so the order in which lilv returns them does not matter.
    // Two points with the same value would merge and fail the size check below.
    std::map<float, std::string> byValue;
    LILV_FOREACH(scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        byValue[lilv_node_as_float(lilv_scale_point_get_value(point))] =
            text(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(points);
    ASSERT_EQ(byValue.size(), 10u);
    int step = 0;
    for (const auto& [value, label] : byValue) {
        // Walks the parameter through its ten steps, 0/9 to 9/9, in the same ascending order as
        // the map. Step 3 sets 0.333 and is matched with the fourth smallest scale point.
        effect->setParameter(effect, 2, static_cast<float>(step) / 9.0f);
        const std::string display = vstText(effGetParamDisplay, 2);
        // The module may pad its display text on the left, while the bundle's label has none, so
        // leading spaces are cut before the unit is added.
        EXPECT_EQ(label, display.substr(display.find_first_not_of(' ')) + " " +
                             vstText(effGetParamLabel, 2));
        // The chunk is fetched again after each setParameter, and program 0, the current one in a
        // newly opened effect, must now hold the slope just set.
        EXPECT_EQ(value, vstProgram(0)[2]) << label;
        ++step;
    }
}

TEST_F(BundleTest, PresetsAreTheFactoryProgramsWithTheirNames) {
    LilvNode* presetClass = lilv_new_uri(world, "http://lv2plug.in/ns/ext/presets#Preset");
    LilvNodes* presets = lilv_plugin_get_related(plugin, presetClass);
    lilv_node_free(presetClass);
    std::map<std::string, std::vector<float>> found;  // name -> left, right, slope
    LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        // Until this call lilv knows little more than the preset's URI; its label and port values
        // are in a file of its own that has to be loaded first.
        lilv_world_load_resource(world, preset);
        LilvNode* labelPredicate =
            lilv_new_uri(world, "http://www.w3.org/2000/01/rdf-schema#label");
        LilvNode* label = lilv_world_get(world, preset, labelPredicate, nullptr);
        // A port the preset does not set stays at -1, so it cannot pass for a real value of 0.
        std::vector<float> values(3, -1.0f);
        LilvNode* portPredicate = lilv_new_uri(world, "http://lv2plug.in/ns/lv2core#port");
        LilvNode* symbolPredicate = lilv_new_uri(world, "http://lv2plug.in/ns/lv2core#symbol");
        LilvNode* valuePredicate = lilv_new_uri(world, "http://lv2plug.in/ns/ext/presets#value");
        // The null object is a wildcard, so this finds every port entry of the preset.
        LilvNodes* ports = lilv_world_find_nodes(world, preset, portPredicate, nullptr);
        LILV_FOREACH(nodes, p, ports) {
            const LilvNode* entry = lilv_nodes_get(ports, p);
            LilvNode* symbol = lilv_world_get(world, entry, symbolPredicate, nullptr);
            LilvNode* value = lilv_world_get(world, entry, valuePredicate, nullptr);
            const std::string name = text(symbol);
            // Maps the symbol to the position used by vstProgram; other ports get -1 and are
            // skipped.
            const int index = name == "left_cutoff"    ? 0
                              : name == "right_cutoff" ? 1
                              : name == "slope"        ? 2
                                                       : -1;
            if (index >= 0 && value != nullptr) {
                values[static_cast<std::size_t>(index)] = lilv_node_as_float(value);
            }
            lilv_node_free(symbol);
            lilv_node_free(value);
        }
        lilv_nodes_free(ports);
        // Presets that share a label would overwrite each other here and leave fewer than four
        // entries for the check below.
        found[text(label)] = values;
        lilv_node_free(label);
        lilv_node_free(labelPredicate);
        lilv_node_free(portPredicate);
        lilv_node_free(symbolPredicate);
        lilv_node_free(valuePredicate);
    }
    lilv_nodes_free(presets);
    ASSERT_EQ(found.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        char name[64] = {};
        ASSERT_EQ(vst.dispatch(effect, effGetProgramNameIndexed, p, 0, name), 1);
        SCOPED_TRACE(name);
        // Checked before the lookup by name, because operator[] would insert an empty entry for a
        // missing preset.
        ASSERT_EQ(found.count(name), 1u);
        // Compares all three values exactly, in the order left, right, slope.
        EXPECT_EQ(found[name], vstProgram(p));
    }
}

}  // namespace
