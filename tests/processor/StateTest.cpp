/*
 * Saves the processor's parameters to a binary block through getStateInformation, loads blocks
 * back through setStateInformation, and compares the parameter values before and after. The tests
 * share three helpers: one snapshots the values, one moves them off their defaults, one takes the
 * saved block. Layout checks read a saved block byte by byte, while the refusal and partial-state
 * tests build blocks by hand with a chosen magic, length and text. Each test makes its own
 * harnesses, so no values carry over between tests.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

namespace
{
using testsupport::ProcessorHarness;

// Reads the values in the order of crvd::ids::all, so two snapshots can be compared element by
// element with plain ==.
std::vector<float> allValues (const ProcessorHarness& h)
{
    std::vector<float> values;
    for (auto* id : crvd::ids::all)
        values.push_back (h.get (id));
    return values;
}

// The values have to differ from a new instance's, otherwise a restore that did nothing, or one
// that reset the parameters, would go unnoticed.
void setNonDefaults (const ProcessorHarness& h)
{
    h.set ("cutoff", 2345.6f);
    h.set ("resonance", 0.15f);
    h.set ("envelopeAmount", 0.25f);
    h.set ("threshold", -50.0f);
    h.set ("outputLevel", -7.5f);
    h.set ("bypass", 1.0f);
    h.set ("bit12", 0.0f);
    h.set ("monoSum", 1.0f);
    h.set ("saturation", 0.0f);
    h.set ("noise", 0.0f);
}

juce::MemoryBlock stateOf (const ProcessorHarness& h)
{
    juce::MemoryBlock block;
    h.processor->getStateInformation (block);
    return block;
}

TEST (State, RoundTripThroughASecondInstance)
{
    ProcessorHarness saved;
    setNonDefaults (saved);
    const auto block = stateOf (saved);

    ProcessorHarness restored;
    restored.processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (allValues (restored), allValues (saved));

    // Saving the restored instance gives the same bytes.
    EXPECT_EQ (stateOf (restored), block);
}

// The opposite direction to the round trip: the block has to list parameters that sit at their
// defaults too, since one left out would keep its changed value here.
TEST (State, FreshBlobRestoresDefaults)
{
    ProcessorHarness fresh;
    const auto defaults = allValues (fresh);
    const auto block = stateOf (fresh);

    ProcessorHarness changed;
    setNonDefaults (changed);
    changed.processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (allValues (changed), defaults);
}

TEST (State, ByteLayoutIsMagicLengthXmlAndTerminator)
{
    ProcessorHarness h;
    h.set ("cutoff", 1000.0f);
    const auto block = stateOf (h);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    const auto size = block.getSize();

    // Must stop the test on failure: size is unsigned, so size - 9 would wrap on a shorter block
    // and the reads below would run past its end.
    ASSERT_GT (size, 9u);
    // Little-endian, the number is stored as the bytes 56 43 32 21 in hex, which are the
    // characters checked on the next line.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The stored length counts the XML text alone: 4 bytes of magic, 4 of length and 1 terminator
    // are left out, so a 300-byte block stores 291.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const juce::String xmlText (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), size - 9);
    EXPECT_TRUE (xmlText.startsWith ("<?xml"));
    EXPECT_FALSE (xmlText.containsChar ('\n'));

    const auto xml = juce::parseXML (xmlText);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Corvid");
    EXPECT_EQ (xml->getNumAttributes(), 0);
    ASSERT_EQ (xml->getNumChildElements(), 10);

    std::set<juce::String> ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getNumAttributes(), 2);
        ids.insert (child->getStringAttribute ("id"));
    }
    // A set folds repeats together, so count is 1 for an id that is present and 0 for a missing
    // one.
    for (auto* id : crvd::ids::all)
        EXPECT_EQ (ids.count (id), 1u) << id;

    auto* cutoff = xml->getChildByAttribute ("id", "cutoff");
    ASSERT_NE (cutoff, nullptr);
    EXPECT_NEAR (cutoff->getDoubleAttribute ("value"), 1000.0, 0.01);
    // The fallback of -1 makes a missing value attribute fail instead of passing for a real 0 or
    // 1.
    EXPECT_EQ (xml->getChildByAttribute ("id", "bit12")->getDoubleAttribute ("value", -1.0), 1.0);
    EXPECT_EQ (xml->getChildByAttribute ("id", "bypass")->getDoubleAttribute ("value", -1.0), 0.0);
}

// The length is written as given and never checked against the text, so a test can make the two
// disagree. The total size is 8 + text.size() + 1.
juce::MemoryBlock blobWith (juce::uint32 magic, juce::uint32 length, const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (magic));
    out.writeInt (static_cast<int> (length));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

TEST (State, MalformedBlobsChangeNothing)
{
    const std::string goodXml = R"(<?xml version="1.0"?><Corvid><PARAM id="cutoff" value="9000"/></Corvid>)";
    // goodXml is 71 characters long. "truncated xml" keeps 40 of them, ending just inside the id
    // attribute's opening quote, with a length that agrees. "cut after root name" keeps 8 + 21 + 7
    // = 36 bytes: its header still announces 71 characters, but 28 follow and there is no
    // terminator.
    std::vector<std::pair<std::string, juce::MemoryBlock>> blobs = {
        { "empty", {} },
        { "magic only", juce::MemoryBlock ("VC2!", 4) },
        { "header only", juce::MemoryBlock (blobWith (0x21324356, 72, goodXml).getData(), 8) },
        { "wrong magic", blobWith (0x21324357, static_cast<juce::uint32> (goodXml.size()), goodXml) },
        { "zero length", blobWith (0x21324356, 0, goodXml) },
        { "not xml", blobWith (0x21324356, 20, "this is not xml at all") },
        { "wrong root",
          blobWith (0x21324356, 60, R"(<?xml version="1.0"?><Other><PARAM id="cutoff" value="9000"/></Other>)") },
        { "truncated xml", blobWith (0x21324356, 40, goodXml.substr (0, 40)) },
        // Cut short after the root's name: the text alone would parse as an empty tree.
        { "cut after root name",
          juce::MemoryBlock (blobWith (0x21324356, static_cast<juce::uint32> (goodXml.size()), goodXml).getData(),
                             8 + goodXml.find ("<Corvid") + 7) },
    };

    // A fixed seed gives the same 50 blocks on each run, so a failing "random 12" can be
    // reproduced. Sizes run from 1 to 300 bytes.
    std::mt19937 rng (7);
    for (int i = 0; i < 50; ++i)
    {
        juce::MemoryBlock random (static_cast<size_t> (1 + rng() % 300));
        for (size_t b = 0; b < random.getSize(); ++b)
            random[b] = static_cast<char> (rng());
        // The size test keeps the four-byte copy inside blocks of 1 to 3 bytes.
        if (i % 2 == 0 && random.getSize() >= 4) // half of them even carry the magic
            std::memcpy (random.getData(), "VC2!", 4);
        blobs.emplace_back ("random " + std::to_string (i), random);
    }

    // One instance takes all the blobs in turn without being reset, so a value changed by one blob
    // also fails the later ones: the first name reported is the one to look at.
    ProcessorHarness h;
    setNonDefaults (h);
    const auto before = allValues (h);
    for (const auto& [name, blob] : blobs)
    {
        SCOPED_TRACE (name);
        h.processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        EXPECT_EQ (allValues (h), before);
    }
}

TEST (State, BlockWithOurRootIsTakenEvenIfPartial)
{
    // A partial tree is handed to the framework, which keeps the listed value.
    const std::string xml = R"(<?xml version="1.0"?><Corvid><PARAM id="cutoff" value="9000"/></Corvid>)";
    // The same text as goodXml above, this time with its true length and terminator.
    const auto blob = blobWith (0x21324356, static_cast<juce::uint32> (xml.size()), xml);
    ProcessorHarness h;
    h.processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_NEAR (h.get ("cutoff"), 9000.0f, 0.05f);
}

// The second prepare uses a different sample rate, so the values have to outlast a release as well
// as a change of rate.
TEST (State, SavedBeforePrepareAndKeptAcrossPrepareAndRelease)
{
    ProcessorHarness h;
    setNonDefaults (h);
    const auto before = allValues (h);
    h.prepare (48000.0);
    h.processor->releaseResources();
    h.prepare (96000.0);
    EXPECT_EQ (allValues (h), before);
}
} // namespace
