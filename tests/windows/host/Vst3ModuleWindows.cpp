// The Windows side of vst3host::Vst3Module: the DLL under Contents/x86_64-win/, named like the
// bundle, loaded with LoadLibrary, InitDll called before anything else and ExitDll before the DLL
// is freed.
#include "vst3/host/Vst3ModuleSystem.h"

#include <windows.h>

namespace vst3host::platform
{
const char* const kArchitectureFolder = "x86_64-win";
const char* const kLibraryExtension = ".vst3";
const char* const kEntryName = "InitDll";
const char* const kExitName = "ExitDll";

namespace
{
using InitDllFunction = bool (*)();
using ExitDllFunction = bool (*)();

// Converts in two calls: the first, given no buffer, returns the length in UTF-16 units, and the
// second fills a string of that size.
std::wstring wide (const std::string& utf8)
{
    // Passing the byte count keeps a terminating null out of the length; an empty input gives
    // length 0 and so an empty string.
    const auto length = MultiByteToWideChar (CP_UTF8, 0, utf8.data(), static_cast<int> (utf8.size()), nullptr, 0);
    std::wstring text (static_cast<size_t> (length), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8.data(), static_cast<int> (utf8.size()), text.data(), length);
    return text;
}
} // namespace

bool isRegularFile (const std::string& path)
{
    const auto attributes = GetFileAttributesW (wide (path).c_str());
    // A path that cannot be queried, such as a missing one, gives false just as a folder does.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void* openLibrary (const std::string& path, std::string& error)
{
    auto* library = LoadLibraryW (wide (path).c_str());
    if (library == nullptr)
        error = "LoadLibrary failed with error " + std::to_string (GetLastError());
    return library;
}

// Pointers obtained from `exported` must not be used once the last reference to the library is
// released.
void closeLibrary (void* handle) { FreeLibrary (static_cast<HMODULE> (handle)); }

void* exported (void* handle, const char* name)
{
    // Null when the library exports no such name.
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
}

bool enterModule (void* handle) { return reinterpret_cast<InitDllFunction> (exported (handle, kEntryName))(); }

void exitModule (void* handle)
{
    // The exit function is optional: a module without it is left as it is, and the result of one
    // that has it is ignored.
    if (const auto exit = reinterpret_cast<ExitDllFunction> (exported (handle, kExitName)))
        exit();
}
} // namespace vst3host::platform
