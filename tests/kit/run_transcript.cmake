# SPDX-License-Identifier: MIT
# Plays the built demo story with a case's actions and compares the events
# with the recorded transcript.
#   cmake -DPLAYER=<tsuzuri-cli> -DSTORY=<demo folder> -DCASE_DIR=<case> -DOUT=<file>
#         -P run_transcript.cmake
# With TSUZURI_BLESS=1 in the environment the actual events are written to
# expected.jsonl instead (scripts/bless-goldens).
execute_process(COMMAND "${PLAYER}" run --actions "${CASE_DIR}/actions" "${STORY}"
                OUTPUT_FILE "${OUT}" ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ "${OUT}" actual)
if("$ENV{TSUZURI_BLESS}" STREQUAL "1")
  file(WRITE "${CASE_DIR}/expected.jsonl" "${actual}")
endif()
file(READ "${CASE_DIR}/expected.jsonl" expected)
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u "${CASE_DIR}/expected.jsonl" "${OUT}" OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "transcript differs from expected.jsonl:\n${diff}\nstderr:\n${err}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\nstderr:\n${err}")
endif()
