# Golden stories: every folder of tests/golden that holds an expected.jsonl.
# tsuzuri_add_golden_tests(<prefix> <command> [arguments...]) adds one test per
# story, named <prefix>.<story>, that runs the command as a player (see
# run_golden.cmake for how it is called). Other players reuse it, e.g.
#   include(${PROJECT_SOURCE_DIR}/tests/golden/golden.cmake)
#   tsuzuri_add_golden_tests(desktop_golden $<TARGET_FILE:tsuzuri> --no-audio --events -)
# The test names are left in <prefix>_TESTS for set_tests_properties. With
# TSUZURI_GOLDEN_FROM_SOURCE set ON the player gets a folder holding only story.src.
# The stories named in TSUZURI_GOLDEN_EXCEPT are left out, for a player that
# cannot play them (say why where it is set).

set(TSUZURI_GOLDEN_DIR ${CMAKE_CURRENT_LIST_DIR})

function(tsuzuri_add_golden_tests prefix)
  string(JOIN "|" player ${ARGN})
  file(GLOB expected_files CONFIGURE_DEPENDS ${TSUZURI_GOLDEN_DIR}/*/expected.jsonl)
  set(names "")
  foreach(expected ${expected_files})
    get_filename_component(case_dir ${expected} DIRECTORY)
    get_filename_component(case ${case_dir} NAME)
    if(case IN_LIST TSUZURI_GOLDEN_EXCEPT)
      continue()
    endif()
    add_test(NAME ${prefix}.${case}
             COMMAND ${CMAKE_COMMAND} "-DPLAYER=${player}"
                     -DKIT=$<TARGET_FILE:tsuzuri-cli> -DCASE_DIR=${case_dir}
                     -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/golden/${prefix}/${case}
                     -DFROM_SOURCE=${TSUZURI_GOLDEN_FROM_SOURCE}
                     -P ${TSUZURI_GOLDEN_DIR}/run_golden.cmake)
    list(APPEND names ${prefix}.${case})
  endforeach()
  set(${prefix}_TESTS ${names} PARENT_SCOPE)
endfunction()
