// The module as a host's scanner sees it: the bundle, the factory and its two classes.

#include "vst3/host/ClassId.h"
#include "vst3/host/InstanceFixture.h"
#include "vst3/host/TestModule.h"
#include "vst3/host/Vst3Strings.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
using namespace Steinberg;
using vst3host::ClassId;

// Pins the identity that hosts use to find the plug-in and checks it along several routes. The
// fixture loads the module and takes a factory reference. The tests then read the class
// descriptions through three generations of the factory interface, create objects by class id and
// release them again. The ids below are written out as literals, so a changed id in the module
// shows up as a failure instead of being followed silently. The same constants serve for the
// descriptions, the component's link to its controller and object creation.
constexpr ClassId kProcessorClass { 0xABCDEF01, 0x9182FAEB, "QLNC", "AAAA" };
// Differs from the processor's id in the second word only.
constexpr ClassId kControllerClass { 0xABCDEF01, 0x1234ABCD, "QLNC", "AAAA" };
// Not a registered class: the interface through which the component's and the controller's
// halves of the wrapper reach the same processor.
constexpr ClassId kSharedProcessorInterface { 0x0101ABAB, 0xABCDEF01, "QLNC", "AAAA" };

// A TUID parameter decays to a pointer, so the length must come from the 16-byte array and not
// from sizeof (id). Returning an array also lets EXPECT_EQ compare whole ids by value.
std::array<std::uint8_t, 16> bytesOf (const TUID id)
{
    std::array<std::uint8_t, 16> bytes {};
    std::memcpy (bytes.data(), id, bytes.size());
    return bytes;
}

std::string registryTextOf (const TUID id)
{
    // The registry form takes 38 characters with its braces and dashes, so 40 leaves room for the
    // terminator.
    char8 text[40] {};
    FUID::fromTUID (id).toRegistryString (text);
    return text;
}

class Vst3ModuleTest : public testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use `module` and
    // `factory` without checking them again.
    void SetUp() override
    {
        std::string error;
        module = vst3host::moduleUnderTest (error);
        ASSERT_NE (module, nullptr) << vst3host::bundleUnderTest() << ": " << error;
        factory = module->getFactory();
        ASSERT_NE (factory, nullptr);
    }

    // A plain pointer that the fixture never deletes, unlike `factory`, which holds a counted
    // reference.
    vst3host::Vst3Module* module = nullptr;
    IPtr<IPluginFactory> factory;
};

TEST_F (Vst3ModuleTest, FactoryNamesTheVendorWithoutWebAddressOrEmail)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Quarry Lane Systems");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

struct ExpectedClass
{
    const char* category;
    ClassId id;
};

// The order matters: the registration test compares the class at factory index 0 with the first
// row and index 1 with the second.
constexpr ExpectedClass kExpectedClasses[] = {
    { kVstAudioEffectClass, kProcessorClass },
    { kVstComponentControllerClass, kControllerClass },
};

TEST_F (Vst3ModuleTest, RegistersTheProcessorThenTheControllerWithCorvidsIdentity)
{
    // FUnknownPtr asks the factory for the newer interface and is null if it is not implemented.
    FUnknownPtr<IPluginFactory2> factory2 (factory);
    FUnknownPtr<IPluginFactory3> factory3 (factory);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);
    ASSERT_EQ (factory->countClasses(), 2);

    for (int32 index = 0; index < 2; ++index)
    {
        const auto& expected = kExpectedClasses[index];
        SCOPED_TRACE (expected.category);

        PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);
        EXPECT_STREQ (info.category, expected.category);
        // The id is compared both as raw bytes and as registry text, so its byte order is checked
        // as well as its content.
        EXPECT_EQ (bytesOf (info.cid), expected.id.platformBytes());
        EXPECT_EQ (registryTextOf (info.cid), expected.id.registryText());
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
        // Also pins the number behind the constant.
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info.name, "Corvid");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_STREQ (info.subCategories, "Fx");
        EXPECT_STREQ (info.vendor, "Quarry Lane Systems");
        EXPECT_STREQ (info.version, "1.0.1");
        // The SDK version of the interfaces the module was built with (JUCE 7.0.5 carries 3.7.2).
        EXPECT_STREQ (info.sdkVersion, kVstVersionString);

        // The wide description must agree with the narrow one. Its UTF-16 fields are converted
        // with their array size as limit, while category and subcategories remain narrow strings
        // and are compared directly.
        PClassInfoW wide {};
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &wide), kResultOk);
        EXPECT_EQ (bytesOf (wide.cid), expected.id.platformBytes());
        EXPECT_STREQ (wide.category, expected.category);
        EXPECT_EQ (vst3host::toUtf8 (wide.name, PClassInfo::kNameSize), "Corvid");
        EXPECT_EQ (vst3host::toUtf8 (wide.vendor, PClassInfo2::kVendorSize), "Quarry Lane Systems");
        EXPECT_EQ (vst3host::toUtf8 (wide.version, PClassInfo2::kVersionSize), "1.0.1");
        EXPECT_EQ (vst3host::toUtf8 (wide.sdkVersion, PClassInfo2::kVersionSize), kVstVersionString);
        EXPECT_STREQ (wide.subCategories, "Fx");
        EXPECT_EQ (wide.classFlags, 0u);

        PClassInfo basic {};
        ASSERT_EQ (factory->getClassInfo (index, &basic), kResultOk);
        EXPECT_EQ (bytesOf (basic.cid), expected.id.platformBytes());
        EXPECT_STREQ (basic.name, "Corvid");
    }
}

TEST_F (Vst3ModuleTest, ComponentNamesItsControllerAndSharesItsProcessorThroughThePrivateInterface)
{
    auto instance = vst3host::newInstance();
    ASSERT_NE (instance, nullptr);

    TUID controllerId {};
    ASSERT_EQ (instance->component().getControllerClassId (controllerId), kResultTrue);
    EXPECT_EQ (bytesOf (controllerId), kControllerClass.platformBytes());

    // Copied into a real TUID because queryInterface takes that type; here sizeof (iid) is the
    // full 16 bytes, as `iid` is a local array.
    const auto privateId = kSharedProcessorInterface.platformBytes();
    TUID iid {};
    std::memcpy (iid, privateId.data(), sizeof (iid));
    void* sharedProcessor = nullptr;
    ASSERT_EQ (instance->component().queryInterface (iid, &sharedProcessor), kResultOk);
    ASSERT_NE (sharedProcessor, nullptr);
    // A successful queryInterface hands over a reference, which has to be given back.
    static_cast<FUnknown*> (sharedProcessor)->release();
}

TEST_F (Vst3ModuleTest, CreatesOnlyItsOwnClassesWithTheirInterfaces)
{
    const auto processorId = kProcessorClass.platformBytes();
    const auto controllerId = kControllerClass.platformBytes();
    // createInstance takes ids as FIDString, but the pointer leads to 16 raw bytes, not text. It
    // points into the array passed in, so that array must outlive the call.
    const auto asClassId = [] (const std::array<std::uint8_t, 16>& bytes)
    {
        return reinterpret_cast<FIDString> (bytes.data());
    };

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (asClassId (processorId), Vst::IComponent::iid, &object), kResultOk);
    // The cast must name the interface that was requested, since `object` is an untyped pointer to
    // exactly that one.
    static_cast<Vst::IComponent*> (object)->release();

    object = nullptr;
    ASSERT_EQ (factory->createInstance (asClassId (controllerId), Vst::IEditController::iid, &object), kResultOk);
    static_cast<Vst::IEditController*> (object)->release();

    // Cleared because the variable still holds the address of the released controller, which the
    // null check below would otherwise find if the call wrote nothing.
    object = nullptr;
    EXPECT_NE (factory->createInstance (asClassId (processorId), Vst::IEditController::iid, &object), kResultOk);
    EXPECT_EQ (object, nullptr);

    // Only the last character differs from the processor's id, so a factory that compared just
    // part of the id would be caught.
    const auto unknownId = ClassId { 0xABCDEF01, 0x9182FAEB, "QLNC", "AAAB" }.platformBytes();
    EXPECT_NE (factory->createInstance (asClassId (unknownId), Vst::IComponent::iid, &object), kResultOk);
    EXPECT_EQ (object, nullptr);
}

TEST_F (Vst3ModuleTest, EachFactoryReferenceCanBeReleasedOnItsOwn)
{
    auto first = module->getFactory();
    auto second = module->getFactory();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // Drops two of the three references, including the fixture's own; the third must keep working.
    factory = nullptr;
    first = nullptr;
    EXPECT_EQ (second->countClasses(), 2);

    // Now the test holds no factory reference at all, and the module must still hand out a usable
    // one.
    second = nullptr;
    auto again = module->getFactory();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->countClasses(), 2);
}
} // namespace
