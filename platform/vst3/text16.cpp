/*
 * Converts text between UTF-8 and the host's 16-bit fields, one code point at a time, with both
 * directions bounded by the field's capacity.
 */
#include "platform/vst3/text16.h"

namespace qm {

// `capacity` must be at least 1, since the terminator is written even when no text fits.
void CopyText16(std::string_view text, vst3::char16* field, int capacity) {
  int n = 0;
  for (size_t i = 0; i < text.size() && n < capacity - 1;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t code = c;
    int extra = 0;
    // The lead byte gives the sequence length: C3 A9 starts as 3 with one byte to follow and
    // becomes (3 << 6) | 0x29 = 0xE9.
    if (c >= 0xF0) code = c & 0x07, extra = 3;
    else if (c >= 0xE0) code = c & 0x0F, extra = 2;
    else if (c >= 0xC0) code = c & 0x1F, extra = 1;
    ++i;
    for (; extra > 0 && i < text.size(); --extra, ++i)
      code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    field[n++] = code <= 0xFFFF ? static_cast<vst3::char16>(code) : u'?';
  }
  field[n] = 0;
}

std::string Text8(const vst3::char16* text, int capacity) {
  std::string out;
  for (int i = 0; i < capacity && text[i]; ++i) {
    const char32_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace qm
