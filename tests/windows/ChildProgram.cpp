/*
 * Starts a program, follows it through its process handle and finds its window by process id and
 * title. A null process handle stands for a failed start: the program then counts as not running,
 * and both waits return at once with nothing. The handles stay open until destruction, so the exit
 * code can still be read after the program has ended.
 */
#include "ChildProgram.h"

#include <string>

namespace crvd::windows_test
{
ChildProgram::ChildProgram (const juce::File& program)
{
    // Quoted so that a path with spaces stays one argument. The string is not const because
    // CreateProcessW may write to the command line it is given.
    std::wstring commandLine = L"\"" + std::wstring (program.getFullPathName().toWideCharPointer()) + L"\"";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    if (! CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        info = {};
}

ChildProgram::~ChildProgram()
{
    if (info.hProcess == nullptr)
        return;
    if (isRunning())
    {
        // Termination is only requested here; the wait gives the process up to five seconds to be
        // gone.
        TerminateProcess (info.hProcess, 1);
        WaitForSingleObject (info.hProcess, 5000);
    }
    CloseHandle (info.hThread);
    CloseHandle (info.hProcess);
}

bool ChildProgram::isRunning() const
{
    // A process handle is signalled once the process ends, so a zero wait that times out means it
    // still runs.
    return info.hProcess != nullptr && WaitForSingleObject (info.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ChildProgram::waitForExit (int timeoutMs)
{
    if (info.hProcess == nullptr
        || WaitForSingleObject (info.hProcess, static_cast<DWORD> (timeoutMs)) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD exitCode = 0;
    GetExitCodeProcess (info.hProcess, &exitCode);
    return exitCode;
}

HWND ChildProgram::waitForWindow (const wchar_t* title, int timeoutMs) const
{
    struct Search
    {
        DWORD processId;
        const wchar_t* title;
        HWND found = nullptr;
    };

    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    // Searches about every 100 ms and gives up early when the program ends, since no window can
    // follow.
    while (isRunning())
    {
        Search search { info.dwProcessId, title };
        EnumWindows (
            [] (HWND window, LPARAM parameter) -> BOOL
            {
                // A lambda without captures is needed to convert to the callback type, so the
                // search travels through the LPARAM.
                auto& s = *reinterpret_cast<Search*> (parameter);
                DWORD owner = 0;
                GetWindowThreadProcessId (window, &owner);
                wchar_t text[256] {};
                GetWindowTextW (window, text, 256);
                if (owner == s.processId && IsWindowVisible (window) && std::wstring (text) == s.title)
                {
                    s.found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM> (&search));

        // The deadline is checked after a search, so even a timeout of 0 gets one look at the
        // windows.
        if (search.found != nullptr || juce::Time::getMillisecondCounter() > deadline)
            return search.found;
        Sleep (100);
    }
    return nullptr;
}
} // namespace crvd::windows_test
