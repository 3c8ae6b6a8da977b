/*
 * Declares the objects a plug-in obtains from its host context to exchange messages. The context
 * builds messages and attribute lists on request, and each message carries a list of its own for
 * the plug-in to fill. Lifetimes follow COM-style reference counting, so the caller has to release
 * what createInstance gives it.
 */
#pragma once

#include "ComObject.h"

#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vst3host
{
// The attribute list a plug-in fills in the messages it sends between its own halves.
class HostAttributeList final : public ComObject<Steinberg::Vst::IAttributeList>
{
public:
    Steinberg::tresult PLUGIN_API setInt (AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt (AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat (AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat (AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString (AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString (AttrID id, Steinberg::Vst::TChar* string,
                                             Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary (AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary (AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

private:
    using Value = std::variant<Steinberg::int64, double, std::u16string, std::vector<std::uint8_t>>;
    // One map serves all types, so an id holds a single value and the variant tells which getter
    // may read it. Keys copy the id's text, so the caller's string need not outlive the call.
    std::map<std::string, Value> values;
};

class HostMessage final : public ComObject<Steinberg::Vst::IMessage>
{
public:
    HostMessage();
    ~HostMessage() override;

    // The pointer is valid until the id is set again or the message is destroyed.
    Steinberg::FIDString PLUGIN_API getMessageID() override { return messageId.c_str(); }
    void PLUGIN_API setMessageID (Steinberg::FIDString id) override { messageId = id != nullptr ? id : ""; }
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

private:
    std::string messageId;
    // Owned by the message and lent out by getAttributes without an added reference, so the
    // borrower must not release it.
    HostAttributeList* attributes;
};

// The host context handed to the factory and to both halves of every instance. Plug-ins ask it
// for the message and attribute-list objects they exchange.
class HostApplication final : public ComObject<Steinberg::Vst::IHostApplication>
{
public:
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
};
} // namespace vst3host
