// Hostile content cannot take the game down: objects or templates nested thousands deep
// and templates that multiply into billions of objects are refused quickly, with the file,
// the JSON path and the reason, before anything is built.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/app/app.h"
#include "engine/scene_io/scene_error.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/scene_io/scene_templates.h"
#include "support/harness.h"

namespace {

// {"objects": [{"name": "o", "children": [{"name": "o", "children": [ … ]}]}]}, n deep.
std::string nestedChildren(int n) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) s += R"({"name": "o", "children": [)";
  for (int i = 0; i < n; ++i) s += "]}";
  return s + "]}";
}

// Refuses `load`; its SceneError.
template <class F>
zep::SceneError refusal(F&& load) {
  try {
    load();
  } catch (const zep::SceneError& e) {
    return e;
  }
  ADD_FAILURE() << "not refused";
  return zep::SceneError("", "", "");
}

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

TEST(SceneLimits, ChildrenNestedThousandsDeepAreRefusedWhereTheyPassTheLimit) {
  zep::test::Harness h;
  const auto start = std::chrono::steady_clock::now();
  const zep::SceneError e =
      refusal([&] { zep::loadSceneText(h.app(), nestedChildren(7300), "deep.json"); });
  EXPECT_LT(msSince(start), 2000.0);
  EXPECT_EQ(e.file(), "deep.json");
  EXPECT_NE(e.reason().find("more than 256 levels deep"), std::string::npos) << e.what();
  // The object at level 257: /objects/0 then 256 times /children/0.
  std::string path = "/objects/0";
  for (int i = 0; i < 256; ++i) path += "/children/0";
  EXPECT_EQ(e.jsonPath(), path);
  EXPECT_TRUE(h.app().roots().empty());

  zep::loadSceneText(h.app(), nestedChildren(256), "deepest.json");  // the limit itself builds
  EXPECT_EQ(h.app().roots().size(), 1u);
}

TEST(SceneLimits, AChainOfThousandsOfTemplatesIsRefused) {
  zep::test::Harness h;
  auto& templates = h.app().system<zep::SceneTemplates>();
  for (int i = 0; i < 3000; ++i)
    templates.add("t" + std::to_string(i), R"({"name": "t", "children": [{"template": "t)" +
                                               std::to_string(i + 1) + R"("}]})");
  templates.add("t3000", R"({"name": "end"})");
  const zep::SceneError e = refusal(
      [&] { zep::loadSceneText(h.app(), R"({"objects": [{"template": "t0"}]})", "chain.json"); });
  EXPECT_NE(e.reason().find("256 levels"), std::string::npos) << e.what();
  EXPECT_EQ(e.file(), "<template t127>") << "each template is a level, and its child another";
  // Where it was reached through: the innermost few and the scene, not all 128 places.
  ASSERT_EQ(e.context().size(), 128u);
  EXPECT_NE(std::string(e.what()).find("… 123 more"), std::string::npos) << e.what();
  EXPECT_LT(std::string(e.what()).size(), 1000u);
  EXPECT_TRUE(h.app().roots().empty());
  // Built on its own, from deep inside the chain, it is refused the same way.
  EXPECT_NE(refusal([&] { zep::buildTemplate(h.app(), "t2000"); }).reason().find("256 levels"),
            std::string::npos);
}

// Each template holds two copies of the one before: 2^31 objects from 31 small files.
TEST(SceneLimits, TemplatesThatMultiplyPastTheObjectLimitAreRefusedBeforeBuilding) {
  zep::test::Harness h;
  auto& templates = h.app().system<zep::SceneTemplates>();
  templates.add("b0", R"({"name": "leaf"})");
  for (int i = 1; i <= 31; ++i) {
    const std::string prev = "b" + std::to_string(i - 1);
    templates.add("b" + std::to_string(i), R"({"name": "n", "children": [{"template": ")" + prev +
                                               R"("}, {"template": ")" + prev + R"("}]})");
  }
  const auto start = std::chrono::steady_clock::now();
  const zep::SceneError e = refusal(
      [&] { zep::loadSceneText(h.app(), R"({"objects": [{"template": "b31"}]})", "bomb.json"); });
  EXPECT_LT(msSince(start), 2000.0);
  // b19 holds 2^20 - 1 objects: the first template past a million.
  EXPECT_EQ(e.file(), "<template b19>");
  EXPECT_EQ(e.jsonPath(), "");
  EXPECT_NE(e.reason().find("1,048,575 objects, more than the 1,000,000"), std::string::npos)
      << e.what();
  EXPECT_TRUE(h.app().roots().empty());
}

TEST(SceneLimits, TheObjectLimitIsASettingCountingEveryObjectOfTheLoad) {
  zep::test::Harness h;
  auto& templates = h.app().system<zep::SceneTemplates>();
  templates.limits().maxObjects = 5;
  templates.add("pair", R"({"name": "p", "children": [{"name": "c"}]})");
  // 2 + 2 + 1: five objects build; one more is refused at the scene's objects.
  const std::string five =
      R"({"objects": [{"template": "pair"}, {"template": "pair"}, {"name": "x"}]})";
  zep::loadSceneText(h.app(), five, "five.json");
  EXPECT_EQ(h.app().roots().size(), 3u);
  const zep::SceneError e = refusal([&] {
    zep::loadSceneText(
        h.app(),
        R"({"objects": [{"template": "pair"}, {"template": "pair"}, {"name": "x"}, {"name": "y"}]})",
        "six.json");
  });
  EXPECT_EQ(e.file(), "six.json");
  EXPECT_EQ(e.jsonPath(), "/objects");
  EXPECT_NE(e.reason().find("6 objects, more than the 5"), std::string::npos) << e.what();
}

TEST(SceneLimits, CollidersPerObjectAreASettingAndAreRefusedPastIt) {
  zep::test::Harness h;
  auto& templates = h.app().system<zep::SceneTemplates>();
  templates.limits().maxCollidersPerObject = 3;
  auto scene = [](int colliders) {
    std::string components = R"({"type": "RigidBody"})";
    for (int i = 0; i < colliders; ++i)
      components += R"(, {"type": "BoxCollider", "fields": {"center": [)" + std::to_string(i) +
                    R"(, 0, 0]}})";
    return R"({"objects": [{"name": "Pile", "components": [)" + components + "]}]}";
  };
  zep::loadSceneText(h.app(), scene(3), "three.json");
  EXPECT_EQ(h.app().roots().size(), 1u);
  const zep::SceneError e = refusal([&] { zep::loadSceneText(h.app(), scene(4), "four.json"); });
  EXPECT_EQ(e.file(), "four.json");
  EXPECT_EQ(e.jsonPath(), "/objects/0/components");
  EXPECT_NE(e.reason().find("4 colliders on one object, more than the 3"), std::string::npos)
      << e.what();
}

}  // namespace

namespace {

// A huge string is quoted by its first characters and its length, escaped.
TEST(SceneLimits, AHugeStringIsQuotedShort) {
  zep::test::Harness h;
  std::string big(1024 * 1024, 'x');
  big.replace(3, 2, "\\r");  // a carriage return, escaped as JSON text must
  const zep::SceneError e = refusal([&] {
    zep::loadSceneText(
        h.app(), R"({"objects": [{"name": "A", "components": [{"type": ")" + big + R"("}]}]})",
        "big.json");
  });
  const std::string what = e.what();
  EXPECT_LT(what.size(), 200u);
  EXPECT_NE(what.find("'xxx\\rxxxx"), std::string::npos) << what;
  EXPECT_NE(what.find("… (1048575 bytes)'"), std::string::npos) << what;
  EXPECT_EQ(what.find('\r'), std::string::npos);
}

}  // namespace
