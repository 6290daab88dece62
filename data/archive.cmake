# The data archive "Vostrell.dat": the folder data/archive packed as a zip
# archive beside the program (skins, interface pictures, card pictures and
# the generator's folders). Packed again whenever a file below it changes.
find_program(ZIP_PROGRAM zip REQUIRED)
set(_archive_source ${CMAKE_CURRENT_SOURCE_DIR}/archive)
set(_archive_output ${VOSTRELL_BUILD_DATA_DIR}/Vostrell.dat)
file(GLOB_RECURSE _archive_files CONFIGURE_DEPENDS ${_archive_source}/*)
add_custom_command(OUTPUT ${_archive_output}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${_archive_source} -DOUTPUT=${_archive_output}
          -DZIP=${ZIP_PROGRAM} -P ${CMAKE_SOURCE_DIR}/cmake/PackDataArchive.cmake
  DEPENDS ${_archive_files} ${CMAKE_SOURCE_DIR}/cmake/PackDataArchive.cmake ${CMAKE_SOURCE_DIR}/cmake/ZipEntries.cmake
  COMMENT "Packing the data archive Vostrell.dat"
  VERBATIM)
list(APPEND _data_outputs ${_archive_output})
