#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// One X server for the whole process: JUCE inside the plug-in connects to the display once, when
// the first instance starts its message thread, and keeps that connection.
class XvfbEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        std::string failure;
        server = lv2ui::XvfbDisplay::start (failure);
        ASSERT_NE (server, nullptr) << failure;
        setenv ("DISPLAY", server->name().c_str(), 1);
    }

    void TearDown() override { server.reset(); }

private:
    std::unique_ptr<lv2ui::XvfbDisplay> server;
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::AddGlobalTestEnvironment (new XvfbEnvironment());
    return RUN_ALL_TESTS();
}
