// Changes to the preference store. Memory takes a change at once; the file gets it in one
// transaction together with every change still waiting. A write never waits for a lock
// held elsewhere (busy timeout 0): it fails at once, the change waits, and tick() tries
// again after a few frames, backing off while the failures go on. One change per key
// waits — a later one replaces it — so what reaches the file is the latest value of each
// key, applied in the order the keys were last changed.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/pref_db.h"

namespace zep {

namespace {

// Frames let pass before the next attempt after n failures in a row: 1, 2, 4 … 32.
int backoffFrames(int failures) { return 1 << std::min(failures - 1, 5); }

// How long closing the store waits for another program to let go of the file.
constexpr int kCloseWaitMs = 2000;

// Ticks between attempts to open a file another process had locked (about a second).
constexpr int kReopenTicks = 60;

// sqlite3_bind_text binds NULL for a null pointer; an empty string must stay one.
const char* textOf(std::string_view s) { return s.data() ? s.data() : ""; }

// Runs a prepared statement to its end and resets it; the error text when it failed.
bool run(sqlite3* db, sqlite3_stmt* s, std::string& error) {
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);  // bound views must not outlive the call
  return rc == SQLITE_DONE;
}

}  // namespace

PrefStore::~PrefStore() { flushBeforeExit(); }

bool PrefStore::flushBeforeExit() {
  if (pending_.empty()) return true;
  if (lockedOut_ && !db_) reopen(kCloseWaitMs);
  if (flush(kCloseWaitMs)) return true;
  std::string journal;
  if (writeJournal(journal)) {
    log_->write("prefs: " + std::to_string(pending_.size()) + " changes could not be written to " +
                path_ + " before closing; they are kept in " + journal +
                " and written by the next start");
    pending_.clear();
    return true;
  }
  if (log_) {
    std::string keys;
    for (const Change& c : pending_) keys += (keys.empty() ? "" : ", ") + c.key.value_or("*");
    log_->write("prefs: " + std::to_string(pending_.size()) + " changes could not be written to " +
                path_ + " before closing: " + keys);
  }
  return false;
}

bool PrefStore::reopen(int waitMs) {
  auto db = std::make_unique<Db>();
  std::map<std::string, Value, std::less<>> loaded;
  if (db->open(path_, loaded, *log_, waitMs).verdict != Verdict::Ok) return false;
  // What is on disk now (another copy of the game may have written), with this run's
  // changes over it.
  for (const Change& c : pending_) {
    if (!c.key)
      loaded.clear();
    else if (c.value)
      loaded.insert_or_assign(*c.key, *c.value);
    else
      loaded.erase(*c.key);
  }
  values_ = std::move(loaded);
  db_ = std::move(db);
  mode_ = Mode::OnDisk;
  lockedOut_ = false;
  log_->write("prefs: " + path_ + " can be written now");
  writeWaiting();
  return true;
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end())
    it = values_.emplace(std::string(key), std::string(value)).first;
  else
    it->second = std::string(value);
  return change(key, &it->second);
}

bool PrefStore::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end())
    it = values_.emplace(std::string(key), value).first;
  else
    it->second = value;
  return change(key, &it->second);
}

bool PrefStore::deleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return change(key, nullptr);
}

bool PrefStore::deleteAll() {
  values_.clear();
  return change(std::nullopt, nullptr);
}

bool PrefStore::change(std::optional<std::string_view> key, const Value* value) {
  if (!db_ && !lockedOut_) return true;  // memory is all there is; open() said so in the log
  if (key) {
    std::erase_if(pending_, [&](const Change& c) { return c.key && *c.key == *key; });
    pending_.push_back({std::string(*key), value ? std::optional<Value>(*value) : std::nullopt});
  } else {
    pending_.clear();  // deleting everything makes every earlier change moot
    pending_.push_back({});
  }
  // A change made while others wait joins them, and they are all tried now: the player's
  // latest action is the best moment to try, and a frame never waits for it.
  return db_ ? writeWaiting() : false;
}

void PrefStore::tick() {
  if (lockedOut_) {
    // Opening checks the whole file: not every frame, and never waiting for the lock.
    if (++reopenTicks_ >= kReopenTicks) {
      reopenTicks_ = 0;
      reopen(0);
    }
    return;
  }
  if (pending_.empty()) return;
  if (skipFrames_ > 0) {
    --skipFrames_;
    return;
  }
  writeWaiting();
}

bool PrefStore::flush(int waitMs) {
  if (pending_.empty() || !db_) return pending_.empty();
  sqlite3_busy_timeout(db_->handle, waitMs);
  const bool done = writeWaiting();
  sqlite3_busy_timeout(db_->handle, 0);
  return done;
}

bool PrefStore::apply(const Change& c, std::string& error) {
  sqlite3* db = db_->handle;
  if (!c.key) return run(db, db_->removeAll, error);
  const std::string& key = *c.key;
  if (!c.value) {
    sqlite3_bind_text(db_->remove, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return run(db, db_->remove, error);
  }
  sqlite3_stmt* s = db_->upsert;
  sqlite3_bind_text(s, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&*c.value)) {
    sqlite3_bind_int(s, 2, kKindInt);
    sqlite3_bind_int(s, 3, *i);
    sqlite3_bind_null(s, 4);
  } else {
    const std::string& text = std::get<std::string>(*c.value);
    sqlite3_bind_int(s, 2, kKindText);
    sqlite3_bind_null(s, 3);
    sqlite3_bind_text(s, 4, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return run(db, s, error);
}

bool PrefStore::writeWaiting() {
  if (pending_.empty()) return true;
  std::string error;
  bool ok = run(db_->handle, db_->begin, error);
  if (ok) {
    for (const Change& c : pending_)
      if (!(ok = apply(c, error))) break;
    if (ok) ok = run(db_->handle, db_->commit, error);
    if (!ok) {
      std::string ignored;
      if (!sqlite3_get_autocommit(db_->handle)) run(db_->handle, db_->rollback, ignored);
    }
  }
  if (ok) {
    if (toldWaiting_)
      log_->write("prefs: the " + std::to_string(pending_.size()) +
                  " waiting changes are now written to " + path_);
    pending_.clear();
    std::error_code ignored;
    for (const std::string& journal : journals_) std::filesystem::remove(journal, ignored);
    journals_.clear();
    failures_ = 0;
    skipFrames_ = 0;
    toldWaiting_ = false;
    return true;
  }
  ++failures_;
  skipFrames_ = backoffFrames(failures_);
  if (!toldWaiting_) {
    log_->write("prefs: cannot write to " + path_ + " now (" + error +
                "); changes are kept in memory and written when it can be");
    toldWaiting_ = true;
  }
  return false;
}

}  // namespace zep
