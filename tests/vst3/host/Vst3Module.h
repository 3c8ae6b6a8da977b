#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <memory>
#include <string>

namespace vst3host
{
// A VST3 module opened the way a host of this system opens it: the library found inside the bundle
// under Contents/<architecture folder>/<bundle name>, its entry function called before anything
// else and its exit function before the library is closed (Vst3ModuleSystem.h).
class Vst3Module
{
public:
    struct LoadResult
    {
        std::unique_ptr<Vst3Module> module;
        std::string error;
    };

    static LoadResult load (const std::string& bundlePath);

    ~Vst3Module();

    // Calls the module's GetPluginFactory; every call hands the caller one reference.
    Steinberg::IPtr<Steinberg::IPluginFactory> getFactory() const;

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

private:
    explicit Vst3Module (void* libraryHandle) : handle (libraryHandle) {}

    void* exported (const char* name) const;

    void* handle;
};
} // namespace vst3host
