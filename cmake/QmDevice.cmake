# Builds a device's module as the bundle a host scans:
#
#   qm_add_device(<Device> [TEST] SOURCES file... [LIBRARIES target...])
#
# Linux:   ${CMAKE_BINARY_DIR}/VST3/<Device>.vst3/Contents/x86_64-linux/<Device>.so
# Windows: ${CMAKE_BINARY_DIR}/VST3/<Device>.vst3/Contents/x86_64-win/<Device>.vst3
#
# A TEST device's bundle goes to ${CMAKE_BINARY_DIR}/test-bundles instead, so that the VST3
# folder holds exactly the devices to install; the others are built by the target qm_devices.
#
# The module exports only its entry points (GetPluginFactory and InitDll/ExitDll on Windows,
# ModuleEntry/ModuleExit on Linux) and, on Windows, imports only system DLLs. The target is
# named <Device>; its bundle folder is in the target property QM_BUNDLE_DIR.

add_custom_target(qm_devices)

function(qm_add_device device)
  cmake_parse_arguments(ARG "TEST" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${device} MODULE ${ARG_SOURCES} "${QM_MODULE_ENTRY_SOURCE}")
  qm_target_defaults(${device})
  target_link_libraries(${device} PRIVATE qm_host ${ARG_LIBRARIES})
  if(ARG_TEST)
    set(bundle "${CMAKE_BINARY_DIR}/test-bundles/${device}.vst3")
  else()
    set(bundle "${CMAKE_BINARY_DIR}/VST3/${device}.vst3")
    add_dependencies(qm_devices ${device})
  endif()
  if(WIN32)
    set(binaryDir "${bundle}/Contents/x86_64-win")
    set(def "${CMAKE_CURRENT_BINARY_DIR}/${device}.def")
    file(WRITE "${def}" "EXPORTS\n  GetPluginFactory\n  InitDll\n  ExitDll\n")
    target_sources(${device} PRIVATE "${def}")
    set_target_properties(${device} PROPERTIES PREFIX "" SUFFIX ".vst3")
    target_link_options(${device} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    set(binaryDir "${bundle}/Contents/x86_64-linux")
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${device}.map")
    file(WRITE "${map}" "{\n  global: GetPluginFactory; ModuleEntry; ModuleExit;\n  local: *;\n};\n")
    set_target_properties(${device} PROPERTIES PREFIX "" SUFFIX ".so")
    target_link_options(${device} PRIVATE "-Wl,--version-script=${map}")
    if(NOT QM_SANITIZE)
      target_link_options(${device} PRIVATE "-Wl,-z,defs")
    endif()
  endif()
  set_target_properties(${device} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${binaryDir}"
    RUNTIME_OUTPUT_DIRECTORY "${binaryDir}"
    QM_BUNDLE_DIR "${bundle}")
  # The notices of what the module is built from travel with it.
  set(licences "${bundle}/Contents/Resources/Licences")
  foreach(notice IN LISTS QM_LICENCE_NOTICES)
    string(REPLACE "=" ";" pair "${notice}")
    list(GET pair 0 name)
    list(GET pair 1 file)
    add_custom_command(TARGET ${device} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory "${licences}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${licences}/${name}.txt"
      VERBATIM)
  endforeach()
endfunction()
