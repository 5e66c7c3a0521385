// A small backhoe for the equipment tests, built in code: the machine object with its pump
// sound, RearArron and FrontArrow, every part as a child object, the front attachments with
// FrontBucket, FrontLift and Ticks, and a tipper with Truck. Buttons are ButtonTrueFalse
// components whose `pressed` flag the tests set directly; key codes are set per test.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/math/euler.h"
#include "game/driving/button_true_false.h"
#include "game/excavator/front_arrow.h"
#include "game/excavator/front_bucket.h"
#include "game/excavator/front_lift.h"
#include "game/excavator/rear_arron.h"
#include "game/excavator/truck.h"
#include "support/harness.h"

namespace excavator_test {

using game::driving::ButtonTrueFalse;
using namespace game::excavator;

// The raw pointers are borrowed: the objects and components are created through the harness's app
// and nothing here deletes them. The harness is declared first so that it exists before the
// constructor body uses it.
struct Machine {
  zep::test::Harness h;
  zep::SceneObject* root = nullptr;
  zep::AudioSource* pump = nullptr;
  RearArron* rear = nullptr;
  FrontArrow* front = nullptr;
  FrontBucket* bucket = nullptr;
  FrontLift* lift = nullptr;
  Ticks* ticks = nullptr;
  Truck* truck = nullptr;
  zep::AudioSource* tipperSound = nullptr;
  zep::SceneObject* canvas = nullptr;

  // A null parent means the machine object, not the top of the scene, so root has to be set before
  // the first such call. Position and angles are local to the parent, the angles in degrees.
  zep::SceneObject& part(const std::string& name, zep::SceneObject* parent,
                         glm::vec3 position = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
    auto& o = h.app().createObject(name, parent ? parent : root);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    return o;
  }
  // Needs the canvas to exist already. The button gets its own object, and the returned component
  // is what the equipment fields are pointed at.
  ButtonTrueFalse* button(const std::string& name) {
    return &h.app().createObject(name, canvas).addComponent<ButtonTrueFalse>();
  }

  // The order matters in places: canvas and root come first because button() and part() hang
  // objects on them, and RearArron comes before the front attachments and Ticks because they are
  // handed a pointer to it.
  Machine() {
    zep::App& app = h.app();
    canvas = &app.createObject("Canvas");
    root = &app.createObject("Hencock");
    pump = &root->addComponent<zep::AudioSource>();

    rear = &root->addComponent<RearArron>();
    RearArron& r = *rear;
    r.kepceR_Yukari_trueorfalse = button("BoomUp");
    r.kepceR_Asagi_trueorfalse = button("BoomDown");
    r.kepceR_AgziAcma_trueorfalse = button("BucketOpen");
    r.kepceR_AgziKapama_trueorfalse = button("BucketClose");
    r.kepceR_Soladonem_trueorfalse = button("SwingLeft");
    r.kepceR_Sagadonme_trueorfalse = button("SwingRight");
    r.kepceR_2kisimyukari_trueorfalse = button("SecondUp");
    r.kepceR_2kisimasagi_trueorfalse = button("SecondDown");
    r.kepceR_2kisimuzatma_trueorfalse = button("ExtendOut");
    r.kepceR_2kisimkisaltma_trueorfalse = button("ExtendIn");
    r.kepceR_4ayakyukari_trueorfalse = button("LegsUp");
    r.kepceR_4ayakasagi_trueorfalse = button("LegsDown");
    r.targetA_L = &part("LegLeft", nullptr, {-1, 0, -2});
    r.targetB_R = &part("LegRight", nullptr, {1, 0, -2});
    r.speed = 0.6f;
    // The legs start at y 0, halfway between ends 0.3 above and below. At 0.6 units per second
    // that is 0.01 per frame and half a second to either end, so tests can move them both ways
    // from the start.
    r.forwardPos_L = {-1, 0.3f, -2};
    r.rearPos_L = {-1, -0.3f, -2};
    r.forwardPos_R = {1, 0.3f, -2};
    r.rearPos_R = {1, -0.3f, -2};
    r.arrow0 = &part("Carriage", nullptr, {0, 0.5f, -2});
    r.forwardPos_Arrow = {-0.6f, 0.5f, -2};
    r.rearPos_Arrow = {0.6f, 0.5f, -2};
    r.speedRear_Arron = 0.5f;
    // From here each joint is the child of the one before: carriage, swing, boom, second arm,
    // extension, bucket. Moving one carries all that follow. The 10 degree start angle is put on
    // the axis the joint turns about, y for the swing and z for the bucket.
    auto& swing = part("Swing", r.arrow0.get(), {0, 0, -0.2f}, {0, 10, 0});
    auto& boom = part("Boom", &swing, {0, 0.2f, -0.2f}, {10, 0, 0});
    auto& second = part("Second", &boom, {0, 0, -1.5f}, {10, 0, 0});
    auto& extension = part("Extension", &second, {0, 0, -0.5f});
    auto& bucketJoint = part("Bucket", &extension, {0, 0, -0.8f}, {0, 0, 10});
    r.Arrow1 = &swing;
    r.Arrow2 = &boom;
    r.Arrow3 = &second;
    r.Arrow4 = &bucketJoint;
    r.myRotAxis_Arrow1 = RearArron::RotAxis_Arrow1::YAxis;
    r.myRotAxis_Arrow4 = RearArron::RotAxis_Arrow4::ZAxis;
    // At 60 degrees per second a joint turns one degree per frame, so from its start at 10 it
    // reaches the limit of 40 after 30 frames.
    r.speedRear_Arrow1 = r.speedRear_Arrow2 = r.speedRear_Arrow3 = r.speedRear_Arrow4 = 60;
    r.minValue_Arrow1 = r.minValue_Arrow2 = r.minValue_Arrow3 = r.minValue_Arrow4 = 0;
    r.maxValue_Arrow1 = r.maxValue_Arrow2 = r.maxValue_Arrow3 = r.maxValue_Arrow4 = 40;
    r.arrow5 = &extension;
    // The extension starts exactly on this end, so it can move only towards the other. The 0.8
    // units between them take 2 s at 0.4 per second, the longest travel of the slides.
    r.forwardPos_Arrow5 = {0, 0, -0.5f};
    r.rearPos_Arrow5 = {0, 0, -1.3f};
    r.speedRear_Arron5 = 0.4f;
    // The two halves hang on different joints, the cylinder on the swing and the rod on the boom,
    // so turning the boom changes the direction from one to the other.
    r.Piston1B = &part("BoomCylinder", &swing, {0, -0.3f, -0.1f});
    r.Piston2B = &part("BoomRod", &boom, {0, -0.2f, -1.0f});

    front = &root->addComponent<FrontArrow>();
    FrontArrow& f = *front;
    f.kepceYukari_trueorfalse = button("ArmUp");
    f.kepceAsagi_trueorfalse = button("ArmDown");
    f.kepceAgziYukari_trueorfalse = button("TiltUp");
    f.kepceAgziAsagi_trueorfalse = button("TiltDown");
    auto& arm = part("LoaderArm", nullptr, {0, 0.5f, 1.5f}, {20, 0, 0});
    f.arm = &arm;
    f.plate = &part("LoaderBucket", &arm, {0, 0, 2}, {5, 0, 0});
    f.Det = &part("Linkage", &arm, {0, 0.3f, 1.6f}, {5, 0, 0});
    // Half a degree per frame. The loader table replaces both speeds and the arm limits in each
    // row, but relies on the bucket limits set below.
    f.armSpeed = 30;
    f.plateSpeed = 30;
    f.minArmAngle = 0;
    f.maxArmAngle = 40;
    f.minPlateAngle = 0;
    f.maxPlateAngle = 30;

    auto& attachmentA = part("FrontBucket", nullptr, {0, 0, 2.5f});
    bucket = &attachmentA.addComponent<FrontBucket>();
    bucket->target = &part("Forks", &attachmentA, {0, 0, 0.3f}, {15, 0, 0});
    bucket->speed = 60;
    bucket->minValue = 0;
    bucket->maxValue = 40;
    bucket->soundT = rear;

    // The leg ends further down have z 0 because they are local to this attachment, which itself
    // sits at z 2.5; the rear legs are children of the machine and carry their own z of -2.
    auto& attachmentB = part("FrontLift", nullptr, {0, 0, 2.5f});
    lift = &attachmentB.addComponent<FrontLift>();
    lift->kepceF_4ayakyukari_trueorfalse = button("FrontLegsUp");
    lift->kepceF_4ayakasagi_trueorfalse = button("FrontLegsDown");
    lift->targetA_L = &part("LeftLeg", &attachmentB, {-1, 0, 0});
    lift->targetB_R = &part("RightLeg", &attachmentB, {1, 0, 0});
    lift->speed = 0.6f;
    lift->forwardPos_L = {-1, 0.3f, 0};
    lift->rearPos_L = {-1, -0.3f, 0};
    lift->forwardPos_R = {1, 0.3f, 0};
    lift->rearPos_R = {1, -0.3f, 0};
    lift->soundG = rear;

    ticks = &root->addComponent<Ticks>();
    // A child of the bucket joint, so the thumb travels with the bucket and its own angle is
    // measured relative to it.
    ticks->target_Ticks = &part("Thumb", &bucketJoint, {0, 0.2f, 0}, {0, 0, 10});
    ticks->myRotAxis = Ticks::RotAxis::ZAxis;
    ticks->speed = 60;
    ticks->minValue = 0;
    ticks->maxValue = 40;
    ticks->soundR = rear;

    // Created without a parent, unlike everything made by part(), so the tipper stands beside the
    // machine and does not move with it.
    auto& tipper = app.createObject("Truck");
    tipper.transform().setLocalPosition({6, 0, 0});
    truck = &tipper.addComponent<Truck>();
    tipperSound = &tipper.addComponent<zep::AudioSource>();
    truck->audioSourceLod = tipperSound;
    auto& body = part("Ladle", &tipper, {0, 1, -1}, {0, 0, 0});
    truck->Ladle = &body;
    truck->myRotAxis_Ladle = Truck::RotAxis_Ladle::XAxis;
    truck->speedRear_Ladle = 60;
    truck->minValue_Ladle = 0;
    truck->maxValue_Ladle = 40;
    // The cover hangs on the tipping body, so it tilts along with it while its local rotation
    // still tells how far it is open.
    truck->cover = &part("Cover", &body, {0, 0.5f, 1});
    truck->angelFB_cover = 90;
    truck->Piston1 = &part("TipCylinder", &tipper, {0, 0.6f, 0.5f});
    truck->Piston2 = &part("TipRod", &body, {0, -0.2f, 1.0f});
  }

  // The axis is an index: 0 for x, 1 for y, 2 for z. Angles come back in 0 to 360, so wrap an
  // expected negative value before comparing.
  float angle(zep::SceneObject& o, int axis) { return o.transform().localEulerAngles()[axis]; }
};

// The absolute value is needed because q and -q are the same rotation. The dot product is the
// cosine of half the angle between the two, so the default tolerance accepts about half a degree
// and 1e-4 about 1.6 degrees. Both arguments must be unit quaternions.
inline bool sameRotation(glm::quat a, glm::quat b, float tolerance = 1e-5f) {
  return std::abs(glm::dot(a, b)) > 1 - tolerance;
}

}  // namespace excavator_test
