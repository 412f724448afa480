# orvix_discover_test_suites(<target> WORKING_DIRECTORY <dir> PROPERTIES ...)
# Each GoogleTest suite of the program becomes one CTest test that runs the
# suite's cases in one process (`--gtest_filter=<suite>.*`). A process per
# case spent most of the test stage starting the sanitizer runtime, the
# kernel and the script core again; a suite's cases already share their
# fixture's set-up. The suites are listed when the tests run (the program
# may not exist at configure time), and listed again only after the program
# was rebuilt.
function(orvix_discover_test_suites target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "PROPERTIES" ${ARGN})
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(loader "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${loader}" CONTENT
"set(orvix_suite_program [==[$<TARGET_FILE:${target}>]==])
set(orvix_suite_target [==[${target}]==])
set(orvix_suite_workdir [==[${ARG_WORKING_DIRECTORY}]==])
set(orvix_suite_properties [==[${ARG_PROPERTIES}]==])
set(orvix_suite_listed [==[${listed}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/OrvixListSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${loader}")
endfunction()
