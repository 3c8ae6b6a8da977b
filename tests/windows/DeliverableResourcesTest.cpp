// What Windows reads from the two deliverables' files before running any of their code: version
// resource, icons, manifest, the DLLs they import and what the module exports.
#include "OwnedHandle.h"
#include "PeImage.h"
#include "WineDeliverables.h"
#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace crvd::windows_test
{
namespace
{
// One row of the test table. The file is a function rather than a path, so it is looked up when a
// test runs and not while static objects are being set up.
struct Deliverable
{
    const char* name;
    juce::File (*file)();
    WORD manifestId;
    WORD otherManifestId;
};

// A program's manifest is read from id 1 when the process is created, a DLL's from id 2 when it
// is loaded; each file carries only its own.
const Deliverable kDeliverables[] = {
    { "Program", standaloneProgram, 1, 2 },
    { "Module", vst3Module, 2, 1 },
};

// gtest finds this overload by the parameter's type and prints the name in messages; without it,
// it would dump the struct's bytes.
void PrintTo (const Deliverable& deliverable, std::ostream* out) { *out << deliverable.name; }

// Returns a copy, because the pointer belongs to a temporary string that is gone after this
// statement.
std::wstring widePath (const juce::File& file) { return file.getFullPathName().toWideCharPointer(); }

// Maps a file only to read its resources: none of its code runs and its imports are not resolved.
// Each resource is handed out as a copy, so it stays valid after the module is released.
class ResourceModule
{
public:
    // A file that cannot be mapped leaves a null handle, so tests assert on get() before they call
    // find().
    explicit ResourceModule (const juce::File& file)
        : owned (LoadLibraryExW (widePath (file).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {}

    HMODULE get() const { return owned.get(); }

    // Both names may be strings or numeric ids wrapped by MAKEINTRESOURCEA. Nothing is returned
    // when the resource does not exist, which lets a test also check that one is absent.
    std::optional<std::vector<unsigned char>> find (LPCSTR name, LPCSTR type) const
    {
        const auto handle = get();
        auto* info = FindResourceA (handle, name, type);
        if (info == nullptr)
            return std::nullopt;
        auto* loaded = LoadResource (handle, info);
        // The pointer leads into the mapped module and needs no unlocking or freeing.
        const auto* bytes = static_cast<const unsigned char*> (LockResource (loaded));
        if (bytes == nullptr)
            return std::nullopt;
        return std::vector<unsigned char> (bytes, bytes + SizeofResource (handle, info));
    }

private:
    OwnedHandle<HMODULE, FreeLibrary> owned;
};

class DeliverableResources : public testing::TestWithParam<Deliverable>
{
protected:
    juce::File file() const { return GetParam().file(); }
};

// Reads the version block twice over: first the binary numbers, then the text table that belongs
// to the declared language. The two are stored separately, so one can be out of step with the
// other.
TEST_P (DeliverableResources, VersionResourceCarriesTheIdentity)
{
    const auto path = widePath (file());
    DWORD ignored = 0;
    const auto size = GetFileVersionInfoSizeW (path.c_str(), &ignored);
    ASSERT_GT (size, 0u) << "no version resource in " << file().getFullPathName();
    // The pointers that VerQueryValueW returns below lead into this buffer, so it has to outlive
    // them and must not be resized.
    std::vector<unsigned char> block (size);
    ASSERT_TRUE (GetFileVersionInfoW (path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE (VerQueryValueW (block.data(), L"\\", reinterpret_cast<void**> (&fixed), &fixedSize));
    ASSERT_GE (fixedSize, sizeof (VS_FIXEDFILEINFO));
    // MAKELONG takes the low word first, so MAKELONG (0, 1) is 0x00010000: 1 in the high word and
    // 0 in the low one. The MS half gives 1.0 and the LS half gives 1.0, together 1.0.1.0.
    EXPECT_EQ (fixed->dwFileVersionMS, MAKELONG (0, 1)) << "file version 1.0.x.x";
    EXPECT_EQ (fixed->dwFileVersionLS, MAKELONG (0, 1)) << "file version x.x.1.0";
    EXPECT_EQ (fixed->dwProductVersionMS, MAKELONG (0, 1)) << "product version 1.0.x.x";
    EXPECT_EQ (fixed->dwProductVersionLS, MAKELONG (0, 1)) << "product version x.x.1.0";
    EXPECT_EQ (fixed->dwFileFlags, 0u);
    EXPECT_EQ (fixed->dwFileOS, 0u);
    EXPECT_EQ (fixed->dwFileType, 0u);

    WORD* translation = nullptr;
    UINT translationSize = 0;
    ASSERT_TRUE (VerQueryValueW (block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**> (&translation),
                                 &translationSize));
    // The size is in bytes: one language and code page pair takes two WORDs, or 4 bytes. A second
    // pair would make it 8 and fail here.
    ASSERT_EQ (translationSize, 2 * sizeof (WORD)) << "exactly one language and code page";
    EXPECT_EQ (translation[0], 0x0409) << "U.S. English";
    EXPECT_EQ (translation[1], 0x04E4) << "code page 1252";

    const struct
    {
        const wchar_t* key;
        const wchar_t* value;
    } strings[] = {
        { L"CompanyName", L"Quarry Lane Systems" },
        { L"FileDescription", L"Corvid" },
        { L"FileVersion", L"1.0.1" },
        { L"ProductName", L"Corvid" },
        { L"ProductVersion", L"1.0.1" },
    };
    for (const auto& expected : strings)
    {
        // The table is named after the pair checked above in hexadecimal: 0409 for the language,
        // then 04E4 for the code page.
        const auto query = std::wstring (L"\\StringFileInfo\\040904E4\\") + expected.key;
        wchar_t* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE (VerQueryValueW (block.data(), query.c_str(), reinterpret_cast<void**> (&value), &length))
            << juce::String (expected.key);
        EXPECT_EQ (std::wstring (value), expected.value) << juce::String (expected.key);
    }
}

#pragma pack(push, 2)
// The start of an icon group resource: three WORDs, 6 bytes, followed directly by as many entries
// as count says.
struct IconGroupHeader
{
    WORD reserved, type, count;
};
// 14 bytes, as stored in the file: four single bytes, two WORDs, a DWORD and a WORD. With default
// packing the DWORD's alignment would round the size up to 16, and each entry after the first
// would be read from the wrong place.
struct IconGroupEntry
{
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInResource;
    WORD id;
};
#pragma pack(pop)

// A group holds no pixels, only a directory. The test follows each entry's id to the separate
// RT_ICON resource that holds the image.
TEST_P (DeliverableResources, IconGroupsHoldTheFourSizes)
{
    const ResourceModule module (file());
    ASSERT_NE (module.get(), nullptr) << file().getFullPathName();

    for (const auto* groupName : { "IDI_ICON1", "IDI_ICON2" })
    {
        SCOPED_TRACE (juce::String (groupName));
        const auto group = module.find (groupName, RT_GROUP_ICON);
        ASSERT_TRUE (group.has_value()) << "no icon group";
        ASSERT_GE (group->size(), sizeof (IconGroupHeader));
        IconGroupHeader header;
        std::memcpy (&header, group->data(), sizeof header);
        // Four entries make 6 + 4 * 14 = 62 bytes. Matching the size exactly also keeps the copies
        // in the loop inside the buffer.
        ASSERT_EQ (group->size(), sizeof header + header.count * sizeof (IconGroupEntry));

        std::vector<int> sizes;
        for (WORD i = 0; i < header.count; ++i)
        {
            IconGroupEntry entry;
            // Copied instead of cast, so the read does not depend on how the bytes are aligned.
            std::memcpy (&entry, group->data() + sizeof header + i * sizeof entry, sizeof entry);
            const int size = entry.width == 0 ? 256 : entry.width; // 0 stands for 256
            sizes.push_back (size);
            EXPECT_EQ (entry.bitCount, 32) << size << " px";

            const auto image = module.find (MAKEINTRESOURCEA (entry.id), RT_ICON);
            ASSERT_TRUE (image.has_value()) << size << " px image missing";
            static const unsigned char pngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
            const bool isPng = image->size() >= sizeof pngSignature
                               && std::memcmp (image->data(), pngSignature, sizeof pngSignature) == 0;
            // Works both ways: a 256 px image that is not PNG fails, and so does a smaller one
            // that is.
            EXPECT_EQ (isPng, size == 256) << size << " px: only the 256 px image is stored as PNG";
        }
        // The order inside the group does not matter, but a missing, extra or repeated size fails
        // the comparison.
        std::sort (sizes.begin(), sizes.end());
        EXPECT_EQ (sizes, (std::vector<int> { 16, 32, 48, 256 }));
    }
}

TEST_P (DeliverableResources, ManifestRunsAsInvokerWithCommonControls6)
{
    const ResourceModule module (file());
    ASSERT_NE (module.get(), nullptr) << file().getFullPathName();

    const auto manifest = module.find (MAKEINTRESOURCEA (GetParam().manifestId), RT_MANIFEST);
    ASSERT_TRUE (manifest.has_value()) << "no manifest with id " << GetParam().manifestId;
    // The same file must not also carry a manifest under the other kind's id.
    EXPECT_FALSE (module.find (MAKEINTRESOURCEA (GetParam().otherManifestId), RT_MANIFEST).has_value());

    // The length is passed because resource bytes need not end in a zero.
    const auto xml = juce::parseXML (
        juce::String::fromUTF8 (reinterpret_cast<const char*> (manifest->data()), static_cast<int> (manifest->size())));
    ASSERT_NE (xml, nullptr) << "manifest is not XML";

    const juce::XmlElement* executionLevel = nullptr;
    const juce::XmlElement* commonControls = nullptr;
    // A std::function, because the lambda has to name itself to walk down the tree. The pointers
    // it sets lead into xml, and the last match wins if there are several.
    std::function<void (const juce::XmlElement&)> visit = [&] (const juce::XmlElement& element)
    {
        if (element.hasTagName ("requestedExecutionLevel"))
            executionLevel = &element;
        // The tag alone is not enough: a manifest can use assemblyIdentity for the program itself
        // as well as for what it depends on.
        if (element.hasTagName ("assemblyIdentity")
            && element.getStringAttribute ("name") == "Microsoft.Windows.Common-Controls")
            commonControls = &element;
        for (auto* child : element.getChildIterator())
            visit (*child);
    };
    visit (*xml);

    ASSERT_NE (executionLevel, nullptr);
    EXPECT_EQ (executionLevel->getStringAttribute ("level"), "asInvoker");
    ASSERT_NE (commonControls, nullptr);
    EXPECT_EQ (commonControls->getStringAttribute ("version"), "6.0.0.0");
    EXPECT_EQ (commonControls->getStringAttribute ("publicKeyToken"), "6595b64144ccf1df");
}

// A fully static build needs no MinGW runtime beside it: every DLL it imports is one that Windows
// itself provides in its system folder.
TEST_P (DeliverableResources, ImportsOnlySystemDlls)
{
    juce::MemoryBlock image;
    ASSERT_TRUE (file().loadFileAsData (image)) << file().getFullPathName();
    const auto imports = readImportedDllNames (image);
    ASSERT_TRUE (imports.has_value()) << "not a 64-bit PE image";
    // An empty list would let the loop below pass without checking a single DLL.
    EXPECT_FALSE (imports->empty());

    wchar_t systemFolder[MAX_PATH] {};
    ASSERT_GT (GetSystemDirectoryW (systemFolder, MAX_PATH), 0u);
    for (const auto& name : *imports)
    {
        // Looks in the system folder of the machine that runs the test, so the result depends on
        // what is installed there.
        const auto dll = juce::File (juce::String (systemFolder)).getChildFile (name);
        EXPECT_TRUE (dll.existsAsFile()) << name << " is not a system DLL";
    }
}

// Runs each TEST_P above twice, once for each row of kDeliverables.
INSTANTIATE_TEST_SUITE_P (Windows, DeliverableResources, testing::ValuesIn (kDeliverables), testsupport::CaseName());

// Hosts find the module's three entry points by name; the export directory records the module's
// own file name.
TEST (Vst3ModuleFile, ExportsTheThreeEntryPointsUnderItsFileName)
{
    juce::MemoryBlock image;
    ASSERT_TRUE (vst3Module().loadFileAsData (image)) << vst3Module().getFullPathName();
    const auto exports = readExports (image);
    ASSERT_TRUE (exports.has_value()) << "not a 64-bit PE image";
    EXPECT_EQ (exports->moduleName, "Corvid.vst3");
    // Sorted in a copy, so the order of the export table does not matter; the exact comparison
    // means a fourth exported name fails too.
    auto names = exports->names;
    std::sort (names.begin(), names.end());
    EXPECT_EQ (names, (std::vector<std::string> { "ExitDll", "GetPluginFactory", "InitDll" }));
}
} // namespace
} // namespace crvd::windows_test
