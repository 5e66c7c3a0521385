// The URL handler: which schemes go out and as what web address, that a refused one is
// logged and never reaches the handler, and that the desktop opener gets the address as
// one argument whatever it holds (a fake opener program records its argv).
#include "engine/device/url_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

TEST(RouteUrl, WebAddressesAndStoreLinksGoOutEverythingElseIsRefused) {
  const struct {
    const char* url;
    const char* address;  // nullptr: refused
  } cases[] = {
      {"http://example.com/a?b=c", "http://example.com/a?b=c"},
      {"https://example.com/store/apps/developer?id=brimtoft",
       "https://example.com/store/apps/developer?id=brimtoft"},
      {"HTTPS://Example.com/", "HTTPS://Example.com/"},
      {"market://details?id=com.quenlab.zepholt",
       "https://store.test/store/apps/details?id=com.quenlab.zepholt"},
      {"market://search?q=pub:\"brimtoft\"",
       "https://store.test/store/search?q=pub%3A%22brimtoft%22"},
      {"market://details?id=a&b c", "https://store.test/store/apps/details?id=a%26b%20c"},
      {"market://launch?id=x", nullptr},
      {"javascript:alert(1)", nullptr},
      {"file:///etc/passwd", nullptr},
      {"intent://scan/#Intent;end", nullptr},
      {"mailto:someone@example.com", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // The second argument is the host that market links are rebuilt on; web addresses pass through
    // unchanged, capitals included. In "id=a&b c" everything after "id=" is one value, so it
    // becomes a%26b%20c and the & cannot start a second parameter.
    const zep::UrlRoute r = zep::routeUrl(c.url, "https://store.test");
    EXPECT_EQ(r.allowed, c.address != nullptr) << c.url;
    if (c.address) {
      EXPECT_EQ(r.address, c.address);
    } else {
      EXPECT_FALSE(r.reason.empty()) << c.url;
    }
  }
}

// The platform's side of opening: the addresses it was handed, and the quit.
struct HandedUrls final : zep::PlatformServices {
  std::vector<std::string> handed;
  bool quitAsked = false;
  bool openUrl(const std::string& url) override {
    handed.push_back(url);
    return true;
  }
  void quit() override { quitAsked = true; }
  bool quitRequested() const override { return quitAsked; }
};

TEST(DeviceUrls, ARefusedSchemeIsLoggedAndNeverReachesTheHandler) {
  zep::test::Harness h;
  HandedUrls platform;
  std::vector<std::string>& handed = platform.handed;
  h.app().device().attachBackend(platform);
  h.app().device().webSettings().webStoreHost = "https://store.test";
  EXPECT_FALSE(h.app().device().openUrl("file:///etc/passwd"));
  EXPECT_TRUE(h.app().device().openUrl("market://details?id=com.x"));
  EXPECT_EQ(handed, std::vector<std::string>{"https://store.test/store/apps/details?id=com.x"});
  // The game's own words are what the report lists.
  EXPECT_EQ(h.app().device().opened(),
            (std::vector<std::string>{"file:///etc/passwd", "market://details?id=com.x"}));
  ASSERT_EQ(h.log().lines().size(), 1u);
  EXPECT_NE(h.log().lines()[0].find("refused \"file:///etc/passwd\""), std::string::npos);
}

// Stands in for the desktop's opener program with a shell script that writes its arguments to a
// file. The directory and script exist for the object's lifetime, so it has to outlive any opener
// process started from it.
struct FakeOpener {
  // The process id keeps parallel test runs apart. This member comes first because the two paths
  // below are initialised from it.
  fs::path dir = fs::path(testing::TempDir()) / ("zepholt_opener_" + std::to_string(::getpid()));
  fs::path program = dir / "opener";
  fs::path record = dir / "argv.txt";

  // The temporary stream closes at the end of its statement, so the script is complete before it
  // can be run. A newly created file has no execute permission, hence the chmod.
  FakeOpener() {
    fs::create_directories(dir);
    // One line per argument, then the count: a split argument shows as more lines.
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                           << record.string() << "'\necho \"$#\" >> '" << record.string() << "'\n";
    ::chmod(program.c_str(), 0755);
  }
  ~FakeOpener() { fs::remove_all(dir); }
  // Gives an empty string if the script never ran, since an unopened file contributes no
  // characters.
  std::string recorded() const {
    std::stringstream s;
    s << std::ifstream(record).rdbuf();
    return s.str();
  }
};

TEST(DesktopUrlOpener, TheAddressReachesTheOpenerAsOneArgument) {
  FakeOpener fake;
  zep::DesktopUrlOpener opener(fake.program.string());
  // A shell would split this at the space, end the command at the semicolon and expand $(id).
  const std::string address = "https://example.com/a b?q=\"x\";touch /tmp/zepholt_owned&$(id)";
  std::string why;
  ASSERT_TRUE(opener.open(address, why)) << why;
  // Another process writes the record, so it must have finished before the file is read.
  opener.waitForAll();
  EXPECT_EQ(fake.recorded(), address + "\n1\n");
  EXPECT_FALSE(fs::exists("/tmp/zepholt_owned"));
}

TEST(DesktopUrlOpener, AMissingOpenerIsAnErrorWithItsName) {
  zep::DesktopUrlOpener opener("/nonexistent/zepholt-opener");
  std::string why;
  EXPECT_FALSE(opener.open("https://example.com/", why));
  EXPECT_NE(why.find("/nonexistent/zepholt-opener"), std::string::npos) << why;
}

}  // namespace
