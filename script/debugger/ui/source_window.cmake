# The source window's edit, gutter and marks come from GtkSourceView 4.
pkg_check_modules(ORVIX_GTKSOURCEVIEW REQUIRED IMPORTED_TARGET gtksourceview-4)
target_link_libraries(orvix_script_debugger_ui PUBLIC PkgConfig::ORVIX_GTKSOURCEVIEW)
