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

get_filename_component(_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${_dir})
set(_list ${OUTPUT}.entries)
set(_tmp ${OUTPUT}.tmp)
file(WRITE ${_list} "${_names}")
file(REMOVE ${_tmp})
execute_process(COMMAND ${ZIP} -q -X ${_tmp} -@
                WORKING_DIRECTORY ${SOURCE}
                INPUT_FILE ${_list}
                RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  file(REMOVE ${_tmp})
  message(FATAL_ERROR "PackDataArchive: zip failed (${_result})")
endif()
file(RENAME ${_tmp} ${OUTPUT})
file(REMOVE ${_list})
