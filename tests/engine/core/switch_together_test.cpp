// SwitchTogether: followers elsewhere in the hierarchy are switched off and on with the
// object that carries it, and with the component itself; a follower that is gone is
// skipped.
#include "engine/core/switch_together.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

TEST(SwitchTogether, FollowersShowAndHideWithTheLeadingObjectAndTheComponent) {
  zep::test::Harness h;
  auto& controls = h.app().createObject("Controls");
  auto& truck = h.app().createObject("Truck");
  auto& gauges = h.app().createObject("Gauges", &truck);
  auto& gone = h.app().createObject("Gone");
  auto& link = controls.addComponent<zep::SwitchTogether>();
  link.followers = {&gauges, &gone};
  h.app().destroy(gone);
  h.frame();

  controls.setActive(false);
  EXPECT_FALSE(gauges.activeSelf());
  EXPECT_TRUE(truck.activeSelf());  // only the follower, not its parent
  controls.setActive(true);
  EXPECT_TRUE(gauges.activeSelf());
  link.setEnabled(false);
  EXPECT_FALSE(gauges.activeSelf());
  h.frame();
  EXPECT_FALSE(h.log().contains("MissingReference"));
}

}  // namespace
