// What a host reads from the bundle's description before it loads any code: the plug-in by its
// URI, its name, ports, parameters, state support and editor.

#include "CorvidBundle.h"

#include "source/presets/FactoryPresets.h"
#include "source/processor/parameters/ParameterIds.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/port-groups/port-groups.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
using lv2test::kPluginUri;

// These two terms belong to RDF Schema and RDF, not to LV2, so they are spelled out here while the
// LV2 terms come from the headers' macros.
constexpr const char* kRdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// A parameter's control port as hosts read it: its range and default in the numbers hosts show.
struct ExpectedPort
{
    const char* symbol;
    const char* name;
    // Host numbers can differ from the processor's own: resonance defaults to 3.2 here but to
    // 0.032 in PatchGetTest.cpp, and envelopeAmount to 100 here but to 1 there.
    float defaultValue, minimum, maximum;
    // Compared both ways: a switch must be marked toggled, and a port that is not a switch must
    // not be.
    bool isSwitch;
    const char* unit; // nullptr: LV2 has no unit for it
    bool isLogarithmic;
};

// The number of rows also feeds the port count in the test of the control ports, so a parameter
// added to the plug-in needs a row here, and one taken out must lose its row.
constexpr ExpectedPort kParameterPorts[] = {
    { crvd::ids::cutoff, "Cutoff", 500.0f, 20.0f, 20000.0f, false, LV2_UNITS__hz, true },
    { crvd::ids::resonance, "Resonance", 3.2f, 1.0f, 20.0f, false, nullptr, false },
    { crvd::ids::envelopeAmount, "Attack", 100.0f, 0.0f, 100.0f, false, nullptr, false },
    { crvd::ids::threshold, "Threshold", -35.0f, -80.0f, -10.0f, false, LV2_UNITS__db, false },
    { crvd::ids::outputLevel, "Output Level", 0.0f, -48.0f, 12.0f, false, LV2_UNITS__db, false },
    { crvd::ids::bypass, "Bypass", 0.0f, 0.0f, 1.0f, true, nullptr, false },
    { crvd::ids::bit12, "12bit", 1.0f, 0.0f, 1.0f, true, nullptr, false },
    { crvd::ids::monoSum, "Mono Sum", 0.0f, 0.0f, 1.0f, true, nullptr, false },
    { crvd::ids::saturation, "Saturation", 1.0f, 0.0f, 1.0f, true, nullptr, false },
    { crvd::ids::noise, "Noise", 1.0f, 0.0f, 1.0f, true, nullptr, false },
};

class Lv2DescriptionTest : public lv2test::Lv2BundleTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below use its host. A fatal failure there merely
        // returns from the base's SetUp, so it has to be asked for before the host is touched.
        lv2test::Lv2BundleTest::SetUp();
        if (HasFatalFailure())
            return;
        inputPort = host->uri (LV2_CORE__InputPort);
        outputPort = host->uri (LV2_CORE__OutputPort);
    }

    // The plug-in's ports, in index order, for which `wanted` holds.
    template <typename Predicate>
    static std::vector<const LilvPort*> portsWhere (const LilvPlugin* plugin, Predicate wanted)
    {
        // The pointers are borrowed from the plug-in, so callers free nothing and must not keep
        // them beyond the lilv world. Index order matters to the stereo test, which reads left and
        // right from it.
        std::vector<const LilvPort*> ports;
        for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
            if (const auto* port = lilv_plugin_get_port_by_index (plugin, i); wanted (port))
                ports.push_back (port);
        return ports;
    }

    // The port classes of either direction; members of this class go before the base's host.
    lv2host::Node inputPort, outputPort;
};

TEST_F (Lv2DescriptionTest, NamesThePluginByOurUriWithTheProductNameAndVendor)
{
    // The whole list is compared, so a second plug-in in the bundle fails as surely as a wrong
    // URI.
    EXPECT_EQ (host->pluginUris(), std::vector<std::string> { kPluginUri });

    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    // lilv hands the name over as a new node that the caller owns; the Node wrapper holds it so
    // that no exit from the test has to free it by hand.
    const lv2host::Node name (lilv_plugin_get_name (plugin));
    EXPECT_EQ (lv2host::nodeText (name.get()), "Corvid");
    const lv2host::Node author (lilv_plugin_get_author_name (plugin));
    EXPECT_EQ (lv2host::nodeText (author.get()), "Quarry Lane Systems");

    // The maker has no web address or e-mail: none is published rather than the bundle's own.
    EXPECT_EQ (lv2host::Node (lilv_plugin_get_author_homepage (plugin)), nullptr);
    EXPECT_EQ (lv2host::Node (lilv_plugin_get_author_email (plugin)), nullptr);
}

// Hosts file a plug-in by its class: Corvid is a low-pass filter, an effect.
TEST_F (Lv2DescriptionTest, IsALowpassFilter)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    std::vector<std::string> types = host->objects (lilv_plugin_get_uri (plugin), kRdfType);
    // RDF statements have no order, so both sides are put in alphabetical order. The comparison is
    // exact: an extra class would file the plug-in elsewhere and fails too.
    std::sort (types.begin(), types.end());
    EXPECT_EQ (types, (std::vector<std::string> { LV2_CORE__FilterPlugin, LV2_CORE__LowpassPlugin, LV2_CORE__Plugin }));
}

TEST_F (Lv2DescriptionTest, HasAStereoPairOfAudioPortsEachWay)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);

    const auto audio = host->uri (LV2_CORE__AudioPort);
    // The class list ends at the nullptr, and a port counts when it has both classes, so control
    // inputs and audio outputs stay out of this 2.
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (plugin, audio.get(), inputPort.get(), nullptr), 2u);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (plugin, audio.get(), outputPort.get(), nullptr), 2u);

    // Each pair is the main group, left then right, so hosts wire a stereo track straight.
    for (const auto* direction : { LV2_PORT_GROUPS__mainInput, LV2_PORT_GROUPS__mainOutput })
    {
        SCOPED_TRACE (direction);
        // The link is checked from both ends: the plug-in names its main group here, and inGroup
        // below then finds the ports that name the same group themselves.
        const auto group = host->get (lilv_plugin_get_uri (plugin), direction);
        ASSERT_NE (group, nullptr);
        const auto groupNode = host->uri (LV2_PORT_GROUPS__group);
        const auto inGroup = [&] (const LilvPort* port)
        {
            LilvNodes* groups = lilv_port_get_value (plugin, port, groupNode.get());
            // A port that belongs to no group may give a null list, which is ruled out before the
            // search.
            const bool found = groups != nullptr && lilv_nodes_contains (groups, group.get());
            lilv_nodes_free (groups);
            return found;
        };
        std::vector<std::string> designations;
        for (const auto* port : portsWhere (plugin, inGroup))
        {
            EXPECT_TRUE (lilv_port_is_a (plugin, port, audio.get()));
            const auto designation = host->uri (LV2_CORE__designation);
            LilvNodes* values = lilv_port_get_value (plugin, port, designation.get());
            // A port without a designation adds an empty text instead of being skipped, so the
            // list keeps one entry per port and the mismatch shows at its place.
            designations.push_back (values != nullptr ? lv2host::nodeText (lilv_nodes_get_first (values)) : "");
            lilv_nodes_free (values);
        }
        // Order counts here: if the right port had the lower index, the list would be right, left
        // and fail, although both designations were there.
        EXPECT_EQ (designations, (std::vector<std::string> { LV2_PORT_GROUPS__left, LV2_PORT_GROUPS__right }));
    }
}

// Hosts read a value, a scale and a kind of control from a control port only: a patch property's
// value Ardour neither shows nor saves. Each parameter is a control input port named by its
// string ID, and none is a property.
TEST_F (Lv2DescriptionTest, PublishesTheTenParametersAsControlPortsUnderOurStringIds)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    const auto* subject = lilv_plugin_get_uri (plugin);
    EXPECT_TRUE (host->objects (subject, LV2_PATCH__writable).empty());
    EXPECT_TRUE (host->objects (subject, LV2_PATCH__readable).empty());

    const auto controlPort = host->uri (LV2_CORE__ControlPort);
    const auto toggled = host->uri (LV2_CORE__toggled);
    const auto enumeration = host->uri (LV2_CORE__enumeration);
    // Both classes are needed, since a control port may also be an output, such as one that
    // reports latency.
    const auto isControlInput = [&] (const LilvPort* port)
    {
        return lilv_port_is_a (plugin, port, controlPort.get()) && lilv_port_is_a (plugin, port, inputPort.get());
    };
    // Ten rows and two more make 12. The loop below looks up just the symbols it knows, so this
    // count is what catches a control input that the table does not name.
    EXPECT_EQ (portsWhere (plugin, isControlInput).size(), std::size (kParameterPorts) + 2u)
        << "the parameters, the host's bypass and free-wheeling";

    for (const auto& expected : kParameterPorts)
    {
        SCOPED_TRACE (expected.symbol);
        // The lookup takes the symbol as a plain string node, not as a URI node, so host->uri
        // would not do here.
        const lv2host::Node symbolNode (lilv_new_string (host->world(), expected.symbol));
        const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbolNode.get());
        ASSERT_NE (port, nullptr);
        EXPECT_TRUE (isControlInput (port));
        const lv2host::Node name (lilv_port_get_name (plugin, port));
        EXPECT_EQ (lv2host::nodeText (name.get()), expected.name);

        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (plugin, port, &defaultValue, &minimum, &maximum);
        // The three nodes from lilv_port_get_range belong to the caller. They are wrapped before
        // the assertion, which returns from the test on failure, so they are freed on that path as
        // well. One that the description lacks stays null and stops the test before it is read as
        // a float.
        const lv2host::Node d (defaultValue), lo (minimum), hi (maximum);
        ASSERT_TRUE (d && lo && hi);
        EXPECT_FLOAT_EQ (lilv_node_as_float (d.get()), expected.defaultValue);
        EXPECT_FLOAT_EQ (lilv_node_as_float (lo.get()), expected.minimum);
        EXPECT_FLOAT_EQ (lilv_node_as_float (hi.get()), expected.maximum);
        EXPECT_EQ (lilv_port_has_property (plugin, port, toggled.get()), expected.isSwitch);
        EXPECT_FALSE (lilv_port_has_property (plugin, port, enumeration.get())) << "a switch is a toggle, not a list";
    }
}

TEST_F (Lv2DescriptionTest, PublishesUnitsAndALogarithmicCutoff)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    const auto logarithmic = host->uri (LV2_PORT_PROPS__logarithmic);
    const auto unit = host->uri (LV2_UNITS__unit);
    for (const auto& expected : kParameterPorts)
    {
        SCOPED_TRACE (expected.symbol);
        const lv2host::Node symbolNode (lilv_new_string (host->world(), expected.symbol));
        const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbolNode.get());
        ASSERT_NE (port, nullptr);
        // The units are gathered in a list so that one comparison covers each case: a missing
        // unit, a wrong one, a second one, or a unit on a port that should have none.
        std::vector<std::string> units;
        LilvNodes* values = lilv_port_get_value (plugin, port, unit.get());
        LILV_FOREACH (nodes, it, values)
        units.push_back (lv2host::nodeText (lilv_nodes_get (values, it)));
        lilv_nodes_free (values);
        EXPECT_EQ (units,
                   expected.unit != nullptr ? std::vector<std::string> { expected.unit } : std::vector<std::string> {});
        // Checked for the other ports as well, so a logarithmic mark on, say, the threshold fails;
        // its range of -80 to -10 has no logarithm.
        EXPECT_EQ (lilv_port_has_property (plugin, port, logarithmic.get()), expected.isLogarithmic);
    }
}

// The factory presets, each as the wrapper publishes its program Default: the processor's own state,
// which hosts restore before they set the ports (not a program index the processor does nothing
// with), and every port's value.
std::vector<lv2test::Setting> presetSettings (const crvd::presets::FactoryPreset& preset)
{
    // Starting from the defaults gives a full set: a parameter that the preset does not list is
    // expected at its default, not at what the instance had before. An id that the defaults lack
    // adds nothing.
    auto settings = lv2test::kDefaults;
    for (auto& s : settings)
        for (const auto& [id, value] : preset.values)
            if (std::string (id) == s.id)
                s.value = value;
    return settings;
}

TEST_F (Lv2DescriptionTest, ListsEveryFactoryPresetByItsName)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    const auto presetClass = host->uri (LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related (plugin, presetClass.get());
    std::vector<std::string> labels;
    LILV_FOREACH (nodes, it, presets)
    {
        const auto* preset = lilv_nodes_get (presets, it);
        // A preset's label may stand in a file of its own, which lilv reads on this call, so the
        // label is asked for afterwards. The result is the number of files loaded, or negative on
        // an error; 0 is no failure.
        EXPECT_GE (lilv_world_load_resource (host->world(), preset), 0);
        // A preset without a label is listed by its URI, so the failing comparison tells which one
        // it is.
        labels.push_back (host->getString (preset, kRdfsLabel).value_or ("(no label) " + lv2host::nodeText (preset)));
    }
    lilv_nodes_free (presets);
    std::vector<std::string> names;
    for (const auto& preset : crvd::presets::factoryPresets())
        names.push_back (preset.name);
    // lilv's order need not be that of factoryPresets(), so both lists are sorted. Duplicates stay
    // in, so a preset published twice under one name fails.
    std::sort (labels.begin(), labels.end());
    std::sort (names.begin(), names.end());
    EXPECT_EQ (labels, names);
}

TEST_F (Lv2DescriptionTest, EveryPresetHoldsItsValuesInTheStateAndThePorts)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    const auto presetClass = host->uri (LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related (plugin, presetClass.get());
    std::map<std::string, std::string> uris; // by label
    LILV_FOREACH (nodes, it, presets)
    {
        const auto* preset = lilv_nodes_get (presets, it);
        ASSERT_GE (lilv_world_load_resource (host->world(), preset), 0);
        // The URI is kept as text, so the node list can be freed before the loop below uses the
        // map. A preset without a label lands under the empty name, and the count check below then
        // misses its real one.
        uris[host->getString (preset, kRdfsLabel).value_or ("")] = lv2host::nodeText (preset);
    }
    lilv_nodes_free (presets);

    for (const auto& preset : crvd::presets::factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        ASSERT_EQ (uris.count (preset.name), 1u);
        // Chosen in an instance set away from the defaults, as a host applies it: the processor's
        // state through its own restore, then the ports.
        auto instance = instantiate (48000.0, 64);
        // A fresh instance for each preset keeps the values of the one before from standing in for
        // a value that this one fails to set.
        ASSERT_NE (instance, nullptr);
        // One block with the ports moved makes the processor take up values other than the
        // defaults. Without it, a preset value equal to the default would pass even if restoring
        // did nothing.
        instance->process (lv2host::Signal (2, std::vector<float> (64)), 64,
                           lv2test::asPortValues (lv2test::kAwayFromDefaults));
        ASSERT_EQ (instance->restorePreset (uris[preset.name]), "");
        const auto expected = presetSettings (preset);
        // Here the values are read from the state the instance saves, before a further block runs;
        // the loop below reads the ports. A preset wrong in one of the two places therefore fails
        // in the matching check.
        EXPECT_TRUE (lv2test::haveValues (lv2test::processorValues (*instance, file (preset.slug)), expected))
            << "the state the preset holds";
        // The tolerance grows with the value but not below 0.0001: a cutoff of 500 may be off by
        // 0.05, a level of 0 by 0.0001. A missing port reads as -1.0e9, far outside the range of
        // the parameters, and fails.
        for (const auto& s : expected)
            EXPECT_NEAR (instance->controlInput (s.id).value_or (-1.0e9f), lv2test::hostValueOf (s),
                         1.0e-4f * std::max (1.0f, std::abs (lv2test::hostValueOf (s))))
                << s.id;
    }
}

TEST_F (Lv2DescriptionTest, RequiresOnlyFeaturesEveryLv2HostOffersAndKeepsState)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);

    LilvNodes* required = lilv_plugin_get_required_features (plugin);
    std::vector<std::string> features;
    LILV_FOREACH (nodes, i, required)
    features.push_back (lv2host::nodeText (lilv_nodes_get (required, i)));
    lilv_nodes_free (required);
    // A host refuses a plug-in that requires a feature it does not offer, so the list must match
    // exactly; the sorting takes lilv's order out of the comparison.
    std::sort (features.begin(), features.end());
    std::vector<std::string> offered { LV2_URID__map, LV2_OPTIONS__options, LV2_BUF_SIZE__boundedBlockLength };
    std::sort (offered.begin(), offered.end());
    EXPECT_EQ (features, offered);

    const auto stateInterface = host->uri (LV2_STATE__interface);
    // This asks the description and not the binary: it holds if the bundle declares the state
    // interface, without the plug-in being instantiated.
    EXPECT_TRUE (lilv_plugin_has_extension_data (plugin, stateInterface.get()));
}

TEST_F (Lv2DescriptionTest, OffersTheEditorAsAnEmbeddableX11Ui)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);

    LilvUIs* uis = lilv_plugin_get_uis (plugin);
    ASSERT_EQ (lilv_uis_size (uis), 1u);
    // The UI and the nodes read from it belong to the collection, so uis is freed at the very end,
    // after the last use of ui.
    const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    EXPECT_EQ (lv2host::nodeText (lilv_ui_get_uri (ui)), std::string (kPluginUri) + ":UI");
    const auto x11 = host->uri (LV2_UI__X11UI);
    EXPECT_TRUE (lilv_ui_is_a (ui, x11.get()));
    EXPECT_TRUE (lilv_node_equals (lilv_ui_get_binary_uri (ui), lilv_plugin_get_library_uri (plugin)))
        << "the editor lives in the plug-in's own binary";

    // It reaches the processor directly and embeds into a window the host provides.
    ASSERT_GE (lilv_world_load_resource (host->world(), lilv_ui_get_uri (ui)), 0);
    // These statements about the UI may stand in a file that is read when its resource is loaded,
    // which is why the load comes before the two checks.
    const auto instanceAccess = host->uri (LV2_INSTANCE_ACCESS_URI);
    const auto parent = host->uri (LV2_UI__parent);
    const auto requiredFeature = LV2_CORE__requiredFeature;
    EXPECT_TRUE (host->holds (lilv_ui_get_uri (ui), requiredFeature, instanceAccess.get()));
    EXPECT_TRUE (host->holds (lilv_ui_get_uri (ui), requiredFeature, parent.get()));
    lilv_uis_free (uis);
}
} // namespace
