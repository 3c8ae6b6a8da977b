// The Linux side of vst3host::Vst3Module: the shared object under Contents/<architecture>-linux/,
// opened with dlopen, ModuleEntry called with the library handle and ModuleExit before dlclose.
#include "vst3/host/Vst3ModuleSystem.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace vst3host::platform
{
#if defined(__x86_64__)
// The folder follows the architecture this code is compiled for, because a process can load only
// libraries built for its own architecture.
const char* const kArchitectureFolder = "x86_64-linux";
#elif defined(__aarch64__)
const char* const kArchitectureFolder = "aarch64-linux";
#elif defined(__i386__)
const char* const kArchitectureFolder = "i386-linux";
#else
#error "No VST3 bundle folder name known for this architecture"
#endif
const char* const kLibraryExtension = ".so";
const char* const kEntryName = "ModuleEntry";
const char* const kExitName = "ModuleExit";

namespace
{
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
} // namespace

// stat follows symbolic links, so a link to a regular file counts; a missing path or a directory
// gives false.
bool isRegularFile (const std::string& path)
{
    struct stat info = {};
    return ::stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

void* openLibrary (const std::string& path, std::string& error)
{
    // RTLD_NOW resolves every function symbol here, so a missing one fails the open instead of a
    // later call. RTLD_LOCAL keeps the module's symbols from resolving references in libraries
    // loaded later.
    void* handle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        error = std::string ("dlopen failed: ") + ::dlerror();
    return handle;
}

void closeLibrary (void* handle) { ::dlclose (handle); }

void* exported (void* handle, const char* name) { return ::dlsym (handle, name); }

bool enterModule (void* handle)
{
    return reinterpret_cast<ModuleEntryFunction> (exported (handle, kEntryName)) (handle);
}

void exitModule (void* handle)
{
    // A module without ModuleExit is passed over, and the bool that ModuleExit returns is dropped.
    if (const auto exit = reinterpret_cast<ModuleExitFunction> (exported (handle, kExitName)))
        exit();
}
} // namespace vst3host::platform
