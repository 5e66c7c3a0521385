// The web client in a browser: each request is one of the browser's own fetches, answered
// on the main thread between frames, held to the desktop client's rules as far as a page
// can hold them:
// - Redirects: the browser follows them itself (a page cannot see each hop) and shows only
//   where it ended; that final address must pass redirectAllowed against the address asked,
//   or the answer is refused before its body is read. A probe follows none.
// - Another site's answer is read only with that site's leave (CORS), as browsers have it.
//   A probe of another site asks none: any answer from it counts as a connection (the
//   browser then follows its redirects and keeps its status from the page), since a probe
//   only asks whether the network is there.
// - Time: no answer (status and headers) within connectTimeoutMs, or the whole body not in
//   within totalTimeoutMs, and the fetch is aborted. A page cannot time the connection
//   apart from the answer, so the first limit covers both.
// - Size: a Content-Length past the cap is refused before any body byte; the body is
//   counted as it streams in and the fetch is aborted at the first chunk past the cap, so
//   no more than the cap is ever kept.
// The answer's bytes are copied into the request only once all of them have come.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/net/web_client.h"

namespace zep {

// Why the page gave up on a fetch (the page's script and BrowserFetch agree on these).
enum class FetchFailure { NoAnswer = 1, AnswerLate = 2, BodyLate = 3, OverCap = 4, BrokenOff = 5 };

// The fetches on their way, by the number the page knows each by, and what the page's
// script calls back into as each one moves on.
struct BrowserFetch {
  struct Live {
    std::shared_ptr<WebRequest> request;
    const WebClient* owner;
    std::string address;  // where the browser's answer came from, after any redirects
  };
  static std::map<int, Live>& live() {
    static std::map<int, Live> fetches;
    return fetches;
  }
  static Live* find(int id) {
    const auto it = live().find(id);
    return it == live().end() ? nullptr : &it->second;
  }
  // Ends a request: a failed one keeps nothing of the answer.
  static void end(int id, std::string error) {
    const auto it = live().find(id);
    if (it == live().end()) return;
    WebRequest& r = *it->second.request;
    r.error_ = std::move(error);
    if (!r.error_.empty()) r.body_.clear();
    std::shared_ptr<WebRequest> keep = std::move(it->second.request);
    live().erase(it);
    keep->done_.store(true, std::memory_order_release);
  }
  static int answered(int id, int status, bool redirected, double length);
  static void failed(int id, FetchFailure why);
  static char* body(int id, std::size_t bytes);
  static void done(int id);
};

namespace {

int nextFetch = 1;

// An address's origin, as simply as the forms a browser gives back (its response.url) and
// the game's own addresses allow: scheme://[user@]host[:port]/…, an IPv6 host in brackets.
bool originOf(std::string_view url, UrlOrigin& o) {
  const auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const auto colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  o.scheme = lower(url.substr(0, colon));
  std::string_view authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view port;
  if (!authority.empty() && authority[0] == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
    }
    authority = authority.substr(0, close + 1);
  } else if (const auto c = authority.find(':'); c != std::string_view::npos) {
    port = authority.substr(c + 1);
    authority = authority.substr(0, c);
  }
  if (authority.empty()) return false;
  o.host = lower(authority);
  o.port = port.empty() ? (o.scheme == "https"  ? "443"
                           : o.scheme == "http" ? "80"
                                                : "")
                        : std::string(port);
  return std::all_of(o.port.begin(), o.port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Starts the browser's fetch; it calls back into BrowserFetch as it goes (see there).
// The bytes are kept in the page's memory until the last has come, never more than `cap`.
// The bodies are JavaScript, kept as written.
// clang-format off
EM_JS(void, startBrowserFetch,
      (int id, const char* address, int probe, double answerMs, double totalMs, double cap), {
  const url = UTF8ToString(address);
  const live = Module.zepholtFetches || (Module.zepholtFetches = new Map());
  const control = new AbortController();
  live.set(id, control);
  let late = 0;  // the limit that aborted it: 2 no answer in time, 3 not all in time
  const giveUp = why => { if (!late) late = why; control.abort(); };
  const answerTimer = setTimeout(() => giveUp(2), answerMs);
  const totalTimer = setTimeout(() => giveUp(3), totalMs);
  const mine = () => live.get(id) === control;  // not cancelled, not yet ended
  const end = () => {
    clearTimeout(answerTimer);
    clearTimeout(totalTimer);
    live.delete(id);
  };
  const fail = why => {
    if (!mine()) return;
    end();
    control.abort();
    Module._zepholt_fetch_failed(id, why);
  };
  let here = false;
  try { here = new URL(url, location.href).origin === location.origin; } catch (e) {}
  const unread = probe && !here;  // a probe of another site: its answer cannot be read
  const options = {
    signal: control.signal, credentials: 'omit', mode: unread ? 'no-cors' : 'cors',
    redirect: probe && !unread ? 'manual' : 'follow'
  };
  fetch(url, options).then(response => {
    clearTimeout(answerTimer);
    if (!mine()) return;
    const from = response.url || url;
    const n = lengthBytesUTF8(from);
    const room = Module._zepholt_fetch_address(id, n);
    if (room) stringToUTF8(from, room, n + 1);
    const length = response.headers.get('Content-Length');
    // 0: a redirect not followed; -1: an answer that may not be read.
    const status = response.type === 'opaqueredirect' ? 0 :
                   response.type === 'opaque' ? -1 : response.status;
    if (!Module._zepholt_fetch_answered(id, status, response.redirected ? 1 : 0,
                                        length === null ? -1 : Number(length))) {
      end();
      control.abort();
      return;
    }
    const reader = response.body ? response.body.getReader() : null;
    const chunks = [];
    let size = 0;
    const finish = () => {
      if (!mine()) return;
      end();
      let at = Module._zepholt_fetch_body(id, size);
      if (!at) return;
      for (const c of chunks) {
        HEAPU8.set(c, at);
        at += c.length;
      }
      Module._zepholt_fetch_done(id);
    };
    if (!reader) return finish();
    const next = () => reader.read().then(part => {
      if (part.done) return finish();
      size += part.value.length;
      if (size > cap) return fail(4);
      chunks.push(part.value);
      return next();
    });
    return next().catch(() => fail(late || 5));
  }).catch(() => fail(late || 1));
});

// Stops a fetch; the page calls nothing back for it after this.
EM_JS(void, cancelBrowserFetch, (int id), {
  const live = Module.zepholtFetches;
  const control = live && live.get(id);
  if (!control) return;
  live.delete(id);
  control.abort();
});
// clang-format on

}  // namespace

bool redirectAllowed(const std::string& from, const std::string& to) {
  UrlOrigin f, t;
  return originOf(from, f) && originOf(to, t) && redirectAllowed(f, t);
}

int BrowserFetch::answered(int id, int status, bool redirected, double length) {
  Live* f = find(id);
  if (!f) return 0;
  WebRequest& r = *f->request;
  r.status_ = status;
  const std::string address = std::move(f->address);
  if (r.kind_ == WebRequest::Kind::Probe) {
    // The status line is all a probe wants; like the desktop's, it follows no redirect.
    // Another site's answer, unread, is a connection all the same.
    if (status < 0) {
      r.status_ = 0;
      end(id, "");
      return 0;
    }
    end(id, status == 0                     ? "Redirect not followed by a probe"
            : status >= 200 && status < 300 ? ""
                                            : "HTTP/1.1 " + std::to_string(status));
    return 0;
  }
  if (redirected && !redirectAllowed(r.url_, address)) {
    end(id, "Redirect refused (another host, or https to http): " + address.substr(0, 200));
    return 0;
  }
  if (status >= 300 && status < 400) {
    end(id, "Redirect without a location");
    return 0;
  }
  if (status < 200 || status >= 300) {
    end(id, "HTTP/1.1 " + std::to_string(status));
    return 0;
  }
  if (std::isfinite(length) && length > static_cast<double>(r.limits_.maxBodyBytes)) {
    failed(id, FetchFailure::OverCap);
    return 0;
  }
  return 1;
}

void BrowserFetch::failed(int id, FetchFailure why) {
  Live* f = find(id);
  if (!f) return;
  const WebLimits& limits = f->request->limits_;
  switch (why) {
    case FetchFailure::AnswerLate:
      return end(id,
                 "Timed out: no answer within " + std::to_string(limits.connectTimeoutMs) + " ms");
    case FetchFailure::BodyLate:
      return end(id, "Timed out: the answer was not all in within " +
                         std::to_string(limits.totalTimeoutMs) + " ms");
    case FetchFailure::OverCap:
      return end(id, "Body larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    case FetchFailure::BrokenOff: return end(id, "The answer broke off");
    case FetchFailure::NoAnswer: break;
  }
  // The browser tells a page no more than that the fetch failed: no server there, a
  // redirect it would not follow, or an answer another site may not read.
  end(id, "Could not connect, or the browser refused the answer");
}

char* BrowserFetch::body(int id, std::size_t bytes) {
  Live* f = find(id);
  if (!f) return nullptr;
  f->request->body_.resize(bytes);
  return f->request->body_.data();
}

void BrowserFetch::done(int id) {
  Live* f = find(id);
  if (!f) return;
  WebClient::takeBody(*f->request);
  end(id, f->request->error_);
}

WebClient::WebClient() = default;

WebClient::~WebClient() {
  auto& live = BrowserFetch::live();
  for (auto it = live.begin(); it != live.end();) {
    if (it->second.owner != this) {
      ++it;
      continue;
    }
    cancelBrowserFetch(it->first);
    BrowserFetch::end((it++)->first, "Cancelled");
  }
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
  const int id = nextFetch++;
  BrowserFetch::live().emplace(id, BrowserFetch::Live{r, this, {}});
  const auto ms = [](long v) { return static_cast<double>(std::max(1L, v)); };
  startBrowserFetch(id, r->url_.c_str(), kind == WebRequest::Kind::Probe ? 1 : 0,
                    ms(limits.connectTimeoutMs), ms(limits.totalTimeoutMs),
                    static_cast<double>(limits.maxBodyBytes));
  return r;
}

}  // namespace zep

// The page's script reports each fetch's progress here (see startBrowserFetch).
extern "C" {
// Room for the address the answer came from (bytes, without the ending zero).
EMSCRIPTEN_KEEPALIVE char* zepholt_fetch_address(int id, int bytes) {
  auto* f = zep::BrowserFetch::find(id);
  if (!f) return nullptr;
  f->address.assign(static_cast<std::size_t>(std::max(0, bytes)) + 1, '\0');
  return f->address.data();
}
// The status and headers have come: 1 to read the body, 0 when the request is over.
EMSCRIPTEN_KEEPALIVE int zepholt_fetch_answered(int id, int status, int redirected, double length) {
  auto* f = zep::BrowserFetch::find(id);
  if (f) f->address.resize(std::strlen(f->address.c_str()));
  return zep::BrowserFetch::answered(id, status, redirected != 0, length);
}
EMSCRIPTEN_KEEPALIVE void zepholt_fetch_failed(int id, int why) {
  zep::BrowserFetch::failed(id, static_cast<zep::FetchFailure>(why));
}
// Room for the whole body, which the script copies in before zepholt_fetch_done.
EMSCRIPTEN_KEEPALIVE char* zepholt_fetch_body(int id, int bytes) {
  return zep::BrowserFetch::body(id, static_cast<std::size_t>(std::max(0, bytes)));
}
EMSCRIPTEN_KEEPALIVE void zepholt_fetch_done(int id) { zep::BrowserFetch::done(id); }
}
