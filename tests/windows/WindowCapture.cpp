/*
 * Copies a window's pixels with GDI into a 32-bit memory bitmap, then one by one into a
 * juce::Image, and counts the distinct colours of such an image. The capture starts null and is
 * only filled after a successful BitBlt, so a failure on the way gives an invalid image.
 */
#include "WindowCapture.h"

#include <unordered_set>

namespace crvd::windows_test
{
juce::Image captureClientArea (HWND window)
{
    RECT client {};
    // GetClientRect puts the origin at 0,0, so right and bottom are the size.
    if (! GetClientRect (window, &client) || client.right <= 0 || client.bottom <= 0)
        return {};
    const int width = client.right, height = client.bottom;

    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top row first, as in juce::Image
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    juce::Image image;
    auto* windowDc = GetDC (window);
    auto* memoryDc = CreateCompatibleDC (windowDc);
    void* pixels = nullptr;
    auto* bitmap = CreateDIBSection (windowDc, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap != nullptr)
    {
        auto* previous = SelectObject (memoryDc, bitmap);
        if (BitBlt (memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY))
        {
            // GDI may batch its calls; the flush completes the copy before pixels is read
            // directly.
            GdiFlush();
            image = juce::Image (juce::Image::RGB, width, height, false);
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint8*> (pixels);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // Rows of 32-bit pixels have no padding: at width 100, x 3, y 2 starts at byte
                    // 203 * 4 = 812.
                    const auto* bgrx = source + (static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)) * 4;
                    data.setPixelColour (x, y, juce::Colour (bgrx[2], bgrx[1], bgrx[0]));
                }
        }
        // A bitmap cannot be deleted while it is selected into a DC.
        SelectObject (memoryDc, previous);
        DeleteObject (bitmap);
    }
    DeleteDC (memoryDc);
    ReleaseDC (window, windowDc);
    return image;
}

int countDistinctColours (const juce::Image& image)
{
    std::unordered_set<juce::uint32> colours;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            colours.insert (data.getPixelColour (x, y).getARGB());
    return static_cast<int> (colours.size());
}
} // namespace crvd::windows_test
