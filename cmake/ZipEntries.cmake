# Shared by the scripts that pack archives (cmake -P): writes the zip archive
# OUTPUT from NAMES (entries relative to FOLDER, one a line), under a
# temporary name renamed when complete, so a failed run never leaves half an
# archive. LABEL names the calling script in the error.
function(vostrell_zip_entries folder names output zip label)
  get_filename_component(_dir ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${_dir})
  set(_list ${output}.entries)
  set(_tmp ${output}.tmp)
  file(WRITE ${_list} "${names}")
  file(REMOVE ${_tmp})
  execute_process(COMMAND ${zip} -q -X ${_tmp} -@
                  WORKING_DIRECTORY ${folder}
                  INPUT_FILE ${_list}
                  RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    file(REMOVE ${_tmp})
    message(FATAL_ERROR "${label}: zip failed (${_result})")
  endif()
  file(RENAME ${_tmp} ${output})
  file(REMOVE ${_list})
endfunction()
