/*
 * Reads a window's pixels through GDI into a juce::Image and compares such images. The polling
 * function captures repeatedly and uses the area comparison to decide when to stop. Captures share
 * no state, so each one can be kept and compared with later ones.
 */
#include "WindowCapture.h"

#include <unordered_set>

namespace crvd::windows_test
{
juce::Image captureClientArea (HWND window)
{
    RECT client {};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height; an
    // empty one has nothing to copy.
    if (! GetClientRect (window, &client) || client.right <= 0 || client.bottom <= 0)
        return {};
    const int width = client.right, height = client.bottom;

    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top row first, as in juce::Image
    format.bmiHeader.biPlanes = 1;
    // Four bytes a pixel leave no padding at the end of a row, which the index arithmetic below
    // relies on.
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
            // GDI may batch drawing calls, so the copy must be finished before the bitmap's memory
            // is read directly.
            GdiFlush();
            // Left uncleared because the loops below write every pixel.
            image = juce::Image (juce::Image::RGB, width, height, false);
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint8*> (pixels);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto* bgrx = source
                                       + (static_cast<size_t> (y) * static_cast<size_t> (width)
                                          + static_cast<size_t> (x))
                                             * 4;
                    // The bitmap stores blue, green, red and an unused byte, so the indices run
                    // backwards and the fourth is ignored.
                    data.setPixelColour (x, y, juce::Colour (bgrx[2], bgrx[1], bgrx[0]));
                }
        }
        // A bitmap cannot be deleted while selected into a device context, so the previous one
        // goes back first.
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

bool differInside (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // Pixels outside either image are not compared: a size change alone is no difference, and an
    // invalid image, having empty bounds, yields false.
    const auto common = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    for (int y = common.getY(); y < common.getBottom(); ++y)
        for (int x = common.getX(); x < common.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

juce::Image captureUntilChangedInside (HWND window, const juce::Image& before, juce::Rectangle<int> area, int timeoutMs,
                                       const std::function<void (int milliseconds)>& wait)
{
    constexpr int kCaptureIntervalMs = 20;
    const auto deadline = GetTickCount64() + static_cast<ULONGLONG> (timeoutMs);
    auto capture = captureClientArea (window);
    // An unreadable capture counts as unchanged and is retried. The first capture is taken even
    // with a timeout of 0, and the deadline is checked only between captures, so a slow `wait` can
    // overrun it.
    while (! (capture.isValid() && differInside (before, capture, area)) && GetTickCount64() < deadline)
    {
        wait (kCaptureIntervalMs);
        capture = captureClientArea (window);
    }
    return capture;
}
} // namespace crvd::windows_test
