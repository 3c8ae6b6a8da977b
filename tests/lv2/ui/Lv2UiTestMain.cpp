#include "support/XvfbServer.h"

#include <gtest/gtest.h>

namespace
{
// One X server for the whole process: JUCE inside the plug-in connects to the display once, when
// the first instance starts its message thread, and keeps that connection.
class XvfbEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const auto& display = testsupport::processDisplay();
        ASSERT_NE (display.server, nullptr) << display.failure;
    }
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::AddGlobalTestEnvironment (new XvfbEnvironment());
    return RUN_ALL_TESTS();
}
