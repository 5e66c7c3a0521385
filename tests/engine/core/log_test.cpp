// The App's log: a bounded ring of the newest lines, a line repeated right after itself
// kept once with a count, and every line as written on the echo stream (--log).
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string readAll(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
  return s;
}

TEST(Log, KeepsTheNewestLinesCollapsesRepeatsAndEchoesEveryLine) {
  zep::Log log(3);
  std::FILE* echo = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  log.echoTo(echo);
  log.write("a");
  for (int i = 0; i < 4; ++i) log.write("stuck");  // the same complaint every frame
  log.write("b");
  log.write("c");
  log.write("stuck");

  EXPECT_EQ(log.lines(), (std::vector<std::string>{"b", "c", "stuck"}));
  EXPECT_EQ(log.dropped(), 5u) << "a and the four stuck lines";
  EXPECT_EQ(log.written(), 8u);
  EXPECT_EQ(log.count("stuck"), 1u) << "only what is still kept";
  EXPECT_EQ(readAll(echo), "a\nstuck\nstuck\nstuck\nstuck\nb\nc\nstuck\n");
  log.echoTo(nullptr);
  std::fclose(echo);
}

TEST(Log, ARepeatedLineIsOneLineWithItsCount) {
  zep::Log log;
  log.write("first");
  for (int i = 0; i < 600; ++i) log.write("MissingReference: X on 'Y'");
  log.write("last");
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"first", "MissingReference: X on 'Y' (600 times)", "last"}));
  EXPECT_EQ(log.count("MissingReference"), 600u);
  EXPECT_EQ(log.dropped(), 0u);
  log.clear();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(log.written(), 0u);
}

TEST(Log, StaysBoundedOverALongRun) {
  zep::Log log;
  for (int i = 0; i < 50000; ++i) log.write("line " + std::to_string(i));
  const auto kept = log.lines();
  ASSERT_EQ(kept.size(), zep::Log::kDefaultCapacity);
  EXPECT_EQ(kept.front(), "line " + std::to_string(50000 - zep::Log::kDefaultCapacity));
  EXPECT_EQ(kept.back(), "line 49999");
  EXPECT_EQ(log.dropped(), 50000 - zep::Log::kDefaultCapacity);
}

}  // namespace
