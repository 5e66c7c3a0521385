// The level map: each button's look rebuilt from the saved progress every frame (level
// picture and stars, or the padlock), touches and clicks opening unlocked levels through
// the loading scene, the two variants' own tables, and the page switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_image.h"
#include "game/levelflow/game_manager.h"
#include "game/levelflow/load_level_button.h"
#include "game/levelflow/load_level_button1.h"
#include "game/levelflow/sonrakimenu.h"
#include "support/harness.h"

namespace {

using game::levelflow::GameManager;
using game::levelflow::LoadLevelButton;
using game::levelflow::LoadLevelButton1;
using game::levelflow::sonrakimenu;

// Stands in for the banner hider: notes the level named for loading when it is switched on
// (so the order against CargarNivel shows) and that it started.
std::vector<std::string> hiderEvents;
class HiderProbe : public zep::Behaviour {
  ZEP_COMPONENT(HiderProbe)
 public:
  void onEnable() override { hiderEvents.push_back("on with '" + GameManager::levelToLoad + "'"); }
  void start() override { hiderEvents.push_back("start"); }
};
ZEP_REGISTER(HiderProbe, "TestLevelButtonHiderProbe") {}

// Registers 1x1 pictures, since the tests compare texture names and not pixels. With levels = 21
// the names run from BotonLevel1 to BotonLevel21, plus the padlock and the star pictures. "Stars_"
// without a digit is needed too: the name is the prefix followed by the star record, and an open
// level that was never won has an empty one.
void addPictures(zep::App& app, int levels) {
  auto add = [&](const std::string& name) {
    app.textures().add(name, zep::Image{1, 1, {0, 0, 0, 255}});
  };
  for (int n = 1; n <= levels; ++n) add("BotonLevel" + std::to_string(n));
  for (const char* name :
       {"BotonLevelCandado", "Stars_", "Stars_0", "Stars_1", "Stars_2", "Stars_3"})
    add(name);
}

// One button per level in a row of 100-pixel squares (button n at x = 100 (n - 1)), each
// with its stars element as a child.
template <class Button>
struct MapFixture {
  zep::test::Harness h;
  std::vector<Button*> buttons;
  zep::SceneObject* hider = nullptr;

  explicit MapFixture(int count, zep::Platform platform = zep::Platform::Android) {
    // The list is shared by the whole test program, so each fixture empties it; otherwise a check
    // for no events would see those of an earlier test.
    hiderEvents.clear();
    h.app().device().setPlatform(platform);
    addPictures(h.app(), count);
    // The builder can run again on a reload, so the button pointers of the previous scene are
    // dropped first. It captures this, so the fixture must stay where it was constructed.
    h.app().registerScene("main_menu", [this, count](zep::App& app) {
      buttons.clear();
      hider = &app.createObject("HideBanner");
      // Switched off before the probe is added: on an active object the probe could be switched on
      // at once and leave an entry before any touch.
      hider->setActive(false);
      hider->addComponent<HiderProbe>();
      for (int n = 1; n <= count; ++n) buttons.push_back(&makeButton(app, n));
    });
    h.app().registerScene("loading", [](zep::App&) {});
    EXPECT_TRUE(h.app().loadSceneNow("main_menu"));
    h.frame();
  }

  // Builds the layout the button searches: its own UiImage first, then one on a child, which it
  // takes as the stars element. levelToLoad is set after the component is added but before the
  // first frame reads it.
  Button& makeButton(zep::App& app, int n) {
    auto& o = app.createObject("Level" + std::to_string(n));
    o.addComponent<zep::UiImage>().setPixelInset({100.0f * static_cast<float>(n - 1), 0, 100, 100});
    app.createObject("Stars", &o).addComponent<zep::UiImage>();
    auto& b = o.template addComponent<Button>();
    b.levelToLoad = n;
    // Compiled for LoadLevelButton alone, so the template does not require a banergizle field of
    // the other button type.
    if constexpr (std::is_same_v<Button, LoadLevelButton>) b.banergizle = hider;
    return b;
  }

  // Levels count from 1 and the vector from 0. There is no range check, and n = 0 would turn into
  // a huge index.
  Button& button(int n) { return *buttons[static_cast<size_t>(n - 1)]; }
  std::string picture(int n) {
    return button(n).object().template getComponent<zep::UiImage>()->texture().name();
  }
  std::string stars(int n) { return button(n).levelStarss->texture().name(); }
  // Centre of button n, for taps and clicks: n = 7 covers x 600 to 700, so the point is (650, 50).
  glm::vec2 at(int n) { return {100.0f * static_cast<float>(n - 1) + 50, 50}; }
};

TEST(LevelButtons, FreshStoreOpensOnlyLevelOne) {
  MapFixture<LoadLevelButton> f(21);
  EXPECT_EQ(f.picture(1), "BotonLevel1");
  EXPECT_EQ(f.stars(1), "Stars_") << "an open level never won has no star value";
  EXPECT_TRUE(f.button(1).nivelDesbloqueado);
  for (int n = 2; n <= 21; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(f.picture(n), "BotonLevelCandado");
    EXPECT_EQ(f.stars(n), "Stars_0");
    EXPECT_FALSE(f.button(n).nivelDesbloqueado);
  }
  // The tables hold what was read: empty strings, not the "locked" and "0" they began with.
  std::vector<std::string> locks(21, ""), none(21, "");
  // Index 0 is level 1, which reads as unlocked although the store has no record for it.
  locks[0] = "unlocked";
  EXPECT_EQ(LoadLevelButton::levels, locks);
  EXPECT_EQ(LoadLevelButton::levelStars, none);
  EXPECT_EQ(LoadLevelButton::totalLevels, 21);
  EXPECT_EQ(f.button(5).levelReached[1], "");
  EXPECT_EQ(f.button(5).EstadoNivel(1), "unlocked");
}

TEST(LevelButtons, ARecordWrittenWhileTheMapIsShownChangesTheButtonsNextFrame) {
  MapFixture<LoadLevelButton> f(21);
  f.h.prefs().setString("level1star", "2");
  // Level 2 gets a lock record but no star record, so its stars name ends after the prefix:
  // "Stars_", not the "Stars_0" of a locked button.
  f.h.prefs().setString("level2", "unlocked");
  f.h.frame();
  EXPECT_EQ(f.stars(1), "Stars_2");
  EXPECT_EQ(f.picture(2), "BotonLevel2");
  EXPECT_EQ(f.stars(2), "Stars_");
  EXPECT_EQ(f.picture(3), "BotonLevelCandado");
  f.h.prefs().setString("level1star", "3");
  f.h.frame();
  EXPECT_EQ(f.stars(1), "Stars_3");
}

TEST(LevelButtons, AButtonSetToAnotherLevelShowsThatLevelsPicture) {
  MapFixture<LoadLevelButton> f(3);
  f.h.prefs().setString("level2", "unlocked");
  f.h.frame();
  // The helper still finds this button by its place in the row; only the level it stands for
  // changes, and the picture name follows that number in the next frame.
  f.button(1).levelToLoad = 2;
  f.h.frame();
  EXPECT_EQ(f.picture(1), "BotonLevel2");
  f.button(1).levelToLoad = 1;
  f.h.frame();
  EXPECT_EQ(f.picture(1), "BotonLevel1");
}

TEST(LevelButtons, OnlyTheExactLockValueUnlocks) {
  // Wrong case, a trailing space, another word, a number and a stored empty string all count as
  // locked, so the comparison is exact, with no trimming.
  for (const char* value : {"Unlocked", "unlocked ", "locked", "1", ""}) {
    SCOPED_TRACE(std::string("'") + value + "'");
    MapFixture<LoadLevelButton> f(3);
    f.h.prefs().setString("level2", value);
    f.h.frame();
    EXPECT_EQ(f.picture(2), "BotonLevelCandado");
    f.h.tap(f.at(2));
    EXPECT_EQ(f.h.app().sceneName(), "main_menu");
  }
}

TEST(LevelButtons, TouchingAnOpenLevelHidesTheBannerThenOpensItThroughLoading) {
  MapFixture<LoadLevelButton> f(21);
  f.h.prefs().setString("level7", "unlocked");
  // A different name is put in first so the order can be seen: a hider switched on after the level
  // was named would note 'level_7'.
  GameManager::levelToLoad = "level_1";
  f.h.frame();
  f.h.tap(f.at(7));
  EXPECT_EQ(GameManager::levelToLoad, "level_7");
  EXPECT_EQ(f.h.app().sceneName(), "loading");
  EXPECT_EQ(hiderEvents, (std::vector<std::string>{"on with 'level_1'", "start"}))
      << "switched on before the level is named, and started before the map went";
}

TEST(LevelButtons, LockedButtonsIgnoreTouches) {
  MapFixture<LoadLevelButton> f(21);
  f.h.tap(f.at(2));
  f.h.frame();
  EXPECT_EQ(f.h.app().sceneName(), "main_menu");
  EXPECT_TRUE(hiderEvents.empty());
  EXPECT_EQ(f.h.app().scenesLoaded().size(), 1u);
}

TEST(LevelButtons, DesktopClicksOpenWithoutHidingTheBannerAndPhonesIgnoreTheMouse) {
  auto click = [](auto& f, glm::vec2 p) {
    f.h.mouseMove(p);
    f.h.mouseButton(0, true);
    f.h.frame();
    f.h.mouseButton(0, false);
    f.h.frame();
  };
  {
    MapFixture<LoadLevelButton> f(3, zep::Platform::Desktop);
    f.h.tap(f.at(1));
    EXPECT_EQ(f.h.app().sceneName(), "main_menu") << "no touch path on the desktop";
    click(f, f.at(2));  // locked
    EXPECT_EQ(f.h.app().sceneName(), "main_menu");
    click(f, f.at(1));
    EXPECT_EQ(f.h.app().sceneName(), "loading");
    EXPECT_EQ(GameManager::levelToLoad, "level_1");
    EXPECT_TRUE(hiderEvents.empty());
  }
  {
    MapFixture<LoadLevelButton> f(3, zep::Platform::IPhone);
    click(f, f.at(1));
    EXPECT_EQ(f.h.app().sceneName(), "main_menu");
    f.h.tap(f.at(1));
    EXPECT_EQ(f.h.app().sceneName(), "loading");
  }
}

TEST(LevelButtons, TheLongVariantKeepsItsOwnTablesAndLevelsPastTwentyOneStayLocked) {
  MapFixture<LoadLevelButton1> f(29);
  for (int n = 2; n <= 21; ++n) f.h.prefs().setString("level" + std::to_string(n), "unlocked");
  f.h.prefs().setString("level21star", "3");
  f.h.frame();
  EXPECT_EQ(f.picture(21), "BotonLevel21");
  EXPECT_EQ(f.stars(21), "Stars_3");
  for (int n = 22; n <= 29; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(f.picture(n), "BotonLevelCandado");
    EXPECT_EQ(f.stars(n), "Stars_0");
  }
  EXPECT_EQ(LoadLevelButton1::levels.size(), 29u);
  EXPECT_EQ(LoadLevelButton1::levels[20], "unlocked");
  EXPECT_EQ(LoadLevelButton1::levels[21], "");
  EXPECT_EQ(LoadLevelButton1::totalLevels, 29);
  // The 21-level variant's and the progress view's tables were never refreshed in this run.
  EXPECT_EQ(LoadLevelButton::totalLevels, 0);
  // A refresh would have put "unlocked" here, since level 21 has that record in this store. The
  // tables are static, so values carried over from another test would also break the check.
  EXPECT_EQ(LoadLevelButton::levels[20], "locked");
  EXPECT_EQ(GameManager::totalLevels, 0);

  f.h.tap(f.at(21));
  EXPECT_EQ(GameManager::levelToLoad, "level_21");
  EXPECT_EQ(f.h.app().sceneName(), "loading");
}

TEST(LevelButtons, StarsAreTheSecondActiveElementAndWithoutOneTheButtonDoesNothing) {
  MapFixture<LoadLevelButton> f(2);
  auto& own = f.button(1).object();
  auto& stars = *own.children()[0];
  stars.setActive(false);  // an inactive element is passed over
  auto& other = f.h.app().createObject("OtherStars", &own);
  other.addComponent<zep::UiImage>();
  f.h.frame();
  // The search counts the button's own image as the first element and skips the inactive child, so
  // the new child comes second. It has to be repeated while the map runs, because the change came
  // after the first frame.
  EXPECT_EQ(f.button(1).levelStarss.tryGet(), other.getComponent<zep::UiImage>());
  EXPECT_EQ(f.stars(1), "Stars_");

  other.setActive(false);  // now the button has only its own element
  f.h.frame();
  // Level 1 is open, so this tap would normally load it; the missing second element stops the
  // button, touches included, and leaves a log entry.
  f.h.tap(f.at(1));
  EXPECT_EQ(f.h.app().sceneName(), "main_menu");
  EXPECT_TRUE(f.h.log().contains("MissingReference: LoadLevelButton on 'Level1'"));
}

TEST(LevelButtons, AMissingPictureLeavesTheElementBlank) {
  zep::test::Harness h;
  h.app().registerScene("main_menu", [](zep::App& app) {
    auto& o = app.createObject("Level1");
    o.addComponent<zep::UiImage>();
    app.createObject("Stars", &o).addComponent<zep::UiImage>();
    o.addComponent<LoadLevelButton>().levelToLoad = 1;
  });
  ASSERT_TRUE(h.app().loadSceneNow("main_menu"));
  h.frame();
  auto* b = h.app().find("Level1")->getComponent<LoadLevelButton>();
  EXPECT_FALSE(h.app().find("Level1")->getComponent<zep::UiImage>()->texture().present());
  EXPECT_FALSE(b->levelStarss->texture().present());
  // The lookup goes by name every frame and a failed one is not remembered, so the picture appears
  // without reloading the scene.
  h.app().textures().add("BotonLevel1", zep::Image{1, 1, {0, 0, 0, 255}});
  h.frame();
  EXPECT_EQ(h.app().find("Level1")->getComponent<zep::UiImage>()->texture().name(), "BotonLevel1")
      << "a picture that turns up later is shown";
}

TEST(LevelButtons, ALevelOutsideTheVariantsRangeStopsTheButtonAndSaysSoOnce) {
  MapFixture<LoadLevelButton> f(1);
  f.button(1).levelToLoad = 22;
  // Three frames and a tap give the message several chances to repeat, yet the log may hold it
  // once. The button had already run with level 1, so the range is checked again when the number
  // changes.
  f.h.frame(3);
  f.h.tap(f.at(1));
  EXPECT_EQ(f.h.app().sceneName(), "main_menu");
  EXPECT_EQ(f.h.log().count("levelToLoad 22 is outside 1..21"), 1u);
}

// The page switch: a button on the map's own element, two panels.
struct PagesFixture {
  zep::test::Harness h;
  sonrakimenu* pages = nullptr;
  zep::SceneObject *first = nullptr, *second = nullptr;
  zep::UiImage* image = nullptr;

  explicit PagesFixture(zep::Platform platform = zep::Platform::Android) {
    h.app().device().setPlatform(platform);
    h.app().textures().add("Next", zep::Image{1, 1, {0, 0, 0, 255}});
    h.app().textures().add("Back", zep::Image{1, 1, {0, 0, 0, 255}});
    first = &h.app().createObject("Page1");
    second = &h.app().createObject("Page2");
    second->setActive(false);
    auto& o = h.app().createObject("PageSwitch");
    image = &o.addComponent<zep::UiImage>();
    image->setPixelInset({1100, 300, 100, 100});
    image->setTexture(h.app().textures().load("Next"));
    pages = &o.addComponent<sonrakimenu>();
    pages->sekme1 = first;
    pages->sekme2 = second;
    pages->resim1 = h.app().textures().load("Next");
    pages->resim2 = h.app().textures().load("Back");
    pages->sayi = 7;  // whatever the scene says, a start counts from 0
    h.frame();
  }
};

TEST(PageSwitch, PressesAlternateThePanelsAndThePicture) {
  PagesFixture f;
  EXPECT_EQ(f.pages->sayi, 0);
  // The count goes to 1, and an odd count shows the second panel with the "Back" picture; the next
  // press makes it 2, and an even count brings back the first.
  f.h.tap({1150, 350});
  EXPECT_FALSE(f.first->activeSelf());
  EXPECT_TRUE(f.second->activeSelf());
  EXPECT_EQ(f.image->texture().name(), "Back");
  f.h.tap({1150, 350});
  EXPECT_TRUE(f.first->activeSelf());
  EXPECT_FALSE(f.second->activeSelf());
  EXPECT_EQ(f.image->texture().name(), "Next");
  EXPECT_EQ(f.pages->sayi, 2);

  f.h.touchBegin(0, {1150, 350});  // two fingers in one frame: two presses
  f.h.touchBegin(1, {1110, 310});
  f.h.frame();
  // From 2 to 4: the two presses cancel out for the panels, so the count is what proves both were
  // taken.
  EXPECT_EQ(f.pages->sayi, 4);
  EXPECT_TRUE(f.first->activeSelf());
}

TEST(PageSwitch, DesktopUsesTheMouse) {
  PagesFixture f(zep::Platform::Desktop);
  f.h.tap({1150, 350});
  EXPECT_EQ(f.pages->sayi, 0);
  f.h.mouseMove({1150, 350});
  f.h.mouseButton(0, true);
  f.h.frame();
  EXPECT_EQ(f.pages->sayi, 1);
  EXPECT_TRUE(f.second->activeSelf());
  f.h.frame();  // held, not a new press
  EXPECT_EQ(f.pages->sayi, 1);
}

}  // namespace
