#pragma once

#include <string>

// What opening a module takes on each system, for Vst3Module: tests/vst3/host/linux/Vst3ModuleLinux.cpp
// (dlopen, ModuleEntry and ModuleExit) and tests/windows/host/Vst3ModuleWindows.cpp (LoadLibrary,
// InitDll and ExitDll).
namespace vst3host::platform
{
// Where a host of this system looks inside a bundle: Contents/<folder>/<bundle name><extension>.
extern const char* const kArchitectureFolder;
extern const char* const kLibraryExtension;

// The functions a module exports for its host to call first and last.
extern const char* const kEntryName;
extern const char* const kExitName;

bool isRegularFile (const std::string& path);

// The library's handle, or null with the system's reason in `error`.
void* openLibrary (const std::string& path, std::string& error);
void closeLibrary (void* handle);
void* exported (void* handle, const char* name);

// Calls the module's entry or exit function, which must be exported.
bool enterModule (void* handle);
void exitModule (void* handle);
} // namespace vst3host::platform
