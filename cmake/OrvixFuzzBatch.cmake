# cmake -DLIST=<file> -DOUTPUT=<file> [-DDISPATCH=ON] -P OrvixFuzzBatch.cmake
# Writes one unit of a fuzz program (OrvixFuzzPrograms.cmake). LIST holds
# one "<name>=<source>" line per target of the batch; the unit includes
# every header the sources include, then each source in a namespace of its
# own with libFuzzer's entry points renamed to <name>_one_input and
# <name>_initialize. With DISPATCH, LIST names all targets of the program and
# the unit is the program's table: the entry points that run the target the
# program was started as. The file is rewritten only when its text changes.

file(STRINGS ${LIST} entries)

if(DISPATCH)
  set(declarations "")
  set(rows "")
  foreach(name IN LISTS entries)
    string(APPEND declarations
           "extern \"C\" int ${name}_one_input(const uint8_t* data, size_t size);\n"
           "extern \"C\" __attribute__((weak)) int ${name}_initialize(int* argc, char*** argv);\n")
    string(APPEND rows "    {\"${name}\", ${name}_one_input, ${name}_initialize},\n")
  endforeach()
  set(text "// Written by the build: the fuzz targets of this program, picked by the
// name the program was started as (each has a hard link of its name).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

${declarations}
namespace {

struct FuzzTarget {
  const char* name;
  int (*oneInput)(const uint8_t* data, size_t size);
  int (*initialize)(int* argc, char*** argv);
};

const FuzzTarget kTargets[] = {
${rows}};

const FuzzTarget* g_target = nullptr;

}  // namespace

extern \"C\" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* path = (*argv)[0];
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  for (const FuzzTarget& target : kTargets)
    if (std::strcmp(target.name, name) == 0) g_target = &target;
  if (g_target == nullptr) {
    std::fprintf(stderr, \"%s is none of this program's fuzz targets; start it as one of:\\n\", name);
    for (const FuzzTarget& target : kTargets) std::fprintf(stderr, \"  %s\\n\", target.name);
    std::exit(1);
  }
  return g_target->initialize != nullptr ? g_target->initialize(argc, argv) : 0;
}

extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return g_target->oneInput(data, size);
}
")
else()
  set(headers "")
  set(bodies "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "=.*$" "" name "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
    file(STRINGS ${source} includes REGEX "^#include ")
    foreach(line IN LISTS includes)
      string(FIND "${headers}" "${line}\n" seen)
      if(seen EQUAL -1)
        string(APPEND headers "${line}\n")
      endif()
    endforeach()
    string(APPEND bodies "
#define LLVMFuzzerTestOneInput ${name}_one_input
#define LLVMFuzzerInitialize ${name}_initialize
namespace orvix_${name} {
#include \"${source}\"
}  // namespace orvix_${name}
#undef LLVMFuzzerTestOneInput
#undef LLVMFuzzerInitialize
")
  endforeach()
  set(text "// Written by the build: fuzz targets compiled as one unit. The headers
// come first, so that each source's own includes find them included.
${headers}${bodies}")
endif()

set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
