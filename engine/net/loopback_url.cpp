// Which addresses a loopback-only client may fetch.
#include <algorithm>
#include <string>

#include "engine/net/web_client.h"

namespace zep {

bool isLoopbackUrl(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  std::string rest = url.substr(scheme + 3);
  // Cutting the path and query off first means an @ there, as in localhost/a@b, does not fail the
  // next test.
  if (auto at = rest.find_first_of("/?#"); at != std::string::npos) rest.resize(at);
  if (rest.find('@') != std::string::npos) return false;  // no user info tricks
  std::string host = rest;
  if (!host.empty() && host[0] == '[') {
    // With no closing bracket, npos + 1 wraps to 0, so host becomes empty and is refused.
    host = host.substr(0, host.find(']') + 1);
    return host == "[::1]";
  }
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return true;
  if (host.rfind("127.", 0) != 0) return false;
  // Refuses names that only begin like an address: 127.foo fails at the f.
  return std::all_of(host.begin(), host.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

}  // namespace zep
