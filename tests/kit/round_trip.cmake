# SPDX-License-Identifier: MIT
# unpack then pack reproduces the demo's msg.txt byte for byte.
#   cmake -DCLI=<tsuzuri-cli> -DSTORY=<demo folder> -DWORK=<scratch> -P round_trip.cmake
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CLI}" unpack "${STORY}/msg.txt" -o "${WORK}/story.src"
                RESULT_VARIABLE unpacked)
execute_process(COMMAND "${CLI}" pack "${WORK}/story.src" -o "${WORK}/msg.txt"
                RESULT_VARIABLE packed)
if(NOT unpacked EQUAL 0 OR NOT packed EQUAL 0)
  message(FATAL_ERROR "unpack ${unpacked}, pack ${packed}")
endif()
file(SHA256 "${STORY}/msg.txt" before)
file(SHA256 "${WORK}/msg.txt" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the repacked msg.txt differs from the original")
endif()

# Unpacked, the records that jumps reach are named and the jumps name them;
# with --numbers the jumps keep their numbers. Both pack back byte for byte.
file(READ "${WORK}/story.src" named)
execute_process(COMMAND "${CLI}" unpack --numbers "${STORY}/msg.txt" -o "${WORK}/numbers.src"
                RESULT_VARIABLE unpacked)
execute_process(COMMAND "${CLI}" pack "${WORK}/numbers.src" -o "${WORK}/numbers.txt"
                RESULT_VARIABLE packed)
file(READ "${WORK}/numbers.src" numbers)
file(SHA256 "${WORK}/numbers.txt" after_numbers)
if(NOT named MATCHES "\\\\#{@r[0-9]+}" OR NOT named MATCHES "\n@r[0-9]+\n"
   OR numbers MATCHES "{@" OR NOT unpacked EQUAL 0 OR NOT packed EQUAL 0
   OR NOT after_numbers STREQUAL before)
  message(FATAL_ERROR "named and numbered sources: unpack ${unpacked}, pack ${packed}")
endif()

# The default names: pack writes msg.txt and unpack reads it, in the current folder.
file(REMOVE "${WORK}/msg.txt")
execute_process(COMMAND "${CLI}" pack story.src WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE packed)
execute_process(COMMAND "${CLI}" unpack WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE source
                RESULT_VARIABLE unpacked)
file(SHA256 "${WORK}/msg.txt" after_default)
if(NOT packed EQUAL 0 OR NOT unpacked EQUAL 0 OR NOT after_default STREQUAL before
   OR NOT source MATCHES "^# tsuzuri story source, unpacked from msg.txt \\(")
  message(FATAL_ERROR "default names: pack ${packed}, unpack ${unpacked}")
endif()

# A usage error is status 2; a refused source is status 1 and names its place.
execute_process(COMMAND "${CLI}" pack RESULT_VARIABLE usage OUTPUT_QUIET ERROR_QUIET)
file(WRITE "${WORK}/bad.src" "ok\n{nope}\n")
execute_process(COMMAND "${CLI}" pack bad.src -o bad.txt WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE refused ERROR_VARIABLE err)
if(NOT usage EQUAL 2 OR NOT refused EQUAL 1 OR NOT err MATCHES "^bad.src:2:1: error: unknown escape"
   OR EXISTS "${WORK}/bad.txt")
  message(FATAL_ERROR "usage ${usage}, refused ${refused}: ${err}")
endif()
