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
