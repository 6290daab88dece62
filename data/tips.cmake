# The tips of the day: data/tips/<Language>/Tips.xml copied to the data
# folder's "tips" folder; the program falls back to English when the
# interface language has no tips file of its own.
set(_tips_source ${CMAKE_CURRENT_SOURCE_DIR}/tips)
file(GLOB_RECURSE _tips_files CONFIGURE_DEPENDS ${_tips_source}/*)
set(_tips_stamp ${CMAKE_CURRENT_BINARY_DIR}/tips.stamp)
add_custom_command(OUTPUT ${_tips_stamp}
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${VOSTRELL_BUILD_DATA_DIR}/tips
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_tips_source} ${VOSTRELL_BUILD_DATA_DIR}/tips
  COMMAND ${CMAKE_COMMAND} -E touch ${_tips_stamp}
  DEPENDS ${_tips_files}
  COMMENT "Copying the tips of the day")
list(APPEND _data_outputs ${_tips_stamp})
