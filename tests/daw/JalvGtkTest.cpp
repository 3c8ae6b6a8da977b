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
#include <optional>
#include <thread>
#include <utility>

namespace
{
using namespace std::chrono_literals;

constexpr const char* kJalvGtk = "/usr/bin/jalv.gtk3";
constexpr auto kWindowTime = 30s;

// A part of the screen as the X server holds it: rows of `width` pixels, each 0xRRGGBB (the test's
// screen is 24 bits deep).
struct ScreenArea
{
    int width = 0;
    std::vector<unsigned long> pixels;

    static int red (unsigned long pixel) { return static_cast<int> ((pixel >> 16) & 0xff); }

    // GTK's highlight colour (Adwaita's selected blue), which fills a slider's trough up to its value.
    static bool isHighlight (unsigned long pixel)
    {
        const auto green = static_cast<int> ((pixel >> 8) & 0xff), blue = static_cast<int> (pixel & 0xff);
        return blue > 180 && red (pixel) < 120 && green > 90 && green < 180;
    }

    // How far each slider in the area is filled, in pixels, longest first.
    std::vector<int> filledSliderLengths() const
    {
        std::vector<int> lengths;
        int lastRowWithFill = -10;
        for (int y = 0; width > 0 && y < static_cast<int> (pixels.size()) / width; ++y)
        {
            int longest = 0, run = 0;
            for (int x = 0; x < width; ++x)
            {
                run = isHighlight (pixels[static_cast<std::size_t> (y * width + x)]) ? run + 1 : 0;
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

    // The screen's pixels in this rectangle, the part of it on the screen.
    ScreenArea screenArea (int x, int y, int width, int height)
    {
        const int left = std::max (0, x), top = std::max (0, y);
        ScreenArea area;
        area.width = std::min (e2e::VirtualDesktop::kWidth, x + width) - left;
        const int rows = std::min (e2e::VirtualDesktop::kHeight, y + height) - top;
        if (area.width <= 0 || rows <= 0)
            return {};
        area.pixels = desktop->pixels (left, top, area.width, rows);
        EXPECT_EQ (area.pixels.size(), static_cast<std::size_t> (area.width * rows))
            << "the X server gave no image of the screen";
        return area;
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
        // The sliders are in the window's right part, clear of the value fields' selected text.
        const int left = window->x + window->width * 2 / 5;
        previous = std::exchange (
            lengths,
            screenArea (left, window->y, window->x + window->width - left, window->height).filledSliderLengths());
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
        const auto [x, y] = onScreen (kMonoSumLamp);
        const auto lamp = screenArea (x, y, 1, 1);
        return ! lamp.pixels.empty() && ScreenArea::red (lamp.pixels[0]) > 200;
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
