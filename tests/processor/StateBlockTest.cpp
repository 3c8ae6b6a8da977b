// The processor's state: what it writes reads back to the same bytes, a block it cannot use is
// refused whole (and said to be), and what it does not know is not kept.

#include "framework/state/StateBlockBytes.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using statetest::block;
using statetest::kDeclaration;

std::string saved (crvd::CorvidAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

bool restore (crvd::CorvidAudioProcessor& processor, const std::string& bytes)
{
    return processor.restoreStateInformation (bytes.data(), static_cast<int> (bytes.size()));
}

std::string withCutoff (const std::string& value, const std::string& around = {})
{
    return block (kDeclaration + "<Corvid" + around + "><PARAM id=\"cutoff\" value=\"" + value + "\"/></Corvid>");
}

TEST (ProcessorState, ASavedBlockRestoresToTheSameBytes)
{
    testsupport::ProcessorHarness original, restored;
    original.set ("cutoff", 1234.5f);
    original.set ("resonance", 0.17f);
    original.set ("bypass", 1.0f);
    restored.set ("outputLevel", -12.0f);

    const auto state = saved (*original.processor);
    ASSERT_TRUE (restore (*restored.processor, state));
    EXPECT_EQ (saved (*restored.processor), state);
}

// Each of these once crashed the host, took its parameters to their defaults, or restored a value
// the next save could not hand back. Refused whole: every value stays and the caller is told.
TEST (ProcessorState, ABlockItCannotUseIsRefusedWholeAndSaid)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "an entity expanding into itself",
          block ("<!DOCTYPE Corvid [<!ENTITY a \"&.a;\">]><Corvid><PARAM id=\"cutoff\" value=\"&a;\"/></Corvid>") },
        { "30,000 nested elements",
          block ("<Corvid>" + statetest::repeated ("<a>", 30000) + statetest::repeated ("</a>", 30000) + "</Corvid>") },
        { "a value of NaN", withCutoff ("nan") },
        { "a value too large for a double", withCutoff ("1e309") },
        { "an empty root named like ours", block (kDeclaration + "<Corvid") },
        { "another root", block (kDeclaration + "<Other><PARAM id=\"cutoff\" value=\"800\"/></Other>") },
        { "random bytes", "\x13\x37 not a state at all" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testsupport::ProcessorHarness h;
        h.set ("cutoff", 4321.0f);
        h.set ("noise", 0.0f);
        const auto before = saved (*h.processor);
        EXPECT_FALSE (restore (*h.processor, c.bytes));
        EXPECT_EQ (saved (*h.processor), before);
    }
}

// A state that leaves parameters out leaves them where they were, and the next save holds their
// values: restored elsewhere, it gives the same settings.
TEST (ProcessorState, AParameterTheStateLeavesOutKeepsItsValueAndIsSavedWithIt)
{
    testsupport::ProcessorHarness h, elsewhere;
    h.set ("resonance", 0.12f);
    h.set ("bit12", 0.0f);
    ASSERT_TRUE (restore (*h.processor, withCutoff ("2000")));
    EXPECT_EQ (h.get ("cutoff"), 2000.0f);
    EXPECT_FLOAT_EQ (h.get ("resonance"), 0.12f);
    EXPECT_EQ (h.get ("bit12"), 0.0f);

    ASSERT_TRUE (restore (*elsewhere.processor, saved (*h.processor)));
    for (auto* parameter : h.processor->getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID;
        EXPECT_EQ (elsewhere.get (id.toRawUTF8()), h.get (id.toRawUTF8())) << id;
    }
}

// What the processor does not know, however much of it there is, is neither kept nor saved again:
// the state saves as if it held only the parameters.
TEST (ProcessorState, WhatItDoesNotKnowIsNotKept)
{
    std::string foreign;
    for (int i = 0; i < 100000; ++i)
        foreign += " a" + std::to_string (i) + "=\"1\"";
    const auto hostile = block (
        kDeclaration + "<Corvid" + foreign + "><PARAM id=\"cutoff\" value=\"2000\"" + foreign
        + "/><PARAM id=\"unknown\" value=\"5\"/><Extra><PARAM id=\"noise\" value=\"0\"/></Extra></Corvid>");

    testsupport::ProcessorHarness h, plain;
    ASSERT_TRUE (restore (*h.processor, hostile));
    ASSERT_TRUE (restore (*plain.processor, withCutoff ("2000")));
    EXPECT_EQ (saved (*h.processor), saved (*plain.processor));
    EXPECT_EQ (h.get ("noise"), 1.0f);
}

// A parameter named twice takes the last value; named without a value, its default.
TEST (ProcessorState, TakesEntriesAsTheParameterTreeReadsThem)
{
    testsupport::ProcessorHarness h;
    h.set ("threshold", -60.0f);
    ASSERT_TRUE (
        restore (*h.processor, block (kDeclaration + "<corvid><PARAM id=\"cutoff\" value=\"800\"/>"
                                      + "<OTHER id=\"cutoff\" value=\"900\"/><PARAM id=\"threshold\"/></corvid>")));
    EXPECT_EQ (h.get ("cutoff"), 900.0f);
    EXPECT_EQ (h.get ("threshold"), -35.0f);
}

// Numbers in any spelling a state may hold reach the parameter as their value.
TEST (ProcessorState, ValuesReachTheParametersAsTheirNumbers)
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
        { " &#x31;200.0 ", 1200.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        testsupport::ProcessorHarness restored, set;
        restored.set ("cutoff", 1234.0f);
        ASSERT_TRUE (restore (*restored.processor, withCutoff (c.text)));
        set.set ("cutoff", c.cutoff);
        EXPECT_EQ (restored.get ("cutoff"), set.get ("cutoff"));
    }
}
} // namespace
