/*
 * Builds the texts printed for the help and version requests. The help is joined from raw
 * literals, the input rules and the output rules kept in tools/common. The sample rate limits come
 * from the constants that the program uses, so they follow a change there; option names, block
 * sizes, bit depths and exit statuses are written out by hand and have to be kept in step with
 * CommandLine and ExitCodes.h.
 */
#include "HelpText.h"

#include "CommandLine.h"

#include "source/processor/SupportedSampleRates.h"
#include "source/update/UpdateSettings.h"
#include "tools/common/OutputFile.h"

namespace crvd::render
{
namespace
{
// Going through an integer prints 44100.0 as "44100", where std::to_string on the double would
// give "44100.000000". A fraction is cut off, so this suits whole rates only.
std::string hertz (double rate) { return std::to_string (static_cast<long long> (rate)); }

// Returns its text without a final line break; the literal that follows it in helpText() begins
// with the break and the blank line.
std::string inputRules()
{
    // Inside the raw literal, line breaks and indentation are printed as they stand, which is why
    // its lines start at the left margin. A closing parenthesis directly followed by a double
    // quote would end the literal, so the wording must avoid that pair or the literal needs a
    // delimiter.
    return "INPUT is a mono or stereo WAV, AIFF, FLAC or Ogg Vorbis file at " + hertz (kLowestSampleRate) + " to "
           + hertz (kHighestSampleRate) + R"( Hz.
It must be a file: a pipe or FIFO (/dev/stdin fed by a pipe, a shell's <(...)) is refused,
since the render seeks in its input; save such a stream to a file first. Of a WAV or AIFF file
only the format and the samples are read, metadata chunks are skipped unread. An INPUT that
holds fewer frames than its header declares (a file cut short) is refused rather than padded
with silence, and so is one whose samples cannot be found or decoded, with the reason. INPUT
and --state-in name files by their bytes as given: a name need not be UTF-8.)";
}
} // namespace

// A new or changed option in the parser's table does not show up here by itself: the usage lines,
// the option list and any example that uses it need the same edit. The numbers repeat constants
// too: 1 to 65536 and 512 are kMinBlockSize, kMaxBlockSize and kDefaultBlockSize, and 32 is
// kDefaultBitDepth. The signal statuses are kExitSignalBase plus the signal's number, so 130 is
// 128 + 2 for SIGINT and 143 is 128 + 15 for SIGTERM.
std::string helpText()
{
    // The pieces are joined with nothing between them, so each seam depends on the text on both
    // sides. The literal after tools::kOutputRulesHelp starts straight with "--state-out FILE"; a
    // space or line break before it has to come from the end of that constant.
    return std::string (R"(Usage: corvid-render [--set ID=VALUE]... [--block-size N] [--state-in FILE | --preset NAME]
                     [--state-out FILE] [--bit-depth 16|24|32] INPUT OUTPUT
       corvid-render --list
       corvid-render --list-presets
       corvid-render --help
       corvid-render --version

Processes an audio file through the Corvid effect, exactly as the plug-in does, and writes the
result as a WAV file with the input's sample rate, channel count and length.

)" + inputRules() + R"(

OUTPUT is written under a hidden temporary name beside it and renamed when the render is
complete, so a failed or interrupted run leaves no truncated file and an existing OUTPUT
untouched. OUTPUT must not be INPUT, nor another name or a hard link for the same file.
)") + tools::kOutputRulesHelp
           + R"(--state-out FILE follows the same rules, and must name neither INPUT nor OUTPUT. Nothing is
replaced unless the render and the state file were both written.

Options; a value follows its option as the next argument or joined to it with '='
(--block-size 64 or --block-size=64, --set cutoff=1000 or --set=cutoff=1000):
  --set ID=VALUE     Set a parameter in its own units (Hz for cutoff, dB for threshold and
                     outputLevel, plain numbers otherwise, 0 or 1 for switches) or as the
                     panel's readout shows and takes it: 1.2k, 1.2 kHz or 750 Hz for cutoff,
                     -6 dB, 1 to 20 for resonance, OFF to 100 for envelopeAmount (the panel's
                     Attack). A bare number inside the parameter's own range keeps its own
                     units, one outside it is read as the readout reads it: resonance 15 is
                     0.15 and 0.15 stays 0.15; envelopeAmount 50 is 0.5, while 0 to 1 stays as
                     it is (1 is the panel's 100, write 0.01 for the panel's 1). A value outside
                     the range, in any form, is refused, not clamped. Repeatable; a later value
                     for the same ID wins. Values are applied through the parameter, as a host
                     would, after --state-in or --preset and before processing starts; the
                     plug-in rounds them to its own step size. --list shows IDs and ranges.
  --block-size N     Samples per processing block, 1 to 65536 (default 512). The last block
                     is shorter.
  --state-in FILE    Restore a saved processor state block before applying --set values. A
                     file the processor would refuse is an error, with the reason, and so is
                     anything but a regular file of at most 1 MiB.
  --preset NAME      Start from a factory preset, restored as --state-in restores a state (the
                     same state the plug-in's preset files hold), before --set values; quote a
                     name with spaces ("Drum Bus Thump"). An unknown name is refused with the
                     list. Not together with --state-in.
  --state-out FILE   Save the processor state block after rendering.
  --bit-depth B      Output sample format: 16 or 24 (integer, clipped to full scale) or 32
                     (floating point, the default, never clipped).
  -q, --quiet        Print no progress.
  --list             Print every parameter: ID, name, range, default and unit.
  --list-presets     Print every factory preset's name and what it is for.
  -h, --help         Print this help.
  --version          Print the program's name and version.
  --                 End of options; later arguments are file names even if they start with -.

Progress is shown on standard error for files longer than 30 seconds: a bar on a terminal,
otherwise a line every 10 %.

Exit status:
  0    the output (and --state-out file) was written
  1    an input, output or state file could not be read or written
  2    bad arguments, such as an unknown option, parameter or out-of-range value, OUTPUT
       naming the same file as INPUT, or --state-out naming either
  130  interrupted by Ctrl-C; any other signal that would end the program ends it too, once
       the temporary files are removed, with the status the shell gives that signal (129 for a
       hang-up, 143 for SIGTERM, 153 for a file size limit); nothing was replaced

Examples:
  corvid-render --set cutoff=1200 --set resonance=0.12 drums.wav drums-corvid.wav
  corvid-render --set cutoff=1.2k --set resonance=12 --set "outputLevel=-6 dB" drums.wav drums-corvid.wav
  corvid-render --state-in preset.state --bit-depth 24 --quiet vocal.flac vocal-corvid.wav
  corvid-render --preset "Drum Bus Thump" --set outputLevel=-3 drums.wav drums-corvid.wav
)";
}

// Ends with its own line break, as helpText() does, so a caller can print either one unchanged.
std::string versionText() { return "corvid-render " + std::string (kProductVersion) + "\n"; }
} // namespace crvd::render
