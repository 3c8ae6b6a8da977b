#pragma once

// JUCE's standalone plug-in holder and window come as one header inside the plug-in client module,
// which expects the audio utilities and the GUI extras to be declared before it.
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
