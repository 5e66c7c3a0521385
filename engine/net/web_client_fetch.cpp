// The web client in a browser: each request is one of the browser's own fetches (started
// at once, answered on the main thread between frames), with the same loopback rule, body
// cap, timeout and errors as the desktop client. A page cannot time the connection apart
// from the whole request, so the total timeout covers both; the body cap is checked on the
// finished body. A probe is a HEAD request: it reads no body.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/net/web_client.h"
#include "engine/render/image_file.h"

namespace zep {
namespace {

struct Fetch {
  std::shared_ptr<WebRequest> request;
  std::vector<Fetch*>* live;  // the client's list, which this fetch leaves when it ends
  emscripten_fetch_t* handle = nullptr;
};

// Fetches still running: a client that goes before them cancels them.
std::vector<Fetch*>& liveFetches(void* client) {
  static std::vector<std::pair<void*, std::vector<Fetch*>>> lists;
  for (auto& [owner, list] : lists)
    if (owner == client) return list;
  return lists.emplace_back(client, std::vector<Fetch*>{}).second;
}

}  // namespace

WebClient::WebClient() = default;

WebClient::~WebClient() {
  auto& live = liveFetches(this);
  for (Fetch* f : live) {
    emscripten_fetch_close(f->handle);  // aborts it; no callback follows
    f->request->error_ = "Cancelled";
    f->request->done_.store(true, std::memory_order_release);
    delete f;
  }
  live.clear();
}

std::shared_ptr<WebRequest> WebClient::start(WebRequest::Kind kind, std::string url,
                                             const WebLimits& limits,
                                             const std::function<void(WebRequest&)>& setUp) {
  auto r = std::make_shared<WebRequest>();
  r->kind_ = kind;
  r->url_ = std::move(url);
  r->limits_ = limits;
  if (setUp) setUp(*r);
  const bool web = r->url_.rfind("http://", 0) == 0 || r->url_.rfind("https://", 0) == 0;
  if (!web || (loopbackOnly_ && !isLoopbackUrl(r->url_))) {
    r->error_ =
        web ? "Offline: only loopback addresses are fetched in this run" : "Unsupported protocol";
    r->done_.store(true, std::memory_order_release);
    return r;
  }

  // Both endings run on the main thread; the fetch's bytes are copied before it is closed.
  static const auto finish = [](emscripten_fetch_t* handle, bool ok) {
    auto* f = static_cast<Fetch*>(handle->userData);
    WebRequest& q = *f->request;
    q.status_ = handle->status;
    const auto bytes = static_cast<std::size_t>(handle->numBytes);
    if (!ok && q.status_ == 0) {
      q.error_ = q.kind_ == WebRequest::Kind::Probe || handle->readyState != 4
                     ? "Could not connect or timed out"
                     : "Request failed";
    } else if (q.status_ < 200 || q.status_ >= 300) {
      q.error_ = "HTTP/1.1 " + std::to_string(q.status_);
    } else if (q.kind_ != WebRequest::Kind::Probe && bytes > q.limits_.maxBodyBytes) {
      q.error_ = "Body larger than " + std::to_string(q.limits_.maxBodyBytes) + " bytes";
    } else if (q.kind_ == WebRequest::Kind::Text) {
      q.body_.assign(handle->data, bytes);
    } else if (q.kind_ == WebRequest::Kind::Fields) {
      // Only as far as the fields wanted: the rest of a body of commas is never looked at.
      q.fields_.assign(1, std::string());
      for (const char c : std::string_view(handle->data, bytes)) {
        if (c != q.separator_)
          q.fields_.back() += c;
        else if (q.fields_.size() == q.maxFields_)
          break;
        else
          q.fields_.emplace_back();
      }
    } else if (q.kind_ == WebRequest::Kind::Image) {
      auto image = std::make_shared<Image>();
      std::string why;
      if (decodePicture(std::string_view(handle->data, bytes), *image, why))
        q.image_ = std::move(image);
      else
        q.error_ = "Picture refused: " + why;
    }
    emscripten_fetch_close(handle);
    f->live->erase(std::find(f->live->begin(), f->live->end(), f));
    q.done_.store(true, std::memory_order_release);
    delete f;
  };

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, kind == WebRequest::Kind::Probe ? "HEAD" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, limits.totalTimeoutMs));
  attr.onsuccess = [](emscripten_fetch_t* h) { finish(h, true); };
  attr.onerror = [](emscripten_fetch_t* h) { finish(h, false); };
  auto* f = new Fetch{r, &liveFetches(this)};
  attr.userData = f;
  f->live->push_back(f);
  f->handle = emscripten_fetch(&attr, r->url_.c_str());
  return r;
}

}  // namespace zep
