# The source window's edit, gutter and marks come from GtkSourceView 4.
pkg_check_modules(ORVIX_GTKSOURCEVIEW REQUIRED IMPORTED_TARGET gtksourceview-4)
target_link_libraries(orvix_script_debugger_ui PUBLIC PkgConfig::ORVIX_GTKSOURCEVIEW)
# source_pane.cpp plugs the window into the debugger thread's windows
# (ui_state.h); without them beside it the window stands alone.
if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/ui_state.h)
  get_target_property(orvix_debugger_ui_sources orvix_script_debugger_ui SOURCES)
  list(REMOVE_ITEM orvix_debugger_ui_sources ${CMAKE_CURRENT_LIST_DIR}/source_pane.cpp)
  set_property(TARGET orvix_script_debugger_ui PROPERTY SOURCES ${orvix_debugger_ui_sources})
endif()
