# keel, the framework (framework/): the maker's reusable layer, a library of its own that the
# shared code links. It never sees source/ (cmake/framework-library.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/framework-library.cmake")
corvid_add_framework_library(keel "${PROJECT_SOURCE_DIR}/framework")

# Compiled as the shared code's own files are: its definitions (JUCE's settings, the plug-in's
# build flags) but the product's own, its options and visibility, so that the JUCE headers both
# include mean the same. JUCE's module code that keel calls is compiled once, into the shared code,
# which therefore follows keel on the link line.
target_compile_definitions(keel PRIVATE "$<FILTER:$<TARGET_PROPERTY:Corvid,COMPILE_DEFINITIONS>,EXCLUDE,^CORVID_>")
target_compile_options(keel PRIVATE "$<TARGET_PROPERTY:Corvid,COMPILE_OPTIONS>")
foreach(property IN ITEMS CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
  get_target_property(value Corvid ${property})
  set_target_properties(keel PROPERTIES ${property} "${value}")
endforeach()
target_link_libraries(keel
  PUBLIC corvid_juce_headers nlohmann_json::nlohmann_json KeelFontData # cmake/assets.cmake: its typefaces
  PRIVATE corvid_warnings
  INTERFACE "$<LINK_ONLY:Corvid>")
