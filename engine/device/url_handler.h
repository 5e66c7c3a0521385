// What the game may hand to the platform's URL handler, and the desktop's handler itself.
//
// routeUrl decides: http and https addresses go out as they are; the phone store's links
// "market://details?id=APP" and "market://search?q=TEXT" become the web store's pages for
// the app and for the search (the id and the text percent-encoded); every other scheme,
// and any other market link, is refused with a reason. It never changes what an allowed
// web address says.
//
// DesktopUrlOpener starts the desktop's opener program (xdg-open unless told otherwise)
// with posix_spawnp and the address as one argument of a vector: no shell sees it, so
// spaces, quotes and ';' stay inside that argument. It does not wait for the opener; the
// children are reaped when the next one starts and when the opener goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace zep {

struct UrlRoute {
  bool allowed = false;
  std::string address;  // the web address to open when allowed
  std::string reason;   // why not, when refused
};

UrlRoute routeUrl(std::string_view url, std::string_view webStoreHost);

// Percent-encodes everything but unreserved characters (letters, digits, "-._~").
std::string percentEncode(std::string_view text);

class DesktopUrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open");
  ~DesktopUrlOpener();
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  // Starts the opener on `address`; false with the reason when it could not be started.
  bool open(const std::string& address, std::string& why);
  // Waits for every opener started so far (tests, and the end of the game).
  void waitForAll();

 private:
  void reapFinished();
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace zep
