# SPDX-License-Identifier: MIT
# Runs the generator and fails when its output differs from the committed table.
execute_process(COMMAND ${GEN} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen_cp932_table failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${TABLE} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${TABLE} is not what glibc's CP932 gives today; "
                      "rebuild it with: cmake --build build --target regenerate_cp932_table")
endif()
