# The shipped shop themes: every folder of data/theme-sources is packed into
# a template archive per language, named after the folder in lower case:
# English into "themes", German into "styles_de", Spanish into "styles_es"
# (the template catalogue takes the folder of the interface language). A
# theme whose folder holds a file "inherits" naming another theme folder is
# built on that one and overrides only the files it has.
find_program(ZIP_PROGRAM zip REQUIRED)
set(_theme_sources ${CMAKE_CURRENT_SOURCE_DIR}/theme-sources)
file(GLOB _themes LIST_DIRECTORIES true ${_theme_sources}/*)
foreach(_theme_dir ${_themes})
  if(NOT IS_DIRECTORY ${_theme_dir})
    continue()
  endif()
  get_filename_component(_theme ${_theme_dir} NAME)
  string(TOLOWER ${_theme} _archive)
  file(GLOB_RECURSE _theme_files CONFIGURE_DEPENDS ${_theme_dir}/*)
  set(_base_arg "")
  if(EXISTS ${_theme_dir}/inherits)
    file(STRINGS ${_theme_dir}/inherits _base LIMIT_COUNT 1)
    set(_base_arg -DBASE=${_theme_sources}/${_base})
    file(GLOB_RECURSE _base_files CONFIGURE_DEPENDS ${_theme_sources}/${_base}/*)
    list(APPEND _theme_files ${_base_files})
  endif()
  foreach(_pair "en;themes" "de;styles_de" "es;styles_es")
    list(GET _pair 0 _lang)
    list(GET _pair 1 _folder)
    set(_out ${VOSTRELL_BUILD_DATA_DIR}/${_folder}/${_archive}.vlt)
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${_theme_dir} -DLANG=${_lang} -DOUTPUT=${_out}
              -DZIP=${ZIP_PROGRAM} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/theme-${_archive}-${_lang} ${_base_arg}
              -P ${CMAKE_SOURCE_DIR}/cmake/PackTheme.cmake
      DEPENDS ${_theme_files} ${CMAKE_SOURCE_DIR}/cmake/PackTheme.cmake ${CMAKE_SOURCE_DIR}/cmake/ZipEntries.cmake
      COMMENT "Packing the ${_theme} theme (${_lang})"
      VERBATIM)
    list(APPEND _data_outputs ${_out})
  endforeach()
endforeach()
