// Changes a run could not write before it ended (another copy of the game held the file's
// lock past the close wait), kept beside the store as NAME.waiting-TIME-PID and applied by
// the next start that can write the file. One journal per ending run, so runs ending at
// once never share one; each is written to a temporary name and renamed whole.
//
// The text: a first line "zepholt waiting changes 1", then one change a line:
//   i <key bytes>:<key> <value>          an integer value
//   s <key bytes>:<key> <text bytes>:<text>
//   d <key bytes>:<key>                  the key was deleted
//   x                                    every key was deleted
// Keys and texts carry their length, so any byte (a newline too) stays as it was. A journal
// is outside input like the store: one that does not read exactly so is set aside unread.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/pref_db.h"

namespace zep {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFirstLine = "zepholt waiting changes 1\n";
constexpr std::uintmax_t kMaxJournalBytes = 16u << 20;

std::string prefixOf(const std::string& path) { return path + ".waiting-"; }

void putText(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ':';
  out += text;
}

// Reads "<n>:<n bytes>" at `at`; false when the text is not so.
bool takeText(std::string_view in, size_t& at, std::string& text) {
  size_t n = 0;
  const auto [end, ec] = std::from_chars(in.data() + at, in.data() + in.size(), n);
  if (ec != std::errc() || end == in.data() + in.size() || *end != ':') return false;
  at = static_cast<size_t>(end - in.data()) + 1;
  if (n > in.size() - at) return false;
  text.assign(in.substr(at, n));
  at += n;
  return true;
}

bool expect(std::string_view in, size_t& at, char c) {
  if (at >= in.size() || in[at] != c) return false;
  ++at;
  return true;
}

template <class Change>
bool parse(std::string_view in, std::vector<Change>& out) {
  if (!in.starts_with(kFirstLine)) return false;
  size_t at = kFirstLine.size();
  while (at < in.size()) {
    const char op = in[at++];
    Change c;
    if (op == 'x') {
      if (!expect(in, at, '\n')) return false;
      out.push_back(c);
      continue;
    }
    std::string key;
    if (!expect(in, at, ' ') || !takeText(in, at, key)) return false;
    c.key = key;
    if (op == 'i') {
      int v = 0;
      if (!expect(in, at, ' ')) return false;
      const auto [end, ec] = std::from_chars(in.data() + at, in.data() + in.size(), v);
      if (ec != std::errc()) return false;
      at = static_cast<size_t>(end - in.data());
      c.value = v;
    } else if (op == 's') {
      std::string text;
      if (!expect(in, at, ' ') || !takeText(in, at, text)) return false;
      c.value = std::move(text);
    } else if (op != 'd') {
      return false;
    }
    if (!expect(in, at, '\n')) return false;
    out.push_back(std::move(c));
  }
  return true;
}

}  // namespace

void PrefStore::readJournals() {
  const fs::path file(path_);
  const std::string prefix = file.filename().string() + ".waiting-";
  std::vector<fs::path> found;
  std::error_code ec;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix) && !name.ends_with(".tmp") && !name.ends_with(".unreadable") &&
        e.is_regular_file(ec))
      found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());  // the names begin with the time they were written
  size_t applied = 0;
  for (const fs::path& journal : found) {
    std::string bytes;
    if (fs::file_size(journal, ec) <= kMaxJournalBytes && !ec) {
      std::ifstream in(journal, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<Change> changes;
    if (!parse(bytes, changes)) {
      fs::rename(journal, journal.string() + ".unreadable", ec);
      log_->write("prefs: " + journal.string() +
                  " does not read as waiting changes; set aside as " + journal.string() +
                  ".unreadable");
      continue;
    }
    for (Change& c : changes) {
      if (!c.key) {
        values_.clear();
        pending_.clear();
      } else {
        if (c.value)
          values_.insert_or_assign(*c.key, *c.value);
        else
          values_.erase(*c.key);
        std::erase_if(pending_, [&](const Change& p) { return p.key && *p.key == *c.key; });
      }
      pending_.push_back(std::move(c));
      ++applied;
    }
    journals_.push_back(journal.string());
  }
  if (!journals_.empty())
    log_->write("prefs: " + std::to_string(applied) + " changes from " +
                std::to_string(journals_.size()) + " earlier runs wait to be written to " + path_);
}

bool PrefStore::writeJournal(std::string& written) {
  if (path_.empty() || pending_.empty()) return false;
  std::string text(kFirstLine);
  for (const Change& c : pending_) {
    if (!c.key) {
      text += "x\n";
      continue;
    }
    text += c.value ? (std::holds_alternative<int>(*c.value) ? "i " : "s ") : "d ";
    putText(text, *c.key);
    if (c.value) {
      text += ' ';
      if (const int* i = std::get_if<int>(&*c.value))
        text += std::to_string(*i);
      else
        putText(text, std::get<std::string>(*c.value));
    }
    text += '\n';
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  written = prefixOf(path_) + stamp + "-" + std::to_string(getpid());
  const std::string temporary = written + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temporary, written, ec);
  if (!ok || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace zep
