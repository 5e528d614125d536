# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files staged for the Debian
# package, after CPack's own strip: removes from every ELF file the sections
# that Debian's packages leave out too (dh_strip), the compiler's .comment
# and .note, so that lintian has no binary-has-unneeded-section to report.
if(NOT CPACK_TUMBLE_OBJCOPY)
  message(FATAL_ERROR "package_strip.cmake: no objcopy (CMAKE_OBJCOPY is empty)")
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_SYMLINK "${path}")
    continue()
  endif()
  file(READ "${path}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(
      COMMAND "${CPACK_TUMBLE_OBJCOPY}" --remove-section=.comment --remove-section=.note "${path}"
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "package_strip.cmake: objcopy failed on ${path}")
    endif()
  endif()
endforeach()
