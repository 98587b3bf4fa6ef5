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

option(QM_SANITIZE_THREAD "Build with the thread sanitizer" OFF)
if(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(QM_SANITIZE_THREAD)  # the two cannot share a build
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# A GoogleTest executable as CTest cases: one case per test on Linux; under Wine one case per
# executable, since every start of Wine costs a second. POINTER marks tests that move the real
# pointer of an X server: they run alone, since a loaded machine delays their events past the
# waits a person's hand would allow, and two of them at once would move one pointer. SCREEN marks
# tests that read their windows back from the screen: they run alone too, since another test's
# window could lie over theirs.
# On Linux a test that skips itself (no X server could be had, no bundle was built) is reported
# as skipped, not passed. Under Wine a case is a whole program, where a skip must not hide a
# failure beside it; there every display and bundle the programs need is always at hand.
function(qm_add_gtest target)
  cmake_parse_arguments(ARG "POINTER;SCREEN" "" "" ${ARGN})
  set(properties SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if(ARG_POINTER OR ARG_SCREEN)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    if(ARG_POINTER OR ARG_SCREEN)
      set_tests_properties(${target} PROPERTIES RUN_SERIAL TRUE)
    endif()
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
  endif()
endfunction()

# A test program of a device: SOURCES built with our settings, linked with LIBS and GoogleTest's
# main, and registered as above (POINTER likewise). BUNDLE names a device whose built bundle the
# program drives through the test host: its folder, as the host sees it (on drive Z: under Wine),
# is QM_<DEVICE>_BUNDLE. SHOTS names a folder in the build for its screenshots, QM_SHOT_DIR.
function(qm_add_device_test target)
  cmake_parse_arguments(ARG "POINTER;SHOTS" "BUNDLE" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  qm_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(ARG_BUNDLE)
    get_target_property(bundle ${ARG_BUNDLE} QM_BUNDLE_DIR)
    if(CMAKE_CROSSCOMPILING)
      string(REPLACE "/" "\\\\" bundle "Z:${bundle}")
    endif()
    string(TOUPPER ${ARG_BUNDLE} device)
    target_compile_definitions(${target} PRIVATE "QM_${device}_BUNDLE=\"${bundle}\"")
    target_link_libraries(${target} PRIVATE qm_testhost)
    add_dependencies(${target} ${ARG_BUNDLE})
  endif()
  if(ARG_SHOTS)
    target_compile_definitions(${target} PRIVATE "QM_SHOT_DIR=\"${CMAKE_CURRENT_BINARY_DIR}/shots\"")
  endif()
  if(ARG_POINTER)
    qm_add_gtest(${target} POINTER)
  else()
    qm_add_gtest(${target})
  endif()
endfunction()

# A plain test that opens an editor and moves the real pointer: it runs alone, as above.
function(qm_add_editor_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
endfunction()
