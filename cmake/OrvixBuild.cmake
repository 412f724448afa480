# Build options, compiler flags and the helpers every subsystem uses to
# declare its library, its tests, its benchmarks and its fuzz targets.

option(ORVIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORVIX_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(ORVIX_TESTS "Build the test suite" ON)
option(ORVIX_BENCHMARKS "Build the benchmarks" ON)

find_program(ORVIX_CCACHE ccache)
if(ORVIX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ORVIX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVIX_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(ORVIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORVIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORVIX_FUZZ needs clang (use the 'fuzz' preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# orvix_add_library(<target> <dir> [DEPS ...] [PRIVATE_DEPS ...] [INCLUDE ...])
# One static library per subsystem directory. Sources are every .cpp/.c below
# <dir> (subfolders included), so adding a file needs no edit here.
function(orvix_add_library target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;INCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${ARG_INCLUDE} PRIVATE ${dir})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# The first words of a sanitizer's report. Tests judged by their output
# rather than their exit status (a sanitizer's abort exits with status 1,
# like many intended failures) list them as FAIL_REGULAR_EXPRESSION.
set(ORVIX_SANITIZER_REPORTS "ERROR: AddressSanitizer;runtime error:;LeakSanitizer")

# orvix_add_test_dir(<name> [LIBS ...])
# One GoogleTest program per test folder, made of every *_test.cpp in it plus
# any helper .cpp files; each test case becomes its own CTest test.
function(orvix_add_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Parameter values stay out of test names: a value printed as raw bytes
  # would make the name change from run to run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES TIMEOUT 120)
endfunction()

# orvix_add_fuzzer(<name> <source> LIBS ...)
function(orvix_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # support/temp_dir.h: the one helper for private temporary folders
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_property(GLOBAL APPEND PROPERTY ORVIX_FUZZERS ${name})
endfunction()

# orvix_add_benchmark(<name> <source> LIBS ...)
function(orvix_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  # support/temp_dir.h: the one helper for private temporary folders
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()
