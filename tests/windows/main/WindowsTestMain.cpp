#include "source/update/UpdateSettings.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The Windows test programs' entry: JUCE initialised with a message manager on this thread, as
// the objects the tests create expect, and no update check from any processor they make.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    crvd::replaceFeedBaseAddressForNewWorkers ({});
    return RUN_ALL_TESTS();
}
