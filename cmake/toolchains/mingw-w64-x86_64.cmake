# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain. The -posix compilers give
# std::thread and friends; everything links statically so the binaries import only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CORVID_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CORVID_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVID_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVID_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CORVID_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's CMake package and modules are sources plus host tools (juceaide), and nlohmann/json is
# header-only, so the host's copies serve the cross build; point at them past the find root.
file(GLOB CORVID_HOST_JUCE_DIRS /usr/lib/*-linux-gnu/cmake/JUCE-7.0.5)
if(CORVID_HOST_JUCE_DIRS)
  list(GET CORVID_HOST_JUCE_DIRS 0 CORVID_HOST_JUCE_DIR)
  set(JUCE_DIR "${CORVID_HOST_JUCE_DIR}" CACHE PATH "Debian's JUCE CMake package")
endif()
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "Debian's nlohmann/json CMake package")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
