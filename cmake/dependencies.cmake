# Everything comes from Debian's packages: JUCE's modules, nlohmann/json, GoogleTest, Google Benchmark.
include("${CMAKE_CURRENT_LIST_DIR}/juce.cmake") # JUCE 7.0.5, with the patches in patches/juce
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's JUCE leaves out the bundled codecs and image libraries; link the system ones instead.
if(NOT WIN32) # the Windows build brings its own (cmake/windows.cmake)
  pkg_check_modules(CORVID_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    flac vorbisenc vorbisfile vorbis ogg libpng libjpeg zlib)
endif()

# Treat JUCE's headers as system headers so that our warning level applies to our code only.
foreach(module IN ITEMS juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
                        juce_gui_extra juce_audio_basics juce_audio_devices juce_audio_formats
                        juce_audio_processors juce_audio_utils juce_audio_plugin_client)
  if(TARGET ${module})
    set_property(TARGET ${module} PROPERTY SYSTEM TRUE)
  endif()
endforeach()
