#include "engine/core/log.h"

namespace zep {

void Log::write(std::string line) {
  if (echo_) {
    std::fprintf(echo_, "%s\n", line.c_str());
    std::fflush(echo_);
  }
  lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t Log::count(std::string_view fragment) const {
  size_t n = 0;
  for (const auto& line : lines_)
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace zep
