// The Windows side of vst3host::Vst3Module: a module is opened the way a Windows host opens it,
// the DLL found inside the bundle under Contents/x86_64-win/<bundle name>.vst3 loaded with
// LoadLibrary, InitDll called before anything else and ExitDll before the DLL is freed.
#include "vst3/host/Vst3Module.h"

#include <windows.h>

namespace vst3host
{
namespace
{
using InitDllFunction = bool (*)();
using ExitDllFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*) ();

std::string stem (const std::string& bundlePath)
{
    auto path = bundlePath;
    while (! path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    const auto separator = path.find_last_of ("/\\");
    auto name = separator == std::string::npos ? path : path.substr (separator + 1);
    const auto dot = name.find_last_of ('.');
    return dot == std::string::npos ? name : name.substr (0, dot);
}

std::wstring wide (const std::string& utf8)
{
    const auto length = MultiByteToWideChar (CP_UTF8, 0, utf8.data(), static_cast<int> (utf8.size()), nullptr, 0);
    std::wstring text (static_cast<size_t> (length), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8.data(), static_cast<int> (utf8.size()), text.data(), length);
    return text;
}

bool isRegularFile (const std::string& path)
{
    const auto attributes = GetFileAttributesW (wide (path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

template <typename Function>
Function exportOf (void* handle, const char* name)
{
    return reinterpret_cast<Function> (reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name)));
}

// Windows hosts look for the DLL under the bundle's architecture folder, named like the bundle.
std::string libraryPathInBundle (const std::string& bundlePath)
{
    return bundlePath + "/Contents/x86_64-win/" + stem (bundlePath) + ".vst3";
}
} // namespace

Vst3Module::LoadResult Vst3Module::load (const std::string& bundlePath)
{
    const auto libraryPath = libraryPathInBundle (bundlePath);
    if (! isRegularFile (libraryPath))
        return { nullptr, "no module file at " + libraryPath };

    auto* library = LoadLibraryW (wide (libraryPath).c_str());
    if (library == nullptr)
        return { nullptr, "LoadLibrary failed with error " + std::to_string (GetLastError()) };
    void* handle = library;

    const auto init = exportOf<InitDllFunction> (handle, "InitDll");
    if (init == nullptr || exportOf<ExitDllFunction> (handle, "ExitDll") == nullptr
        || exportOf<GetFactoryFunction> (handle, "GetPluginFactory") == nullptr)
    {
        FreeLibrary (library);
        return { nullptr, "the module lacks InitDll, ExitDll or GetPluginFactory" };
    }

    if (! init())
    {
        FreeLibrary (library);
        return { nullptr, "InitDll returned false" };
    }

    return { std::unique_ptr<Vst3Module> (new Vst3Module (handle)), {} };
}

Vst3Module::~Vst3Module()
{
    if (const auto exit = exportOf<ExitDllFunction> (handle, "ExitDll"))
        exit();
    FreeLibrary (static_cast<HMODULE> (handle));
}

Steinberg::IPtr<Steinberg::IPluginFactory> Vst3Module::getFactory() const
{
    const auto getPluginFactory = exportOf<GetFactoryFunction> (handle, "GetPluginFactory");
    return Steinberg::owned (getPluginFactory());
}

void* Vst3Module::exported (const char* name) const { return exportOf<void*> (handle, name); }
} // namespace vst3host
