#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

#include <optional>

namespace crvd::windows_test
{
// A Windows program started by a test. It is ended forcibly when the test lets go of it while it
// still runs, so a failed test leaves nothing behind.
class ChildProgram
{
public:
    explicit ChildProgram (const juce::File& program);
    ~ChildProgram();
    ChildProgram (const ChildProgram&) = delete;
    ChildProgram& operator= (const ChildProgram&) = delete;

    bool isRunning() const;
    DWORD processId() const { return info.dwProcessId; }

    // The exit code once the program has ended within the timeout; nothing while it still runs.
    std::optional<DWORD> waitForExit (int timeoutMs);

    // The program's visible top-level window with this title, once it has one within the timeout.
    HWND waitForWindow (const wchar_t* title, int timeoutMs) const;

private:
    PROCESS_INFORMATION info {};
};
} // namespace crvd::windows_test
