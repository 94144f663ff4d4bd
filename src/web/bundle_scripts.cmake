# SPDX-License-Identifier: MIT
# The site's page with its own scripts as one file, so that a browser on
# HTTP/1.1 (six requests at a time) gets them in the first round of requests.
# The page's scripts, in index.html's order, are joined into OUT_DIR/SCRIPT;
# index.html's tags for them become one tag for it, after the player's loader
# (LOADER, a file of its own: the scripts only use it once they have all run).
# The stylesheet STYLE goes into index.html itself, a request less again.
#   cmake -DPAGE_DIR=... -DOUT_DIR=... -DSCRIPT=... -DLOADER=... -DSTYLE=... -P bundle_scripts.cmake
file(READ ${PAGE_DIR}/index.html html)
set(style_tag "<link rel=\"stylesheet\" href=\"${STYLE}\">\n")
string(FIND "${html}" "${style_tag}" style_at)
if(style_at EQUAL -1)
  message(FATAL_ERROR "${PAGE_DIR}/index.html does not link ${STYLE}")
endif()
file(READ ${PAGE_DIR}/${STYLE} style)
string(REPLACE "${style_tag}" "<style>\n${style}</style>\n" html "${html}")
string(REGEX MATCHALL "<script src=\"[^\"]+\"></script>\n" tags "${html}")
if(NOT tags)
  message(FATAL_ERROR "${PAGE_DIR}/index.html names no scripts")
endif()
set(joined "")
set(first TRUE)
foreach(tag IN LISTS tags)
  string(REGEX REPLACE "<script src=\"([^\"]+)\"></script>\n" "\\1" name "${tag}")
  if(first)
    string(REPLACE "${tag}" "@page scripts@" html "${html}")
    set(first FALSE)
  else()
    string(REPLACE "${tag}" "" html "${html}")
  endif()
  if(name STREQUAL LOADER)
    continue()
  endif()
  file(READ ${PAGE_DIR}/${name} text)
  # Each file ends its statements itself; a line between keeps them apart.
  string(APPEND joined "${text}\n")
endforeach()
string(REPLACE "@page scripts@" "<script src=\"${LOADER}\"></script>\n<script src=\"${SCRIPT}\"></script>\n"
       html "${html}")
file(WRITE ${OUT_DIR}/${SCRIPT} "${joined}")
file(WRITE ${OUT_DIR}/index.html "${html}")
