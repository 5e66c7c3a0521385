#include "engine/net/web_client.h"

#include <SDL.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace zep {
namespace {

// Redirects followed for one request, each checked by redirectAllowed first.
constexpr int kMaxRedirects = 5;

// libcurl's handles and texts, each let go of by its own cleanup call.
struct EasyCleanup {
  void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct UrlCleanup {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextFree {
  void operator()(char* text) const { curl_free(text); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;
using CurlText = std::unique_ptr<char, TextFree>;

// One request on its way: its easy handle, in the multi handle while it is fetched, and
// taken out of it again before the handle goes.
struct Transfer {
  Transfer(std::shared_ptr<WebRequest> r, std::string url, CURLM* into)
      : request(std::move(r)), easy(curl_easy_init()), multi(into), at(std::move(url)) {}
  ~Transfer() { leave(); }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  void join() {
    curl_multi_add_handle(multi, easy.get());
    joined = true;
  }
  void leave() {
    if (joined) curl_multi_remove_handle(multi, easy.get());
    joined = false;
  }

  std::shared_ptr<WebRequest> request;
  EasyHandle easy;
  CURLM* multi;
  bool joined = false;
  bool overCap = false;
  bool opened = false;  // a probe saw its first body bytes
  std::string at;       // the address now asked (the request's, then each redirect's)
  int redirects = 0;
};

// Scheme, host and port of a URL (the port filled in from the scheme); false when it does
// not parse.
bool originOf(const std::string& url, UrlOrigin& origin) {
  const UrlHandle u(curl_url());
  if (!u) return false;
  bool ok = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
    char* got = nullptr;
    const bool found = ok && curl_url_get(u.get(), which, &got, flags) == CURLUE_OK;
    const CurlText text(got);
    if (found && text) {
      out = text.get();
      for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      ok = false;
    }
  };
  part(CURLUPART_SCHEME, 0, origin.scheme);
  part(CURLUPART_HOST, 0, origin.host);
  part(CURLUPART_PORT, CURLU_DEFAULT_PORT, origin.port);
  return ok;
}

void initCurlOnce() {
  // A function-local static runs the global initialisation once, even when several clients are
  // constructed at the same time.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ok;
}

}  // namespace

bool redirectAllowed(const std::string& from, const std::string& to) {
  UrlOrigin f, t;
  return originOf(from, f) && originOf(to, t) && redirectAllowed(f, t);
}

WebClient::WebClient() {
  initCurlOnce();
  multi_ = {curl_multi_init(), [](void* m) { curl_multi_cleanup(static_cast<CURLM*>(m)); }};
  worker_ = std::thread([this] {
    run();
    SDL_TLSCleanup();  // SDL keeps this thread's error text (set by a failed decode) until then
  });
}

WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_.get()));
  worker_.join();
}

std::shared_ptr<WebRequest> WebClient::start(WebRequest::Kind kind, std::string url,
                                             const WebLimits& limits,
                                             const std::function<void(WebRequest&)>& setUp) {
  auto r = std::make_shared<WebRequest>();
  r->kind_ = kind;
  if (setUp) setUp(*r);
  r->url_ = std::move(url);
  r->limits_ = limits;
  if (loopbackOnly_ && !isLoopbackUrl(r->url_)) {
    r->error_ = "Offline: only loopback addresses are fetched in this run";
    r->done_.store(true, std::memory_order_release);
    return r;
  }
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(r);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_.get()));
  return r;
}

// Curl treats any return value other than n as a failure and ends the transfer with
// CURLE_WRITE_ERROR. Both early returns use this to stop, and leave a flag that tells finish why.
size_t WebClient::onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->request->kind_ == WebRequest::Kind::Probe) {
    t->opened = true;
    return 0;  // the stream opened; nothing is read
  }
  // Counts the bytes actually received, so it also stops a body whose size was not announced. A
  // body of exactly maxBodyBytes still passes.
  if (t->request->body_.size() + n > t->request->limits_.maxBodyBytes) {
    t->overCap = true;
    return 0;
  }
  t->request->body_.append(data, n);
  return n;
}

void WebClient::run() {
  auto* multi = static_cast<CURLM*>(multi_.get());
  std::vector<std::unique_ptr<Transfer>> live;
  // Takes a finished transfer out of the multi handle and lets its easy handle go, then
  // tells the game its request is done.
  auto release = [&](Transfer* t) {
    const std::shared_ptr<WebRequest> request = t->request;
    live.erase(std::find_if(live.begin(), live.end(), [t](const auto& l) { return l.get() == t; }));
    request->done_.store(true, std::memory_order_release);
  };
  auto finish = [&](Transfer* t, CURLcode code) {
    WebRequest& r = *t->request;
    curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &r.status_);
    // Redirects are followed here, not by libcurl, so each one is checked: the same host,
    // never from https down to http. A feed cannot send the game to any other address.
    const bool redirect = r.status_ == 301 || r.status_ == 302 || r.status_ == 303 ||
                          r.status_ == 307 || r.status_ == 308;
    if (code == CURLE_OK && redirect && r.kind_ != WebRequest::Kind::Probe) {
      char* location = nullptr;
      curl_easy_getinfo(t->easy.get(), CURLINFO_REDIRECT_URL, &location);
      const std::string next = location ? location : "";
      if (!next.empty() && t->redirects < kMaxRedirects && redirectAllowed(t->at, next)) {
        t->leave();
        ++t->redirects;
        t->at = next;
        r.body_.clear();
        curl_easy_setopt(t->easy.get(), CURLOPT_URL, t->at.c_str());
        t->join();
        return;
      }
      r.error_ = next.empty()                    ? "Redirect without a location"
                 : t->redirects >= kMaxRedirects ? "Too many redirects"
                                                 : "Redirect refused (another host, or https to "
                                                   "http): " +
                                                       next.substr(0, 200);
      r.body_.clear();
      release(t);
      return;
    }
    const bool probeOk =
        r.kind_ == WebRequest::Kind::Probe && t->opened && code == CURLE_WRITE_ERROR;
    if (t->overCap || (code == CURLE_FILESIZE_EXCEEDED)) {
      r.error_ = "Body larger than " + std::to_string(r.limits_.maxBodyBytes) + " bytes";
      r.body_.clear();
    } else if (code != CURLE_OK && !probeOk) {
      r.error_ = curl_easy_strerror(code);
      r.body_.clear();
    } else if (r.status_ < 200 || r.status_ >= 300) {
      r.error_ = "HTTP/1.1 " + std::to_string(r.status_);
    } else {
      // Split or decoded here, on the worker, off the frame.
      takeBody(r);
    }
    release(t);
  };

  for (;;) {
    std::deque<std::shared_ptr<WebRequest>> fresh;
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      fresh.swap(queued_);
      stopping = stopping_;
    }
    if (stopping) {
      for (auto& r : fresh) {
        r->error_ = "Cancelled";
        r->done_.store(true, std::memory_order_release);
      }
      while (!live.empty()) {
        Transfer* t = live.front().get();
        t->request->error_ = "Cancelled";
        t->request->body_.clear();
        curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &t->request->status_);
        release(t);
      }
      return;
    }
    for (auto& r : fresh) {
      auto owned = std::make_unique<Transfer>(r, r->url_, multi);
      Transfer* t = owned.get();
      CURL* e = t->easy.get();
      curl_easy_setopt(e, CURLOPT_URL, r->url_.c_str());
      curl_easy_setopt(e, CURLOPT_PRIVATE, t);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // see finish: checked one by one
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r->limits_.connectTimeoutMs);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r->limits_.totalTimeoutMs);
      if (r->kind_ != WebRequest::Kind::Probe)  // a probe reads nothing, whatever the size
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(r->limits_.maxBodyBytes));
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      live.push_back(std::move(owned));
      t->join();
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      finish(t, msg->data.result);
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace zep
