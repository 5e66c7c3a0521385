// The preference file: the input's bytes are the file a fresh App finds at start-up. The
// game never stops on it. Either the store opens on the file, keeps every value it held,
// and a value written now is there for the next App; or the file is moved aside exactly as
// it was (nothing of it is lost) and a fresh store that works, holding what could be read
// of it, takes its place; or,
// when neither is possible, the store lives in memory and the log says so.
//
// Bytes after the marker "ZEPWAL::" are the file's write-ahead log (prefs.sqlite-wal), so a
// damaged file is also tried with the log a crash left beside it: moved aside, the two stay
// a pair, both as they were.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/app/app.h"
#include "fuzz/fuzz_check.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWalMarker = "ZEPWAL::";

// One folder per process, emptied before each input (in memory when /dev/shm is there:
// every write is synchronous) and removed at exit. The path is never destroyed, so the
// exit handler can still use it.
const fs::path& folder() {
  static const fs::path* const dir = [] {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    auto* d = new fs::path(base / ("zepholt-pref-fuzz-" + std::to_string(getpid())));
    fs::create_directories(*d);
    return d;
  }();
  [[maybe_unused]] static const int removedAtExit = std::atexit([] {
    std::error_code ec;
    fs::remove_all(*dir, ec);
  });
  return *dir;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files moved aside next to the store ("prefs.sqlite.corrupt-…", not their -wal/-shm).
std::vector<fs::path> movedAside(const fs::path& store) {
  std::vector<fs::path> out;
  const std::string prefix = store.filename().string() + ".corrupt-";
  for (const auto& e : fs::directory_iterator(store.parent_path())) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(e.path());
  }
  return out;
}

zep::AppConfig configFor(const fs::path& store) {
  zep::AppConfig config;
  config.prefsPath = store.string();
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = folder();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const fs::path store = dir / "prefs.sqlite";
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t marker = input.find(kWalMarker);
  const std::string bytes(input.substr(0, marker));
  const std::optional<std::string> wal =
      marker == std::string_view::npos
          ? std::nullopt
          : std::optional<std::string>(input.substr(marker + kWalMarker.size()));
  auto write = [](const fs::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  };
  write(store, bytes);
  if (wal) write(store.string() + "-wal", *wal);

  std::map<std::string, zep::PrefStore::Value, std::less<>> expected;
  size_t asideCount = 0;
  {
    zep::App app(configFor(store));
    zep::PrefStore& prefs = app.prefs();
    if (std::getenv("ZEPHOLT_FUZZ_VERBOSE"))
      for (const std::string& line : app.log().lines()) std::fprintf(stderr, "%s\n", line.c_str());
    const std::vector<fs::path> aside = movedAside(store);
    ZEP_FUZZ_CHECK(aside.size() <= 1, "a damaged file is moved aside once");
    asideCount = aside.size();
    if (!aside.empty()) {
      ZEP_FUZZ_CHECK(readAll(aside[0]) == bytes, "the file moved aside is the file as it was");
      if (wal && !wal->empty())
        ZEP_FUZZ_CHECK(readAll(aside[0].string() + "-wal") == *wal,
                       "the log beside a file moved aside goes with it as it was");
    }
    if (prefs.path().empty()) {
      ZEP_FUZZ_CHECK(app.log().contains("in memory only"), "a store in memory says so");
      if (aside.empty())
        ZEP_FUZZ_CHECK(fs::exists(store), "a file the store cannot use is left where it was");
      return 0;
    }
    ZEP_FUZZ_CHECK(aside.empty() || app.log().contains("moved it to"),
                   "moving the file aside is logged");
    ZEP_FUZZ_CHECK(aside.empty() || app.log().contains(" records in a fresh store"),
                   "the log says how many records the fresh store kept");

    // The store works: what it held and what is written now reach the next run.
    expected = prefs.all();
    ZEP_FUZZ_CHECK(prefs.setString("fuzz.text", "kept"), "a text value is written");
    ZEP_FUZZ_CHECK(prefs.setInt("fuzz.number", -7), "an int value is written");
    expected.insert_or_assign("fuzz.text", std::string("kept"));
    expected.insert_or_assign("fuzz.number", -7);
  }
  zep::App again(configFor(store));
  ZEP_FUZZ_CHECK(again.prefs().path() == store.string(), "the written file opens again");
  ZEP_FUZZ_CHECK(movedAside(store).size() == asideCount,
                 "a file the store wrote is never moved aside");
  ZEP_FUZZ_CHECK(again.prefs().all() == expected, "every value is read back as written");
  return 0;
}
