# The framework's library: a static library of the sources under a framework folder, whose include
# path reaches that folder alone. Its root holds nothing but a link named `framework` to the folder,
# so "framework/..." includes resolve and the tree around it (source/, the product's headers) is not
# on the path: a framework source that includes the product fails to build. tests/framework/boundary
# builds a fixture with this function to show it.
include_guard(GLOBAL)

function(corvid_add_framework_library target framework_dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${framework_dir}/*.cpp" "${framework_dir}/*.h")
  add_library(${target} STATIC ${sources})
  set(include_root "${CMAKE_CURRENT_BINARY_DIR}/${target}-include")
  file(MAKE_DIRECTORY "${include_root}")
  file(CREATE_LINK "${framework_dir}" "${include_root}/framework" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${include_root}")
endfunction()
