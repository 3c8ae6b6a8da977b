/*
 * Loads a plug-in bundle as a host does: it finds the library inside, opens it, checks its exports
 * and runs its entry function. A module object exists only once all of that has succeeded, and its
 * destructor runs the exit function and closes the library. Factories and objects obtained from it
 * must be released before then, as their code lives in the library.
 */
#include "Vst3Module.h"

#include "Vst3ModuleSystem.h"

namespace vst3host
{
namespace
{
using GetFactoryFunction = Steinberg::IPluginFactory*(PLUGIN_API*) ();

// The bundle's name without its extension, whichever separator the path uses.
std::string stem (const std::string& bundlePath)
{
    // Trailing separators go first, or the name after the last one would be empty:
    // "/a/Corvid.vst3/" gives "Corvid".
    auto path = bundlePath;
    while (! path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    const auto separator = path.find_last_of ("/\\");
    auto name = separator == std::string::npos ? path : path.substr (separator + 1);
    const auto dot = name.find_last_of ('.');
    return dot == std::string::npos ? name : name.substr (0, dot);
}

// The library a host of this system looks for inside a bundle.
std::string libraryPathInBundle (const std::string& bundlePath)
{
    return bundlePath + "/Contents/" + platform::kArchitectureFolder + "/" + stem (bundlePath)
           + platform::kLibraryExtension;
}
} // namespace

Vst3Module::LoadResult Vst3Module::load (const std::string& bundlePath)
{
    const auto libraryPath = libraryPathInBundle (bundlePath);
    if (! platform::isRegularFile (libraryPath))
        return { nullptr, "no module file at " + libraryPath };

    std::string error;
    void* handle = platform::openLibrary (libraryPath, error);
    if (handle == nullptr)
        return { nullptr, error };

    // All three exports are checked before any module code is called through them, so getFactory
    // can call its export without a null test.
    if (platform::exported (handle, platform::kEntryName) == nullptr
        || platform::exported (handle, platform::kExitName) == nullptr
        || platform::exported (handle, "GetPluginFactory") == nullptr)
    {
        platform::closeLibrary (handle);
        return { nullptr, std::string ("the module lacks ") + platform::kEntryName + ", " + platform::kExitName
                              + " or GetPluginFactory" };
    }

    if (! platform::enterModule (handle))
    {
        // The exit function is not called here, since the entry function did not succeed.
        platform::closeLibrary (handle);
        return { nullptr, std::string (platform::kEntryName) + " returned false" };
    }

    return { std::unique_ptr<Vst3Module> (new Vst3Module (handle)), {} };
}

Vst3Module::~Vst3Module()
{
    // The exit function is part of the library, so it has to run before the library closes.
    platform::exitModule (handle);
    platform::closeLibrary (handle);
}

Steinberg::IPtr<Steinberg::IPluginFactory> Vst3Module::getFactory() const
{
    const auto getPluginFactory = reinterpret_cast<GetFactoryFunction> (exported ("GetPluginFactory"));
    // The returned factory already carries a reference for the caller, which owned takes over; a
    // null result becomes an empty pointer.
    return Steinberg::owned (getPluginFactory());
}

void* Vst3Module::exported (const char* name) const { return platform::exported (handle, name); }
} // namespace vst3host
