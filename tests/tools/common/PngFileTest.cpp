/*
 * Checks the PNG encoder and the file writer built around it by going from known pixels to bytes
 * and back. Generated pictures are encoded, decoded again through JUCE and compared pixel by
 * pixel, while the file tests compare what lands on disk with the encoder's own bytes. The writer
 * returns an optional that is empty on success and holds a failure with a message otherwise. Tests
 * that need a folder share a fixture that makes one per test and deletes it afterwards.
 */
#include "tools/common/PngFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace
{
using crvd::tools::encodePng;
using crvd::tools::writePngFile;

// A picture whose every pixel differs, with a transparent corner, so that a lost row, a
// swapped channel or a dropped alpha shows.
juce::Image gradientPicture (juce::Image::PixelFormat format, int width, int height)
{
    juce::Image image (format, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto alpha = format == juce::Image::ARGB && x == 0 && y == 0 ? 0 : 255;
            // The casts wrap, so pictures must stay small: red reaches 200 at x = 5, but x = 7
            // would give 280, stored as 24.
            image.setPixelAt (x, y,
                              juce::Colour (static_cast<juce::uint8> (x * 40), static_cast<juce::uint8> (y * 60),
                                            static_cast<juce::uint8> (200 - x * 10), static_cast<juce::uint8> (alpha)));
        }
    return image;
}

testing::AssertionResult samePixels (const juce::Image& actual, const juce::Image& expected)
{
    // Sizes come first because a failed decode gives a null image, which is then reported as 0 x 0
    // instead of being compared pixel by pixel.
    if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight())
        return testing::AssertionFailure() << actual.getWidth() << " x " << actual.getHeight() << ", expected "
                                           << expected.getWidth() << " x " << expected.getHeight();
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (actual.getPixelAt (x, y) != expected.getPixelAt (x, y))
                return testing::AssertionFailure()
                       << "pixel " << x << ", " << y << ": " << actual.getPixelAt (x, y).toDisplayString (true)
                       << ", expected " << expected.getPixelAt (x, y).toDisplayString (true);
    return testing::AssertionSuccess();
}

juce::Image decoded (const juce::MemoryBlock& png)
{
    return juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());
}

struct PictureCase
{
    const char* name;
    juce::Image::PixelFormat format;
    int width, height;
};

TEST (PngFile, EncodesEveryPixelOfThePicture)
{
    const PictureCase cases[] = {
        { "ARGB", juce::Image::ARGB, 5, 4 },
        { "RGB", juce::Image::RGB, 5, 4 },
        { "one pixel", juce::Image::ARGB, 1, 1 },
        { "one row", juce::Image::RGB, 6, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto picture = gradientPicture (c.format, c.width, c.height);
        const auto png = encodePng (picture);
        // Fatal, since the comparison below reads eight bytes, the signature that starts a PNG
        // file.
        ASSERT_GT (png.getSize(), 8u);
        EXPECT_EQ (std::memcmp (png.getData(), "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_TRUE (samePixels (decoded (png), picture));
    }
}

TEST (PngFile, HasNoBytesForANullImage)
{
    EXPECT_TRUE (encodePng (juce::Image()).isEmpty());
    // This only picks a free name and creates nothing, so the file can exist later only if the
    // writer made it. The process id keeps parallel runs apart.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("corvid-png-null-" + juce::String (::getpid()), ".png", false);
    EXPECT_TRUE (writePngFile (juce::Image(), file.getFullPathName().toStdString()).has_value());
    EXPECT_FALSE (file.exists());
}

class PngFileWrite : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("corvid-png-test-" + juce::String (::getpid()), "", false);
        ASSERT_TRUE (folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

TEST_F (PngFileWrite, ReplacesALongerFileWithExactlyThePicture)
{
    const auto picture = gradientPicture (juce::Image::ARGB, 5, 4);
    const auto file = folder.getChildFile ("picture.png");
    // Far longer than a PNG of 5 x 4 pixels, so any old bytes left after the new end would make
    // the comparison fail on size.
    juce::MemoryBlock old (100000);
    old.fillWith (0x55);
    ASSERT_TRUE (file.replaceWithData (old.getData(), old.getSize()));

    EXPECT_FALSE (writePngFile (picture, file.getFullPathName().toStdString()).has_value());
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, encodePng (picture));
}

TEST_F (PngFileWrite, SaysWhyWhereNoFileCanBeWritten)
{
    const auto picture = gradientPicture (juce::Image::RGB, 2, 2);
    const auto aFile = folder.getChildFile ("plain");
    ASSERT_TRUE (aFile.replaceWithText ("not a folder"));
    // In turn: a parent that does not exist, a parent that is a plain file, and a target that is
    // itself a folder.
    const juce::File places[] = { folder.getChildFile ("missing").getChildFile ("picture.png"),
                                  aFile.getChildFile ("picture.png"), folder };
    for (const auto& place : places)
    {
        const auto failure = writePngFile (picture, place.getFullPathName().toStdString());
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE (failure.has_value()) << place.getFullPathName();
        EXPECT_FALSE (failure->message.empty()) << place.getFullPathName();
    }
    // The last place was this folder, and the refused write must not have replaced it.
    EXPECT_TRUE (folder.isDirectory());
}
} // namespace
