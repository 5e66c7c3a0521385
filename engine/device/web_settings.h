// The publisher's web settings, fixed per build (CMake cache variables in
// cmake/web_settings.cmake) and kept per App so that a test can point them at a server on
// loopback: the promotion feed's server, the web store that stands in for the phone's
// store links on the desktop, the phone store's host and the publisher's name there, and
// the address the connectivity probe opens. Hosts carry their scheme and no trailing "/".
#pragma once

#include <string>

namespace zep {

struct WebSettings {
  std::string promotionServer;
  std::string webStoreHost;
  std::string phoneStoreHost;
  std::string publisherName;
  std::string probeAddress;

  static WebSettings fromBuild();
};

}  // namespace zep
