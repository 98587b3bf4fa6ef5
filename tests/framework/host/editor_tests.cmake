# The editor side of the device plug-in: sizing and fold, UI groups, gesture batching, and the
# editor part of a whole device behind its view.
set(dir "${CMAKE_CURRENT_LIST_DIR}")
add_executable(editor_host_test "${dir}/editor_window_test.cpp" "${dir}/editor_groups_test.cpp")
qm_target_defaults(editor_host_test)
target_link_libraries(editor_host_test PRIVATE qm_editor_host qm_test_display GTest::gtest_main)
qm_add_gtest(editor_host_test)

add_subdirectory("${dir}/paneldevice" "${CMAKE_CURRENT_BINARY_DIR}/paneldevice")
add_executable(editor_panel_test "${dir}/editor_panel_test.cpp")
qm_target_defaults(editor_panel_test)
target_link_libraries(editor_panel_test PRIVATE qm_paneldevice qm_test_display GTest::gtest_main)
qm_add_gtest(editor_panel_test)
