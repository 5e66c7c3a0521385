// Web requests off the main thread: GET a URL's body as text or as a decoded picture, and a
// connectivity probe that only opens the response. All transfers run on one worker thread
// through libcurl's multi interface; the main thread starts a request and polls done()
// (from a delayed routine, once a frame) without ever waiting. Pictures are decoded on the
// worker, so the frame only takes the finished pixels. Times are milliseconds, sizes bytes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/texture.h"

namespace zep {

struct WebLimits {
  long connectTimeoutMs = 4000;
  long totalTimeoutMs = 10000;
  std::size_t maxBodyBytes = 4u << 20;  // a larger body fails the request
};

// One request. Its results may be read once done() is true, and never change after.
class WebRequest {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Empty when the request succeeded (a 2xx answer, body within the cap, picture decoded).
  const std::string& error() const { return error_; }
  long status() const { return status_; }  // the HTTP status, 0 when none came
  const std::string& text() const { return body_; }
  // The body decoded as a picture (requests made with wantImage); null when it is not one.
  std::shared_ptr<const Image> image() const { return image_; }
  // The body split into fields (getFields); empty until then or when the request failed.
  const std::vector<std::string>& fields() const { return fields_; }

 private:
  friend class WebClient;
  friend struct BrowserFetch;  // the browser's transport (web_client_fetch.cpp)
  enum class Kind { Text, Image, Probe, Fields };
  Kind kind_ = Kind::Text;
  std::string url_;
  WebLimits limits_;
  std::atomic<bool> done_{false};
  std::string error_;
  long status_ = 0;
  std::string body_;
  std::shared_ptr<const Image> image_;
  std::vector<std::string> fields_;
  char separator_ = ',';
  std::size_t maxFields_ = 1;
};

class WebClient {
 public:
  WebClient();
  ~WebClient();  // cancels what is still running and joins the worker
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  std::shared_ptr<WebRequest> get(std::string url, const WebLimits& limits = {});
  std::shared_ptr<WebRequest> getImage(std::string url, const WebLimits& limits = {});
  // The body as text split at every separator, nothing trimmed, empty fields kept, and no
  // more than maxFields fields (the rest of the body is ignored). Split on the worker.
  std::shared_ptr<WebRequest> getFields(std::string url, char separator, std::size_t maxFields,
                                        const WebLimits& limits = {});
  // Succeeds (empty error) once a non-error status line has come back; reads no body.
  std::shared_ptr<WebRequest> probe(std::string url, long timeoutMs);

  // Only loopback hosts are fetched; any other address fails at once with an error. The
  // headless runner and tests keep this on so no run ever waits on the outside network.
  void setLoopbackOnly(bool on) { loopbackOnly_ = on; }
  bool loopbackOnly() const { return loopbackOnly_; }

 private:
  std::shared_ptr<WebRequest> start(WebRequest::Kind kind, std::string url, const WebLimits& limits,
                                    const std::function<void(WebRequest&)>& setUp = {});
  friend struct BrowserFetch;
  // A 2xx answer's body, in the request, made what the request asked for: kept as text,
  // split into fields, or decoded as a picture (and the bytes let go of). Either transport.
  static void takeBody(WebRequest& r);
  void run();
  static size_t onBody(char* data, size_t size, size_t count, void* user);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<WebRequest>> queued_;
  bool stopping_ = false;
  bool loopbackOnly_ = true;
  // libcurl's multi handle (CURLM), cleaned up with it; touched by the worker only, but for
  // the wake-up calls.
  std::unique_ptr<void, void (*)(void*)> multi_{nullptr, nullptr};
  std::thread worker_;
};

// Whether a redirect from one address to another may be followed: the same host (and
// port, unless it is an upgrade from http to https), http or https, never https to http.
// False when either does not parse. Each transport parses addresses its own way (libcurl's
// parser; in a browser, the browser's own forms of them); the rule is the same.
bool redirectAllowed(const std::string& from, const std::string& to);

// An address's scheme, host and port (the port filled in from the scheme), lower case.
struct UrlOrigin {
  std::string scheme, host, port;
};
bool redirectAllowed(const UrlOrigin& from, const UrlOrigin& to);

// Whether a URL names a loopback host (localhost, 127.x.x.x, [::1]).
bool isLoopbackUrl(const std::string& url);

}  // namespace zep
