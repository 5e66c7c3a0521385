// A truck on the vehicle package driven by MobileCarController, on flat "Terrain" ground,
// with its five on-screen buttons and the angle text, for the touch-driving tests. The
// buttons sit in the bottom-right of a 1280 × 720 screen, apart from each other.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/drivetrain.h"
#include "game/driving/mobile_car_controller.h"
#include "support/harness.h"

namespace driving_test {

using game::driving::MobileCarController;

// Builds a drivable truck scene and keeps pointers to the pieces a test has to press or read. The
// constructor lays out ground, body, four wheels, drivetrain and controller, then the canvas, and
// runs the first frame only once the controller has its buttons and angle text. The pointers refer
// into the scene held by h, so they are usable only while this struct lives.
struct TouchTruck {
  zep::test::Harness h;
  zep::RigidBody* body = nullptr;
  zep::Drivetrain* drivetrain = nullptr;
  MobileCarController* car = nullptr;
  zep::UiText* angleText = nullptr;
  zep::UiImage* throttle = nullptr;
  zep::UiImage* brake = nullptr;
  zep::UiImage* handbrake = nullptr;
  zep::UiImage* gearUp = nullptr;
  zep::UiImage* gearDown = nullptr;

  // The locale has to be in the configuration when the harness is constructed, so config is static
  // and runs in the initializer list.
  explicit TouchTruck(const char* locale = "C") : h(config(locale)) {
    zep::SceneObject& ground = h.app().createObject("Terrain");
    // The box is 1 high, so its centre at -0.5 puts the ground surface at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<zep::BoxCollider>().size = {1000, 1, 1000};

    zep::SceneObject& root = h.app().createObject("Truck");
    root.transform().setPosition({0, 1.0f, 0});
    body = &root.addComponent<zep::RigidBody>();
    body->mass = 8000;
    auto& box = root.addComponent<zep::BoxCollider>();
    box.size = {2.4f, 1.0f, 7.0f};
    // Raises the box so its underside starts at 1.0 + 0.3 - 0.5 = 0.8, clear of the ground.
    box.center = {0, 0.3f, 0};
    const glm::vec3 spots[4] = {{-1, 0, 2.4f}, {1, 0, 2.4f}, {-1, 0, -2}, {1, 0, -2}};
    for (const glm::vec3& at : spots) {
      zep::SceneObject& w = h.app().createObject("Wheel", &root);
      w.transform().setLocalPosition(at);
      auto& wc = w.addComponent<zep::WheelContact>();
      wc.radius = 0.5f;
      wc.mass = 80;
      // An even quarter of 8000 is 2000 per wheel, which under normal gravity compresses this
      // spring by about 0.1.
      wc.suspensionSpring.spring = 200000;
      wc.suspensionSpring.damper = 20000;
    }
    drivetrain = &root.addComponent<zep::Drivetrain>();
    drivetrain->gearbox.shiftTime = 0;  // the gear tests shift once per frame
    car = &root.addComponent<MobileCarController>();

    zep::SceneObject& canvas = h.app().createObject("Canvas");
    zep::SceneObject& steer = h.app().createObject("Angle", &canvas);
    angleText = &steer.addComponent<zep::UiText>();
    angleText->setText("0");
    car->volante = angleText;
    throttle = button(canvas, "Gas", {1150, 40, 100, 100}, car->throttleButton);
    brake = button(canvas, "Brake", {1030, 40, 100, 100}, car->brakeButton);
    handbrake = button(canvas, "Handbrake", {910, 40, 100, 100}, car->handbrakeButton);
    gearUp = button(canvas, "GearUp", {1150, 300, 100, 80}, car->gearUpButton);
    gearDown = button(canvas, "GearDown", {1150, 200, 100, 80}, car->gearDownButton);
    h.frame();
  }

  static zep::AppConfig config(const char* locale) {
    zep::AppConfig c = zep::test::testConfig();
    c.locale = locale;
    return c;
  }

  zep::UiImage* button(zep::SceneObject& canvas, const char* name, zep::Rect inset,
                       std::optional<MobileCarController::TouchButton>& record) {
    zep::SceneObject& o = h.app().createObject(name, &canvas);
    auto& image = o.addComponent<zep::UiImage>();
    image.setPixelInset(inset);
    image.setColor({0.2f, 0.4f, 0.6f, 1.0f});
    // Replaces whatever the optional held with a fresh record before pointing it at this image.
    record.emplace().texture = &image;
    return &image;
  }

  // Touches use the same bottom-left pixel coordinates as the inset, so Gas gives (1200, 90).
  static glm::vec2 centreOf(const zep::UiImage* image) { return image->pixelInset().center(); }
  static float alphaOf(const zep::UiImage* image) { return image->color().a; }
};

}  // namespace driving_test
