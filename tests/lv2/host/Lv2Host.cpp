/*
 * Wraps a lilv world so that callers can look up plug-ins and query their descriptions with C++
 * strings and owning nodes. The constructor fills the world from one path, and the queries then
 * turn a predicate's text into a temporary URI node and ask the world. Results come back as copies
 * or owned nodes, except the plug-in pointer, which belongs to the world.
 */
#include "Lv2Host.h"

namespace lv2host
{
Lv2Host::Lv2Host (const std::string& lv2Path) : lilvWorld (lilv_world_new())
{
    LilvNode* path = lilv_new_string (lilvWorld, lv2Path.c_str());
    // The path must be set before loading, or lilv would search its default folders. lilv keeps
    // its own copy of the node.
    lilv_world_set_option (lilvWorld, LILV_OPTION_LV2_PATH, path);
    lilv_node_free (path);
    lilv_world_load_all (lilvWorld);
}

// Plug-in pointers and nodes obtained from this world must not be used after this, so they have to
// go before the host does.
Lv2Host::~Lv2Host() { lilv_world_free (lilvWorld); }

const LilvPlugin* Lv2Host::findPlugin (const std::string& uriText) const
{
    const auto node = uri (uriText);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (lilvWorld), node.get());
    // lilv reads a plug-in's data files on demand; the parameters are asked of the world, so
    // its description is loaded first, as a host does before it shows them.
    if (plugin != nullptr)
        lilv_world_load_resource (lilvWorld, node.get());
    return plugin;
}

std::vector<std::string> Lv2Host::pluginUris() const
{
    std::vector<std::string> result;
    const LilvPlugins* plugins = lilv_world_get_all_plugins (lilvWorld);
    // The first argument is the prefix of lilv's collection functions, not a variable. The
    // collection belongs to the world and is not freed here.
    LILV_FOREACH (plugins, i, plugins)
    result.push_back (nodeText (lilv_plugin_get_uri (lilv_plugins_get (plugins, i))));
    return result;
}

Node Lv2Host::get (const LilvNode* subject, const std::string& predicate) const
{
    const auto p = uri (predicate);
    // The null object is a wildcard. lilv hands over a new node, which the returned Node frees.
    return Node (lilv_world_get (lilvWorld, subject, p.get(), nullptr));
}

std::optional<std::string> Lv2Host::getString (const LilvNode* subject, const std::string& predicate) const
{
    const auto value = get (subject, predicate);
    if (value == nullptr)
        return std::nullopt;
    return nodeText (value.get());
}

std::optional<float> Lv2Host::getFloat (const LilvNode* subject, const std::string& predicate) const
{
    const auto value = get (subject, predicate);
    // Turtle may write a whole number such as 1 without a decimal point, which lilv reads as an
    // integer, so both kinds count.
    if (value == nullptr || ! (lilv_node_is_float (value.get()) || lilv_node_is_int (value.get())))
        return std::nullopt;
    return lilv_node_as_float (value.get());
}

bool Lv2Host::holds (const LilvNode* subject, const std::string& predicate, const LilvNode* object) const
{
    const auto p = uri (predicate);
    return lilv_world_ask (lilvWorld, subject, p.get(), object);
}

std::vector<std::string> Lv2Host::objects (const LilvNode* subject, const std::string& predicate) const
{
    const auto p = uri (predicate);
    LilvNodes* nodes = lilv_world_find_nodes (lilvWorld, subject, p.get(), nullptr);
    std::vector<std::string> result;
    LILV_FOREACH (nodes, i, nodes)
    result.push_back (nodeText (lilv_nodes_get (nodes, i)));
    // Unlike the world's plug-in list, this collection is the caller's to free, after its texts
    // are copied.
    lilv_nodes_free (nodes);
    return result;
}

std::string nodeText (const LilvNode* node)
{
    if (node == nullptr)
        return {};
    if (lilv_node_is_uri (node))
        return lilv_node_as_uri (node);
    const char* text = lilv_node_as_string (node);
    return text != nullptr ? text : std::string();
}
} // namespace lv2host
