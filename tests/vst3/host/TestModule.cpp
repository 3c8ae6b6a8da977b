/*
 * Gives the tests access to the bundle named at build time, from its path to its loaded module to
 * fresh instances. All instances share one loaded module, while each call asks it for the factory
 * again.
 */
#include "TestModule.h"

#ifndef CORVID_VST3_BUNDLE
#error "The build passes the path of the Corvid.vst3 bundle it made as CORVID_VST3_BUNDLE"
#endif

namespace vst3host
{
const std::string& bundleUnderTest()
{
    static const std::string path = CORVID_VST3_BUNDLE;
    return path;
}

Vst3Module* moduleUnderTest (std::string& error)
{
    // The static runs the load once and keeps its outcome, so a failed load is not retried and
    // later calls report the same error.
    static const auto loaded = Vst3Module::load (bundleUnderTest());
    error = loaded.error;
    return loaded.module.get();
}

std::unique_ptr<PluginInstance> createInstance (std::string& error, PluginInstance::Connection connection)
{
    auto* module = moduleUnderTest (error);
    if (module == nullptr)
        return nullptr;

    auto factory = module->getFactory();
    if (factory == nullptr)
    {
        error = "GetPluginFactory returned nothing";
        return nullptr;
    }

    auto created = PluginInstance::create (*factory, connection);
    error = created.error;
    return std::move (created.instance);
}
} // namespace vst3host
