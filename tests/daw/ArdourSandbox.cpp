#include "ArdourSandbox.h"
#include "HostLv2Path.h"

#include "support/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace daw
{
namespace
{
namespace fs = std::filesystem;

// All of one test's runs together, so that a test ends (and ends its tools) before CTest's limit.
constexpr auto kSandboxTimeLimit = std::chrono::seconds (150);
constexpr int kTries = 3;
constexpr const char* kInstallHint = "install Ardour with tools/daw/install-deps.sh";

bool isExecutable (const std::string& path) { return ! path.empty() && access (path.c_str(), X_OK) == 0; }
} // namespace

std::string ToolRun::describe (const std::string& tool) const
{
    std::string text;
    if (! started)
        text = tool + " did not start";
    else if (timedOut)
        text = tool + " did not finish within its time (on every try, and 150 s for all of a test's runs): ended";
    else if (signal != 0)
        text = "Ardour itself crashed: " + tool + " was ended by signal " + std::to_string (signal) + " ("
               + strsignal (signal) + ") on all " + std::to_string (crashesRetried + 1) + " tries";
    else if (exitStatus != 0)
        text = tool + " failed with status " + std::to_string (exitStatus);
    else
        text = tool + " succeeded";
    if (crashesRetried > 0 && signal == 0 && ! timedOut)
        text += " (after Ardour crashed or hung " + std::to_string (crashesRetried) + " time(s) and was tried again)";
    return text + "; it printed:\n" + log;
}

ArdourSandbox::ArdourSandbox() : deadline (std::chrono::steady_clock::now() + kSandboxTimeLimit)
{
    std::string pattern = (fs::temp_directory_path() / "corvid-daw-test-XXXXXX").string();
    if (mkdtemp (pattern.data()) == nullptr)
    {
        setupProblem = "cannot make a temporary folder";
        return;
    }
    root = pattern;

    for (const auto* tool : { CORVID_ARDOUR_LUA, CORVID_ARDOUR_EXPORT, CORVID_ARDOUR_VST3_SCANNER })
        if (! isExecutable (tool))
            setupProblem += std::string ("Ardour's tool '") + tool + "' is missing; ";
    if (! setupProblem.empty())
    {
        setupProblem += kInstallHint;
        return;
    }
    if (! fs::is_regular_file (fs::path (CORVID_LV2_BUNDLE) / "manifest.ttl")
        || ! fs::is_directory (CORVID_VST3_BUNDLE))
    {
        setupProblem = "build the Corvid_LV2 and Corvid_VST3 targets first";
        return;
    }

    // Ardour looks for Lua scripts in its configuration folder and for VST3 bundles in ~/.vst3.
    std::error_code error;
    fs::create_directories (root / "config" / "ardour7" / "scripts", error);
    fs::create_directories (root / "home" / ".vst3", error);
    fs::create_directories (root / "cache", error);
    fs::create_directories (root / "runtime", error);
    fs::permissions (root / "runtime", fs::perms::owner_all, error);
    fs::copy_file (fs::path (CORVID_DAW_LUA_DIR) / "TestSignal.lua",
                   root / "config" / "ardour7" / "scripts" / "_corvid_test_signal.lua", error);
    fs::create_directory_symlink (CORVID_VST3_BUNDLE, root / "home" / ".vst3" / "Corvid.vst3", error);
    // Where Linux VST3 hosts look for a plug-in's presets: ~/.vst3/presets/<vendor>/<plug-in>.
    if (! error)
        fs::create_directories (root / "home" / ".vst3" / "presets" / "Quarry Lane Systems", error);
    if (! error)
        fs::create_directory_symlink (CORVID_VST3_PRESETS,
                                      root / "home" / ".vst3" / "presets" / "Quarry Lane Systems" / "Corvid", error);
    if (error)
        setupProblem = "cannot lay out the sandbox in " + root.string() + ": " + error.message();
    else
        lv2Path = hostLv2Path (root / "lv2", setupProblem);
}

ArdourSandbox::~ArdourSandbox()
{
    if (root.empty())
        return;
    std::error_code ignored;
    // remove_all deletes the Corvid.vst3 link without following it, so the built bundle stays.
    // With an error code, a failed removal does not throw out of the destructor.
    fs::remove_all (root, ignored);
}

std::vector<std::string> ArdourSandbox::environment() const
{
    const char* path = std::getenv ("PATH");
    return {
        "PATH=" + std::string (path != nullptr ? path : "/usr/bin:/bin"),
        "HOME=" + (root / "home").string(),
        "XDG_CONFIG_HOME=" + (root / "config").string(),
        "XDG_CACHE_HOME=" + (root / "cache").string(),
        "XDG_DATA_HOME=" + (root / "data").string(),
        "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
        "LV2_PATH=" + lv2Path,
        // The tools' own wrappers set this; the VST3 scanner is run bare.
        "LD_LIBRARY_PATH=" + std::string (CORVID_ARDOUR_LIBRARY_DIR),
        "LC_ALL=C.UTF-8",
        // No display: JUCE in the plug-ins would otherwise fall back to ":0", where another
        // test's X server may come and go.
        "DISPLAY=:-1",
    };
}

ToolRun ArdourSandbox::run (const std::string& executable, const std::vector<std::string>& arguments)
{
    // Ardour 7.3 now and then crashes in its own code (exporting a session without any plug-in,
    // for one; twice in a row has been seen on a fresh machine), and on a loaded machine a run has
    // been seen to hang: such a run is tried again, up to kTries in all, and every try's output is
    // kept for the report.
    ToolRun result;
    std::string tries;
    for (int attempt = 1; attempt <= kTries; ++attempt)
    {
        result = runOnce (executable, arguments, attempt);
        result.crashesRetried = attempt - 1;
        const bool crashedOrHung = result.started && (result.timedOut || result.signal != 0);
        if (attempt > 1 || crashedOrHung)
        {
            const auto end = result.timedOut      ? std::string ("stopped after its time limit")
                             : result.signal != 0 ? "ended by signal " + std::to_string (result.signal)
                                                  : "exited with status " + std::to_string (result.exitStatus);
            tries += "try " + std::to_string (attempt) + ", " + end + ":\n" + result.log + "\n";
        }
        if (! crashedOrHung)
            break;
    }
    if (result.crashesRetried > 0)
        result.log = tries;
    return result;
}

ToolRun ArdourSandbox::runOnce (const std::string& executable, const std::vector<std::string>& arguments, int attempt)
{
    testsupport::ChildProcess::Options options;
    options.arguments = { executable };
    options.arguments.insert (options.arguments.end(), arguments.begin(), arguments.end());
    options.environment = environment();
    options.workingDirectory = root.string();
    options.logFile = (root / ("tool-" + std::to_string (attempt) + ".log")).string();
    options.truncateLog = true;
    // A process group of its own, so that whatever Ardour starts ends with it.
    options.ownProcessGroup = true;
    testsupport::ChildProcess tool (options);

    ToolRun result;
    if (! tool.started())
        return result;
    result.started = true;

    const auto runDeadline = std::min (deadline, std::chrono::steady_clock::now() + runTimeLimit);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (runDeadline
                                                                             - std::chrono::steady_clock::now());
    auto status = tool.waitForExit (std::max (left, std::chrono::milliseconds (0)));
    if (! status)
    {
        result.timedOut = true;
        status = tool.stop (std::chrono::milliseconds (0));
    }
    tool.killProcessGroup(); // anything the tool left running in its group

    if (! result.timedOut && status)
    {
        if (WIFSIGNALED (*status))
            result.signal = WTERMSIG (*status);
        else if (WIFEXITED (*status))
            result.exitStatus = WEXITSTATUS (*status);
    }
    result.log = tool.logText();
    return result;
}

ToolRun ArdourSandbox::runSessionScript (const std::vector<std::string>& arguments)
{
    // The script's path comes first; the rest are the script's own arguments, such as "reopen" and
    // the session folder.
    std::vector<std::string> all { (fs::path (CORVID_DAW_LUA_DIR) / "corvid-session.lua").string() };
    all.insert (all.end(), arguments.begin(), arguments.end());
    return run (CORVID_ARDOUR_LUA, all);
}

ToolRun ArdourSandbox::exportSession (const fs::path& sessionDir, const std::string& name, const fs::path& output)
{
    return run (CORVID_ARDOUR_EXPORT,
                { "--bitdepth", "float", "--output", output.string(), sessionDir.string(), name });
}

ToolRun ArdourSandbox::scanVst3()
{
    // Names the bundle by its path under the sandbox's HOME, where Ardour looks for it, rather
    // than by CORVID_VST3_BUNDLE.
    return run (CORVID_ARDOUR_VST3_SCANNER, { "--force", (root / "home" / ".vst3" / "Corvid.vst3").string() });
}
} // namespace daw
