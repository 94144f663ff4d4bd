# SPDX-License-Identifier: MIT
# cmake -DSCDOC=... -DSOURCE=page.scd -DSECTION=1 -DOUTPUT=page -P scdoc.cmake
# The sources name the pages in section 1; another section renames both pages.
file(READ ${SOURCE} text)
string(REGEX REPLACE "(tsuzuri(-cli)?\\*?)\\(1\\)" "\\1(${SECTION})" text "${text}")
set(input ${OUTPUT}.scd)
file(WRITE ${input} "${text}")
execute_process(COMMAND ${SCDOC} INPUT_FILE ${input} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
file(REMOVE ${input})
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
