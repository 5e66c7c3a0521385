#include "tools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <ostream>

#include "engine/app/app.h"
#include "engine/physics/joint.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/ui/ui_image.h"
#include "engine/vehicle/car_controller.h"
#include "game/driving/steering_wheel_rules.h"
#include "game/levelflow/level_manager.h"

namespace zep {

namespace {

// Finger ids, one per control, so that a press never waits for another finger to lift.
constexpr int kThrottleFinger = 1, kBrakeFinger = 2, kHandbrakeFinger = 3, kGearFinger = 4,
              kWheelFinger = 5;

constexpr float kCruise = 9.0f;       // m/s on an open road
constexpr float kCargoCruise = 6.0f;  // m/s with loads on the bed
// m/s past something standing close to the way, from this many metres before it on
constexpr float kPassSpeed = 5.0f, kPassReach = 10.0f;
// An arm seen so late that stopping short of it would take this many times the planned
// braking is driven on under, not braked for.
constexpr float kTooLate = 1.5f;
// metres the rig may stray from its path passing something (the pursuit's own error)
constexpr float kTracking = 0.3f;
constexpr float kWheelTurnRate = 15;  // wheel degrees a finger turns in one frame, at most
constexpr float kWheelLimit = 500;    // wheel degrees at full lock (the widget's limit)
constexpr float kGravity = 9.81f;
constexpr int kMinPress = 8;  // frames a press of the gas lasts at least
constexpr int kPedalGap = 3;  // frames off both pedals between the gas and the brake

glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }

glm::vec3 unit(glm::vec3 v) {
  const float n = glm::length(v);
  return n > 1e-6f ? v / n : glm::vec3(0, 0, 1);
}

// Wheels destroyed since the controller started are left out.
glm::vec3 meanPosition(const std::vector<Ref<WheelContact>>& wheels, glm::vec3 fallback) {
  glm::vec3 sum{0};
  int n = 0;
  for (const auto& ref : wheels)
    if (const WheelContact* w = ref.tryGet()) {
      sum += w->transform().position();
      ++n;
    }
  return n == 0 ? fallback : sum / static_cast<float>(n);
}

glm::vec2 centreOf(const UiImage* image, int w, int h) { return image->screenRect(w, h).center(); }

}  // namespace

Autopilot::Autopilot(App& app, DriverHands hands)
    : app_(app),
      hands_(hands),
      handTurns_(static_cast<size_t>(std::max(hands.lateFrames, 0))),
      feet_(handTurns_.empty() ? 0 : handTurns_.size() + 1) {}

HumanDriver::HumanDriver(App& app)
    : pilot_(app, DriverHands{HumanDriver::kReactionFrames, 60.0f, 0.75f, 0.5f, 0.5f,
                              HumanDriver::kReactionFrames}),
      late_(kReactionFrames) {}

void HumanDriver::fill(int frame, FrameInput& out) {
  // What the autopilot would touch now is what the person touches a reaction later.
  pilot_.fill(frame, out);
  std::swap(late_[static_cast<size_t>(seen_ % kReactionFrames)], out.touches);
  ++seen_;
  if (seen_ > kReactionFrames) {
    ++played_;
  } else {
    out.touches.clear();
  }
}

bool HumanDriver::done() const { return pilot_.done() && played_ + kReactionFrames >= seen_; }

void useHumanDriver(RunOptions& o) {
  o.inputSource = [](App& app) { return std::make_unique<HumanDriver>(app); };
  o.inputSourceFlag = "--human-driver";
}

void Autopilot::bind() {
  course_ = AutopilotCourse::read(app_);
  moverStates_.assign(course_.movers.size(), Mover::Clear);
  scenesSeen_ = app_.scenesLoaded().size();
  leg_ = Leg::Course;
  wantReverse_ = false;
  restFrames_ = 0;
  if (course_.car && course_.hitch && course_.trailer) {
    // Stand square in front of the trailer, 8 m further on than coupled, then back up.
    const game::driving::TrailerHitch& hitch = *course_.hitch;
    const Transform& tt = course_.trailer->transform();
    const Joint* joint = course_.trailer->getComponent<Joint>();
    const glm::vec3 kingpin = flat(tt.transformPoint(joint ? joint->anchor : glm::vec3(0)));
    const glm::vec3 along = unit(flat(tt.forward()));
    const glm::vec3 stand = kingpin + along * (-hitch.hitchPoint.z + 8.0f);
    const Transform& t = course_.car->transform();
    const glm::vec3 start = flat(t.position());
    const glm::vec3 side{along.z, 0, -along.x};
    const bool square = std::abs(glm::dot(start - kingpin, side)) < 0.4f &&
                        glm::dot(start - kingpin, along) > 0 &&
                        glm::dot(unit(flat(t.forward())), along) > std::cos(glm::radians(5.0f));
    leg_ = square ? Leg::Hitch : Leg::Align;
    path_ = {start};
    // The level's waypoints lead past the trailer; without them it is straight ahead.
    path_.insert(path_.end(), course_.hitchPath.begin(), course_.hitchPath.end());
    if (course_.hitchPath.empty()) path_.push_back(stand - along * 8.0f);
    path_.push_back(stand);
    path_.push_back(stand + along * 20.0f);
    segment_ = 0;
    planPath(path_.size() - 2);  // up to where it stands to back onto the trailer
    reference_ = Ref<SceneObject>(&course_.car->object());
  } else {
    startCourse();
  }
  app_.log().write("autopilot: " + course_.summary);
}

void Autopilot::startCourse() {
  leg_ = Leg::Course;
  wantReverse_ = false;
  restFrames_ = 0;
  path_.clear();
  segment_ = 0;
  reference_ = course_.reference;
  if (!course_.car) return;
  const glm::vec3 start = flat(course_.car->transform().position());
  path_.push_back(start);
  // A first point that lies behind the vehicle (an approach laid out from further back
  // than where it stands) is skipped rather than driven back to.
  size_t first = 0;
  while (first + 1 < course_.path.size() &&
         glm::dot(course_.path[first] - start, course_.path[first + 1] - course_.path[first]) < 0)
    ++first;
  path_.insert(path_.end(), course_.path.begin() + static_cast<long>(first), course_.path.end());
  // Up to the stop point, or for a bay driven into, up to the last 10 m of its straight
  // approach, which it comes into lined up.
  const bool ahead = course_.goal == AutopilotCourse::Goal::Bay && !course_.reverseIn;
  if (path_.size() >= (ahead ? 4u : 3u)) planPath(path_.size() - (ahead ? 3 : 2));
}

void Autopilot::planPath(size_t end) {
  // Round what stands on the way, a rig's half width and the driver's margin clear of it,
  // on the paved ground. A coupled trailer comes into line behind the truck a while after
  // the truck has moved aside, so the rig moves aside earlier.
  std::vector<GroundRect> obstacles;
  obstacles.reserve(course_.obstacles.size());
  for (const auto& corners : course_.obstacles)
    obstacles.push_back(GroundRect::fromCorners(corners));
  WayRoom room;
  room.clear = 1.2f + hands_.room + kTracking;
  room.kerb = course_.kerb;
  if (course_.trailer && leg_ == Leg::Course) room.lead += 9.0f;
  path_ = planAround(path_, end, obstacles, course_.paved, room);
  // What the way passes close by: it is passed at a walking pace, so that the rig keeps to
  // its line there.
  passing_.clear();
  for (const GroundRect& o : obstacles)
    for (size_t k = 0; k + 1 < path_.size(); ++k) {
      const glm::vec2 p{path_[k].x, path_[k].z}, q{path_[k + 1].x, path_[k + 1].z};
      const float len2 = std::max(glm::dot(q - p, q - p), 1e-6f);
      const float u = std::clamp(glm::dot(o.centre - p, q - p) / len2, 0.0f, 1.0f);
      if (o.outside(p + (q - p) * u) < room.clear + 1.5f) {
        passing_.push_back(o);
        break;
      }
    }
}

void Autopilot::fill(int frame, FrameInput& out) {
  if (frame == 0 || app_.scenesLoaded().size() != scenesSeen_) bind();
  pad_.beginFrame();
  turnedNow_ = 0;
  drove_ = false;
  if (course_.car && course_.goal != AutopilotCourse::Goal::None && !done_) {
    if (game::levelflow::LevelManager::gameEnded) {
      pad_.releaseAll();
      done_ = ++endedFrames_ > 60;
    } else {
      drive(out);
    }
  } else if (!course_.car || course_.goal == AutopilotCourse::Goal::None) {
    done_ = true;
  }
  pad_.write(out.touches);
  if (!handTurns_.empty()) {
    // The oldest pedal in the ring is the one the truck has just been answering: what the
    // speed did meanwhile is what that pedal does.
    unsigned char& foot = feet_[footAt_];
    if (drove_) pedalAccel_[foot] += 0.1f * (stepAccel_ - pedalAccel_[foot]);
    foot = pad_.isDown(kBrakeFinger) ? 2 : pad_.isDown(kThrottleFinger) ? 1 : 0;
    footAt_ = (footAt_ + 1) % feet_.size();
    inFlight_ += turnedNow_ - handTurns_[handAt_];
    handTurns_[handAt_] = turnedNow_;
    handAt_ = (handAt_ + 1) % handTurns_.size();
  }
}

float Autopilot::speedSoon(float speed) const {
  if (feet_.empty()) return speed;
  float v = speed - pedalAccel_[feet_[footAt_]] * lastDt_;  // that one has told already
  for (const unsigned char foot : feet_) v += pedalAccel_[foot] * lastDt_;
  return v;
}

void useAutopilot(RunOptions& o) {
  o.inputSource = [](App& app) { return std::make_unique<Autopilot>(app); };
  o.inputSourceFlag = "--autopilot";
}

void Autopilot::summarise(std::ostream& to) const {
  to << "autopilot: " << course_.summary;
  if (cargoTracked())
    to << "; closest a load came to the edge of the bed: "
       << app_.numberFormat().format(closestCargoMargin()) << " m";
  if (course_.trailer)
    to << "; widest angle between truck and trailer: "
       << app_.numberFormat().format(widestTrailerAngle()) << " degrees";
  to << "\n";
}

float Autopilot::accelLimit() const {
  // Loads stay put while the bed's pull is well inside what their friction holds.
  // A trailer has no brakes of its own: the truck stops both, so it plans on less.
  const float rig = course_.trailer ? 2.5f : 4.0f;
  if (course_.cargoFriction < 0) return rig * hands_.push;
  // On a slope the load's grip is less (the bed tilts under it) and part of it already
  // holds the load against sliding down the bed, so the same pedal leaves less margin:
  // plan on a share of what is left.
  const float sine =
      hands_.mindsSlope ? std::clamp(course_.car->transform().forward().y, -1.0f, 1.0f) : 0.0f;
  const float cosine = std::sqrt(1.0f - sine * sine);
  const float grip = course_.cargoFriction * kGravity * cosine - kGravity * std::abs(sine);
  return std::min(rig, std::clamp(0.3f * grip, 0.4f, 3.0f)) * hands_.push;
}

void Autopilot::drive(const FrameInput& in) {
  CarController& car = *course_.car;
  // The controls lay themselves out when they start: nothing is touched before that.
  if (course_.wheelSquare().width <= 0 ||
      (course_.throttle &&
       course_.throttle->screenRect(in.screenWidth, in.screenHeight).width <= 0))
    return;
  const float dt = std::max(in.deltaTime, 1e-4f);
  lastDt_ = dt;
  screenWidth_ = in.screenWidth;
  screenHeight_ = in.screenHeight;
  const Drivetrain* drive = car.drivetrain.tryGet();
  // Speed and acceleration the way the vehicle is meant to go: backwards on the hitch leg.
  const bool backing = leg_ == Leg::Hitch || leg_ == Leg::BackIn;
  const float speed = (drive ? drive->bodySpeed() : 0.0f) * (backing ? -1.0f : 1.0f);
  stepAccel_ = (speed - lastSpeed_) / dt;
  drove_ = true;
  accel_ = 0.7f * accel_ + 0.3f * stepAccel_;
  lastSpeed_ = speed;
  if (backing) {
    backUp(speed, dt, in.screenHeight);
    return;
  }

  const Transform& t = car.transform();
  const glm::vec3 forward = unit(flat(t.forward())), right = unit(flat(t.right()));
  const glm::vec3 rear = flat(meanPosition(car.handbrakeWheels(), t.position()));
  const glm::vec3 front = flat(meanPosition(car.steeredWheels(), t.position() + forward * 4.0f));
  const float wheelbase = std::max(glm::length(front - rear), 1.0f);
  const glm::vec3 here = flat(t.position());

  // Move along the path: on to the next segment once the end of this one is near, or
  // once the vehicle is nearer to the next one (it cut the corner).
  auto distanceTo = [&](size_t k) {
    const glm::vec3 p = path_[k], q = path_[k + 1];
    const float len2 = std::max(glm::dot(q - p, q - p), 1e-6f);
    const float u = std::clamp(glm::dot(here - p, q - p) / len2, 0.0f, 1.0f);
    return glm::length(here - (p + (q - p) * u));
  };
  while (segment_ + 2 < path_.size()) {
    const glm::vec3 ab = path_[segment_ + 1] - path_[segment_];
    const float len = glm::length(ab);
    if (glm::dot(here - path_[segment_], ab) / std::max(len, 1e-3f) < len - 1.0f &&
        distanceTo(segment_ + 1) >= distanceTo(segment_))
      break;
    ++segment_;
  }
  const glm::vec3 a = path_[segment_], b = path_[segment_ + 1];
  const glm::vec3 dir = unit(b - a);
  const float along = std::clamp(glm::dot(here - a, dir), 0.0f, glm::length(b - a));

  // The pursuit point, lookahead metres on from the vehicle's place on the path.
  const float lookahead = std::max(5.0f, 1.1f * std::abs(speed) + 3.0f);
  glm::vec3 aim{0};
  {
    float left = lookahead + along;
    size_t i = segment_;
    for (;;) {
      const glm::vec3 p = path_[i], q = path_[i + 1];
      const float len = glm::length(q - p);
      if (left <= len || i + 2 >= path_.size()) {
        aim = p + unit(q - p) * left;
        break;
      }
      left -= len;
      ++i;
    }
  }
  const glm::vec3 toAim = aim - rear;
  const float alpha = std::atan2(glm::dot(toAim, right), glm::dot(toAim, forward));
  const float curvature = 2.0f * std::sin(alpha) / std::max(glm::length(toAim), 1.0f);
  float steerAngle = glm::degrees(std::atan(wheelbase * curvature));
  // On a straight, once lined up with it and short of its end, hold the line itself (the
  // front axle's heading and its distance off the line): that settles far sooner than
  // chasing a point ahead, which matters in a narrow gate and on the way into a bay.
  // Corners are left to the pursuit.
  {
    const bool intoBay = course_.goal == AutopilotCourse::Goal::Bay && segment_ + 3 >= path_.size();
    const glm::vec3 p = intoBay ? path_[path_.size() - 3] : a;
    const glm::vec3 q = intoBay ? path_[path_.size() - 1] : b;
    const glm::vec3 line = unit(q - p);
    const glm::vec3 lineRight{line.z, 0, -line.x};
    const float heading = std::atan2(glm::dot(forward, lineRight), glm::dot(forward, line));
    const float toEnd = glm::dot(q - here, line);
    const bool last = segment_ + 2 >= path_.size();
    if (intoBay || (std::abs(heading) < glm::radians(30.0f) && (last || toEnd > lookahead))) {
      const float offRight = glm::dot(front - p, lineRight);
      steerAngle = glm::degrees(-heading - std::atan2(1.5f * offRight, std::abs(speed) + 0.5f));
    }
  }
  const float steer = std::clamp(steerAngle / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);
  // Counter-clockwise on the wheel steers left; right is positive steer.
  steerTo(-kWheelLimit * steer, in.screenHeight);

  // The speed the curve allows follows the steer actually asked for.
  const float turning =
      std::tan(glm::radians(std::clamp(steerAngle, -car.maxSteerAngle, car.maxSteerAngle))) /
      wheelbase;
  // What the course asks for, and what a barrier arm across the way allows: at rest in
  // front of an arm is waiting, not the end of the leg.
  const float courseTarget = targetSpeed(speed, std::abs(turning));
  const float target = std::min(courseTarget, obstacleSpeed(speed));
  pedals(speed, target, dt);
  shift(pad_.isDown(kThrottleFinger));
  trackCargo();
  // In front of the trailer, or out on a bay's axis, and at rest: on to backing up.
  if (leg_ == Leg::Align || (leg_ == Leg::Course && course_.reverseIn)) {
    restFrames_ = courseTarget <= 0 && std::abs(speed) < 0.05f ? restFrames_ + 1 : 0;
    if (restFrames_ > 15) {
      leg_ = leg_ == Leg::Align ? Leg::Hitch : Leg::BackIn;
      restFrames_ = 0;
    }
  }
}

void Autopilot::backUp(float speed, float dt, int screenHeight) {
  CarController& car = *course_.car;
  const Transform& t = car.transform();
  // The line backed along (the vehicle faces `line`), the point of the vehicle held on it
  // and how far is left to go.
  glm::vec3 origin{0}, line{0, 0, 1}, at{0};
  float toGo = 0;
  bool arrived = false;
  if (leg_ == Leg::Hitch) {
    const game::driving::TrailerHitch* hitch = course_.hitch.tryGet();
    const SceneObject* trailer = course_.trailer.tryGet();
    const Joint* joint = trailer ? trailer->getComponent<Joint>() : nullptr;
    if (!hitch || !joint) {
      startCourse();
      return;
    }
    const Transform& tt = trailer->transform();
    origin = flat(tt.transformPoint(joint->anchor));
    line = unit(flat(tt.forward()));
    at = flat(t.transformPoint(hitch->hitchPoint));
    toGo = glm::dot(at - origin, line);
    arrived = hitch->coupled;
  } else {
    const SceneObject* marker = course_.frontMarker.tryGet();
    origin = course_.bayFront;
    line = course_.bayAxis;
    at = flat(meanPosition(car.handbrakeWheels(), t.position()));
    toGo = glm::dot(flat(marker ? marker->transform().position() : t.position()) - origin, line);
    arrived = toGo < 0.05f;
  }
  // Hold that point on the line: a point right of the line wants the tail moved left, which
  // backing up means the nose turned right of the line; the wheel is turned towards where
  // the tail should go.
  const glm::vec3 lineRight{line.z, 0, -line.x};
  const glm::vec3 forward = unit(flat(t.forward()));
  const float heading = std::atan2(glm::dot(forward, lineRight), glm::dot(forward, line));
  const float offRight = glm::dot(at - origin, lineRight);
  const float steerAngle = glm::degrees(1.5f * (heading - std::atan(0.6f * offRight)));
  const float steer = std::clamp(steerAngle / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);
  steerTo(-kWheelLimit * steer, screenHeight);

  const Drivetrain* drive = car.drivetrain.tryGet();
  const bool inReverse = drive && drive->gear() < drive->neutralGear() && !drive->isShifting();
  wantReverse_ = !arrived || leg_ == Leg::BackIn;
  float target = 0;
  if (!arrived && inReverse) target = std::clamp(0.3f + 0.3f * toGo, 0.3f, 2.0f);
  pedals(speed, target, dt);
  shift(false);
  trackCargo();
  // Coupled and at rest: on to the course (a bay backed into is the end of the drive).
  restFrames_ = leg_ == Leg::Hitch && arrived && std::abs(speed) < 0.05f ? restFrames_ + 1 : 0;
  if (restFrames_ > 15) startCourse();
}

float Autopilot::targetSpeed(float speed, float curvature) {
  (void)speed;
  const bool cargo = course_.cargoFriction >= 0;
  const float brake = accelLimit();
  const float lateral = cargo ? std::min(2.0f, brake + 0.5f) : 3.0f;
  float v = (cargo ? kCargoCruise : kCruise) * hands_.pace;
  if (curvature > 1e-4f) v = std::min(v, std::sqrt(lateral / curvature));

  const CarController& car = *course_.car;
  const glm::vec3 here = flat(car.transform().position());
  // Corners ahead: slow down before them as far as their bend asks.
  float ahead = glm::length(path_[segment_ + 1] - here);
  for (size_t k = segment_ + 1; k + 1 < path_.size() && ahead < 60.0f; ++k) {
    const glm::vec3 in = unit(path_[k] - path_[k - 1]), out = unit(path_[k + 1] - path_[k]);
    const float bend = glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
    float corner = std::clamp(11.0f * (1.0f - bend / 100.0f), 2.5f, 20.0f);
    // A curve laid as short chords bends a little at each: its radius is the chords'
    // length over the bend, and it is taken no faster than the sideways pull allows.
    const float chords =
        0.5f * (glm::length(path_[k] - path_[k - 1]) + glm::length(path_[k + 1] - path_[k]));
    if (chords < 4.0f && bend > 0.5f)
      corner = std::min(corner, std::sqrt(lateral * chords / glm::radians(bend)));
    v = std::min(v, std::sqrt(corner * corner + 2.0f * brake * ahead));
    ahead += glm::length(path_[k + 1] - path_[k]);
  }

  // Stopping at the goal: the distance along the path from the reference point to the
  // stop point (the path's last but one point).
  const size_t stopIndex = path_.size() - 2;
  if (segment_ < stopIndex + 1) {
    float left = 0;
    if (segment_ < stopIndex) {
      left = glm::length(path_[segment_ + 1] - here);
      for (size_t k = segment_ + 1; k < stopIndex; ++k)
        left += glm::length(path_[k + 1] - path_[k]);
    } else {
      left = -glm::dot(here - path_[stopIndex], unit(path_[stopIndex + 1] - path_[stopIndex]));
    }
    const glm::vec3 approach = unit(path_[stopIndex] - path_[stopIndex - 1]);
    const SceneObject* reference = reference_ ? reference_.tryGet() : nullptr;
    if (reference) left -= glm::dot(flat(reference->transform().position()) - here, approach);
    const float stopAt = std::max(0.0f, left - 0.2f);
    float stopV = std::sqrt(2.0f * brake * 0.8f * stopAt);
    if (left < 2.0f) stopV = std::min(stopV, 0.3f + 0.5f * std::max(left, 0.0f));
    if (left < 0.1f) stopV = 0;
    v = std::min(v, stopV);
  }
  return v;
}

float Autopilot::obstacleSpeed(float speed) {
  const CarController& car = *course_.car;
  const Transform& t = car.transform();
  const glm::vec3 at = t.position();
  const float brake = accelLimit();
  float pass = 1e9f;
  for (const GroundRect& o : passing_) {
    const float away = std::max(0.0f, o.outside({at.x, at.z}) - kPassReach);
    pass = std::min(pass, std::sqrt(kPassSpeed * kPassSpeed + 2.0f * brake * away));
  }
  if (course_.movers.empty()) return pass;
  const glm::vec3 forward = unit(flat(t.forward())), right = unit(flat(t.right()));
  const glm::vec3 nose = meanPosition(car.steeredWheels(), at) + forward * 1.2f;
  const float reach = speed * speed / (2.0f * brake) + 6.0f;
  // Uprights along the way ahead, a vehicle wide and high; no physics query, so that
  // looking changes nothing in the world. Boxes out of reach are not looked at.
  const glm::vec3 up = t.up();
  float v = pass;
  hardStop_ = false;
  for (size_t k = 0; k < course_.movers.size(); ++k) {
    const BoxCollider* box = course_.movers[k].tryGet();
    if (!box) continue;
    const Transform& bt = box->transform();
    const glm::vec3 scaled = box->size * bt.lossyScale();
    const float size = glm::length(scaled);
    if (glm::length(flat(bt.position() - nose)) > reach + size) {
      moverStates_[k] = Mover::Clear;
      continue;
    }
    const glm::mat4 toLocal = bt.worldToLocal();
    const glm::vec3 half = box->size * 0.5f;
    // Whether the box crosses the upright from `p` to `p` + `rise` (a slab test in the
    // box's own space): an arm is thin, and points at a few heights would pass over and
    // under it.
    auto crossed = [&](glm::vec3 p, glm::vec3 rise) {
      const glm::vec3 a = glm::vec3(toLocal * glm::vec4(p, 1.0f)) - box->center;
      const glm::vec3 d = glm::vec3(toLocal * glm::vec4(p + rise, 1.0f)) - box->center - a;
      float t0 = 0, t1 = 1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-6f) {
          if (std::abs(a[i]) > half[i]) return false;
          continue;
        }
        float enter = (-half[i] - a[i]) / d[i], leave = (half[i] - a[i]) / d[i];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
      }
      return true;
    };
    // The truck's front, from just over the ground to over its cab, a vehicle wide.
    auto across = [&](float ahead) {
      for (const float side : {-1.0f, 0.0f, 1.0f})
        if (crossed(nose + forward * ahead + right * side - up * 0.2f, up * 2.6f)) return true;
      return false;
    };
    // In steps finer than an arm is thick. The truck stops 2 m short of it. An arm that
    // comes down across the way so near that stopping short of it would take far harder
    // braking than planned is coming down behind the truck's cab as it passes: braking
    // would stop the truck under it, so it drives on under that one.
    bool seen = false;
    for (float ahead = 0; ahead <= reach && !seen; ahead += 0.1f) {
      if (!across(ahead)) continue;
      seen = true;
      const float room = std::max(0.0f, ahead - 2.0f);
      Mover& state = moverStates_[k];
      if (state == Mover::Clear)
        state =
            speed * speed > 2.0f * brake * kTooLate * room ? Mover::PassingUnder : Mover::Stopping;
      if (state == Mover::Stopping) {
        const float stop = std::sqrt(2.0f * brake * room);
        v = std::min(v, stop);
        // Behind its braking for an arm across the way: the brake held down, harder than
        // planned, since running into it is worse.
        hardStop_ = hardStop_ || speed > stop + 0.5f;
      }
    }
    if (!seen) moverStates_[k] = Mover::Clear;
  }
  return v;
}

void Autopilot::pedals(float speed, float target, float dt) {
  const int w = screenWidth_, h = screenHeight_;
  const float limit = accelLimit();
  const float want = target - speedSoon(speed);
  const bool throttleDown = pad_.isDown(kThrottleFinger);
  const bool brakeDown = pad_.isDown(kBrakeFinger);
  // A press no shorter than the feet allow changes the speed by this much: a foot that
  // cannot dab the pedal waits until the speed is off by half of it, so that a press
  // lands the speed about the target rather than past it (and past it, the other pedal).
  float gasFrom = 0.3f, brakeFrom = 0.4f;
  if (!feet_.empty()) {
    const float press = static_cast<float>(hands_.minPedalFrames) * dt;
    gasFrom =
        std::max(gasFrom, std::min(0.5f * std::max(pedalAccel_[1], 0.0f) * press, 0.5f * target));
    brakeFrom = std::max(brakeFrom, 0.5f * std::max(-pedalAccel_[2], 0.0f) * press);
  }

  bool throttle =
      throttleDown ? (want > 0.05f && accel_ < limit) : (want > gasFrom && accel_ < limit * 0.7f);
  bool brake = brakeDown ? (want < -0.05f && -accel_ < limit)
                         : (want < -brakeFrom && -accel_ < limit * 0.7f);
  const bool atRest = target <= 0.0f && std::abs(speed) < 0.3f;
  if (target <= 0.0f && speed > 0.05f && -accel_ < limit) brake = true;
  if (atRest || (hardStop_ && speed > target + 0.5f)) {
    brake = true;
    throttle = false;
  }
  if (brake) throttle = false;
  // Feet as a player uses them: a press of the gas lasts a while, and between the gas and
  // the brake there is a moment off both. So no press hangs on a single frame's timing.
  if (throttleDown && !throttle && throttleHeld_ < hands_.minPedalFrames && !brake) throttle = true;
  // A person's foot stays on the brake a while too (the autopilot's leaves at once).
  if (hands_.minPedalFrames > kMinPress && brakeDown && !brake &&
      brakeHeld_ < hands_.minPedalFrames)
    brake = true;
  if (throttle && !throttleDown && sinceBrake_ < kPedalGap) throttle = false;
  if (brake && !brakeDown && sinceThrottle_ < kPedalGap && !atRest) brake = false;
  if (brake) throttle = false;
  throttleHeld_ = throttle ? throttleHeld_ + 1 : 0;
  brakeHeld_ = brake ? brakeHeld_ + 1 : 0;
  sinceThrottle_ = throttle ? 0 : sinceThrottle_ + 1;
  sinceBrake_ = brake ? 0 : sinceBrake_ + 1;

  auto set = [&](int finger, UiImage* button, bool on) {
    if (!button) return;
    const Rect r = button->screenRect(w, h);
    if (!on)
      pad_.release(finger);
    else if (!pad_.isDown(finger))
      pad_.press(finger, r.center());
    else if (!r.contains(pad_.position(finger)))
      pad_.moveTo(finger, r.center());  // the button moved (a new layout): slide after it
  };
  set(kThrottleFinger, course_.throttle.tryGet(), throttle);
  set(kBrakeFinger, course_.brake.tryGet(), brake);
  set(kHandbrakeFinger, course_.handbrake.tryGet(), atRest && std::abs(speed) < 0.05f);
}

void Autopilot::shift(bool pulling) {
  if (pad_.isDown(kGearFinger)) {
    pad_.release(kGearFinger);
    return;
  }
  if (gearTapFrames_ > 0) {
    --gearTapFrames_;
    return;
  }
  const Drivetrain* drive = course_.car->drivetrain.tryGet();
  if (!drive || drive->isShifting()) return;
  const int w = screenWidth_, h = screenHeight_;
  const int first = drive->neutralGear() + 1, gear = drive->gear();
  // Shift by the revs the road gives the engine in a gear, not by the engine's own: it
  // revs freely while the clutch slips pulling away.
  const WheelContact* wheel = drive->wheels().empty() ? nullptr : drive->wheels().front().tryGet();
  const float radius = wheel ? wheel->radius : 0.5f;
  auto roadRpm = [&](int g) {
    return std::abs(drive->bodySpeed()) / std::max(radius, 0.05f) * 9.5492966f *
           std::abs(drive->gearbox.overallRatio(g));
  };
  const float top = drive->maxRpm();
  // A person whose gas pedal cannot be dabbed keeps loads on the bed by pulling in as high
  // a gear as the engine turns well in: it shifts up as soon as the next gear keeps the
  // engine a third of the way up its range, and down only near the bottom.
  const bool gentle = !feet_.empty() && course_.cargoFriction >= 0;
  const bool up = gear < drive->lastGear() &&
                  (gentle ? roadRpm(gear + 1) > 0.33f * top : roadRpm(gear) > 0.85f * top);
  UiImage* button = nullptr;
  if (wantReverse_) {
    if (gear >= drive->neutralGear() && std::abs(drive->bodySpeed()) < 0.3f)
      button = course_.gearDown.tryGet();
  } else if (gear < first)
    button = course_.gearUp.tryGet();
  else if (pulling && up)
    button = course_.gearUp.tryGet();
  else if (gear > first && roadRpm(gear) < (gentle ? 0.29f : 0.4f) * top)
    button = course_.gearDown.tryGet();
  if (!button) return;
  pad_.press(kGearFinger, centreOf(button, w, h));
  gearTapFrames_ = 20;
}

void Autopilot::steerTo(float wheelAngle, int screenHeight) {
  const Rect square = course_.wheelSquare();
  if (square.width <= 0) return;  // the widget has not laid itself out yet
  const glm::vec2 centre{square.x + square.width * 0.5f,
                         static_cast<float>(screenHeight) - square.y - square.height * 0.5f};
  const float radius = square.width * 0.3f;
  auto at = [&] {
    const float r = glm::radians(fingerAngle_);
    return centre + radius * glm::vec2(std::cos(r), std::sin(r));
  };
  if (!pad_.isDown(kWheelFinger)) {
    pad_.press(kWheelFinger, at());
    return;
  }
  // The wheel turns with the finger's turn round its centre; the widget's own angle says
  // how far that got (a step across the top or the bottom of the wheel counts short).
  if (hands_.wheelStep > 0)
    wheelAngle = std::round(wheelAngle / hands_.wheelStep) * hands_.wheelStep;
  const float now = std::clamp(course_.wheelAngleNow() + inFlight_, -kWheelLimit, kWheelLimit);
  const float error = std::clamp(wheelAngle, -kWheelLimit, kWheelLimit) - now;
  if (std::abs(error) < 1.0f) return;
  const glm::vec2 from = at();
  fingerAngle_ += std::clamp(error, -kWheelTurnRate, kWheelTurnRate);
  pad_.moveTo(kWheelFinger, at());
  // What that move turns the wheel by, by the wheel's own rule (a step across its top or
  // bottom counts short), for the hand's sense of where the wheel now is.
  const float before = game::driving::wheel::bearing(from, centre);
  const float after = game::driving::wheel::bearing(at(), centre);
  turnedNow_ += at().x <= centre.x ? after - before : before - after;
}

void Autopilot::trackCargo() {
  if (const SceneObject* trailer = course_.trailer.tryGet()) {
    const glm::vec3 a = unit(flat(course_.car->transform().forward()));
    const glm::vec3 b = unit(flat(trailer->transform().forward()));
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    trailerAngle_ = std::max(trailerAngle_, angle);
  }
  if (course_.cargo.empty()) return;
  const CarController& car = *course_.car;
  const BoxCollider* bed = car.object().getComponent<BoxCollider>();
  if (!bed) return;
  const Transform& t = car.transform();
  const glm::vec3 half = bed->size * 0.5f;
  for (const Ref<SceneObject>& ref : course_.cargo) {
    const SceneObject* load = ref.tryGet();
    if (!load) continue;
    const glm::vec3 d = load->transform().position() - (t.position() + t.rotation() * bed->center);
    const float x = glm::dot(d, t.right()), z = glm::dot(d, t.forward());
    const float margin = std::min(half.x - std::abs(x), half.z - std::abs(z));
    cargoMargin_ = cargoSeen_ ? std::min(cargoMargin_, margin) : margin;
    cargoSeen_ = true;
  }
}

}  // namespace zep
