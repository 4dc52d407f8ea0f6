# Regenerates Control.vk into OUT and fails when it differs from the committed file.
execute_process(COMMAND ${PYTHON} ${EXAMPLES}/gen_control.py OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gen_control.py failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXAMPLES}/Control.vk RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "examples/Control.vk differs from what examples/gen_control.py writes")
endif()
