// Measures the shipped processor and draws the user guide's pictures into PNG files.
#include "Pictures.h"

#include "source/update/UpdateSettings.h"
#include "tools/common/PngFile.h"
#include "tools/common/ToolMain.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace
{
// The ranges, defaults and file names here are plain text. Keep them in step with the checks in
// parse, the defaults in PictureOptions and the table in allPictures.
constexpr const char* kUsage = R"(Usage: corvid-plots [--sample-rate HZ] [--scale N] [--only FILE] OUTPUT_FOLDER

Measures the real Corvid processor and draws the user guide's pictures into OUTPUT_FOLDER:
  response.png    magnitude response for three cut-offs and three resonances
  envelope.png    a drum bar through the envelope: input level, output and the cut-off over time
  saturation.png  the saturation stage's transfer curve and its two knees
  quantise12.png  the 12-bit staircase near zero
  meter.png       the output meter's lamp thresholds
No display is needed.
  --sample-rate HZ  sample rate of the measurements, 22050 to 192000 (default 44100)
  --scale N         pixels per layout unit, 1 to 4 (default 2; the layout is 800 units wide)
  --only FILE       draw just this picture, e.g. --only envelope.png
  --help            this text
)";

// What parse hands to drawPictures once every value has been checked.
struct Options
{
    crvd::plots::PictureOptions picture;
    // Empty means draw every picture; otherwise it is exactly one file name from allPictures.
    juce::String only;
    juce::File folder;
};

// Turns the command line into Options, or returns nullopt when an argument cannot be read, the
// folder is missing or a value is out of range. The handlers write straight into options, so a
// flag that is not given leaves its default: 44100 Hz, scale 2, all pictures.
std::optional<Options> parse (const std::vector<std::string>& args)
{
    using crvd::tools::readNumber;
    Options options;
    std::string folder;
    const bool read = crvd::tools::readArguments (args,
                                                  { { "--sample-rate",
                                                      [&] (const juce::String& v)
                                                      {
                                                          return readNumber (v, options.picture.sampleRate);
                                                      } },
                                                    { "--scale",
                                                      [&] (const juce::String& v)
                                                      {
                                                          return readNumber (v, options.picture.scale);
                                                      } },
                                                    { "--only",
                                                      [&] (const juce::String& v)
                                                      {
                                                          options.only = v;
                                                          // Any text is accepted at this point; the name is
                                                          // checked against the picture table once all
                                                          // arguments have been read.
                                                          return true;
                                                      } } },
                                                  folder);
    if (! read || folder.empty())
        return std::nullopt;
    // A relative folder is taken from the current working directory, while an absolute path is
    // used as it stands.
    options.folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (folder.c_str()));
    // The comparison is exact and case-sensitive: "envelope.png" is known, "Envelope.png" or
    // "envelope" is not. Refusing unknown names here keeps drawPictures from skipping every
    // picture and still reporting success.
    const bool knownPicture = options.only.isEmpty()
                              || std::any_of (crvd::plots::allPictures().begin(), crvd::plots::allPictures().end(),
                                              [&] (const auto& p) { return options.only == p.fileName; });
    // Both ends of each range are allowed. At the largest scale, 4, the 800-unit layout becomes
    // 3200 pixels wide.
    if (options.folder == juce::File() || ! knownPicture || options.picture.sampleRate < 22050.0
        || options.picture.sampleRate > 192000.0 || options.picture.scale < 1.0f || options.picture.scale > 4.0f)
        return std::nullopt;
    return options;
}

// Draws and writes the chosen pictures one after another and returns 0, or 1 at the first failure.
// The feed address is cleared before anything else, so it is already empty when the first picture
// starts measuring.
int drawPictures (const Options& options)
{
    // Measuring needs no network, whatever feed this build was configured with.
    crvd::replaceFeedBaseAddressForNewWorkers ({});

    // An existing folder counts as success, so a rerun writes into the same place.
    if (! options.folder.createDirectory())
    {
        std::cerr << "corvid-plots: cannot create " << options.folder.getFullPathName() << "\n";
        return 1;
    }
    for (const auto& picture : crvd::plots::allPictures())
    {
        // Skipped before drawing, so --only also saves the time of measuring the other pictures.
        if (options.only.isNotEmpty() && options.only != picture.fileName)
            continue;
        const auto image = picture.draw (options.picture);
        const auto file = options.folder.getChildFile (picture.fileName);
        // A value here means the write failed and carries the message; an empty result means
        // success. Returning at once leaves the pictures already written in the folder.
        if (const auto failure = crvd::tools::writePngFile (image, file.getFullPathName().toStdString()))
        {
            std::cerr << "corvid-plots: " << failure->message << "\n";
            return 1;
        }
        std::cout << "Wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight()
                  << ")\n";
    }
    return 0;
}
} // namespace

// runTool is given the usage text and both steps: parse produces the Options that drawPictures
// takes.
int main (int argc, char** argv) { return crvd::tools::runTool (argc, argv, kUsage, parse, drawPictures); }
