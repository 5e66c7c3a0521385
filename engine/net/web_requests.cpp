// The kinds of request, the same for every transport: each is start() with its own kind
// and settings (web_client.cpp on libcurl, web_client_fetch.cpp in a browser).
#include <algorithm>

#include "engine/net/web_client.h"

namespace zep {

std::shared_ptr<WebRequest> WebClient::get(std::string url, const WebLimits& limits) {
  return start(WebRequest::Kind::Text, std::move(url), limits);
}
std::shared_ptr<WebRequest> WebClient::getImage(std::string url, const WebLimits& limits) {
  return start(WebRequest::Kind::Image, std::move(url), limits);
}
std::shared_ptr<WebRequest> WebClient::getFields(std::string url, char separator,
                                                 std::size_t maxFields, const WebLimits& limits) {
  return start(WebRequest::Kind::Fields, std::move(url), limits, [&](WebRequest& q) {
    q.separator_ = separator;
    q.maxFields_ = std::max<std::size_t>(1, maxFields);
  });
}
std::shared_ptr<WebRequest> WebClient::probe(std::string url, long timeoutMs) {
  WebLimits limits;
  limits.connectTimeoutMs = timeoutMs;
  limits.totalTimeoutMs = timeoutMs;
  return start(WebRequest::Kind::Probe, std::move(url), limits);
}

}  // namespace zep
