// The excavator tutorials as overlays: an open tutorial takes the touches (a tap on a hint
// presses the hint, not the panel button that lies under it), and its hint labels fit the
// screen on every phone shape, clear of every button and of the job's lines.
#include <gtest/gtest.h>

#include "engine/ui/ui_elements.h"
#include "game/driving/button_true_false.h"
#include "scenes/touch_targets.h"

namespace {

using scenes_test::ContentHarness;
using scenes_test::Target;

TEST(TutorialOverlay, AnOpenTutorialTakesTheTouchesAndItsHintsStillWork) {
  ContentHarness m("kazici");
  m.h.frame();
  ASSERT_TRUE(m.app().findPath("Tutorials/Front/Overlay")->activeInHierarchy());
  // The panel shown under the overlay: its arm button lies where the first hint is.
  m.h.object("Controls").setActive(true);
  m.h.frame();
  const auto& armUp =
      *m.h.object("Controls/FrontArm/ArmUp").getComponent<game::driving::ButtonTrueFalse>();
  const glm::vec2 hint =
      m.image("Tutorials/Front/Overlay/yukari").screenRect(m.h.width, m.h.height).center();
  ASSERT_TRUE(m.image("Controls/FrontArm/ArmUp").hitTest(hint));

  m.h.touchBegin(0, hint);
  m.h.frame(3);
  EXPECT_FALSE(armUp.pressed) << "the touch went through the tutorial";
  m.h.touchEnd(0);
  m.h.seconds(0.6f);
  EXPECT_TRUE(m.h.object("Tutorials/Front/Overlay/asagi").activeSelf())
      << "the hint did not see it";

  // Both tutorials closed: the same place presses the panel's button.
  m.tap("Tutorials/Front/Overlay/Skip");
  m.h.frame();  // the digging-arm tutorial opens and lays itself out
  m.tap("Tutorials/Rear/Overlay/Skip");
  m.h.frame();
  ASSERT_FALSE(m.app().findPath("Tutorials/Rear/Overlay")->activeInHierarchy());
  m.h.touchBegin(0, hint);
  m.h.frame(3);
  EXPECT_TRUE(armUp.pressed);
  m.h.touchEnd(0);
  m.h.frame();
}

// Every hint of every tutorial, each shown alone as the tutorial shows them, at every size.
TEST(TutorialOverlay, HintLabelsFitEveryScreenClearOfTheButtonsAndTheJobsLines) {
  const std::pair<const char*, const char*> overlays[] = {
      {"kazici", "Tutorials/Front/Overlay"},
      {"kazici", "Tutorials/Rear/Overlay"},
      {"kazici_kamyon", "Tutorials/Front/Overlay"}};
  for (const auto& [scene, path] : overlays) {
    for (const auto& s : scenes_test::kScreens) {
      SCOPED_TRACE(std::string(scene) + " " + path + " " + scenes_test::sizeName(s));
      auto opened = scenes_test::openOn(scene, s);
      ContentHarness& m = *opened;
      for (const auto& tutorial : m.h.object("Tutorials").children())
        m.h.object("Tutorials/" + tutorial->name() + "/Overlay").setActive(false);
      zep::SceneObject& overlay = m.h.object(path);
      overlay.parent()->setActive(true);
      overlay.setActive(true);
      for (const auto& hint : overlay.children()) hint->setActive(false);
      int labels = 0;
      for (const auto& hint : overlay.children()) {
        zep::SceneObject* label =
            m.app().findPath(std::string(path) + "/" + hint->name() + "/Label");
        if (!label) continue;
        ++labels;
        hint->setActive(true);
        m.h.frame();
        const std::string name = hint->name() + "/Label";
        const Target shown{name, label->getComponent<zep::UiText>()->estimatedScreenRect(s.W, s.H)};
        std::vector<Target> others;
        for (const zep::UiImage* image : m.app().system<zep::UiElements>().images())
          if (image->isActiveAndEnabled() && image->texture().present())
            others.push_back({image->object().name(), image->screenRect(s.W, s.H)});
        for (const zep::UiText* text : m.app().system<zep::UiElements>().texts())
          if (text->isActiveAndEnabled() && &text->object() != label && !text->text().empty() &&
              text->color().a > 0)
            others.push_back(
                {text->object().name() + " text", text->estimatedScreenRect(s.W, s.H)});
        scenes_test::expectApartOnScreen({shown}, s.W, s.H);
        EXPECT_GE(shown.rect.height, 16.0f) << name << " is too small to read";
        for (const Target& o : others)
          EXPECT_FALSE(scenes_test::overlap(shown.rect, o.rect)) << name << " lies over " << o.name;
        hint->setActive(false);
      }
      EXPECT_GE(labels, 4) << "hint labels found";
    }
  }
}

}  // namespace
