/*
 * Decides which addresses may leave the program and starts a helper process to open them. routeUrl
 * turns a request into a web address or a reason for refusal; open launches the opener without
 * checking the address again, so routing comes first. The pid of a started child stays in
 * children_ until a wait collects it, which keeps finished openers from lingering as zombies.
 */
#include "engine/device/url_handler.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace zep {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string_view schemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  return colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      // High four bits first, then the low four: a space (0x20) becomes "%20". UTF-8 text is
      // escaped byte by byte.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

UrlRoute routeUrl(std::string_view url, std::string_view webStoreHost) {
  constexpr std::string_view kDetails = "market://details?id=";
  constexpr std::string_view kSearch = "market://search?q=";
  UrlRoute r;
  if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
    r.allowed = true;
    r.address = std::string(url);
  } else if (url.starts_with(kDetails)) {
    r.allowed = true;
    r.address = std::string(webStoreHost) +
                "/store/apps/details?id=" + percentEncode(url.substr(kDetails.size()));
  } else if (url.starts_with(kSearch)) {
    r.allowed = true;
    r.address =
        std::string(webStoreHost) + "/store/search?q=" + percentEncode(url.substr(kSearch.size()));
  } else if (url.starts_with("market:")) {
    // Reached only after both accepted store forms failed to match, so this branch has to stay
    // below them.
    r.reason = "a store link other than details?id= or search?q=";
  } else if (const std::string_view scheme = schemeOf(url); scheme.empty()) {
    r.reason = "no scheme";
  } else {
    r.reason = "the scheme \"" + std::string(scheme) + "\" is not opened";
  }
  return r;
}

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() { waitForAll(); }

bool DesktopUrlOpener::open(const std::string& address, std::string& why) {
#ifdef __EMSCRIPTEN__
  // In a browser the page is the desktop: the (already checked) address opens in a new
  // tab that cannot reach back into the game's page.
  (void)why;
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  return true;
#endif
  reapFinished();
  std::vector<char*> argv{program_.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  // The error number is the return value, not errno. Success means the process was started; its
  // exit status is not looked at.
  const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    why = program_ + ": " + std::strerror(error);
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopUrlOpener::reapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // WNOHANG gives 0 while the child still runs, so only those pids are kept.
    return waitpid(pid, &status, WNOHANG) != 0;  // done, or not ours any more
  });
}

void DesktopUrlOpener::waitForAll() {
  for (const pid_t pid : children_) {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; any other error moves on to the next
    // child.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // With the list emptied, the destructor's call finds nothing left after an explicit one.
  children_.clear();
}

}  // namespace zep
