// The store between several copies of the game, with real processes: copies starting at
// once on a file that does not exist yet, a run that opened while another held the lock,
// and a run that ends while another still holds it. No record is ever lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "support/other_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> journalsBeside(const fs::path& store) {
  std::vector<std::string> out;
  const std::string prefix = store.filename().string() + ".waiting-";
  for (const auto& e : fs::directory_iterator(store.parent_path()))
    if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().string());
  return out;
}

TEST(PrefStoreRaces, CopiesStartingAtOnceOnAMissingStoreLoseNothing) {
  constexpr int kRounds = 4, kCopies = 8;
  zep::test::ScratchDir dir("prefs-races");
  for (int round = 0; round < kRounds; ++round) {
    const std::string path = (dir / ("round" + std::to_string(round)) / "prefs.sqlite").string();
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> copies;
    for (int n = 0; n < kCopies; ++n) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(gate[1]);
        char c;
        while (read(gate[0], &c, 1) > 0) {
        }
        zep::Log log;
        auto store = zep::PrefStore::open(path, log);
        store->setInt("copy" + std::to_string(n), n);
        store.reset();
        _exit(0);
      }
      copies.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // every copy starts now
    for (pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    zep::Log log;
    auto store = zep::PrefStore::open(path, log);
    for (int n = 0; n < kCopies; ++n)
      EXPECT_EQ(store->getInt("copy" + std::to_string(n), -1), n) << "round " << round;
    EXPECT_TRUE(journalsBeside(path).empty());
  }
}

// A file in the rollback-journal mode (as another SQLite program leaves it) whose lock is
// held while the game opens it: the run starts read-only, then writes once the lock goes.
TEST(PrefStoreRaces, ARunLockedOutAtOpenBecomesWritableWhenTheLockGoes) {
  zep::test::ScratchDir dir("prefs-races");
  const std::string path = (dir / "prefs.sqlite").string();
  {
    zep::Log log;
    zep::PrefStore::open(path, log)->setInt("level2", 1);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  zep::test::LockHolder other(path);
  ASSERT_TRUE(other.held());
  zep::Log log;
  auto store = zep::PrefStore::open(path, log);
  ASSERT_EQ(store->mode(), zep::PrefStore::Mode::ReadOnly);
  EXPECT_EQ(store->getInt("level2"), 1);
  EXPECT_FALSE(store->setInt("level3", 1));
  EXPECT_EQ(store->waitingChanges(), 1u);
  for (int i = 0; i < 100; ++i) store->tick();  // still locked: nothing changes
  EXPECT_EQ(store->mode(), zep::PrefStore::Mode::ReadOnly);

  other.release();
  for (int i = 0; i < 100 && store->waitingChanges() > 0; ++i) store->tick();
  EXPECT_EQ(store->mode(), zep::PrefStore::Mode::OnDisk);
  EXPECT_EQ(store->waitingChanges(), 0u);
  EXPECT_TRUE(store->setInt("level4", 1)) << "and later changes go straight to disk";
  EXPECT_TRUE(log.contains("can be written now"));
  store.reset();
  zep::Log again;
  auto reopened = zep::PrefStore::open(path, again);
  EXPECT_EQ(reopened->getInt("level2"), 1);
  EXPECT_EQ(reopened->getInt("level3"), 1);
  EXPECT_EQ(reopened->getInt("level4"), 1);
}

// A lock held past the close wait: the changes go into a journal beside the file, and the
// next start that can write applies it, oldest journal first, and removes it.
TEST(PrefStoreRaces, ChangesLockedOutAtQuitAreKeptAndWrittenByTheNextStart) {
  zep::test::ScratchDir dir("prefs-races");
  const std::string path = (dir / "prefs.sqlite").string();
  {
    zep::Log log;
    auto store = zep::PrefStore::open(path, log);
    store->setInt("level2", 1);
    store->setString("yazi", "old");
  }
  {
    zep::test::LockHolder other(path);
    ASSERT_TRUE(other.held());
    zep::Log log;
    auto store = zep::PrefStore::open(path, log);
    store->setInt("level3", 1);
    store->setString("yazi", "line one\nline two 12:x");  // any bytes survive the journal
    store->deleteKey("level2");
    store.reset();  // waits out the close wait, then keeps the changes beside the file
    EXPECT_TRUE(log.contains("written by the next start")) << log.lines().back();
    ASSERT_EQ(journalsBeside(path).size(), 1u);
  }
  zep::Log log;
  {
    auto store = zep::PrefStore::open(path, log);
    EXPECT_EQ(store->getInt("level3"), 1);
    EXPECT_EQ(store->getString("yazi"), "line one\nline two 12:x");
    EXPECT_FALSE(store->hasKey("level2"));
    EXPECT_TRUE(journalsBeside(path).empty()) << "written, the journal goes";
  }
  // Written to the file itself: a run that never saw the journal reads the same.
  zep::Log again;
  auto store = zep::PrefStore::open(path, again);
  EXPECT_EQ(store->getInt("level3"), 1);
  EXPECT_FALSE(store->hasKey("level2"));
  EXPECT_FALSE(again.contains("earlier runs"));
}

TEST(PrefStoreRaces, AJournalThatDoesNotReadIsSetAsideUnapplied) {
  zep::test::ScratchDir dir("prefs-races");
  const std::string path = (dir / "prefs.sqlite").string();
  {
    zep::Log log;
    zep::PrefStore::open(path, log)->setInt("level2", 1);
  }
  for (const char* text : {"zepholt waiting changes 1\ns 99:short\n", "not a journal\n",
                           "zepholt waiting changes 1\ni 6:level2 9999999999\n"}) {
    const std::string journal = path + ".waiting-20270101T000000Z-1";
    std::ofstream(journal, std::ios::binary) << text;
    zep::Log log;
    auto store = zep::PrefStore::open(path, log);
    EXPECT_EQ(store->getInt("level2"), 1) << text;
    EXPECT_TRUE(fs::exists(journal + ".unreadable")) << text;
    fs::remove(journal + ".unreadable");
  }
}

}  // namespace
