# The editor side of a device plug-in: window sizing and fold, UI groups, gesture batching, and
# the editor part that composes them behind the host's view.
set(dir "${CMAKE_CURRENT_LIST_DIR}")
add_library(qm_editor_host STATIC "${dir}/editor_window.cpp" "${dir}/ui_groups.cpp" "${dir}/gesture_batch.cpp")
qm_target_defaults(qm_editor_host)
target_link_libraries(qm_editor_host PUBLIC qm_jsui qm_controls)

add_library(qm_editor_panel STATIC "${dir}/editor_panel.cpp")
qm_target_defaults(qm_editor_panel)
target_link_libraries(qm_editor_panel PUBLIC qm_editor_host qm_host)
