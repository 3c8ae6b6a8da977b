#include "Vst3Module.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace vst3host
{
namespace
{
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*) ();

#if defined(__x86_64__)
constexpr const char* kArchitectureFolder = "x86_64-linux";
#elif defined(__aarch64__)
constexpr const char* kArchitectureFolder = "aarch64-linux";
#elif defined(__i386__)
constexpr const char* kArchitectureFolder = "i386-linux";
#else
#error "No VST3 bundle folder name known for this architecture"
#endif

std::string stem (const std::string& bundlePath)
{
    auto path = bundlePath;
    while (! path.empty() && path.back() == '/')
        path.pop_back();
    const auto slash = path.find_last_of ('/');
    auto name = slash == std::string::npos ? path : path.substr (slash + 1);
    const auto dot = name.find_last_of ('.');
    return dot == std::string::npos ? name : name.substr (0, dot);
}

// The shared object a host looks for inside a bundle on this machine.
std::string libraryPathInBundle (const std::string& bundlePath)
{
    return bundlePath + "/Contents/" + kArchitectureFolder + "/" + stem (bundlePath) + ".so";
}

bool isRegularFile (const std::string& path)
{
    struct stat info {};
    return ::stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

Vst3Module::LoadResult Vst3Module::load (const std::string& bundlePath)
{
    const auto libraryPath = libraryPathInBundle (bundlePath);
    if (! isRegularFile (libraryPath))
        return { nullptr, "no module file at " + libraryPath };

    void* handle = ::dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return { nullptr, std::string ("dlopen failed: ") + ::dlerror() };

    auto entry = reinterpret_cast<ModuleEntryFunction> (::dlsym (handle, "ModuleEntry"));
    auto exit = reinterpret_cast<ModuleExitFunction> (::dlsym (handle, "ModuleExit"));
    auto factory = ::dlsym (handle, "GetPluginFactory");
    if (entry == nullptr || exit == nullptr || factory == nullptr)
    {
        ::dlclose (handle);
        return { nullptr, "the module lacks ModuleEntry, ModuleExit or GetPluginFactory" };
    }

    if (! entry (handle))
    {
        ::dlclose (handle);
        return { nullptr, "ModuleEntry returned false" };
    }

    return { std::unique_ptr<Vst3Module> (new Vst3Module (handle)), {} };
}

Vst3Module::~Vst3Module()
{
    if (auto exit = reinterpret_cast<ModuleExitFunction> (exported ("ModuleExit")))
        exit();
    ::dlclose (handle);
}

Steinberg::IPtr<Steinberg::IPluginFactory> Vst3Module::getFactory() const
{
    auto getPluginFactory = reinterpret_cast<GetFactoryFunction> (exported ("GetPluginFactory"));
    return Steinberg::owned (getPluginFactory());
}

void* Vst3Module::exported (const char* name) const { return ::dlsym (handle, name); }
} // namespace vst3host
