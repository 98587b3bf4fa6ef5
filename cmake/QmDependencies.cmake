# Third-party code comes from Debian packages, used where they are installed. Each location is a
# cache variable so that another system can point elsewhere. Nothing is copied into the repository.

set(QM_DUKTAPE_DIR "/usr/share/duktape" CACHE PATH "Folder with duktape.c, duktape.h and duk_config.h")
set(QM_DPF_DIR "/usr/share/dpf" CACHE PATH "Folder of the dpf-source package (NanoVG, Pugl, travesty)")
set(QM_FONT_DIR "/usr/share/fonts/truetype/liberation2" CACHE PATH "Folder with the Liberation Sans 2 TrueType files")
set(QM_GOOGLETEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources, for cross builds")

# The licence notices of the code and fonts that every bundle carries, as "name=file" pairs.
set(QM_LICENCE_NOTICES
    "Duktape=/usr/share/doc/duktape-dev/copyright"
    "NanoVG=${QM_DPF_DIR}/dgl/src/nanovg/LICENSE.txt"
    "Pugl=${QM_DPF_DIR}/dgl/src/pugl-upstream/COPYING"
    "LiberationSans=/usr/share/doc/fonts-liberation2/copyright"
    CACHE STRING "Licence notices copied into each bundle's Contents/Resources/Licences")

foreach(required "${QM_DUKTAPE_DIR}/duktape.c" "${QM_DPF_DIR}/dgl/src/nanovg/nanovg.c")
  if(NOT EXISTS "${required}")
    message(FATAL_ERROR "Missing ${required}: run scripts/install or set the matching QM_*_DIR")
  endif()
endforeach()

# Duktape, compiled as C++ from its single-file distribution for both targets. Script errors then
# unwind as C++ exceptions, so a throw out of a native function runs the destructors it passes.
# The packaged configuration switches that off, so the build keeps a copy with it switched on.
set(QM_DUKTAPE_BUILD_DIR "${CMAKE_BINARY_DIR}/_deps/duktape")
configure_file("${QM_DUKTAPE_DIR}/duktape.c" "${QM_DUKTAPE_BUILD_DIR}/duktape.cpp" COPYONLY)
configure_file("${QM_DUKTAPE_DIR}/duktape.h" "${QM_DUKTAPE_BUILD_DIR}/duktape.h" COPYONLY)
file(READ "${QM_DUKTAPE_DIR}/duk_config.h" QM_DUK_CONFIG)
string(REPLACE "#undef DUK_USE_CPP_EXCEPTIONS" "#define DUK_USE_CPP_EXCEPTIONS" QM_DUK_CONFIG "${QM_DUK_CONFIG}")
file(WRITE "${QM_DUKTAPE_BUILD_DIR}/duk_config.h.new" "${QM_DUK_CONFIG}")
configure_file("${QM_DUKTAPE_BUILD_DIR}/duk_config.h.new" "${QM_DUKTAPE_BUILD_DIR}/duk_config.h" COPYONLY)
add_library(qm_duktape STATIC "${QM_DUKTAPE_BUILD_DIR}/duktape.cpp")
target_include_directories(qm_duktape SYSTEM PUBLIC "${QM_DUKTAPE_BUILD_DIR}")
target_compile_options(qm_duktape PRIVATE -w -ffp-contract=off)

# Test framework: the system package on Linux, built from source for cross builds.
if(QM_BUILD_TESTS)
  if(CMAKE_CROSSCOMPILING)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory("${QM_GOOGLETEST_DIR}" "${CMAKE_BINARY_DIR}/_deps/googletest" EXCLUDE_FROM_ALL)
    foreach(t gtest gtest_main gmock gmock_main)
      if(TARGET ${t})
        target_compile_options(${t} PRIVATE -w)
      endif()
    endforeach()
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endif()
