// What a host reads from the bundle's description before it loads any code: the plug-in by its
// URI, its name, ports, parameters, state support and editor.

#include "CorvidBundle.h"

#include "source/processor/ParameterIds.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/port-groups/port-groups.h>
#include <lv2/port-props/port-props.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using lv2test::kPluginUri;
using lv2test::parameterUri;

constexpr const char* kRdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char* kRdfsRange = "http://www.w3.org/2000/01/rdf-schema#range";
constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// What the description must say about one parameter. The numbers are compared without tolerance,
// so they are written as the floats the plug-in publishes.
struct ExpectedParameter
{
    const char* stringId;
    const char* label;
    float defaultValue, minimum, maximum;
    bool isSwitch;
    const char* unit; // nullptr: LV2 has no unit for it
    bool isLogarithmic;
};

// Shared by the tests below. The published lists are compared with it as a whole, so a parameter
// added to or dropped from the plug-in needs the same change here. The five switches all run from
// 0 to 1.
constexpr ExpectedParameter kParameters[] = {
    { crvd::ids::cutoff, "Cutoff", 500.0f, 20.0f, 20000.0f, false, LV2_UNITS__hz, true },
    { crvd::ids::resonance, "Resonance", 0.032f, 0.01f, 0.2f, false, nullptr, false },
    { crvd::ids::envelopeAmount, "Attack", 1.0f, 0.0f, 1.0f, false, nullptr, false },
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
        lv2test::Lv2BundleTest::SetUp();
        // A failed ASSERT in the base's SetUp returns from that function only; without this test
        // the lines below could use a host that was never made.
        if (HasFatalFailure())
            return;
        inputPort = host->uri (LV2_CORE__InputPort);
        outputPort = host->uri (LV2_CORE__OutputPort);
    }

    // The plug-in's ports, in index order, for which `wanted` holds.
    template <typename Predicate>
    static std::vector<const LilvPort*> portsWhere (const LilvPlugin* plugin, Predicate wanted)
    {
        // The pointers are borrowed: lilv's plug-in owns its ports, so they must not be freed, nor
        // kept after the host is gone.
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
    // Compares the whole list, so a second plug-in in the build folder fails here as surely as a
    // missing one.
    EXPECT_EQ (host->pluginUris(), std::vector<std::string> { kPluginUri });

    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    // lilv hands the name and author nodes over to the caller, so each goes into a Node; the class
    // and its URI stay lilv's own and are used as they are.
    const lv2host::Node name (lilv_plugin_get_name (plugin));
    EXPECT_EQ (lv2host::nodeText (name.get()), "Corvid");
    const lv2host::Node author (lilv_plugin_get_author_name (plugin));
    EXPECT_EQ (lv2host::nodeText (author.get()), "Quarry Lane Systems");
    EXPECT_STREQ (lilv_node_as_uri (lilv_plugin_class_get_uri (lilv_plugin_get_class (plugin))), LV2_CORE__Plugin)
        << "an effect, not an instrument";
}

TEST_F (Lv2DescriptionTest, HasAStereoPairOfAudioPortsEachWay)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);

    const auto audio = host->uri (LV2_CORE__AudioPort);
    // Counts the ports that belong to all the classes listed, here audio and input together; the
    // null pointer ends the variable argument list and must stay.
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (plugin, audio.get(), inputPort.get(), nullptr), 2u);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (plugin, audio.get(), outputPort.get(), nullptr), 2u);

    // Each pair is the main group, left then right, so hosts wire a stereo track straight.
    for (const auto* direction : { LV2_PORT_GROUPS__mainInput, LV2_PORT_GROUPS__mainOutput })
    {
        SCOPED_TRACE (direction);
        // Asks for the object of the statement "this plug-in, main input (or output), ?", which is
        // the group that the ports must then name as their own.
        const auto group = host->get (lilv_plugin_get_uri (plugin), direction);
        ASSERT_NE (group, nullptr);
        const auto groupNode = host->uri (LV2_PORT_GROUPS__group);
        const auto inGroup = [&] (const LilvPort* port) {
            LilvNodes* groups = lilv_port_get_value (plugin, port, groupNode.get());
            // The value list is null when lilv has nothing to return, which counts as not being in
            // the group. The answer is taken before the list is freed, because the nodes in it go
            // with it.
            const bool found = groups != nullptr && lilv_nodes_contains (groups, group.get());
            lilv_nodes_free (groups);
            return found;
        };
        // Filled in port index order, so the comparison at the end checks three things at once:
        // that left comes before right, that there is no third port in the group, and that none
        // lacks a designation, which would show up as an empty text.
        std::vector<std::string> designations;
        for (const auto* port : portsWhere (plugin, inGroup))
        {
            EXPECT_TRUE (lilv_port_is_a (plugin, port, audio.get()));
            const auto designation = host->uri (LV2_CORE__designation);
            LilvNodes* values = lilv_port_get_value (plugin, port, designation.get());
            designations.push_back (values != nullptr ? lv2host::nodeText (lilv_nodes_get_first (values)) : "");
            lilv_nodes_free (values);
        }
        EXPECT_EQ (designations, (std::vector<std::string> { LV2_PORT_GROUPS__left, LV2_PORT_GROUPS__right }));
    }
}

TEST_F (Lv2DescriptionTest, TakesParameterChangesAsPatchMessagesOnItsControlPort)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);

    const auto atomPort = host->uri (LV2_ATOM__AtomPort);
    const auto control = host->uri (LV2_CORE__control);
    // Looks for a port that is both an input and designated as control. An output with the same
    // designation does not satisfy it.
    const auto* port = lilv_plugin_get_port_by_designation (plugin, inputPort.get(), control.get());
    ASSERT_NE (port, nullptr) << "no atom input designated lv2:control";
    EXPECT_TRUE (lilv_port_is_a (plugin, port, atomPort.get()));
    const auto patchMessage = host->uri (LV2_PATCH__Message);
    EXPECT_TRUE (lilv_port_supports_event (plugin, port, patchMessage.get()));

    // No parameter is a control port: hosts automate them through the patch properties alone.
    const auto controlPort = host->uri (LV2_CORE__ControlPort);
    const auto isControlPort = [&] (const LilvPort* port) { return lilv_port_is_a (plugin, port, controlPort.get()); };
    // Control ports as such are allowed, like the "enabled" port the bypass test switches. Only
    // one whose symbol equals a parameter's string ID fails, since that parameter would then be
    // offered to the host twice.
    for (const auto* port : portsWhere (plugin, isControlPort))
    {
        const std::string symbol = lv2host::nodeText (lilv_port_get_symbol (plugin, port));
        for (const auto& expected : kParameters)
            EXPECT_NE (symbol, expected.stringId);
    }
}

TEST_F (Lv2DescriptionTest, PublishesTheTenParametersUnderOurStringIds)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);
    const auto* subject = lilv_plugin_get_uri (plugin);

    std::vector<std::string> expectedUris;
    for (const auto& expected : kParameters)
        expectedUris.push_back (parameterUri (expected.stringId));
    // Statements in an RDF description have no order, so both sides are sorted before they are
    // compared. The argument is taken by value, which leaves the caller's list as it was.
    auto sorted = [] (std::vector<std::string> v) {
        std::sort (v.begin(), v.end());
        return v;
    };
    // Writable lets a host set the property and readable lets it ask for the value. Both lists
    // must hold exactly the ten URIs, so a parameter published in one of them only is caught.
    EXPECT_EQ (sorted (host->objects (subject, LV2_PATCH__writable)), sorted (expectedUris));
    EXPECT_EQ (sorted (host->objects (subject, LV2_PATCH__readable)), sorted (expectedUris));

    // The prefix macro and "Parameter" are adjacent string literals, which the compiler joins into
    // one URI.
    const auto parameterClass = host->uri (LV2_CORE_PREFIX "Parameter");
    const auto toggled = host->uri (LV2_CORE__toggled);
    const auto enumeration = host->uri (LV2_CORE__enumeration);
    for (const auto& expected : kParameters)
    {
        SCOPED_TRACE (expected.stringId);
        const auto parameter = host->uri (parameterUri (expected.stringId));
        EXPECT_TRUE (host->holds (parameter.get(), kRdfType, parameterClass.get()));
        EXPECT_EQ (host->getString (parameter.get(), kRdfsLabel), expected.label);
        // Hosts take a property's kind from its one range: a switch is a toggle only as atom:Bool.
        EXPECT_EQ (host->objects (parameter.get(), kRdfsRange),
                   std::vector<std::string> { expected.isSwitch ? LV2_ATOM__Bool : LV2_ATOM__Float });
        // Exact comparisons: cutoff, for one, must read back as 500, 20 and 20000, with no
        // rounding on the way through the text of the description.
        EXPECT_EQ (host->getFloat (parameter.get(), LV2_CORE__default), expected.defaultValue);
        EXPECT_EQ (host->getFloat (parameter.get(), LV2_CORE__minimum), expected.minimum);
        EXPECT_EQ (host->getFloat (parameter.get(), LV2_CORE__maximum), expected.maximum);
        // Checked in both directions: the five switches must carry the toggled property and the
        // five continuous parameters must not.
        EXPECT_EQ (host->holds (parameter.get(), LV2_CORE__portProperty, toggled.get()), expected.isSwitch);
        EXPECT_FALSE (host->holds (parameter.get(), LV2_CORE__portProperty, enumeration.get()))
            << "a switch is a toggle, not a list to choose from";
    }
}

TEST_F (Lv2DescriptionTest, PublishesUnitsAndALogarithmicCutoff)
{
    ASSERT_NE (corvid(), nullptr); // loads the plug-in's description
    const auto logarithmic = host->uri (LV2_PORT_PROPS__logarithmic);
    for (const auto& expected : kParameters)
    {
        SCOPED_TRACE (expected.stringId);
        const auto parameter = host->uri (parameterUri (expected.stringId));
        // The list of units must match in full. Threshold must give decibels and nothing else,
        // while resonance, with a null unit in the table, must give an empty list, so a unit added
        // there by mistake fails.
        EXPECT_EQ (host->objects (parameter.get(), LV2_UNITS__unit),
                   expected.unit != nullptr ? std::vector<std::string> { expected.unit } : std::vector<std::string> {});
        // True for cutoff alone; a logarithmic mark on any other parameter fails as well.
        EXPECT_EQ (host->holds (parameter.get(), LV2_CORE__portProperty, logarithmic.get()), expected.isLogarithmic);
    }
}

TEST_F (Lv2DescriptionTest, RequiresOnlyFeaturesEveryLv2HostOffersAndKeepsState)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);

    // The caller owns this collection. The texts are copied out before it is freed, so the
    // comparison does not depend on it.
    LilvNodes* required = lilv_plugin_get_required_features (plugin);
    std::vector<std::string> features;
    LILV_FOREACH (nodes, i, required)
        features.push_back (lv2host::nodeText (lilv_nodes_get (required, i)));
    lilv_nodes_free (required);
    std::sort (features.begin(), features.end());
    // The two sorted lists must be equal, not merely overlap: a fourth required feature would keep
    // the plug-in from loading in hosts that lack it, and one that disappears is noticed too.
    std::vector<std::string> offered { LV2_URID__map, LV2_OPTIONS__options, LV2_BUF_SIZE__boundedBlockLength };
    std::sort (offered.begin(), offered.end());
    EXPECT_EQ (features, offered);

    // Looks at the extension data the description declares; no state is saved or restored here.
    const auto stateInterface = host->uri (LV2_STATE__interface);
    EXPECT_TRUE (lilv_plugin_has_extension_data (plugin, stateInterface.get()));
}

TEST_F (Lv2DescriptionTest, OffersTheEditorAsAnEmbeddableX11Ui)
{
    const auto* plugin = corvid();
    ASSERT_NE (plugin, nullptr);

    // The collection belongs to the caller, but the UI taken from it is only borrowed, so the
    // collection has to outlive the last use of `ui`.
    LilvUIs* uis = lilv_plugin_get_uis (plugin);
    ASSERT_EQ (lilv_uis_size (uis), 1u);
    const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    EXPECT_EQ (lv2host::nodeText (lilv_ui_get_uri (ui)), std::string (kPluginUri) + ":UI");
    const auto x11 = host->uri (LV2_UI__X11UI);
    EXPECT_TRUE (lilv_ui_is_a (ui, x11.get()));
    // Compares the file the UI is loaded from with the plug-in's own library, as URIs.
    EXPECT_TRUE (lilv_node_equals (lilv_ui_get_binary_uri (ui), lilv_plugin_get_library_uri (plugin)))
        << "the editor lives in the plug-in's own binary";

    // It reaches the processor directly and embeds into a window the host provides.
    ASSERT_GE (lilv_world_load_resource (host->world(), lilv_ui_get_uri (ui)), 0);
    // The load above reads the further files the UI's description refers to and gives a negative
    // number on error. It has to come before these queries, which could otherwise miss features
    // stated only in such a file.
    const auto instanceAccess = host->uri (LV2_INSTANCE_ACCESS_URI);
    const auto parent = host->uri (LV2_UI__parent);
    const auto requiredFeature = LV2_CORE__requiredFeature;
    EXPECT_TRUE (host->holds (lilv_ui_get_uri (ui), requiredFeature, instanceAccess.get()));
    EXPECT_TRUE (host->holds (lilv_ui_get_uri (ui), requiredFeature, parent.get()));
    // Comes last because `ui` and the URI taken from it are used right up to the check above.
    lilv_uis_free (uis);
}
} // namespace
