// Every fuzz target over its committed corpus and over every input that once broke it, in the
// normal suite: a fault a fuzzing run found stays found. A broken property ends the process.

#include "ComponentStateSplit.h"
#include "FuzzTargets.h"
#include "FuzzedProcessor.h"

#include "framework/json/HardenedJson.h"
#include "framework/update/SemanticVersion.h"
#include "framework/update/VersionFeed.h"
#include "framework/update/WebUrl.h"
#include "support/CaseTable.h"
#include "tools/corvid-render/input/SampleLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#ifndef CORVID_FUZZ_DIR
#error "The build passes the folder of the fuzz targets as CORVID_FUZZ_DIR"
#endif

namespace
{
namespace fs = std::filesystem;
using Target = int (*) (const std::uint8_t*, std::size_t);

// Ties a target function to its folder name, which also ends the names of its parameterised tests.
struct TargetCase
{
    const char* name; // the folder under corpus/ and regressions/
    Target target;
};

void PrintTo (const TargetCase& c, std::ostream* os) { *os << c.name; }

const TargetCase kTargets[] = {
    { "hardened_json", fuzztargets::hardenedJson },
    { "version_feed", fuzztargets::versionFeed },
    { "web_url", fuzztargets::webUrl },
    { "semantic_version", fuzztargets::semanticVersion },
    { "processor_state", fuzztargets::processorState },
    { "component_state", fuzztargets::componentState },
    { "render_input", fuzztargets::renderInput },
};

std::string readFile (const fs::path& path)
{
    // Binary mode keeps line endings and other bytes as stored. A file that cannot be opened reads
    // as an empty string.
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// A missing folder gives an empty list instead of an error, so a caller that needs files has to
// check for them. Subfolders are not entered, and the order is whatever the file system yields.
std::vector<fs::path> inputsIn (const std::string& folder, const char* target)
{
    std::vector<fs::path> files;
    const auto dir = fs::path (CORVID_FUZZ_DIR) / folder / target;
    if (fs::is_directory (dir))
        for (const auto& entry : fs::directory_iterator (dir))
            if (entry.is_regular_file())
                files.push_back (entry.path());
    return files;
}

// The targets' return value is ignored: a broken property aborts inside require, so coming back at
// all means the input passed. An empty file is replayed as size 0.
void replay (const TargetCase& c, const std::vector<fs::path>& files)
{
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.string());
        const auto bytes = readFile (file);
        c.target (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
    }
}

class FuzzCorpusTest : public testing::TestWithParam<TargetCase>
{
};

TEST_P (FuzzCorpusTest, SeedsKeepEveryProperty)
{
    // Without the check for seeds, a missing or misnamed folder would replay nothing and still
    // pass.
    const auto seeds = inputsIn ("corpus", GetParam().name);
    ASSERT_FALSE (seeds.empty()) << "no committed seeds for " << GetParam().name;
    replay (GetParam(), seeds);
}

TEST_P (FuzzCorpusTest, InputsThatOnceBrokeATargetKeepEveryProperty)
{
    const auto inputs = inputsIn ("regressions", GetParam().name);
    if (inputs.empty())
        GTEST_SKIP() << "no input has broken " << GetParam().name
                     << " yet; one that does goes to tests/fuzz/regressions/" << GetParam().name << "/";
    replay (GetParam(), inputs);
}

// The shared processors go before main returns.
class FuzzedProcessorsRelease : public testing::Environment
{
public:
    // GoogleTest calls this after the last test, while RUN_ALL_TESTS is still running and static
    // objects still exist.
    void TearDown() override { fuzztargets::releaseFuzzedProcessors(); }
};

// The variable exists for its initialiser, which registers the environment before main runs the
// tests. GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const fuzzedProcessorsRelease = testing::AddGlobalTestEnvironment (new FuzzedProcessorsRelease);

INSTANTIATE_TEST_SUITE_P (Targets, FuzzCorpusTest, testing::ValuesIn (kTargets), testsupport::CaseName());

// The seeds are valid inputs, so that fuzzing starts from inputs that reach deep into each target.
TEST (FuzzSeeds, AreValidInputsOfTheirTargets)
{
    for (const auto& file : inputsIn ("corpus", "hardened_json"))
        EXPECT_FALSE (qlk::json::parseHardened (readFile (file), 16384, 8).is_discarded()) << file;

    for (const auto& file : inputsIn ("corpus", "version_feed"))
        EXPECT_TRUE (qlk::update::parseVersionFeed (readFile (file), "corvid").has_value()) << file;

    for (const auto& file : inputsIn ("corpus", "web_url"))
        EXPECT_TRUE (qlk::update::isAcceptableWebUrl (readFile (file))) << file;

    for (const auto& file : inputsIn ("corpus", "semantic_version"))
    {
        const auto text = readFile (file);
        std::size_t start = 0;
        while (start <= text.size())
        {
            const auto end = std::min (text.find ('\n', start), text.size());
            EXPECT_TRUE (qlk::update::parseSemanticVersion (std::string_view (text).substr (start, end - start)))
                << file << ": " << text.substr (start, end - start);
            start = end + 1;
        }
    }

    const auto isProcessorBlock = [] (std::string_view bytes)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.data(), static_cast<int> (bytes.size()));
        return xml != nullptr && xml->hasTagName ("Corvid") && xml->getNumChildElements() == 10;
    };
    for (const auto& file : inputsIn ("corpus", "processor_state"))
        EXPECT_TRUE (isProcessorBlock (readFile (file))) << file;

    for (const auto& file : inputsIn ("corpus", "component_state"))
    {
        const auto bytes = readFile (file);
        const auto parts = fuzztargets::splitComponentState (bytes);
        ASSERT_TRUE (parts.has_value()) << file;
        EXPECT_TRUE (isProcessorBlock (parts->processorState)) << file;
        if (! parts->privateData.empty())
        {
            const auto tree = juce::ValueTree::readFromData (parts->privateData.data(), parts->privateData.size());
            EXPECT_TRUE (tree.hasType ("JUCEPrivateData") && tree.hasProperty ("Bypass")) << file;
        }
    }
}

// The input seeds are WAV and AIFF files that hold every frame they declare, in every encoding
// corvid-render reads.
TEST (FuzzSeeds, InputSeedsAreWholeAudioFiles)
{
    for (const auto& file : inputsIn ("corpus", "render_input"))
    {
        const auto bytes = readFile (file);
        const auto read = crvd::render::readSampleLayout (crvd::render::MemoryBytes (bytes));
        ASSERT_EQ (read.outcome, crvd::render::LayoutRead::Outcome::read) << file << ": " << read.refusal;
        EXPECT_GT (read.layout.heldFrames, 0u) << file;
        EXPECT_EQ (read.layout.heldFrames, read.layout.declaredFrames) << file;
    }
}

// A component-state seed named for its host bypass carries that value in its private data, stored
// as the VST3 wrapper stores it: a bool.
TEST (FuzzSeeds, ComponentStatesCarryTheHostBypassTheirNamesSay)
{
    // Pairs a file name ending with the bypass value it promises, and counts the seeds found with
    // that ending.
    struct NamedBypass
    {
        const char* nameEnding;
        bool bypassed;
        int seeds = 0;
    };
    NamedBypass kinds[] = { { "-host-bypass-on", true }, { "-host-bypass-off", false } };

    for (const auto& file : inputsIn ("corpus", "component_state"))
    {
        const auto name = file.stem().string();
        for (auto& kind : kinds)
        {
            const std::string_view ending = kind.nameEnding;
            // The length test runs first, because for a shorter name the subtraction would wrap
            // and compare would throw. Neither ending is a suffix of the other, so a file matches
            // one kind at most.
            if (name.size() < ending.size() || name.compare (name.size() - ending.size(), ending.size(), ending) != 0)
                continue;

            SCOPED_TRACE (file.string());
            ++kind.seeds;
            const auto bytes = readFile (file);
            const auto parts = fuzztargets::splitComponentState (bytes);
            // Stops the test before parts is dereferenced below.
            ASSERT_TRUE (parts.has_value() && ! parts->privateData.empty()) << "no private data";
            const auto tree = juce::ValueTree::readFromData (parts->privateData.data(), parts->privateData.size());
            const auto bypass = tree.getProperty ("Bypass");
            // The type is checked before the value because a var holding the integer 1 would also
            // convert to true. A missing property fails here as well, being void and not a bool.
            ASSERT_TRUE (bypass.isBool()) << "Bypass is " << bypass.toString();
            EXPECT_EQ (static_cast<bool> (bypass), kind.bypassed);
        }
    }

    // Guards against a pass with nothing checked, as when seeds are renamed or removed: each
    // ending needs at least one file.
    for (const auto& kind : kinds)
        EXPECT_GT (kind.seeds, 0) << "no seed named *" << kind.nameEnding;
}
} // namespace
