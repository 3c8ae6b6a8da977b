// jalv.gtk3 (Debian's jalv 1.6.6) on an X server and a JACK dummy server of the test's own, used
// as a user uses it: its generic UI's sliders as they are drawn, and a change made in Corvid's own
// editor, which jalv must take as its control's value (read back from the state jalv saves
// through its File menu, which holds every control's value).

#include "JalvFixture.h"

#include "framework/standalone/e2e/VirtualDesktop.h"
#include "lv2/StateString.h"
#include "support/ChildProcess.h"

#include "source/editor/PanelGeometry.h"
#include "source/processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>

namespace
{
using namespace std::chrono_literals;

constexpr const char* kJalvGtk = "/usr/bin/jalv.gtk3";
constexpr auto kWindowTime = 30s;

// A screen capture as ImageMagick writes it in binary PPM (eight or sixteen bits a sample).
struct Capture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // eight bits a sample

    static std::optional<Capture> read (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::string magic;
        int maximum = 0;
        Capture capture;
        in >> magic >> capture.width >> capture.height >> maximum;
        in.get();
        if (! in || magic != "P6" || (maximum != 255 && maximum != 65535) || capture.width <= 0 || capture.height <= 0)
            return std::nullopt;
        const auto samples = static_cast<std::size_t> (capture.width) * static_cast<std::size_t> (capture.height) * 3;
        const std::size_t bytesPerSample = maximum == 255 ? 1 : 2;
        std::vector<unsigned char> raw (samples * bytesPerSample);
        in.read (reinterpret_cast<char*> (raw.data()), static_cast<std::streamsize> (raw.size()));
        if (! in)
            return std::nullopt;
        capture.rgb.resize (samples);
        for (std::size_t i = 0; i < samples; ++i)
            capture.rgb[i] = raw[i * bytesPerSample]; // the high byte comes first
        return capture;
    }

    int red (int x, int y) const { return rgb[static_cast<std::size_t> ((y * width + x) * 3)]; }

    // GTK's highlight colour (Adwaita's selected blue), which fills a slider's trough up to its value.
    bool isHighlight (int x, int y) const
    {
        const auto* p = &rgb[static_cast<std::size_t> ((y * width + x) * 3)];
        return p[2] > 180 && p[0] < 120 && p[1] > 90 && p[1] < 180;
    }

    // How far each slider in the window is filled, in pixels, longest first. The sliders are in
    // the window's right part, clear of the value fields' selected text.
    std::vector<int> filledSliderLengths (const e2e::WindowInfo& window) const
    {
        std::vector<int> lengths;
        int lastRowWithFill = -10;
        for (int y = std::max (0, window.y); y < std::min (height, window.y + window.height); ++y)
        {
            int longest = 0, run = 0;
            for (int x = std::max (0, window.x + window.width * 2 / 5); x < std::min (width, window.x + window.width);
                 ++x)
            {
                run = isHighlight (x, y) ? run + 1 : 0;
                longest = std::max (longest, run);
            }
            if (longest < 8)
                continue;
            if (y - lastRowWithFill > 1)
                lengths.push_back (0);
            lengths.back() = std::max (lengths.back(), longest);
            lastRowWithFill = y;
        }
        std::sort (lengths.rbegin(), lengths.rend());
        return lengths;
    }
};

class JalvGtkTest : public daw::JalvFixture
{
protected:
    void SetUp() override
    {
        JalvFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ (access (kJalvGtk, X_OK), 0)
            << kJalvGtk << " is missing: install jalv with tools/daw/install-deps.sh";
        std::string failure;
        desktop = e2e::VirtualDesktop::start (folder.string(), failure);
        ASSERT_NE (desktop, nullptr) << failure;
    }

    void TearDown() override
    {
        jalv.reset();
        desktop.reset();
        JalvFixture::TearDown();
    }

    // Starts jalv.gtk3 with these arguments and waits for its window.
    std::optional<e2e::WindowInfo> startJalv (const std::vector<std::string>& arguments)
    {
        testsupport::ChildProcess::Options options;
        options.arguments = { kJalvGtk };
        options.arguments.insert (options.arguments.end(), arguments.begin(), arguments.end());
        options.arguments.push_back ("urn:quarrylane:corvid");
        options.environment = jalvEnvironment (desktop->displayName());
        options.workingDirectory = folder.string();
        options.logFile = (folder / "jalv.log").string();
        jalv = std::make_unique<testsupport::ChildProcess> (options);
        EXPECT_TRUE (jalv->started()) << "cannot start " << kJalvGtk;
        auto window = desktop->waitForSettledWindow ("Corvid", kWindowTime);
        EXPECT_TRUE (window.has_value()) << "no jalv window; jalv " << jalv->describeExit() << "\n" << jalv->logTail();
        return window;
    }

    std::optional<Capture> capture()
    {
        std::string failure;
        const auto path = (folder / "screen.ppm").string();
        EXPECT_TRUE (desktop->screenshot (path, failure)) << failure;
        return Capture::read (path);
    }

    std::unique_ptr<e2e::VirtualDesktop> desktop;
    std::unique_ptr<testsupport::ChildProcess> jalv;
};

// The generic UI draws Cutoff on a slider that spends its travel evenly by ear: 1234.5 Hz sits
// at ln (1234.5 / 20) / ln (1000) = 0.60 of the travel, where a linear slider puts it at 0.06 (and
// its middle at 10 kHz). Attack at its maximum fills its slider, the others at their minimum
// leave theirs empty, so the two filled lengths are Attack's (the whole travel) and Cutoff's.
TEST_F (JalvGtkTest, TheGenericUiShowsCutoffOnASliderEvenByEar)
{
    const auto window = startJalv ({ "-g", "-c", "cutoff=1234.5", "-c", "resonance=1", "-c", "envelopeAmount=100", "-c",
                                     "threshold=-80", "-c", "outputLevel=-48" });
    ASSERT_TRUE (window.has_value());
    // Measured until two captures agree: the values arrive in the UI's first updates.
    std::vector<int> lengths, previous;
    for (int attempt = 0; attempt < 20 && (lengths.size() < 2 || lengths != previous); ++attempt)
    {
        std::this_thread::sleep_for (250ms);
        const auto screen = capture();
        previous = std::exchange (lengths,
                                  screen.has_value() ? screen->filledSliderLengths (*window) : std::vector<int> {});
    }
    ASSERT_GE (lengths.size(), 2u) << "no filled sliders found; jalv printed:\n" << jalv->logTail();
    const auto position = static_cast<double> (lengths[1]) / lengths[0];
    EXPECT_NEAR (position, 0.6, 0.1) << "Cutoff's slider is filled to " << position << " of its travel";
}

// A switch clicked in Corvid's own editor, embedded in jalv's window: jalv's control follows it,
// as the state jalv saves through File > Save shows.
TEST_F (JalvGtkTest, AChangeInTheEditorIsTheValueJalvHas)
{
    const auto window = startJalv ({});
    ASSERT_TRUE (window.has_value());
    // The editor fills the window below jalv's menu bar, at the panel's proportions. The click
    // is made again while MONO's lamp stays dark: the editor may not take clicks yet as its
    // window appears.
    using namespace crvd::panel;
    const int editorHeight = window->width * kPanelHeight / kCanvasWidth;
    const int editorTop = window->y + window->height - editorHeight;
    const auto onScreen = [&] (const Bounds& b)
    {
        return std::pair<int, int> { window->x + (2 * b.x + b.width) * window->width / (2 * kCanvasWidth),
                                     editorTop + (2 * b.y + b.height) * editorHeight / (2 * kPanelHeight) };
    };
    const auto monoLampLit = [&]
    {
        const auto screen = capture();
        const auto [x, y] = onScreen (kMonoSumLamp);
        return screen.has_value() && screen->red (x, y) > 200;
    };
    ASSERT_FALSE (monoLampLit());
    for (int attempt = 0; attempt < 5 && ! monoLampLit(); ++attempt)
    {
        const auto [x, y] = onScreen (kMonoSumSwitch);
        desktop->click (x, y);
        std::this_thread::sleep_for (1s);
    }
    ASSERT_TRUE (monoLampLit()) << "the editor took no click on MONO";

    desktop->click (window->x + 18, window->y + (window->height - editorHeight) / 2); // File
    const auto menu = desktop->waitForPopup (5s);
    ASSERT_TRUE (menu.has_value()) << "no File menu";
    desktop->click (menu->x + 30, menu->y + 15); // Save
    const auto dialog = desktop->waitForSettledWindow ("Save State", 10s);
    ASSERT_TRUE (dialog.has_value()) << "no Save dialog";
    desktop->focus (*dialog);
    for (const auto* key : { "s", "a", "v", "e", "d" })
        ASSERT_TRUE (desktop->pressKeys ({ key }));

    // The dialog takes the name before its Save button does: Save is clicked until jalv saves.
    // lilv writes the state's port values first and the plug-in's own state last.
    const auto saved = (folder / "saved" / "state.ttl").string();
    const auto written = [&]
    {
        return lv2test::decodedFromTheWrapperString (lv2test::stateStringIn (saved)).has_value();
    };
    for (int attempt = 0; attempt < 10 && ! written(); ++attempt)
    {
        if (desktop->findWindow ("Save State"))
            desktop->click (dialog->x + dialog->width - 50, dialog->y + dialog->height - 24); // Save
        for (auto waited = 0ms; waited < 1s && ! written(); waited += 100ms)
            std::this_thread::sleep_for (100ms);
    }
    const auto ports = lv2test::portValuesIn (saved);
    ASSERT_EQ (ports.count ("monoSum"), 1u) << "jalv saved no value for Mono Sum; it printed:\n" << jalv->logTail();
    EXPECT_EQ (ports.at ("monoSum"), 1.0f) << "jalv's own control for Mono Sum";
    EXPECT_EQ (ports.at ("bit12"), 1.0f) << "a control the editor left alone";

    const auto block = lv2test::decodedFromTheWrapperString (lv2test::stateStringIn (saved));
    ASSERT_TRUE (block.has_value());
    EXPECT_EQ (lv2test::parameterValuesIn (*block)[crvd::ids::monoSum], 1.0f) << "the plug-in's own value";
}
} // namespace
