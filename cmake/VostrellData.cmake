# Helpers for the libraries and tests of every subsystem.

# vostrell_library(<name> [DEPS <targets>...])
# One static library per subsystem folder: every .cpp of the folder is a
# source, the folder's parent (src/) is the include root, so code includes
# "foundation/Trace.h".
function(vostrell_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vostrell_test(<subsystem> [GUI] [LIBS <targets>...] [SOURCES <files>...])
# One test executable a subsystem (every .cpp of tests/<subsystem>/ unless
# SOURCES is given), registered with CTest under the subsystem's label.
# Headless tests run with no display at all; GUI tests get the label "gui"
# too and need the Xvfb display that scripts/test.sh provides.
function(vostrell_test subsystem)
  cmake_parse_arguments(ARG "GUI" "NAME" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(_srcs ${ARG_SOURCES})
  else()
    file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(ARG_NAME)
    set(_name ${ARG_NAME})
  else()
    set(_name test_${subsystem})
  endif()
  add_executable(${_name} ${_srcs})
  if(ARG_GUI)
    target_link_libraries(${_name} PRIVATE vostrell_testmain_gui ${ARG_LIBS})
  else()
    target_link_libraries(${_name} PRIVATE vostrell_testmain ${ARG_LIBS})
  endif()
  target_include_directories(${_name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME ${_name} COMMAND ${_name} --gtest_color=no)
  set(_env "VOSTRELL_DATA_DIR=${VOSTRELL_BUILD_DATA_DIR}"
           "VOSTRELL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_GUI)
    # Window tests share one Xvfb display, where simulated mouse and keyboard
    # input goes to whichever window has the focus: they take turns, while
    # headless tests run beside them.
    set_tests_properties(${_name} PROPERTIES LABELS "${subsystem};gui"
                                             RESOURCE_LOCK xvfb_display)
  else()
    list(APPEND _env "DISPLAY=" "WAYLAND_DISPLAY=")
    set_tests_properties(${_name} PROPERTIES LABELS "${subsystem}")
  endif()
  set_tests_properties(${_name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 600)
endfunction()
