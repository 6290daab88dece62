# Extracts the translatable texts of SOURCE_DIR and checks that the merged
# German and Spanish catalogues of CATALOGUE_DIR translate every one.
file(GLOB _sources ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(_pot ${WORK_DIR}/model-texts.pot)
execute_process(
  COMMAND ${XGETTEXT} --keyword=_ --keyword=StepText --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --language=C++ --from-code=UTF-8 --force-po -o ${_pot} ${_sources}
  RESULT_VARIABLE _result ERROR_VARIABLE _error)
if(_result)
  message(FATAL_ERROR "xgettext failed: ${_error}")
endif()
set(_missing "")
foreach(_lang German Spanish)
  set(_po ${CATALOGUE_DIR}/${_lang}.po)
  if(NOT EXISTS ${_po})
    message(FATAL_ERROR "no merged catalogue ${_po}: build the data first")
  endif()
  execute_process(COMMAND ${MSGCMP} ${_po} ${_pot}
    RESULT_VARIABLE _result ERROR_VARIABLE _error OUTPUT_VARIABLE _output)
  if(_result)
    string(REGEX REPLACE "[^\n]*warning: this message is not used[^\n]*\n" "" _error "${_error}")
    string(APPEND _missing "${_lang}:\n${_error}\n")
  endif()
endforeach()
if(_missing)
  message(FATAL_ERROR "texts without translation (see ${_pot}):\n${_missing}")
endif()
