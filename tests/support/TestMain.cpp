#include <gtest/gtest.h>

#include <cstdlib>
#include <juce_events/juce_events.h>

#include "source/update/UpdateSettings.h"

// JUCE objects (parameter trees, images, fonts) expect the framework to be initialised and a
// message manager to exist on the thread that creates them.
int main (int argc, char** argv)
{
    // Painting tests need no X server. With DISPLAY unset JUCE would connect to ":0" as soon as a
    // component asks for the desktop, and a server another test runs there would take this
    // process down when it stops. Suites that need a display start their own and set DISPLAY.
    setenv ("DISPLAY", ":-1", 1);

    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    // Processors made by tests never check the build's real update feed; the update tests point
    // their workers at a loopback server of their own.
    crvd::replaceFeedBaseAddressForNewWorkers ({});
    return RUN_ALL_TESTS();
}
