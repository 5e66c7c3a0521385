// The kinds of request, the same for every transport: each is start() with its own kind
// and settings (web_client.cpp on libcurl, web_client_fetch.cpp in a browser), and what
// a finished answer's body becomes.
#include <algorithm>

#include "engine/net/web_client.h"
#include "engine/render/image_file.h"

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

bool redirectAllowed(const UrlOrigin& from, const UrlOrigin& to) {
  if (to.scheme != "http" && to.scheme != "https") return false;
  if (from.scheme == "https" && to.scheme != "https") return false;  // never secure to plain
  // The same host; the port may only change with an upgrade from http to https.
  return to.host == from.host &&
         (to.port == from.port || (from.scheme == "http" && to.scheme == "https"));
}

void WebClient::takeBody(WebRequest& r) {
  if (r.kind_ == WebRequest::Kind::Fields) {
    // Only as far as the fields wanted: the rest of a body of commas is never looked at.
    r.fields_.assign(1, std::string());
    for (const char c : r.body_) {
      if (c != r.separator_)
        r.fields_.back() += c;
      else if (r.fields_.size() == r.maxFields_)
        break;
      else
        r.fields_.emplace_back();
    }
    r.body_.clear();
  } else if (r.kind_ == WebRequest::Kind::Image) {
    auto image = std::make_shared<Image>();
    std::string why;
    if (decodePicture(r.body_, *image, why))
      r.image_ = std::move(image);
    else
      r.error_ = "Picture refused: " + why;
    r.body_.clear();  // the pixels are what is wanted; the bytes may be megabytes
  }
}

}  // namespace zep
