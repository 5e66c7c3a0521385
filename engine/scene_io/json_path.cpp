#include "engine/scene_io/json_path.h"

#include "engine/scene_io/quoted_input.h"

namespace zep {

void JsonPath::append(std::string& out, const Segment& s) {
  out += '/';
  if (!s.isKey) {
    out += std::to_string(s.index);
    return;
  }
  // JSON pointer escapes: "~" is "~0" and "/" is "~1". A key is outside input: it is
  // shown escaped and cut short like any quoted text.
  for (char c : quotedInput(s.key)) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
}

std::string JsonPath::text() const {
  std::string out;
  for (const Segment& s : segments_) append(out, s);
  return out;
}

std::string JsonPath::text(std::string_view key) const {
  std::string out = text();
  append(out, {key, 0, true});
  return out;
}

std::string JsonPath::text(size_t index) const {
  std::string out = text();
  append(out, {{}, index, false});
  return out;
}

}  // namespace zep
