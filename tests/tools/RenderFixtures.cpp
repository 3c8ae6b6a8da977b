/*
 * Builds test audio, reads and writes audio files, runs the processor inside the test process, and
 * gives tests a folder with awkward outputs such as devices and full file systems. Generated
 * bursts go into a file that the renderer reads, and the same decoded input can go through
 * processInProcess, so that sameSamples can compare the two results. RenderTest owns the folder
 * and a list of mounts: the methods that mount something add to that list, and TearDown unmounts
 * it before it deletes the folder.
 */
#include "RenderFixtures.h"

#include "source/processor/CorvidAudioProcessor.h"
#include "source/processor/stages/lofi/NoiseSource.h"
#include "tools/offline-host/OfflineHost.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace rendertest
{
// One generator feeds the channels in turn, frame by frame, so two channels get different noise,
// and the material depends on the channel count as well as on the seed. The generator advances
// during silence too, where its draw is multiplied by 0. With no frames the channels exist but are
// empty.
Channels makeBurstSignal (int numChannels, int numFrames, std::uint32_t seed)
{
    // 3000 quiet frames exceed the envelope's hold time up to 60 kHz.
    constexpr int kSilence = 3000;
    constexpr int kBurst = 5000;
    std::uint32_t state = seed;
    auto next = [&state]
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which keeps the sequence the same
        // on every platform. The high 16 bits are used because the low bits of such a generator
        // repeat after short periods.
        state = state * 1664525u + 1013904223u;
        return static_cast<int> (state >> 16) - 32768; // -32768 .. 32767
    };

    Channels channels (static_cast<std::size_t> (numChannels),
                       std::vector<float> (static_cast<std::size_t> (numFrames)));
    for (int k = 0; k < numFrames; ++k)
    {
        // The pattern repeats every 8000 frames: frame 2999 is the last silent one, frame 3000
        // starts the burst with 5000 remaining, and frame 7999 ends it with 1 remaining.
        const int phase = k % (kSilence + kBurst);
        const int remaining = phase < kSilence ? 0 : kSilence + kBurst - phase; // linear decay, in frames
        for (auto& channel : channels)
        {
            // The largest product, 32768 * 5000 = 163840000, fits an int. Halfway through a burst,
            // with 2500 remaining, a draw of 20000 becomes 10000, which is about 0.275 after the
            // scaling below.
            const int value = next() * remaining / kBurst; // stays within 16 bits
            channel[static_cast<std::size_t> (k)] = static_cast<float> (value) / 32768.0f * 0.9f;
        }
    }
    return channels;
}

// The ASSERT macros leave only this function, so a caller carries on after a failure here, with
// the test already marked as failed.
void writeAudioFile (const juce::File& file, FileFormat format, double sampleRate, int bitsPerSample,
                     const Channels& channels)
{
    std::unique_ptr<juce::AudioFormat> audioFormat;
    switch (format)
    {
        case FileFormat::wav: audioFormat = std::make_unique<juce::WavAudioFormat>(); break;
        case FileFormat::aiff: audioFormat = std::make_unique<juce::AiffAudioFormat>(); break;
        case FileFormat::flac: audioFormat = std::make_unique<juce::FlacAudioFormat>(); break;
        case FileFormat::ogg: audioFormat = std::make_unique<juce::OggVorbisAudioFormat>(); break;
    }

    // FileOutputStream opens an existing file at its end, so without this the new audio would
    // follow the old contents.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk()) << file.getFullPathName();
    // The last entry of the quality options is the highest Vorbis bit rate; the other formats take
    // index 0.
    const auto quality = format == FileFormat::ogg ? audioFormat->getQualityOptions().size() - 1 : 0;
    std::unique_ptr<juce::AudioFormatWriter> writer (audioFormat->createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (channels.size()), bitsPerSample, {}, quality));
    ASSERT_NE (writer, nullptr) << "cannot write " << file.getFullPathName();
    // The writer owns the stream only once it exists, so the release has to follow the check.
    // Released earlier, the stream would leak when no writer could be made; not released at all,
    // it would be deleted twice.
    stream.release();

    std::vector<const float*> pointers;
    for (const auto& c : channels)
        pointers.push_back (c.data());
    const int frames = channels.empty() ? 0 : static_cast<int> (channels[0].size());
    if (frames > 0)
    {
        ASSERT_TRUE (writer->writeFromFloatArrays (pointers.data(), static_cast<int> (pointers.size()), frames));
    }
}

Audio readAudioFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    Audio audio;
    // Without a reader the caller gets a default Audio with no channels next to the recorded
    // failure, so it can go on comparing without a null check.
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return audio;
    }

    const auto frames = static_cast<int> (reader->lengthInSamples);
    const auto numChannels = static_cast<int> (reader->numChannels);
    juce::AudioBuffer<float> buffer (numChannels, frames);
    // Integer samples are converted to floats here, so callers see one sample type whatever the
    // file holds; bitsPerSample and isFloat keep what the file itself used.
    reader->read (&buffer, 0, frames, 0, true, true);

    audio.sampleRate = reader->sampleRate;
    audio.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    audio.isFloat = reader->usesFloatingPointData;
    for (int c = 0; c < numChannels; ++c)
        audio.channels.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + frames);
    return audio;
}

std::vector<std::string> setArguments (const std::vector<Setting>& settings)
{
    std::vector<std::string> arguments;
    for (const auto& s : settings)
    {
        arguments.push_back ("--set");
        // Shortest text that reads back as the same float.
        char text[32];
        // to_chars writes no terminating NUL, so the string is built from the end pointer. A
        // resonance of 0.15f gives "resonance=0.15", not the long decimal expansion of the nearest
        // float.
        const auto end = std::to_chars (text, text + sizeof (text), s.value).ptr;
        arguments.push_back (s.id + "=" + std::string (text, end));
    }
    return arguments;
}

Channels processInProcess (const Audio& input, const std::vector<Setting>& settings, int blockSize,
                           const juce::MemoryBlock* state)
{
    // The reset has to come before the constructor, since earlier tests in the same process may
    // have made processors of their own.
    crvd::instanceCounter = 0;
    crvd::CorvidAudioProcessor processor;

    if (state != nullptr)
        processor.setStateInformation (state->getData(), static_cast<int> (state->getSize()));
    for (const auto& s : settings)
    {
        // Settings come after the state, so a value given in both places ends up as the setting
        // has it. An unknown id stops here with empty channels.
        if (! crvd::offline::setParameter (processor, s.id, s.value))
        {
            ADD_FAILURE() << "no parameter " << s.id;
            return {};
        }
    }
    crvd::offline::prepare (processor, input.sampleRate, blockSize, static_cast<int> (input.channels.size()));
    return crvd::offline::processChannels (processor, input.channels, blockSize);
}

void RenderTest::SetUp()
{
    // The process id keeps test processes that CTest runs side by side out of each other's way.
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getNonexistentChildFile ("corvid-render-test-" + juce::String (::getpid()), "", false);
    ASSERT_TRUE (folder.createDirectory());
}

void RenderTest::TearDown()
{
    // Unmounting comes first because a mount point cannot be deleted while something is mounted on
    // it. MNT_DETACH also detaches a mount that is still in use.
    for (const auto& place : mounts)
        ::umount2 (place.getFullPathName().toRawUTF8(), MNT_DETACH);
    folder.deleteRecursively();
}

juce::File RenderTest::writeFixture (const std::string& name, int numChannels, int numFrames, double sampleRate)
{
    const auto f = file (name);
    writeAudioFile (f, FileFormat::wav, sampleRate, 32, makeBurstSignal (numChannels, numFrames));
    return f;
}

juce::File RenderTest::characterDevice (const std::string& name)
{
    // On Linux these devices share major number 1: 1:3 is /dev/null and 1:7 is /dev/full. Another
    // name keeps 0 and fails the expectation below.
    const unsigned minor = name == "null" ? 3 : name == "full" ? 7 : 0;
    EXPECT_NE (minor, 0u) << "no device " << name;
    if (::geteuid() != 0)
        return juce::File ("/dev/" + juce::String (name));

    const auto node = file (name);
    if (::mknod (node.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, minor)) == 0)
        return node;
    // Root of a user namespace of its own (the arm64 suite under qemu) makes no device nodes, yet
    // could replace /dev's: the device is bound over a file of the folder, which no rename replaces.
    EXPECT_EQ (errno, EPERM) << "cannot make a device node for /dev/" << name << ": " << std::strerror (errno);
    // A bind mount needs a target that already exists, so an empty file is made first to carry the
    // device.
    EXPECT_TRUE (node.create());
    const auto device = "/dev/" + name;
    EXPECT_EQ (::mount (device.c_str(), node.getFullPathName().toRawUTF8(), nullptr, MS_BIND, nullptr), 0)
        << "cannot bind " << device << " into the test's folder: " << std::strerror (errno);
    mounts.push_back (node);
    return node;
}

// The files are written before the filler, which would leave no room for them. The mount is
// recorded as soon as it exists, so TearDown removes it even when a later expectation fails.
std::optional<juce::File> RenderTest::fullFileSystem (const std::string& name,
                                                      const std::vector<std::pair<std::string, std::string>>& files)
{
    const auto place = file (name);
    if (::geteuid() != 0 || ! place.createDirectory())
        return std::nullopt;
    // The 64 KiB limit equals 16 blocks of 4096 bytes, so filling it takes few writes. Mode 0777
    // lets a program run as another user create files there.
    if (::mount ("corvid-test", place.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=64k,mode=0777") != 0)
    {
        // Only a root without the right to mount (a container's) may fail here.
        EXPECT_EQ (errno, EPERM) << "cannot mount a tmpfs: " << std::strerror (errno);
        return std::nullopt;
    }
    mounts.push_back (place);
    for (const auto& [fileName, content] : files)
        EXPECT_TRUE (place.getChildFile (fileName).replaceWithText (content)) << fileName;

    // Every block taken: the next byte anyone writes there finds no room.
    const auto filler = place.getChildFile ("filler");
    const int fd = ::open (filler.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE (fd, 0);
    const std::vector<char> block (4096, 'x');
    for (int written = 1; written > 0;)
        written = static_cast<int> (::write (fd, block.data(), block.size()));
    // errno still belongs to the write that ended the loop; another system call in between could
    // change it.
    EXPECT_EQ (errno, ENOSPC);
    // Single bytes take up any room too small for the block-sized writes.
    for (int written = 1; written > 0;)
        written = static_cast<int> (::write (fd, block.data(), 1));
    ::close (fd);
    return place;
}

// Call this once the test's files exist: ownership passes only for what is in the folder at that
// moment. A test not run as root changes nothing and gets no user to switch to.
RenderTest::Unprivileged RenderTest::unprivilegedUser()
{
    if (::geteuid() != 0)
        return { true, std::nullopt };
    const auto* nobody = ::getpwnam ("nobody");
    // Changing the folder's owner doubles as the probe: if it fails, the default result reports
    // that this is not possible, before any entry is touched.
    if (nobody == nullptr || ::lchown (folder.getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid) != 0)
        return {}; // no such user, or none this user namespace maps
    // lchown changes a symbolic link itself, so the target of a link that leads out of the folder
    // keeps its owner.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        EXPECT_EQ (::lchown (entry.getFile().getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid), 0)
            << entry.getFile().getFullPathName();
    return { true, std::pair<unsigned, unsigned> { nobody->pw_uid, nobody->pw_gid } };
}

// An expected file that is missing goes unnoticed here, and subfolders are listed by name but not
// searched.
std::vector<std::string> RenderTest::strayFiles (const std::vector<std::string>& expected) const
{
    std::vector<std::string> stray;
    // Hidden files included: that is where a temporary output would be.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto name = entry.getFile().getFileName().toStdString();
        if (std::find (expected.begin(), expected.end(), name) == expected.end())
            stray.push_back (name);
    }
    return stray;
}

FileIdentity identityOf (const juce::File& f)
{
    // lstat does not follow links, so a symbolic link that was replaced by a regular file shows up
    // as a changed type. Permission bits are masked out and do not count.
    struct stat info = {};
    if (::lstat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return { static_cast<unsigned> (info.st_mode & S_IFMT), static_cast<unsigned long long> (info.st_rdev) };
}

testing::AssertionResult sameSamples (const Channels& actual, const Channels& expected)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " channels, expected " << expected.size();
    for (std::size_t c = 0; c < actual.size(); ++c)
    {
        if (actual[c].size() != expected[c].size())
            return testing::AssertionFailure()
                   << "channel " << c << " has " << actual[c].size() << " frames, expected " << expected[c].size();
        // Comparing bytes also lets two NaNs with the same bits count as equal, which == would
        // not. The size checks above keep both indices in range.
        for (std::size_t k = 0; k < actual[c].size(); ++k)
            if (std::memcmp (&actual[c][k], &expected[c][k], sizeof (float)) != 0)
                return testing::AssertionFailure()
                       << "channel " << c << " frame " << k << ": " << actual[c][k] << ", expected " << expected[c][k];
    }
    return testing::AssertionSuccess();
}

float maxDifference (const Channels& a, const Channels& b)
{
    float largest = 0.0f;
    // EXPECT_EQ does not leave the function, so the loops run to the smaller size and stay in
    // range after a mismatch. Two empty inputs give 0.
    EXPECT_EQ (a.size(), b.size());
    for (std::size_t c = 0; c < std::min (a.size(), b.size()); ++c)
    {
        EXPECT_EQ (a[c].size(), b[c].size());
        for (std::size_t k = 0; k < std::min (a[c].size(), b[c].size()); ++k)
            largest = std::max (largest, std::abs (a[c][k] - b[c][k]));
    }
    return largest;
}
} // namespace rendertest
