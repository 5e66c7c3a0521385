/*
 * A line is echoed if a stream is set, then it either raises the repeat count of the newest entry,
 * grows the ring or overwrites the oldest entry, and lines() reads back from first_.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace zep {

Log::Log(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

void Log::write(std::string line) {
  if (echo_) {
    std::fprintf(echo_, "%s\n", line.c_str());
    std::fflush(echo_);
  }
  ++written_;
  if (!ring_.empty()) {
    // While the ring grows, first_ is 0 and this is the last slot; full with 3 slots and first_ at
    // 1, it is (1 + 3 - 1) % 3 = 0.
    Entry& newest = ring_[(first_ + ring_.size() - 1) % ring_.size()];
    if (newest.text == line) {
      ++newest.times;
      return;
    }
  }
  if (ring_.size() < capacity_) {
    ring_.push_back({std::move(line), 1});
    return;
  }
  Entry& oldest = ring_[first_];
  // Repeats leave with their entry, so written_ stays equal to dropped_ plus the kept times.
  dropped_ += oldest.times;
  oldest.text = std::move(line);
  oldest.times = 1;
  first_ = (first_ + 1) % ring_.size();
}

std::vector<std::string> Log::lines() const {
  std::vector<std::string> out;
  out.reserve(ring_.size());
  for (size_t i = 0; i < ring_.size(); ++i) {
    const Entry& e = at(i);
    out.push_back(e.times == 1 ? e.text : e.text + " (" + std::to_string(e.times) + " times)");
  }
  return out;
}

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t Log::count(std::string_view fragment) const {
  size_t n = 0;
  for (const Entry& e : ring_)
    if (e.text.find(fragment) != std::string::npos) n += e.times;
  return n;
}

void Log::clear() {
  ring_.clear();
  first_ = 0;
  dropped_ = written_ = 0;
}

}  // namespace zep
