# SPDX-License-Identifier: MIT
# What a build costs: unity builds for the libraries and the tests, and the
# tests' own sources built for debugging rather than for speed.

# A unity build compiles a target's sources in batches, so the headers they
# share are parsed once a batch. The sanitizer build compiles one file a unit,
# so a file that forgets an include still fails there.
if(TSUZURI_SANITIZE)
  set(tsuzuri_unity_default OFF)
else()
  set(tsuzuri_unity_default ON)
endif()
option(TSUZURI_UNITY "Compile each target's sources in batches (unity build)"
       ${tsuzuri_unity_default})
set(TSUZURI_UNITY_BATCH_SIZE 8 CACHE STRING "How many sources a unity batch holds at most")
set(CMAKE_UNITY_BUILD ${TSUZURI_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TSUZURI_UNITY_BATCH_SIZE})

# The test programs' own sources: the libraries they test keep the build's
# optimisation, while the tests themselves only call and compare. Unoptimised
# they build about 13 % cheaper than at -Og and the suite runs as fast.
set(TSUZURI_TEST_OPTIMIZE -O0 CACHE STRING
    "Optimisation of the tests' own sources in Release and RelWithDebInfo builds (empty: the build's own)")

# tsuzuri_test_compile_options() applies TSUZURI_TEST_OPTIMIZE to every target
# defined below the calling folder.
function(tsuzuri_test_compile_options)
  if(TSUZURI_TEST_OPTIMIZE)
    # After the configuration's -O2, so it is the level the compiler takes.
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo>:${TSUZURI_TEST_OPTIMIZE}>")
  endif()
endfunction()

# tsuzuri_no_unity_for_command_lines() keeps the programs' command-line code one
# file a unit for now: it is changing, and its file-local names are not yet
# kept apart from their neighbours'.
function(tsuzuri_no_unity_for_command_lines)
  foreach(target tsuzuri_cli_lib tsuzuri_args tsuzuri-cli tsuzuri)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
  if(TARGET tsuzuri_desktop_lib)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/src/desktop/desktop_args.cpp
                                TARGET_DIRECTORY tsuzuri_desktop_lib
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
