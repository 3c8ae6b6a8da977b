/*
 * Turns font bytes into typefaces and typefaces into fonts, with a fallback between the two: data
 * that is refused becomes a null typeface, and a null typeface becomes the default font, so
 * callers get a font even when an embedded face cannot be loaded.
 */
#include "Fonts.h"

#include "FontData.h"

#include <KeelFontData.h>

namespace qlk::ui
{
juce::Typeface::Ptr createTypeface (const void* fontData, std::size_t fontDataSize)
{
    if (! isWellFormedFontData (fontData, fontDataSize))
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (fontData, fontDataSize);

    // Some platforms hand back an empty, nameless face for data they cannot parse instead of null;
    // a Font built on it would draw nothing.
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;

    return typeface;
}

juce::Font makeFont (juce::Typeface::Ptr typeface, float height)
{
    height = juce::jmax (1.0f, height);

    if (typeface == nullptr)
        return juce::Font (height, juce::Font::plain);

    return juce::Font (typeface).withHeight (height);
}

static juce::Typeface::Ptr regularTypeface()
{
    // Initialised on the first call, with concurrent first calls waiting for it. A null result is
    // kept too, so a failed load is not retried.
    static const juce::Typeface::Ptr typeface = createTypeface (
        KeelFonts::RobotoCondensedRegular_ttf, static_cast<std::size_t> (KeelFonts::RobotoCondensedRegular_ttfSize));
    return typeface;
}

static juce::Typeface::Ptr boldTypeface()
{
    static const juce::Typeface::Ptr typeface = createTypeface (
        KeelFonts::RobotoCondensedBold_ttf, static_cast<std::size_t> (KeelFonts::RobotoCondensedBold_ttfSize));
    return typeface;
}

juce::Font getRegularFont (float height) { return makeFont (regularTypeface(), height); }

juce::Font getBoldFont (float height) { return makeFont (boldTypeface(), height); }
} // namespace qlk::ui
