// Where the reader is inside a JSON document, kept as a stack of keys and indices so that
// walking a large scene costs no string building; text() formats it as a JSON pointer
// ("/objects/3/components/0/fields/time") only when an error needs it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class JsonPath {
 public:
  // Segments must outlive their place on the stack (keys of the document being read).
  void push(std::string_view key) { segments_.push_back({key, 0, true}); }
  void push(size_t index) { segments_.push_back({{}, index, false}); }
  void pop() { segments_.pop_back(); }

  std::string text() const;
  // The path with one more key or index, without changing the stack.
  std::string text(std::string_view key) const;
  std::string text(size_t index) const;

  // Pushes on construction, pops on destruction.
  class Scoped {
   public:
    Scoped(JsonPath& p, std::string_view key) : p_(p) { p_.push(key); }
    Scoped(JsonPath& p, size_t index) : p_(p) { p_.push(index); }
    ~Scoped() { p_.pop(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    JsonPath& p_;
  };

 private:
  struct Segment {
    std::string_view key;
    size_t index;
    bool isKey;
  };
  static void append(std::string& out, const Segment& s);
  std::vector<Segment> segments_;
};

}  // namespace zep
