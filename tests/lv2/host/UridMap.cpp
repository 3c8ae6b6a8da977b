/*
 * Numbers URIs from 1 in the order they are first mapped and turns the numbers back into text, for
 * C++ callers and, through two feature structs, for C ones.
 */
#include "UridMap.h"

namespace lv2host
{
UridMap::UridMap()
{
    mapData.handle = this;
    mapData.map = [] (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<UridMap*> (handle)->map (uri);
    };
    unmapData.handle = this;
    unmapData.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        return static_cast<UridMap*> (handle)->unmap (urid);
    };
}

LV2_URID UridMap::map (const char* uri)
{
    if (uri == nullptr)
        return 0;

    const std::lock_guard<std::mutex> guard (lock);
    // The next id is only a proposal: with two URIs stored, a new one becomes 3, while a known one
    // keeps its id.
    const auto [entry, added] = ids.emplace (uri, static_cast<LV2_URID> (uris.size() + 1));
    if (added)
        uris.push_back (entry->first);
    return entry->second;
}

const char* UridMap::unmap (LV2_URID urid) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (urid == 0 || urid > uris.size())
        return nullptr;
    return uris[urid - 1].c_str();
}
} // namespace lv2host
