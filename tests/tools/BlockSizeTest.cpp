#include "RenderFixtures.h"

namespace rendertest
{
namespace
{
class BlockSize : public RenderTest
{
};

// With the parameters fixed for the whole file, every stage runs per sample: the smoothers'
// ramps, the envelope and the noise position do not depend on where blocks begin. The block
// length must therefore not change a single sample, including a final partial block.
TEST_F (BlockSize, DoesNotChangeTheOutputWhenParametersAreFixed)
{
    const auto input = writeFixture ("in.wav", 2, 21001);
    // Non-default values make the smoothers ramp across the first block boundaries.
    const std::vector<Setting> settings { { "cutoff", 3000.0f }, { "resonance", 0.12f }, { "envelopeAmount", 0.7f } };

    Channels first;
    for (const int blockSize : { 512, 1, 3, 64, 500, 4096, 65536 })
    {
        SCOPED_TRACE (blockSize);
        const auto output = file ("out-" + std::to_string (blockSize) + ".wav");
        auto arguments = setArguments (settings);
        for (const auto& a : { std::string ("--block-size"), std::to_string (blockSize), path (input), path (output) })
            arguments.push_back (a);
        const auto run = runRender (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.err;

        const auto rendered = readAudioFile (output).channels;
        if (first.empty())
            first = rendered;
        else
            EXPECT_TRUE (sameSamples (rendered, first));
    }
}

struct BadBlockSize
{
    const char* value;
};

void PrintTo (const BadBlockSize& c, std::ostream* os) { *os << c.value; }

class BadBlockSizes : public RenderTest, public testing::WithParamInterface<BadBlockSize>
{
};

TEST_P (BadBlockSizes, AreRefusedWithTheAllowedRange)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    const auto run = runRender ({ "--block-size", GetParam().value, path (input), path (file ("out.wav")) });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_NE (run.err.find ("--block-size must be a whole number from 1 to 65536"), std::string::npos) << run.err;
    EXPECT_FALSE (file ("out.wav").exists());
}

INSTANTIATE_TEST_SUITE_P (Values, BadBlockSizes,
                          testing::Values (BadBlockSize { "0" }, BadBlockSize { "65537" }, BadBlockSize { "-1" },
                                           BadBlockSize { "12.5" }, BadBlockSize { "abc" }, BadBlockSize { "" },
                                           BadBlockSize { "512x" }, BadBlockSize { "99999999999999999999" }));
} // namespace
} // namespace rendertest
