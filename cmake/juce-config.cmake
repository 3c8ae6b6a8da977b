# No FLAC or Ogg Vorbis library exists for MinGW here, and neither Windows deliverable reads audio
# files: JUCE's readers of them are built on Linux only.
set(CORVID_AUDIO_FILE_CODECS "$<NOT:$<PLATFORM_ID:Windows>>")

# Build settings of the JUCE modules. PUBLIC so that tests and tools see the same configuration.
target_compile_definitions(Corvid PUBLIC
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=1
  JUCE_JACK=1
  JUCE_ALSA=1
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_USE_FLAC=${CORVID_AUDIO_FILE_CODECS}
  JUCE_USE_OGGVORBIS=${CORVID_AUDIO_FILE_CODECS}
  JUCE_INCLUDE_FLAC_CODE=0
  JUCE_INCLUDE_OGGVORBIS_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_MODAL_LOOPS_PERMITTED=1
  # JUCE 7 draws a "Made with JUCE" badge over every editor unless told not to (JUCE 8 dropped it).
  JUCE_DISPLAY_SPLASH_SCREEN=0
  # The standalone program's application object is ours (source/standalone), not JUCE's default one.
  JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1
  # Debian's JUCE 7 defines the LV2 URI as the bare product name before it reads the value that
  # juce_add_plugin's LV2URI writes; hosts cannot resolve that. Defined here, the LV2URI value wins.
  "JucePlugin_LV2URI=\"$<TARGET_PROPERTY:Corvid,JUCE_LV2URI>\"")

