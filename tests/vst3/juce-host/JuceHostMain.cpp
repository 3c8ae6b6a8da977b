#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's plug-in hosting runs on the message thread; this thread is it.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
