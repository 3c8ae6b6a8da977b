#pragma once

#include <lv2/urid/urid.h>

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lv2host
{
// The host's URI table, handed to the plug-in and to lilv as the urid:map and urid:unmap
// features. The plug-in may map from its own threads, so every look-up takes the lock.
class UridMap
{
public:
    UridMap();

    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid) const; // nullptr for an id never handed out

    LV2_URID_Map* mapFeatureData() { return &mapData; }
    LV2_URID_Unmap* unmapFeatureData() { return &unmapData; }

    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

private:
    mutable std::mutex lock;
    std::unordered_map<std::string, LV2_URID> ids;
    std::deque<std::string> uris; // uris[id - 1]; a deque keeps the handed-out texts in place
    LV2_URID_Map mapData;
    LV2_URID_Unmap unmapData;
};
} // namespace lv2host
