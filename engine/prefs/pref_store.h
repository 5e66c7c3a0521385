// The persistent key/value preference store: string and integer values by key, on SQLite.
// Reads come from memory, so they always see the latest value set. A write goes to disk at
// once (WAL, synchronous) when it can; when it cannot (another program holds the file's
// write lock, the disk is full) it waits in memory and is retried every few frames (tick),
// in order and one value per key, and a last time when the store closes; what another
// process's lock still keeps out then is saved in a small journal beside the file
// (NAME.waiting-…) that the next start applies. Statements are prepared once with bound
// parameters. Only a regular file is ever opened (or created): a folder or device at the
// path is left alone and the run keeps its values in memory. A file that fails its checks
// is salvaged: every readable record is copied into a fresh store, then the old file (with
// its WAL) is moved aside, and the log says how many records were kept. A sound file that
// cannot be written (a read-only file or folder, a full disk) is read, and the run's
// changes stay in memory; one locked by another process is tried again now and then, and
// becomes writable when the lock goes. The game never stops on the store.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zep {

class Log;

class PrefStore {
 public:
  using Value = std::variant<int, std::string>;

  enum class Mode {
    OnDisk,      // changes are written to the file
    ReadOnly,    // the file's values were read; changes are kept in memory only
    MemoryOnly,  // no file: inMemory(), or nothing could be read
  };

  // Opens (creating folders and the file as needed) the store at path.
  static std::unique_ptr<PrefStore> open(const std::string& path, Log& log);
  // A store that never touches the disk (tests, benchmarks).
  static std::unique_ptr<PrefStore> inMemory();
  // The default file: $XDG_DATA_HOME/zepholt/prefs.sqlite, else ~/.local/share/zepholt/…
  static std::string defaultPath();

  // Writes what still waits, waiting up to a few seconds for another program's lock
  // (flushBeforeExit).
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A key that is absent, or holds the other kind of value, reads as the default.
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  int getInt(std::string_view key, int fallback = 0) const;
  bool hasKey(std::string_view key) const;
  // How many reads (getString, getInt, hasKey) the store has served: what a screen costs.
  std::uint64_t readCount() const { return reads_; }

  // Memory holds the change at once. Returns false while it waits to be written to the file
  // (it is retried); true once it is on disk, or when the store has no file to write.
  bool setString(std::string_view key, std::string_view value);
  bool setInt(std::string_view key, int value);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // Once per frame: retries the waiting changes, at most once every few frames after a
  // failure. Never waits for a lock; does nothing when no change waits.
  void tick();
  // Tries the waiting changes now, waiting up to `waitMs` for a lock; true when none waits.
  bool flush(int waitMs = 0);
  // What closing does, for a program about to end without closing (the display went away):
  // writes what waits, waiting up to two seconds for another program's lock, and keeps
  // what still cannot be written in a journal beside the file. True when nothing is lost.
  bool flushBeforeExit();
  // Changes not yet on disk (one per key).
  size_t waitingChanges() const { return pending_.size(); }

  const std::map<std::string, Value, std::less<>>& all() const { return values_; }
  Mode mode() const { return mode_; }
  // The file that was read; empty in MemoryOnly mode.
  const std::string& path() const { return path_; }

 private:
  struct Db;
  // A change not yet on disk. No key and no value: every key was deleted.
  struct Change {
    std::optional<std::string> key;
    std::optional<Value> value;  // empty: the key was deleted
  };
  PrefStore();
  bool change(std::optional<std::string_view> key, const Value* value);
  bool writeWaiting();
  bool apply(const Change& c, std::string& error);
  // Opens the file for writing again after a lock kept it out; true once it is writable.
  bool reopen(int waitMs);
  // Journals left beside the file by runs that ended while a lock kept their changes out:
  // their changes join the waiting ones (and the values), oldest journal first.
  void readJournals();
  // Saves the waiting changes in a new journal beside the file; false when it cannot.
  bool writeJournal(std::string& written);

  std::map<std::string, Value, std::less<>> values_;
  std::vector<Change> pending_;
  std::unique_ptr<Db> db_;
  std::string path_;
  Log* log_ = nullptr;
  mutable std::uint64_t reads_ = 0;
  Mode mode_ = Mode::MemoryOnly;
  int failures_ = 0;    // failed attempts in a row
  int skipFrames_ = 0;  // ticks to let pass before the next attempt
  bool toldWaiting_ = false;
  bool lockedOut_ = false;             // ReadOnly only because another process held the lock
  std::vector<std::string> journals_;  // read journals, removed once their changes are written
  int reopenTicks_ = 0;
};

}  // namespace zep
