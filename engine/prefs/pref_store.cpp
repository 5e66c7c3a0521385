// Opening the preference store's file on SQLite. One table, one row per key; every row is
// loaded at open and reads are served from memory (writes: pref_writes.cpp). Each write is one
// autocommit upsert in WAL mode with synchronous=FULL: the WAL is fsynced at every commit, so a
// value is on stable storage when set* returns, even across a power cut (NORMAL would only survive
// an app crash). The file is outside input: its header, integrity and schema are checked before any
// value is used.
#include "engine/prefs/pref_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/pref_db.h"

namespace zep {

namespace fs = std::filesystem;

namespace {

// STRICT and the CHECK keep the rows to exactly what write() produces, so a row that is
// anything else means the file was damaged or written by something that is not us. The text
// is compared with what SQLite keeps in its schema to recognise our table.
#define ZEP_PREFS_TABLE                                                                        \
  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "                  \
  "int_value INTEGER, text_value TEXT, "                                                       \
  "CHECK ((kind = 0 AND int_value BETWEEN -2147483648 AND 2147483647 AND text_value IS NULL) " \
  "OR (kind = 1 AND int_value IS NULL AND text_value IS NOT NULL))) STRICT, WITHOUT ROWID"
constexpr const char* kCreateTable = ZEP_PREFS_TABLE;
constexpr const char* kInitialise = ZEP_PREFS_TABLE
    ";"
    "PRAGMA application_id = 1514164806;"  // "ZPRF": marks the file as ours
    "PRAGMA user_version = 1;";
#undef ZEP_PREFS_TABLE
constexpr int kApplicationId = 1514164806;
constexpr int kSchemaVersion = 1;

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "text_value = excluded.text_value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, text_value FROM prefs";

// Errors that say the bytes of the file are bad, as opposed to the disk or another process.
Verdict verdictFor(int rc) {
  switch (rc) {
    case SQLITE_NOTADB:
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ: return Verdict::MoveAside;
    default: return (rc & 0xff) == SQLITE_CORRUPT ? Verdict::MoveAside : Verdict::NoDisk;
  }
}

Outcome failure(sqlite3* db, int rc, const char* what) {
  const int primary = rc & 0xff;
  return {verdictFor(rc), std::string(what) + ": " + sqlite3_errmsg(db),
          primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
}

// Runs a statement that returns one text or integer row (PRAGMA journal_mode, quick_check…).
struct OneRow {
  int rc = SQLITE_OK;
  std::string text;
  long long number = 0;
};
OneRow queryOne(sqlite3* db, const char* sql) {
  OneRow out;
  sqlite3_stmt* stmt = nullptr;
  out.rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (out.rc == SQLITE_OK) {
    out.rc = sqlite3_step(stmt);
    if (out.rc == SQLITE_ROW) {
      out.number = sqlite3_column_int64(stmt, 0);
      if (const auto* t = sqlite3_column_text(stmt, 0)) out.text = reinterpret_cast<const char*>(t);
      out.rc = SQLITE_OK;
    } else if (out.rc == SQLITE_DONE) {
      out.rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return out;
}

// Checked before SQLite sees the file: a connection to a damaged file may still delete or
// replay the WAL beside it, and that WAL belongs with the file we move aside.
Outcome checkHeader(const std::string& path) {
  std::error_code ec;
  auto st = fs::status(path, ec);
  if (ec || st.type() == fs::file_type::not_found) return {};
  if (st.type() != fs::file_type::regular) {
    const char* what = st.type() == fs::file_type::directory ? "a folder"
                       : st.type() == fs::file_type::character || st.type() == fs::file_type::block
                           ? "a device"
                           : "not a regular file";
    return {Verdict::NotAFile, what};
  }
  if (fs::file_size(path, ec) == 0 && !ec) return {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // A file we may not read says nothing about its bytes: it is left alone.
  if (!f)
    return {errno == EACCES || errno == EPERM ? Verdict::NoDisk : Verdict::MoveAside,
            std::string("cannot be read: ") + std::strerror(errno)};
  unsigned char header[20] = {};
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)
    return {Verdict::MoveAside, "not an SQLite database"};
  // Bytes 18 and 19 are the format versions for writing and reading (1: rollback journal,
  // 2: WAL). SQLite opens a file of a newer writing version read-only, so the store would
  // open and then fail every write.
  auto known = [](unsigned char version) { return version == 1 || version == 2; };
  if (got == sizeof header && !(known(header[18]) && known(header[19])))
    return {Verdict::MoveAside, "an SQLite file format that cannot be written"};
  return {};
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the file and its WAL/shared-memory companions to aside, aside-wal, aside-shm so
// the set can still be opened together. A WAL left behind would be replayed into the fresh
// file, so one that cannot be moved is deleted, and failing that the move has failed.
bool moveAside(const std::string& path, std::string& aside, std::string& error) {
  const std::string base = path + ".corrupt-" + timestamp();
  aside = base;
  for (int n = 2; exists(aside) || exists(aside + "-wal"); ++n)
    aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string companion = path + suffix;
    if (!exists(companion)) continue;
    fs::rename(companion, aside + suffix, ec);
    if (ec) fs::remove(companion, ec);
    if (ec) {
      error = "cannot remove " + companion + ": " + ec.message();
      return false;
    }
  }
  return true;
}

std::string readFile(const std::string& p, std::uintmax_t cap) {
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  if (ec || size > cap) return {};
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return bytes;
}

bool writeFile(const std::string& p, const std::string& bytes) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

void removeSet(const std::string& p) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(p + suffix, ec);
}

// A WAL this large is not one the store wrote; it is moved aside with its file, not read.
constexpr std::uintmax_t kMaxWalCopyBytes = 64u << 20;

// Every row of the prefs table that reads as a value, from a file that failed its checks.
// SQLite only ever sees a copy (file and WAL), so the file and its WAL stay as they were
// found for the move aside. `seen` counts the rows met, readable or not.
std::map<std::string, PrefStore::Value, std::less<>> salvageRows(const std::string& path,
                                                                 const std::string& wal,
                                                                 size_t& seen) {
  std::map<std::string, PrefStore::Value, std::less<>> rows;
  seen = 0;
  const std::string copy = path + ".salvage-" + std::to_string(getpid());
  removeSet(copy);
  std::error_code ec;
  fs::copy_file(path, copy, ec);
  if (ec || (!wal.empty() && !writeFile(copy + "-wal", wal))) {
    removeSet(copy);
    return rows;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) == SQLITE_OK) {
      // A damaged page ends the walk; what was read before it is kept.
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++seen;
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const long long kind = sqlite3_column_int64(stmt, 1);
        if (kind == kKindInt && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
          const long long v = sqlite3_column_int64(stmt, 2);
          if (v >= INT_MIN && v <= INT_MAX) rows.insert_or_assign(key, static_cast<int>(v));
        } else if (kind == kKindText && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
          rows.insert_or_assign(
              key, std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 3))));
        }
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  removeSet(copy);
  return rows;
}

}  // namespace

Outcome PrefStore::Db::open(const std::string& path,
                            std::map<std::string, Value, std::less<>>& values, Log& log,
                            int waitMs) {
  if (Outcome header = checkHeader(path); header.verdict != Verdict::Ok) return header;
  const bool existed = exists(path);

  int rc =
      sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK)
    return {
        existed ? Verdict::MoveAside : Verdict::NoDisk,
        std::string("cannot be opened: ") + (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc))};
  if (sqlite3_db_readonly(handle, "main") == 1) return {Verdict::NoDisk, "the file is read-only"};
  sqlite3_extended_result_codes(handle, 1);
  // Opening happens before the first frame (or when the store closes): another copy of the
  // game holding the file may be waited for a little here. Writes during play never wait
  // (see below), nor does reopening from a frame once a lock has gone (waitMs 0).
  sqlite3_busy_timeout(handle, waitMs);
  // The file comes from outside: no schema tricks (triggers, views) may run our code paths.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  OneRow check = queryOne(handle, "PRAGMA quick_check(1)");
  if (check.rc != SQLITE_OK) return failure(handle, check.rc, "integrity check");
  if (check.text != "ok") {
    std::replace(check.text.begin(), check.text.end(), '\n', ' ');  // the log takes one line
    return {Verdict::MoveAside, "integrity check failed: " + check.text};
  }

  if (Outcome schema = checkSchema(true); schema.verdict != Verdict::Ok) return schema;
  std::map<std::string, Value, std::less<>> loaded;
  if (Outcome rows = load(loaded); rows.verdict != Verdict::Ok) return rows;

  // Only a file that passed every check and whose rows were read is switched to WAL: the
  // switch rewrites the header, and a file that is moved aside must stay byte for byte
  // what was found.
  OneRow mode = queryOne(handle, "PRAGMA journal_mode = WAL");
  if (mode.rc != SQLITE_OK) return failure(handle, mode.rc, "reading the file");
  if (mode.text != "wal")  // still durable with synchronous=FULL, only slower
    log.write("prefs: " + path + " cannot use a WAL journal, using \"" + mode.text + "\"");
  if (int r = sqlite3_exec(handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
      r != SQLITE_OK)
    return failure(handle, r, "synchronous mode");

  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kUpsert, &upsert},          {kDelete, &remove},  {kDeleteAll, &removeAll},
      {"BEGIN IMMEDIATE", &begin}, {"COMMIT", &commit}, {"ROLLBACK", &rollback}};
  for (auto [sql, stmt] : statements) {
    rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) return failure(handle, rc, "preparing statements");
  }
  // From here on writes happen during frames: a lock held elsewhere fails at once and the
  // change waits for a later frame instead of freezing this one.
  sqlite3_busy_timeout(handle, 0);
  values = std::move(loaded);
  return {};
}

Outcome PrefStore::Db::openReadOnly(const std::string& path,
                                    std::map<std::string, Value, std::less<>>& values) {
  if (Outcome header = checkHeader(path); header.verdict != Verdict::Ok) return header;
  if (!exists(path)) return {Verdict::NoDisk, "there is no file"};
  // An immutable open takes no lock and creates no file beside the database, but it does
  // not see changes still in a WAL (left by a crash: a clean close folds the WAL in). Only
  // then a plain read-only open is tried first, which reads the WAL through its index.
  std::error_code ec;
  const bool walHasChanges = fs::file_size(path + "-wal", ec) > 0 && !ec;
  std::string uri = "file:";
  for (char c : path) {  // the path as a URI: '%', '?' and '#' would mean something else
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  Outcome last;
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    if (!walHasChanges && std::strcmp(query, "?mode=ro") == 0) continue;
    sqlite3_close_v2(handle);
    handle = nullptr;
    const int rc = sqlite3_open_v2((uri + query).c_str(), &handle,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      last = {Verdict::NoDisk, std::string("cannot be opened: ") +
                                   (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc))};
      continue;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    OneRow check = queryOne(handle, "PRAGMA quick_check(1)");
    if (check.rc != SQLITE_OK) {
      last = failure(handle, check.rc, "integrity check");
      if (last.verdict == Verdict::MoveAside) return last;
      continue;
    }
    if (check.text != "ok") {
      std::replace(check.text.begin(), check.text.end(), '\n', ' ');
      return {Verdict::MoveAside, "integrity check failed: " + check.text};
    }
    if (Outcome schema = checkSchema(false); schema.verdict != Verdict::Ok) return schema;
    std::map<std::string, Value, std::less<>> loaded;
    if (Outcome rows = load(loaded); rows.verdict != Verdict::Ok) return rows;
    values = std::move(loaded);
    return {};
  }
  return last;
}

Outcome PrefStore::Db::checkSchema(bool mayInitialise, bool recheck) {
  // The schema and the header are read in one read transaction: another copy of the game
  // creating the store between two reads would otherwise show half a store.
  struct ReadTransaction {
    sqlite3* db;
    explicit ReadTransaction(sqlite3* d) : db(d) {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    }
    void end() {
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ~ReadTransaction() { end(); }
  } reading(handle);
  sqlite3_stmt* stmt = nullptr;
  int rc =
      sqlite3_prepare_v2(handle, "SELECT type, name, sql FROM sqlite_master", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return failure(handle, rc, "reading the schema");
  int objects = 0;
  std::string unexpected;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++objects;
    auto column = [&](int i) {
      const auto* t = sqlite3_column_text(stmt, i);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    const std::string type = column(0), name = column(1), sql = column(2);
    if (unexpected.empty() && !(type == "table" && name == "prefs" && sql == kCreateTable))
      unexpected = name == "prefs" ? "the prefs table has another definition"
                                   : "unexpected " + type + " \"" + name + "\"";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return failure(handle, rc, "reading the schema");

  OneRow app = queryOne(handle, "PRAGMA application_id");
  OneRow version = queryOne(handle, "PRAGMA user_version");
  if (app.rc != SQLITE_OK) return failure(handle, app.rc, "reading the header");
  if (version.rc != SQLITE_OK) return failure(handle, version.rc, "reading the header");

  if (objects == 0 && app.number == 0 && version.number == 0) {
    if (!mayInitialise) return {};  // an empty file holds no values
    reading.end();
    // A new or empty file: make it ours. Other copies of the game may be starting on the
    // same new file at this moment, so the table is made under the write lock, and only if
    // nobody made it while we looked: the one that loses the race finds a store and uses it.
    rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(handle, rc, "creating the table");
    OneRow again = queryOne(handle, "SELECT count(*) FROM sqlite_master");
    if (again.rc == SQLITE_OK && again.number == 0)
      rc = sqlite3_exec(handle, kInitialise, nullptr, nullptr, nullptr);
    else
      rc = again.rc;
    if (rc == SQLITE_OK) rc = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Outcome out = failure(handle, rc, "creating the table");
      sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
      return out;
    }
    if (again.number != 0 && recheck) return checkSchema(false, false);
    return {};
  }
  if (!unexpected.empty()) return {Verdict::MoveAside, "wrong schema: " + unexpected};
  if (objects == 0) return {Verdict::MoveAside, "wrong schema: the prefs table is missing"};
  if (app.number != kApplicationId)
    return {Verdict::MoveAside, "wrong schema: not a preference file"};
  if (version.number != kSchemaVersion)
    return {Verdict::MoveAside, "wrong schema: version " + std::to_string(version.number)};
  return {};
}

Outcome PrefStore::Db::load(std::map<std::string, Value, std::less<>>& values) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(handle, kSelectAll, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return failure(handle, rc, "reading the values");
  Outcome out;
  std::map<std::string, Value, std::less<>> loaded;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto text = [&](int i) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
    };
    const int kind = sqlite3_column_int(stmt, 1);
    const bool keyOk = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
    if (keyOk && kind == kKindInt && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
      const long long v = sqlite3_column_int64(stmt, 2);
      if (v >= INT_MIN && v <= INT_MAX) {
        loaded.emplace(text(0), static_cast<int>(v));
        continue;
      }
    } else if (keyOk && kind == kKindText && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
      loaded.emplace(text(0), text(3));
      continue;
    }
    out = {Verdict::MoveAside, "a row holds an invalid value"};
    break;
  }
  if (out.verdict == Verdict::Ok && rc != SQLITE_DONE)
    out = failure(handle, rc, "reading the values");
  sqlite3_finalize(stmt);
  if (out.verdict == Verdict::Ok) values = std::move(loaded);
  return out;
}

PrefStore::PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::inMemory() {
  return std::unique_ptr<PrefStore>(new PrefStore());
}

std::unique_ptr<PrefStore> PrefStore::open(const std::string& path, Log& log) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  store->log_ = &log;
  const std::string memoryOnly = "; preferences are kept in memory only";

  if (path.empty()) {
    log.write("prefs: no file given" + memoryOnly);
    return store;
  }
  const fs::path parent = fs::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    log.write("prefs: cannot create the folder " + parent.string() + " (" + ec.message() + ")" +
              memoryOnly);
    return store;
  }

  const bool hadWal = exists(path + "-wal"), hadShm = exists(path + "-shm");
  // The WAL as found: opening a file that turns out bad may let SQLite reset or delete it,
  // and it belongs with the file when that is moved aside.
  const std::string walFound = hadWal ? readFile(path + "-wal", kMaxWalCopyBytes) : std::string();
  auto db = std::make_unique<Db>();
  Outcome first = db->open(path, store->values_, log);
  if (first.verdict == Verdict::NotAFile) {
    log.write("prefs: " + path + " is " + first.reason +
              ", not a preference file; it is left as it is" + memoryOnly);
    return store;
  }
  if (first.verdict == Verdict::NoDisk) {
    db.reset();
    // A full disk can fail the open after SQLite made its empty WAL and index files: they
    // hold nothing and go, so the folder is left as it was found.
    std::error_code ignored;
    if (!hadWal && exists(path + "-wal") && fs::file_size(path + "-wal", ignored) == 0) {
      fs::remove(path + "-wal", ignored);
      if (!hadShm) fs::remove(path + "-shm", ignored);
    }
    // Sound or not, the file cannot be written now. The player's progress in it still
    // counts: read it without touching it, and keep this run's changes in memory.
    db = std::make_unique<Db>();
    Outcome read = db->openReadOnly(path, store->values_);
    db.reset();
    if (read.verdict == Verdict::Ok) {
      store->path_ = path;
      store->mode_ = Mode::ReadOnly;
      // Another copy of the game holding the lock lets go sooner or later: the store tries
      // again now and then and writes what waited once it can.
      store->lockedOut_ = first.busy;
      log.write("prefs: cannot write " + path + " (" + first.reason + "); its values are read" +
                (first.busy ? " and this run's changes wait in memory until the file is free"
                            : " and this run's changes are kept in memory only"));
      if (first.busy) store->readJournals();
      return store;
    }
    if (read.verdict == Verdict::NoDisk) {
      log.write("prefs: cannot use " + path + " (" + first.reason + ")" + memoryOnly);
      return store;
    }
    first = read;  // it cannot be read either because it is bad
  }
  if (first.verdict == Verdict::MoveAside) {
    // The connection must let go of the file before it is renamed, and must not checkpoint
    // the WAL into it on the way out: the file and its WAL are kept as they were found.
    if (db && db->handle)
      sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.reset();
    size_t seen = 0;
    const auto rows = salvageRows(path, walFound, seen);
    // What could be read goes into a fresh store beside the old file before the old file
    // moves: at no moment is the player's progress only in a file nobody opens.
    const std::string freshPath = path + ".fresh-" + std::to_string(getpid());
    removeSet(freshPath);
    bool freshReady = false;
    {
      Log quiet;
      std::unique_ptr<PrefStore> fresh(new PrefStore());
      fresh->log_ = &quiet;
      fresh->db_ = std::make_unique<Db>();
      if (fresh->db_->open(freshPath, fresh->values_, quiet).verdict == Verdict::Ok) {
        for (const auto& [key, value] : rows) fresh->pending_.push_back({key, value});
        freshReady = fresh->writeWaiting();
      }
    }
    std::string aside, error;
    if (!moveAside(path, aside, error)) {
      removeSet(freshPath);
      log.write("prefs: " + path + " is unusable (" + first.reason +
                ") and could not be moved aside (" + error + ")" + memoryOnly);
      store->values_ = rows;
      return store;
    }
    std::error_code ignored;
    if (!walFound.empty() && !exists(aside + "-wal")) writeFile(aside + "-wal", walFound);
    if (freshReady) {
      fs::rename(freshPath, path, ignored);
      if (ignored) freshReady = false;
    }
    removeSet(freshPath);
    db = std::make_unique<Db>();
    Outcome fresh = db->open(path, store->values_, log);
    if (fresh.verdict != Verdict::Ok) {
      log.write("prefs: " + path + " is unusable (" + first.reason + "), moved it to " + aside +
                ", but a fresh store cannot be created (" + fresh.reason + ")" + memoryOnly);
      store->values_ = rows;
      return store;
    }
    if (!freshReady)  // the fresh store beside it failed: the rows go into this one
      for (const auto& [key, value] : rows) {
        store->values_.insert_or_assign(key, value);
        store->pending_.push_back({key, value});
      }
    log.write("prefs: " + path + " is unusable (" + first.reason + "); kept " +
              std::to_string(rows.size()) + " of its " + std::to_string(seen) +
              " records in a fresh store and moved it to " + aside);
  }
  store->db_ = std::move(db);
  store->path_ = path;
  store->mode_ = Mode::OnDisk;
  store->readJournals();
  store->writeWaiting();
  return store;
}

std::string PrefStore::defaultPath() {
  const fs::path tail = fs::path("zepholt") / "prefs.sqlite";
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules ask.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return (fs::path(xdg) / tail).string();
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / tail).string();
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
  ++reads_;
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

int PrefStore::getInt(std::string_view key, int fallback) const {
  ++reads_;
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

bool PrefStore::hasKey(std::string_view key) const {
  ++reads_;
  return values_.find(key) != values_.end();
}

}  // namespace zep
