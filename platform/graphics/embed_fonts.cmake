# Writes the two font files as byte arrays into one C++ source (run with cmake -P).
function(qm_bytes_of path var)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" hex "${hex}")
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()
qm_bytes_of("${REGULAR}" regular)
qm_bytes_of("${BOLD}" bold)
file(WRITE "${OUT}" "// Generated from the Liberation Sans 2 font files.\n#include <cstddef>\nnamespace qm::fonts {\n"
  "extern const unsigned char kRegular[] = {\n${regular}};\nextern const std::size_t kRegularSize = sizeof(kRegular);\n"
  "extern const unsigned char kBold[] = {\n${bold}};\nextern const std::size_t kBoldSize = sizeof(kBold);\n}\n")
