/*
 * Renders one fixture to a WAV at each offered sample depth and compares the file, read back, with
 * the same processing run inside the test process. The output is driven beyond full scale because
 * that is where the formats part: float keeps the excess, the integer formats clip it. A second
 * suite passes depths other than 16, 24 and 32 and expects a refusal that creates no output.
 */
#include "RenderFixtures.h"

#include <cmath>

namespace rendertest
{
namespace
{
struct Depth
{
    int bits;
    bool isFloat;
};

void PrintTo (const Depth& c, std::ostream* os) { *os << c.bits; }

class BitDepths : public RenderTest, public testing::WithParamInterface<Depth>
{
};

TEST_P (BitDepths, WriteTheFloatRenderInTheChosenFormat)
{
    const auto [bits, isFloat] = GetParam();
    const auto input = writeFixture ("in.wav", 2, 12000);
    const auto output = file ("out.wav");
    // Hot and uncoloured, so that samples beyond full scale show how each format treats them.
    const std::vector<Setting> settings { { "outputLevel", 12.0f }, { "saturation", 0.0f }, { "bit12", 0.0f } };

    auto arguments = setArguments (settings);
    for (const auto& a : { std::string ("--bit-depth"), std::to_string (bits), path (input), path (output) })
        arguments.push_back (a);
    const auto run = runRender (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    const auto rendered = readAudioFile (output);
    EXPECT_EQ (rendered.bitsPerSample, bits);
    EXPECT_EQ (rendered.isFloat, isFloat);

    // The reference starts from the input file as stored, not from the generated signal, so both
    // paths process the same samples.
    const auto expected = processInProcess (readAudioFile (input), settings);
    bool beyondFullScale = false;
    for (const auto& channel : expected)
        for (const float v : channel)
            beyondFullScale = beyondFullScale || std::abs (v) > 1.0f;
    ASSERT_TRUE (beyondFullScale) << "the fixture must drive the output past full scale";

    if (isFloat)
    {
        EXPECT_TRUE (sameSamples (rendered.channels, expected));
        return;
    }

    // Integer formats: the nearest step of the clipped value.
    const float step = 1.0f / static_cast<float> (1 << (bits - 1));
    // Signed integers reach one step less above zero than below: at 16 bits the step is 1/32768,
    // so samples are held between -1 and 32767/32768.
    Channels clipped (expected);
    for (auto& channel : clipped)
        for (float& v : channel)
            v = std::clamp (v, -1.0f, 1.0f - step);
    // A whole step of slack accepts rounding in either direction.
    EXPECT_LE (maxDifference (rendered.channels, clipped), step);
}

INSTANTIATE_TEST_SUITE_P (Formats, BitDepths,
                          testing::Values (Depth { 16, false }, Depth { 24, false }, Depth { 32, true }),
                          [] (const auto& paramInfo) { return std::to_string (paramInfo.param.bits); });

class BadBitDepths : public RenderTest, public testing::WithParamInterface<const char*>
{
};

TEST_P (BadBitDepths, AreRefused)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    const auto run = runRender ({ "--bit-depth", GetParam(), path (input), path (file ("out.wav")) });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_NE (run.err.find ("--bit-depth must be 16, 24 or 32"), std::string::npos) << run.err;
    EXPECT_FALSE (file ("out.wav").exists());
}

INSTANTIATE_TEST_SUITE_P (Values, BadBitDepths, testing::Values ("8", "20", "64", "float", "32.0"));
} // namespace
} // namespace rendertest
