// Real second processes for tests and benchmarks of what the disk and other programs do to
// the game: one that holds an SQLite file's write lock, and a child that runs a check
// without the power to write past file permissions (root ignores them, so a child running
// as root first becomes an unprivileged user) or under a file-size limit (a full disk).
// Header-only so that benchmarks can use it too.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace zep::test {

// Another process with the file open and its write lock taken (BEGIN IMMEDIATE), as a
// second copy of the game in the middle of a save would hold it. Make it while this
// process has no connection to the file: SQLite's locks belong to a process, and a forked
// child must not share the parent's open files. The lock goes with release() or the end
// of the object.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int locked[2], go[2];
    if (pipe(locked) != 0 || pipe(go) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(locked[0]);
      close(go[1]);
      sqlite3* db = nullptr;
      char ok = 'L';
      if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
          sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = 'E';
      if (write(locked[1], &ok, 1) != 1) _exit(1);
      char c;
      while (read(go[0], &c, 1) > 0) {
      }
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(locked[1]);
    close(go[0]);
    release_ = go[1];
    char c = 0;
    held_ = pid_ > 0 && read(locked[0], &c, 1) == 1 && c == 'L';
    close(locked[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool held() const { return held_; }
  void release() {
    if (release_ >= 0) close(release_);
    release_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    held_ = false;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// How a child runs its check.
enum class ChildLimits {
  None,        // the same user as the tests
  NoOverride,  // file permissions apply to it, even when the tests run as root
  TinyFiles,   // no file can grow past a few hundred bytes: a full disk (SIGXFSZ ignored)
};

// Runs `check` in a forked child; returns what it returned ("" when all was well), or why
// the child could not run it.
inline std::string inChild(ChildLimits limits, const std::function<std::string()>& check) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(out[0]);
    std::string result;
    if (limits == ChildLimits::NoOverride && geteuid() == 0) {
      // "nobody": no file of the tests belongs to it, so only their "others" bits count.
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        result = "cannot drop root";
    }
    if (limits == ChildLimits::TinyFiles) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit small{512, 512};
      if (setrlimit(RLIMIT_FSIZE, &small) != 0) result = "cannot limit file sizes";
    }
    if (result.empty()) result = check();
    if (result.empty()) result = "ok";
    if (write(out[1], result.data(), result.size()) < 0) _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string got;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child died (signal " + std::to_string(WTERMSIG(status)) + ")";
  return got == "ok" ? std::string() : got.empty() ? "the child said nothing" : got;
}

}  // namespace zep::test
