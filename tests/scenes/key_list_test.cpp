// The key list on every phone shape: the pause screen and the F1 box show every key entry,
// wholly on the screen, at a readable size, over no control (the level's buttons and wheel,
// and on the pause screen its own buttons and settings).
#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "game/levelflow/key_help.h"
#include "scenes/touch_targets.h"

namespace {

using namespace scenes_test;
using game::levelflow::kKeyHelp;

struct ListDraws {
  zep::Rect panel;          // screen pixels
  std::vector<int> sizes;   // of its texts
  size_t entriesShown = 0;  // entries found in its texts
};

// The list as the last repaint drew it: its texts, and the box drawn just before them.
ListDraws listIn(ContentHarness& m) {
  ListDraws out;
  const zep::GuiDraw* box = nullptr;
  bool found = false;
  for (const zep::GuiDraw& d : m.h.gui()) {
    if (d.kind == "box" && !found) box = &d;
    if (d.kind != "label") continue;
    size_t here = 0;
    for (const auto& e : kKeyHelp)
      if (d.text.find(game::levelflow::keyHelpLine(e)) != std::string::npos) ++here;
    if (here == 0) continue;
    found = true;
    out.entriesShown += here;
    out.sizes.push_back(d.fontSize);
  }
  if (found && box) out.panel = fromGui(box->rect, m.h.height);
  return out;
}

void press(ContentHarness& m, zep::Key k) {
  m.h.keyDown(k);
  m.h.frame();
  m.h.keyUp(k);
  m.h.frame(2);
}

void expectListed(ContentHarness& m, const std::vector<Target>& controls, ScreenSize s) {
  const ListDraws list = listIn(m);
  ASSERT_EQ(list.entriesShown, std::size(kKeyHelp)) << "every entry once";
  expectApartOnScreen({{"key list", list.panel}}, s.W, s.H);
  for (const int size : list.sizes) EXPECT_GE(size, 11) << "readable";
  for (const Target& c : controls)
    EXPECT_FALSE(overlap(c.rect, list.panel)) << "the key list lies over " << c.name;
}

TEST(KeyLists, ThePauseScreenAndTheF1BoxListTheKeysOverNoControl) {
  for (const char* scene : {"level_1", "level_3", "level_16"})
    for (const auto& s : kScreens) {
      SCOPED_TRACE(std::string(scene) + " " + sizeName(s));
      auto opened = openOn(scene, s);
      ContentHarness& m = *opened;
      m.h.frame();
      const std::vector<Target> controls = levelControls(m);

      press(m, zep::Key::F1);
      expectListed(m, controls, s);
      press(m, zep::Key::F1);
      EXPECT_EQ(listIn(m).entriesShown, 0u);

      press(m, zep::Key::Escape);
      std::vector<Target> paused = controls;
      for (const zep::GuiDraw& d : m.h.gui())
        if (d.kind == "button") paused.push_back({d.text, fromGui(d.rect, s.H)});
      ASSERT_EQ(paused.size(), controls.size() + 4) << "three buttons and the sound switch";
      expectListed(m, paused, s);

      // Where the device steers by tilting, the steering switch too.
      press(m, zep::Key::Escape);
      m.app().device().tiltSteering() = {.available = true, .chosen = true};
      press(m, zep::Key::Escape);
      paused = controls;
      for (const zep::GuiDraw& d : m.h.gui())
        if (d.kind == "button") paused.push_back({d.text, fromGui(d.rect, s.H)});
      ASSERT_EQ(paused.size(), controls.size() + 5) << "and the steering switch";
      expectListed(m, paused, s);
    }
}

}  // namespace
