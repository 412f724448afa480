# orvix_add_luabind_upstream_tests(<program> <test folder> <test_<name>.cpp>...)
# luabind's own test files as one program. Every file keeps its unit, built
# with the shared precompiled test header of `luabind_test_main`, and its own
# CTest test, luabind.<name>, which runs `<program> <name>`: a process and a
# state of its own for each test, as when each file was a program, for one
# link instead of one per file. A file's entry point test_main is renamed to
# luabind_upstream_<name> while it compiles; the program's main
# (tests/script/luabind/upstream/run_by_name.cpp) picks the named one and
# hands it to luabind's test main. A file with a main of its own and no
# test_main holds compile-time checks only: its test passes once it built.
#
# The files were written as programs of their own, and several define a
# class of the same name at file scope (X, Foo, ...). In one program their
# inline members and template instances would merge into one definition
# without a word from the linker. So each class name that more than one file
# declares is renamed, in each of those files, to <name>_<test name> while
# it compiles: a consistent rename inside one unit changes nothing else, and
# a rename that hits a name a header needs fails the compile, not the run.
# The class names scripts see are strings and stay as they are. Without it
# luabind.super_leak fails: its Foo counts in its constructor, and the
# program kept the Foo constructor of test_smart_ptr_attributes instead.
function(orvix_add_luabind_upstream_tests program folder)
  # A line that starts a class (a specialisation, name<...>, declares none).
  set(class_line "^[ \t]*(template[ \t]*<[^>]*>[ \t]*)?(struct|class|union|enum)[ \t]+([A-Za-z_][A-Za-z0-9_]*)([ \t]*[:{;].*)?$")
  set(declared_anywhere "")
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" lines REGEX "${class_line}")
    set(declared "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "${class_line}" "\\3" class_name "${line}")
      list(APPEND declared ${class_name})
    endforeach()
    list(REMOVE_DUPLICATES declared)
    set(declared_in_${source} ${declared})
    list(APPEND declared_anywhere ${declared})
  endforeach()

  set(entries "")
  set(names "")
  foreach(source IN LISTS ARGN)
    get_filename_component(stem "${source}" NAME_WE)
    string(REGEX REPLACE "^test_" "" name "${stem}")
    list(APPEND names ${name})
    file(STRINGS "${source}" entry_point REGEX "^void test_main\\(")
    if(entry_point)
      set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS
                   test_main=luabind_upstream_${name})
      string(APPEND entries "ORVIX_LUABIND_TEST(${name})\n")
    else()
      set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS
                   main=luabind_upstream_${name}_compile_checks)
      string(APPEND entries "ORVIX_LUABIND_COMPILE_CHECKS(${name})\n")
    endif()
    foreach(class_name IN LISTS declared_in_${source})
      set(same_name ${declared_anywhere})
      list(FILTER same_name INCLUDE REGEX "^${class_name}$")
      list(LENGTH same_name declarations)
      if(declarations GREATER 1)
        set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS
                     ${class_name}=${class_name}_${name})
      endif()
    endforeach()
  endforeach()
  set(list_folder ${CMAKE_CURRENT_BINARY_DIR}/${program}.list)
  file(CONFIGURE OUTPUT ${list_folder}/upstream_tests.inc
       CONTENT "// luabind's tests in this program, written by the build\n${entries}")

  # luabind's test main (opens every standard library, runs test_main,
  # checks the stack) as a function the program's own main calls.
  add_library(luabind_test_main STATIC "${folder}/main.cpp" "${folder}/test_has_get_pointer.cpp")
  set_property(SOURCE "${folder}/main.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
               main=luabind_upstream_main)
  target_link_libraries(luabind_test_main PUBLIC orvix_luabind orvix_lua_stdlib)
  target_compile_options(luabind_test_main PRIVATE -w)
  orvix_test_code(luabind_test_main)
  # Every file includes luabind's test header, and with it most of luabind.
  orvix_precompile_headers(luabind_test_main "${folder}/test.hpp" <luabind/luabind.hpp>)

  add_executable(${program} ${ARGN}
                 ${PROJECT_SOURCE_DIR}/tests/script/luabind/upstream/run_by_name.cpp)
  target_include_directories(${program} PRIVATE ${list_folder})
  target_link_libraries(${program} PRIVATE luabind_test_main)
  # Foreign code: its own warnings are not ours to fix.
  target_compile_options(${program} PRIVATE -w)
  orvix_test_code(${program})
  orvix_reuse_precompiled_headers(${program} luabind_test_main)
  foreach(name IN LISTS names)
    add_test(NAME luabind.${name} COMMAND ${program} ${name})
    set_tests_properties(luabind.${name} PROPERTIES TIMEOUT 120)
  endforeach()
  # A name the program does not know fails, so that a test whose file left
  # the program cannot pass unseen.
  add_test(NAME luabind.unknown_name_fails COMMAND ${program} no_such_test)
  set_tests_properties(luabind.unknown_name_fails PROPERTIES WILL_FAIL TRUE TIMEOUT 120)
endfunction()
