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

# vostrell_test(<subsystem> [GUI] [NAME <name>] [SHARDS <n>] [LIBS <targets>...]
#               [SOURCES <files>...])
# One test executable a subsystem (every .cpp of tests/<subsystem>/ unless
# SOURCES is given), registered with CTest under the subsystem's label.
# Headless tests run with no display at all; GUI tests get the label "gui"
# too and each runs on an Xvfb display of its own (scripts/own-display.sh),
# so that they run side by side without typing into each other's windows.
# SHARDS n registers the executable as n CTest tests (<name>, <name>_1, …),
# each running a share of its tests, so that a long program doesn't hold up
# ctest --parallel.
function(vostrell_test subsystem)
  cmake_parse_arguments(ARG "GUI" "NAME;SHARDS" "LIBS;SOURCES" ${ARGN})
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
  set(_env "VOSTRELL_DATA_DIR=${VOSTRELL_BUILD_DATA_DIR}"
           "VOSTRELL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # Every test program runs in a session of its own (scripts/own-session.sh):
  # the transfer engine's lowest-priority workers then share the processor
  # with the program's own threads, not with every program of the run.
  if(ARG_GUI)
    set(_command ${CMAKE_SOURCE_DIR}/scripts/own-session.sh ${CMAKE_SOURCE_DIR}/scripts/own-display.sh
                 $<TARGET_FILE:${_name}>)
    set(_labels "${subsystem};gui")
  else()
    set(_command ${CMAKE_SOURCE_DIR}/scripts/own-session.sh $<TARGET_FILE:${_name}>)
    list(APPEND _env "DISPLAY=" "WAYLAND_DISPLAY=")
    set(_labels "${subsystem}")
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  # A time-out stops a program that hangs, never one that is slow because
  # the machine is shared: the longest programs took under 6 minutes beside
  # 2 x nproc busy loops and six other builds and test runs (a machine four
  # times oversubscribed), well under half of it. The sanitizers slow the
  # publication and window tests several times over.
  set(_timeout 1200)
  if(VOSTRELL_SANITIZE)
    set(_timeout 4800)
  endif()
  math(EXPR _last "${ARG_SHARDS} - 1")
  foreach(_shard RANGE 0 ${_last})
    if(_shard EQUAL 0)
      set(_test ${_name})
    else()
      set(_test ${_name}_${_shard})
    endif()
    set(_test_env ${_env})
    if(ARG_SHARDS GREATER 1)
      list(APPEND _test_env "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${_shard}")
    endif()
    add_test(NAME ${_test} COMMAND ${_command} --gtest_color=no)
    set_tests_properties(${_test} PROPERTIES LABELS "${_labels}" ENVIRONMENT "${_test_env}" TIMEOUT ${_timeout})
  endforeach()
endfunction()
