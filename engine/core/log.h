// Diagnostic log of one App. In memory it keeps a bounded ring of the newest lines (for
// tests and the runner's report), with the count of older lines that fell out of it; a line
// written again right after itself (the same complaint every frame) is kept once with a
// count. The full stream, every line as written, goes only where echoTo sends it (stderr,
// the runner's --log file). Not for per-frame chatter: each line allocates.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class Log {
 public:
  static constexpr size_t kDefaultCapacity = 1000;
  explicit Log(size_t capacity = kDefaultCapacity);

  void write(std::string line);

  // The kept lines, oldest first. A line written n > 1 times in a row reads
  // "<line> (n times)".
  std::vector<std::string> lines() const;
  // Lines written that are no longer kept (each repeat counts).
  size_t dropped() const { return dropped_; }
  // Every line written since the start (or the last clear), repeats included.
  size_t written() const { return written_; }
  // Over the kept lines, repeats included.
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear();

  // Echo every new line to this stream (stderr, a file) as well; nullptr stops echoing.
  void echoTo(std::FILE* stream) { echo_ = stream; }

 private:
  struct Entry {
    std::string text;
    size_t times = 1;
  };
  const Entry& at(size_t i) const { return ring_[(first_ + i) % ring_.size()]; }

  size_t capacity_;
  std::vector<Entry> ring_;  // grows to capacity_, then the oldest entry is overwritten
  size_t first_ = 0;         // index of the oldest entry once the ring is full
  size_t dropped_ = 0, written_ = 0;
  std::FILE* echo_ = nullptr;
};

}  // namespace zep
