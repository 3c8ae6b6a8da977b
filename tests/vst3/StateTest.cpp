// The component state a host stores in its project: the processor's own block followed by the
// wrapper's "JUCEPrivateData" trailer with the host-bypass state, and how a restore reads it.

#include "source/processor/parameters/ParameterIds.h"
#include "support/ProcessorHarness.h"
#include "vst3/host/InstanceFixture.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/TestModule.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
using vst3host::MemoryStream;
using vst3host::newInstance;
using vst3host::ParameterValues;
using vst3host::vst3ParameterId;
using Bytes = std::vector<std::uint8_t>;
using Settings = std::vector<std::pair<const char*, float>>;

// Every parameter away from its default, so that a restore of any one of them shows.
const Settings kSavedSettings { { crvd::ids::cutoff, 1234.5f },       { crvd::ids::resonance, 0.15f },
                                { crvd::ids::envelopeAmount, 0.42f }, { crvd::ids::threshold, -52.5f },
                                { crvd::ids::outputLevel, -6.5f },    { crvd::ids::bypass, 1.0f },
                                { crvd::ids::bit12, 0.0f },           { crvd::ids::monoSum, 1.0f },
                                { crvd::ids::saturation, 0.0f },      { crvd::ids::noise, 0.0f } };

// Away from the defaults and from the saved settings in every continuous parameter.
const Settings kOtherSettings { { crvd::ids::cutoff, 4321.0f },      { crvd::ids::resonance, 0.05f },
                                { crvd::ids::envelopeAmount, 0.8f }, { crvd::ids::threshold, -20.0f },
                                { crvd::ids::outputLevel, 3.0f },    { crvd::ids::bypass, 1.0f },
                                { crvd::ids::bit12, 0.0f },          { crvd::ids::monoSum, 1.0f },
                                { crvd::ids::saturation, 0.0f },     { crvd::ids::noise, 0.0f } };

// A processor of this process holding the settings, to tell what the module should hold.
struct Reference
{
    explicit Reference (const Settings& settings)
    {
        for (const auto& [id, plain] : settings)
            harness.set (id, plain);
    }

    ParameterValues automation (const Settings& settings, bool hostBypass) const
    {
        ParameterValues values;
        for (const auto& [id, plain] : settings)
            values.emplace_back (vst3ParameterId (id), harness.parameter (id).convertTo0to1 (plain));
        values.emplace_back (vst3host::kHostBypassId, hostBypass ? 1.0 : 0.0);
        return values;
    }

    Bytes processorBlock() const
    {
        juce::MemoryBlock block;
        harness.processor->getStateInformation (block);
        const auto* data = static_cast<const std::uint8_t*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    testsupport::ProcessorHarness harness;
};

// The component state as hosts store it: processor block, 64-bit zero, the binary value
// tree "JUCEPrivateData" { Bypass }, its size as little-endian 64 bits, the 15-byte marker.
Bytes stateAsHostsStoreIt (const Bytes& processorBlock, bool hostBypass)
{
    juce::ValueTree privateData ("JUCEPrivateData");
    privateData.setProperty ("Bypass", hostBypass, nullptr);
    juce::MemoryOutputStream encoded;
    privateData.writeToStream (encoded);

    Bytes state = processorBlock;
    state.insert (state.end(), 8, 0);
    const auto* tree = static_cast<const std::uint8_t*> (encoded.getData());
    state.insert (state.end(), tree, tree + encoded.getDataSize());
    for (int i = 0; i < 8; ++i)
        state.push_back (static_cast<std::uint8_t> (static_cast<std::uint64_t> (encoded.getDataSize()) >> (8 * i)));
    for (const char c : std::string ("JUCEPrivateData"))
        state.push_back (static_cast<std::uint8_t> (c));
    return state;
}

class Vst3StateTest : public testing::Test
{
protected:
    // An instance whose parameters the host has set, as automation in a process call does.
    std::unique_ptr<vst3host::PluginInstance> instanceWith (const Settings& settings, bool hostBypass) const
    {
        auto instance = newInstance();
        if (instance != nullptr)
        {
            EXPECT_EQ (instance->flushParameters (saved.automation (settings, hostBypass)), Steinberg::kResultTrue);
        }
        return instance;
    }

    // What the instance would save now: every PARAM value of the processor block, keyed by id,
    // and the host bypass from the trailer. Independent of the element order in the XML.
    static std::map<std::string, double> values (const vst3host::PluginInstance& instance)
    {
        const auto state = instance.getState();
        std::map<std::string, double> result;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.data(), static_cast<int> (state.size())))
            for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                if (param->hasAttribute ("value"))
                    result[param->getStringAttribute ("id").toStdString()] = param->getDoubleAttribute ("value");

        constexpr std::size_t markerSize = 15, sizeField = 8;
        if (state.size() >= markerSize + sizeField)
        {
            std::uint64_t privateSize = 0;
            for (std::size_t i = 0; i < sizeField; ++i)
                privateSize |= std::uint64_t { state[state.size() - markerSize - sizeField + i] } << (8 * i);
            if (privateSize <= state.size() - markerSize - sizeField)
            {
                const auto* privateData = state.data() + state.size() - markerSize - sizeField - privateSize;
                const auto tree = juce::ValueTree::readFromData (privateData, static_cast<std::size_t> (privateSize));
                if (tree.hasType ("JUCEPrivateData"))
                    result["byps"] = static_cast<bool> (tree.getProperty ("Bypass")) ? 1.0 : 0.0;
            }
        }
        return result;
    }

    Reference saved { kSavedSettings };
};

TEST_F (Vst3StateTest, SavedStateIsTheProcessorBlockFollowedByThePrivateDataTrailer)
{
    for (const bool hostBypass : { false, true })
    {
        SCOPED_TRACE (hostBypass ? "host bypass on" : "host bypass off");
        auto instance = instanceWith (kSavedSettings, hostBypass);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getState(), stateAsHostsStoreIt (saved.processorBlock(), hostBypass));
    }
}

class Vst3RestoreTest : public Vst3StateTest, public testing::WithParamInterface<MemoryStream::Kind>
{
};

TEST_P (Vst3RestoreTest, AnotherInstanceGetsBackEveryParameterAndTheHostBypass)
{
    auto original = instanceWith (kSavedSettings, true);
    ASSERT_NE (original, nullptr);
    const auto state = original->getState();

    auto restored = newInstance();
    ASSERT_NE (restored, nullptr);
    const auto restartsBefore = static_cast<std::ptrdiff_t> (restored->componentHandler().restarts().size());
    ASSERT_EQ (restored->setState (state, GetParam()), Steinberg::kResultTrue);

    EXPECT_EQ (restored->getState(), state);
    for (const auto& [id, plain] : kSavedSettings)
    {
        SCOPED_TRACE (id);
        EXPECT_FLOAT_EQ (static_cast<float> (restored->controller().getParamNormalized (vst3ParameterId (id))),
                         saved.harness.parameter (id).getValue());
    }
    EXPECT_EQ (restored->controller().getParamNormalized (vst3host::kHostBypassId), 1.0);

    // The host is told to re-read every parameter value.
    const auto restarts = restored->componentHandler().restarts();
    EXPECT_NE (std::find_if (restarts.begin() + restartsBefore, restarts.end(),
                             [] (Steinberg::int32 flags)
                             { return (flags & Steinberg::Vst::kParamValuesChanged) != 0; }),
               restarts.end());
}

INSTANTIATE_TEST_SUITE_P (Streams, Vst3RestoreTest,
                          testing::Values (MemoryStream::Kind::sized, MemoryStream::Kind::unsized),
                          [] (const testing::TestParamInfo<MemoryStream::Kind>& paramInfo)
                          { return std::string (paramInfo.param == MemoryStream::Kind::sized ? "Sized" : "Unsized"); });

TEST_F (Vst3StateTest, ProcessorBlockWithoutTrailerIsRestoredWholeAndLeavesTheHostBypass)
{
    auto instance = instanceWith ({}, true);
    ASSERT_NE (instance, nullptr);

    ASSERT_EQ (instance->setState (saved.processorBlock()), Steinberg::kResultTrue);
    EXPECT_EQ (instance->getState(), stateAsHostsStoreIt (saved.processorBlock(), true));
}

// Where a byte sequence first occurs in the processor block.
std::size_t offsetOf (const Bytes& block, const std::string& text)
{
    return static_cast<std::size_t> (std::search (block.begin(), block.end(), text.begin(), text.end())
                                     - block.begin());
}

class Vst3TruncationTest : public Vst3StateTest
{
protected:
    void SetUp() override
    {
        instance = instanceWith (kOtherSettings, false);
        ASSERT_NE (instance, nullptr);
        untouchedState = instance->getState();
        untouched = values (*instance);
    }

    std::map<std::string, double> valuesAfterRestoring (std::size_t length) const
    {
        instance->setState (untouchedState);
        instance->setState (Bytes (full.begin(), full.begin() + static_cast<std::ptrdiff_t> (length)));
        return values (*instance);
    }

    const Bytes block = saved.processorBlock();
    const Bytes full = stateAsHostsStoreIt (block, true);
    std::unique_ptr<vst3host::PluginInstance> instance;
    Bytes untouchedState;
    std::map<std::string, double> untouched;
};

TEST_F (Vst3TruncationTest, ChangesNothingUntilTheProcessorDataIsComplete)
{
    const auto closingTagAt = offsetOf (block, "</Corvid>");
    ASSERT_LT (closingTagAt, block.size());
    // The processor reads as much XML as its length field names; the final zero is not needed.
    const auto wholeLength = block.size() - 1;

    auto restoredFromProcessorBlock = instanceWith (kSavedSettings, false);
    ASSERT_NE (restoredFromProcessorBlock, nullptr);
    const auto restored = values (*restoredFromProcessorBlock);

    int failures = 0;
    for (std::size_t length = 0; length < full.size() && failures < 5; ++length)
    {
        const auto after = valuesAfterRestoring (length);

        // Cut anywhere inside the processor block nothing changes. Past it, the processor's values
        // come back (the host bypass, whose marker is cut off, does not), unless the cut happens to
        // end on the private tree's own type name: the wrapper then takes it for the trailer and
        // hands the processor a block cut short, which changes nothing. Never a mixture.
        const bool ok = length < wholeLength ? after == untouched : (after == restored || after == untouched);
        if (! ok)
        {
            ADD_FAILURE() << "a state cut to " << length << " of " << full.size() << " bytes left the wrong values";
            ++failures;
        }
    }
}

// Cut right after the root's name ("...?> <Corvid"), the text parses in JUCE 7.0.5 as an empty
// "Corvid" element, which replaceState would take as "every parameter at its default".
TEST_F (Vst3TruncationTest, BlockCutRightAfterTheRootNameChangesNothing)
{
    EXPECT_EQ (valuesAfterRestoring (offsetOf (block, "<Corvid") + 7), untouched);
}

TEST_F (Vst3StateTest, RandomBlocksChangeNothing)
{
    auto instance = instanceWith (kSavedSettings, true);
    ASSERT_NE (instance, nullptr);
    const auto before = values (*instance);

    std::mt19937 random (20261220);
    std::uniform_int_distribution<int> byte (0, 255), length (0, 2048);

    int failures = 0;
    for (int trial = 0; trial < 300 && failures < 5; ++trial)
    {
        Bytes block (static_cast<std::size_t> (length (random)));
        for (auto& b : block)
            b = static_cast<std::uint8_t> (byte (random));
        // Every other block starts like a processor block, so that the XML reader sees garbage too.
        if (trial % 2 == 1 && block.size() >= 8)
        {
            const std::uint8_t magic[] = { 'V', 'C', '2', '!' };
            std::copy (std::begin (magic), std::end (magic), block.begin());
            const auto textLength = static_cast<std::uint32_t> (block.size() - 8);
            for (int i = 0; i < 4; ++i)
                block[static_cast<std::size_t> (4 + i)] = static_cast<std::uint8_t> (textLength >> (8 * i));
        }

        instance->setState (block, trial % 4 < 2 ? MemoryStream::Kind::sized : MemoryStream::Kind::unsized);
        if (values (*instance) != before)
        {
            ADD_FAILURE() << "random block " << trial << " of " << block.size() << " bytes changed the instance";
            ++failures;
        }
    }
}

// A block that ends with the marker but whose size field names more private data than the block
// holds, as in a corrupt project. Reading the private data from where the size field says would
// start before the block (some sizes crashed the host, others read foreign memory; AddressSanitizer
// runs this test too). Such a trailer is ignored: the processor's own block, which carries its own
// length, is restored, and the host bypass stays as it was.
TEST_F (Vst3StateTest, TrailerNamingMoreDataThanTheBlockHoldsIsReadAsABlockWithoutOne)
{
    const auto withSavedSettings = instanceWith (kSavedSettings, false);
    ASSERT_NE (withSavedSettings, nullptr);
    const auto expected = values (*withSavedSettings);

    for (const std::uint64_t claimed :
         { std::uint64_t { 600 }, std::uint64_t { 0x7FFFFFFF }, (std::uint64_t { 1 } << 32) + 5, ~std::uint64_t { 0 } })
    {
        SCOPED_TRACE (claimed);
        auto source = instanceWith (kSavedSettings, true);
        ASSERT_NE (source, nullptr);
        auto block = source->getState();
        for (std::size_t i = 0; i < 8; ++i)
            block[block.size() - 23 + i] = static_cast<std::uint8_t> (claimed >> (8 * i));

        auto target = instanceWith (kOtherSettings, false);
        ASSERT_NE (target, nullptr);
        EXPECT_EQ (target->setState (block), Steinberg::kResultTrue);
        EXPECT_EQ (values (*target), expected);
    }
}

// A block the processor refuses (each of these crashed the host or took every parameter to its
// default) leaves the instance as it was, and the host hears that the restore failed, so it can
// tell the user the project did not load as saved.
TEST_F (Vst3StateTest, ARefusedBlockIsAFailedRestoreAndChangesNothing)
{
    const auto asBlock = [] (const std::string& text)
    {
        Bytes block { 'V', 'C', '2', '!' };
        for (int i = 0; i < 4; ++i)
            block.push_back (static_cast<std::uint8_t> (text.size() >> (8 * i)));
        block.insert (block.end(), text.begin(), text.end());
        block.push_back (0);
        return block;
    };
    std::string nested;
    for (int i = 0; i < 30000; ++i)
        nested += "<a>";
    for (int i = 0; i < 30000; ++i)
        nested += "</a>";
    const std::pair<const char*, Bytes> cases[] = {
        { "an entity expanding into itself",
          asBlock (R"(<!DOCTYPE Corvid [<!ENTITY a "&.a;">]><Corvid><PARAM id="cutoff" value="&a;"/></Corvid>)") },
        { "30,000 nested elements", asBlock ("<Corvid>" + nested + "</Corvid>") },
        { "a value of NaN",
          asBlock (R"(<?xml version="1.0" encoding="UTF-8"?> <Corvid><PARAM id="cutoff" value="nan"/></Corvid>)") },
        { "another plug-in's block", asBlock ("<Other/>") },
    };
    for (const auto& [name, block] : cases)
        for (const bool withTrailer : { false, true })
        {
            SCOPED_TRACE (std::string (name) + (withTrailer ? " with the private-data trailer" : ""));
            auto instance = instanceWith (kSavedSettings, true);
            ASSERT_NE (instance, nullptr);
            const auto before = instance->getState();
            EXPECT_EQ (instance->setState (withTrailer ? stateAsHostsStoreIt (block, false) : block),
                       Steinberg::kResultFalse);
            EXPECT_EQ (instance->getState(), before);
        }
}
} // namespace
