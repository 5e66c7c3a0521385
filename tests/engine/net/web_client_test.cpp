#include "engine/net/web_client.h"

#include <gtest/gtest.h>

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
    const auto t0 = Clock::now();
    const bool done = r.done();
    longest = std::max(longest, Clock::now() - t0);
    if (done || Clock::now() > end) return longest;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string pngBytes(int w, int h) {
  Image im;
  im.width = w;
  im.height = h;
  im.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  im.rgba[0] = 255;  // bottom-left pixel red
  auto bytes = encodePng(im);
  return std::string(bytes.begin(), bytes.end());
}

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
    server.http().Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(png, "image/png");
    });
    server.http().Get("/bomb.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(test::bombPng(30000, 30000), "image/png");
    });
  }
  test::LoopbackServer server;
  std::string png = pngBytes(3, 2);
  WebClient client;
};

TEST_F(WebClientTest, TextBodyStatusAndErrors) {
  auto good = client.get(server.url("/feed"));
  auto missing = client.get(server.url("/missing"));
  auto refused = client.get("http://127.0.0.1:" + std::to_string(test::unusedLoopbackPort()) + "/");
  for (auto* r : {&good, &missing, &refused}) pollUntilDone(**r);
  EXPECT_EQ(good->error(), "");
  EXPECT_EQ(good->status(), 200);
  EXPECT_EQ(good->text(), "a,b,c,evet");
  EXPECT_EQ(missing->status(), 404);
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
  EXPECT_EQ(pic->image()->rgba[0], 255);  // rows stay bottom to top
  EXPECT_NE(text->error(), "");
  EXPECT_EQ(text->image(), nullptr);
}

TEST_F(WebClientTest, BodyOverTheCapFails) {
  WebLimits limits;
  limits.maxBodyBytes = 1u << 20;
  auto big = client.get(server.url("/big"), limits);
  pollUntilDone(*big);
  EXPECT_NE(big->error().find("larger"), std::string::npos) << big->error();
  EXPECT_TRUE(big->text().empty());
}

TEST(WebClientTimeouts, SilentServerTimesOutWhilePollsStayInstant) {
  test::SilentServer silent;
  WebClient client;
  WebLimits limits;
  limits.totalTimeoutMs = 300;
  const auto t0 = Clock::now();
  auto r = client.get(silent.url("/"), limits);
  auto probe = client.probe(silent.url("/"), 200);
  const auto longest = std::max(pollUntilDone(*r), pollUntilDone(*probe));
  const auto took = Clock::now() - t0;
  EXPECT_TRUE(r->done());
  EXPECT_NE(r->error(), "");
  EXPECT_NE(probe->error(), "");
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_LT(longest, std::chrono::milliseconds(100)) << "a poll never waits for the transfer";
}

TEST_F(WebClientTest, ProbeOpensWithoutReadingAndFailsOnErrorStatus) {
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
  std::shared_ptr<WebRequest> r;
  {
    WebClient client;
    r = client.get(silent.url("/"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(r->done());
  EXPECT_EQ(r->error(), "Cancelled");
}

}  // namespace
}  // namespace zep
