# Packs a folder into a zip archive (the data archive "Vostrell.dat"):
#   cmake -DSOURCE=<folder> -DOUTPUT=<archive> -DZIP=<zip program> -P PackDataArchive.cmake
# Entries are named with '/' and sorted, every folder gets its own directory
# entry (skins are found by theirs), and the placeholders that keep empty
# folders in the repository (".keep") and the notes beside the pictures
# (README.md, SOURCES.md at the top) stay out. The archive is written under
# a temporary name and renamed, so a failed run never leaves half an archive.
foreach(_var SOURCE OUTPUT ZIP)
  if(NOT ${_var})
    message(FATAL_ERROR "PackDataArchive: ${_var} is not set")
  endif()
endforeach()

file(GLOB_RECURSE _entries RELATIVE ${SOURCE} LIST_DIRECTORIES true ${SOURCE}/*)
list(SORT _entries)
set(_names "")
foreach(_entry IN LISTS _entries)
  get_filename_component(_name ${_entry} NAME)
  if(_name STREQUAL ".keep" OR _entry STREQUAL "README.md" OR _entry STREQUAL "SOURCES.md")
    continue()
  endif()
  string(APPEND _names "${_entry}\n")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/ZipEntries.cmake)
vostrell_zip_entries(${SOURCE} "${_names}" ${OUTPUT} ${ZIP} PackDataArchive)
