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
