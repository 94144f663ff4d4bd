# SPDX-License-Identifier: MIT
# Writes OUT: the text of FILES (separated by |) one after another, so the
# site's font can be cut down to the characters the player may say.
string(REPLACE "|" ";" files "${FILES}")
file(WRITE "${OUT}" "")
foreach(file ${files})
  file(READ "${file}" text)
  file(APPEND "${OUT}" "${text}")
endforeach()
