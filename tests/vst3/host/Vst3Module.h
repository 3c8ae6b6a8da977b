#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <memory>
#include <string>

namespace vst3host
{
// A VST3 module opened the way a Linux host opens it: the shared object found inside the bundle
// under Contents/<architecture>-linux/<bundle name>.so, ModuleEntry called with the library handle
// before anything else, ModuleExit called before the library is closed.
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
