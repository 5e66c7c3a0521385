// The store when the disk will not take writes — a read-only folder or file, a full disk,
// another process holding the write lock — on real files: the player's progress is read
// and never lost, the file is left as it was found, and no write holds a frame up.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "support/harness.h"
#include "support/other_process.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

class DegradedStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(testing::TempDir()) / "prefs-degraded-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::permissions(dir_, fs::perms(0755));  // the unprivileged child must reach it
    path_ = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms(0755));
    fs::remove_all(dir_);
  }

  // Progress as a player leaves it: two levels won, closed cleanly.
  void writeProgress() {
    zep::Log log;
    auto store = zep::PrefStore::open(path_, log);
    ASSERT_EQ(store->mode(), zep::PrefStore::Mode::OnDisk);
    store->setString("level2", "unlocked");
    store->setString("level3", "unlocked");
    store->setString("level2star", "3");
    store->setInt("carpmak", 4);
  }

  fs::path dir_;
  std::string path_;
};

// What a run sees of a file it may read but not write: the stored progress, its own
// changes (in memory only, said once in the log), and the file untouched afterwards.
std::string readsAndKeepsChangesInMemory(const std::string& path) {
  zep::Log log;
  {
    auto store = zep::PrefStore::open(path, log);
    if (store->mode() != zep::PrefStore::Mode::ReadOnly) return "the store is not read-only";
    if (store->getString("level3") != "unlocked" || store->getString("level2star") != "3" ||
        store->getInt("carpmak") != 4)
      return "the stored progress was not read";
    store->setString("level4", "unlocked");
    store->setString("level3star", "2");
    store->deleteKey("level2star");
    store->setInt("carpmak", 5);
    for (int i = 0; i < 40; ++i) store->tick();
    if (store->getString("level4") != "unlocked" || store->getString("level3star") != "2" ||
        store->hasKey("level2star") || store->getInt("carpmak") != 5)
      return "reads do not see the run's changes";
    if (store->waitingChanges() != 0) return "changes wait for a file that cannot take them";
  }
  if (log.lines().size() != 1)
    return "expected one log line, got " + std::to_string(log.lines().size());
  if (log.lines()[0].find("kept in memory only") == std::string::npos)
    return "the log does not say so: " + log.lines()[0];
  return {};
}

TEST_F(DegradedStore, AFileThatCannotBeWrittenIsReadAndLeftAsItWas) {
  struct Case {
    const char* name;
    fs::perms folder, file;
    zep::test::ChildLimits limits;
  };
  const Case cases[] = {
      {"read-only folder", fs::perms(0555), fs::perms(0666), zep::test::ChildLimits::NoOverride},
      {"read-only file", fs::perms(0777), fs::perms(0444), zep::test::ChildLimits::NoOverride},
      {"full disk", fs::perms(0755), fs::perms(0644), zep::test::ChildLimits::TinyFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(dir_, fs::perms(0755));
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    fs::permissions(dir_, fs::perms(0755));
    writeProgress();
    fs::permissions(path_, c.file);
    fs::permissions(dir_, c.folder);
    const std::string before = bytesOf(path_);
    const auto names = namesIn(dir_);

    EXPECT_EQ(zep::test::inChild(c.limits, [&] { return readsAndKeepsChangesInMemory(path_); }),
              "");
    EXPECT_TRUE(bytesOf(path_) == before) << "the file is as it was";
    EXPECT_EQ(namesIn(dir_), names) << "nothing was moved aside or left beside it";
    for (const auto& e : fs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
  }
}

// A crash leaves the last saves only in the WAL beside the file; a read-only folder must
// still show them.
TEST_F(DegradedStore, AReadOnlyFolderStillShowsSavesLeftInTheWalByACrash) {
  writeProgress();
  {
    zep::Log log;
    auto store = zep::PrefStore::open(path_, log);
    store->setString("level5", "unlocked");
    // Copied while the store is open: the files a crash at this moment would leave.
    for (const char* suffix : {"", "-wal", "-shm"})
      fs::copy_file(path_ + suffix, (dir_ / "crashed.sqlite").string() + suffix);
  }
  for (const char* suffix : {"", "-wal", "-shm"})
    fs::permissions((dir_ / "crashed.sqlite").string() + suffix, fs::perms(0644));
  fs::permissions(dir_, fs::perms(0555));
  const std::string crashed = (dir_ / "crashed.sqlite").string();
  EXPECT_EQ(zep::test::inChild(zep::test::ChildLimits::NoOverride,
                               [&]() -> std::string {
                                 zep::Log log;
                                 auto store = zep::PrefStore::open(crashed, log);
                                 if (store->getString("level5") != "unlocked")
                                   return "the save in the WAL is not seen";
                                 if (store->getString("level3") != "unlocked")
                                   return "the saves in the file are not seen";
                                 return {};
                               }),
            "");
}

// The disk fills up during the run: the change waits, and lands once there is room.
TEST_F(DegradedStore, AWriteOnAFullDiskWaitsAndLandsWhenThereIsRoom) {
  writeProgress();
  EXPECT_EQ(zep::test::inChild(zep::test::ChildLimits::None,
                               [&]() -> std::string {
                                 zep::Log log;
                                 auto store = zep::PrefStore::open(path_, log);
                                 rlimit saved{};
                                 getrlimit(RLIMIT_FSIZE, &saved);
                                 signal(SIGXFSZ, SIG_IGN);
                                 rlimit full{256, saved.rlim_max};
                                 setrlimit(RLIMIT_FSIZE, &full);
                                 if (store->setString("level4", "unlocked"))
                                   return "a write on a full disk reports success";
                                 if (store->waitingChanges() != 1) return "the change is not kept";
                                 setrlimit(RLIMIT_FSIZE, &saved);
                                 if (!store->flush()) return "the change did not land";
                                 return {};
                               }),
            "");
  zep::Log log;
  EXPECT_EQ(zep::PrefStore::open(path_, log)->getString("level4"), "unlocked");
}

// Another copy of the game holds the write lock: a level win's two records wait (no frame
// waits for the lock), reads see them, and they land in order once the lock goes, one
// value per key.
TEST_F(DegradedStore, WritesWaitForAnotherProcessesLockWithoutHoldingTheFrame) {
  writeProgress();
  zep::test::LockHolder other(path_);
  ASSERT_TRUE(other.held());
  zep::Log log;
  auto store = zep::PrefStore::open(path_, log);
  ASSERT_EQ(store->mode(), zep::PrefStore::Mode::OnDisk);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store->setString("level4star", "3"));
  EXPECT_FALSE(store->setString("level5", "unlocked"));
  EXPECT_FALSE(store->setString("level4star", "1"));  // replaces the waiting "3"
  store->deleteKey("level2star");
  for (int i = 0; i < 20; ++i) store->tick();
  EXPECT_LT(msSince(start), 100.0) << "24 tries, none may wait for the lock";

  EXPECT_EQ(store->waitingChanges(), 3u);
  EXPECT_EQ(store->getString("level4star"), "1");
  EXPECT_EQ(store->getString("level5"), "unlocked");
  EXPECT_FALSE(store->hasKey("level2star"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("kept in memory"), std::string::npos) << log.lines()[0];

  other.release();
  for (int i = 0; i < 40 && store->waitingChanges() > 0; ++i) store->tick();
  EXPECT_EQ(store->waitingChanges(), 0u);
  EXPECT_EQ(log.lines().size(), 2u) << "and once when they are written";
  store.reset();
  auto again = zep::PrefStore::open(path_, log);
  EXPECT_EQ(again->getString("level4star"), "1");
  EXPECT_EQ(again->getString("level5"), "unlocked");
  EXPECT_FALSE(again->hasKey("level2star"));
  EXPECT_EQ(again->getInt("carpmak"), 4);
}

// Changes that still wait when the store closes are written then, once the lock is free.
TEST_F(DegradedStore, WaitingChangesAreWrittenWhenTheStoreCloses) {
  writeProgress();
  {
    zep::test::LockHolder other(path_);
    ASSERT_TRUE(other.held());
    zep::Log log;
    auto store = zep::PrefStore::open(path_, log);
    store->setString("level6", "unlocked");
    EXPECT_EQ(store->waitingChanges(), 1u);
    other.release();
  }  // the store closes here, after the other process let go
  zep::Log log;
  EXPECT_EQ(zep::PrefStore::open(path_, log)->getString("level6"), "unlocked");
}

// Through the App: frames go on at their pace while another process holds the lock, and
// the App's frames retry until the change is on disk.
TEST_F(DegradedStore, TheAppRetriesWaitingChangesEveryFewFrames) {
  writeProgress();
  zep::test::LockHolder other(path_);
  ASSERT_TRUE(other.held());
  zep::AppConfig config = zep::test::testConfig();
  config.inMemoryPrefs = false;
  config.prefsPath = path_;
  zep::test::Harness h(config);
  h.app().registerScene("s", [](zep::App&) {});
  h.app().loadSceneNow("s");

  double longest = 0;
  for (int i = 0; i < 30; ++i) {
    const auto t = std::chrono::steady_clock::now();
    if (i == 5) {
      h.prefs().setString("level7", "unlocked");
      h.prefs().setString("level6star", "2");
    }
    h.frame();
    longest = std::max(longest, msSince(t));
  }
  EXPECT_LT(longest, 100.0) << "the old store waited a whole second per write";
  EXPECT_EQ(h.prefs().waitingChanges(), 2u);
  other.release();
  h.frame(40);
  EXPECT_EQ(h.prefs().waitingChanges(), 0u);
  zep::Log log;
  EXPECT_EQ(zep::PrefStore::open(path_, log)->getString("level6star"), "2");
}

}  // namespace

// While the file stays locked the store tries again after 1, 2, 4 … frames, at most 32:
// after the failed write, tries fall on ticks 2, 5, 10, 19, 36, 69, 102 …, so a lock let
// go of after a number of ticks is noticed exactly at the next of them.
TEST_F(DegradedStore, RetriesBackOffByDoublingUpTo32Frames) {
  struct Case {
    int heldTicks, ticksToLand;
  };
  for (const Case c : {Case{40, 29}, Case{80, 22}}) {
    SCOPED_TRACE(c.heldTicks);
    writeProgress();
    zep::test::LockHolder other(path_);
    ASSERT_TRUE(other.held());
    zep::Log log;
    auto store = zep::PrefStore::open(path_, log);
    ASSERT_FALSE(store->setString("level5", "unlocked"));
    for (int i = 0; i < c.heldTicks; ++i) store->tick();
    ASSERT_EQ(store->waitingChanges(), 1u);
    other.release();
    int ticks = 0;
    while (store->waitingChanges() > 0 && ticks < 100) {
      store->tick();
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticksToLand);
  }
}
