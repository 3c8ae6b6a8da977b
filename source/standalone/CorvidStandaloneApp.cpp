#include "framework/standalone/KeelStandaloneApp.h"

// The standalone wrapper is built with JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP, so it asks this
// factory for the application object instead of using JUCE's default one.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new qlk::standalone::KeelStandaloneApp ({ JucePlugin_Name, JucePlugin_VersionString });
}
