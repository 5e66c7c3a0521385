// The small touch components: the pressed flags that the simple car controller and the
// excavator controls read, and the handbrake button's look.
#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "game/driving/button_true_false.h"
#include "game/driving/elfreni.h"
#include "game/driving/oyun_kontrol_tik.h"
#include "support/harness.h"

namespace {

using game::driving::ButtonTrueFalse;
using game::driving::elfreni;
using game::driving::oyunKontrol_Tik;

// An element 100 × 100 pixels at the bottom-left corner of the screen.
zep::SceneObject& element(zep::test::Harness& h, const char* name) {
  zep::SceneObject& o = h.app().createObject(name);
  o.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
  return o;
}

TEST(PressedFlags, HoldFromPointerDownToPointerUpWhereverTheFingerLifts) {
  zep::test::Harness h;
  zep::SceneObject& o = element(h, "Forward");
  auto& button = o.addComponent<ButtonTrueFalse>();
  auto& click = o.addComponent<oyunKontrol_Tik>();
  h.frame();
  EXPECT_FALSE(button.pressed);
  EXPECT_EQ(click.tiklandi, 0);

  h.touchBegin(0, {50, 50});
  h.frame();
  EXPECT_TRUE(button.pressed);
  EXPECT_EQ(click.tiklandi, 1);

  h.touchMove(0, {500, 500});  // sliding off keeps the press until the finger lifts
  h.frame(3);
  EXPECT_TRUE(button.pressed);
  EXPECT_EQ(click.tiklandi, 1);

  h.touchEnd(0);
  h.frame();
  EXPECT_FALSE(button.pressed);
  EXPECT_EQ(click.tiklandi, 0);

  // A touch that begins elsewhere and slides on presses nothing.
  h.touchBegin(1, {500, 500});
  h.frame();
  h.touchMove(1, {50, 50});
  h.frame(2);
  EXPECT_FALSE(button.pressed);
  EXPECT_EQ(click.tiklandi, 0);
}

struct HandbrakeButton {
  zep::test::Harness h;
  zep::SceneObject* button = nullptr;
  zep::SceneObject* lamp = nullptr;
  zep::UiImage* image = nullptr;
  elfreni* look = nullptr;

  HandbrakeButton() {
    h.app().textures().add("on", zep::Image{1, 1, {255, 0, 0, 255}});
    h.app().textures().add("off", zep::Image{1, 1, {0, 0, 0, 255}});
    button = &element(h, "Handbrake");
    image = button->getComponent<zep::UiImage>();
    image->setTexture(h.app().textures().load("off"));
    lamp = &h.app().createObject("Lamp");
    lamp->setActive(false);
    look = &button->addComponent<elfreni>();
    look->elfrenion = h.app().textures().load("on");
    look->elfrenioff = h.app().textures().load("off");
    look->far = lamp;
    h.frame();
  }
  void expectHeld(bool held) {
    EXPECT_EQ(elfreni::durum, held ? 1 : 0);
    EXPECT_EQ(image->texture().name(), held ? "on" : "off");
    EXPECT_EQ(lamp->activeSelf(), held);
  }
};

TEST(Elfreni, ShowsHeldFromATouchBeginningOnItUntilATouchEndsOnIt) {
  HandbrakeButton b;
  b.expectHeld(false);

  b.h.touchBegin(0, {50, 50});
  b.h.frame();
  b.expectHeld(true);

  // Ending elsewhere leaves it held.
  b.h.touchMove(0, {400, 400});
  b.h.frame();
  b.h.touchEnd(0);
  b.h.frame();
  b.expectHeld(true);

  // A touch that slides on does nothing; its end on the button releases it.
  b.h.touchBegin(1, {400, 400});
  b.h.frame();
  b.h.touchMove(1, {60, 60});
  b.h.frame(2);
  b.expectHeld(true);
  b.h.touchEnd(1);
  b.h.frame();
  b.expectHeld(false);

  // A whole tap on the button ends released; a touch beginning elsewhere changes nothing.
  b.h.tap({20, 20});
  b.expectHeld(false);
  b.h.tap({300, 20});
  b.expectHeld(false);
}

}  // namespace
