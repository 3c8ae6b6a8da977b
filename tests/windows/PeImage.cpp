/*
 * Reads the imported DLL names and the exported names of a 64-bit PE image straight from its
 * bytes, without loading it. The headers are checked first and then used to turn the image's
 * relative virtual addresses (RVAs) into file offsets, and reads at those offsets are checked
 * against the image's size. A malformed image gives nullopt, while a well-formed one without the
 * directory in question gives an empty result. The names returned are copies, independent of the
 * image.
 */
#include "PeImage.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace crvd::windows_test
{
namespace
{
// Holds only a reference, so the block must outlive the view and the pointers taken from it.
class PeView
{
public:
    explicit PeView (const juce::MemoryBlock& imageToRead) : image (imageToRead) {}

    template <typename T>
    const T* at (size_t offset) const
    {
        // The first test keeps the unsigned subtraction from wrapping. In a 100-byte image a
        // 4-byte value can start at 96 but not at 97, where only 3 bytes are left.
        if (offset > image.getSize() || image.getSize() - offset < sizeof (T))
            return nullptr;
        return reinterpret_cast<const T*> (static_cast<const char*> (image.getData()) + offset);
    }

    std::optional<std::string> stringAt (size_t offset) const
    {
        if (offset >= image.getSize())
            return std::nullopt;
        const auto* begin = static_cast<const char*> (image.getData()) + offset;
        // The search stops at the end of the image, so a string without a terminator is refused
        // and not read past the end.
        const auto* end = static_cast<const char*> (std::memchr (begin, 0, image.getSize() - offset));
        if (end == nullptr)
            return std::nullopt;
        return std::string (begin, end);
    }

private:
    const juce::MemoryBlock& image;
};

// Sections lie at different places in memory and in the file. For a section at address 0x2000
// whose data starts at 0x600 in the file, RVA 0x2010 becomes 0x610. An address in no section gives
// nothing.
std::optional<size_t> fileOffsetOf (DWORD rva, const IMAGE_SECTION_HEADER* sections, WORD sectionCount)
{
    for (WORD i = 0; i < sectionCount; ++i)
    {
        const auto& section = sections[i];
        const auto size = std::max (section.Misc.VirtualSize, section.SizeOfRawData);
        if (rva >= section.VirtualAddress && rva - section.VirtualAddress < size)
            return size_t { section.PointerToRawData } + (rva - section.VirtualAddress);
    }
    return std::nullopt;
}

// Made by readHeaders() after its checks. Both pointers lead into the image, and sections has
// sectionCount entries that are known to lie inside it.
struct Headers
{
    const IMAGE_NT_HEADERS64* nt;
    const IMAGE_SECTION_HEADER* sections;
    WORD sectionCount;

    std::optional<size_t> offsetOf (DWORD rva) const { return fileOffsetOf (rva, sections, sectionCount); }
    const IMAGE_DATA_DIRECTORY& directory (int index) const { return nt->OptionalHeader.DataDirectory[index]; }
};

std::optional<Headers> readHeaders (const PeView& view)
{
    const auto* dos = view.at<IMAGE_DOS_HEADER> (0);
    // e_lfanew is signed; a negative value would turn into a huge offset in the cast below.
    if (dos == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0)
        return std::nullopt;

    const auto ntOffset = static_cast<size_t> (dos->e_lfanew);
    const auto* nt = view.at<IMAGE_NT_HEADERS64> (ntOffset);
    // The magic number turns away 32-bit images, whose optional header has another layout. An
    // image without sections is refused too, as sectionCount - 1u would wrap below.
    if (nt == nullptr || nt->Signature != IMAGE_NT_SIGNATURE
        || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC || nt->FileHeader.NumberOfSections == 0)
        return std::nullopt;

    const auto sectionCount = nt->FileHeader.NumberOfSections;
    // The section table follows the optional header, whose size the file itself states. With the
    // NT headers at 128 and an optional header of 240 bytes, the table starts at 128 + 24 + 240 =
    // 392.
    const auto sectionsOffset = ntOffset + offsetof (IMAGE_NT_HEADERS64, OptionalHeader)
                                + nt->FileHeader.SizeOfOptionalHeader;
    // The headers are contiguous, so if the last one fits, those before it do too, and
    // fileOffsetOf() can index them without further checks.
    if (view.at<IMAGE_SECTION_HEADER> (sectionsOffset + (sectionCount - 1u) * sizeof (IMAGE_SECTION_HEADER)) == nullptr)
        return std::nullopt;
    return Headers { nt, view.at<IMAGE_SECTION_HEADER> (sectionsOffset), sectionCount };
}

std::optional<std::string> stringAtRva (const PeView& view, const Headers& headers, DWORD rva)
{
    const auto offset = headers.offsetOf (rva);
    return offset ? view.stringAt (*offset) : std::nullopt;
}
} // namespace

std::optional<std::vector<std::string>> readImportedDllNames (const juce::MemoryBlock& image)
{
    const PeView view (image);
    const auto headers = readHeaders (view);
    if (! headers)
        return std::nullopt;

    std::vector<std::string> names;
    const auto& directory = headers->directory (IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (directory.VirtualAddress == 0)
        return names;

    auto descriptorOffset = headers->offsetOf (directory.VirtualAddress);
    if (! descriptorOffset)
        return std::nullopt;

    // The import table has no count; a descriptor with a zero Name ends it. Without one, the loop
    // still ends when at() reaches the end of the image.
    for (;; *descriptorOffset += sizeof (IMAGE_IMPORT_DESCRIPTOR))
    {
        const auto* descriptor = view.at<IMAGE_IMPORT_DESCRIPTOR> (*descriptorOffset);
        if (descriptor == nullptr)
            return std::nullopt;
        if (descriptor->Name == 0)
            return names;

        const auto name = stringAtRva (view, *headers, descriptor->Name);
        if (! name)
            return std::nullopt;
        names.push_back (*name);
    }
}

std::optional<PeExports> readExports (const juce::MemoryBlock& image)
{
    const PeView view (image);
    const auto headers = readHeaders (view);
    if (! headers)
        return std::nullopt;

    PeExports exports;
    const auto& directory = headers->directory (IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (directory.VirtualAddress == 0)
        return exports;

    const auto directoryOffset = headers->offsetOf (directory.VirtualAddress);
    const auto* table = directoryOffset ? view.at<IMAGE_EXPORT_DIRECTORY> (*directoryOffset) : nullptr;
    if (table == nullptr)
        return std::nullopt;

    const auto moduleName = stringAtRva (view, *headers, table->Name);
    const auto namesOffset = headers->offsetOf (table->AddressOfNames);
    // An export table without names may have no valid name address. That is accepted, since the
    // loop below then never uses the offset.
    if (! moduleName || (table->NumberOfNames > 0 && ! namesOffset))
        return std::nullopt;
    exports.moduleName = *moduleName;

    for (DWORD i = 0; i < table->NumberOfNames; ++i)
    {
        // Two steps: the table holds 4-byte RVAs, each leading to a name, so the third name's RVA
        // is 8 bytes in. Functions exported by ordinal alone have no entry here.
        const auto* nameRva = view.at<DWORD> (*namesOffset + i * sizeof (DWORD));
        const auto name = nameRva != nullptr ? stringAtRva (view, *headers, *nameRva) : std::nullopt;
        if (! name)
            return std::nullopt;
        exports.names.push_back (*name);
    }
    return exports;
}
} // namespace crvd::windows_test
