// The App's web service: one WebClient for every component, reached through
// App::system<Web>(). Starts loopback-only (see WebClient::setLoopbackOnly): a program
// that may reach the outside network, the window runner, turns that off.
#pragma once

#include "engine/core/system.h"
#include "engine/net/web_client.h"

namespace zep {

class World;

class Web : public System {
 public:
  explicit Web(World&) {}
  WebClient& client() { return client_; }

 private:
  WebClient client_;
};

}  // namespace zep
