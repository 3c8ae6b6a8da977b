#include "support/PixelProbe.h"
#include "support/ProcessorHarness.h"

#include "source/editor/CorvidAudioProcessorEditor.h"
#include "source/editor/EditorAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The artwork is made at twice the canvas size, so a small window shows it at a quarter of its
// pixels. These tests compare what the editor paints with an exact area-average reduction of the
// same artwork (every source pixel weighted by how much of it an output pixel covers), the
// reference a careful photo editor would give, and measure the mean absolute difference of luma
// (0 to 255) over the panel and over each printed caption.
namespace
{
using testsupport::luma;
using testsupport::ProcessorHarness;

// Luma of `image` reduced to width x height by area averaging.
std::vector<float> areaAverageLuma (const juce::Image& image, int width, int height)
{
    const int sw = image.getWidth(), sh = image.getHeight();
    std::vector<float> source ((size_t) (sw * sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            source[(size_t) (y * sw + x)] = luma (image.getPixelAt (x, y));

    // One pass per axis: the weights of output cell i over source cells, as [begin, end) overlaps.
    const auto reduce = [] (const std::vector<float>& in, int inLength, int outLength, int lines, bool alongRows)
    {
        std::vector<float> out ((size_t) (outLength * lines), 0.0f);
        const double step = inLength / (double) outLength;
        for (int i = 0; i < outLength; ++i)
        {
            const double begin = i * step, end = (i + 1) * step;
            for (int s = (int) std::floor (begin); s < (int) std::ceil (end) && s < inLength; ++s)
            {
                const auto weight = (float) ((std::min (end, s + 1.0) - std::max (begin, (double) s)) / step);
                for (int line = 0; line < lines; ++line)
                {
                    if (alongRows)
                        out[(size_t) (line * outLength + i)] += weight * in[(size_t) (line * inLength + s)];
                    else
                        out[(size_t) (i * lines + line)] += weight * in[(size_t) (s * lines + line)];
                }
            }
        }
        return out;
    };
    const auto rows = reduce (source, sw, width, sh, true); // width x sh
    return reduce (rows, sh, height, width, false);         // width x height
}

// Canvas-pixel boxes around printed captions: the name plate and its subtitle, OUTPUT, the four
// knob captions, the envelope lamp's and the bottom strip's words.
struct Caption
{
    const char* name;
    int x, y, width, height;
};
constexpr Caption kCaptions[] = {
    { "CORVID / VINTAGE ANALOG FILTER", 34, 22, 400, 30 },
    { "OUTPUT", 600, 30, 56, 14 },
    { "Cut-Off", 82, 238, 80, 20 },
    { "Resonance", 250, 238, 80, 20 },
    { "Attack", 530, 238, 80, 20 },
    { "Threshold", 693, 238, 80, 20 },
    { "TRIG", 740, 88, 36, 14 },
    { "QUARRY LANE SYSTEMS", 34, 374, 200, 16 },
    { "OFF", 374, 374, 26, 16 },
    { "ON", 504, 374, 24, 16 },
    { "MONO", 687, 374, 46, 16 },
    { "12 BIT", 838, 374, 54, 16 },
};

struct Placement
{
    int x, y, width, height;
};

// Mean absolute luma difference between `image` at `panel` and `reference` (panel-sized) over a
// canvas-pixel box (the whole panel when empty).
double meanDifference (const juce::Image& image, Placement panel, const std::vector<float>& reference,
                       const Caption* box = nullptr)
{
    const double scale = panel.width / 920.0;
    int x0 = 0, y0 = 0, x1 = panel.width, y1 = panel.height;
    if (box != nullptr)
    {
        x0 = (int) std::floor (box->x * scale);
        y0 = (int) std::floor (box->y * scale);
        x1 = std::min (panel.width, (int) std::ceil ((box->x + box->width) * scale));
        y1 = std::min (panel.height, (int) std::ceil ((box->y + box->height) * scale));
    }
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += std::abs (luma (image.getPixelAt (panel.x + x, panel.y + y))
                             - reference[(size_t) (y * panel.width + x)]);
    return sum / ((x1 - x0) * (y1 - y0));
}

struct PanelSnapshot : ::testing::Test
{
    ProcessorHarness harness;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Image artwork = crvd::assets::image (crvd::assets::Artwork::panel);

    void SetUp() override
    {
        ASSERT_TRUE (artwork.isValid());
        editor.reset (harness.processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override
    {
        harness.processor->editorBeingDeleted (editor.get());
        editor.reset();
    }
};

// At 460 x 210 the canvas scale is 210 / 421: the panel is 459 x 210, one pixel in from the left.
constexpr Placement kSmallestPanel { 1, 0, 459, 210 };

TEST_F (PanelSnapshot, AtTheSmallestSizeThePanelMatchesAFilteredReduction)
{
    editor->setSize (460, 210);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto reference = areaAverageLuma (artwork, kSmallestPanel.width, kSmallestPanel.height);

    // Drawn straight down from the artwork, the panel differs by 2.9 on average and the captions,
    // whose strokes break up, by 5 to 10; filtered, the panel differs by 0.8 (the knob pointers and
    // lit lamps drawn over it) and every caption by less than 0.4.
    EXPECT_LT (meanDifference (image, kSmallestPanel, reference), 1.2);
    for (const auto& caption : kCaptions)
        EXPECT_LT (meanDifference (image, kSmallestPanel, reference, &caption), 1.5) << caption.name;
}

TEST_F (PanelSnapshot, AtTwiceTheDesktopScaleTheFullSizePanelIsTheArtworkPixelForPixel)
{
    // A host at 200 % (or a HiDPI desktop) scales the editor; at its full size each of its pixels
    // is then exactly one artwork pixel, with nothing resampled.
    juce::Component host;
    host.setBounds (0, 0, 1840, 842);
    host.addAndMakeVisible (*editor);
    editor->setSize (920, 421);
    editor->setScaleFactor (2.0f);
    const auto image = host.createComponentSnapshot (host.getLocalBounds(), true, 1.0f);

    const Placement full { 0, 0, 1840, 842 };
    const auto reference = areaAverageLuma (artwork, 1840, 842);
    // Only the knob pointers and lit lamps differ; the captions match exactly.
    EXPECT_LT (meanDifference (image, full, reference), 0.5);
    for (const auto& caption : kCaptions)
        EXPECT_LT (meanDifference (image, full, reference, &caption), 0.05) << caption.name;
    host.removeChildComponent (editor.get());
}

TEST_F (PanelSnapshot, AtTwiceTheDesktopScaleTheDefaultSizeIsDrawnFromTheFullArtwork)
{
    // 736 x 337 at 200 % covers 1472 x 674 device pixels: reduced from the 1840-pixel artwork, not
    // enlarged from a copy made for 736 logical pixels.
    juce::Component host;
    host.setBounds (0, 0, 1472, 674);
    host.addAndMakeVisible (*editor);
    editor->setScaleFactor (2.0f);
    const auto image = host.createComponentSnapshot (host.getLocalBounds(), true, 1.0f);

    const Placement panel { 0, 0, 1472, 674 };
    const auto reference = areaAverageLuma (artwork, 1472, 674);
    // Every caption within 1.5 (they differ by 3 to 6 when enlarged from a 736-pixel copy).
    for (const auto& caption : kCaptions)
        EXPECT_LT (meanDifference (image, panel, reference, &caption), 1.5) << caption.name;
    host.removeChildComponent (editor.get());
}
} // namespace
