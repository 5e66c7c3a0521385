// Touch targets of a screen as shipped: the rectangles (screen pixels, origin bottom-left)
// of the elements a player can touch, and a check that no two of them share a point.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ads/house_ad_network.h"
#include "game/driving/kontrolmobile.h"
#include "scenes/content_scene.h"

namespace scenes_test {

struct Target {
  std::string name;
  zep::Rect rect;
};

// The screen elements at `paths` that are shown (active and enabled) on a W × H screen.
inline std::vector<Target> shownTargets(ContentHarness& m, const std::vector<std::string>& paths) {
  std::vector<Target> out;
  for (const auto& p : paths) {
    zep::UiImage& e = m.image(p);
    if (e.isActiveAndEnabled()) out.push_back({p, e.screenRect(m.h.width, m.h.height)});
  }
  return out;
}

// A rectangle given from the top-left corner (the GUI's frame), in screen pixels.
inline zep::Rect fromGui(const zep::Rect& r, int screenHeight) {
  return {r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height};
}

// The steering wheel's square, where the wheel at `path` placed it when it started.
inline Target wheelTarget(ContentHarness& m, const std::string& path) {
  const auto* w = m.h.object(path).getComponent<game::driving::kontrolmobile>();
  EXPECT_NE(w, nullptr) << path;
  return {path, w ? fromGui(w->wheelPosition, m.h.height) : zep::Rect{}};
}

// The banner menus and the level map show along the bottom edge.
inline Target bottomBanner(int W, int H) {
  return {"banner", fromGui(zep::HouseAdNetwork::bannerRect(zep::AdSize::SmartBanner,
                                                            zep::AdPosition::Bottom, W, H),
                            H)};
}

inline bool overlap(const zep::Rect& a, const zep::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Every target lies on the screen and no two overlap.
inline void expectApartOnScreen(const std::vector<Target>& targets, int W, int H) {
  for (size_t i = 0; i < targets.size(); ++i) {
    const zep::Rect& a = targets[i].rect;
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.xMax() <= W && a.yMax() <= H)
        << targets[i].name << " leaves the " << W << "x" << H << " screen: " << a.x << ", " << a.y
        << ", " << a.width << " x " << a.height;
    for (size_t j = i + 1; j < targets.size(); ++j)
      EXPECT_FALSE(overlap(a, targets[j].rect))
          << targets[i].name << " overlaps " << targets[j].name << " on " << W << "x" << H;
  }
}

// A level's shown touch controls: every shown picture but the results panel's (hidden while
// the level is driven), and the steering wheels' squares.
inline std::vector<Target> levelControls(ContentHarness& m) {
  std::vector<Target> out;
  const zep::SceneObject* results = m.app().findPath("Level/Results");
  std::function<void(zep::SceneObject&, const std::string&)> walk = [&](zep::SceneObject& o,
                                                                        const std::string& path) {
    if (&o == results || !o.activeInHierarchy()) return;
    if (auto* image = o.getComponent<zep::UiImage>();
        image && image->isActiveAndEnabled() && image->texture().present())
      out.push_back({path, image->screenRect(m.h.width, m.h.height)});
    if (o.getComponent<game::driving::kontrolmobile>()) out.push_back(wheelTarget(m, path));
    for (const auto& c : o.children()) walk(*c, path + "/" + c->name());
  };
  for (const auto& root : m.app().roots()) walk(*root, root->name());
  return out;
}

// The phone screens every layout is checked on: landscape, and portrait large and small.
struct ScreenSize {
  int W, H;
};
inline const ScreenSize kScreens[] = {{800, 480},   {1280, 720},  {1600, 900},
                                      {2340, 1080}, {1080, 2340}, {480, 800}};

// A content scene opened on a screen of size s, after its first frame (so its elements
// have laid themselves out).
inline std::unique_ptr<ContentHarness> openOn(const std::string& scene, ScreenSize s,
                                              zep::AppConfig config = zep::test::testConfig()) {
  auto m = std::make_unique<ContentHarness>(scene, std::move(config));
  m->h.width = s.W;
  m->h.height = s.H;
  m->h.frame();
  return m;
}

inline std::string sizeName(ScreenSize s) {
  return std::to_string(s.W) + "x" + std::to_string(s.H);
}

}  // namespace scenes_test
