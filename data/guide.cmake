# The user guide: data/guide/<language>/guide.html with its pictures, printed
# by headless Chromium into the data folder as "Help.pdf" (English) and
# "Help-<language>.pdf" for the other languages it is written in.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_guide_source ${CMAKE_CURRENT_SOURCE_DIR}/guide)
file(GLOB_RECURSE _guide_files CONFIGURE_DEPENDS ${_guide_source}/*)
set(_guide_errors ${CMAKE_SOURCE_DIR}/src/transfer/FtpWorkerErrors.cpp)
set(_guide_pdf ${VOSTRELL_BUILD_DATA_DIR}/Help.pdf)
add_custom_command(OUTPUT ${_guide_pdf}
  COMMAND ${Python3_EXECUTABLE} ${_guide_source}/build_guide.py ${_guide_source}/en/guide.html
          ${_guide_errors} ${_guide_pdf} ${CMAKE_CURRENT_BINARY_DIR}/guide
  DEPENDS ${_guide_files} ${_guide_errors}
  COMMENT "Printing the user guide")
list(APPEND _data_outputs ${_guide_pdf})
