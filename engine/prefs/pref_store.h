// The persistent key/value preference store: string and integer values by key, on SQLite.
// Reads come from memory; every write is on disk (WAL, synchronous) before the call
// returns. Statements are prepared once with bound parameters. A file that is corrupt or
// unreadable is moved aside (logged) and a fresh store starts: the game never stops on it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace zep {

class Log;

class PrefStore {
 public:
  using Value = std::variant<int, std::string>;

  // Opens (creating folders and the file as needed) the store at path.
  static std::unique_ptr<PrefStore> open(const std::string& path, Log& log);
  // A store that never touches the disk (tests, benchmarks).
  static std::unique_ptr<PrefStore> inMemory();
  // The default file: $XDG_DATA_HOME/zepholt/prefs.sqlite, else ~/.local/share/zepholt/…
  static std::string defaultPath();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A key that is absent, or holds the other kind of value, reads as the default.
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  int getInt(std::string_view key, int fallback = 0) const;
  bool hasKey(std::string_view key) const;
  // How many reads (getString, getInt, hasKey) the store has served: what a screen costs.
  std::uint64_t readCount() const { return reads_; }

  // Returns false (and logs) if the write could not be made durable; memory still holds it.
  bool setString(std::string_view key, std::string_view value);
  bool setInt(std::string_view key, int value);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  const std::map<std::string, Value, std::less<>>& all() const { return values_; }
  // Empty when no file backs the store (inMemory(), or open() had to fall back to memory).
  const std::string& path() const { return path_; }

 private:
  struct Db;
  PrefStore();
  bool write(std::string_view key, const Value& value);

  std::map<std::string, Value, std::less<>> values_;
  std::unique_ptr<Db> db_;
  std::string path_;
  Log* log_ = nullptr;
  mutable std::uint64_t reads_ = 0;
};

}  // namespace zep
