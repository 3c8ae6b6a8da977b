# Embedded design assets go through one binary-data target. Every artwork, lamp and typeface file
# in assets/ is embedded; licence and source texts beside them are not.
file(GLOB CORVID_ASSET_FILES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/assets/*.jpg" "${PROJECT_SOURCE_DIR}/assets/*.png"
  "${PROJECT_SOURCE_DIR}/assets/*.ttf" "${PROJECT_SOURCE_DIR}/assets/*.otf")
if(CORVID_ASSET_FILES)
  juce_add_binary_data(CorvidBinaryData NAMESPACE BinaryData HEADER_NAME BinaryData.h
    SOURCES ${CORVID_ASSET_FILES})
  set_target_properties(CorvidBinaryData PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # JUCE 7's generator step depends only on its list of inputs: re-embed when an asset itself changes.
  add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_CorvidBinaryData/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${CORVID_ASSET_FILES})
endif()
