# Runs one golden story through a player and compares its transcript.
#   cmake -DPLAYER=<command, arguments separated by |> -DKIT=<tsuzuri-cli>
#         -DCASE_DIR=<tests/golden/case> -DWORK_DIR=<scratch folder> -P run_golden.cmake
# The case folder holds story.src (the kit's source format, packed into the
# story folder's msg.txt by tsuzuri-cli pack), actions,
# expected.jsonl, and optionally args (extra player options, one a line),
# status (the exit status of a run that writes no exit line), message (a text
# its standard error must hold) and files/ (copied into the story folder beside
# msg.txt). The player is called as
#   <command> [args...] --actions <case>/actions <story folder>
# and must write exactly expected.jsonl on stdout and exit with the code of its
# last line. With -DFROM_SOURCE=ON the story folder gets story.src itself
# instead of msg.txt, and the transcript must be the same. With TSUZURI_BLESS=1 in the environment the actual transcript is
# written to expected.jsonl instead (scripts/bless-goldens), for review in
# git diff.

foreach(var PLAYER KIT CASE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_golden.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "|" ";" player "${PLAYER}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/story")
set(story "${WORK_DIR}/story")
if(IS_DIRECTORY "${CASE_DIR}/files")
  file(COPY "${CASE_DIR}/files/" DESTINATION "${story}")
endif()
if(EXISTS "${CASE_DIR}/story.src" AND FROM_SOURCE)
  # The story folder holds only its source: the player packs it in memory.
  file(COPY "${CASE_DIR}/story.src" DESTINATION "${story}")
elseif(EXISTS "${CASE_DIR}/story.src")
  execute_process(COMMAND "${KIT}" pack "${CASE_DIR}/story.src" -o "${story}/msg.txt"
                  RESULT_VARIABLE made ERROR_VARIABLE pack_err)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "pack failed on ${CASE_DIR}/story.src:\n${pack_err}")
  endif()
endif()

set(args "")
if(EXISTS "${CASE_DIR}/args")
  file(STRINGS "${CASE_DIR}/args" args)
endif()

execute_process(COMMAND ${player} ${args} --actions "${CASE_DIR}/actions" "${story}"
                OUTPUT_FILE "${WORK_DIR}/actual.jsonl" ERROR_VARIABLE err RESULT_VARIABLE status)

file(READ "${WORK_DIR}/actual.jsonl" actual)
if("$ENV{TSUZURI_BLESS}" STREQUAL "1")
  file(WRITE "${CASE_DIR}/expected.jsonl" "${actual}")
endif()
file(READ "${CASE_DIR}/expected.jsonl" expected)
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u "${CASE_DIR}/expected.jsonl" "${WORK_DIR}/actual.jsonl"
                  OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "transcript differs from expected.jsonl:\n${diff}\nstderr:\n${err}")
endif()

# A run that an action stops (a failed expectation) writes no exit line: its
# folder's file status holds the exit status instead.
string(REGEX MATCH "\"ev\":\"exit\",(\"record\":[0-9]+,)?\"code\":([0-9]+)" exit_line "${expected}")
if(exit_line)
  set(expected_status ${CMAKE_MATCH_2})
elseif(EXISTS "${CASE_DIR}/status")
  file(STRINGS "${CASE_DIR}/status" expected_status LIMIT_COUNT 1)
else()
  message(FATAL_ERROR "expected.jsonl has no exit line, and the case has no status file")
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}\nstderr:\n${err}")
endif()
if(EXISTS "${CASE_DIR}/message")
  file(STRINGS "${CASE_DIR}/message" message LIMIT_COUNT 1)
  string(FIND "${err}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks \"${message}\":\n${err}")
  endif()
endif()
