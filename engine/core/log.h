// Diagnostic log of one App: every line is kept for tests and the runner's report, and is
// also written to stderr (or a file) when asked. Not for per-frame chatter: each line
// allocates.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class Log {
 public:
  void write(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear() { lines_.clear(); }

  // Echo every new line to this stream (stderr, a file) as well; nullptr stops echoing.
  void echoTo(std::FILE* stream) { echo_ = stream; }

 private:
  std::vector<std::string> lines_;
  std::FILE* echo_ = nullptr;
};

}  // namespace zep
