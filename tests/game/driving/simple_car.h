// A small four-wheeled car on CarController2 for the driving tests, built in code: flat
// "Terrain" ground, a 400 kg box body with four wheel contacts and their models, a tilted
// cab steering-wheel model, an engine sound, the two drive buttons and the angle text.
#pragma once

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/math/euler.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/ui/ui_text.h"
#include "game/driving/button_true_false.h"
#include "game/driving/car_controller2.h"
#include "support/harness.h"

namespace driving_test {

using game::driving::ButtonTrueFalse;
using game::driving::CarController2;

// Builds a complete drivable car inside its own harness, so a test only has to declare one and run
// frames. The constructor creates the ground, the body with its wheels and the canvas controls,
// then hands them all to the controller. It runs no frame itself, so a test can still change
// fields before the first one. The pointers are non-owning shortcuts to objects living in the app
// of h and are of no use once h is gone.
struct SimpleCar {
  zep::test::Harness h;
  CarController2* car = nullptr;
  zep::RigidBody* body = nullptr;
  zep::UiText* angle = nullptr;
  ButtonTrueFalse* forward = nullptr;
  ButtonTrueFalse* back = nullptr;
  zep::AudioSource* sound = nullptr;
  zep::SceneObject* steering = nullptr;
  zep::WheelContact* contacts[4] = {};  // front left, front right, rear left, rear right
  // Same index order as contacts: models[i] belongs to contacts[i].
  zep::SceneObject* models[4] = {};

  static constexpr glm::vec3 kSteeringTilt{30, 0, 0};

  explicit SimpleCar(zep::AppConfig config = zep::test::testConfig()) : h(std::move(config)) {
    zep::App& app = h.app();
    auto& ground = app.createObject("Terrain");
    ground.transform().setLocalPosition({0, -0.5f, 0});
    // One unit thick and centred at y -0.5, so the top surface lies at y 0.
    ground.addComponent<zep::BoxCollider>().size = {200, 1, 200};

    auto& root = app.createObject("Car");
    root.transform().setLocalPosition({0, 0.9f, 0});
    root.addComponent<zep::BoxCollider>().size = {1.6f, 0.4f, 3};
    body = &root.addComponent<zep::RigidBody>();
    body->mass = 400;
    sound = &root.addComponent<zep::AudioSource>();
    // Outside the 0.8 to 1.6 range given to the controller below, so this starting value can be
    // told from one within that range.
    sound->pitch = 0.3f;

    const glm::vec3 spots[4] = {
        {-0.8f, -0.2f, 1.1f}, {0.8f, -0.2f, 1.1f}, {-0.8f, -0.2f, -1.1f}, {0.8f, -0.2f, -1.1f}};
    for (int i = 0; i < 4; ++i) {
      auto& c = app.createObject("Contact" + std::to_string(i), &root);
      c.transform().setLocalPosition(spots[i]);
      contacts[i] = &c.addComponent<zep::WheelContact>();
      contacts[i]->radius = 0.35f;
      contacts[i]->suspensionDistance = 0.3f;
      models[i] = &app.createObject("Wheel" + std::to_string(i), &root);
      // Placed the full suspension distance below its contact: 0.9 - 0.2 - 0.3 puts the wheel
      // centre at y 0.4, so a radius of 0.35 starts 0.05 above the ground.
      models[i]->transform().setLocalPosition(spots[i] - glm::vec3(0, 0.3f, 0));
    }
    steering = &app.createObject("SteeringWheel", &root);
    steering->transform().setLocalRotation(zep::eulerToQuat(kSteeringTilt));
    auto& com = app.createObject("COM", &root);
    com.transform().setLocalPosition({0, -0.3f, 0.2f});

    auto& canvas = app.createObject("Canvas");
    angle = &app.createObject("Angle", &canvas).addComponent<zep::UiText>();
    angle->setText("0");
    forward = &app.createObject("Forward", &canvas).addComponent<ButtonTrueFalse>();
    back = &app.createObject("Back", &canvas).addComponent<ButtonTrueFalse>();

    car = &root.addComponent<CarController2>();
    car->steerr_wheell = steering;
    car->ileri_Button = forward;
    car->geri_Button = back;
    car->volante = angle;
    car->rg = body;
    // Indices 0 and 1 have positive z and are the front pair; contacts and models must be split
    // the same way.
    car->WColForward = {contacts[0], contacts[1]};
    car->WColBack = {contacts[2], contacts[3]};
    car->wheelsF = {models[0], models[1]};
    car->wheelsB = {models[2], models[3]};
    car->COM = &com;
    car->minPitch = 0.8f;
    car->maxPitch = 1.6f;
    car->audioSourceCar = sound;
  }

  // i is 0 for left and 1 for right, and isn't checked; rear(1) is contacts[3].
  zep::WheelContact& rear(int i) { return *contacts[2 + i]; }
  zep::WheelContact& front(int i) { return *contacts[i]; }
};

}  // namespace driving_test
