// The dashboard on a truck: what it draws on screen (read back from the GUI draw list), the
// cab instruments, the clamped factors and the docking corners.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "../../engine/vehicle/truck_fixture.h"
#include "engine/app/app.h"
#include "engine/render/text_mesh.h"
#include "engine/scene_io/scene_loader.h"
#include "game/driving/dash_board.h"
#include "game/driving/mobile_car_controller.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

using game::driving::DashBoard;
using Docking = DashBoard::Docking;

zep::Image picture(int w, int h) {
  zep::Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(static_cast<size_t>(w * h * 4), 255);
  return image;
}

// A truck (the vehicle package on wheel contacts) with the dashboard on a child object, the
// pictures it draws and the cab objects. `flying` keeps it off the ground without gravity,
// so that a speed set on its body stays exactly as set.
struct Cab {
  zep::test::Harness h;
  zep::test::Truck t;
  zep::SceneObject* speedText = nullptr;
  zep::SceneObject* gearText = nullptr;
  zep::SceneObject* tachoNeedle = nullptr;
  zep::SceneObject* speedoNeedle = nullptr;
  DashBoard* dash = nullptr;

  explicit Cab(bool flying = true, float grip = 1.0f) {
    auto& textures = h.app().textures();
    textures.add("tacho", picture(200, 180));
    textures.add("tachoNeedle", picture(20, 100));
    textures.add("speedo", picture(220, 200));
    textures.add("speedoNeedle", picture(16, 90));
    textures.add("tcs", picture(40, 30));
    textures.add("abs", picture(36, 30));
    textures.add("esp", picture(32, 30));
    textures.add("throttle", picture(10, 120));
    textures.add("brake", picture(10, 100));
    textures.add("clutch", picture(10, 80));

    zep::test::TruckOptions options;
    options.grip = grip;
    if (flying) {
      options.position = {0, 50, 0};
    } else {
      zep::test::addTerrain(h.app(), grip);
    }
    t = zep::test::addTruck(h.app(), options);
    if (flying) t.body->useGravity = false;
    speedText = &h.app().createObject("SpeedText", t.root);
    speedText->addComponent<zep::TextMesh>();
    gearText = &h.app().createObject("GearText", t.root);
    gearText->addComponent<zep::TextMesh>();
    tachoNeedle = &h.app().createObject("TachoNeedle", t.root);
    speedoNeedle = &h.app().createObject("SpeedoNeedle", t.root);
  }

  // Adds the dashboard with every picture and cab object set; `configure` runs before it
  // starts, as the scene designer's values would.
  template <class F>
  DashBoard& addDashboard(F configure) {
    auto& textures = h.app().textures();
    auto& o = h.app().createObject("Dashboard", t.root);
    o.setActive(false);
    dash = &o.addComponent<DashBoard>();
    dash->tachoMeter = textures.load("tacho");
    dash->tachoMeterNeedle = textures.load("tachoNeedle");
    dash->speedoMeter = textures.load("speedo");
    dash->speedoMeterNeedle = textures.load("speedoNeedle");
    dash->TCS = textures.load("tcs");
    dash->ABS = textures.load("abs");
    dash->ESP = textures.load("esp");
    dash->throttleMonitor = textures.load("throttle");
    dash->brakeMonitor = textures.load("brake");
    dash->clutchMonitor = textures.load("clutch");
    dash->digitalSpeedoOnBoard = speedText;
    dash->digitalGearOnBoard = gearText;
    dash->tachoMeterNeedleOnBoard = tachoNeedle;
    dash->speedoMeterNeedleOnBoard = speedoNeedle;
    dash->carController = t.car;
    configure(*dash);
    o.setActive(true);
    return *dash;
  }
  DashBoard& addDashboard() {
    return addDashboard([](DashBoard&) {});
  }

  zep::Drivetrain& drive() { return *t.drivetrain; }
  zep::test::DriverInput& input() { return t.car->input; }
  // Sets the body moving forward at `v` and lets the drivetrain measure it.
  void cruise(float v) {
    t.body->setVelocity({0, 0, v});
    h.frame(3);
  }
  // Engages a gear counted from neutral (0 neutral, -1 the reverse gear) and lets the
  // change go through, so that the next one is taken.
  void gear(int fromNeutral) {
    input().targetGear = drive().neutralGear() + fromNeutral;
    h.frame();
    input().targetGear = -100;
    h.seconds(drive().gearbox.shiftTime + 0.05f);
  }

  // The draws of the last repaint that show this picture.
  std::vector<zep::GuiDraw> draws(const std::string& texture) {
    std::vector<zep::GuiDraw> out;
    for (const zep::GuiDraw& d : h.gui())
      if (d.texture == texture) out.push_back(d);
    return out;
  }
  zep::GuiDraw only(const std::string& texture) {
    auto d = draws(texture);
    EXPECT_EQ(d.size(), 1u) << texture;
    return d.empty() ? zep::GuiDraw{} : d.front();
  }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const zep::GuiDraw& d : h.gui())
      if (d.kind == "label") out.push_back(d.text);
    return out;
  }
  std::string cabText(zep::SceneObject* o) { return o->getComponent<zep::TextMesh>()->text; }
  float cabAngle(zep::SceneObject* o) { return o->transform().localEulerAngles().z; }
};

constexpr float W = 1280, H = 720;

TEST(DashBoard, SpeedShowsInTheChosenUnitWhileTheNeedleStaysInKmh) {
  struct Case {
    DashBoard::Unit unit;
    float metresPerSecond;
    const char* shown;
  } cases[] = {
      {DashBoard::Unit::Kmh, 15, "54"},
      {DashBoard::Unit::Mph, 10, "22"},
      {DashBoard::Unit::Mph, 15, "34"},
      {DashBoard::Unit::Kmh, -15, "54"},  // reversing reads as a speed too
  };
  for (const Case& c : cases) {
    Cab cab;
    DashBoard& dash = cab.addDashboard([&](DashBoard& d) {
      d.digitalSpeedoUnit = c.unit;
      d.speedoMeterFactor = 2;
      d.speedoMeterNeedleAngle = -30;
    });
    cab.cruise(c.metresPerSecond);
    EXPECT_EQ(cab.labels(), (std::vector<std::string>{"1", c.shown})) << c.metresPerSecond;
    EXPECT_EQ(cab.cabText(cab.speedText), c.shown);
    const float kmh = std::fabs(c.metresPerSecond) * 3.6f;
    EXPECT_FLOAT_EQ(dash.absVelo, std::fabs(c.metresPerSecond));
    EXPECT_FLOAT_EQ(dash.speedoMeterVelo, kmh);
    EXPECT_FLOAT_EQ(dash.actualspeedoMeterNeedleAngle, kmh * 2 - 30);
  }
}

TEST(DashBoard, DisplayValuesOnExactHalvesRoundToTheEvenNeighbour) {
  Cab cab;
  DashBoard& dash = cab.addDashboard();
  cab.h.frame();
  dash.factor = 1;  // the display value is the speed itself
  for (auto [value, shown] : {std::pair{56.5f, "56"}, {57.5f, "58"}}) {
    cab.cruise(value);
    ASSERT_EQ(dash.digitalSpeedoVelo, value);
    EXPECT_EQ(cab.labels().back(), shown);
    EXPECT_EQ(cab.cabText(cab.speedText), shown);
  }
}

TEST(DashBoard, WheelTypeReadsTheDrivenTyresInsteadOfTheBody) {
  // In the air the body moves while the wheels stand still.
  Cab cab;
  DashBoard& body = cab.addDashboard();
  cab.cruise(20);
  EXPECT_EQ(cab.cabText(cab.speedText), "72");
  body.speedoMeterType = DashBoard::SpeedoMeterType::Wheel;
  cab.h.frame();
  EXPECT_EQ(body.absVelo, std::fabs(cab.drive().tyreSpeed()));
  EXPECT_EQ(cab.cabText(cab.speedText), "0");
}

TEST(DashBoard, GearTextCountsFromNeutralOnScreenAndInTheCab) {
  Cab cab;
  cab.addDashboard();
  for (auto [gear, shown] : {std::pair{0, "H"}, {-1, "R"}, {1, "1"}, {4, "4"}}) {
    cab.gear(gear);
    EXPECT_EQ(cab.labels().front(), shown) << gear;
    EXPECT_EQ(cab.cabText(cab.gearText), shown) << gear;
  }
}

TEST(DashBoard, OutOfRangeFactorsAreStoredBackClamped) {
  Cab cab;
  DashBoard& dash = cab.addDashboard([](DashBoard& d) {
    d.RPMFactor = -2;
    d.tachoMeterNeedleAngle = -120;
    d.speedoMeterFactor = 0.2f;
  });
  cab.cruise(10);
  ASSERT_GT(cab.drive().rpm(), 0);  // idling
  EXPECT_EQ(dash.RPMFactor, 0);
  EXPECT_EQ(dash.actualtachoMeterNeedleAngle, -120);  // resting whatever the revs
  EXPECT_EQ(dash.speedoMeterFactor, 0.5f);
  EXPECT_FLOAT_EQ(dash.actualspeedoMeterNeedleAngle, 36 * 0.5f);

  dash.RPMFactor = 3.5714f;  // a valid factor is kept as it is
  cab.h.frame();
  EXPECT_EQ(dash.RPMFactor, 3.5714f);
  EXPECT_FLOAT_EQ(dash.actualtachoMeterNeedleAngle, -120 + cab.drive().rpm() * (3.5714f / 10));
}

TEST(DashBoard, GaugesSitInTheirCornersWithTheNeedleTurnedAboutItsCentre) {
  Cab cab;
  DashBoard& dash = cab.addDashboard([](DashBoard& d) {
    d.tachoMeterDocking = Docking::Right;  // position (0, 0), dimension 1
    d.speedoMeterDocking = Docking::Left;
    d.speedoMeterPosition = {30, 10};
    d.speedoMeterDimension = 2;
  });
  cab.h.frame();

  // The tachometer touches the right screen edge.
  const zep::GuiDraw tacho = cab.only("tacho");
  EXPECT_EQ(tacho.rect, (zep::Rect{W - 200, H - 180 + 4, 200, 180}));
  EXPECT_EQ(tacho.rect.xMax(), W);
  EXPECT_EQ(dash.tachoMeterRect, tacho.rect);
  EXPECT_EQ(tacho.depth, 2);

  // Its needle is centred on the dial and drawn rotated about its own centre.
  const zep::GuiDraw needle = cab.only("tachoNeedle");
  EXPECT_EQ(needle.rect, (zep::Rect{W - 100 - 10, H - 180 + 4 + 90 - 50, 20, 100}));
  EXPECT_EQ(dash.tachoMeterNeedleSize, glm::vec2(20, 100));  // taken from the picture, kept
  const float angle = dash.actualtachoMeterNeedleAngle;
  ASSERT_GT(angle, 10);  // the idling engine turns it
  const glm::vec2 centre = needle.rect.center();
  EXPECT_EQ(dash.pivot, dash.speedoMeterNeedleRect.center());  // the last needle drawn
  const glm::vec3 pivot = needle.matrix * glm::vec3(centre, 1);
  EXPECT_NEAR(pivot.x, centre.x, 1e-3);
  EXPECT_NEAR(pivot.y, centre.y, 1e-3);
  // Clockwise on screen (y down) for a positive angle: +x turns toward +y.
  const glm::vec3 turned = needle.matrix * glm::vec3(centre + glm::vec2(10, 0), 1);
  EXPECT_NEAR(turned.x - centre.x, 10 * std::cos(glm::radians(angle)), 1e-3);
  EXPECT_NEAR(turned.y - centre.y, 10 * std::sin(glm::radians(angle)), 1e-3);

  // The speedometer is placed by its unscaled picture and then scaled; its needle scales
  // too. Nothing drawn after a needle keeps its rotation.
  const zep::GuiDraw speedo = cab.only("speedo");
  EXPECT_EQ(speedo.rect, (zep::Rect{30, H - 200 - 10 + 4, 440, 400}));
  EXPECT_EQ(speedo.matrix, glm::mat3(1.0f));
  const zep::GuiDraw speedoNeedle = cab.only("speedoNeedle");
  EXPECT_EQ(speedoNeedle.rect, (zep::Rect{30 + 220 - 16, H - 206 + 200 - 90, 32, 180}));
  EXPECT_EQ(dash.speedoMeterNeedleRect, speedoNeedle.rect);
  EXPECT_EQ(cab.only("throttle").matrix, glm::mat3(1.0f));

  // A needle size the designer set is used as it is.
  dash.tachoMeterNeedleSize = {10, 50};
  cab.h.frame();
  EXPECT_EQ(cab.only("tachoNeedle").rect, (zep::Rect{W - 100 - 5, H - 180 + 4 + 90 - 25, 10, 50}));
}

// Drives the truck into a situation where one of the driver assists steps in, and checks in
// every frame that the dashboard's lights show exactly the controller's flags.

TEST(DashBoard, AssistanceLightsShowExactlyWhileTheirFlagIsOn) {
  struct Case {
    const char* situation;
    float grip, speed;
    float throttle, brake, steer;
    const char* light;
    Docking docking;
    glm::vec2 position;
    float dimension;
    zep::Rect rect;  // where the light shows
  } cases[] = {
      // Full brake at speed: the anti-lock lets go of locking wheels.
      {"hard stop", 1.0f, 20, 0, 1, 0, "abs", Docking::Left, {5, 8}, 1, {40 + 5, H - 38, 36, 30}},
      // Full throttle on ice: the traction control cuts it. Docked right, the row starts at
      // 1280 - 1.5 * (3 * 40) = 1100 and its position counts leftwards.
      {"spin on ice",
       0.2f,
       3,
       1,
       0,
       0,
       "tcs",
       Docking::Right,
       {4, 0},
       1.5f,
       {1100 - 4, H - 45, 60, 45}},
      // Full steer at speed: the stability control brakes single wheels. The row's start,
      // 1280 - 3 * 40 * 1.0125 = 1158.5, goes to the even neighbour 1158.
      {"swerve",
       1.0f,
       20,
       0,
       0,
       1,
       "esp",
       Docking::Right,
       {0, 0},
       1.0125f,
       {(40 + 36) * 1.0125f + 1158, H - 30 * 1.0125f, 32 * 1.0125f, 30 * 1.0125f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    Cab cab(/*flying=*/false, c.grip);
    cab.addDashboard([&](DashBoard& d) {
      d.dashboardLightsDocking = c.docking;
      d.dashboardLightsPosition = c.position;
      d.dashboardLightsDimension = c.dimension;
    });
    cab.h.seconds(1);  // settle on the suspension
    cab.t.body->setVelocity({0, 0, c.speed});
    cab.input().throttle = c.throttle;
    cab.input().brake = c.brake;
    cab.input().steer = c.steer;
    int framesOn = 0;
    for (int i = 0; i < 120; ++i) {
      cab.h.frame();
      const zep::CarController& car = *cab.t.car;
      const bool flags[3] = {car.tractionControlTriggered(), car.antiLockTriggered(),
                             car.stabilityControlTriggered()};
      const char* lights[3] = {"tcs", "abs", "esp"};
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(cab.draws(lights[k]).size(), flags[k] ? 1u : 0u) << lights[k] << " frame " << i;
      auto shown = cab.draws(c.light);
      if (shown.empty()) continue;
      ++framesOn;
      EXPECT_NEAR(shown[0].rect.x, c.rect.x, 1e-3);
      EXPECT_NEAR(shown[0].rect.y, c.rect.y, 1e-3);
      EXPECT_NEAR(shown[0].rect.width, c.rect.width, 1e-3);
      EXPECT_NEAR(shown[0].rect.height, c.rect.height, 1e-3);
    }
    EXPECT_GT(framesOn, 0) << c.light << " never came on";
  }
}

TEST(DashBoard, WithoutACarControllerNoLightShowsAndThePedalBarsAreFlat) {
  Cab cab(/*flying=*/false);
  cab.addDashboard([](DashBoard& d) { d.carController = nullptr; });
  cab.h.seconds(1);
  cab.t.body->setVelocity({0, 0, 20});
  cab.input().brake = 1;
  bool flagged = false;
  for (int i = 0; i < 60; ++i) {
    cab.h.frame();
    flagged = flagged || cab.t.car->antiLockTriggered();
    ASSERT_TRUE(cab.draws("abs").empty());
    EXPECT_EQ(cab.only("brake").rect.height, 0);
    EXPECT_EQ(cab.only("throttle").rect.height, 0);
  }
  EXPECT_TRUE(flagged);  // the truck did brake hard enough for the light
  EXPECT_FALSE(cab.h.log().contains("MissingReference"));
}

// The row is measured by the traction light's picture; without it the row still places
// the other lights (the missing one takes no room) and the rest of the pass goes on.
TEST(DashBoard, WithoutTheTractionPictureTheOtherLightsStillShow) {
  Cab cab(/*flying=*/false);
  cab.addDashboard([](DashBoard& d) {
    d.TCS = {};
    d.dashboardLightsDocking = Docking::Right;  // the row starts at W - 3 * 0
    d.dashboardLightsPosition = {40, 8};
  });
  cab.h.seconds(1);
  cab.t.body->setVelocity({0, 0, 20});
  cab.input().brake = 1;
  int framesOn = 0;
  for (int i = 0; i < 60; ++i) {
    cab.h.frame();
    ASSERT_TRUE(cab.draws("tcs").empty());
    ASSERT_EQ(cab.labels().size(), 2u);
    ASSERT_EQ(cab.draws("brake").size(), 1u);
    auto shown = cab.draws("abs");
    if (shown.empty()) continue;
    ++framesOn;
    EXPECT_EQ(shown[0].rect, (zep::Rect{W - 40, H - 30 - 8, 36, 30}));
  }
  EXPECT_GT(framesOn, 0) << "the anti-lock never came on";
  EXPECT_FALSE(cab.h.log().contains("MissingReference"));
}
TEST(DashBoard, PedalBarsGrowUpwardFromTheBottomRight) {
  Cab cab(/*flying=*/false);
  cab.addDashboard([](DashBoard& d) { d.pedalsMonitorPosition = {-20, 15}; });
  cab.h.seconds(1);
  cab.input().throttle = 0.5f;
  cab.input().brake = 0.25f;
  cab.h.frame(3);
  ASSERT_EQ(cab.t.car->throttle(), 0.5f);
  ASSERT_EQ(cab.t.car->brake(), 0.25f);
  const float clutch = cab.drive().clutchPosition();
  ASSERT_GT(clutch, 0);  // slipping while it pulls away
  ASSERT_LT(clutch, 1);
  EXPECT_EQ(cab.only("throttle").rect, (zep::Rect{-20 + W - 10, H - 15, 10, -60}));
  EXPECT_EQ(cab.only("brake").rect, (zep::Rect{-20 - 12 + W - 10, H - 15, 10, -25}));
  EXPECT_EQ(cab.only("clutch").rect,
            (zep::Rect{-20 - 24 + W - 10, H - 15, 10, -(1 - clutch) * 80}));

  // A drivetrain without a clutch shows the clutch bar full.
  cab.drive().clutch.reset();
  cab.h.frame();
  EXPECT_EQ(cab.only("clutch").rect.height, -80);
}

TEST(DashBoard, LabelsDockedRightCountTheirPositionLeftwardsFromTheEdge) {
  Cab cab;
  DashBoard& dash = cab.addDashboard([](DashBoard& d) {
    d.gearMonitorDocking = Docking::Right;
    d.gearMonitorPosition = {100, 20};
    d.gearMonitorStyle.fontSize = 30;
    d.digitalSpeedoDocking = Docking::Left;
    d.digitalSpeedoPosition = {100, 20};
    d.digitalSpeedoStyle.fontSize = 24;
  });
  cab.h.frame();
  std::vector<zep::GuiDraw> labels;
  for (const zep::GuiDraw& d : cab.h.gui())
    if (d.kind == "label") labels.push_back(d);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].rect, (zep::Rect{-100 + W - 25, H - 20 - 50, 50, 50}));
  EXPECT_EQ(labels[0].fontSize, 30);
  EXPECT_EQ(dash.gearRect, labels[0].rect);
  EXPECT_EQ(labels[1].rect, (zep::Rect{100, H - 20 - 50, 50, 50}));
  EXPECT_EQ(labels[1].fontSize, 24);
  EXPECT_EQ(dash.speedoRect, labels[1].rect);
  EXPECT_EQ(dash.sign, 1);  // the speed label was placed last
  EXPECT_EQ(dash.shift, 0);

  dash.digitalSpeedoDocking = Docking::Right;
  cab.h.frame();
  EXPECT_EQ(dash.speedoRect, (zep::Rect{-100 + W - 25, H - 20 - 50, 50, 50}));
  EXPECT_EQ(dash.sign, -1);
  EXPECT_EQ(dash.shift, W - 25);
}

TEST(DashBoard, CabInstrumentsFollowTheTruckWithTheScreenGaugesOff) {
  Cab cab;
  cab.tachoNeedle->transform().setLocalEulerAngles({20, 30, 0});
  DashBoard& dash = cab.addDashboard([](DashBoard& d) {
    d.showGUIDashboard = false;
    d.tachoMeterNeedleAngle = 10;
    d.RPMFactor = 0.5f;
    d.speedoMeterFactor = 1;
  });
  cab.gear(2);
  cab.cruise(15);
  EXPECT_TRUE(cab.h.gui().empty());
  EXPECT_EQ(cab.cabText(cab.speedText), "54");
  EXPECT_EQ(cab.cabText(cab.gearText), "2");
  const glm::vec3 tacho = cab.tachoNeedle->transform().localEulerAngles();
  EXPECT_NEAR(tacho.x, 20, 1e-3);  // x and y stay, z shows the gauge angle
  EXPECT_NEAR(tacho.y, 30, 1e-3);
  EXPECT_NEAR(tacho.z, 10 + cab.drive().rpm() * 0.05f, 1e-3);
  EXPECT_NEAR(cab.cabAngle(cab.speedoNeedle), 54, 1e-3);

  cab.gear(-1);
  cab.cruise(25);
  EXPECT_TRUE(cab.h.gui().empty());
  EXPECT_EQ(cab.cabText(cab.speedText), "90");
  EXPECT_EQ(cab.cabText(cab.gearText), "R");
  EXPECT_NEAR(cab.cabAngle(cab.speedoNeedle), 90, 1e-3);
  EXPECT_FLOAT_EQ(dash.actualspeedoMeterNeedleAngle, 90);
}

TEST(DashBoard, MissingPicturesAndCabObjectsOnlyLeaveTheirOwnPartsOut) {
  Cab cab;
  cab.addDashboard([](DashBoard& d) {
    d.tachoMeter = {};  // its needle goes with it
    d.speedoMeterNeedle = {};
    d.brakeMonitor = {};
    d.digitalSpeedoOnBoard = nullptr;
    d.speedoMeterNeedleOnBoard = nullptr;
  });
  cab.gear(1);
  EXPECT_TRUE(cab.draws("tacho").empty());
  EXPECT_TRUE(cab.draws("tachoNeedle").empty());
  EXPECT_EQ(cab.draws("speedo").size(), 1u);
  EXPECT_TRUE(cab.draws("speedoNeedle").empty());
  EXPECT_TRUE(cab.draws("brake").empty());
  EXPECT_EQ(cab.draws("throttle").size(), 1u);
  EXPECT_EQ(cab.labels().size(), 2u);
  EXPECT_EQ(cab.cabText(cab.speedText), "");
  EXPECT_EQ(cab.cabText(cab.gearText), "1");
  EXPECT_NE(cab.cabAngle(cab.tachoNeedle), 0);
  EXPECT_EQ(cab.cabAngle(cab.speedoNeedle), 0);
  EXPECT_FALSE(cab.h.log().contains("MissingReference"));
}

TEST(DashBoard, WithoutADrivetrainOnTheParentNothingIsShown) {
  zep::test::Harness h;
  zep::test::addTruck(h.app());  // the drivetrain is not on the dashboard's parent
  auto& loose = h.app().createObject("Dashboard");
  DashBoard& dash = loose.addComponent<DashBoard>();
  auto& speed = h.app().createObject("SpeedText");
  speed.addComponent<zep::TextMesh>();
  dash.digitalSpeedoOnBoard = &speed;
  dash.digitalSpeedoUnit = DashBoard::Unit::Mph;
  h.frame(3);
  EXPECT_TRUE(h.gui().empty());
  EXPECT_EQ(speed.getComponent<zep::TextMesh>()->text, "");
  EXPECT_FALSE(dash.drivetrain);
  EXPECT_TRUE(dash.textMeshSpeed);  // the rest of the start still ran
  EXPECT_EQ(dash.factor, 2.236999988555908f);
  EXPECT_TRUE(h.log().contains("MissingReference"));
}

TEST(DashBoard, ReadsItsDesignerFieldsFromASceneFile) {
  zep::test::Harness h;
  h.app().textures().add("tacho", picture(200, 180));
  zep::loadSceneText(h.app(), R"({"objects": [{
    "name": "Truck",
    "components": [{"type": "Drivetrain"}, {"type": "MobileCarController"}],
    "children": [
      {"name": "Dashboard", "components": [{"type": "DashBoard", "fields": {
        "tachoMeter": "tacho", "tachoMeterDocking": "Right", "tachoMeterPosition": [0, 0],
        "digitalSpeedoUnit": "Mph", "speedoMeterType": "Wheel",
        "gearMonitorStyle": {"fontSize": 30}, "gearMonitorDocking": "Right",
        "carController": "Truck", "digitalGearOnBoard": "Truck/GearText"}}]},
      {"name": "GearText", "components": [{"type": "TextMesh"}]}]}]})",
                     "dashboard.json");
  h.frame();
  auto* dash = h.object("Truck/Dashboard").getComponent<DashBoard>();
  ASSERT_NE(dash, nullptr);
  EXPECT_TRUE(dash->drivetrain);
  EXPECT_EQ(dash->carController.tryGet(),
            h.object("Truck").getComponent<game::driving::MobileCarController>());
  EXPECT_EQ(dash->speedoMeterType, DashBoard::SpeedoMeterType::Wheel);
  EXPECT_EQ(dash->factor, 2.236999988555908f);
  EXPECT_EQ(h.object("Truck/GearText").getComponent<zep::TextMesh>()->text, "1");
  EXPECT_EQ(dash->tachoMeterRect.x, W - 200);
  EXPECT_EQ(dash->gearRect.x, W - 25);
  EXPECT_EQ(dash->depth, 2);  // what the file leaves out keeps its initial value
  EXPECT_FLOAT_EQ(dash->RPMFactor, 3.5713999271392822f);
}

TEST(DashBoard, WarmFramesAllocateNothing) {
  Cab cab(/*flying=*/false, /*grip=*/0.2f);
  cab.addDashboard();
  cab.h.seconds(1);
  cab.input().throttle = 1;  // speed, revs, lights and bars change from frame to frame
  cab.h.frame(30);
  zep::test::AllocationCount count;
  for (int i = 0; i < 120; ++i) {
    if (i == 60) cab.input().targetGear = cab.drive().neutralGear() + 2;
    cab.h.frame();
  }
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
