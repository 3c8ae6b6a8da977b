/*
 * Runs the renderer as a separate program on generated files and checks that its output equals,
 * bit for bit, what the processor gives when run directly in the test. A table drives one
 * parameterised test over formats, rates, channel counts, block sizes and settings; two further
 * tests cover relative paths and an output file that already exists. The expected samples start
 * from the decoded input file, not from the generated signal.
 */
#include "RenderFixtures.h"
#include "support/CaseTable.h"

namespace rendertest
{
namespace
{
struct OutputCase
{
    const char* name;
    FileFormat format;
    int bitsPerSample;
    int numChannels;
    double sampleRate;
    int numFrames;
    int blockSize;
    // Parameters not listed here keep their defaults on both sides of the comparison.
    std::vector<Setting> settings;
};

// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the bytes of the struct.
void PrintTo (const OutputCase& c, std::ostream* os) { *os << c.name; }

// The last rows probe the block loop: 6000 blocks of one frame, a block size of 65536 for 7000
// frames, and a file with no frames at all.
const OutputCase kOutputCases[] = {
    { "StereoFloatWavDefaults", FileFormat::wav, 32, 2, 48000.0, 20000, 512, {} },
    { "MonoWav16At44k", FileFormat::wav, 16, 1, 44100.0, 18000, 512, {} },
    { "StereoWav24At96kWithEverySetting",
      FileFormat::wav,
      24,
      2,
      96000.0,
      30000,
      256,
      { { "cutoff", 2000.0f },
        { "resonance", 0.15f },
        { "envelopeAmount", 0.5f },
        { "threshold", -50.0f },
        { "outputLevel", 6.0f },
        { "bit12", 0.0f },
        { "saturation", 1.0f },
        { "noise", 1.0f } } },
    { "StereoAiffMonoSumWithoutNoise",
      FileFormat::aiff,
      24,
      2,
      44100.0,
      16000,
      1000,
      { { "monoSum", 1.0f }, { "noise", 0.0f } } },
    { "StereoFlacWithoutColour",
      FileFormat::flac,
      24,
      2,
      48000.0,
      20000,
      512,
      { { "bit12", 0.0f }, { "saturation", 0.0f }, { "cutoff", 20000.0f } } },
    { "MonoFlacBypassed", FileFormat::flac, 16, 1, 48000.0, 9000, 512, { { "bypass", 1.0f } } },
    { "StereoOggVorbis", FileFormat::ogg, 16, 2, 44100.0, 16000, 512, { { "envelopeAmount", 1.0f } } },
    { "BlocksOfOneSample", FileFormat::wav, 32, 2, 48000.0, 6000, 1, {} },
    { "BlockLongerThanTheFile", FileFormat::wav, 32, 1, 48000.0, 7000, 65536, {} },
    { "EmptyFile", FileFormat::wav, 16, 2, 48000.0, 0, 512, {} },
};

class RenderOutput : public RenderTest, public testing::WithParamInterface<OutputCase>
{
};

// The renderer must be the processor and nothing else: same samples as running it directly on
// the decoded input, and the input's rate, channel count and length.
TEST_P (RenderOutput, MatchesTheProcessorRunDirectly)
{
    const auto& c = GetParam();
    // JUCE's format manager chooses a reader by file extension, so the name has to match the
    // format written.
    const char* extension = c.format == FileFormat::aiff   ? "in.aiff"
                            : c.format == FileFormat::flac ? "in.flac"
                            : c.format == FileFormat::ogg  ? "in.ogg"
                                                           : "in.wav";
    const auto input = file (extension);
    writeAudioFile (input, c.format, c.sampleRate, c.bitsPerSample, makeBurstSignal (c.numChannels, c.numFrames));
    const auto output = file ("out.wav");

    auto arguments = setArguments (c.settings);
    for (const auto& a : { std::string ("--block-size"), std::to_string (c.blockSize), path (input), path (output) })
        arguments.push_back (a);
    const auto run = runRender (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.out, "");
    EXPECT_EQ (run.err, "");

    // Vorbis loses detail and the integer formats round, so the burst signal itself is no
    // reference: the direct run has to start from the samples the file really holds.
    const auto decoded = readAudioFile (input);
    const auto rendered = readAudioFile (output);
    EXPECT_EQ (rendered.sampleRate, c.sampleRate);
    EXPECT_TRUE (rendered.isFloat);
    EXPECT_EQ (rendered.bitsPerSample, 32);
    EXPECT_EQ (rendered.channels.size(), static_cast<std::size_t> (c.numChannels));
    // For the empty file this expects 0 frames, while the channel count above must still be 2.
    EXPECT_EQ (rendered.numFrames(), c.numFrames);
    EXPECT_TRUE (sameSamples (rendered.channels, processInProcess (decoded, c.settings, c.blockSize)));
}

INSTANTIATE_TEST_SUITE_P (Cases, RenderOutput, testing::ValuesIn (kOutputCases), testsupport::CaseName());

// A TEST_F has no parameter, so GetParam must not be called here even though the fixture offers
// it.
TEST_F (RenderOutput, TakesPathsRelativeToTheWorkingFolder)
{
    const auto input = writeFixture ("in.wav", 1, 5000);

    const auto run = runRender ({ "in.wav", "out.wav" }, { path (folder), false });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (sameSamples (readAudioFile (file ("out.wav")).channels, processInProcess (readAudioFile (input), {})));
}

TEST_F (RenderOutput, ReplacesAnExistingOutputFile)
{
    const auto input = writeFixture ("in.wav", 2, 4000);
    const auto output = file ("out.wav");
    // The old file is larger than the new one, 90000 * 2 = 180000 bytes of samples against 4000 *
    // 2 * 4 = 32000, and differs in rate and channel count, so remains of it would show.
    writeAudioFile (output, FileFormat::wav, 22050.0, 16, makeBurstSignal (1, 90000, 7));

    const auto run = runRender ({ path (input), path (output) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto rendered = readAudioFile (output);
    EXPECT_EQ (rendered.sampleRate, 48000.0);
    EXPECT_TRUE (sameSamples (rendered.channels, processInProcess (readAudioFile (input), {})));
}
} // namespace
} // namespace rendertest
