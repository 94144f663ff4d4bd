# SPDX-License-Identifier: MIT
# The reader's files without a toolkit: the quick save's format and checks,
# and the safe reads and writes of the reader's own files. Included by the
# desktop's CMake file and by the fuzz targets, which build no Qt.
find_package(nlohmann_json 3 REQUIRED)
set(tsuzuri_saves_sources
  ${CMAKE_CURRENT_LIST_DIR}/own_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/words.cpp)
add_library(tsuzuri_saves STATIC ${tsuzuri_saves_sources})
get_filename_component(tsuzuri_saves_src ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
target_include_directories(tsuzuri_saves PUBLIC ${tsuzuri_saves_src})
target_link_libraries(tsuzuri_saves PUBLIC tsuzuri_core tsuzuri_reader tsuzuri_kit PRIVATE nlohmann_json::nlohmann_json)
