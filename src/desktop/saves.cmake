# SPDX-License-Identifier: MIT
# The reader's own files without a toolkit: the safe reads and writes the
# desktop keeps its saves and settings with, over the reader library's save
# format. Included by the desktop's CMake file and by the fuzz targets, which
# build no Qt.
find_package(nlohmann_json 3 REQUIRED)
set(tsuzuri_saves_sources
  ${CMAKE_CURRENT_LIST_DIR}/own_file.cpp)
add_library(tsuzuri_saves STATIC ${tsuzuri_saves_sources})
get_filename_component(tsuzuri_saves_src ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
target_include_directories(tsuzuri_saves PUBLIC ${tsuzuri_saves_src})
target_link_libraries(tsuzuri_saves PUBLIC tsuzuri_core tsuzuri_reader)
# The reader library's words, collected into the desktop's translations.
file(GLOB tsuzuri_reader_word_sources ${tsuzuri_saves_src}/reader/save_*.cpp ${tsuzuri_saves_src}/reader/words.h)
