# Third-party libraries, each behind one imported target so that a subsystem
# links exactly what it uses.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

# wxWidgets: the headless subsystems link base, xml and (for wxImage) core;
# the window subsystems add the rest.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS base xml net)
add_library(vostrell_wxbase INTERFACE)
target_include_directories(vostrell_wxbase SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(vostrell_wxbase INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(vostrell_wxbase INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(vostrell_wxbase INTERFACE ${wxWidgets_LIBRARIES} Threads::Threads)
unset(wxWidgets_LIBRARIES)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base xml)
add_library(vostrell_wxcore INTERFACE)
target_link_libraries(vostrell_wxcore INTERFACE vostrell_wxbase ${wxWidgets_LIBRARIES})
unset(wxWidgets_LIBRARIES)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS richtext html aui adv core base xml)
add_library(vostrell_wxgui INTERFACE)
target_link_libraries(vostrell_wxgui INTERFACE vostrell_wxcore ${wxWidgets_LIBRARIES})
unset(wxWidgets_LIBRARIES)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(XERCES REQUIRED IMPORTED_TARGET xerces-c)
find_library(XALAN_C_LIBRARY NAMES xalan-c REQUIRED)
find_library(XALAN_MSG_LIBRARY NAMES xalanMsg REQUIRED)
add_library(vostrell_xalan INTERFACE)
target_link_libraries(vostrell_xalan INTERFACE ${XALAN_C_LIBRARY} ${XALAN_MSG_LIBRARY} PkgConfig::XERCES)

if(VOSTRELL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
