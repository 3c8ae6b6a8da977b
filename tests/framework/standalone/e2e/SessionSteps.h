#pragma once

#include "ProcessorState.h"
#include "StandaloneSession.h"

#include "source/editor/PanelGeometry.h"

#include <optional>
#include <string>

// What several end-to-end tests do with a session, as a user would, and what they expect of it.
namespace e2e
{
// The current test's name, fit for a file name.
std::string currentTestName();

// The keys a run saves, those missing from `settings` (", "-separated; empty when none is).
std::string missingKeys (juce::PropertiesFile& settings);

// That a "filterState" text is a state block of the processor holding these values; `hint` goes
// with any value that differs.
void expectState (const juce::String& filterState, const ParameterValues& expected, const std::string& hint = {},
                  double tolerance = 1.0e-3);
void expectDefaultState (const juce::String& filterState);

// Launches the program and waits for its main window; nothing, with the failure added, when none
// appears.
std::optional<WindowInfo> launchAndWaitForMainWindow (StandaloneSession& session);

// Closes the window as a window manager does; the program must end cleanly.
void closeCleanly (StandaloneSession& session, const WindowInfo& window);

// Launches the program, which must open its window centred as it does without saved settings,
// then closes it as a window manager does; the program must end cleanly.
void startCentredAndCloseCleanly (StandaloneSession& session);

// Clicks a switch of the panel in the program's main window: it toggles and takes the focus.
void clickSwitch (StandaloneSession& session, const WindowInfo& window, const crvd::panel::Bounds& switchBounds);

// Clicks the switch and waits until its lamp shows the change, so the program has taken it before
// anything the test does next; false when the lamp never changes.
bool toggleSwitchAndWaitForItsLamp (StandaloneSession& session, const WindowInfo& window,
                                    const crvd::panel::Bounds& switchBounds, const crvd::panel::Bounds& lampBounds);
} // namespace e2e
