// Text from a scene or template file as it may appear inside an error message: control
// characters (a NUL would cut the message short, a carriage return would rewrite the
// line) and backslashes escaped, and no more than the first ~80 characters, so a huge
// string in a file cannot make a huge message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zep {

inline constexpr size_t kQuotedInputChars = 80;

// The escaped text, cut after `limit` bytes of input (at a character boundary) with
// "…" and the input's full length appended. No quotes are added.
std::string quotedInput(std::string_view raw, size_t limit = kQuotedInputChars);

}  // namespace zep
