#pragma once

#include "PluginInstance.h"
#include "Vst3Module.h"

#include <memory>
#include <string>

namespace vst3host
{
// The bundle this build produced (the build passes its path in), loaded once per test process
// and kept until the process ends, as hosts keep a module while any of its objects may live.
const std::string& bundleUnderTest();

// The loaded module, or nullptr with the reason in `error`.
Vst3Module* moduleUnderTest (std::string& error);

// A new instance of the module's effect, or nullptr with the reason in `error`.
std::unique_ptr<PluginInstance>
createInstance (std::string& error, PluginInstance::Connection connection = PluginInstance::Connection::direct);
} // namespace vst3host
