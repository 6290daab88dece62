# The user guide: data/guide/<language>/guide.html with its pictures, printed
# by headless Chromium into the data folder as "Help.pdf" (English).
# The pictures are the committed copies in data/guide/images, each replaced by
# the picture of the same name that the window test UserGuideWindowsTest took
# into build/tests/mainframe/artifacts/guide (after `ctest -L mainframe`); the
# folder is globbed at every build, so new or changed pictures print the
# guide again. `cmake --build build --target guide_pictures` copies them over
# the committed ones.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_guide_source ${CMAKE_CURRENT_SOURCE_DIR}/guide)
file(GLOB_RECURSE _guide_files CONFIGURE_DEPENDS ${_guide_source}/*)
set(_guide_pictures ${CMAKE_BINARY_DIR}/tests/mainframe/artifacts/guide)
file(GLOB _guide_taken CONFIGURE_DEPENDS ${_guide_pictures}/*.png)
set(_guide_errors ${CMAKE_SOURCE_DIR}/src/transfer/FtpWorkerErrors.cpp)
set(_guide_pdf ${VOSTRELL_BUILD_DATA_DIR}/Help.pdf)
add_custom_command(OUTPUT ${_guide_pdf}
  COMMAND ${Python3_EXECUTABLE} ${_guide_source}/build_guide.py ${_guide_source}/en/guide.html
          ${_guide_errors} ${_guide_pdf} ${CMAKE_CURRENT_BINARY_DIR}/guide ${_guide_pictures}
  DEPENDS ${_guide_files} ${_guide_errors} ${_guide_taken}
  COMMENT "Printing the user guide")
list(APPEND _data_outputs ${_guide_pdf})
add_custom_target(guide_pictures
  COMMAND ${CMAKE_COMMAND} -DFROM=${_guide_pictures} -DTO=${_guide_source}/images
          -P ${_guide_source}/copy_pictures.cmake
  COMMENT "Copying the guide's pictures taken by the window tests into data/guide/images")
