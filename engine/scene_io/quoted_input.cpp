/*
 * Copies text byte by byte into a form fit for a one-line message, choosing the cut first and
 * escaping afterwards, so an escape is never split.
 */
#include "engine/scene_io/quoted_input.h"

#include <cstdio>

namespace zep {

std::string quotedInput(std::string_view raw, size_t limit) {
  size_t keep = raw.size();
  if (keep > limit) {
    // raw[keep] is the first byte dropped. With limit 80 and a two-byte character at 79 and 80,
    // keep backs up to 79.
    keep = limit;
    // Never end inside a UTF-8 sequence: back up over continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(raw[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out;
  out.reserve(keep + 16);
  for (size_t i = 0; i < keep; ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (keep < raw.size()) out += "… (" + std::to_string(raw.size()) + " bytes)";
  return out;
}

}  // namespace zep
