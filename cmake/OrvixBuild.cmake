# Build options, compiler flags and the helpers every subsystem uses to
# declare its library, its tests, its benchmarks and its fuzz targets.

option(ORVIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORVIX_TSAN "Build with ThreadSanitizer (the 'tsan' preset, run off CI)" OFF)
option(ORVIX_FUZZ "Also build the libFuzzer targets, linked from the same objects as the tests (clang)" OFF)
option(ORVIX_TESTS "Build the test suite" ON)
option(ORVIX_BENCHMARKS "Build the benchmarks" ON)
option(ORVIX_PRECOMPILED_HEADERS "Parse GoogleTest and luabind once per program instead of once per unit" ON)
option(ORVIX_TEST_HEADER_CODE
       "With clang: emit the inline code of the test programs' precompiled headers once, not in every unit" ON)
set(ORVIX_TEST_UNITY_BATCH 8 CACHE STRING
    "Test files compiled together as one unit in each test program (0: each file alone)")
set(ORVIX_LIBRARY_UNITY_BATCH 8 CACHE STRING
    "Units of a library built in batches (orvix_library_unity_batches) compiled together (0: each alone)")

include(OrvixTestSuites)
include(OrvixFuzzPrograms)

find_program(ORVIX_CCACHE ccache)
if(ORVIX_CCACHE)
  # A precompiled header may be taken from the cache: its key covers the
  # header's text and the flags, and clang leaves the time stamp out of it.
  # Depend mode keys a unit by the compiler's own list of the headers it read,
  # so a miss costs no extra preprocessor run (3 s of 14 for a unit that
  # takes luabind precompiled).
  set(orvix_launcher env CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_DEPEND=true
                     ${ORVIX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${orvix_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${orvix_launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# One thread flag for every unit and program: the libraries start threads,
# GTK's flags bring -pthread to the programs that use it, and a precompiled
# header serves only units compiled with the same flag.
add_compile_options(-pthread)
add_link_options(-pthread)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  # lld links the many sanitized programs faster than the default linker.
  find_program(ORVIX_LLD ld.lld)
  if(ORVIX_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(ORVIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORVIX_TSAN)
  if(ORVIX_SANITIZE)
    message(FATAL_ERROR "ORVIX_TSAN and ORVIX_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzz targets share the libraries' objects with the tests: library units
# carry libFuzzer's coverage hooks, only the fuzz targets link its driver, and
# the test programs get the sanitizer runtime's empty hooks.
if(ORVIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT ORVIX_SANITIZE)
    message(FATAL_ERROR "ORVIX_FUZZ needs clang and ORVIX_SANITIZE (use the 'asan' preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# orvix_precompile_headers(<target> <header>...)
# Headers that most units of the target include and that cost seconds to
# parse, compiled once for the target.
function(orvix_precompile_headers target)
  if(ORVIX_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# orvix_reuse_precompiled_headers(<target> <from>)
# Takes the precompiled headers of <from>, whose compile flags <target> shares.
function(orvix_reuse_precompiled_headers target from)
  if(ORVIX_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# orvix_test_code(<target>...)
# A test's own code runs once per test, so in the sanitizer build optimising
# it costs more compile time than it saves at run time; the libraries under
# test keep their optimisation. No fuzz target links test code, so it goes
# without the coverage hooks.
function(orvix_test_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
    if(ORVIX_FUZZ)
      target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
  endforeach()
endfunction()

# orvix_unity_batches(<target>...)
# Compiles the target's files in batches of ORVIX_TEST_UNITY_BATCH, each batch
# one unit that includes its files one after the other: the compiler starts,
# reads the precompiled headers and emits the shared templates once per batch
# instead of once per file. Files of one batch share one translation unit, so
# names at file scope (anonymous namespaces and statics included) must differ
# between the files of a program; a file whose helpers cannot be renamed keeps
# them in a namespace of its own. SKIP_UNITY_BUILD_INCLUSION on a file keeps
# it alone.
function(orvix_unity_batches)
  if(ORVIX_TEST_UNITY_BATCH GREATER 1)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${ORVIX_TEST_UNITY_BATCH})
  endif()
endfunction()

# orvix_library_unity_batches(<target>...)
# The same for a library whose units share heavy headers and templates
# (luabind's registrations): ORVIX_LIBRARY_UNITY_BATCH of its files to one
# unit. The same rules hold for names at file scope across the library; a
# file that cannot follow them sets SKIP_UNITY_BUILD_INCLUSION.
function(orvix_library_unity_batches)
  if(ORVIX_LIBRARY_UNITY_BATCH GREATER 1)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${ORVIX_LIBRARY_UNITY_BATCH})
  endif()
endfunction()

# The standard headers that most library units include. Parsing them is most
# of a small unit's cost, so each library compiles them once: a unit reads
# them precompiled, before its own includes, which they cannot change. A
# missing include then shows only with -DORVIX_PRECOMPILED_HEADERS=OFF.
set(ORVIX_LIBRARY_STANDARD_HEADERS
    <algorithm> <atomic> <cstdint> <cstdio> <cstring> <functional> <map> <memory> <mutex>
    <string> <string_view> <unordered_map> <utility> <vector>)

# orvix_add_library(<target> <dir> [FLAT] [DEPS ...] [PRIVATE_DEPS ...] [INCLUDE ...])
# One static library per subsystem directory. Sources are every .cpp/.c below
# <dir> (subfolders included; with FLAT only the folder's own), so adding a
# file needs no edit here.
function(orvix_add_library target dir)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS;PRIVATE_DEPS;INCLUDE" ${ARGN})
  if(ARG_FLAT)  # the folder's own files; its subfolders are other libraries
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${ARG_INCLUDE} PRIVATE ${dir})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  # A library of a few units would spend more on the precompiled header
  # than its units save.
  list(LENGTH sources count)
  if(count GREATER_EQUAL 12)
    orvix_precompile_headers(${target} ${ORVIX_LIBRARY_STANDARD_HEADERS})
  endif()
endfunction()

# orvix_library_script_headers(<target>...)
# A library of orvix_add_library many of whose units bind classes and
# functions to scripts: its units read the script runtime's precompiled
# headers (the standard headers above and luabind) instead of the library's
# own of the standard headers alone. A unit that includes luabind saves
# 4-6 CPU s of parsing it; one that does not pays about 0.4 s more to load the
# larger header, and the library's own header is not built. The library links
# the script runtime, so its flags and definitions hold the runtime's.
function(orvix_library_script_headers)
  if(NOT ORVIX_PRECOMPILED_HEADERS)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM orvix_script)
  endforeach()
endfunction()

# The first words of a sanitizer's report. Tests judged by their output
# rather than their exit status (a sanitizer's abort exits with status 1,
# like many intended failures) list them as FAIL_REGULAR_EXPRESSION.
set(ORVIX_SANITIZER_REPORTS "ERROR: AddressSanitizer;runtime error:;LeakSanitizer")

# The headers besides GoogleTest that most test files include: the kernel's
# object, attribute, logging and file system headers, the tests' helpers for
# captured log lines and temporary folders, and the standard headers they and
# the tests use most. These headers include only the standard library and each
# other and test no macro, so a program's own definitions (TIXML_USE_STL,
# ORVIX_DLL_FUNCTION, LUA_CORE and the rest) cannot change them: every program
# reads them precompiled, 1.5-2.5 CPU s of each unit that includes them.
# A program that uses one of them without including it builds only with the
# precompiled headers; -DORVIX_PRECOMPILED_HEADERS=OFF shows the fault.
set(ORVIX_TEST_SHARED_HEADERS
    <deque> <filesystem> <fstream> <thread>
    <orvix/kernel/lock.h> <orvix/kernel/logger.h> <orvix/kernel/script_interface.h>
    <orvix/kernel/object.h> <orvix/kernel/kernel_server.h> <orvix/kernel/autoref.h>
    <orvix/kernel/object_factory.h> <orvix/kernel/attrib_types.h> <orvix/kernel/attrib_value.h>
    <orvix/kernel/resource.h> <orvix/kernel/flat_objects.h> <orvix/kernel/flat_files.h>
    <orvix/kernel/vfs/vfs.h> <orvix/kernel/named_handler_table.h>
    ${PROJECT_SOURCE_DIR}/tests/support/capture_appender.h
    ${PROJECT_SOURCE_DIR}/tests/support/temp_dir.h)

# orvix_add_test_headers()
# The precompiled headers that the test programs share: GoogleTest and
# GoogleMock with ORVIX_TEST_SHARED_HEADERS in `orvix_test_headers`, the same
# with luabind in `orvix_test_headers_luabind`. Most programs are one or two
# units, so a header compiled for each program would cost more than its units
# save; one compiled for all costs once. Both are built with the test
# programs' flags (orvix_test_code), which a reused header must share; a
# program may define macros of its own beside them, as long as none of the
# header's changes. The kernel's headers come from their folder alone, not
# from linking the kernel, so the headers carry no definition of the kernel's.
function(orvix_add_test_headers)
  if(NOT ORVIX_PRECOMPILED_HEADERS)
    return()
  endif()
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/test_headers.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "// the precompiled headers' own unit\n")
  add_library(orvix_test_headers STATIC ${unit})
  target_link_libraries(orvix_test_headers PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(orvix_test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                            ${ORVIX_TEST_SHARED_HEADERS})
  add_library(orvix_test_headers_luabind STATIC ${unit})
  target_link_libraries(orvix_test_headers_luabind PRIVATE GTest::gtest GTest::gmock orvix_luabind)
  target_precompile_headers(orvix_test_headers_luabind PRIVATE
                            <gtest/gtest.h> <gmock/gmock.h> <luabind/luabind.hpp>
                            ${ORVIX_TEST_SHARED_HEADERS})
  foreach(target IN ITEMS orvix_test_headers orvix_test_headers_luabind)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/orvix/include
                               ${PROJECT_SOURCE_DIR}/tests)
  endforeach()
  orvix_test_code(orvix_test_headers orvix_test_headers_luabind)
  orvix_add_test_header_code(orvix_test_headers orvix_test_headers_luabind)
endfunction()

# orvix_add_test_header_code(<headers target>...)
# Every test unit used to emit its own copy of each inline function and
# template of the shared headers that it used (GoogleTest's printers and
# matchers, the standard containers, luabind's registrations) and the linker
# kept one: about a fifth of a unit's time. With clang the precompiled header
# carries that code instead (-fmodules-codegen): a unit that reads it leaves
# the functions out, and `<headers>_code` compiles the header itself into the
# one object that defines them, which each program links. The object holds
# every function of the headers, some of which call what no program links
# (GoogleTest's char8_t printers), so its functions and data are sections of
# their own and the programs drop the ones nothing calls (--gc-sections). The
# sanitizers' tables keep some of the kernel's templates alive even in a
# program that uses nothing of the kernel, so the object links the kernel.
function(orvix_add_test_header_code)
  if(NOT ORVIX_TEST_HEADER_CODE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  foreach(headers IN LISTS ARGN)
    target_compile_options(${headers} PRIVATE "SHELL:-Xclang -fmodules-codegen"
                           "SHELL:-Xclang -fmodules-debuginfo")
    set(pch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${headers}.dir/cmake_pch.hxx.pch)
    # The header's object waits for the header itself: named as a source
    # alone, the file is another node to the build tool than the header
    # target's output, and a cold build could compile it before it exists.
    set_source_files_properties(${pch} PROPERTIES GENERATED ON LANGUAGE CXX
                                COMPILE_OPTIONS "-x;ast;-ffunction-sections;-fdata-sections"
                                OBJECT_DEPENDS ${pch})
    add_library(${headers}_code STATIC ${pch})
    add_dependencies(${headers}_code ${headers})
    target_link_libraries(${headers}_code INTERFACE orvix_kernel)
    orvix_test_code(${headers}_code)
  endforeach()
endfunction()

# orvix_link_test_header_code(<target>)
# Links the code of the precompiled headers that the test program reads.
function(orvix_link_test_header_code target)
  if(TARGET orvix_test_headers_code)
    set(reuse $<TARGET_PROPERTY:${target},PRECOMPILE_HEADERS_REUSE_FROM>)
    target_link_libraries(${target} PRIVATE $<$<BOOL:${reuse}>:${reuse}_code>)
    # A compiler cache keys a unit by its command and the headers it read,
    # not by the precompiled header's file: the command names the header's
    # kind, so no unit built against a header without its code is taken.
    target_compile_definitions(${target} PRIVATE ORVIX_TEST_HEADER_CODE=1)
    # A program that exports its symbols for plug-ins keeps these to itself,
    # or every one of them would be kept alive.
    target_link_options(
      ${target} PRIVATE -Wl,--gc-sections
      -Wl,--exclude-libs,liborvix_test_headers_code.a:liborvix_test_headers_luabind_code.a)
  endif()
endfunction()

# orvix_test_luabind_headers(<target>...)
# The test program includes luabind in most units: it takes the shared
# precompiled headers that hold luabind too.
function(orvix_test_luabind_headers)
  if(ORVIX_PRECOMPILED_HEADERS)
    foreach(target IN LISTS ARGN)
      set_target_properties(${target} PROPERTIES
                            PRECOMPILE_HEADERS_REUSE_FROM orvix_test_headers_luabind)
      add_dependencies(${target} orvix_test_headers_luabind)
    endforeach()
  endif()
endfunction()

# orvix_count_operator_new(<target>)
# For a program that counts its operator new calls through
# tests/support/allocation_counter.h: under ThreadSanitizer, whose runtime
# owns operator new, the link routes the calls through the header's counting
# wrapper; other builds need nothing, the header replaces operator new.
function(orvix_count_operator_new target)
  if(ORVIX_TSAN)
    target_link_options(${target} PRIVATE -Wl,--wrap=_Znwm)
  endif()
endfunction()

# orvix_add_test_dir(<name> [SCREEN] [SERIAL] [CASE_PROCESSES] [LIBS ...])
# One GoogleTest program per test folder, made of every *_test.cpp in it plus
# any helper .cpp files; each suite becomes a CTest test of its own, whose
# cases share one process.
# SCREEN: the tests map windows on the X display. When the whole suite shares
# one display, they take turns, so that no test's window covers another's
# while that one reads its pixels back from the screen.
# SERIAL: each test runs while no other test does (it needs the processors).
# CASE_PROCESSES: each case runs in a process of its own, for a program whose
# cases leave state behind that a later case of its suite would meet.
# WHOLE: the program is one CTest test that runs all its cases in one process,
# in the order scripts/test-whole shuffles them (seed ORVIX_SHUFFLE_SEED), and
# scripts/test-whole does not run it again. For a program whose cases each
# drive programs of their own (the client, the stand-in, a web server): a
# process per suite isolates nothing there, and a second run of every case
# would double the longest stage of the suite.
set(ORVIX_SHUFFLE_SEED 2027 CACHE STRING "Seed of the shuffled whole-program test runs")
function(orvix_add_test_dir name)
  cmake_parse_arguments(ARG "SCREEN;SERIAL;CASE_PROCESSES;WHOLE" "" "LIBS;SOURCES" ${ARGN})
  set(lock)
  if(ARG_SCREEN)
    set(lock RESOURCE_LOCK x_screen)
  endif()
  if(ARG_SERIAL)
    list(APPEND lock RUN_SERIAL TRUE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  orvix_test_code(${name})
  orvix_reuse_precompiled_headers(${name} orvix_test_headers)
  orvix_link_test_header_code(${name})
  orvix_unity_batches(${name})
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name} --gtest_shuffle --gtest_random_seed=${ORVIX_SHUFFLE_SEED})
    set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         TIMEOUT 1800 ${lock})
  elseif(ARG_CASE_PROCESSES)
    # Parameter values stay out of test names: a value printed as raw bytes
    # would make the name change from run to run.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES TIMEOUT 120 ${lock})
  else()
    orvix_discover_test_suites(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                               PROPERTIES TIMEOUT 600 ${lock})
  endif()
endfunction()

# orvix_reuse_library_headers(<target> <lib>...)
# A program of one unit (a fuzz target, a benchmark) takes a library's
# precompiled headers, built with the flags it shares, instead of parsing
# them itself: zephrin's or the script runtime's (the standard headers and
# luabind) when it links one of them, otherwise the kernel's standard
# headers, which every program here reaches.
function(orvix_reuse_library_headers target)
  foreach(lib IN ITEMS zephrin orvix_script)
    if(lib IN_LIST ARGN)
      orvix_reuse_precompiled_headers(${target} ${lib})
      return()
    endif()
  endforeach()
  if(TARGET orvix_kernel)
    get_target_property(kernel_headers orvix_kernel PRECOMPILE_HEADERS)
    if(kernel_headers)
      orvix_reuse_precompiled_headers(${target} orvix_kernel)
    endif()
  endif()
endfunction()

# orvix_add_fuzzer(<name> <source> LIBS ...): the target joins `fuzzers`
# (what the "fuzz" build preset builds) wherever in the file it is added,
# alone or in a program it shares with others (OrvixFuzzPrograms.cmake).
function(orvix_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  orvix_reuse_library_headers(${name} ${ARG_LIBS})
  # support/temp_dir.h: the one helper for private temporary folders
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVIX_FUZZERS ${name})
endfunction()

# orvix_check_fuzzers(<folder>): fails the configure step when a
# fuzz_<name>.cpp of the folder is not a target that `fuzzers` builds, then
# gives `fuzzers` its programs, once every target is declared.
function(orvix_check_fuzzers folder)
  file(GLOB sources RELATIVE ${folder} ${folder}/fuzz_*.cpp)
  get_property(built GLOBAL PROPERTY ORVIX_FUZZERS)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    if(NOT name IN_LIST built)
      message(FATAL_ERROR "${folder}/${source} is not built by the fuzzers target: "
                          "add it with orvix_add_fuzzer(${name} ${source} LIBS ...)")
    endif()
  endforeach()
  orvix_fuzz_programs()
endfunction()

# orvix_add_benchmark(<name> <source> LIBS ...)
function(orvix_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  orvix_reuse_library_headers(${name} ${ARG_LIBS})
  # support/temp_dir.h: the one helper for private temporary folders
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()
