// Click bindings: a tap on a screen element runs its calls in order — built-in object and
// component actions, a type's own registered action, a scene load — and a binding the
// registry does not know is reported when the button wakes.
#include "engine/ui/click_event.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "support/harness.h"

namespace {

class Counter : public zep::Behaviour {
  ZEP_COMPONENT(Counter)
 public:
  int count = 0;
  void bump() { ++count; }
};
ZEP_REGISTER(Counter, "TestClickCounter") {}
ZEP_CLICK_ACTION(Counter, "bump", &Counter::bump);

TEST(ClickEvent, ATapRunsEveryCallInOrder) {
  zep::test::Harness h;
  h.app().registerScene("next", [](zep::App& app) { app.createObject("Next"); });
  auto& target = h.app().createObject("Target");
  auto& counter = target.addComponent<Counter>();
  auto& other = h.app().createObject("Other");
  auto& otherCounter = other.addComponent<Counter>();
  auto& button = h.app().createObject("Button");
  button.setActive(false);
  button.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
  auto& click = button.addComponent<zep::ClickEvent>();
  click.calls = {{&target, "TestClickCounter", "bump", ""},
                 {&target, "TestClickCounter", "bump", ""},
                 {&other, "TestClickCounter", "enabled", "false"},
                 {&other, "", "SetActive", "false"},
                 {&target, "TestClickCounter", "nothing", ""}};
  button.setActive(true);
  EXPECT_TRUE(h.log().contains("TestClickCounter has no action 'nothing'"));
  h.frame();

  h.touchBegin(0, {50, 50});
  h.frame();
  EXPECT_EQ(counter.count, 0);  // not before the finger lifts
  h.touchMove(0, {300, 300});
  h.frame();
  h.touchEnd(0);
  h.frame();
  EXPECT_EQ(counter.count, 2);
  EXPECT_FALSE(otherCounter.enabled());
  EXPECT_FALSE(other.activeSelf());
  EXPECT_EQ(click.clicks, 1);

  h.tap({500, 500});  // off the element
  EXPECT_EQ(click.clicks, 1);

  click.calls = {{nullptr, "", "LoadScene", "next"}};
  h.tap({50, 50});
  h.frame();
  EXPECT_EQ(h.app().sceneName(), "next");
}

}  // namespace
