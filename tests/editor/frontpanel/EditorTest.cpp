/*
 * Checks the editor without a window: its size and scaling, the artwork, the readouts, the switch
 * and meter lamps, and the helpers that bind controls to parameters. Most tests change a
 * parameter, the output peak or the size, then read child components or a snapshot. Controls are
 * found by type and picked by index, so the order in which the editor adds its children is part of
 * what these tests rely on. Changes that arrive through a timer or a posted message need tick()
 * before the check.
 */
#include "EditorFixture.h"

#include "source/editor/PanelGeometry.h"
#include "source/editor/ParameterBinding.h"

namespace
{
using testsupport::childrenOfType;
using testsupport::EditorFixture;
using testsupport::ProcessorHarness;

TEST_F (EditorFixture, OpensAtEightyPercentWithoutLetterbox)
{
    // The 920 by 421 canvas at 0.8 gives 736 by 336.8, and the height rounds to 337.
    EXPECT_EQ (editor->getWidth(), 736);
    EXPECT_EQ (editor->getHeight(), 337);
    EXPECT_TRUE (editor->isResizable());

    auto sliders = childrenOfType<juce::Slider> (*editor);
    ASSERT_EQ (sliders.size(), 5u);
    // The cutoff knob's canvas bounds, scaled by 0.8 with no offset.
    const auto onScreen = sliders[0]->getBounds().toFloat().transformedBy (sliders[0]->getTransform());
    EXPECT_NEAR (onScreen.getX(), 87 * 0.8f, 0.01f);
    EXPECT_NEAR (onScreen.getY(), 150 * 0.8f, 0.01f);
    EXPECT_NEAR (onScreen.getWidth(), 70 * 0.8f, 0.01f);

    EXPECT_EQ (sliders[0]->getTitle(), "Cutoff");
    EXPECT_EQ (sliders[2]->getTitle(), "Attack");
    EXPECT_EQ (sliders[0]->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (sliders[0]->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (childrenOfType<juce::ToggleButton> (*editor).size(), 3u);
}

TEST_F (EditorFixture, ResizeLimitsKeepTheAspectRatio)
{
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // Half the canvas size; 421 / 2 is 210.5 and the limit keeps 210.
    EXPECT_EQ (constrainer->getMinimumWidth(), 460);
    EXPECT_EQ (constrainer->getMinimumHeight(), 210);
    EXPECT_EQ (constrainer->getMaximumWidth(), 920);
    EXPECT_EQ (constrainer->getMaximumHeight(), 421);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 920.0 / 421.0);
}

TEST_F (EditorFixture, LargerWindowCentresTheUnscaledCanvasInTheLetterbox)
{
    editor->setResizeLimits (100, 100, 2000, 2000);
    // A ratio of 0 switches the lock off, so the window can take 1200 by 700, a shape the canvas
    // does not have.
    editor->getConstrainer()->setFixedAspectRatio (0.0);
    editor->setSize (1200, 700);
    const auto image = snapshot();

    // Half the window less half the canvas, 140 each way; 421 / 2 is taken as 210. The canvas
    // stays at scale 1 although the window has room for more.
    const int tx = 600 - 460, ty = 350 - 210;
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff2a2a2a));
    EXPECT_EQ (image.getPixelAt (tx - 2, 350), juce::Colour (0xff2a2a2a));
    EXPECT_EQ (image.getPixelAt (1199, 699), juce::Colour (0xff2a2a2a));
    EXPECT_NE (image.getPixelAt (tx + 460, ty + 100), juce::Colour (0xff2a2a2a));

    auto sliders = childrenOfType<juce::Slider> (*editor);
    const auto onScreen = sliders[0]->getBounds().toFloat().transformedBy (sliders[0]->getTransform());
    EXPECT_FLOAT_EQ (onScreen.getX(), float (tx + 87));
    EXPECT_FLOAT_EQ (onScreen.getY(), float (ty + 150));
}

TEST_F (EditorFixture, PanelArtworkIsDrawnUnderTheControls)
{
    // At the canvas's own size the scale is 1, so canvas coordinates can be used directly as
    // snapshot pixels.
    editor->setSize (920, 421);
    const auto image = snapshot();
    // A knob cap's centre is near-black; a readout window is cream; the mid field is blue-grey.
    const auto knob = image.getPixelAt (87 + 35, 150 + 35);
    EXPECT_LT (knob.getBrightness(), 0.35f);
    const auto window = image.getPixelAt (70 + 6, 287 + 4);
    EXPECT_GT (window.getBrightness(), 0.7f);
    EXPECT_GT (window.getRed(), window.getBlue());
    // This colour is the flat fill drawn when the artwork is missing, so a different pixel shows
    // that the image itself was painted.
    EXPECT_NE (image.getPixelAt (460, 250), juce::Colour (0xff565769));
}

TEST_F (EditorFixture, ReadoutsFollowTheParameters)
{
    EXPECT_EQ (readouts(), (std::vector<juce::String> { "500.0 Hz", "3.2", "100", "-35.0 dB" }));

    struct Case
    {
        const char* id;
        float value;
        size_t readout;
        const char* text;
    };
    // 999.9 and 1000 sit on either side of the change from Hz to KHz. The envelope amount reads as
    // a percentage, 0.37 as 37, except that 0 reads OFF.
    const Case cases[] = {
        { "cutoff", 999.9f, 0, "999.9 Hz" },   { "cutoff", 1000.0f, 0, "1.0 KHz" },
        { "cutoff", 20000.0f, 0, "20.0 KHz" }, { "resonance", 0.2f, 1, "20.0" },
        { "envelopeAmount", 0.0f, 2, "OFF" },  { "envelopeAmount", 0.37f, 2, "37" },
        { "envelopeAmount", 0.01f, 2, "1" },   { "threshold", -24.0f, 3, "-24.0 dB" },
    };
    for (const auto& c : cases)
    {
        harness.set (c.id, c.value); // as host automation would
        EXPECT_EQ (readouts()[c.readout], c.text) << c.id << " " << c.value;
    }
}

TEST_F (EditorFixture, SwitchLampsFollowClicksAndAutomation)
{
    // Defaults: effect on, 12 bit on, mono off.
    auto lamps = litLamps();
    // Four switch lamps, seven meter lamps and the envelope lamp.
    ASSERT_EQ (lamps.size(), 12u);
    // The effect has two lamps in opposite states, so bypassing below swaps the first two entries.
    EXPECT_EQ (std::vector<bool> (lamps.begin(), lamps.begin() + 4), (std::vector<bool> { false, true, false, true }));

    harness.set ("bypass", 1.0f);
    harness.set ("monoSum", 1.0f);
    lamps = litLamps();
    EXPECT_EQ (std::vector<bool> (lamps.begin(), lamps.begin() + 4), (std::vector<bool> { true, false, true, true }));

    auto toggles = childrenOfType<juce::ToggleButton> (*editor);
    // triggerClick() only posts the click; it takes effect when tick() runs the message loop.
    toggles[1]->triggerClick(); // 12 bit off by the user
    tick();
    EXPECT_LT (harness.get ("bit12"), 0.5f);
    EXPECT_FALSE (litLamps()[3]);
}

TEST_F (EditorFixture, MeterLightsLampsFromTheLeftOnTheTimer)
{
    struct Case
    {
        float peak;
        int lamps;
    };
    // The closing zero follows a lit meter, so it checks that the lamps go out again within one
    // tick.
    for (const auto& c : { Case { 0.0f, 0 }, Case { 1.0f, 7 }, Case { juce::Decibels::decibelsToGain (-7.5f), 5 },
                           Case { juce::Decibels::decibelsToGain (-30.0f), 2 }, Case { 0.0f, 0 } })
    {
        // Stands in for processed audio; the editor picks the peak up on its timer, which tick()
        // gives time to fire.
        harness.processor->outputPeak.store (c.peak);
        tick();
        const auto lamps = litLamps();
        // Meter lamps start at index 4. For the -7.5 dB case, 5 lamps, indices 4 to 8 must be lit
        // and 9 and 10 dark.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (lamps[size_t (4 + i)], i < c.lamps) << "peak " << c.peak << " lamp " << i;
    }

    harness.set ("bypass", 1.0f);
    harness.processor->outputPeak.store (1.0f);
    tick();
    const auto lamps = litLamps();
    // Stops before index 11, the envelope lamp, which is not part of the meter.
    EXPECT_EQ (std::count (lamps.begin() + 4, lamps.begin() + 11, true), 0);
}

TEST_F (EditorFixture, MeterLampImagesHaveTheirColours)
{
    // A peak of 1.0 already lights all seven, so at 2.0 each lamp has an image to sample; a dark
    // lamp holds an invalid one.
    harness.processor->outputPeak.store (2.0f);
    tick();
    auto lamps = childrenOfType<juce::ImageComponent> (*editor);
    auto centre = [&] (int i)
    {
        const auto& img = lamps[size_t (4 + i)]->getImage();
        return img.getPixelAt (img.getWidth() / 2, img.getHeight() / 2);
    };
    EXPECT_GT (centre (0).getGreen(), centre (0).getRed());
    EXPECT_GT (centre (3).getRed(), centre (3).getBlue());
    EXPECT_GT (centre (3).getGreen(), centre (3).getBlue());
    EXPECT_GT (centre (6).getRed(), centre (6).getGreen());
}

TEST (Editor, TwoEditorsShareTheDecodedArtwork)
{
    ProcessorHarness a, b;
    // Declared after the harnesses, so both editors are destroyed while their processors still
    // exist.
    std::unique_ptr<juce::AudioProcessorEditor> first (a.processor->createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (b.processor->createEditor());
    auto lampsA = childrenOfType<juce::ImageComponent> (*first);
    auto lampsB = childrenOfType<juce::ImageComponent> (*second);
    // The lit effect lamp of both editors is the same cached image.
    EXPECT_TRUE (lampsA[1]->getImage().isValid());
    // juce::Image compares the shared pixel data by identity, not by content, so equal copies
    // would fail. The validity check above rules out two null images, which would also compare
    // equal.
    EXPECT_EQ (lampsA[1]->getImage(), lampsB[1]->getImage());
}
} // namespace

namespace
{
TEST (ParameterBinding, UnknownIdLeavesTheControlUnattachedWithoutTitle)
{
    testsupport::ProcessorHarness h;
    juce::Slider slider;
    juce::ToggleButton toggle;
    // An unknown id gives a null attachment and leaves the control untouched, so the same slider
    // can be bound properly further down.
    EXPECT_EQ (crvd::bindSlider (h.processor->parameters, "noSuchParameter", slider), nullptr);
    EXPECT_EQ (crvd::bindButton (h.processor->parameters, "noSuchParameter", toggle), nullptr);
    EXPECT_EQ (slider.getTitle(), "");
    EXPECT_EQ (toggle.getTitle(), "");
    slider.setRange (0.0, 10.0);
    slider.setValue (4.0); // still a working plain control
    EXPECT_EQ (slider.getValue(), 4.0);

    auto attached = crvd::bindSlider (h.processor->parameters, "outputLevel", slider);
    ASSERT_NE (attached, nullptr);
    EXPECT_EQ (slider.getTitle(), "Output Level");
    // The synchronous notification makes the attachment pass the value on before the next line
    // reads the parameter.
    slider.setValue (-6.0, juce::sendNotificationSync);
    EXPECT_NEAR (h.get ("outputLevel"), -6.0f, 1.0e-4f);
}

TEST (PanelArtwork, MissingArtworkFallsBackToAFlatFill)
{
    // Cleared to transparent, so an opaque pixel can only come from the paint call.
    juce::Image canvas (juce::Image::ARGB, 40, 20, true);
    {
        // The inner scope ends the Graphics object before the pixels are read, so that drawing is
        // complete.
        juce::Graphics g (canvas);
        crvd::paintPanelArtwork (g, juce::Image(), { 0.0f, 0.0f, 40.0f, 20.0f });
    }
    // Opposite corners, the last at width - 1 and height - 1, show that the fill reaches the edges
    // of the area.
    EXPECT_EQ (canvas.getPixelAt (0, 0), juce::Colour (0xff565769));
    EXPECT_EQ (canvas.getPixelAt (39, 19), juce::Colour (0xff565769));
}
} // namespace
