// The processor's state through the framework's guarded reader (tests/framework/state/ checks the
// reader itself): what the processor writes reads back, and a value the reader hands on as its
// number reaches the parameter as that number.

#include "framework/state/StateBlock.h"
#include "framework/state/StateNumber.h"
#include "framework/state/StateBlockBytes.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using statetest::block;
using statetest::kDeclaration;
using statetest::read;

TEST (ProcessorStateBlock, ReadsWhatTheProcessorWrites)
{
    testsupport::ProcessorHarness h;
    h.set ("cutoff", 1234.5f);
    juce::MemoryBlock saved;
    h.processor->getStateInformation (saved);

    const auto xml = qlk::state::readStateBlock (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Corvid"));
    EXPECT_EQ (xml->getNumChildElements(), 10);
}

// A value JUCE's reader would not read safely reaches the parameter as its number.
TEST (ProcessorStateBlock, ValuesWithLongExponentsReachTheParametersAsTheirNumbers)
{
    struct Case
    {
        const char* text;
        float cutoff; // before the parameter's clamping and snapping
    };
    const Case cases[] = {
        { "0.e03200000151991844", 0.0f },
        { "2.5e+00000000000000000000003", 2500.0f },
        { "25000000000000000000000000000000000000000e-37", 2500.0f },
        { "1e-99999999999999999999", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto bytes = block (kDeclaration + "<Corvid><PARAM id=\"cutoff\" value=\"" + c.text + "\"/></Corvid>");
        const auto xml = read (bytes);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (qlk::state::isSafeForTheFrameworksReader (xml->getChildElement (0)->getStringAttribute ("value").toStdString()));

        testsupport::ProcessorHarness restored, set;
        restored.set ("cutoff", 1234.0f);
        restored.processor->setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        set.set ("cutoff", c.cutoff);
        EXPECT_EQ (restored.get ("cutoff"), set.get ("cutoff"));
    }
}

} // namespace
