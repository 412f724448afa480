# orvix_apply_patch_series(<label> <stage> <patch_dir> <source_desc>)
# Applies the patches listed in <patch_dir>/series (one name a line, "#" for
# comments) in order to the tree in <stage>, each with
# "patch -p1 --batch --forward --fuzz=0". A listed patch that is missing or
# does not apply stops configure, naming it. Every patch and the series are
# configure dependencies, so an edit re-runs the step. <label> names the
# dependency in messages, <source_desc> the tree the stage was copied from.
find_program(ORVIX_PATCH patch REQUIRED)

function(orvix_apply_patch_series label stage patch_dir source_desc)
  file(STRINGS ${patch_dir}/series series REGEX "^[^#]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch_dir}/series)
  foreach(patch IN LISTS series)
    string(STRIP "${patch}" patch)
    if(patch STREQUAL "")
      continue()
    endif()
    if(NOT EXISTS ${patch_dir}/${patch})
      message(FATAL_ERROR "${label}: patch ${patch} is listed in patches/series but missing")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch_dir}/${patch})
    execute_process(
      COMMAND ${ORVIX_PATCH} -p1 --batch --forward --fuzz=0 --no-backup-if-mismatch
              -d ${stage} -i ${patch_dir}/${patch}
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${label}: patch ${patch} does not apply to ${source_desc}:\n${output}")
    endif()
  endforeach()
endfunction()
