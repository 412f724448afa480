# Libraries taken from Debian's packages (scripts/install-deps installs them).

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(LibLZMA REQUIRED)

# TinyXML 1 has no CMake package on Debian; Debian builds it with STL support.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(orvix_tinyxml INTERFACE)
target_include_directories(orvix_tinyxml SYSTEM INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(orvix_tinyxml INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(orvix_tinyxml INTERFACE TIXML_USE_STL)
add_library(Orvix::TinyXML ALIAS orvix_tinyxml)

if(ORVIX_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ORVIX_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
# GSL's natural cubic spline: the reference of the animated values' tests and
# benchmark.
if(ORVIX_TESTS OR ORVIX_BENCHMARKS)
  find_package(GSL REQUIRED)
endif()
