/*
 * Provides the objects a plug-in asks its host for: typed attribute lists, messages that carry
 * one, and the host context that creates both. An attribute list keeps a single variant per ID, so
 * a setter replaces whatever was stored there, even of another type. A getter succeeds only when
 * the stored alternative is exactly its own type; otherwise it fails and leaves its outputs alone.
 */
#include "HostApplication.h"

#include "Vst3Strings.h"

#include <algorithm>
#include <cstring>

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API HostAttributeList::setInt (AttrID id, int64 value)
{
    values[id] = value;
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getInt (AttrID id, int64& value)
{
    // A missing ID and a value of another type give the same result, with no conversion: after
    // setFloat, getInt on that ID returns kResultFalse.
    const auto it = values.find (id);
    if (it == values.end() || ! std::holds_alternative<int64> (it->second))
        return kResultFalse;
    value = std::get<int64> (it->second);
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setFloat (AttrID id, double value)
{
    values[id] = value;
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getFloat (AttrID id, double& value)
{
    const auto it = values.find (id);
    if (it == values.end() || ! std::holds_alternative<double> (it->second))
        return kResultFalse;
    value = std::get<double> (it->second);
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setString (AttrID id, const Vst::TChar* string)
{
    // A null string is stored as empty text, so it still counts as set.
    std::u16string text;
    for (auto* c = string; c != nullptr && *c != 0; ++c)
        text += static_cast<char16_t> (*c);
    values[id] = text;
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getString (AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    const auto it = values.find (id);
    if (it == values.end() || ! std::holds_alternative<std::u16string> (it->second)
        || sizeInBytes < sizeof (Vst::TChar))
        return kResultFalse;
    const auto& text = std::get<std::u16string> (it->second);
    // The size is in bytes and one unit is kept for the terminator: 8 bytes with 2-byte characters
    // hold 3 characters and the zero. Longer text is cut and still reported as success. The size
    // check above keeps the subtraction from wrapping.
    const auto capacity = sizeInBytes / sizeof (Vst::TChar) - 1;
    const auto n = std::min<std::size_t> (text.size(), capacity);
    std::copy_n (text.begin(), n, string);
    string[n] = 0;
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setBinary (AttrID id, const void* data, uint32 sizeInBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    values[id] = std::vector<std::uint8_t> (bytes, bytes + sizeInBytes);
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getBinary (AttrID id, const void*& data, uint32& sizeInBytes)
{
    const auto it = values.find (id);
    if (it == values.end() || ! std::holds_alternative<std::vector<std::uint8_t>> (it->second))
        return kResultFalse;
    const auto& bytes = std::get<std::vector<std::uint8_t>> (it->second);
    // This points into the stored vector, so it lasts only until the ID is set again or the list
    // is destroyed.
    data = bytes.data();
    sizeInBytes = static_cast<uint32> (bytes.size());
    return kResultTrue;
}

HostMessage::HostMessage() : attributes (new HostAttributeList()) {}

HostMessage::~HostMessage() { attributes->release(); }

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    copyToString128 (u"Corvid test host", name);
    return kResultTrue;
}

tresult PLUGIN_API HostApplication::createInstance (TUID cid, TUID requested, void** obj)
{
    *obj = nullptr;
    const auto wants = [&] (const FUID& classId)
    {
        // Class and interface must both name the same type.
        return FUnknownPrivate::iidEqual (cid, classId) && FUnknownPrivate::iidEqual (requested, classId);
    };

    if (wants (Vst::IMessage::iid))
    {
        *obj = static_cast<Vst::IMessage*> (new HostMessage());
        return kResultTrue;
    }
    if (wants (Vst::IAttributeList::iid))
    {
        *obj = static_cast<Vst::IAttributeList*> (new HostAttributeList());
        return kResultTrue;
    }
    return kNoInterface;
}
} // namespace vst3host
