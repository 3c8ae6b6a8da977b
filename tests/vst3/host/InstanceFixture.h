#pragma once

#include "TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vst3host
{
// A new instance of the built module, made as a host makes one; the test fails, saying why, when
// there is none.
inline std::unique_ptr<PluginInstance> newInstance()
{
    std::string error;
    auto instance = createInstance (error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// A test with one such instance, made before it runs.
class InstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        instance = newInstance();
        ASSERT_NE (instance, nullptr);
    }

    std::unique_ptr<PluginInstance> instance;
};
} // namespace vst3host
