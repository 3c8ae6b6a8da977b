# Which of a flag string's words would give the compiler fast-math licence. Kept apart from
# float-semantics.cmake so that a script (cmake -P) can test it without a project.
function(corvid_fast_math_flags_in flags out_found)
  separate_arguments(words NATIVE_COMMAND "${flags}")
  set(found)
  foreach(word IN LISTS words)
    if(word MATCHES "^(-ffast-math|-Ofast|-funsafe-math-optimizations|[-/]fp:fast)$")
      list(APPEND found "${word}")
    endif()
  endforeach()
  set(${out_found} "${found}" PARENT_SCOPE)
endfunction()
