// Autopilot: plays a level the way a player does, through the on-screen controls only.
// Every frame it looks at the vehicle (where it is, how fast it goes, its gear and the
// steering wheel's angle) and at the course (autopilot_course.h: the route and the goal),
// and writes that frame's touches: fingers held on the throttle or the brake, taps on the
// gear buttons, the handbrake held at rest, and a finger that holds the steering wheel and
// turns it round its centre. It never sets the vehicle's inputs: what the game does with
// the touches is the game's own business, so a recording of them (InputRecorder) replays
// to the same run.
//
// How it drives: pure pursuit along the course (a point some metres ahead on the path,
// steered for from the rear axle); a target speed that is the least of a cruising speed,
// what the curve ahead allows (a corner by its bend, a curve laid as short chords by its
// radius and the sideways pull the cargo bears) and what stopping at the goal allows; the
// pedals held or let go against that target with the acceleration kept within what the
// cargo bears, less on a slope, where part of the loads' grip holds them on the bed; gears
// shifted up near the top of the rev range and down near its foot. Moving things across
// the way (a box on a kinematic body, such as a barrier arm, in the way ahead) make it wait.
// Things that stand still on the road (cones, parked cars, rocks, a gate's posts) it plans
// its path round before it sets off (autopilot_plan.h) and passes at a walking pace.
// When the level run ends (LevelManager::gameEnded) it lifts every
// finger and, a second later, is done.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "backends/runner/finger_pad.h"
#include "backends/runner/run_options.h"
#include "engine/input/input.h"
#include "tools/autopilot_course.h"

namespace zep {

class App;
struct FrameInput;

// How a driver handles the controls. The autopilot's own are quick and fine; a person's
// (HumanDriver) turns the wheel to coarse steps and keeps a pedal down a while.
struct DriverHands {
  int minPedalFrames = 8;  // a press of the gas (and, for a person, the brake) lasts this long
  float wheelStep = 0;     // wheel degrees the wheel is set to multiples of; 0: any angle
  float pace = 1;          // share of the autopilot's speeds it drives at
  float push = 1;          // share of the autopilot's acceleration and braking it plans on
  float room = 0.5f;       // metres it leaves between its side and an obstacle it passes
  // Frames its touches take to reach the controls (a person's reaction). It still knows
  // what its own hands and feet are doing: it steers from the wheel's angle as shown plus
  // the turns of its hand still on their way, and works the pedals by the speed the truck
  // will have once the presses on their way have told (what each pedal does to the speed
  // it learns as it drives).
  int lateFrames = 0;
  // Plans its acceleration with loads on the grip a slope leaves them (off: as on the flat).
  bool mindsSlope = true;
};

class Autopilot : public InputSource {
 public:
  explicit Autopilot(App& app, DriverHands hands = {});

  // Writes frame `frame`'s touches into `out.touches` (frame 0 first, then in order). The
  // course is read again whenever the scene has changed.
  void fill(int frame, FrameInput& out) override;
  bool done() const override { return done_; }
  std::string name() const override { return "the autopilot"; }
  // What it aimed for, how near the loads came to the bed's edge and the trailer to a
  // jackknife.
  void summarise(std::ostream& to) const override;
  const AutopilotCourse& course() const { return course_; }

  // The closest any load came to the edge of the vehicle's bed, in metres (negative: it
  // was over the edge); false when there is no cargo.
  bool cargoTracked() const { return cargoSeen_; }
  float closestCargoMargin() const { return cargoMargin_; }
  // The widest angle in degrees between the truck's heading and its trailer's (how near it
  // came to jackknifing); 0 without a trailer.
  float widestTrailerAngle() const { return trailerAngle_; }

 private:
  void bind();
  void startCourse();
  void planPath(size_t end);
  void drive(const FrameInput& in);
  void backUp(float speed, float dt, int screenHeight);
  void steerTo(float wheelAngle, int screenHeight);
  void pedals(float speed, float target, float dt);
  void shift(bool pulling);
  float targetSpeed(float speed, float steerNeeded);
  float obstacleSpeed(float speed);
  void trackCargo();
  float accelLimit() const;

  App& app_;
  DriverHands hands_;
  int brakeHeld_ = 0;
  AutopilotCourse course_;
  FingerPad pad_;
  size_t scenesSeen_ = 0;
  size_t segment_ = 0;  // the path segment the vehicle is on
  bool done_ = false;
  int endedFrames_ = 0;
  float lastSpeed_ = 0, accel_ = 0;
  float fingerAngle_ = 100;  // degrees counter-clockwise from +x round the wheel's centre
  // The wheel turns its hand made in the last hands_.lateFrames frames (a ring), their sum,
  // and this frame's.
  std::vector<float> handTurns_;
  size_t handAt_ = 0;
  float inFlight_ = 0, turnedNow_ = 0;
  // The pedal each of those frames and the one before had down (0 none, 1 gas, 2 brake;
  // a ring, the oldest at footAt_: the one the truck answered last frame), and the
  // acceleration each pedal has been seen to give.
  std::vector<unsigned char> feet_;
  size_t footAt_ = 0;
  float pedalAccel_[3] = {-1.0f, 3.0f, -6.0f};
  float lastDt_ = 1.0f / 60.0f, stepAccel_ = 0;
  bool drove_ = false;  // drive() measured the speed this frame
  float speedSoon(float speed) const;
  int gearTapFrames_ = 0;
  int throttleHeld_ = 0, sinceThrottle_ = 1000,
      sinceBrake_ = 1000;  // frames    // frames until the next gear tap is allowed
  float cargoMargin_ = 0;
  bool cargoSeen_ = false;
  float trailerAngle_ = 0;
  int screenWidth_ = 1280, screenHeight_ = 720;
  std::vector<glm::vec3> path_;      // the vehicle's start, then the course's path
  std::vector<GroundRect> passing_;  // obstacles the path passes close by
  // What it is doing about each mover of the course: nothing (not across its way), stopping
  // short of it, or driving on under an arm that came down too near to stop for.
  enum class Mover { Clear, Stopping, PassingUnder };
  std::vector<Mover> moverStates_;
  bool hardStop_ = false;  // this frame it brakes as hard as it can for an arm ahead
  // The legs of a drive: in front of an uncoupled trailer (path_ ends there), back onto
  // its kingpin, then the course itself, and into a bay that is backed into.
  enum class Leg { Align, Hitch, Course, BackIn };
  Leg leg_ = Leg::Course;
  int restFrames_ = 0;          // frames the vehicle has stood at the end of its leg
  bool wantReverse_ = false;    // the gear asked for is reverse
  Ref<SceneObject> reference_;  // the point of the vehicle that stops at path_'s stop point
};

// Makes a run's input come from the autopilot (`--autopilot`).
void useAutopilot(RunOptions& options);

// The reference human driver: the autopilot's judgement with a person's hands and
// reactions. It steers in coarse steps of the wheel (60 degrees), keeps a pedal down at
// least 0.3 s, and everything it does reaches the controls 0.3 s after it saw what made it
// do so: its touches are the autopilot's, played 18 frames (at 60 frames a second) late.
// As a person does, it knows where it has put its own hand and feet before it sees the
// truck answer (DriverHands::lateFrames), and with loads on the bed it drives in a high
// gear, where the gas pulls gently. The star thresholds of the levels are set from its
// times.
class HumanDriver : public InputSource {
 public:
  static constexpr int kReactionFrames = 18;
  explicit HumanDriver(App& app);
  void fill(int frame, FrameInput& out) override;
  bool done() const override;
  std::string name() const override { return "the reference human driver"; }
  void summarise(std::ostream& to) const override { pilot_.summarise(to); }

 private:
  Autopilot pilot_;
  std::vector<std::vector<Touch>> late_;  // a ring of the touches still to be played
  int played_ = 0, seen_ = 0;
};

void useHumanDriver(RunOptions& options);

}  // namespace zep
