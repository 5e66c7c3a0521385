/*
 * Runs the preference store against real SQLite files in a fresh temporary folder and checks what
 * lasts, what is salvaged and what is reported. The fixture owns the folder, the store's path and
 * a log that open() calls add to, so a test can count the lines a start produced. Helpers build
 * healthy, foreign or damaged files before the store sees them, and one parameterised test puts
 * every bad file through the same steps: snapshot, open, compare, write, reopen. Stores are closed
 * before their file is measured, changed by another connection or reopened.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first because an ofstream does not make them, and opening it replaces
// earlier content.
void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A database made by something other than the store.
void writeForeignDb(const std::string& path, const char* sql) {
  fs::create_directories(fs::path(path).parent_path());
  sqlite3* db = nullptr;
  // ASSERT macros return from the enclosing function, so this helper must return void, and a
  // failure here ends the helper but not the test that called it.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Repeatable noise from a fixed seed: unsigned arithmetic wraps, and the top 8 bits of each state
// become one byte. The first state is 3554416254, which gives 0xD3, so the bytes cannot start with
// SQLite's header text. A shorter result is a prefix of a longer one.
std::string garbage(size_t n) {
  std::string s(n, '\0');
  unsigned x = 12345;
  for (auto& c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return s;
}

// A store of 400 records cut to half its length: a file SQLite can open but not read whole.
void writeTruncatedStore(const std::string& path) {
  {
    // A separate log keeps messages from the preparation out of the fixture's log, where tests
    // count lines. The block closes the store before the file is measured, since rows may
    // otherwise still sit in the WAL and not in the main file.
    zep::Log quiet;
    auto store = zep::PrefStore::open(path, quiet);
    for (int i = 0; i < 400; ++i)
      store->setString("level" + std::to_string(i), std::string(200, 'x'));
  }
  // The 400 values alone are 80,000 bytes, so the cut removes many whole pages and not just the
  // end of the last one.
  fs::resize_file(path, fs::file_size(path) / 2);
}

// Gives each test its own folder, path and log. Stores are local to the test bodies, so they are
// closed before TearDown removes the folder and before the log is destroyed.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(testing::TempDir()) / "prefs-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the template must be a writable buffer
    // ending in them, and it holds the real folder name only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "zepholt" / "prefs.sqlite").string();  // the folder does not exist yet
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Each call opens the same path and adds to the same log, so a line count covers all starts made
  // through it in one test.
  std::unique_ptr<zep::PrefStore> open() { return zep::PrefStore::open(path_, log_); }

  // Files that open() moved out of the way.
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path()))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos)
        out.push_back(e.path().string());
    // Directory order is unspecified. Sorting puts a database before its own "-wal" companion,
    // because a name sorts before any longer name that begins with it, so element 0 is the
    // database.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  std::string path_;
  zep::Log log_;
};

TEST_F(PrefStoreTest, ValuesSurviveANewStoreOnTheSameFile) {
  // Used as both key and value: it reads back unchanged only if it is never treated as part of an
  // SQL statement.
  const std::string injection = "'); DROP TABLE prefs; --";
  {
    auto store = open();
    ASSERT_EQ(store->path(), path_);
    EXPECT_TRUE(store->setString("level2", "unlocked"));
    EXPECT_TRUE(store->setString("Level2", "other"));  // keys are case-sensitive
    EXPECT_TRUE(store->setString("level3star", "3"));
    EXPECT_TRUE(store->setString("level3star", "1"));  // overwrite
    EXPECT_TRUE(store->setString("yazi", ""));
    EXPECT_TRUE(store->setString("dil", "türkçe ğüş"));
    EXPECT_TRUE(store->setString(injection, injection));
    EXPECT_TRUE(store->setInt("carpmak", 4));
    EXPECT_TRUE(store->setInt("min", INT_MIN));
    EXPECT_TRUE(store->setInt("max", INT_MAX));
    EXPECT_TRUE(store->setInt("flip", 2));
    EXPECT_TRUE(store->setString("flip", "now text"));
    EXPECT_TRUE(store->setInt("gone", 1));
    EXPECT_TRUE(store->deleteKey("gone"));

    // Written through: the files as they stand while the store is still open (as after a
    // crash) already hold the values.
    const std::string copy = (dir_ / "crashed.sqlite").string();
    fs::copy_file(path_, copy);
    // SQLite finds a WAL by the database's name plus "-wal", so the copy needs the matching name.
    // Without it, recent rows not yet moved into the main file would be absent from the copy.
    fs::copy_file(path_ + "-wal", copy + "-wal");
    auto crashed = zep::PrefStore::open(copy, log_);
    EXPECT_EQ(crashed->getInt("carpmak"), 4);
    EXPECT_EQ(crashed->getString("level3star"), "1");
  }
  auto store = open();
  EXPECT_EQ(store->getString("level2"), "unlocked");
  EXPECT_EQ(store->getString("Level2"), "other");
  EXPECT_EQ(store->getString("level3star"), "1");
  EXPECT_TRUE(store->hasKey("yazi"));
  // A stored empty string is a value, so the fallback must not replace it.
  EXPECT_EQ(store->getString("yazi", "fallback"), "");
  EXPECT_EQ(store->getString("dil"), "türkçe ğüş");
  EXPECT_EQ(store->getString(injection), injection);
  EXPECT_EQ(store->getInt("carpmak"), 4);
  EXPECT_EQ(store->getInt("min"), INT_MIN);
  EXPECT_EQ(store->getInt("max"), INT_MAX);
  EXPECT_EQ(store->getString("flip"), "now text");
  EXPECT_FALSE(store->hasKey("gone"));
  // Ten keys remain: level2, Level2, level3star, yazi, dil, the injection text, carpmak, min, max
  // and flip. Overwriting adds no second record, changing flip from number to text keeps one, and
  // gone was deleted.
  EXPECT_EQ(store->all().size(), 10u);
  EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();

  EXPECT_TRUE(store->deleteAll());
  // Closing before the next open makes the check read the file and not the state of this store.
  store.reset();
  EXPECT_TRUE(open()->all().empty());
}

TEST_F(PrefStoreTest, AbsentKeysAndTheOtherKindReadAsTheFallback) {
  auto store = zep::PrefStore::inMemory();
  EXPECT_TRUE(store->path().empty());
  store->setInt("carpmak", 3);
  store->setString("level2", "unlocked");
  store->setString("yazi", "");

  // The kinds are not converted into each other: the number 3 read as text gives the fallback, not
  // "3", and text read as a number gives 7 below.
  EXPECT_EQ(store->getString("carpmak", "fb"), "fb");
  EXPECT_EQ(store->getInt("level2", 7), 7);
  EXPECT_EQ(store->getString("LEVEL2", "fb"), "fb");
  EXPECT_EQ(store->getInt("absent", 1), 1);
  EXPECT_EQ(store->getString("absent"), "");
  EXPECT_TRUE(store->hasKey("carpmak"));
  EXPECT_EQ(store->getString("yazi", "fb"), "");
  EXPECT_FALSE(store->hasKey("Yazi"));
  // Deleting a key that is not there counts as success.
  EXPECT_TRUE(store->deleteKey("absent"));
}

// One case of the bad file test. The make member is a plain function pointer, so the lambdas given
// for it cannot capture anything. The kept keys must be in the order all() returns them, because
// the two lists are compared element by element; left out, it means nothing is salvaged.
struct BadFile {
  const char* name;
  void (*make)(const std::string& path);
  std::vector<std::string> kept = {};  // the records that can still be read from it
};

// A store of ours with three records, then changed by something else with `sql`.
void writeOursThen(const std::string& path, const char* sql) {
  {
    // The store must be closed before the SQL runs, as a switch of journal mode needs the database
    // to itself.
    zep::Log quiet;
    auto store = zep::PrefStore::open(path, quiet);
    store->setInt("level2", 1);
    store->setInt("level3", 2);
    store->setString("yazi", "tr");
  }
  writeForeignDb(path, sql);
}

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from the fixture.
class PrefStoreBadFileTest : public PrefStoreTest, public ::testing::WithParamInterface<BadFile> {};

// Each bad file is moved aside (with its WAL), named in one log line, and a fresh store
// at the same path holds every record that could be read from it, and takes and keeps new
// values.
TEST_P(PrefStoreBadFileTest, IsMovedAsideAndAFreshStoreStarts) {
  GetParam().make(path_);
  auto bytesOf = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The snapshots must be taken before open(), which moves the files and leaves a new one at the
  // same path.
  const std::string before = fs::is_regular_file(path_) ? bytesOf(path_) : std::string();
  const bool hadWal = fs::exists(path_ + "-wal");
  const std::string walBefore = hadWal ? bytesOf(path_ + "-wal") : std::string();

  auto store = open();
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find(path_), std::string::npos) << log_.lines()[0];
  EXPECT_NE(log_.lines()[0].find("moved it to"), std::string::npos) << log_.lines()[0];
  EXPECT_EQ(store->path(), path_);
  std::vector<std::string> keys;
  for (const auto& [key, value] : store->all()) keys.push_back(key);
  EXPECT_EQ(keys, GetParam().kept);
  // The count in the message must match what was salvaged: with one of three rows out of range,
  // the line has to contain "kept 2 of".
  EXPECT_NE(log_.lines()[0].find("kept " + std::to_string(keys.size()) + " of"), std::string::npos)
      << log_.lines()[0];

  const auto aside = asideFiles();
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(log_.lines()[0].find(aside[0]), std::string::npos);
  if (!before.empty()) {
    // Comparing inside EXPECT_TRUE makes a failure print the message instead of thousands of
    // binary bytes.
    EXPECT_TRUE(bytesOf(aside[0]) == before) << "the file moved aside is the file as it was";
  }
  if (hadWal) {
    // SQLite can reset or delete a WAL when it opens and closes a database, so equal bytes here
    // show that examining the file did not alter its log.
    EXPECT_TRUE(bytesOf(aside[0] + "-wal") == walBefore) << "the WAL goes with it as it was";
  }

  EXPECT_TRUE(store->setString("level9", "unlocked"));
  const auto before_close = store->all();
  store.reset();
  EXPECT_EQ(open()->all(), before_close) << "the salvaged records are on disk";
  // The second start adds no line, so the replacement file opens as an ordinary store.
  EXPECT_EQ(log_.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreBadFileTest,
    ::testing::Values(
        BadFile{"GarbageWithStaleWal",
                [](const std::string& path) {
                  writeFile(path, garbage(5000));
                  writeFile(path + "-wal", garbage(800));
                }},
        BadFile{"DamagedFileWithJunkWal",
                [](const std::string& path) {
                  writeTruncatedStore(path);
                  writeFile(path + "-wal", garbage(800));
                }},
        BadFile{"TruncatedDatabase", [](const std::string& path) { writeTruncatedStore(path); }},
        BadFile{"DatabaseWithAnotherTable",
                [](const std::string& path) {
                  writeForeignDb(path, "CREATE TABLE scores(name TEXT, points INT)");
                }},
        BadFile{"PrefsTableOfAnotherShape",
                [](const std::string& path) {
                  // The table has the expected name but a single text value column. Its level2 row
                  // is not salvaged, so the kept list stays empty.
                  writeForeignDb(path,
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                                 "INSERT INTO prefs VALUES('level2', 'unlocked')");
                }},
        BadFile{"RowOutsideTheTableRules",
                [](const std::string& path) {
                  {
                    zep::Log quiet;
                    // The temporary store is destroyed at the end of this statement, which closes
                    // the file before the foreign connection opens it.
                    zep::PrefStore::open(path, quiet)->setInt("level2", 1);
                  }
                  // Something other than the store wrote past the table's CHECK (and left
                  // the file in the rollback journal mode).
                  writeForeignDb(path,
                                 "PRAGMA journal_mode = DELETE;"
                                 "PRAGMA ignore_check_constraints = 1;"
                                 "UPDATE prefs SET int_value = 5000000000 WHERE key = 'level2'");
                }},
        BadFile{"ForeignDatabaseWithItsLog",
                [](const std::string& path) {
                  // Left as a crash leaves it: the last rows only in the WAL beside it.
                  fs::create_directories(fs::path(path).parent_path());
                  sqlite3* db = nullptr;
                  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                  // The checkpoint moves the new table into the main file and cuts the WAL to zero
                  // bytes, so the insert after it is the only content of the WAL.
                  ASSERT_EQ(sqlite3_exec(db,
                                         "PRAGMA journal_mode = WAL;"
                                         "CREATE TABLE scores(name TEXT, points INT);"
                                         "PRAGMA wal_checkpoint(TRUNCATE);"
                                         "INSERT INTO scores VALUES('level2', 3)",
                                         nullptr, nullptr, nullptr),
                            SQLITE_OK);
                  // Closing the last connection normally checkpoints and deletes the WAL. This
                  // setting turns that off, and the size check below confirms that the log is
                  // still there.
                  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                  sqlite3_close(db);
                  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
                }},
        BadFile{"NewerFileFormat",
                [](const std::string& path) {
                  {
                    zep::Log quiet;
                    zep::PrefStore::open(path, quiet)->setInt("level2", 1);
                  }
                  // A writing version SQLite does not know: it would open the file read-only.
                  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                  // Offset 18 of the SQLite header is the write version, where 1 means rollback
                  // journal and 2 means WAL. Opening for both input and output keeps the rest of
                  // the file, so the row stays readable and is expected to be salvaged.
                  f.seekp(18);
                  f.put(3);
                },
                {"level2"}},
        BadFile{"ExtraTable",
                [](const std::string& path) { writeOursThen(path, "CREATE TABLE notes(t TEXT)"); },
                {"level2", "level3", "yazi"}},
        BadFile{"NewerSchemaVersion",
                [](const std::string& path) { writeOursThen(path, "PRAGMA user_version = 2"); },
                {"level2", "level3", "yazi"}},
        BadFile{"OneRowOutOfRange",
                [](const std::string& path) {
                  // The value 5000000000 is above the 32-bit maximum of 2147483647. Only level3 is
                  // affected, so the other two records must survive.
                  writeOursThen(path,
                                "PRAGMA journal_mode = DELETE;"
                                "PRAGMA ignore_check_constraints = 1;"
                                "UPDATE prefs SET int_value = 5000000000 WHERE key = 'level3'");
                },
                {"level2", "yazi"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Something that is not a regular file at the path is never opened, moved or replaced:
// the run keeps its values in memory and says why.
TEST_F(PrefStoreTest, AFolderOrSpecialFileAtThePathIsLeftExactlyAsItWas) {
  const std::string folder = (dir_ / "folder.sqlite").string();
  fs::create_directories(folder + "/inside");
  const std::string fifo = (dir_ / "fifo.sqlite").string();
  // Opening a FIFO for reading normally blocks until a writer appears, so a store that tried to
  // read this path could hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = (dir_ / "link.sqlite").string();
  fs::create_directory_symlink(folder, link);
  for (const std::string& path : {folder, fifo, link}) {
    // symlink_status does not follow links, so the link is recorded as a link and its replacement
    // by a real folder would show.
    const auto before = fs::symlink_status(path).type();
    // The log is shared by the three paths and must be emptied for the count of one to hold in
    // each round.
    log_.clear();
    auto store = zep::PrefStore::open(path, log_);
    ASSERT_EQ(log_.lines().size(), 1u) << path;
    EXPECT_NE(log_.lines()[0].find("left as it is"), std::string::npos) << log_.lines()[0];
    EXPECT_NE(log_.lines()[0].find("in memory only"), std::string::npos) << log_.lines()[0];
    EXPECT_TRUE(store->path().empty());
    EXPECT_TRUE(store->setInt("level2", 1));
    EXPECT_EQ(store->getInt("level2"), 1);
    store.reset();
    EXPECT_EQ(fs::symlink_status(path).type(), before) << path;
  }
  EXPECT_TRUE(fs::exists(folder + "/inside"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The list is exact, so a leftover WAL or a moved file would fail it. The usual zepholt folder
  // is absent because this test never opens the fixture's own path.
  EXPECT_EQ(names, (std::vector<std::string>{"fifo.sqlite", "folder.sqlite", "link.sqlite"}))
      << "nothing was moved aside or made beside them";
}

TEST_F(PrefStoreTest, AFolderThatCannotBeCreatedFallsBackToMemory) {
  // A regular file used as a parent makes folder creation fail whatever the user's permissions
  // are.
  writeFile((dir_ / "blocker").string(), "a file where the folder should be");
  auto store = zep::PrefStore::open((dir_ / "blocker" / "prefs.sqlite").string(), log_);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("in memory"), std::string::npos) << log_.lines()[0];
  EXPECT_TRUE(store->path().empty());
  EXPECT_TRUE(store->setInt("carpmak", 2));
  EXPECT_EQ(store->getInt("carpmak"), 2);
}

TEST(PrefStoreDefaultPath, FollowsXdgDataHomeThenHome) {
  // Copies the value, since later setenv calls may invalidate the pointer from getenv. The
  // optional keeps an unset variable distinct from an empty one, so each can be put back as it
  // was.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/share", 1);
  EXPECT_EQ(zep::PrefStore::defaultPath(), "/data/share/zepholt/prefs.sqlite");
  setenv("XDG_DATA_HOME", "relative/share", 1);  // not absolute: ignored
  EXPECT_EQ(zep::PrefStore::defaultPath(), "/home/player/.local/share/zepholt/prefs.sqlite");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(zep::PrefStore::defaultPath(), "/home/player/.local/share/zepholt/prefs.sqlite");

  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  };
  // The environment belongs to the whole process, so later tests would see the changed values. The
  // checks above are EXPECTs, which do not return early, so a failed one still reaches this point.
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
