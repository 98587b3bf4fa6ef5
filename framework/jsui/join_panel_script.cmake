# Writes OUT as the concatenation of the "|"-separated PARTS (run with cmake -P).
string(REPLACE "|" ";" parts "${PARTS}")
set(text "")
foreach(p IN LISTS parts)
  file(READ "${p}" body)
  string(APPEND text "${body}\n")
endforeach()
file(WRITE "${OUT}" "${text}")
