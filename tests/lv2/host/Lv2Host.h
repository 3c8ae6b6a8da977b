#pragma once

#include "UridMap.h"

#include <lilv/lilv.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lv2host
{
struct NodeDeleter
{
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

// What a host application holds for its whole run: the lilv world with every bundle of its LV2
// path loaded, and the URI table all plug-ins and saved states share.
class Lv2Host
{
public:
    // Loads the bundles in `lv2Path` (folders separated by ':') and nothing else: not the
    // user's ~/.lv2, not the system's folders.
    explicit Lv2Host (const std::string& lv2Path);
    ~Lv2Host();

    LilvWorld* world() const { return lilvWorld; }
    UridMap& urids() { return uridMap; }

    // The plug-in with this URI, its whole description loaded; nullptr when there is none.
    const LilvPlugin* findPlugin (const std::string& uri) const;
    std::vector<std::string> pluginUris() const;

    Node uri (const std::string& text) const { return Node (lilv_new_uri (lilvWorld, text.c_str())); }

    // The single value of `predicate` on `subject` in any loaded description.
    Node get (const LilvNode* subject, const std::string& predicate) const;
    std::optional<std::string> getString (const LilvNode* subject, const std::string& predicate) const;
    std::optional<float> getFloat (const LilvNode* subject, const std::string& predicate) const;

    // Whether the statement (subject, predicate, object) is in a loaded description.
    bool holds (const LilvNode* subject, const std::string& predicate, const LilvNode* object) const;

    // Every object of `predicate` on `subject`, as URIs (or literal texts).
    std::vector<std::string> objects (const LilvNode* subject, const std::string& predicate) const;

    Lv2Host (const Lv2Host&) = delete;
    Lv2Host& operator= (const Lv2Host&) = delete;

private:
    LilvWorld* lilvWorld;
    UridMap uridMap;
};

std::string nodeText (const LilvNode* node);
} // namespace lv2host
