/*
 * Runs the command-line renderer in situations where it must refuse, fail or be interrupted, and
 * checks the exit status, the message and what is left on disk. Status 1 stands for files that
 * cannot be read or written, 2 for a command line that makes no sense, and 128 plus the signal
 * number for an interrupted run. Most cases put known content in the folder first, run the
 * program, then compare the folder with what it held, so both damage and leftover temporary files
 * show up. The interruption tests need a render slow enough to be caught while its temporary file
 * exists.
 */
#include "RenderFixtures.h"
#include "support/CaseTable.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace rendertest
{
namespace
{
// Stands in the output's place before a run; finding the same text afterwards proves that the
// failed run neither truncated nor replaced the file.
constexpr const char* kExistingContent = "an older render that must survive a failed run";

struct BadInput
{
    const char* name;
    std::function<void (RenderTest&, const juce::File&)> make; // null: no file at all
    // A fragment of the message, not the whole of it: the text before it holds the path of the
    // test's folder, which the table cannot know.
    const char* expectedText;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// reports; without it a parameter would show as raw bytes.
void PrintTo (const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputs : public RenderTest, public testing::WithParamInterface<BadInput>
{
public:
    using RenderTest::file;
};

TEST_P (BadInputs, FailWithOneLineAndLeaveTheOutputAlone)
{
    const auto input = file ("in.wav");
    // An empty std::function tests false, so the Missing case leaves in.wav absent.
    if (GetParam().make)
        GetParam().make (*this, input);
    const auto output = file ("out.wav");
    ASSERT_TRUE (output.replaceWithText (kExistingContent));

    const auto run = runRender ({ path (input), path (output) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.out, "");
    // Exactly one newline means one line of output: a second message from a deeper layer would
    // fail here.
    EXPECT_EQ (std::count (run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test; a match elsewhere gives npos.
    EXPECT_EQ (run.err.rfind ("corvid-render: ", 0), 0u) << run.err;
    EXPECT_NE (run.err.find (GetParam().expectedText), std::string::npos) << run.err;
    EXPECT_EQ (output.loadFileAsString(), kExistingContent);
    // The listed names are the ones allowed to be there, not ones that must be: in the Missing
    // case in.wav does not exist.
    EXPECT_TRUE (strayFiles ({ "in.wav", "out.wav" }).empty());
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BadInputs,
    testing::Values (
        BadInput { "Missing", nullptr, "in.wav': no such file" },
        BadInput { "Folder", [] (RenderTest&, const juce::File& f) { f.createDirectory(); }, "is a folder" },
        BadInput { "NotAudio", [] (RenderTest&, const juce::File& f) { f.replaceWithText ("RIFF? no, just text\n"); },
                   "is not a supported audio file" },
        BadInput { "EmptyFile", [] (RenderTest&, const juce::File& f) { f.create(); },
                   "is not a supported audio file" },
        BadInput { "ThreeChannels",
                   [] (RenderTest&, const juce::File& f)
                   { writeAudioFile (f, FileFormat::wav, 48000.0, 16, makeBurstSignal (3, 1000)); },
                   "has 3 channels; only mono and stereo files can be processed" }),
    testsupport::CaseName());

class OutputErrors : public RenderTest
{
};

TEST_F (OutputErrors, MissingFolderOrFolderInTheWayFailsBeforeRendering)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    // A folder that already has the output's name. It must still be a folder after the run, not be
    // replaced by a file.
    ASSERT_TRUE (file ("taken").createDirectory());

    // The input is valid in both runs, so only the destination can be the cause of the failure. It
    // counts as a file error, status 1, not as a usage error.
    auto run = runRender ({ path (input), path (file ("no-such-folder/out.wav")) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find ("no-such-folder' does not exist"), std::string::npos) << run.err;

    run = runRender ({ path (input), path (file ("taken")) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find ("taken': it is a folder"), std::string::npos) << run.err;
    EXPECT_TRUE (file ("taken").isDirectory());
    EXPECT_TRUE (strayFiles ({ "in.wav", "taken" }).empty());
}

// Whether `signal` sent to the process is still waiting to be taken; /proc shows it.
bool isPending (pid_t pid, int signal)
{
    // Linux lists pending signals as hexadecimal masks: SigPnd for the thread, ShdPnd for the
    // whole process, where kill() puts them. Signal n is bit n - 1, so SIGTERM, 15, shows as
    // 0x4000. Both labels are seven characters long, and stoull skips the tab after them. If the
    // process is gone and the file cannot be opened, the loop never runs and the answer is false.
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    const auto bit = 1ull << (signal - 1);
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("ShdPnd:", 0) == 0 || line.rfind ("SigPnd:", 0) == 0)
            if ((std::stoull (line.substr (7), nullptr, 16) & bit) != 0)
                return true;
    return false;
}

struct InterruptCase
{
    const char* name;
    int signal;
    // With 2, the second signal arrives while the program may still be cleaning up after the
    // first.
    int times; // each sent once the one before has been taken
};

void PrintTo (const InterruptCase& c, std::ostream* os) { *os << c.name; }

class Interruptions : public RenderTest, public testing::WithParamInterface<InterruptCase>
{
};

// A signal that ends the render must not leave a partial file where the output belongs, nor
// litter, also when a second one ends the program at once; and it ends the program with that
// signal, as the shell expects.
TEST_P (Interruptions, LeaveTheOldOutputAndNoTemporaryFile)
{
    // Ten minutes of stereo 8 kHz audio in single-sample blocks: about a second of work, long
    // enough to interrupt while the temporary output is being written.
    const auto input = file ("in.wav");
    // 8000 frames a second for 600 seconds make 4,800,000 frames, and with --block-size 1 as many
    // processing calls. A shorter file or larger blocks could let the render finish before the
    // signal is sent.
    writeAudioFile (input, FileFormat::wav, 8000.0, 16, makeBurstSignal (2, 8000 * 600));
    const auto output = file ("out.wav");
    // Must exist before the process starts: the wait below treats a name other than in.wav and
    // out.wav as the sign that the temporary file has appeared.
    ASSERT_TRUE (output.replaceWithText (kExistingContent));

    RenderProcess::Options options;
    options.limits = { { RLIMIT_CORE, 0 } }; // the signals that dump core leave none in the working folder
    RenderProcess process ({ "--quiet", "--block-size", "1", path (input), path (output) }, options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    // The first unexpected name in the folder shows that the temporary output exists, so the
    // signal lands when there is something to clean up. The loop also ends if the render exits or
    // 30 seconds pass, so a broken renderer cannot hang the test.
    while (strayFiles ({ "in.wav", "out.wav" }).empty() && ! process.hasExited()
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    ASSERT_FALSE (process.hasExited()) << "the render ended before it could be interrupted";

    const auto signal = GetParam().signal;
    // On the first pass nothing has been sent yet, so the signal goes out at once; the wait
    // matters from the second pass on. It shares the deadline set above.
    for (int i = 0; i < GetParam().times; ++i)
    {
        // Two signals sent together can arrive as one; the next waits until the first is taken.
        while (isPending (process.pid(), signal) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ::kill (process.pid(), signal);
    }

    const auto run = process.wait();
    // The shell's convention for death by signal: SIGINT is 2 and gives 130, SIGTERM is 15 and
    // gives 143.
    EXPECT_EQ (run.exitCode, 128 + signal) << run.err;
    // The message is required only after a single signal. A second one may end the program before
    // it gets to write, and a segmentation fault ends it at once.
    if (GetParam().times == 1 && signal != SIGSEGV)
    {
        EXPECT_NE (run.err.find ("interrupted by SIG"), std::string::npos) << run.err;
    }
    // The render goes to a temporary name, so the old output has to be intact however far the work
    // had come.
    EXPECT_EQ (output.loadFileAsString(), kExistingContent);
    EXPECT_TRUE (strayFiles ({ "in.wav", "out.wav" }).empty());
}

INSTANTIATE_TEST_SUITE_P (
    Cases, Interruptions,
    testing::Values (InterruptCase { "Interrupt", SIGINT, 1 }, InterruptCase { "InterruptTwiceInARow", SIGINT, 2 },
                     InterruptCase { "Terminate", SIGTERM, 1 }, InterruptCase { "HangUp", SIGHUP, 1 },
                     InterruptCase { "HangUpTwiceInARow", SIGHUP, 2 }, InterruptCase { "Quit", SIGQUIT, 1 },
                     InterruptCase { "User1", SIGUSR1, 1 }, InterruptCase { "User2", SIGUSR2, 1 },
                     InterruptCase { "Alarm", SIGALRM, 1 }, InterruptCase { "AlarmTwiceInARow", SIGALRM, 2 },
                     InterruptCase { "CpuTimeLimit", SIGXCPU, 1 }, InterruptCase { "FileSizeLimit", SIGXFSZ, 1 },
                     InterruptCase { "VirtualTimer", SIGVTALRM, 1 }, InterruptCase { "ProfilingTimer", SIGPROF, 1 },
                     InterruptCase { "Io", SIGIO, 1 }, InterruptCase { "PowerFailure", SIGPWR, 1 },
                     // The last ones qemu's user mode cannot pass on to an arm64 program.
                     InterruptCase { "FirstRealTime", SIGRTMIN, 1 }, InterruptCase { "RealTime", SIGRTMIN + 4, 1 },
                     // Ends the program at once, as a fault would, after removing the file.
                     InterruptCase { "SegmentationFault", SIGSEGV, 1 }),
    testsupport::CaseName());

// A signal ignored when the render starts, as under nohup, stays ignored.
TEST_F (OutputErrors, SignalIgnoredAtTheStartStaysIgnored)
{
    // The same slow render as for the interruptions, but with no earlier output: out.wav can only
    // come from this run.
    const auto input = file ("in.wav");
    writeAudioFile (input, FileFormat::wav, 8000.0, 16, makeBurstSignal (2, 8000 * 600));
    const auto output = file ("out.wav");

    RenderProcess::Options options;
    // An ignored signal stays ignored across exec, which is how nohup protects a program. The
    // renderer must therefore look at the disposition it inherits before installing a handler of
    // its own.
    options.ignoredSignals = { SIGHUP };
    RenderProcess process ({ "--quiet", "--block-size", "1", path (input), path (output) }, options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (strayFiles ({ "in.wav" }).empty() && ! process.hasExited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    ASSERT_FALSE (process.hasExited()) << "the render ended before the signal could be sent";
    ::kill (process.pid(), SIGHUP);

    const auto run = process.wait();
    EXPECT_EQ (run.exitCode, 0) << run.err;
    // Status 0 alone would not show that the work was finished; the full 4,800,000 frames show
    // that the signal did not cut it short.
    EXPECT_EQ (readAudioFile (output).numFrames(), 8000 * 600);
}

struct SameFileCase
{
    const char* name;
    std::function<void (const juce::File& folder)> prepare; // links made beside track.wav
    const char* output;                                     // as given, in the test's folder
};

void PrintTo (const SameFileCase& c, std::ostream* os) { *os << c.name; }

class SameFiles : public RenderTest, public testing::WithParamInterface<SameFileCase>
{
};

// Rendering into the input would destroy it; whatever name the output has, it is refused.
TEST_P (SameFiles, OutputNamingTheInputIsAUsageError)
{
    // Copied into memory before the run, so that the input can be compared byte for byte
    // afterwards.
    const auto input = writeFixture ("track.wav", 1, 2000);
    juce::MemoryBlock original;
    ASSERT_TRUE (input.loadFileAsData (original));
    if (GetParam().prepare)
        GetParam().prepare (folder);
    // Taken after prepare has run, so that the links and folders it made count as present and only
    // what the renderer adds or removes makes a difference.
    const auto namesBefore = strayFiles ({});

    // Both names are relative, so the run is given the test's folder to resolve them in.
    const auto run = runRender ({ "track.wav", GetParam().output }, { path (folder), false });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.out, "");
    // Compared as a whole, which also pins that the message repeats the output as the user spelled
    // it, such as ./sub/../track.wav, and not a resolved path.
    EXPECT_EQ (run.err, "corvid-render: OUTPUT " + std::string (GetParam().output)
                            + " is the same file as INPUT track.wav; write the render to another file"
                              " (see corvid-render --help)\n");
    juce::MemoryBlock after;
    ASSERT_TRUE (input.loadFileAsData (after));
    EXPECT_TRUE (after == original);
    EXPECT_EQ (strayFiles ({}), namesBefore);
}

// The cases grow harder to detect. Equal text settles the first; the second needs its sub folder
// to exist for the path to resolve; here is a link to its own folder, so here/track.wav is
// track.wav again. A hard link has a path of its own that resolves to nothing else, so only the
// identity of the file on disk gives it away.
INSTANTIATE_TEST_SUITE_P (
    Cases, SameFiles,
    testing::Values (SameFileCase { "SamePath", nullptr, "track.wav" },
                     SameFileCase { "AnotherSpelling",
                                    [] (const juce::File& f) { f.getChildFile ("sub").createDirectory(); },
                                    "./sub/../track.wav" },
                     SameFileCase { "ThroughALinkedFolder",
                                    [] (const juce::File& f)
                                    { ::symlink (".", f.getChildFile ("here").getFullPathName().toRawUTF8()); },
                                    "here/track.wav" },
                     SameFileCase { "SymbolicLink",
                                    [] (const juce::File& f) {
                                        ::symlink ("track.wav",
                                                   f.getChildFile ("link.wav").getFullPathName().toRawUTF8());
                                    },
                                    "link.wav" },
                     SameFileCase { "HardLink",
                                    [] (const juce::File& f)
                                    {
                                        ::link (f.getChildFile ("track.wav").getFullPathName().toRawUTF8(),
                                                f.getChildFile ("hard.wav").getFullPathName().toRawUTF8());
                                    },
                                    "hard.wav" }),
    testsupport::CaseName());

struct StateOutCase
{
    const char* name;
    std::function<void (const juce::File& folder)> prepare; // beside track.wav
    const char* stateOut;
    // The word the message must use for the file that --state-out collides with.
    const char* which; // INPUT or OUTPUT
    // That file as named on the command line, which differs from stateOut when the collision goes
    // through a link or another spelling.
    const char* other; // as given
};

void PrintTo (const StateOutCase& c, std::ostream* os) { *os << c.name; }

class StateOutOnTheAudio : public RenderTest, public testing::WithParamInterface<StateOutCase>
{
};

// The state written over the input would destroy it; over the output, one of the two would be
// lost. Either way, whatever name it has, it is refused before anything is written.
TEST_P (StateOutOnTheAudio, IsAUsageError)
{
    writeFixture ("track.wav", 1, 2000);
    ASSERT_TRUE (file ("out.wav").replaceWithText (kExistingContent));
    if (GetParam().prepare)
        GetParam().prepare (folder);
    // Maps each name in the folder to its content, so one comparison at the end catches a file
    // that was changed, added or removed. It is filled after prepare, which may have made links or
    // deleted out.wav.
    std::map<std::string, std::string> before;
    for (const auto& name : strayFiles ({}))
        before[name] = file (name).loadFileAsString().toStdString();

    const auto run = runRender ({ "--state-out", GetParam().stateOut, "track.wav", "out.wav" },
                                { path (folder), false });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.out, "");
    // The message names the colliding file by its role and as given on the command line, not by
    // the link or spelling used for --state-out.
    EXPECT_EQ (run.err, "corvid-render: --state-out " + std::string (GetParam().stateOut) + " is the same file as "
                            + GetParam().which + " " + GetParam().other
                            + "; write the state to another file (see corvid-render --help)\n");
    std::map<std::string, std::string> after;
    for (const auto& name : strayFiles ({}))
        after[name] = file (name).loadFileAsString().toStdString();
    EXPECT_EQ (after, before);
}

// The target is stored in the link as written and resolved from the link's own folder, so a bare
// file name is enough. A failed assertion returns from this helper only; the test that called it
// carries on, marked as failed.
void linkTo (const juce::File& folder, const char* target, const char* name)
{
    ASSERT_EQ (::symlink (target, folder.getChildFile (name).getFullPathName().toRawUTF8()), 0);
}

// Unlike a symbolic link, this needs a target that exists, and link() would resolve a relative one
// against the test's own working directory; hence full paths for both.
void hardLinkTo (const juce::File& folder, const char* target, const char* name)
{
    ASSERT_EQ (::link (folder.getChildFile (target).getFullPathName().toRawUTF8(),
                       folder.getChildFile (name).getFullPathName().toRawUTF8()),
               0);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, StateOutOnTheAudio,
    testing::Values (
        StateOutCase { "Input", nullptr, "track.wav", "INPUT", "track.wav" },
        StateOutCase { "LinkToTheInput", [] (const juce::File& f) { linkTo (f, "track.wav", "link.state"); },
                       "link.state", "INPUT", "track.wav" },
        StateOutCase { "HardLinkOfTheInput", [] (const juce::File& f) { hardLinkTo (f, "track.wav", "hard.state"); },
                       "hard.state", "INPUT", "track.wav" },
        StateOutCase { "Output", nullptr, "out.wav", "OUTPUT", "out.wav" },
        StateOutCase { "OutputSpelledOtherwise", nullptr, "./out.wav", "OUTPUT", "out.wav" },
        StateOutCase { "LinkToTheOutput", [] (const juce::File& f) { linkTo (f, "out.wav", "link.state"); },
                       "link.state", "OUTPUT", "out.wav" },
        StateOutCase { "HardLinkOfTheOutput", [] (const juce::File& f) { hardLinkTo (f, "out.wav", "hard.state"); },
                       "hard.state", "OUTPUT", "out.wav" },
        // Neither exists yet: they would still be one file.
        StateOutCase { "NewOutput", [] (const juce::File& f) { f.getChildFile ("out.wav").deleteFile(); }, "./out.wav",
                       "OUTPUT", "out.wav" }),
    testsupport::CaseName());

struct UsageError
{
    const char* name;
    std::vector<std::string> arguments;
    const char* expectedText;
};

void PrintTo (const UsageError& c, std::ostream* os) { *os << c.name; }

// Needs no folder of its own: the files named in the cases are not created. The mistake has to be
// found before a file is opened, since a missing input would end with status 1 instead of 2.
class UsageErrors : public testing::TestWithParam<UsageError>
{
};

TEST_P (UsageErrors, ExitWithTwoAndPointToHelp)
{
    const auto run = runRender (GetParam().arguments);
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.out, "");
    EXPECT_NE (run.err.find (GetParam().expectedText), std::string::npos) << run.err;
    EXPECT_NE (run.err.find ("(see corvid-render --help)\n"), std::string::npos) << run.err;
    // Together with the check above, a single newline means that the pointer to --help closes the
    // one line printed.
    EXPECT_EQ (std::count (run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// Each line has one mistake, so the expected text can have no other cause. Both repeated block
// sizes are valid by themselves, for example, which leaves the repetition as the only reason to
// refuse. An option with a joined value is quoted whole, as --gain=3.
INSTANTIATE_TEST_SUITE_P (
    Cases, UsageErrors,
    testing::Values (
        UsageError { "NoArguments", {}, "missing INPUT and OUTPUT files" },
        UsageError { "OnlyInput", { "in.wav" }, "missing OUTPUT file" },
        UsageError { "ThreeFiles", { "a.wav", "b.wav", "c.wav" }, "unexpected argument 'c.wav'" },
        UsageError { "UnknownOption", { "--gain", "3", "a.wav", "b.wav" }, "unknown option '--gain'" },
        UsageError { "OptionWithoutValue", { "a.wav", "b.wav", "--state-in" }, "--state-in needs a value" },
        UsageError { "RepeatedBlockSize",
                     { "--block-size", "64", "--block-size", "128", "a.wav", "b.wav" },
                     "--block-size is given more than once" },
        UsageError { "UnknownOptionWithJoinedValue", { "--gain=3", "a.wav", "b.wav" }, "unknown option '--gain=3'" },
        UsageError {
            "JoinedValueOfAFlag", { "--quiet=yes", "a.wav", "b.wav" }, "--quiet takes no value, got '--quiet=yes'" }),
    testsupport::CaseName());

TEST (Help, DocumentsEveryOptionAndTheExitStatus)
{
    // Both spellings must give the complete help, on standard output and with status 0, since
    // asking for it is no error.
    for (const char* flag : { "--help", "-h" })
    {
        // Asking for help beats a mistake elsewhere on the line.
        const auto run = runRender ({ "--bogus", flag });
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_EQ (run.err, "");
        // Only fragments are looked for, so the wording around them can change freely. The 130 is
        // the status after SIGINT, 128 + 2, and --set=cutoff=1000 shows a joined value that
        // contains an equals sign itself. An option added to the program needs its line here too.
        for (const char* text :
             { "corvid-render [--set ID=VALUE]... [--block-size N] [--state-in FILE | --preset NAME]",
               "[--state-out FILE] [--bit-depth 16|24|32] INPUT OUTPUT",
               "--set ID=VALUE",
               "--block-size N",
               "--state-in FILE",
               "--preset NAME",
               "--state-out FILE",
               "--bit-depth",
               "--quiet",
               "--list",
               "--list-presets",
               "--help",
               "--version",
               "--block-size=64",
               "--set=cutoff=1000",
               "Exit status",
               "130",
               "Examples",
               "file at 8000 to 768000 Hz",
               "a pipe or FIFO",
               "regular file of at most 1 MiB",
               "need not be UTF-8" })
            EXPECT_NE (run.out.find (text), std::string::npos) << "help lacks \"" << text << "\"";
    }
}
} // namespace
} // namespace rendertest
