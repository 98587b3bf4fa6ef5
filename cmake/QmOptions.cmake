# Compiler settings shared by every target of the project. Third-party sources are compiled
# without them (see QmDependencies.cmake), so warnings-as-errors applies to our own code only.

set(QM_WARNING_FLAGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# Baseline x86-64: SSE2 only, no fast-math. Contraction is off so that a*b+c rounds the same
# way on both targets and in every build type.
set(QM_CODEGEN_FLAGS -ffp-contract=off -fno-math-errno)

function(qm_target_defaults target)
  target_compile_options(${target} PRIVATE ${QM_WARNING_FLAGS} ${QM_CODEGEN_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Adds each listed folder that already has a CMakeLists.txt.
macro(qm_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

if(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A GoogleTest executable as CTest cases: one case per test on Linux; under Wine one case per
# executable, since every start of Wine costs a second.
function(qm_add_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# A test that opens an editor on the X server of the test run and moves its real pointer. Such
# tests take turns: two of them at once would move one pointer.
function(qm_add_editor_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x_pointer)
endfunction()
