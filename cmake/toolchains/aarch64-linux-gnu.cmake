# Cross build for 64-bit ARM Linux with Debian's cross compiler. The arm64 libraries are Debian's
# own (multiarch: libfoo-dev:arm64 beside the x86-64 ones), so no sysroot: the compiler and
# pkg-config for the triple find them under /usr/lib/aarch64-linux-gnu. Programs built here run
# through qemu (tools/arm64/install-deps.sh installs all of it).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CORVID_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CORVID_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CORVID_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CORVID_CROSS_TRIPLE})
set(PKG_CONFIG_EXECUTABLE /usr/bin/${CORVID_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config for the arm64 libraries")

# The arm64 programs the build and ctest run: JUCE's LV2 manifest helper (it loads the arm64
# plug-in), GoogleTest's test listing and the test executables.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static CACHE FILEPATH "Runs arm64 programs on the build machine")

# JUCE's CMake package and modules are sources plus host tools (juceaide, an x86-64 program that
# runs here), and nlohmann/json is header-only: the build machine's copies serve the cross build.
file(GLOB CORVID_HOST_JUCE_DIRS /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5)
if(CORVID_HOST_JUCE_DIRS)
  list(GET CORVID_HOST_JUCE_DIRS 0 CORVID_HOST_JUCE_DIR)
  set(JUCE_DIR "${CORVID_HOST_JUCE_DIR}" CACHE PATH "Debian's JUCE CMake package")
endif()
