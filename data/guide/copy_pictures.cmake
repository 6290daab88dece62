# Copies the guide's pictures that the window test took (FROM) over the
# committed copies (TO). Run by the target guide_pictures.
file(GLOB pictures ${FROM}/*.png)
if(NOT pictures)
  message(FATAL_ERROR "No pictures in ${FROM}: run `ctest -L mainframe -R UserGuide` first")
endif()
foreach(picture ${pictures})
  get_filename_component(name ${picture} NAME)
  file(COPY_FILE ${picture} ${TO}/${name})
  message(STATUS "guide picture ${name}")
endforeach()
