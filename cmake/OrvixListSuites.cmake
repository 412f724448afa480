# Run by CTest (see orvix_discover_test_suites): lists the program's suites
# into a file of add_test calls when the program is newer than that file,
# then reads the file.
if(NOT EXISTS "${orvix_suite_program}")
  add_test("${orvix_suite_target}_NOT_BUILT" "${orvix_suite_program}")
  return()
endif()
if(NOT EXISTS "${orvix_suite_listed}" OR "${orvix_suite_program}" IS_NEWER_THAN "${orvix_suite_listed}")
  execute_process(COMMAND "${orvix_suite_program}" --gtest_list_tests
                  WORKING_DIRECTORY "${orvix_suite_workdir}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${orvix_suite_program} --gtest_list_tests failed (${status}):\n${listing}")
  endif()
  # Suite lines start at the first column: "Name." or "Prefix/Name." with
  # an optional "  # TypeParam = ..." after it; case lines are indented.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.(  #.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND content
        "add_test([==[${suite}]==] [==[${orvix_suite_program}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${orvix_suite_workdir}]==] ${orvix_suite_properties})\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${orvix_suite_program} lists no test suite:\n${listing}")
  endif()
  file(WRITE "${orvix_suite_listed}" "${content}")
endif()
include("${orvix_suite_listed}")
