// The bundle as a JUCE-based host sees it: scanned and instantiated by juce::VST3PluginFormat.
// This executable carries its own JUCE with VST3 hosting and none of the product's code, so
// everything it learns comes through the module.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#ifndef CORVID_VST3_BUNDLE
#error "The build passes the path of the Corvid.vst3 bundle it made as CORVID_VST3_BUNDLE"
#endif

namespace
{
constexpr double kSampleRate = 48000.0;
// The tone buffers have exactly this length, so a processed block is as long as the maximum given
// to prepareToPlay.
constexpr int kBlockSize = 256;

// The identifier JUCE hosts keep for a VST3 class: the 31-multiplier hash of the class ID's four
// words, here first word, second word, manufacturer code, plug-in code.
int juceUniqueId (std::uint32_t first, std::uint32_t second, const char* manufacturer, const char* plugin)
{
    // Packs four characters with the first in the top byte, so "AAAA" becomes 0x41414141. The cast
    // through uint8_t keeps a character above 0x7F from spreading its sign bit over the other
    // bytes. The code must have at least four characters.
    const auto word = [] (const char* code)
    {
        return (std::uint32_t (std::uint8_t (code[0])) << 24) | (std::uint32_t (std::uint8_t (code[1])) << 16)
               | (std::uint32_t (std::uint8_t (code[2])) << 8) | std::uint32_t (std::uint8_t (code[3]));
    };
    // Unsigned arithmetic wraps modulo 2^32, which the hash relies on. The first pass leaves just
    // the first word, and each later word is added to 31 times the hash so far, so the order of
    // the words matters.
    std::uint32_t hash = 0;
    for (const auto w : { first, second, word (manufacturer), word (plugin) })
        hash = hash * 31u + w;
    // JUCE stores the identifier as a signed int, so a hash with bit 31 set comes out negative.
    return static_cast<int> (hash);
}

// The same 31-multiplier hash over a parameter's string identifier, bit 31 cleared.
juce::String vst3ParameterId (const char* stringId)
{
    // For "ab" the hash is 97, then 97 * 31 + 98 = 3105, and the result is the text "3105". An
    // empty identifier gives "0".
    std::uint32_t hash = 0;
    for (const char* c = stringId; *c != 0; ++c)
        hash = hash * 31u + static_cast<unsigned char> (*c);
    return juce::String (hash & 0x7FFFFFFFu);
}

// Scans the bundle anew for each test, since GoogleTest builds a fresh fixture every time. The
// tests create instances from the scanned description, prepare them for a layout, pass a tone
// through and compare buffers. Instances are locals of the test bodies, so they are gone before
// the format that made them.
class JuceVst3HostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        format.findAllTypesForFile (found, CORVID_VST3_BUNDLE);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use found[0]
        // without checking.
        ASSERT_EQ (found.size(), 1) << "scanning " << CORVID_VST3_BUNDLE;
    }

    std::unique_ptr<juce::AudioPluginInstance> newInstance()
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (*found[0], kSampleRate, kBlockSize, error);
        // The ASSERT macros return without a value and cannot be used in this function, so a
        // failure is only recorded here. Callers must assert that the pointer is not null before
        // using it.
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static juce::AudioProcessorParameter* parameterWithId (juce::AudioPluginInstance& instance, const juce::String& id)
    {
        // The base parameter type has no identifier to compare, hence the cast to the hosted type.
        // Parameters that are not hosted ones are skipped, and null comes back when nothing
        // matches.
        for (auto* p : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
                hosted != nullptr && hosted->getParameterID() == id)
                return p;
        return nullptr;
    }

    // A host's block: prepared for a layout, one buffer of `input`, processed in place.
    static juce::AudioBuffer<float> process (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input)
    {
        // processBlock overwrites its buffer, so it gets a copy and the caller's input stays
        // intact for comparison.
        juce::AudioBuffer<float> buffer (input);
        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);
        return buffer;
    }

    static juce::AudioBuffer<float> tone (int numChannels)
    {
        juce::AudioBuffer<float> buffer (numChannels, kBlockSize);
        // Channel c runs at c + 1 times the base frequency: 0.05 radians per sample is about 382
        // Hz at 48 kHz on the first channel and 764 Hz on the second. Swapped or summed channels
        // therefore differ from the input.
        for (int c = 0; c < numChannels; ++c)
            for (int k = 0; k < kBlockSize; ++k)
                buffer.setSample (c, k, 0.5f * std::sin (0.05f * float (k) * float (c + 1)));
        return buffer;
    }

    static bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;
        // Samples are compared exactly, without a tolerance. NaN equals nothing, not even itself,
        // so a buffer containing one never counts as the same.
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (! std::equal (a.getReadPointer (c), a.getReadPointer (c) + a.getNumSamples(), b.getReadPointer (c)))
                return false;
        return true;
    }

    static void prepare (juce::AudioPluginInstance& instance, const juce::AudioChannelSet& set)
    {
        // Input and output get the same set, the kind of layout the plug-in accepts. It must be in
        // place before prepareToPlay, which sets the instance up for the current layout.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (instance.setBusesLayout (layout));
        instance.prepareToPlay (kSampleRate, kBlockSize);
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
};

TEST_F (JuceVst3HostTest, ScanFindsOneStereoEffectByTheVendor)
{
    const auto& description = *found[0];
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Corvid");
    EXPECT_EQ (description.manufacturerName, "Quarry Lane Systems");
    EXPECT_EQ (description.version, "1.0.1");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    // The expected value is built from the class ID's words, so a change to any of the four in the
    // module makes this fail.
    EXPECT_EQ (description.uniqueId, juceUniqueId (0xABCDEF01, 0x9182FAEB, "QLNC", "AAAA"));
}

TEST_F (JuceVst3HostTest, InstanceTakesAndMakesNoMidi)
{
    auto instance = newInstance();
    // newInstance records a failure but carries on, so this stops the test before a null instance
    // is used.
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Corvid");
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_FALSE (instance->isMidiEffect());
}

TEST_F (JuceVst3HostTest, ParametersAreTheTenByHashedIdThenTheHostBypass)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);

    // The order counts, because entry i is compared with parameter i. The "bypass" entry here is
    // the processor's own parameter, apart from the host bypass that follows the ten under the
    // same display name.
    const std::pair<const char*, const char*> expected[] = {
        { "cutoff", "Cutoff" },       { "resonance", "Resonance" },      { "envelopeAmount", "Attack" },
        { "threshold", "Threshold" }, { "outputLevel", "Output Level" }, { "bypass", "Bypass" },
        { "bit12", "12bit" },         { "monoSum", "Mono Sum" },         { "saturation", "Saturation" },
        { "noise", "Noise" },
    };
    const auto& parameters = instance->getParameters();
    // Fatal, because the loop and the look at parameters[10] below index without further checks.
    ASSERT_EQ (parameters.size(), 11);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE (expected[i].first);
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3ParameterId (expected[i].first));
        EXPECT_EQ (parameters[i]->getName (100), expected[i].second);
        EXPECT_TRUE (parameters[i]->isAutomatable());
    }

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // Compares pointers: the bypass JUCE picks out must be the last parameter itself, not the
    // processor's "Bypass" at index 5.
    EXPECT_EQ (bypass, parameters[10]);
    // This identifier is a fixed number, not a hash from vst3ParameterId. JUCE keeps it as decimal
    // text, so the expected string is "1652125811".
    EXPECT_EQ (dynamic_cast<juce::HostedAudioProcessorParameter*> (bypass)->getParameterID(),
               juce::String (0x62797073));
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_EQ (bypass->getValue(), 0.0f);
}

TEST_F (JuceVst3HostTest, AcceptsMatchingMonoOrStereoLayoutsOnly)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);

    const auto layout = [] (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout result;
        result.inputBuses.add (in);
        result.outputBuses.add (out);
        return result;
    };
    // These calls ask about a layout without applying it, so the same instance serves all three
    // questions.
    EXPECT_TRUE (instance->checkBusesLayoutSupported (
        layout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
    EXPECT_TRUE (
        instance->checkBusesLayoutSupported (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    EXPECT_FALSE (
        instance->checkBusesLayoutSupported (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
}

TEST_F (JuceVst3HostTest, EitherBypassOrBothPassAudioUnchanged)
{
    struct Case
    {
        const char* name;
        bool hostBypass, processorBypass;
    };
    for (const auto& set : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        for (const auto& c :
             { Case { "host", true, false }, Case { "processor", false, true }, Case { "both", true, true } })
        {
            SCOPED_TRACE (juce::String (c.name) + " bypass, " + set.getDescription());
            // A new instance for each of the six combinations keeps bypass settings and processing
            // history from leaking into the next one.
            auto instance = newInstance();
            ASSERT_NE (instance, nullptr);
            prepare (*instance, set);
            const auto input = tone (set.size());
            // The control for the check below: if the plug-in left the tone alone without any
            // bypass, equal buffers under bypass would prove nothing.
            ASSERT_FALSE (sameSamples (process (*instance, input), input)) << "the effect should colour the tone";

            // Both switches are written in every case, so the one under test is known to be on and
            // the other off.
            instance->getBypassParameter()->setValueNotifyingHost (c.hostBypass ? 1.0f : 0.0f);
            parameterWithId (*instance, vst3ParameterId ("bypass"))
                ->setValueNotifyingHost (c.processorBypass ? 1.0f : 0.0f);
            process (*instance, input); // the block that carries the change
            // Only this second block is compared; the output of the one before may still contain
            // the change-over. An exact match rules out any gain, delay or rounding under bypass.
            EXPECT_TRUE (sameSamples (process (*instance, input), input));
        }
    }
}

TEST_F (JuceVst3HostTest, StateRestoresEveryParameterAndTheHostBypassInAnotherInstance)
{
    auto original = newInstance();
    ASSERT_NE (original, nullptr);
    prepare (*original, juce::AudioChannelSet::stereo());

    auto& parameters = original->getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto defaultValue = parameters[i]->getDefaultValue();
        // Moves each value at least half the range away from its default: 0.2 goes to 1 and 0.5
        // goes to 0. A parameter that is not restored then cannot match by accident. The host
        // bypass is in this list too.
        parameters[i]->setValueNotifyingHost (defaultValue < 0.5f ? 1.0f : 0.0f);
    }
    // VST3 hands parameter changes to the processor with a process call, so a block runs before
    // the state is saved.
    process (*original, tone (2));

    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto restored = newInstance();
    ASSERT_NE (restored, nullptr);
    // This instance is never prepared and processes nothing, so the values compared below can come
    // from the saved state alone.
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    ASSERT_EQ (restored->getParameters().size(), parameters.size());
    for (int i = 0; i < parameters.size(); ++i)
    {
        SCOPED_TRACE (parameters[i]->getName (100).toStdString());
        EXPECT_EQ (restored->getParameters()[i]->getValue(), parameters[i]->getValue());
    }
    // The loop compares the two instances with each other. This checks the absolute value as well,
    // so a host bypass that stayed off in both would not pass.
    EXPECT_EQ (restored->getBypassParameter()->getValue(), 1.0f);
}
} // namespace
