#include <gtest/gtest.h>

#include <cstdlib>

// The host has no display: nothing here opens the plug-in's editor. With DISPLAY unset, JUCE in
// the plug-in would fall back to ":0", where an X server another test starts may come and go.
int main (int argc, char** argv)
{
    setenv ("DISPLAY", ":-1", 1);
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
