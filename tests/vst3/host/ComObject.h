#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

namespace vst3host
{
// Reference counting and interface lookup for the host-side objects the plug-in receives. The
// object deletes itself when the last reference goes, as the VST3 ownership rules require; it
// starts with one reference, which its creator owns.
template <typename Interface, typename... MoreInterfaces>
class ComObject : public Interface, public MoreInterfaces...
{
public:
    virtual ~ComObject() = default;

    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto remaining = --refCount;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override
    {
        *obj = nullptr;
        if (Steinberg::FUnknownPrivate::iidEqual (requested, Steinberg::FUnknown::iid))
            *obj = static_cast<Interface*> (this);
        else
            (offer<Interface> (requested, obj) || ... || offer<MoreInterfaces> (requested, obj));

        if (*obj == nullptr)
            return Steinberg::kNoInterface;
        addRef();
        return Steinberg::kResultOk;
    }

private:
    template <typename Candidate>
    bool offer (const Steinberg::TUID requested, void** obj)
    {
        if (! Steinberg::FUnknownPrivate::iidEqual (requested, Candidate::iid))
            return false;
        *obj = static_cast<Candidate*> (this);
        return true;
    }

    std::atomic<Steinberg::uint32> refCount { 1 };
};
} // namespace vst3host
