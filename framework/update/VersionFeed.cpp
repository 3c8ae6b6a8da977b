/*
 * Turns the body of a version feed into a VersionFeed, all or nothing: an unexpected key, a wrong
 * type, a malformed version or an unacceptable link rejects the whole feed. Size and nesting
 * limits are applied first, then the members are checked from the root inwards and copied as they
 * pass.
 */
#include "VersionFeed.h"

#include "SemanticVersion.h"
#include "WebUrl.h"
#include "framework/json/HardenedJson.h"

namespace qlk::update
{
namespace
{
using Json = nlohmann::json;

// The member, when present and of the wanted type.
const Json* findString (const Json& object, const char* key)
{
    const auto it = object.find (key);
    return it != object.end() && it->is_string() ? &*it : nullptr;
}

const Json* findObject (const Json& object, const char* key)
{
    const auto it = object.find (key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

// The result points into the section's own JSON, so it is valid only while that document lives;
// parseVersionFeed copies the text before its root goes away.
const std::string* findVersion (const Json& section)
{
    const auto* version = findString (section, "version");
    if (version == nullptr || ! parseSemanticVersion (version->get_ref<const std::string&>()))
        return nullptr;
    return &version->get_ref<const std::string&>();
}
} // namespace

std::optional<VersionFeed> parseVersionFeed (std::string_view body, std::string_view expectedSku)
{
    if (body.empty() || body.size() > kMaxFeedBytes)
        return std::nullopt;

    const auto root = json::parseHardened (body, kMaxFeedBytes, kMaxFeedDepth);
    if (! root.is_object() || ! json::hasOnlyAllowedKeys (root, { "sku", "desktop", "mobile" }))
        return std::nullopt;

    VersionFeed feed;

    const auto* sku = findString (root, "sku");
    if (sku == nullptr || sku->get_ref<const std::string&>().empty()
        || sku->get_ref<const std::string&>() != expectedSku)
        return std::nullopt;
    feed.sku = sku->get_ref<const std::string&>();

    const auto* desktop = findObject (root, "desktop");
    if (desktop == nullptr || ! json::hasOnlyAllowedKeys (*desktop, { "version", "downloads" }))
        return std::nullopt;

    const auto* desktopVersion = findVersion (*desktop);
    if (desktopVersion == nullptr)
        return std::nullopt;
    feed.desktopVersion = *desktopVersion;

    const auto* downloads = findObject (*desktop, "downloads");
    if (downloads == nullptr || ! json::hasOnlyAllowedKeys (*downloads, kDownloadPlatformKeys))
        return std::nullopt;

    // Slot i belongs to key i, the numbering DownloadCandidates uses. A key the feed lacks leaves
    // its slot untouched, while a bad link rejects the feed even when it is for another platform.
    for (std::size_t i = 0; i < kDownloadPlatformKeys.size(); ++i)
    {
        const auto it = downloads->find (std::string (kDownloadPlatformKeys[i]));
        if (it == downloads->end())
            continue;
        if (! it->is_string() || ! isAcceptableWebUrl (it->get_ref<const std::string&>()))
            return std::nullopt;
        feed.downloads[i] = it->get_ref<const std::string&>();
    }

    // The mobile section is optional and validated without being stored. Testing for the key first
    // keeps an absent section, which is fine, apart from one of the wrong type, for which
    // findObject also returns null.
    if (root.contains ("mobile"))
    {
        const auto* mobile = findObject (root, "mobile");
        if (mobile == nullptr || ! json::hasOnlyAllowedKeys (*mobile, { "version" })
            || findVersion (*mobile) == nullptr)
            return std::nullopt;
    }

    return feed;
}
} // namespace qlk::update
