# Fuzz targets that share their libraries and flags are built as one
# program: their sources are compiled together in batches, so the headers
# they include are parsed and their inline code emitted once per batch
# instead of once per target, and the program is linked once. The program
# runs the target it is started as: each fuzz_<name> in the fuzz build's
# folder is a hard link to it, so runs, seed folders, corpora and libFuzzer's
# flags stay those of the target.
#
# Each source of a batch sits in a namespace of its own, so names at file
# scope (anonymous namespaces included) may repeat between targets; the
# headers it includes are included first, outside every namespace. A target
# stays a program of its own when it has anything the others of its group do
# not (extra sources, per-file flags) or defines C symbols besides its entry
# points (a sanitizer's options would then hold for every target of the
# program). `ninja fuzz_<name>` still builds a target alone.

option(ORVIX_FUZZ_PROGRAMS "Build fuzz targets that share libraries and flags as one program" ON)
set(ORVIX_FUZZ_UNITY_BATCH 8 CACHE STRING "Fuzz targets compiled together as one unit")

set(ORVIX_FUZZ_BATCH_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/OrvixFuzzBatch.cmake)

# What decides whether two fuzz targets can share a program and a unit.
function(orvix_fuzz_group_key out name)
  set(key)
  foreach(property IN ITEMS LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_OPTIONS
                            COMPILE_DEFINITIONS LINK_OPTIONS PRECOMPILE_HEADERS_REUSE_FROM
                            PRECOMPILE_HEADERS)
    get_target_property(value ${name} ${property})
    # A folder named twice (the tests' folder, which every target has) is one.
    list(REMOVE_DUPLICATES value)
    string(APPEND key "${property}=${value}|")
  endforeach()
  string(REPLACE ";" "," key "${key}")
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

# Whether the target is its one source, without per-file flags, defining no C
# symbol but libFuzzer's entry points.
function(orvix_fuzz_can_share out name)
  set(${out} FALSE PARENT_SCOPE)
  get_target_property(sources ${name} SOURCES)
  list(LENGTH sources count)
  if(NOT count EQUAL 1)
    return()
  endif()
  foreach(property IN ITEMS COMPILE_OPTIONS COMPILE_DEFINITIONS SKIP_PRECOMPILE_HEADERS
                            SKIP_UNITY_BUILD_INCLUSION INCLUDE_DIRECTORIES)
    get_source_file_property(value ${sources} ${property})
    if(value)
      return()
    endif()
  endforeach()
  get_filename_component(source ${sources} ABSOLUTE)
  file(STRINGS ${source} c_lines REGEX "extern \"C\"")
  foreach(line IN LISTS c_lines)
    if(NOT line MATCHES "LLVMFuzzerTestOneInput|LLVMFuzzerInitialize")
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# orvix_fuzz_programs(): called once every fuzz target is declared (after
# fuzz/CMakeLists.txt). Targets left alone join `fuzzers` themselves.
function(orvix_fuzz_programs)
  get_property(fuzzers GLOBAL PROPERTY ORVIX_FUZZERS)
  set(keys)
  foreach(name IN LISTS fuzzers)
    set(shared FALSE)
    if(ORVIX_FUZZ_PROGRAMS)
      orvix_fuzz_can_share(shared ${name})
    endif()
    if(shared)
      orvix_fuzz_group_key(key ${name})
      list(FIND keys "${key}" index)
      if(index EQUAL -1)
        list(LENGTH keys index)
        list(APPEND keys "${key}")
      endif()
      list(APPEND group_${index} ${name})
    else()
      add_dependencies(fuzzers ${name})
    endif()
  endforeach()
  list(LENGTH keys groups)
  if(groups EQUAL 0)
    return()
  endif()
  math(EXPR last "${groups} - 1")
  foreach(index RANGE ${last})
    list(LENGTH group_${index} count)
    if(count EQUAL 1)
      add_dependencies(fuzzers ${group_${index}})
    else()
      orvix_fuzz_program(orvix_fuzz_program_${index} ${group_${index}})
    endif()
  endforeach()
endfunction()

# orvix_fuzz_program(<program> <fuzzer>...): the fuzzers, which share one
# group key, as one program with a hard link per fuzzer.
function(orvix_fuzz_program program)
  set(members ${ARGN})
  list(GET members 0 first)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/programs/${program})
  # Batches of ORVIX_FUZZ_UNITY_BATCH, each written at build time from its
  # sources, so that a source's new include is seen without a new configure.
  set(batch_size ${ORVIX_FUZZ_UNITY_BATCH})
  if(batch_size LESS 1)
    set(batch_size 1)
  endif()
  set(units)
  set(batch)
  set(table)
  list(LENGTH members count)
  set(position 0)
  foreach(name IN LISTS members)
    get_target_property(source ${name} SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND batch "${name}=${source}")
    string(APPEND table "${name}\n")
    math(EXPR position "${position} + 1")
    list(LENGTH batch filled)
    if(filled EQUAL batch_size OR position EQUAL count)
      list(LENGTH units number)
      set(unit ${folder}/batch_${number}.cpp)
      set(list_file ${folder}/batch_${number}.txt)
      string(REPLACE ";" "\n" lines "${batch}")
      file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n" @ONLY)
      set(batch_sources)
      foreach(entry IN LISTS batch)
        string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
        list(APPEND batch_sources ${path})
      endforeach()
      add_custom_command(OUTPUT ${unit}
        COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUTPUT=${unit} -P ${ORVIX_FUZZ_BATCH_SCRIPT}
        DEPENDS ${list_file} ${batch_sources} ${ORVIX_FUZZ_BATCH_SCRIPT}
        COMMENT "Writing ${program} batch ${number}")
      list(APPEND units ${unit})
      set(batch)
    endif()
  endforeach()
  set(dispatch ${folder}/targets.cpp)
  file(CONFIGURE OUTPUT ${folder}/targets.txt CONTENT "${table}")
  add_custom_command(OUTPUT ${dispatch}
    COMMAND ${CMAKE_COMMAND} -DLIST=${folder}/targets.txt -DOUTPUT=${dispatch} -DDISPATCH=ON
            -P ${ORVIX_FUZZ_BATCH_SCRIPT}
    DEPENDS ${folder}/targets.txt ${ORVIX_FUZZ_BATCH_SCRIPT}
    COMMENT "Writing ${program}'s table of targets")

  add_executable(${program} ${units} ${dispatch})
  # The members share these by the group key; the first one's stand for all.
  foreach(property IN ITEMS LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_OPTIONS
                            COMPILE_DEFINITIONS LINK_OPTIONS)
    get_target_property(value ${first} ${property})
    list(REMOVE_DUPLICATES value)
    if(value)
      set_property(TARGET ${program} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  # The batches include the sources' own headers by the names they use.
  target_include_directories(${program} BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  get_target_property(reuse ${first} PRECOMPILE_HEADERS_REUSE_FROM)
  if(reuse)
    orvix_reuse_precompiled_headers(${program} ${reuse})
  endif()
  # The table of targets includes no precompiled header it does not need.
  set_source_files_properties(${dispatch} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  set(links)
  foreach(name IN LISTS members)
    # The target alone stays buildable by its name, outside the fuzz build.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    list(APPEND links COMMAND ${CMAKE_COMMAND} -E rm -f $<TARGET_FILE_DIR:${program}>/${name}
         COMMAND ${CMAKE_COMMAND} -E create_hardlink $<TARGET_FILE:${program}>
                 $<TARGET_FILE_DIR:${program}>/${name})
  endforeach()
  add_custom_command(TARGET ${program} POST_BUILD ${links} VERBATIM)
  add_dependencies(fuzzers ${program})
endfunction()
