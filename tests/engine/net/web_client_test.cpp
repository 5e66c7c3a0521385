/*
 * Runs a WebClient against in-process loopback servers and checks what its requests report:
 * status, text, split fields, decoded picture or error. A request is started with get(),
 * getImage(), getFields() or probe(), polled through done() by pollUntilDone(), and its results
 * are read afterwards. The fixture serves the common routes, and single tests add their own or
 * swap in a server that never answers. The slowest poll is measured too, because a frame loop
 * calling done() must not be held up by a transfer or by splitting a body.
 */
#include "engine/net/web_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/render/png_encode.h"
#include "support/loopback_server.h"
#include "support/picture_bombs.h"

namespace zep {
namespace {

using Clock = std::chrono::steady_clock;

// Polls like a frame loop would (done() only, never a wait on the request) and returns the
// longest time one poll took.
Clock::duration pollUntilDone(const WebRequest& r,
                              std::chrono::seconds limit = std::chrono::seconds(10)) {
  Clock::duration longest{};
  const auto end = Clock::now() + limit;
  for (;;) {
    // Only the done() call sits between the two clock readings, so the 2 ms sleep never counts
    // towards the longest poll.
    const auto t0 = Clock::now();
    const bool done = r.done();
    longest = std::max(longest, Clock::now() - t0);
    // Running out of time returns just as completion does, so a request that hangs shows up only
    // in the caller's own expectations.
    if (done || Clock::now() > end) return longest;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string pngBytes(int w, int h) {
  Image im;
  im.width = w;
  im.height = h;
  // Four bytes a pixel, so 3 x 2 gives 24 bytes. The cast comes first so that the whole product is
  // computed in size_t. Both sides must be at least 1, or the write to the first byte below has
  // nothing to land on.
  im.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  im.rgba[0] = 255;  // bottom-left pixel red
  auto bytes = encodePng(im);
  return std::string(bytes.begin(), bytes.end());
}

// Members are destroyed in reverse order, so the client and its requests go before the server they
// talk to.
class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http().Get("/feed", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("a,b,c,evet", "text/plain");
    });
    server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10u << 20, 'x'), "application/octet-stream");
    });
    // The handler reads the member when a request arrives, so it captures the fixture instead of
    // copying the bytes.
    server.http().Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(png, "image/png");
    });
    server.http().Get("/bomb.png", [](const httplib::Request&, httplib::Response& res) {
      // At four bytes a pixel this picture would decode to 3.6 billion bytes. The test expects a
      // refusal that names the dimensions.
      res.set_content(test::bombPng(30000, 30000), "image/png");
    });
  }
  test::LoopbackServer server;
  std::string png = pngBytes(3, 2);
  WebClient client;
};

TEST_F(WebClientTest, TextBodyStatusAndErrors) {
  // All three requests are started before the first is polled, so they are pending together.
  auto good = client.get(server.url("/feed"));
  auto missing = client.get(server.url("/missing"));
  auto refused = client.get("http://127.0.0.1:" + std::to_string(test::unusedLoopbackPort()) + "/");
  for (auto* r : {&good, &missing, &refused}) pollUntilDone(**r);
  EXPECT_EQ(good->error(), "");
  EXPECT_EQ(good->status(), 200);
  EXPECT_EQ(good->text(), "a,b,c,evet");
  EXPECT_EQ(missing->status(), 404);
  // An HTTP error status counts as a failure, yet the status itself stays readable.
  EXPECT_NE(missing->error(), "");
  EXPECT_TRUE(refused->done());
  EXPECT_NE(refused->error(), "");
}

TEST_F(WebClientTest, PictureIsDecodedOnTheWorkerAndNonPicturesFail) {
  auto pic = client.getImage(server.url("/pic.png"));
  auto text = client.getImage(server.url("/feed"));
  auto bomb = client.getImage(server.url("/bomb.png"));
  pollUntilDone(*pic);
  pollUntilDone(*text);
  pollUntilDone(*bomb);
  EXPECT_EQ(bomb->image(), nullptr);
  EXPECT_NE(bomb->error().find("30000x30000 pixels"), std::string::npos) << bomb->error();
  ASSERT_EQ(pic->error(), "");
  ASSERT_NE(pic->image(), nullptr);
  EXPECT_EQ(pic->image()->width, 3);
  EXPECT_EQ(pic->image()->height, 2);
  // The red pixel was written at index 0, the bottom row. With two rows, a vertical flip in
  // encoding or decoding would put a zero byte here.
  EXPECT_EQ(pic->image()->rgba[0], 255);  // rows stay bottom to top
  EXPECT_NE(text->error(), "");
  EXPECT_EQ(text->image(), nullptr);
}

TEST_F(WebClientTest, BodyOverTheCapFails) {
  WebLimits limits;
  // The cap is 1 MiB and the route sends 10 MiB. The part received before the failure must not
  // show up as text.
  limits.maxBodyBytes = 1u << 20;
  auto big = client.get(server.url("/big"), limits);
  pollUntilDone(*big);
  EXPECT_NE(big->error().find("larger"), std::string::npos) << big->error();
  EXPECT_TRUE(big->text().empty());
}

// Redirects are followed only to the same host and port, at most five in a row; one to
// another server (here another port), another name for the host, or in a loop fails.
TEST_F(WebClientTest, RedirectsStayOnTheSameHost) {
  test::LoopbackServer other;
  // Atomic because the handler runs on the server's side while the test thread reads the count.
  std::atomic<int> otherHits{0};
  other.http().Get("/feed", [&](const httplib::Request&, httplib::Response& res) {
    ++otherHits;
    res.set_content("elsewhere", "text/plain");
  });
  const std::string otherFeed = other.url("/feed");
  const std::string byName = "http://localhost:" + std::to_string(server.port()) + "/feed";
  auto redirect = [this](const std::string& path, std::string to) {
    // The handler outlives this call, so it holds its own copy of the target.
    server.http().Get(
        path, [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to, 302); });
  };
  redirect("/self", "/feed");
  // Two hops, first by an absolute address and then by the bare path of /self, so both forms of
  // target are followed.
  redirect("/self-twice", server.url("/self"));
  redirect("/other", otherFeed);
  redirect("/by-name", byName);
  // Each hop stays on the same host and port, so only the limit on the number of redirects can end
  // this one.
  redirect("/loop", "/loop");
  redirect("/pic-redirect", "/pic.png");
  WebClient open;  // as the window's client: other hosts may be asked, redirects still checked
  open.setLoopbackOnly(false);
  struct Case {
    const char* path;
    const char* body;   // expected body, or nullptr for a failure
    const char* error;  // part of the failure's text
  } cases[] = {{"/self", "a,b,c,evet", ""},
               {"/self-twice", "a,b,c,evet", ""},
               {"/other", nullptr, "Redirect refused"},
               {"/by-name", nullptr, "Redirect refused"},
               {"/loop", nullptr, "Too many redirects"}};
  // The loopback-only client must give the same errors. For /by-name, localhost is itself a
  // loopback address, so the refusal comes from the redirect rule and not from the loopback one.
  for (WebClient* c : {&client, &open}) {
    for (const Case& k : cases) {
      auto r = c->get(server.url(k.path));
      pollUntilDone(*r);
      if (k.body) {
        EXPECT_EQ(r->error(), "") << k.path;
        EXPECT_EQ(r->text(), k.body) << k.path;
      } else {
        EXPECT_NE(r->error().find(k.error), std::string::npos) << k.path << ": " << r->error();
        EXPECT_EQ(r->text(), "") << k.path;
      }
    }
    auto pic = c->getImage(server.url("/pic-redirect"));
    pollUntilDone(*pic);
    EXPECT_NE(pic->image(), nullptr) << pic->error();
  }
  EXPECT_EQ(otherHits.load(), 0) << "the other server is never asked";

  // The rule on its own, without a network. Moving up from http to https is allowed but not back
  // down, host names compare without regard to case, and a host that merely begins with the
  // original name is a different host.
  struct Rule {
    const char *from, *to;
    bool allowed;
  } rules[] = {{"https://ads.example/feed", "https://ads.example/v2/feed", true},
               {"http://ads.example/feed", "https://ads.example/feed", true},
               {"https://ads.example/feed", "http://ads.example/feed", false},
               {"http://ads.example/feed", "http://evil.example/feed", false},
               {"http://ads.example/feed", "http://ads.example.evil.example/", false},
               {"http://ads.example/feed", "http://ads.example:8080/feed", false},
               {"http://ADS.example/feed", "http://ads.EXAMPLE/x", true},
               {"http://ads.example/feed", "file:///etc/passwd", false},
               {"http://ads.example/feed", "ftp://ads.example/feed", false}};
  for (const Rule& r : rules) EXPECT_EQ(redirectAllowed(r.from, r.to), r.allowed) << r.to;
}

// A feed is split on the worker and only as far as the fields asked for: a body of four
// million commas costs the frame nothing.
TEST_F(WebClientTest, FieldsAreSplitOnTheWorkerUpToTheFieldsWanted) {
  server.http().Get("/commas", [](const httplib::Request&, httplib::Response& res) {
    // That is 4,194,288 commas, which a full split would turn into 4,194,289 fields. Four are
    // asked for.
    res.set_content(std::string((4u << 20) - 16, ','), "text/plain");
  });
  server.http().Get("/long", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("m,http://x/p.png,com.a,evet,extra,more", "text/plain");
  });
  server.http().Get("/short", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(" a,,b\n", "text/plain");
  });
  auto commas = client.getFields(server.url("/commas"), ',', 4);
  auto longer = client.getFields(server.url("/long"), ',', 4);
  auto shorter = client.getFields(server.url("/short"), ',', 4);
  const auto longest =
      std::max({pollUntilDone(*commas), pollUntilDone(*longer), pollUntilDone(*shorter)});
  EXPECT_EQ(commas->error(), "");
  EXPECT_EQ(commas->fields(), (std::vector<std::string>{"", "", "", ""}));
  // What follows the fourth field is dropped, not joined onto it.
  EXPECT_EQ(longer->fields(), (std::vector<std::string>{"m", "http://x/p.png", "com.a", "evet"}));
  // Fields keep their spaces and line end, an empty one in the middle keeps its place, and a short
  // body gives three fields without padding to four.
  EXPECT_EQ(shorter->fields(), (std::vector<std::string>{" a", "", "b\n"}));
  EXPECT_LT(longest, std::chrono::milliseconds(50)) << "a poll never splits the body";
}

TEST(WebClientTimeouts, SilentServerTimesOutWhilePollsStayInstant) {
  test::SilentServer silent;
  WebClient client;
  WebLimits limits;
  limits.totalTimeoutMs = 300;
  // Taken before either request starts, so the elapsed time covers both timeouts, 300 ms and 200
  // ms, in full.
  const auto t0 = Clock::now();
  auto r = client.get(silent.url("/"), limits);
  auto probe = client.probe(silent.url("/"), 200);
  const auto longest = std::max(pollUntilDone(*r), pollUntilDone(*probe));
  const auto took = Clock::now() - t0;
  EXPECT_TRUE(r->done());
  EXPECT_NE(r->error(), "");
  EXPECT_NE(probe->error(), "");
  // The lower bound leaves 50 ms of slack under the 300 ms timeout. The upper one is well below
  // the ten seconds pollUntilDone() allows, so a request that never times out fails here.
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_LT(longest, std::chrono::milliseconds(100)) << "a poll never waits for the transfer";
}

TEST_F(WebClientTest, ProbeOpensWithoutReadingAndFailsOnErrorStatus) {
  // The route has a 10 MiB body, but a probe succeeds with its text left empty.
  auto big = client.probe(server.url("/big"), 2000);
  auto missing = client.probe(server.url("/missing"), 2000);
  pollUntilDone(*big);
  pollUntilDone(*missing);
  EXPECT_EQ(big->error(), "");
  EXPECT_TRUE(big->text().empty());
  EXPECT_NE(missing->error(), "");
}

TEST(WebClientLoopbackOnly, OtherHostsFailAtOnceUntilAllowed) {
  WebClient client;
  auto r = client.get("http://example.org/");
  // Checked without polling first, so the refusal has to be settled by the time get() returns.
  EXPECT_TRUE(r->done());
  EXPECT_NE(r->error(), "");
  struct Case {
    const char* url;
    bool loopback;
  } cases[] = {{"http://127.0.0.1:80/x", true},       {"http://localhost/", true},
               {"http://[::1]:8080/", true},          {"https://127.0.0.1.evil.org/", false},
               {"http://evil.org@127.0.0.1/", false}, {"127.0.0.1", false},
               {"http://localhost.org/", false}};
  for (const auto& c : cases) EXPECT_EQ(isLoopbackUrl(c.url), c.loopback) << c.url;
}

TEST(WebClientShutdown, PendingRequestsEndCancelled) {
  test::SilentServer silent;
  // Held outside the block so that the request outlives its client and can be read after the
  // client is destroyed.
  std::shared_ptr<WebRequest> r;
  {
    WebClient client;
    r = client.get(silent.url("/"));
    // Gives the request time to get under way before the client goes. The server never answers, so
    // it cannot complete by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // No polling here: the client's destructor must leave the request finished.
  EXPECT_TRUE(r->done());
  EXPECT_EQ(r->error(), "Cancelled");
}

}  // namespace
}  // namespace zep
