// Inside the preference store: one SQLite connection to the store's file, its prepared
// statements, and what opening it found. Only the store's own sources include this.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/prefs/pref_store.h"

namespace zep {

// The row kinds of the prefs table.
constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// What to do with a file that could not be opened as a store.
enum class Verdict {
  Ok,
  NotAFile,   // something other than a regular file is at the path: never touched
  MoveAside,  // the file itself is bad: keep it under another name, start fresh
  NoDisk,     // the file may be fine but cannot be written now (read-only, disk full)
};

struct Outcome {
  Verdict verdict = Verdict::Ok;
  std::string reason;
  bool busy = false;  // NoDisk because another process holds the file's lock
};

struct PrefStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  ~Db() {
    for (sqlite3_stmt* s : {upsert, remove, removeAll, begin, commit, rollback})
      sqlite3_finalize(s);
    sqlite3_close_v2(handle);  // the last connection checkpoints and removes the WAL
  }

  // Opens the file at path as a store and loads its rows into values, waiting up to waitMs
  // for another process's lock.
  Outcome open(const std::string& path, std::map<std::string, Value, std::less<>>& values, Log& log,
               int waitMs = 1000);
  // Reads a file that cannot be written, without changing anything on disk: no lock, no
  // journal, no shared-memory file is created. Only the checks and the rows.
  Outcome openReadOnly(const std::string& path, std::map<std::string, Value, std::less<>>& values);

 private:
  Outcome checkSchema(bool mayInitialise, bool recheck = true);
  Outcome load(std::map<std::string, Value, std::less<>>& values);
};

}  // namespace zep
