# Embedded assets: the framework's typefaces (framework/assets/) and the product's artwork, lamps
# and readout face (assets/) each go through a binary-data target of their own, so that the
# framework never reads the product's data. Licence and source texts beside them are not embedded.

# A position-independent binary-data target (it links into the shared object) over `files`.
function(corvid_add_embedded_files target namespace header)
  set(files ${ARGN})
  juce_add_binary_data(${target} NAMESPACE ${namespace} HEADER_NAME ${header} SOURCES ${files})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # JUCE 7's generator step depends only on its list of inputs: re-embed when a file itself changes.
  add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${files})
endfunction()

corvid_add_embedded_files(KeelFontData KeelFonts KeelFontData.h
  "${PROJECT_SOURCE_DIR}/framework/assets/RobotoCondensed-Regular.ttf"
  "${PROJECT_SOURCE_DIR}/framework/assets/RobotoCondensed-Bold.ttf")

file(GLOB CORVID_ASSET_FILES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/assets/*.jpg" "${PROJECT_SOURCE_DIR}/assets/*.png"
  "${PROJECT_SOURCE_DIR}/assets/*.ttf" "${PROJECT_SOURCE_DIR}/assets/*.otf")
if(CORVID_ASSET_FILES)
  corvid_add_embedded_files(CorvidBinaryData BinaryData BinaryData.h ${CORVID_ASSET_FILES})
endif()
