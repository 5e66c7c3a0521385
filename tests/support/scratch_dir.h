// A folder of a test's own under the test temp directory, made fresh (mkdtemp) and removed
// with everything in it when the test is done. ctest runs test cases side by side and other
// checkouts run the same tests on the same machine, so no test writes to a fixed name.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zep::test {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem = "zepholt") {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch folder from " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zep::test
