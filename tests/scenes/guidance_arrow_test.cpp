// The guidance arrow: in a level whose bay lies off to the right of the first view, the
// arrow stands at the right of the screen pointing right with the distance to the bay, clear
// of every control; once the bay is in view it goes.
#include "game/goals/guidance_arrow.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "scenes/touch_targets.h"

namespace {

using namespace scenes_test;

TEST(GuidanceArrow, PointsAtTheBayWhileItIsOffScreenAndGoesOnceItIsInView) {
  for (const ScreenSize s : {ScreenSize{1280, 720}, ScreenSize{800, 480}, ScreenSize{1080, 2340}}) {
    SCOPED_TRACE(sizeName(s));
    auto opened = openOn("level_16", s);
    ContentHarness& m = *opened;
    m.h.frame();
    const auto& arrow = *m.h.object("Level").getComponent<game::goals::GuidanceArrow>();
    ASSERT_EQ(arrow.target(), &m.h.object("Bay"));
    ASSERT_TRUE(arrow.shown) << "the bay starts off the screen";
    EXPECT_GT(arrow.arrowRect.center().x, static_cast<float>(s.W) / 2.0f);
    EXPECT_LT(std::fabs(arrow.angle), 60.0f) << "it points right, where the bay is";
    const std::string distance = arrow.distanceText();
    EXPECT_EQ(distance.substr(distance.size() - 2), " m");
    EXPECT_GT(std::stoi(distance), 10);
    const zep::Rect drawn = fromGui(arrow.arrowRect, s.H);
    for (const char* c : {"Controls/Gas", "Controls/Brake", "Controls/Handbrake", "Controls/GearUp",
                          "Controls/GearDown", "Level/PauseButton", "Level/CameraButton"})
      EXPECT_FALSE(overlap(drawn, m.image(c).screenRect(s.W, s.H))) << c;
    EXPECT_FALSE(overlap(drawn, wheelTarget(m, "Controls/Wheel").rect));

    // The camera turned to the bay: the arrow goes.
    zep::SceneObject& camera = m.h.object("ChaseCamera");
    for (auto& c : camera.components())
      if (auto* b = dynamic_cast<zep::Behaviour*>(c.get()); b && c->type().name != "Camera")
        b->setEnabled(false);
    const glm::vec3 bay = m.h.object("Bay").transform().position();
    camera.transform().setPosition(bay + glm::vec3(0, 25, -25));
    camera.transform().lookAt(bay);
    m.h.frame();
    EXPECT_FALSE(arrow.shown);
  }
}

}  // namespace
