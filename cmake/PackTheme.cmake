# Packs one shop theme from its sources into a template archive ("*.vlt"):
#   cmake -DSOURCE=<theme folder> -DLANG=<en|de|es> -DOUTPUT=<archive>
#         -DZIP=<zip program> -DWORK=<scratch folder> [-DBASE=<theme folder>]
#         -P PackTheme.cmake
# A theme built on another one (BASE) takes every file of that one that it
# does not have itself: its stylesheets, layout and texts.
# The theme's folders are staged in WORK with the texts of the language
# ("lang/strings-<LANG>.xsl") as "site/tbdata/template/strings.xsl" and the
# preview pictures of the language ("lang/previews-<LANG>/*.png", where there
# are any) in "previews/", then
# zipped with sorted '/' entries. The sources of the pictures (draw_*.py) and
# the language files themselves stay out. The archive is written under a
# temporary name and renamed, so a failed run never leaves half an archive.
foreach(_var SOURCE LANG OUTPUT ZIP WORK)
  if(NOT ${_var})
    message(FATAL_ERROR "PackTheme: ${_var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(_layers ${SOURCE})
if(BASE)
  set(_layers ${BASE} ${SOURCE})
endif()
set(_strings "")
foreach(_layer IN LISTS _layers)
  file(GLOB_RECURSE _files RELATIVE ${_layer} ${_layer}/*)
  foreach(_file IN LISTS _files)
    if(_file MATCHES "^lang/" OR _file MATCHES "\\.py$" OR _file MATCHES "(^|/)README" OR _file STREQUAL "inherits")
      continue()
    endif()
    get_filename_component(_dir ${WORK}/${_file} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    file(COPY_FILE ${_layer}/${_file} ${WORK}/${_file})
  endforeach()
  # The preview pictures made in the language replace the English ones.
  file(GLOB _previews RELATIVE ${_layer}/lang/previews-${LANG} ${_layer}/lang/previews-${LANG}/*.png)
  foreach(_picture IN LISTS _previews)
    file(MAKE_DIRECTORY ${WORK}/previews)
    file(COPY_FILE ${_layer}/lang/previews-${LANG}/${_picture} ${WORK}/previews/${_picture})
  endforeach()
  if(EXISTS ${_layer}/lang/strings-${LANG}.xsl)
    set(_strings ${_layer}/lang/strings-${LANG}.xsl)
  endif()
endforeach()
if(NOT _strings)
  message(FATAL_ERROR "PackTheme: ${SOURCE} has no texts for ${LANG}")
endif()
file(MAKE_DIRECTORY ${WORK}/site/tbdata/template)
file(COPY_FILE ${_strings} ${WORK}/site/tbdata/template/strings.xsl)

file(GLOB_RECURSE _entries RELATIVE ${WORK} LIST_DIRECTORIES true ${WORK}/*)
list(SORT _entries)
string(REPLACE ";" "\n" _names "${_entries}")
include(${CMAKE_CURRENT_LIST_DIR}/ZipEntries.cmake)
vostrell_zip_entries(${WORK} "${_names}\n" ${OUTPUT} ${ZIP} PackTheme)
