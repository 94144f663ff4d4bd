# SPDX-License-Identifier: MIT
# The version both programs print: the project's own, plus the checkout's
# git description when there is one (read when the build is configured).
find_package(Git QUIET)
set(TSUZURI_GIT_DESCRIPTION "")
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} describe --always --dirty
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE TSUZURI_GIT_DESCRIPTION
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
configure_file(${PROJECT_SOURCE_DIR}/src/version/version.cpp.in
               ${CMAKE_BINARY_DIR}/generated/version.cpp @ONLY)
add_library(tsuzuri_version STATIC ${CMAKE_BINARY_DIR}/generated/version.cpp)
target_include_directories(tsuzuri_version PUBLIC ${PROJECT_SOURCE_DIR}/src)
set_target_properties(tsuzuri_version PROPERTIES POSITION_INDEPENDENT_CODE ON)
